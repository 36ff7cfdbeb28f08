// The Windows program's start, phase by phase, for the start-up benchmark (bench/run-windows.sh;
// not the release file): the program's own steps (RunProgram, as its main runs them), with the moments at
// which the program asks for each window, Windows makes it, has it ready and moves or shows it,
// libraries are loaded and their functions looked up, the form's resource is found and its first
// paint begins and ends, and the time spent inside the system calls that make fonts, measure and
// draw text, make and draw pictures, make, move, show and invalidate windows. All times are
// milliseconds on QueryPerformanceCounter's clock, from the process's creation; the program ends
// after the form's first paint.

#include "importslot.h"
#include "program.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Set at the very start of main, since Now divides by the frequency and counts from `atMain`.
LARGE_INTEGER frequency, atMain;
double mainAfterCreation = 0;  // ms from the process's creation to main

// Adds the counter's progress since main to the time main began. At 10000000 ticks a second, 50000
// ticks are 5 ms; with main begun at 12 ms the result is 17.
double Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return mainAfterCreation +
        1000.0 * static_cast<double>(now.QuadPart - atMain.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Kept in memory in the order noted and printed only at the end, so that console output does not
// add to the times being measured.
std::vector<std::pair<double, std::string>> moments;
void Note(const std::string& what) { moments.emplace_back(Now(), what); }

std::string ClassOf(HWND hwnd)
{
    // Zeroed first, so a handle without a class name to give yields an empty text.
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// Time spent inside each system function, and how often it was called.
struct Spent {
    double ms = 0;
    int calls = 0;
};
std::map<std::string, Spent> spent;

// Runs the call and books its duration under `name`. Calls can nest: a SetWindowPos made while a
// window is being created counts in its own row and in CreateWindowExW's, so the rows must not be
// added up. The call has to return a value.
template <class Call>
auto Timed(const char* name, Call call)
{
    const double start = Now();
    auto result = call();
    spent[name].ms += Now() - start;
    ++spent[name].calls;
    return result;
}

// Puts `replacement` in the import slot of library!function, keeping the original in `original`.
template <class Function>
void Redirect(const char* library, const char* function, Function replacement, Function& original)
{
    // Without a slot nothing is replaced and `original` stays null. Otherwise the original is
    // saved before the replacement goes in, so the wrapper has its target from its first call on.
    if (void** slot = ImportSlot(library, function)) {
        original = reinterpret_cast<Function>(*slot);
        Replace(slot, reinterpret_cast<void*>(replacement));
    }
}

// The system's own functions, filled in by Redirect. The wrappers call through these pointers
// because a call by name could go through the replaced slot and come back to the wrapper.
decltype(&CreateFontW) createFont;
decltype(&DrawTextW) drawText;
decltype(&CreateDIBSection) createDibSection;
decltype(&BitBlt) bitBlt;
decltype(&CreateWindowExW) createWindow;

HFONT WINAPI TimedCreateFont(int h, int w, int e, int o, int wt, DWORD i, DWORD u, DWORD s, DWORD c, DWORD op, DWORD cp,
                             DWORD q, DWORD p, LPCWSTR face)
{
    return Timed("CreateFontW (fonts)", [&] { return createFont(h, w, e, o, wt, i, u, s, c, op, cp, q, p, face); });
}
int WINAPI TimedDrawText(HDC dc, LPCWSTR text, int length, LPRECT r, UINT format)
{
    // DT_CALCRECT makes DrawTextW compute the rectangle without drawing, so the two uses get
    // separate rows.
    return Timed(format & DT_CALCRECT ? "DrawTextW (measuring text)" : "DrawTextW (drawing text)",
                 [&] { return drawText(dc, text, length, r, format); });
}
HBITMAP WINAPI TimedCreateDibSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset)
{
    return Timed("CreateDIBSection (pictures, buffers)",
                 [&] { return createDibSection(dc, info, usage, bits, section, offset); });
}
BOOL WINAPI TimedBitBlt(HDC to, int x, int y, int cx, int cy, HDC from, int x1, int y1, DWORD rop)
{
    return Timed("BitBlt (pictures, buffers)", [&] { return bitBlt(to, x, y, cx, cy, from, x1, y1, rop); });
}
HWND WINAPI TimedCreateWindow(DWORD extended, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int cx,
                              int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    // A class may be named by an atom in place of a text pointer; such a value must not be read as
    // a string, and the placeholder stays.
    char asked[64] = "(an atom)";
    if (!IS_INTRESOURCE(className))
        WideCharToMultiByte(CP_UTF8, 0, className, -1, asked, sizeof asked, nullptr, nullptr);
    // One creation gives up to three moments: asked for here, made when the hook below sees it,
    // and ready once the call has returned.
    Note(std::string("window asked for: ") + asked);
    const HWND made = Timed("CreateWindowExW (windows)", [&] {
        return createWindow(extended, className, name, style, x, y, cx, cy, parent, menu, instance, parameter);
    });
    Note("window ready: " + ClassOf(made));
    return made;
}

decltype(&SelectObject) selectObject;
decltype(&GetDC) getDc;
decltype(&CreateCompatibleDC) createCompatibleDc;
HGDIOBJ WINAPI TimedSelectObject(HDC dc, HGDIOBJ object)
{
    // Choosing a font is booked apart from choosing any other object, by the type of the handle
    // passed in.
    return Timed(GetObjectType(object) == OBJ_FONT ? "SelectObject (a font)" : "SelectObject (other)",
                 [&] { return selectObject(dc, object); });
}
HDC WINAPI TimedGetDc(HWND hwnd)
{
    return Timed("GetDC", [&] { return getDc(hwnd); });
}
HDC WINAPI TimedCreateCompatibleDc(HDC dc)
{
    return Timed("CreateCompatibleDC", [&] { return createCompatibleDc(dc); });
}
// Round trips to the window system.
decltype(&InvalidateRect) invalidateRect;
decltype(&SetWindowPos) setWindowPos;
decltype(&MoveWindow) moveWindow;
BOOL WINAPI TimedInvalidateRect(HWND hwnd, const RECT* r, BOOL erase)
{
    return Timed("InvalidateRect", [&] { return invalidateRect(hwnd, r, erase); });
}
BOOL WINAPI TimedSetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    const BOOL result = Timed("SetWindowPos", [&] { return setWindowPos(hwnd, after, x, y, cx, cy, flags); });
    Note("SetWindowPos done: " + ClassOf(hwnd));
    return result;
}
decltype(&ShowWindow) showWindow;
BOOL WINAPI NotedShowWindow(HWND hwnd, int how)
{
    // Noted on both sides, as showing a window sends it messages before the call returns, and
    // moments noted by their handling fall in between.
    Note("ShowWindow: " + ClassOf(hwnd));
    const BOOL result = Timed("ShowWindow", [&] { return showWindow(hwnd, how); });
    Note("ShowWindow done: " + ClassOf(hwnd));
    return result;
}
BOOL WINAPI TimedMoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    return Timed("MoveWindow", [&] { return moveWindow(hwnd, x, y, cx, cy, repaint); });
}
decltype(&GetProcAddress) getProcAddress;
decltype(&LoadLibraryExW) loadLibrary;
decltype(&FindResourceW) findResource;
FARPROC WINAPI NotedGetProcAddress(HMODULE module, LPCSTR name)
{
    // A function can also be asked for by its ordinal, which is no string and is therefore not
    // noted.
    if (!IS_INTRESOURCE(name))
        Note(std::string("looked up: ") + name);
    return getProcAddress(module, name);
}
HMODULE WINAPI NotedLoadLibrary(LPCWSTR name, HANDLE file, DWORD flags)
{
    // The library's moment is noted after the call, so it marks the end of loading; the duration
    // goes to the table.
    const HMODULE module = Timed("LoadLibraryExW", [&] { return loadLibrary(name, file, flags); });
    char text[260] = {};
    WideCharToMultiByte(CP_UTF8, 0, name, -1, text, sizeof text, nullptr, nullptr);
    Note(std::string("library loaded: ") + text);
    return module;
}
HRSRC WINAPI NotedFindResource(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    Note("resource looked up");
    return findResource(module, name, type);
}

