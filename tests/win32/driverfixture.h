#pragma once

// What the driver's tests share: the notice opened as the program opens it, and what they read
// of its windows.

#include "qbsetupMain.h"

#include <windows.h>

inline SIZE ClientSize(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

inline SIZE WindowSize(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

inline LOGFONTW FontOf(HWND window)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// The first row from the top, in pixels, where the bottom bar's picture shows in the column

inline bool operator==(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

// The notice made as the program makes it, which shows it: its window.
inline HWND OpenNotice()
{
    Application->Initialize();
    Application->CreateForm(&frmSetup);
    return FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
}
