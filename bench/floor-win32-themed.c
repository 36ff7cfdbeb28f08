/* The second floor of the Windows start-up benchmark: what any themed Win32 dialog pays. The bare
 * window of floor-win32.c with the common controls of version 6 (bench/floor-win32-themed.rc's
 * manifest), two push buttons and two lines of text in an outline font painted in WM_PAINT;
 * Return ends it. */

#include <windows.h>

#ifdef PHASES
/* The benchmark's phase run (bench/run-windows.sh builds it with PHASES): when each step is
 * done, in ms on QueryPerformanceCounter's clock from the process's creation, printed once the
 * first paint is done, when the program ends. */
#include <stdio.h>

/* Both are set by the first Mark: `frequency` is counter ticks per millisecond, and `offset` turns
   a counter reading into milliseconds since the process was created. */
static double frequency, offset;
static char phases[1024];
/* Doubles as the append position in `phases` and, while zero, as the sign that the clock is not
   set up yet. */
static int written;

static void Mark(const char* what)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (!written) {
        LARGE_INTEGER ticks;
        FILETIME created, exited, kernel, user, clock;
        QueryPerformanceFrequency(&ticks);
        frequency = (double)ticks.QuadPart / 1000.0;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        GetSystemTimePreciseAsFileTime(&clock);
        /* The two clocks are tied together once. File times count 100 ns units, so a difference of
           250000 is 25.0 ms; with the counter at 5000.0 ms, `offset` becomes -4975.0, and a later
           reading of 5040.0 prints as 65.0. */
        const ULONGLONG from = ((ULONGLONG)created.dwHighDateTime << 32) | created.dwLowDateTime;
        const ULONGLONG to = ((ULONGLONG)clock.dwHighDateTime << 32) | clock.dwLowDateTime;
        offset = (double)(to - from) / 10000.0 - (double)now.QuadPart / frequency;
    }
    written += snprintf(phases + written, sizeof phases - (size_t)written, "%8.1f  %s\n",
                        offset + (double)now.QuadPart / frequency, what);
}
#define MARK(what) Mark(what)
/* Ends the process from inside WM_PAINT, so neither a second paint nor the clean-up after the
   message loop runs in a phase build. */
#define PHASES_DONE()                 \
    do {                              \
        fputs(phases, stdout);        \
        ExitProcess(0);               \
    } while (0)
#else
#define MARK(what)
#define PHASES_DONE()
#endif

/* Made by WinMain before the window exists, since Procedure selects it when painting and both
   buttons are given it. */
static HFONT font;

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        MARK("the first paint begins");
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ before = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        static const wchar_t first[] = L"The version you are trying to install is out of date";
        static const wchar_t second[] = L"and has been replaced by a newer release.";
        /* The length leaves out the terminating NUL, which sizeof counts. */
        TextOutW(dc, 145, 63, first, (int)(sizeof first / sizeof *first - 1));
        TextOutW(dc, 145, 76, second, (int)(sizeof second / sizeof *second - 1));
        /* The device context gets its former font back before EndPaint, so that `font` is not left
           selected when WinMain deletes it. */
        SelectObject(dc, before);
        EndPaint(window, &paint);
        MARK("the first paint ends");
        PHASES_DONE();
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    MARK("main");
    (void)previous;
    (void)commandLine;
    /* A negative height asks for characters 11 units high, not for a line cell of that height. */
    font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = L"ThemedFloor";
    RegisterClassW(&windowClass);
    /* WS_CLIPCHILDREN keeps the window's own background and text from being painted over the
       buttons. */
    const DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_CLIPCHILDREN;
    const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    /* The rectangle starts as the client area and grows outwards by the frame. If it became {-3,
       -26, 592, 305}, the window would be 595 wide and 331 high. */
    RECT r = {0, 0, 589, 302};
    AdjustWindowRectEx(&r, style, FALSE, extended);
    const int width = r.right - r.left, height = r.bottom - r.top;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND window =
        CreateWindowExW(extended, L"ThemedFloor", L"Quillbrook New Release Info", style,
                        work.left + (work.right - work.left - width) / 2,
                        work.top + (work.bottom - work.top - height) / 2, width, height, NULL, NULL, instance, NULL);
    MARK("the window made");
    HWND download = CreateWindowExW(0, L"BUTTON", L"Download Now", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    254, 194, 158, 36, window, NULL, instance, NULL);
    HWND exitButton = CreateWindowExW(0, L"BUTTON", L"Exit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                      502, 273, 75, 25, window, NULL, instance, NULL);
    MARK("the buttons made");
    /* A button draws with the system font until told otherwise. No redraw is asked for, as the
       window is not shown yet. */
    SendMessageW(download, WM_SETFONT, (WPARAM)font, FALSE);
    SendMessageW(exitButton, WM_SETFONT, (WPARAM)font, FALSE);
    ShowWindow(window, show);
    MARK("the window shown");
    SetForegroundWindow(window);
    SetFocus(exitButton);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        /* Return is caught here because the focus is on the Exit button: the key message is
           addressed to the button and would not reach Procedure. After DestroyWindow the message
           has no window left to go to, so it is not dispatched. */
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
            DestroyWindow(window);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    /* By now the window and its buttons are destroyed, so nothing uses the font. */
    DeleteObject(font);
    return 0;
}