// The CBT hook is called inside window creation, before the window gets its first creation
// messages. It also sees windows made by system libraries, whose calls do not pass through the
// redirected slot.
LRESULT CALLBACK NoteWindowMade(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const auto* made = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        char name[64] = {};
        const std::string className = ClassOf(reinterpret_cast<HWND>(wParam));
        if (made->lpszName && !IS_INTRESOURCE(made->lpszName))
            WideCharToMultiByte(CP_UTF8, 0, made->lpszName, -1, name, sizeof name, nullptr, nullptr);
        Note(std::string("window made: ") + className + (*name ? std::string(" \"") + name + "\"" : ""));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

WNDPROC formProcedure = nullptr;
// Stands in for the form's own procedure until one WM_PAINT has passed through; all messages are
// still handed on to the original.
LRESULT CALLBACK TimedFormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CallWindowProcW(formProcedure, hwnd, message, wParam, lParam);
    Note("the form's first paint begins");
    const LRESULT result = CallWindowProcW(formProcedure, hwnd, message, wParam, lParam);
    Note("the form's first paint ends");
    // The original procedure goes back, so later paints are not noted as the first. The quit
    // message then asks the message loop to end, which lets main print its results.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProcedure));
    PostQuitMessage(0);
    return result;
}

// After each of the program's steps: the moment, and once the form is made, its paints timed.
void StepDone(const char* step)
{
    if (std::string(step) == "Application->Initialize") {
        Note("Application->Initialize: the driver, its classes and the task bar's window");
        return;
    }
    Note("Application->CreateForm: the form stream read, the components made, the form shown");
    HWND form = FindWindowW(L"TFormWindow", nullptr);
    // The swap happens between the making of the form and the message loop, so a paint delivered
    // by that loop is caught. The returned value is the procedure to forward to.
    formProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(form, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimedFormProcedure)));
}

}  // namespace

