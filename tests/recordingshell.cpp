// Stands in for the desktop's shell request, noting what the program looked like when it was
// asked, so that the order of a link action's effects can be checked.

#include "recordingshell.h"

#include "application.h"
#include "fakeplatform.h"
#include "systemapi.h"

RecordedRequest LastRequest;
int Requests = 0;
int NextResult = 42;
bool ThrowOnRequest = false;

void ResetRecordingShell()
{
    LastRequest = {};
    Requests = 0;
    NextResult = 42;
    ThrowOnRequest = false;
}

HINSTANCE ShellExecuteA(HWND, const char*, const char* File, const char*, const char*, int ShowCmd)
{
    ++Requests;
    LastRequest = {File, ShowCmd, Screen->Cursor(), Fake().screenCursor, Application->Terminated()};
    if (ThrowOnRequest)
        throw Exception("the shell went away");
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(NextResult));
}
