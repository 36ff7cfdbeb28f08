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

}  // namespace

const char* MessageCaption(TMsgDlgType type)
{
    const auto found = std::ranges::find(Captions, type, &TypeCaption::type);
    return found == std::end(Captions) ? "" : found->caption;
}

int MessageBoxWithCaption(const std::string& caption, const std::string& text, TMsgDlgType type,
                          const TMsgDlgButtons& buttons)
{
    std::vector<TMsgDlgBtn> shown;
    for (const ButtonResult& entry : Results)
        if (buttons.contains(entry.button))
            shown.push_back(entry.button);
    // The box disables the form it stands over, as Windows' own boxes disable their owner, and
    // gives it back its state when it closes.
    TForm* owner = TForm::Active();
    struct DisabledWhileUp {
        TForm* form;
        bool enabled;
        explicit DisabledWhileUp(TForm* f) : form(f), enabled(f && f->Enabled())
        {
            if (form)
                form->SetEnabled(false);
        }
        ~DisabledWhileUp()
        {
            if (form)
                form->SetEnabled(enabled);
        }
    } disabled(owner);
    // A box closed without a button (Escape, its close button) answers Cancel where it offers
    // it, and otherwise its last button.
    const TMsgDlgBtn pressed = Platform().ShowMessageBox(owner ? &owner->TopLevelWindow() : nullptr, caption, text, type, shown).value_or(
        std::ranges::find(shown, mbCancel) != shown.end() || shown.empty() ? mbCancel : shown.back());
    const auto found = std::ranges::find(Results, pressed, &ButtonResult::button);
    return found == std::end(Results) ? mrCancel : found->result;
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons, int /*HelpCtx*/)
{
    return MessageBoxWithCaption(MessageCaption(DlgType), Msg, DlgType, Buttons);
}