int main()
{
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&atMain);
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Both file times are in units of 100 ns: a difference of 250000 gives 25.0 ms.
    mainAfterCreation = static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
    Note("main: the program's libraries loaded and started");

    // All slots are replaced before RunProgram, so that its calls are counted from the first step.
    // Each wrapper must be paired with the pointer it calls through.
    Redirect("gdi32.dll", "CreateFontW", &TimedCreateFont, createFont);
    Redirect("user32.dll", "DrawTextW", &TimedDrawText, drawText);
    Redirect("gdi32.dll", "CreateDIBSection", &TimedCreateDibSection, createDibSection);
    Redirect("gdi32.dll", "BitBlt", &TimedBitBlt, bitBlt);
    Redirect("user32.dll", "CreateWindowExW", &TimedCreateWindow, createWindow);
    Redirect("kernel32.dll", "GetProcAddress", &NotedGetProcAddress, getProcAddress);
    Redirect("gdi32.dll", "SelectObject", &TimedSelectObject, selectObject);
    Redirect("user32.dll", "InvalidateRect", &TimedInvalidateRect, invalidateRect);
    Redirect("user32.dll", "SetWindowPos", &TimedSetWindowPos, setWindowPos);
    Redirect("user32.dll", "MoveWindow", &TimedMoveWindow, moveWindow);
    Redirect("user32.dll", "ShowWindow", &NotedShowWindow, showWindow);
    Redirect("user32.dll", "GetDC", &TimedGetDc, getDc);
    Redirect("gdi32.dll", "CreateCompatibleDC", &TimedCreateCompatibleDc, createCompatibleDc);
    Redirect("kernel32.dll", "LoadLibraryExW", &NotedLoadLibrary, loadLibrary);
    Redirect("kernel32.dll", "FindResourceW", &NotedFindResource, findResource);
    // Limited to this thread, which is why no module handle is needed for the hook procedure.
    HHOOK hook = SetWindowsHookExW(WH_CBT, NoteWindowMade, nullptr, GetCurrentThreadId());

    RunProgram(StepDone);
    UnhookWindowsHookEx(hook);

    for (const auto& [at, what] : moments)
        std::printf("%8.1f  %s\n", at, what.c_str());
    std::printf("\ninside system calls until then:\n");
    // The map orders the rows by name, not by time spent.
    for (const auto& [name, time] : spent)
        std::printf("%8.1f  %s, %d calls\n", time.ms, name.c_str(), time.calls);
    return 0;
}
