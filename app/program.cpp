/*
 * Runs the form's application inside one handler, so that a standard exception from any step
 * becomes exit code 1.
 */
#include "program.h"

#include "forms.h"
#include "qbsetupMain.h"

int RunProgram(void (*stepDone)(const char* step))
{
    // With no callback given, each report does nothing.
    const auto done = [stepDone](const char* step) {
        if (stepDone)
            stepDone(step);
    };
    try {
        Application->Initialize();
        Application->SetTitle("Quillbrook_Setup_1.0.0.209");
        done("Application->Initialize");
        Application->CreateForm(&frmSetup);
        done("Application->CreateForm");
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return 1;
    }
    return 0;
}
