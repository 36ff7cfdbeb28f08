// What the keys, Exit and the link actions do, on the component model alone: the fake platform
// behind it, which notes each address it is asked to open.

#include "fakeplatform.h"
#include "noticefixture.h"

namespace {

const char LaunchFailed[] = "Warning|Could not launch default Internet Browser";

class Actions : public NoticeForm {
protected:
    static WindowEvents& Events(const TWinControl& control) { return WindowOf(control).events; }
    // The form's focus, and the platform's: both on the control.
    static bool HasFocus(const TWinControl* control)
    {
        return control->Focused() && frmSetup->ActiveControl() == control && Fake().focused == &WindowOf(*control);
    }
    static void Key(const TWinControl* control, TNavigationKey key, bool shift = false)
    {
        Events(*control).KeyDown(key, shift);
    }
    // A press and a release of the mouse on a label, as the form's window reports them.
    static void Click(const TControl* control)
    {
        WindowEvents& form = Events(*frmSetup);
        form.MouseDown({control->Left() + 3, control->Top() + 3});
        form.MouseUp({control->Left() + 3, control->Top() + 3});
    }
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
    Key(exit, TNavigationKey::Tab, true);
    EXPECT_TRUE(HasFocus(download));
    Key(download, TNavigationKey::Tab, true);
    EXPECT_TRUE(HasFocus(exit));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(Fake().opened.empty());
}

// Enter presses the button that has the form's focus, wherever the platform delivers the key
// (on the form's own window after a trip to another program, say); Escape does nothing.
struct EnterCase {
    const char* name;
    bool tabFirst;   // the focus on Download Now rather than Exit
    bool keyOnForm;  // the key arrives at the form's window rather than the button's
    const char* opened;  // null: Exit, nothing opened
};
// Named in test names and failure reports by its name, not by its bytes.
void PrintTo(const EnterCase& c, std::ostream* out)
{
    *out << c.name;
}

class Enter : public Actions, public testing::WithParamInterface<EnterCase> {};

TEST_P(Enter, PressesTheFocusedButtonWhereverTheKeyArrivesAndEscapeNothing)
{
    if (GetParam().tabFirst)
        Key(frmSetup->btnExit, TNavigationKey::Tab);
    const TWinControl* target = GetParam().keyOnForm ? frmSetup : frmSetup->ActiveControl();
    Key(target, TNavigationKey::Escape);
    EXPECT_FALSE(Application->Terminated());
    Key(target, TNavigationKey::Enter);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Fake().opened.size(), GetParam().opened ? 1u : 0u);
    if (GetParam().opened) {
        EXPECT_EQ(Fake().opened.back().address, GetParam().opened);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFocus, Enter,
                         testing::Values(EnterCase{"FocusOnExitKeyOnExit", false, false, nullptr},
                                         EnterCase{"FocusOnExitKeyOnTheForm", false, true, nullptr},
                                         EnterCase{"FocusOnDownloadKeyOnIt", true, false, DownloadAddress},
                                         EnterCase{"FocusOnDownloadKeyOnTheForm", true, true, DownloadAddress}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, TheFocusedButtonShowsTheDefaultEmphasis)
{
    const FakeWindow& exit = WindowOf(*frmSetup->btnExit);
    const FakeWindow& download = WindowOf(*frmSetup->bbtnDownloadNow);
    EXPECT_TRUE(exit.isDefault);
    EXPECT_FALSE(download.isDefault);

    Key(frmSetup->btnExit, TNavigationKey::Tab);
    EXPECT_FALSE(exit.isDefault);
    EXPECT_TRUE(download.isDefault);

    Events(*frmSetup->btnExit).FocusReceived();  // a click on Exit gives it the focus
    EXPECT_TRUE(frmSetup->btnExit->Focused());
    EXPECT_TRUE(exit.isDefault);
    EXPECT_FALSE(download.isDefault);
}

TEST_F(Actions, TheFocusComesBackWhenTheFormIsActivatedAgain)
{
    Key(frmSetup->btnExit, TNavigationKey::Tab);
    Fake().focused = nullptr;  // another program's window took the focus
    Events(*frmSetup).Activated();
    EXPECT_TRUE(HasFocus(frmSetup->bbtnDownloadNow));
    Key(frmSetup, TNavigationKey::Enter);
    EXPECT_EQ(Fake().opened.back().address, DownloadAddress);
}

// A screen reader's press action does what a click does.
TEST_F(Actions, AScreenReaderFollowsTheUpperLink)
{
    // The first link read is the one in the message.
    const int link = AccessibleIndex(*frmSetup, AccessiblePart::Role::Link, SiteHost);
    ASSERT_GE(link, 0);
    EXPECT_EQ(Events(*frmSetup).AccessibleChildren()[link].bounds, frmSetup->Label10->BoundsRect());
    Events(*frmSetup).AccessibleChildren()[link].press();
    EXPECT_EQ(Fake().opened.back().address, HomePageAddress);
    ExpectEnded();
}

TEST_F(Actions, AScreenReaderPressesDownloadNow)
{
    const int button = AccessibleIndex(*frmSetup, AccessiblePart::Role::PushButton, "Download Now");
    ASSERT_GE(button, 0);
    Events(*frmSetup).AccessibleChildren()[button].press();
    EXPECT_EQ(Fake().opened.back().address, DownloadAddress);
    ExpectEnded();
}

TEST_F(Actions, EnterStraightAfterStartEndsTheProgramWithTheFormLeftOpen)
{
    Key(frmSetup->btnExit, TNavigationKey::Enter);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(WindowOf(*frmSetup).visible) << "Exit does not close the form first";
    EXPECT_TRUE(Fake().opened.empty());
}

TEST_F(Actions, EscapeDoesNothing)
{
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
    EXPECT_EQ(Fake().opened.size(), 1u);
    EXPECT_EQ(Fake().opened.back().address, DownloadAddress);
    EXPECT_EQ(Fake().opened.back().cursor, crAppStart);
    EXPECT_EQ(Fake().opened.back().shownCursor, crAppStart);
    EXPECT_FALSE(Fake().opened.back().terminated) << "the program ends only after the request";
    ExpectEnded();
    EXPECT_TRUE(WindowOf(*frmSetup).visible) << "the window stays until the loop ends";
    EXPECT_TRUE(Fake().boxes.empty());
}

TEST_F(Actions, BothSiteLinksOpenTheHomePage)
{
    for (TLabel* link : {frmSetup->Label10, frmSetup->Label11}) {
        Fake().opened.clear();
        link->OnClick(link);  // straight to the handler: the first click has ended the program
        EXPECT_EQ(Fake().opened.size(), 1u) << link->Name();
        EXPECT_EQ(Fake().opened.back().address, HomePageAddress) << link->Name();
    }
}

TEST_F(Actions, AClickOnALinkLabelOpensTheHomePageButAClickBesideItDoesNot)
{
    WindowEvents& form = Events(*frmSetup);
    form.MouseDown({300, 20});
    form.MouseUp({300, 20});
    form.MouseDown({frmSetup->Label11->Left() + 3, frmSetup->Label11->Top() + 3});
    form.MouseUp({300, 20});  // released elsewhere: no click
    EXPECT_TRUE(Fake().opened.empty());
    Click(frmSetup->Label11);
    EXPECT_EQ(Fake().opened.back().address, HomePageAddress);
    ExpectEnded();
}

TEST_F(Actions, TheDownloadButtonOpensWhatItsHintHoldsWhenClicked)
{
    frmSetup->bbtnDownloadNow->SetHint("http://quillbrook.example/fileqb/next.exe");
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    EXPECT_EQ(Fake().opened.back().address, "http://quillbrook.example/fileqb/next.exe");
}

TEST_F(Actions, AFailedRequestWarnsOnceThenEndsTheProgram)
{
    Fake().openResult = TOpenResult::NoHandler;
    Fake().onBox = [] { EXPECT_FALSE(Application->Terminated()) << "the box comes before the end"; };
    Click(frmSetup->Label10);
    EXPECT_EQ(Fake().opened.back().address, HomePageAddress);
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{LaunchFailed});
    EXPECT_EQ(Fake().boxOwners, std::vector<const FormWindow*>{&WindowOf(*frmSetup)}) << "the notice owns the box";
    ExpectEnded();
}

// While the warning is up the notice keeps its own state: the box is modal to the notice's
// window, which the platform keeps from input (the drivers' tests show it), and the notice's
// Enabled stays what its description and the program set.
TEST_F(Actions, TheWarningIsModalToTheNoticesWindowAndLeavesItsEnabledAlone)
{
    Fake().openResult = TOpenResult::NoHandler;
    std::vector<bool> enabledWhileBoxIsUp;
    Fake().onBox = [&] {
        enabledWhileBoxIsUp = {frmSetup->Enabled(), frmSetup->btnExit->IsEnabled(), frmSetup->Label11->IsEnabled()};
    };
    Click(frmSetup->Label10);
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{LaunchFailed}) << "one warning";
    EXPECT_EQ(Fake().boxOwners, std::vector<const FormWindow*>{&WindowOf(*frmSetup)});
    EXPECT_EQ(enabledWhileBoxIsUp, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(WindowOf(*frmSetup->btnExit).enabledChanges.empty()) << "the buttons keep their own state and look";
    ExpectEnded();
}

TEST_F(Actions, OnlyAStartedHandlerIsSuccess)
{
    const struct {
        TOpenResult result;
        std::size_t warnings;
    } cases[] = {{TOpenResult::Started, 0}, {TOpenResult::NoHandler, 1}, {TOpenResult::NotStarted, 1}};
    for (const auto& c : cases) {
        Fake().openResult = c.result;
        Fake().boxes.clear();
        frmSetup->OpenObject(HomePageAddress);
        EXPECT_EQ(Fake().boxes.size(), c.warnings) << "result " << static_cast<int>(c.result);
    }
}

TEST_F(Actions, OnceTheProgramIsEndingAFurtherClickDoesNothing)
{
    Click(frmSetup->Label10);
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    Key(frmSetup->btnExit, TNavigationKey::Enter);
    EXPECT_EQ(Fake().opened.size(), 1u);
    EXPECT_EQ(Fake().opened.back().address, HomePageAddress);
}

TEST_F(Actions, AnAddressMustFitItsEightyCharacterBuffer)
{
    const std::string base = "http://quillbrook.example/";
    const std::string fits = base + std::string(79 - base.size(), 'a');
    frmSetup->bbtnDownloadNow->SetHint(fits);
    frmSetup->bbtnDownloadNowClick(nullptr);
    EXPECT_EQ(Fake().opened.size(), 1u);
    EXPECT_EQ(Fake().opened.back().address, fits);
    EXPECT_TRUE(Fake().boxes.empty());

    frmSetup->bbtnDownloadNow->SetHint(base + std::string(80 - base.size(), 'b'));
    frmSetup->bbtnDownloadNowClick(nullptr);
    EXPECT_EQ(Fake().opened.size(), 1u) << "not opened, not even cut short";
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{LaunchFailed});
    ExpectEnded();
}

TEST_F(Actions, AnErrorInTheRequestStillClosesRestoresAndEndsThenIsReported)
{
    Fake().throwOnOpen = true;
    Fake().onBox = [] {
        EXPECT_TRUE(Application->Terminated()) << "the completion runs before the report";
        EXPECT_EQ(Fake().screenCursor, crDefault);
    };
    Events(*frmSetup->bbtnDownloadNow).Clicked();
    ExpectEnded();
    ASSERT_EQ(Fake().boxes.size(), 1u);
    EXPECT_NE(Fake().boxes[0].find("|the shell went away"), std::string::npos) << Fake().boxes[0];
}

}  // namespace
