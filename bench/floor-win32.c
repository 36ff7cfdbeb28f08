/* The floor of the Windows start-up benchmark: a bare Win32 window with the notice's caption,
 * frame and client size, top-most and centred, that ends on Return. */

#include <windows.h>

/* The window has no children to take the focus, so Return arrives here directly. DestroyWindow
   sends WM_DESTROY, whose quit message then ends the loop in WinMain. */
static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        DestroyWindow(window);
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
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = L"Floor";
    RegisterClassW(&windowClass);
    const DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME, extended = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT r = {0, 0, 589, 302};
    /* Turns the wanted client size into the outer size; left and top become negative, hence the
       subtractions below. */
    AdjustWindowRectEx(&r, style, FALSE, extended);
    const int width = r.right - r.left, height = r.bottom - r.top;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    /* Centred in the work area, which leaves out the task bar: 1920 wide with a 595 wide window
       gives a left edge of 662. */
    HWND window = CreateWindowExW(
        extended, L"Floor", L"Quillbrook New Release Info", style, work.left + (work.right - work.left - width) / 2,
        work.top + (work.bottom - work.top - height) / 2, width, height, NULL, NULL, instance, NULL);
    ShowWindow(window, show);
    SetForegroundWindow(window);
    MSG message;
    /* Zero means WM_QUIT and -1 an error; both end the loop. */
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
