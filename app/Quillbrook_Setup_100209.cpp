// The program: shows the notice that this setup is out of date, until the user leaves it.

#include "forms.h"
#include "qbsetupMain.h"

int main()
{
    try {
        Application->Initialize();
        Application->SetTitle("Quillbrook_Setup_1.0.0.209");
        Application->CreateForm(&frmSetup);
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return 1;
    }
    return 0;
}
