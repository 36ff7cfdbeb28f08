/*
 * Clicks the links and the download button with a recording shell behind them, and checks what
 * happens around the request: cursor, message boxes and the end of the program. A test sets
 * NextResult or ThrowOnRequest before its click, and afterwards reads LastRequest or the boxes
 * that BoxAnswerer collected.
 */
#include "noticefixture.h"
#include "recordingshell.h"
#include "shell.h"

#include <QTest>

namespace {

using LinkOrder = NoticeForm;

TEST_F(LinkOrder, TheBusyArrowShowsDuringTheRequestAndTheDefaultAfterIt)
{
    QTest::mouseClick(frmSetup->bbtnDownloadNow->Widget(), Qt::LeftButton);
    EXPECT_EQ(LastRequest.address, DownloadAddress);
    EXPECT_EQ(LastRequest.showCommand, SW_SHOWMAXIMIZED);
    // LastRequest keeps the state seen during the request, while the last four checks read the
    // state after the click has returned.
    EXPECT_EQ(LastRequest.cursor, crAppStart);
    EXPECT_TRUE(LastRequest.cursorOverridden);
    EXPECT_EQ(LastRequest.shownCursor, Qt::BusyCursor);
    EXPECT_FALSE(LastRequest.terminated) << "the program ends only after the request";

    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(frmSetup->Widget()->isVisible()) << "the window stays until the loop ends";
}

TEST_F(LinkOrder, AFailedRequestWarnsOnceThenEndsTheProgram)
{
    NextResult = SE_ERR_NOASSOC;
    // It has to exist before the click, because the box opens and must be answered while the click
    // is still being handled.
    BoxAnswerer answerer;
    QTest::mouseClick(frmSetup->Label11->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(LastRequest.address, HomePageAddress);
    EXPECT_EQ(answerer.boxes, std::vector<std::string>{"Warning|Could not launch default Internet Browser"});
    EXPECT_TRUE(Application->Terminated());
}

struct ShellResult {
    int result;
    std::size_t warnings;
};

class ShellResults : public NoticeForm, public testing::WithParamInterface<ShellResult> {};

TEST_P(ShellResults, AResultAboveThirtyTwoIsSuccess)
{
    NextResult = GetParam().result;
    BoxAnswerer answerer;
    QTest::mouseClick(frmSetup->Label10->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(answerer.boxes.size(), GetParam().warnings);
    EXPECT_TRUE(Application->Terminated());
}

// 33 and 32 stand on either side of the limit: the first gives no box, the second gives one. The
// program ends in all four cases.
INSTANTIATE_TEST_SUITE_P(Results, ShellResults,
                         testing::Values(ShellResult{33, 0}, ShellResult{42, 0}, ShellResult{32, 1},
                                         ShellResult{0, 1}));

TEST_F(LinkOrder, AnErrorInTheRequestStillClosesRestoresAndEndsThenIsReported)
{
    ThrowOnRequest = true;
    BoxAnswerer answerer;
    QTest::mouseClick(frmSetup->bbtnDownloadNow->Widget(), Qt::LeftButton);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // The bar separates the box's title from its text, so this fixes how the text starts and
    // leaves the title open.
    EXPECT_NE(answerer.boxes[0].find("|the shell went away"), std::string::npos) << answerer.boxes[0];
}

}  // namespace
