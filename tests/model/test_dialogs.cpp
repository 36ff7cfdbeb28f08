// Message boxes: what a box closed without a button answers.

#include "dialogs.h"
#include "fakeplatform.h"
#include "forms.h"

#include <gtest/gtest.h>

namespace {

// Has the fake platform close each box without a button press and compares MessageDlg's answer
// with the expected result.
struct ClosedBoxCase {
    TMsgDlgButtons buttons;
    int result;
};

TEST(MessageBoxes, ABoxClosedWithoutAButtonAnswersCancelOrItsLastButton)
{
    Application->Initialize();
    Fake().closesBoxes = true;
    // Cancel is the answer where the box offers it; Yes and No alone give mrNo, the last button.
    const ClosedBoxCase cases[] = {
        {{mbOK}, mrOk},
        {{mbOK, mbCancel}, mrCancel},
        {{mbYes, mbNo}, mrNo},
        {{mbYes, mbNo, mbCancel}, mrCancel},
    };
    for (const ClosedBoxCase& c : cases)
        EXPECT_EQ(MessageDlg("text", mtConfirmation, c.buttons, 0), c.result) << c.result;
}

}  // namespace
