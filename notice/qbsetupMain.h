#pragma once

#include "buttons.h"
#include "extctrls.h"
#include "forms.h"
#include "stdctrls.h"

// The notice window: tells the user that the setup they started is out of date and sends them
// to the new release.
class TfrmSetup : public TForm {
    PUBLISHED_CLASS
    explicit TfrmSetup(TComponent* AOwner);
    ~TfrmSetup() override;

    // Published fields, set from the form description.
    TImage* imgBottomBar = nullptr;
    TButton* btnExit = nullptr;
    TImage* imgAppBlueLineAbout2 = nullptr;
    TLabel* Label10 = nullptr;
    TImage* imgAppBigLogoAbout = nullptr;
    TImage* Image2 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label6 = nullptr;
    TBitBtn* bbtnDownloadNow = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;

    // Published methods, bound by name from the form description.
    void FormCreate(TObject* Sender);
    void btnExitClick(TObject* Sender);
    void Label10Click(TObject* Sender);
    void OpenObject(const char* Target);
    void bbtnDownloadNowClick(TObject* Sender);

private:
    void OpenLink(const std::string& address);
};

extern TfrmSetup* frmSetup;

// Shows the notice form: the one being created or, failing that, the application's form named
// frmSetup, created if there is none.
void ShowSetupForm();
// Closes the notice form; as the main form, that ends the program.
void CloseSetupForm();
