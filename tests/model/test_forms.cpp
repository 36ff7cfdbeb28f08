// Forms: the frame a form asks for and the client area it leaves, how a form becomes visible,
// which form's closing ends the program, and the focus going round the form in tab order; the
// application: creating forms, running the loop and ending it.

#include "fakeplatform.h"
#include "fixtureform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct FrameCase {
    TFormBorderStyle style;
    TBorderIcons icons;
    WindowFrame frame;  // stays on top is the form style's alone
};

const TBorderIcons AllIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};

TEST(Forms, TheBorderStyleAndIconsDecideTheFrame)
{
    //                                   caption dialog resizable menu  minimise maximise
    const FrameCase cases[] = {
        {bsNone, AllIcons, {false, false, false, false, false, false, false}},
        {bsSingle, AllIcons, {true, false, false, true, true, false, false}},
        {bsSizeable, AllIcons, {true, false, true, true, true, true, false}},
        {bsDialog, AllIcons, {true, true, false, true, false, false, false}},
        {bsSizeable,
         {TBorderIcon::biMinimize, TBorderIcon::biMaximize},
         {true, false, true, false, false, false, false}},
        {bsDialog, {}, {true, true, false, false, false, false, false}},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(FrameOf(c.style, c.icons, fsNormal), c.frame) << static_cast<int>(c.style);
        WindowFrame onTop = c.frame;
        onTop.stayOnTop = true;
        EXPECT_EQ(FrameOf(c.style, c.icons, fsStayOnTop), onTop) << static_cast<int>(c.style);
    }
}

// Width and Height are the window's with its frame, ClientWidth and ClientHeight the client area
// within it, as the class library has them (the fake platform's frame: 8 by 30, a dialog's 6 by
// 28). A description may give either; a client size holds with the frame the description asks
// for, wherever in it the frame comes, and the window is told the client area. A frame changed
// later keeps the window's size.
TEST(Forms, WidthAndHeightHoldTheFrameClientWidthAndHeightDoNot)
{
    const struct {
        const char* properties;
        const char* window;
        const char* client;
    } cases[] = {
        {"Width = 605\n  Height = 340", "605x340", "597x310"},
        {"Width = 605\n  Height = 340\n  BorderStyle = bsDialog", "605x340", "599x312"},
        {"ClientWidth = 589\n  ClientHeight = 302\n  BorderStyle = bsDialog", "595x330", "589x302"},
        {"BorderStyle = bsDialog\n  ClientHeight = 302\n  ClientWidth = 589", "595x330", "589x302"},
        {"BorderStyle = bsNone\n  ClientWidth = 589\n  ClientHeight = 302", "589x302", "589x302"},
    };
    const auto size = [](int width, int height) { return std::to_string(width) + "x" + std::to_string(height); };
    for (const auto& c : cases) {
        TTestForm form(nullptr);
        LoadFixture(form, "object frmTest: TTestForm\n  " + std::string(c.properties) + "\nend\n");
        EXPECT_EQ(size(form.Width(), form.Height()), c.window) << c.properties;
        EXPECT_EQ(size(form.ClientWidth(), form.ClientHeight()), c.client) << c.properties;
        const TRect told = WindowOf(form).bounds;
        EXPECT_EQ(size(told.Width(), told.Height()), c.client) << c.properties;
    }

    TTestForm form(nullptr);
    form.SetBounds(0, 0, 605, 340);
    form.SetClientWidth(400);
    EXPECT_EQ(size(form.Width(), form.ClientWidth()), "408x400");
    form.SetBorderStyle(bsNone);
    EXPECT_EQ(size(form.Width(), form.Height()), "408x340");
    EXPECT_EQ(size(form.ClientWidth(), form.ClientHeight()), "408x340");
    EXPECT_EQ(size(WindowOf(form).bounds.Width(), WindowOf(form).bounds.Height()), "408x340");

    // The window's frame drawn anew at another size (another density): the client area keeps its
    // size, the window's takes the new frame.
    form.SetBorderStyle(bsDialog);
    ASSERT_EQ(size(form.ClientWidth(), form.ClientHeight()), "402x312");
    WindowOf(form).drawnFrame = TSize{9, 42};
    WindowOf(form).events.FrameChanged();
    EXPECT_EQ(size(form.Width(), form.Height()), "411x354");
    EXPECT_EQ(size(form.ClientWidth(), form.ClientHeight()), "402x312");
}

