// What the keys, Exit and the link actions do, on the component model alone: the fake platform
// behind it and a shell request that notes what it was asked.

#include "fakeplatform.h"
#include "noticefixture.h"
#include "recordingshell.h"
#include "systemapi.h"

namespace {

// In the "caption|text" form in which the fake driver notes a box, so that one comparison covers
// both parts.
const char LaunchFailed[] = "Warning|Could not launch default Internet Browser";

// Drives the form through the event interface that each fake window holds, so input takes the
// route it would take from a platform. Results are read from the application, the screen, the fake
// driver and the recorded request.
class Actions : public NoticeForm {
protected:
    void SetUp() override
    {
        // Comes before the form is set up, so the count starts at zero and a request made during
        // setup would show in it.
        ResetRecordingShell();
        NoticeForm::SetUp();
    }
    static WindowEvents& Events(const TWinControl& control) { return WindowOf(control).events; }
    static bool HasFocus(const TWinControl* control) { return Fake().focused == &WindowOf(*control); }
    // Goes to the given control's window whether or not it has the focus; a test that depends on
    // focus has to move it first.
    static void Key(const TWinControl* control, TNavigationKey key, bool shift = false)
    {
        Events(*control).KeyDown(key, shift);
    }
    // A press and a release of the mouse on a label, as the form's window reports them.
    static void Click(const TControl* control)
    {
        // Labels are reached through the form's events, in the form's coordinates. The offset of 3
        // puts the point inside the label instead of on its corner.
        WindowEvents& form = Events(*frmSetup);
        form.MouseDown({control->Left() + 3, control->Top() + 3});
        form.MouseUp({control->Left() + 3, control->Top() + 3});
    }
    // Checks the cursor twice, as the screen object holds it and as the platform was last told,
    // since either could be left busy without the other.
    static void ExpectEnded()
    {
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(Fake().screenCursor, crDefault);
    }
};

TEST_F(Actions, FocusStartsOnExitAndTabMovesBetweenTheTwoButtons)
{
    TButton* exit = frmSetup->btnExit;
    TButton* download = frmSetup->bbtnDownloadNow;
    EXPECT_TRUE(HasFocus(exit));
    Key(exit, TNavigationKey::Tab);
    EXPECT_TRUE(HasFocus(download));
    Key(download, TNavigationKey::Tab);
    EXPECT_TRUE(HasFocus(exit));
    // With two stops, Tab and Shift+Tab both lead to the other button, so these steps show that
    // focus wraps at either end.
    Key(exit, TNavigationKey::Tab, true);
    EXPECT_TRUE(HasFocus(download));
    Key(download, TNavigationKey::Tab, true);
    EXPECT_TRUE(HasFocus(exit));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Requests, 0);
}

TEST_F(Actions, EnterStraightAfterStartEndsTheProgramWithTheFormLeftOpen)
{
    Key(frmSetup->btnExit, TNavigationKey::Enter);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(WindowOf(*frmSetup).visible) << "Exit does not close the form first";
    EXPECT_EQ(Requests, 0);
}

TEST_F(Actions, EnterOnTheFormItselfPressesTheDefaultButton)
{
    Key(frmSetup, TNavigationKey::Enter);
    EXPECT_TRUE(Application->Terminated());
    // Both buttons end the program, so the absence of a request is what shows that Exit was the
    // one pressed.
    EXPECT_EQ(Requests, 0);
}

TEST_F(Actions, EnterOnTheFocusedPictureButtonOpensTheDownload)
{
    // Focus has to move first: Enter then belongs to the picture button and not to the default
    // one, which the recorded address confirms.
    Key(frmSetup->btnExit, TNavigationKey::Tab);
    Key(frmSetup->bbtnDownloadNow, TNavigationKey::Enter);
    EXPECT_EQ(LastRequest.address, DownloadAddress);
    ExpectEnded();
}

TEST_F(Actions, EscapeDoesNothing)
{
    // Tried on a button and on the form, because either window may be the one that receives the
    // key.
    Key(frmSetup->btnExit, TNavigationKey::Escape);
    Key(frmSetup, TNavigationKey::Escape);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(WindowOf(*frmSetup).visible);
}

TEST_F(Actions, ClosingTheWindowFromOutsideEndsTheProgram)
{
    Events(*frmSetup).CloseRequested();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Actions, ALinkShowsTheBusyArrowDuringTheRequestAndTheDefaultAfterIt)
{
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(LastRequest.address, DownloadAddress);
    EXPECT_EQ(LastRequest.showCommand, SW_SHOWMAXIMIZED);
    // These values were captured while the request was running; ExpectEnded below reads the
    // present ones, so together they show the cursor being set and then restored.
    EXPECT_EQ(LastRequest.cursor, crAppStart);
    EXPECT_EQ(LastRequest.shownCursor, crAppStart);
    EXPECT_FALSE(LastRequest.terminated) << "the program ends only after the request";
    ExpectEnded();
    EXPECT_TRUE(WindowOf(*frmSetup).visible) << "the window stays until the loop ends";
    EXPECT_TRUE(Fake().boxes.empty());
}

TEST_F(Actions, BothSiteLinksOpenTheHomePage)
{
    for (TLabel* link : {frmSetup->Label10, frmSetup->Label11}) {
        // The counter keeps adding up across requests, so each round starts it again from zero.
        Requests = 0;
        link->OnClick(link);  // straight to the handler: the first click has ended the program
        EXPECT_EQ(Requests, 1) << link->Name();
        EXPECT_EQ(LastRequest.address, HomePageAddress) << link->Name();
    }
}

TEST_F(Actions, AClickOnALinkLabelOpensTheHomePageButAClickBesideItDoesNot)
{
    WindowEvents& form = Events(*frmSetup);
    // First a whole click off the links, then a press on one that is released away from it. Both
    // come before the real click, because that ends the program and later clicks would be ignored.
    form.MouseDown({300, 20});
    form.MouseUp({300, 20});
    form.MouseDown({frmSetup->Label11->Left() + 3, frmSetup->Label11->Top() + 3});
    form.MouseUp({300, 20});  // released elsewhere: no click
    EXPECT_EQ(Requests, 0);
    Click(frmSetup->Label11);
    EXPECT_EQ(LastRequest.address, HomePageAddress);
    ExpectEnded();
}

TEST_F(Actions, TheDownloadButtonOpensWhatItsHintHoldsWhenClicked)
{
    // Changed after the form is set up, so the test passes only if the address is read from the
    // hint at the click.
    frmSetup->bbtnDownloadNow->SetHint("http://quillbrook.example/fileqb/next.exe");
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    EXPECT_EQ(LastRequest.address, "http://quillbrook.example/fileqb/next.exe");
}

TEST_F(Actions, AFailedRequestWarnsOnceThenEndsTheProgram)
{
    // This code is 31, within the range up to 32 that counts as failure.
    NextResult = SE_ERR_NOASSOC;
    // Runs while the box is open, which is the only moment at which the order of warning and
    // ending can be seen.
    Fake().onBox = [] { EXPECT_FALSE(Application->Terminated()) << "the box comes before the end"; };
    Click(frmSetup->Label10);
    EXPECT_EQ(LastRequest.address, HomePageAddress);
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{LaunchFailed});
    ExpectEnded();
}

TEST_F(Actions, OnlyAResultAboveThirtyTwoIsSuccess)
{
    const struct {
        int result;
        std::size_t warnings;
    } cases[] = {{33, 0}, {42, 0}, {32, 1}, {2, 1}, {0, 1}};
    for (const auto& c : cases) {
        NextResult = c.result;
        Fake().boxes.clear();
        // Called directly so that several results fit in one test, as clicks are ignored once the
        // program is ending. Clearing the boxes each round makes the count belong to this result
        // alone.
        frmSetup->OpenObject(HomePageAddress);
        EXPECT_EQ(Fake().boxes.size(), c.warnings) << "result " << c.result;
    }
}

TEST_F(Actions, OnceTheProgramIsEndingAFurtherClickDoesNothing)
{
    Click(frmSetup->Label10);
    // A second link and then Exit are tried; the count and the address must both remain those of
    // the first click.
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    Key(frmSetup->btnExit, TNavigationKey::Enter);
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(LastRequest.address, HomePageAddress);
}

TEST_F(Actions, AnAddressMustFitItsEightyCharacterBuffer)
{
    const std::string base = "http://quillbrook.example/";
    // The base is 26 characters, so 53 more make 79, which with the terminating zero fills the 80
    // exactly.
    const std::string fits = base + std::string(79 - base.size(), 'a');
    frmSetup->bbtnDownloadNow->SetHint(fits);
    // The handler is called directly, without a sender, because the second call below comes when
    // the program is already ending and a click would be dropped.
    frmSetup->bbtnDownloadNowClick(nullptr);
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(LastRequest.address, fits);
    EXPECT_TRUE(Fake().boxes.empty());

    // One character more, 80 in all, leaves no room for the terminating zero. An address opened in
    // shortened form would raise the count to 2.
    frmSetup->bbtnDownloadNow->SetHint(base + std::string(80 - base.size(), 'b'));
    frmSetup->bbtnDownloadNowClick(nullptr);
    EXPECT_EQ(Requests, 1) << "not opened, not even cut short";
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{LaunchFailed});
    ExpectEnded();
}

TEST_F(Actions, AnErrorInTheRequestStillClosesRestoresAndEndsThenIsReported)
{
    ThrowOnRequest = true;
    // The reverse of the order for a failed result: here the program is already ending and the
    // cursor restored when the box appears.
    Fake().onBox = [] {
        EXPECT_TRUE(Application->Terminated()) << "the completion runs before the report";
        EXPECT_EQ(Fake().screenCursor, crDefault);
    };
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    ExpectEnded();
    // Asserted, not merely expected, because the next line indexes the first box.
    ASSERT_EQ(Fake().boxes.size(), 1u);
    // Searching from the bar ties the message to the start of the box's text and leaves its
    // caption open.
    EXPECT_NE(Fake().boxes[0].find("|the shell went away"), std::string::npos) << Fake().boxes[0];
}

}  // namespace
