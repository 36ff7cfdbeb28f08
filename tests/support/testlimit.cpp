// Linked into every test program that runs under wine (Windows has no per-test limit of CTest's
// there: each program runs all its tests in one wine process): a test that runs past its limit,
// or crashes, ends the program, naming the test and, past its limit, the windows the program
// shows then (a box or a window it waits on), well before the whole program's limit. A thread
// of its own keeps the time, so that a test stuck in a loop that pumps no messages is ended
// too. Added to GoogleTest's listeners as the program starts.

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
            // The title as the window keeps it: GetWindowText would ask the window's thread,
            // which may be the one that is stuck.
            wchar_t title[256] = {};
            char kind[256] = {}, narrow[256] = {};
            InternalGetWindowText(window, title, 256);
            WideCharToMultiByte(CP_UTF8, 0, title, -1, narrow, sizeof narrow, nullptr, nullptr);
            GetClassNameA(window, kind, sizeof kind);
            *reinterpret_cast<std::string*>(found) += std::string("  \"") + narrow + "\" (" + kind + ")\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown.empty() ? "  none\n" : shown;
}

// One watch thread for the whole run, told of each test's start and end through two events,
// which also hand it the test's name.
class TestLimit : public testing::EmptyTestEventListener {
public:
    TestLimit()
        : started_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), ended_(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
        CloseHandle(CreateThread(nullptr, 0, Watch, this, 0, nullptr));
        running_ = this;
        SetUnhandledExceptionFilter(Crashed);
    }

    void OnTestStart(const testing::TestInfo& test) override
    {
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        SetEvent(started_);
    }

    void OnTestEnd(const testing::TestInfo&) override { SetEvent(ended_); }

private:
    static DWORD WINAPI Watch(void* self)
    {
        auto& limit = *static_cast<TestLimit*>(self);
        for (;;) {
            WaitForSingleObject(limit.started_, INFINITE);
            if (WaitForSingleObject(limit.ended_, LimitMs) == WAIT_OBJECT_0)
                continue;
            std::printf("FAIL: %s did not end within its limit of %lu s; the windows shown then:\n%s",
                        limit.name_.c_str(), LimitMs / 1000, ShownWindows().c_str());
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 1);
        }
    }

    // A crash ends the program at once, naming the test: left to wine, it would start its debugger,
    // which holds every thread of the program, the watch's too, until the program's own limit.
    static LONG WINAPI Crashed(EXCEPTION_POINTERS* exception)
    {
        std::printf("FAIL: %s crashed (exception 0x%08lx)\n", running_->name_.c_str(),
                    static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 1);
        return EXCEPTION_EXECUTE_HANDLER;
    }

    static inline TestLimit* running_ = nullptr;
    HANDLE started_, ended_;
    std::string name_;
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
    return true;
}();

}  // namespace
