// Stands in for the desktop's shell request, noting what the program looked like when it was
// asked, so that the order of a link action's effects can be checked.

#include "recordingshell.h"

#include "forms.h"
#include "shell.h"

#include <QGuiApplication>

RecordedRequest LastRequest;
int NextResult = SHELL_EXECUTE_OK;
bool ThrowOnRequest = false;

int ShellExecuteA(void*, const char*, const char* File, const char*, const char*, int ShowCmd)
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    LastRequest = {File, ShowCmd, Screen->Cursor(), cursor ? cursor->shape() : Qt::ArrowCursor,
                   cursor != nullptr, Application->Terminated()};
    if (ThrowOnRequest)
        throw Exception("the shell went away");
    return NextResult;
}
