/*
 * Sends keys and a close request to the shown notice, then checks where the focus went, whether
 * the application was told to end and whether the window is still visible. SetUp waits for the
 * window first, as several tests send their keys to whatever widget has the focus.
 */
#include "noticefixture.h"

#include <QTest>

namespace {

class Keyboard : public NoticeForm {
protected:
    void SetUp() override
    {
        NoticeForm::SetUp();
        // Until a window of the program is active there may be no focus widget, and Focus() would
        // return null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmSetup->Widget()));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
};

TEST_F(Keyboard, FocusStartsOnExitAndTabMovesBetweenTheTwoButtons)
{
    QWidget* exit = frmSetup->btnExit->Widget();
    QWidget* download = frmSetup->bbtnDownloadNow->Widget();
    EXPECT_EQ(Focus(), exit);
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_EQ(Focus(), download);
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_EQ(Focus(), exit);
    QTest::keyClick(Focus(), Qt::Key_Backtab);
    EXPECT_EQ(Focus(), download);
    QTest::keyClick(Focus(), Qt::Key_Backtab);
    EXPECT_EQ(Focus(), exit);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(Keyboard, EnterStraightAfterStartEndsTheProgram)
{
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(frmSetup->Widget()->isVisible()) << "Exit does not close the form first";
}

TEST_F(Keyboard, EscapeDoesNothing)
{
    QTest::keyClick(Focus(), Qt::Key_Escape);
    // The first key went to the focused button; this one goes to the window itself.
    QTest::keyClick(frmSetup->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(frmSetup->Widget()->isVisible());
}

TEST_F(Keyboard, EnterOnAFocuslessFormPressesTheDefaultButton)
{
    QTest::keyClick(frmSetup->Widget(), Qt::Key_Enter);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Keyboard, ClosingTheWindowFromOutsideEndsTheProgram)
{
    frmSetup->Widget()->close();
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace
