/* The second floor of the Windows start-up benchmark: what any themed Win32 dialog pays. The bare
 * window of floor-win32.c with the common controls of version 6 (bench/floor-win32-themed.rc's
 * manifest), two push buttons and two lines of text in an outline font painted in WM_PAINT;
 * Return ends it. */

#include <windows.h>

static HFONT font;

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ before = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        static const wchar_t first[] = L"The version you are trying to install is out of date";
        static const wchar_t second[] = L"and has been replaced by a newer release.";
        TextOutW(dc, 145, 63, first, (int)(sizeof first / sizeof *first - 1));
        TextOutW(dc, 145, 76, second, (int)(sizeof second / sizeof *second - 1));
        SelectObject(dc, before);
        EndPaint(window, &paint);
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
    (void)previous;
    (void)commandLine;
    font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = L"ThemedFloor";
    RegisterClassW(&windowClass);
    const DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_CLIPCHILDREN;
    const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT r = {0, 0, 589, 302};
    AdjustWindowRectEx(&r, style, FALSE, extended);
    const int width = r.right - r.left, height = r.bottom - r.top;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND window = CreateWindowExW(extended, L"ThemedFloor", L"Quillbrook New Release Info", style,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height, NULL, NULL, instance, NULL);
    HWND download = CreateWindowExW(0, L"BUTTON", L"Download Now", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    254, 194, 158, 36, window, NULL, instance, NULL);
    HWND exitButton = CreateWindowExW(0, L"BUTTON", L"Exit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                      502, 273, 75, 25, window, NULL, instance, NULL);
    SendMessageW(download, WM_SETFONT, (WPARAM)font, FALSE);
    SendMessageW(exitButton, WM_SETFONT, (WPARAM)font, FALSE);
    ShowWindow(window, show);
    SetForegroundWindow(window);
    SetFocus(exitButton);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
            DestroyWindow(window);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}
