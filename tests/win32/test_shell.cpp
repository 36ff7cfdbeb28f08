// Opening an address: the driver's OpenAddress takes the notice's own way to the shell, the
// ShellExecuteA import, and reads the shell's answer.

#include "forms.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> calls;  // operation, address and show command of each
INT_PTR answer = 0;

HINSTANCE WINAPI RecordingShell(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR, INT show)
{
    calls.push_back(std::string(operation) + " " + file + (parameters ? " with parameters" : "") + " " +
                    std::to_string(show));
    return reinterpret_cast<HINSTANCE>(answer);
}

TEST(Shell, OpenAddressTakesTheProgramsWayToTheShellAndReadsItsAnswer)
{
    const struct {
        INT_PTR answer;
        TOpenResult expected;
    } cases[] = {
        {42, TOpenResult::Started},
        {SE_ERR_NOASSOC, TOpenResult::NoHandler},
        {SE_ERR_ASSOCINCOMPLETE, TOpenResult::NoHandler},
        {SE_ERR_ACCESSDENIED, TOpenResult::NotStarted},
        {0, TOpenResult::NotStarted},  // out of memory
    };
    Application->Initialize();
    const auto real = std::exchange(ShellExecuteImport, &RecordingShell);
    for (const auto& c : cases) {
        calls.clear();
        answer = c.answer;
        EXPECT_EQ(Platform().OpenAddress("http://quillbrook.example/"), c.expected) << c.answer;
        EXPECT_EQ(calls, std::vector<std::string>{"open http://quillbrook.example/ " + std::to_string(SW_SHOWNORMAL)});
    }
    ShellExecuteImport = real;
}

}  // namespace
