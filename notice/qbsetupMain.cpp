#include "qbsetupMain.h"

#include "dialogs.h"
#include "systemapi.h"

#include <cstring>

TfrmSetup* frmSetup = nullptr;

namespace {

const char HomePageAddress[] = "http://quillbrook.example/indexqb.htm";
const char LaunchFailedMessage[] = "Could not launch default Internet Browser";

// An address travels to the shell in a buffer of this many characters, terminator included.
constexpr std::size_t AddressBufferSize = 80;

}  // namespace

TfrmSetup::TfrmSetup(TComponent* AOwner) : TForm(AOwner) {}

TfrmSetup::~TfrmSetup()
{
    if (frmSetup == this)
        frmSetup = nullptr;
}

PUBLISHED_CLASS_INFO(TfrmSetup, TForm,
    .create = NewComponent<TfrmSetup>,
    .fields = {
        Field("imgBottomBar", &TfrmSetup::imgBottomBar),
        Field("btnExit", &TfrmSetup::btnExit),
        Field("imgAppBlueLineAbout2", &TfrmSetup::imgAppBlueLineAbout2),
        Field("Label10", &TfrmSetup::Label10),
        Field("imgAppBigLogoAbout", &TfrmSetup::imgAppBigLogoAbout),
        Field("Image2", &TfrmSetup::Image2),
        Field("Label4", &TfrmSetup::Label4),
        Field("Label2", &TfrmSetup::Label2),
        Field("Label3", &TfrmSetup::Label3),
        Field("Label6", &TfrmSetup::Label6),
        Field("bbtnDownloadNow", &TfrmSetup::bbtnDownloadNow),
        Field("Label5", &TfrmSetup::Label5),
        Field("Label11", &TfrmSetup::Label11),
        Field("Label12", &TfrmSetup::Label12),
    },
    .methods = {
        Method("FormCreate", &TfrmSetup::FormCreate),
        Method("btnExitClick", &TfrmSetup::btnExitClick),
        Method("Label10Click", &TfrmSetup::Label10Click),
        Method("bbtnDownloadNowClick", &TfrmSetup::bbtnDownloadNowClick),
    })

void TfrmSetup::FormCreate(TObject* /*Sender*/)
{
    ShowSetupForm();
}

void TfrmSetup::btnExitClick(TObject* /*Sender*/)
{
    Application->Terminate();
}

void TfrmSetup::Label10Click(TObject* /*Sender*/)
{
    OpenLink(HomePageAddress);
}

void TfrmSetup::bbtnDownloadNowClick(TObject* /*Sender*/)
{
    OpenLink(bbtnDownloadNow->Hint());
}

void TfrmSetup::OpenObject(const char* Target)
{
    const HINSTANCE result = ShellExecuteA(nullptr, nullptr, Target, nullptr, nullptr, SW_SHOWMAXIMIZED);
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        MessageDlg(LaunchFailedMessage, mtWarning, {mbOK}, 0);
}

// Every link action: the busy cursor while the browser is asked to open the address, then,
// whatever happened, the form closes, the cursor comes back and the program ends.
void TfrmSetup::OpenLink(const std::string& address)
{
    Screen->SetCursor(crAppStart);
    const auto complete = [] {
        CloseSetupForm();
        Screen->SetCursor(crDefault);
        Application->Terminate();
    };
    try {
        char buffer[AddressBufferSize];
        // An address that does not fit is not cut short, which could open another page:
        // it counts as a failed request.
        if (address.size() < sizeof buffer) {
            std::memcpy(buffer, address.c_str(), address.size() + 1);
            OpenObject(buffer);
        } else {
            MessageDlg(LaunchFailedMessage, mtWarning, {mbOK}, 0);
        }
    } catch (...) {
        complete();
        throw;
    }
    complete();
}

void ShowSetupForm()
{
    // The form being created is already the notice form, whatever its description names it:
    // looking it up by name only, a renamed form would create another, which would do the same.
    if (!frmSetup)
        frmSetup = dynamic_cast<TfrmSetup*>(Application->FindComponent("frmSetup"));
    if (!frmSetup)
        Application->CreateForm(&frmSetup);
    frmSetup->Show();
}

void CloseSetupForm()
{
    frmSetup->Close();
}
