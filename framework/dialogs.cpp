#include "dialogs.h"

#include "forms.h"

#include <algorithm>
#include <vector>

namespace {

struct TypeCaption {
    TMsgDlgType type;
    const char* caption;
};

const TypeCaption Captions[] = {
    {mtWarning, "Warning"},
    {mtError, "Error"},
    {mtInformation, "Information"},
    {mtConfirmation, "Confirm"},
};

// The buttons in the order a box shows them, with what each one returns.
struct ButtonResult {
    TMsgDlgBtn button;
    TModalResult result;
};

const ButtonResult Results[] = {
    {mbYes, mrYes},
    {mbNo, mrNo},
    {mbOK, mrOk},
    {mbCancel, mrCancel},
};

// The caption that a box of that type bears.
const char* MessageCaption(TMsgDlgType type)
{
    const auto found = std::ranges::find(Captions, type, &TypeCaption::type);
    return found == std::end(Captions) ? "" : found->caption;
}

}  // namespace

// A box closed without a button (Escape, its close button) answers Cancel where it offers it,
// and otherwise its last button.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons, int /*HelpCtx*/)
{
    std::vector<TMsgDlgBtn> shown;
    for (const ButtonResult& entry : Results)
        if (Buttons.contains(entry.button))
            shown.push_back(entry.button);
    const TMsgDlgBtn pressed =
        Application->MessageBox(Msg, MessageCaption(DlgType), DlgType, shown)
            .value_or(std::ranges::find(shown, mbCancel) != shown.end() || shown.empty() ? mbCancel : shown.back());
    const auto found = std::ranges::find(Results, pressed, &ButtonResult::button);
    return found == std::end(Results) ? mrCancel : found->result;
}
