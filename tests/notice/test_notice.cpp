// The notice form on the component model alone, with the fake platform behind it.

#include "fakeplatform.h"
#include "formtext.h"
#include "noticefixture.h"
#include "resources.h"

#include <algorithm>

namespace {

// Runs the setup notice against the fake platform and compares the form's properties, the fake
// windows' recorded state, the drawing calls and the accessible parts with fixed expectations.
// Tests on the NoticeForm fixture find the form created and have it deleted afterwards; the plain
// tests that need a form arrange something first, such as a replaced stream, and then start
// Application themselves. Painting is checked by handing a RecordingCanvas to a window's Paint
// event and matching the text of its calls. The last tests need no window: they look up the form
// stream, write it back and cut it short.
TEST_F(NoticeForm, StartsAsTheOneVisibleMainForm)
{
    EXPECT_EQ(Application->MainForm(), frmSetup);
    EXPECT_EQ(Application->FindComponent("frmSetup"), frmSetup);
    EXPECT_EQ(Application->ComponentCount(), 1) << "showing the form on creation creates no second one";
    EXPECT_TRUE(frmSetup->Visible());
    EXPECT_TRUE(WindowOf(*frmSetup).visible);
    // Counts how often the window was shown, not whether it is visible now, so a second showing
    // during creation would be caught.
    EXPECT_EQ(WindowOf(*frmSetup).shown, 1);
    // The description's controls are the form's own: each published field holds its control.
    for (const TControl* control :
         {static_cast<TControl*>(frmSetup->btnExit), static_cast<TControl*>(frmSetup->bbtnDownloadNow),
          static_cast<TControl*>(frmSetup->Label10), static_cast<TControl*>(frmSetup->Label12),
          static_cast<TControl*>(frmSetup->imgAppBigLogoAbout)})
        ASSERT_NE(control, nullptr);
    EXPECT_EQ(frmSetup->bbtnDownloadNow->Parent(), frmSetup);
}

// The form is looked up by its class name, so a new object name in the stream must change neither
// which stream is found nor how often the form is shown.
TEST(NoticeStream, AFormRenamedInItsDescriptionStillShowsOnceAsTheMainForm)
{
    Application->Initialize();
    const auto stream = FindFormResource("TfrmSetup");
    ASSERT_TRUE(stream);
    FormObject root = ReadFormStream(*stream);
    root.name = "frmNotice";
    // Has to be in place before CreateForm, which reads the stream; the key is the class name in
    // capitals.
    Fake().replacedStreams["TFRMSETUP"] = WriteFormStream(root);
    Application->CreateForm(&frmSetup);
    ASSERT_NE(frmSetup, nullptr);
    // The name comes from the stream, not from the class or the global variable.
    EXPECT_EQ(frmSetup->Name(), "frmNotice");
    EXPECT_EQ(Application->ComponentCount(), 1);
    EXPECT_EQ(Application->MainForm(), frmSetup);
    EXPECT_EQ(WindowOf(*frmSetup).shown, 1);
}

TEST_F(NoticeForm, ShowSetupFormShowsTheFormThereIs)
{
    // Kept to show that the call below reuses this object instead of putting a new one in the
    // global.
    TfrmSetup* const form = frmSetup;
    ShowSetupForm();
    EXPECT_EQ(frmSetup, form);
    EXPECT_EQ(Application->ComponentCount(), 1);
    // One showing from the creation in SetUp and one from the call above.
    EXPECT_EQ(WindowOf(*frmSetup).shown, 2);
}

TEST(NoticeNotYetCreated, ShowSetupFormCreatesTheOneFormAsTheMainFormAndShowsIt)
{
    Application->Initialize();
    // The global has to be null again after any earlier test in the same process; otherwise
    // ShowSetupForm would show that form and the creating path would go untested.
    ASSERT_EQ(frmSetup, nullptr);
    ShowSetupForm();
    ASSERT_NE(frmSetup, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 1);
    EXPECT_EQ(Application->MainForm(), frmSetup);
    EXPECT_EQ(Application->FindComponent("FRMSETUP"), frmSetup);
    EXPECT_TRUE(WindowOf(*frmSetup).visible);
}

TEST_F(NoticeForm, WindowIsACentredFixedWhiteDialogThatStaysOnTop)
{
    const FakeWindow& window = WindowOf(*frmSetup);
    EXPECT_EQ(window.caption, "Quillbrook New Release Info");
    // The size is that of the area the controls stand in: imgBottomBar at top 268 with height 34
    // ends exactly at 302.
    EXPECT_EQ(window.bounds.Width(), 589);
    EXPECT_EQ(window.bounds.Height(), 302);
    EXPECT_TRUE(window.frame.caption);
    EXPECT_TRUE(window.frame.dialog);
    EXPECT_FALSE(window.frame.resizable);
    // One expression for three flags: any one of them set fails the check.
    EXPECT_FALSE(window.frame.systemMenu || window.frame.minimizeButton || window.frame.maximizeButton);
    EXPECT_TRUE(window.frame.stayOnTop);
    EXPECT_TRUE(window.centred);
    EXPECT_EQ(frmSetup->Color(), clWhite);
}

struct Placement {
    const char* name;
    int left, top, width, height;  // -1: the label sizes itself to its text
};

TEST_F(NoticeForm, EveryControlStandsWhereTheDescriptionPutsIt)
{
    const Placement placements[] = {
        {"imgBottomBar", 0, 268, 589, 34},   {"imgAppBlueLineAbout2", 118, 119, 459, 4},
        {"Label10", 271, 138, 135, 13},      {"imgAppBigLogoAbout", 0, 21, 106, 223},
        {"Image2", 400, 0, 185, 46},         {"Label4", 159, 139, 104, -1},
        {"Label2", 145, 63, 405, -1},        {"Label3", 121, 35, 66, -1},
        {"Label6", 149, 158, -1, -1},        {"Label5", 403, 139, 108, 18},
        {"Label11", 3, 248, 118, 13},        {"Label12", 243, 235, -1, -1},
        {"btnExit", 502, 273, 75, 25},       {"bbtnDownloadNow", 254, 194, 158, 36},
    };
    // Equal to the number of rows above, so a control added to the form without a row is noticed
    // here.
    ASSERT_EQ(frmSetup->ControlCount(), 14);
    for (const Placement& p : placements) {
        // The cast gives null both for a name that is not found and for a component that is not a
        // control.
        auto* control = dynamic_cast<TControl*>(frmSetup->FindComponent(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->Left(), p.left) << p.name;
        EXPECT_EQ(control->Top(), p.top) << p.name;
        // Width and height are skipped separately: Label4 has a fixed width of 104 but a height
        // that follows its text, and Label6 takes both from its text.
        if (p.width >= 0) {
            EXPECT_EQ(control->Width(), p.width) << p.name;
        }
        if (p.height >= 0) {
            EXPECT_EQ(control->Height(), p.height) << p.name;
        }
    }
    // The buttons have windows of their own, so their bounds must have reached the platform as
    // well as the model. The cast gives both list entries one type.
    for (TButton* button : {frmSetup->btnExit, static_cast<TButton*>(frmSetup->bbtnDownloadNow)})
        EXPECT_EQ(WindowOf(*button).bounds, button->BoundsRect()) << button->Name();
}

TEST_F(NoticeForm, TheFormPaintsItsPicturesAndLabelsInListOrderAndNotItsButtons)
{
    const std::vector<TControl*> expected = {
        frmSetup->imgBottomBar, frmSetup->imgAppBlueLineAbout2, frmSetup->Label10, frmSetup->imgAppBigLogoAbout,
        frmSetup->Image2,       frmSetup->Label4,               frmSetup->Label2,  frmSetup->Label3,
        frmSetup->Label6,       frmSetup->Label5,               frmSetup->Label11, frmSetup->Label12,
        frmSetup->btnExit,      frmSetup->bbtnDownloadNow,
    };
    // The list order is also the painting order, on which the comparison further down relies.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(frmSetup->Controls(static_cast<int>(i)), expected[i]) << i;

    RecordingCanvas canvas;
    WindowOf(*frmSetup).events.Paint(canvas);
    // Written just as the canvas writes a clip rectangle, so that the two can be compared as
    // strings.
    const auto bounds = [](const TControl* c) {
        return std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " + std::to_string(c->Width()) + "x" +
               std::to_string(c->Height());
    };
    ASSERT_FALSE(canvas.calls.empty());
    // The background has to be the first call, or it would cover what was drawn before it.
    EXPECT_EQ(canvas.calls.front(), "fill 0,0 589x302 " + std::to_string(static_cast<int>(clWhite)));
    // Where each picture or text is drawn, in the order drawn: confined to its control's bounds,
    // the controls one after another in list order (a later one over an earlier one), and
    // nothing drawn for the buttons, which have windows of their own.
    std::vector<std::string> drawnWithin;
    std::string confinedTo = "the whole form";
    // Replays the calls while remembering the latest clip. "clip 0,268 589x34" sets the place to
    // "0,268 589x34", and the next bitmap or text records it. Several drawings in a row within one
    // clip count once, so a control that draws in pieces still gives one entry.
    for (const std::string& call : canvas.calls) {
        if (call.starts_with("clip "))
            confinedTo = call.substr(5);
        else if ((call.starts_with("bitmap ") || call.starts_with("text ")) &&
                 (drawnWithin.empty() || drawnWithin.back() != confinedTo))
            drawnWithin.push_back(confinedTo);
    }
    std::vector<std::string> expectedPlaces;
    // The first 12 entries are the pictures and labels; the two buttons at 12 and 13 must leave no
    // trace.
    for (std::size_t i = 0; i < 12; ++i)
        expectedPlaces.push_back(bounds(expected[i]));
    EXPECT_EQ(drawnWithin, expectedPlaces);

    // Pictures as the description shows them: stretched, at their own size, transparent.
    const auto painted = [&](const std::string& call) { return std::ranges::count(canvas.calls, call) == 1; };
    // The target rectangle comes first and the bitmap's own size after "of": a 397x27 picture
    // stretched to 589x34.
    EXPECT_TRUE(painted("bitmap 0,268 589x34 of 397x27"));
    EXPECT_TRUE(painted("bitmap 118,119 459x4 of 348x51"));
    // The control is 106x223, yet the picture keeps its own 103x204 because it is not stretched.
    EXPECT_TRUE(painted("bitmap 0,21 103x204 of 103x204 transparent"));
    EXPECT_TRUE(painted("bitmap 400,0 185x46 of 185x46 transparent"));
    // Labels on the form's white, the notice word-wrapped within its width.
    EXPECT_TRUE(painted("fill 121,35 66x13 " + std::to_string(static_cast<int>(clWhite))));
    // Only the start of the call and of the text are matched, which leaves out the height, a
    // result of how the text wraps.
    EXPECT_TRUE(std::ranges::any_of(canvas.calls, [](const std::string& call) {
        return call.starts_with("text 145,63 405x") && call.find(" wrapped '      The version") != std::string::npos;
    }));
}

// Under high contrast the notice shows the desktop's colours: the window's behind everything,
// window text for the texts, the hot-tracked colour for the links; the pictures stay.
TEST_F(NoticeForm, UnderHighContrastTheDesktopsColoursReplaceTheNoticesOwn)
{
    // Each row gives the colours expected for the background, the plain texts and the links.
    const struct {
        bool highContrast;
        TColor background, text, link;
    } cases[] = {
        {false, clWhite, clNavy, clMaroon},
        {true, clWindow, clWindowText, clHotLight},
    };
    const auto number = [](TColor color) { return std::to_string(static_cast<int>(color)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highContrast ? "high contrast" : "normal");
        // Switched on the form that already exists: the colours are chosen at each painting, so
        // nothing has to be created again.
        Fake().highContrast = c.highContrast;
        RecordingCanvas canvas;
        WindowOf(*frmSetup).events.Paint(canvas);
        const auto painted = [&](const std::string& call) { return std::ranges::count(canvas.calls, call) == 1; };
        ASSERT_FALSE(canvas.calls.empty());
        EXPECT_EQ(canvas.calls.front(), "fill 0,0 589x302 " + number(c.background));
        EXPECT_TRUE(painted("fill 121,35 66x13 " + number(c.background))) << "behind the greeting";
        EXPECT_TRUE(painted("text 121,35 66x13 wrapped 'Dear User, ' in " + number(c.text)));
        EXPECT_TRUE(painted("text 271,138 135x13 '" + std::string(SiteHost) + "' in " + number(c.link)));
        EXPECT_TRUE(painted("text 3,248 118x13 '" + std::string(SiteHost) + "' in " + number(c.link)));
        // The same calls are expected in both rows, since the pictures do not follow the desktop's
        // colours.
        EXPECT_TRUE(painted("bitmap 400,0 185x46 of 185x46 transparent"));
        EXPECT_TRUE(painted("bitmap 0,268 589x34 of 397x27"));
    }
}

TEST_F(NoticeForm, ThePictureButtonPaintsItsGlyphAtTheTopOfItsFace)
{
    const FakeWindow& button = WindowOf(*frmSetup->bbtnDownloadNow);
    EXPECT_TRUE(button.bitBtnFace);
    EXPECT_FALSE(WindowOf(*frmSetup->btnExit).bitBtnFace);
    // The whole list of calls is compared, so the button's paint event may draw the glyph and
    // nothing else, neither a background nor a text.
    RecordingCanvas canvas;
    button.events.Paint(canvas);
    // 157 wide on a face 158 wide: centred across, at the top with margin 0.
    EXPECT_EQ(canvas.calls, std::vector<std::string>{"bitmap 0,0 157x34 of 157x34 transparent"});
}

// A port whose driver has no picture buttons yet still shows a working Download Now.
TEST(NoticeOnAPortWithoutPictureButtons, ShowsAPlainDownloadButtonThatStillWorks)
{
    // Set before the form is created, because the button's window is made during creation.
    Fake().bitBtnWindows = false;
    Application->Initialize();
    Application->CreateForm(&frmSetup);
    const FakeWindow& button = WindowOf(*frmSetup->bbtnDownloadNow);
    EXPECT_FALSE(button.bitBtnFace);
    // The component's own caption is empty, so the plain face has to take its text from the
    // button's accessible name.
    EXPECT_EQ(button.caption, "Download Now") << "the button's name on its face";
    button.events.Clicked();
    ASSERT_EQ(Fake().opened.size(), 1u);
    EXPECT_EQ(Fake().opened[0].address, DownloadAddress);
    // This test does not use the fixture, so no TearDown deletes the form.
    delete frmSetup;
}

struct Text {
    const char* name;
    const char* caption;
};

TEST_F(NoticeForm, TextsKeepTheirBlanksExactly)
{
    // Blanks at the start, at the end and doubled inside belong to the captions and are compared
    // exactly, so trimming anywhere on the way from the stream would fail here.
    const Text texts[] = {
        {"Label3", "Dear User, "},
        {"Label2",
         "      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer "
         "release."},
        {"Label4", "        Please, visit "},
        {"Label10", SiteHost},
        {"Label5", " or  press on the "},
        {"Label6", "'Download Now' button below to get the latest version of the program."},
        {"Label12", VersionLine},
        {"Label11", SiteHost},
    };
    for (const Text& t : texts) {
        auto* label = dynamic_cast<TLabel*>(frmSetup->FindComponent(t.name));
        ASSERT_NE(label, nullptr) << t.name;
        EXPECT_EQ(label->Caption(), t.caption) << t.name;
    }
    EXPECT_EQ(frmSetup->btnExit->Caption(), "Exit");
    EXPECT_EQ(WindowOf(*frmSetup->btnExit).caption, "Exit");
    EXPECT_TRUE(WindowOf(*frmSetup->btnExit).isDefault);
    EXPECT_EQ(frmSetup->bbtnDownloadNow->Caption(), "");
    // The hint holds the address that a click opens, so changing it changes what the button does.
    EXPECT_EQ(frmSetup->bbtnDownloadNow->Hint(), DownloadAddress);
}

TEST_F(NoticeForm, BothSiteLinksShareLookCursorAndHandlerButOnlyTheUpperIsBold)
{
    TLabel* upper = frmSetup->Label10;
    TLabel* lower = frmSetup->Label11;
    WindowEvents& form = WindowOf(*frmSetup).events;
    for (TLabel* link : {upper, lower}) {
        EXPECT_EQ(link->Font().Name, "Tahoma");
        // A negative height measures the characters without the line's extra leading, as in
        // Windows fonts; -11 corresponds to 8 points at 96 dpi.
        EXPECT_EQ(link->Font().Height, -11);
        EXPECT_EQ(link->Font().Color, clMaroon);
        EXPECT_EQ(link->Font().Charset, TFontCharset{0});
        EXPECT_TRUE(link->Font().Style.contains(TFontStyle::fsUnderline));
        EXPECT_EQ(link->Cursor(), crHandPoint);
        // Labels have no window of their own, so the form's window answers for them by position:
        // for Label10 at 271,138 the point asked about is 273,140.
        EXPECT_EQ(form.CursorAt({link->Left() + 2, link->Top() + 2}), crHandPoint) << link->Name();
        ASSERT_TRUE(link->OnClick);
    }
    EXPECT_TRUE(upper->Font().Style.contains(TFontStyle::fsBold));
    EXPECT_FALSE(lower->Font().Style.contains(TFontStyle::fsBold));
    EXPECT_EQ(form.CursorAt({300, 20}), crDefault);
    EXPECT_EQ(form.CursorAt({150, 50}), crDefault) << "over a plain text";
}

// What a screen reader meets, in reading order (top to bottom by line, each line left to right),
// the buttons in their places among the rest: every text as shown, the links by the host they
// show, the named logo (the decorative pictures left out) and the two buttons.
TEST_F(NoticeForm, ScreenReadersMeetEveryTextLinkTheLogoAndBothButtons)
{
    using Role = AccessiblePart::Role;
    // Eleven of the 14 controls appear; the bottom bar, the blue line and the large logo are left
    // out. Label4, Label10 and Label5 have tops 139, 138 and 139 but count as one line, so they
    // are ordered by their left edges 159, 271 and 403, not by that one pixel.
    const struct {
        Role role;
        std::string name;
        const TControl* control;
    } expected[] = {
        {Role::Picture, "Quillbrook", frmSetup->Image2},
        {Role::Text, "Dear User, ", frmSetup->Label3},
        {Role::Text, frmSetup->Label2->Caption(), frmSetup->Label2},
        {Role::Text, "        Please, visit ", frmSetup->Label4},
        {Role::Link, SiteHost, frmSetup->Label10},
        {Role::Text, " or  press on the ", frmSetup->Label5},
        {Role::Text, frmSetup->Label6->Caption(), frmSetup->Label6},
        {Role::PushButton, "Download Now", frmSetup->bbtnDownloadNow},
        {Role::Text, VersionLine, frmSetup->Label12},
        {Role::Link, SiteHost, frmSetup->Label11},
        {Role::PushButton, "Exit", frmSetup->btnExit},
    };
    const std::vector<AccessiblePart> children = WindowOf(*frmSetup).events.AccessibleChildren();
    // Must stop the test on a mismatch, since the loops below use one index for both lists.
    ASSERT_EQ(children.size(), std::size(expected));
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        const AccessiblePart& child = children[i];
        EXPECT_EQ(child.role, expected[i].role);
        EXPECT_EQ(child.name, expected[i].name);
        EXPECT_EQ(child.bounds, expected[i].control->BoundsRect());
        // The role decides the next three checks: buttons take the focus and have a window, links
        // have neither but can be pressed, and texts and pictures have none of the three.
        const bool button = child.role == Role::PushButton;
        EXPECT_EQ(child.focusable, button);
        EXPECT_EQ(child.window != nullptr, button);
        EXPECT_EQ(static_cast<bool>(child.press), button || child.role == Role::Link);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const bool exit = expected[i].control == frmSetup->btnExit;
        EXPECT_EQ(children[i].focused, exit) << "only Exit is focused at start: " << children[i].name;
        EXPECT_EQ(children[i].isDefault, exit) << "only Exit is the one Enter presses: " << children[i].name;
    }
}

// What a screen reader says when the window opens, after its name: the message as it reads on
// the screen, line by line, with the site in its sentence; not the lone link under the logo.
TEST_F(NoticeForm, ScreenReadersHearTheWholeMessageWhenTheWindowOpens)
{
    // Runs of blanks shrink to one when the captions are joined: "install  is" becomes "install
    // is", and " or  press on the " loses its double blank. The buttons' own names and the
    // picture's are left out too.
    EXPECT_EQ(WindowOf(*frmSetup).events.AccessibleDescription(),
              "Dear User, The version of Quillbrook you are trying to install is out of date and has been replaced by "
              "a newer release. Please, visit " + std::string(SiteHost) +
                  " or press on the 'Download Now' button below to get the latest version of the program. " +
                  VersionLine);
}

TEST_F(NoticeForm, TheDownloadButtonShowsNoTooltipButAHand)
{
    // The hint is the download address, which would pop up as a tooltip if this were on.
    EXPECT_FALSE(frmSetup->bbtnDownloadNow->ShowHint());
    EXPECT_EQ(WindowOf(*frmSetup->bbtnDownloadNow).cursor, crHandPoint);
    EXPECT_EQ(WindowOf(*frmSetup->bbtnDownloadNow).accessibleName, "Download Now");
}

TEST(FormResource, IsFoundByTheFormClassNameInAnyCase)
{
    EXPECT_TRUE(FindFormResource("TFRMSETUP"));
    EXPECT_TRUE(FindFormResource("TfrmSetup"));
    EXPECT_TRUE(FindFormResource("tfrmsetup"));
    // An unknown class gives an empty result, not an exception.
    EXPECT_FALSE(FindFormResource("TfrmOther"));
}

TEST(FormResource, TheNoticeStreamRoundTripsThroughItsTextForm)
{
    const auto found = FindFormResource("TfrmSetup");
    ASSERT_TRUE(found);
    const Bytes stream(found->begin(), found->end());
    const std::string text = FormatFormText(ReadFormStream(stream));
    // The callback supplies no bytes, so a picture that the text did not carry in full would come
    // back empty and fail the comparison below.
    const FormObject reparsed = ParseFormText(text, "notice", [](const std::string&) -> Bytes { return {}; });
    EXPECT_EQ(WriteFormStream(reparsed), stream);
}

// Where the bytes of each picture and other binary value lie in the stream: [first, end).
void CollectBinaryPayloads(const FormObject& object, std::span<const std::uint8_t> stream,
                           std::vector<std::pair<std::size_t, std::size_t>>& payloads)
{
    for (const FormProperty& property : object.properties) {
        if (property.value.kind != ValueKind::Binary)
            continue;
        // A length-prefixed name, the value's tag, a 4-byte length, then the bytes.
        const std::size_t tag = property.offset + 1 + property.name.size();
        // Confirms the computed position before it is used. For a property at offset 100 with a
        // 12-letter name, the tag is at 113 and the bytes begin at 118. A failed ASSERT leaves
        // only this call, not the test that made it.
        ASSERT_EQ(stream[tag], static_cast<std::uint8_t>(ValueTag::Binary)) << property.name;
        payloads.emplace_back(tag + 5, tag + 5 + property.value.bytes.size());
    }
    for (const FormObject& child : object.children)
        CollectBinaryPayloads(child, stream, payloads);
}

// A cut anywhere in the stream is one clear error: at every byte of every object, name,
// property and value, and at the first and last two bytes of each binary value (whose inside
// the reader skips as a whole).
TEST(FormResource, EveryTruncationOfTheNoticeStreamIsAClearError)
{
    const auto stream = FindFormResource("TfrmSetup");
    ASSERT_TRUE(stream);
    std::vector<std::pair<std::size_t, std::size_t>> payloads;
    CollectBinaryPayloads(ReadFormStream(*stream), *stream, payloads);
    // An empty list would mean that the collector missed the pictures, and each of their bytes
    // would then be tried as a cut.
    ASSERT_FALSE(payloads.empty());
    // For a payload at [118, 218) the lengths 120 to 216 are skipped, while 118, 119, 217 and 218
    // are still tried.
    const auto insidePayload = [&](std::size_t length) {
        return std::ranges::any_of(payloads,
                                   [&](const auto& p) { return length > p.first + 1 && length + 1 < p.second; });
    };
    // The length is the number of bytes kept, from none up to one less than the whole, since the
    // full stream is valid.
    for (std::size_t length = 0; length < stream->size(); ++length) {
        if (insidePayload(length))
            continue;
        try {
            ReadFormStream(stream->first(length));
            // Records the failure and carries on, so one run lists every cut that was wrongly
            // accepted.
            ADD_FAILURE() << "a stream cut at byte " << length << " was read";
        } catch (const EReadError& e) {
            const std::string message = e.what();
            // The position must open the message; finding it further along counts as a failure
            // too.
            if (message.find("form stream, byte ") != 0)
                ADD_FAILURE() << "cut at " << length << ": " << message;
        }
    }
}

}  // namespace
