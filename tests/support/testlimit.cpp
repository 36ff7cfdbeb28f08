// Linked into every test program that runs under wine (Windows has no per-test limit of CTest's
// there: each program runs all its tests in one wine process): a test that runs past its limit
// ends the program, naming the test and the windows the program shows then (a box or a window it
// waits on), well before the whole program's limit. A thread of its own keeps the time, so that a
// test stuck in a loop that pumps no messages is ended too. Added to GoogleTest's listeners as
// the program starts.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD LimitMs = 60 * 1000;

// The titles and classes of the program's visible top-level windows, one a line.
std::string ShownWindows()
{
    std::string shown;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(window))
                return TRUE;
            char title[256] = {}, kind[256] = {};
            GetWindowTextA(window, title, sizeof title);
            GetClassNameA(window, kind, sizeof kind);
            *reinterpret_cast<std::string*>(found) += std::string("  \"") + title + "\" (" + kind + ")\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown.empty() ? "  none\n" : shown;
}

class TestLimit : public testing::EmptyTestEventListener {
public:
    TestLimit() : ended_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    void OnTestStart(const testing::TestInfo& test) override
    {
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        ResetEvent(ended_);
        watch_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        SetEvent(ended_);
        WaitForSingleObject(watch_, INFINITE);
        CloseHandle(watch_);
    }

private:
    static DWORD WINAPI Watch(void* self)
    {
        auto& limit = *static_cast<TestLimit*>(self);
        if (WaitForSingleObject(limit.ended_, LimitMs) == WAIT_OBJECT_0)
            return 0;
        std::printf("FAIL: %s did not end within its limit of %lu s; the windows shown then:\n%s", limit.name_.c_str(),
                    LimitMs / 1000, ShownWindows().c_str());
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 1);
        return 0;
    }

    HANDLE ended_;
    HANDLE watch_ = nullptr;
    std::string name_;
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
    return true;
}();

}  // namespace
