#include "dialogs.h"

#include "forms.h"

#include <QApplication>
#include <QMessageBox>

namespace {

struct TypeInfo {
    TMsgDlgType type;
    const char* caption;
    QMessageBox::Icon icon;
};

const TypeInfo Types[] = {
    {mtWarning, "Warning", QMessageBox::Warning},
    {mtError, "Error", QMessageBox::Critical},
    {mtInformation, "Information", QMessageBox::Information},
    {mtConfirmation, "Confirm", QMessageBox::Question},
};

struct ButtonInfo {
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
    TModalResult result;
};

const ButtonInfo Buttons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
};

const TypeInfo& InfoOf(TMsgDlgType type)
{
    for (const TypeInfo& info : Types)
        if (info.type == type)
            return info;
    return Types[0];
}

// The box stays above the program's own window, which may stay on top of all others.
QWidget* DialogOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    TForm* main = Application->MainForm();
    return main && main->Widget()->isVisible() ? main->Widget() : nullptr;
}

}  // namespace

int MessageBoxWithCaption(const std::string& caption, const std::string& text, TMsgDlgType type,
                          const TMsgDlgButtons& buttons)
{
    QMessageBox box(InfoOf(type).icon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, DialogOwner());
    for (const ButtonInfo& info : Buttons)
        if (buttons.contains(info.button))
            box.addButton(info.standard);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonInfo& info : Buttons)
        if (info.standard == pressed)
            return info.result;
    return mrCancel;
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons, int /*HelpCtx*/)
{
    return MessageBoxWithCaption(InfoOf(DlgType).caption, Msg, DlgType, Buttons);
}