TEST(Forms, MakingAFormVisibleShowsItAsShowDoesAndHidingHidesIt)
{
    TTestForm form(nullptr);
    FakeWindow& window = WindowOf(form);
    EXPECT_FALSE(window.visible);
    form.SetPosition(poScreenCenter);
    form.SetVisible(true);
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(window.centred);
    EXPECT_TRUE(form.Visible());
    form.SetVisible(false);
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(form.Visible());
}

TEST(Forms, OnlyTheMainFormEndsTheProgramWhenClosed)
{
    TTestForm other(Application);
    other.Show();
    other.Close();
    EXPECT_FALSE(WindowOf(other).visible);
    EXPECT_FALSE(Application->Terminated());
}

// A form of three buttons, the middle one the default: the focus goes round them in tab order,
// and a button freed while it has the focus leaves no focus behind, nor a dangling one.
TEST(Forms, TheFocusGoesRoundInTabOrderAndLeavesWithAFreedButton)
{
    TTestForm form(nullptr);
    auto* first = new TButton(&form);
    auto* second = new TButton(&form);
    auto* third = new TButton(&form);
    for (TButton* button : {third, second, first})  // created in another order than the tab order
        button->SetParent(&form);
    first->SetTabOrder(0);
    second->SetTabOrder(1);
    third->SetTabOrder(2);
    second->SetDefault(true);
    form.Show();
    ASSERT_EQ(form.ActiveControl(), first);
    EXPECT_TRUE(WindowOf(*first).isDefault) << "the focused button shows the default emphasis";
    EXPECT_FALSE(WindowOf(*second).isDefault);

    WindowEvents& events = WindowOf(form).events;
    events.KeyDown(TNavigationKey::Tab, true);
    EXPECT_EQ(form.ActiveControl(), third) << "Shift+Tab from the first goes round to the last";
    delete third;
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_TRUE(WindowOf(*second).isDefault) << "with no button focused, the default one";
    events.Activated();  // nothing to give the focus back to
    events.KeyDown(TNavigationKey::Tab, false);
    EXPECT_EQ(form.ActiveControl(), first);
}

TEST(Application, AFormThatCannotBeConstructedIsFreedAndItsReferenceCleared)
{
    Application->Initialize();
    TTestForm earlier(nullptr);
    TTestForm* form = &earlier;  // whatever the reference held, a failed creation clears it
    EXPECT_THROW(Application->CreateForm(&form), EReadError);  // the test form has no description
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(Application, TheLoopEndsAtTheFirstQuitRequestAndFreesTheForms)
{
    Application->Initialize();
    new TTestForm(Application);
    bool ranAfterQuit = false;
    Fake().tasks = {[] {
                        Application->Terminate();
                        Application->Terminate();
                    },
                    [&] { ranAfterQuit = true; }};
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(ranAfterQuit);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST(Application, TheTitleGoesToThePlatformAndNamesErrorReports)
{
    Application->Initialize();
    Application->SetTitle("Quillbrook_Setup_1.0.0.209");
    EXPECT_EQ(Fake().title, "Quillbrook_Setup_1.0.0.209");
    try {
        throw Exception("broken");
    } catch (...) {
        Application->HandleException();
    }
    EXPECT_EQ(Fake().boxes, std::vector<std::string>{"Quillbrook_Setup_1.0.0.209|broken"});
}

}  // namespace
