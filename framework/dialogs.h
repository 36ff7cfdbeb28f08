#pragma once

// Message boxes.

#include "platform.h"

#include <set>
#include <string>

using TMsgDlgButtons = std::set<TMsgDlgBtn>;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// A modal box captioned after its type ("Warning", ...), with the type's icon, the message and
// the buttons; returns the pressed button's result once the user has dismissed it. The help
// context is accepted for the classic signature; there is no help to show here.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons, int HelpCtx);
