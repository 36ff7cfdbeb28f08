/*
 * Compares the notice, as the fixture opens it, with fixed expectations: window flags, placement,
 * stacking order, texts, fonts and single pixels of a grabbed picture. Controls are reached either
 * by name through FindComponent or through the form's published fields, and the Qt widget behind a
 * control is checked alongside its properties. The FormResource tests open no form; they look up
 * the stored description and run its bytes through the reader, the text form and the writer.
 */
#include "formtext.h"
#include "noticefixture.h"
#include "resources.h"

#include <QFontMetrics>
#include <QImage>

namespace {

TEST_F(NoticeForm, StartsAsTheOneVisibleMainForm)
{
    EXPECT_EQ(Application->MainForm(), frmSetup);
    EXPECT_EQ(Application->FindComponent("frmSetup"), frmSetup);
    EXPECT_EQ(Application->ComponentCount(), 1) << "showing the form on creation creates no second one";
    EXPECT_TRUE(frmSetup->Widget()->isVisible());
    EXPECT_EQ(GetClass("TfrmSetup"), &TfrmSetup::StaticClass());
}

TEST_F(NoticeForm, WindowIsAFixedWhiteDialogThatStaysOnTop)
{
    QWidget* window = frmSetup->Widget();
    EXPECT_EQ(window->windowTitle().toStdString(), "Quillbrook New Release Info");
    EXPECT_EQ(window->size(), QSize(589, 302));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), QSize(589, 302));
    EXPECT_EQ(window->maximumSize(), QSize(589, 302));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // The mask joins several flags, so a single one of them being set fails the check.
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(window->grab().toImage().pixel(300, 10), qRgb(255, 255, 255));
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
    ASSERT_EQ(frmSetup->ControlCount(), 14);
    for (const Placement& p : placements) {
        // The cast gives null both for a missing name and for a component that is not a control,
        // and the assertion stops the test before the pointer is used.
        auto* control = dynamic_cast<TControl*>(frmSetup->FindComponent(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        const QRect shown = control->Widget()->geometry();
        EXPECT_EQ(shown.topLeft(), QPoint(p.left, p.top)) << p.name;
        // The position is checked for every entry, a size only where it is given: Label4 has its
        // width of 104 checked but not its height, Label6 neither.
        if (p.width >= 0) {
            EXPECT_EQ(shown.width(), p.width) << p.name;
        }
        if (p.height >= 0) {
            EXPECT_EQ(shown.height(), p.height) << p.name;
        }
        // This covers the self-sized labels too: whatever size they took, the control's properties
        // must agree with the widget's real geometry.
        EXPECT_EQ(shown, QRect(control->Left(), control->Top(), control->Width(), control->Height())) << p.name;
    }
}

TEST_F(NoticeForm, PublishedFieldsFollowTheDescriptionInPaintingOrder)
{
    // Listed from back to front: a later entry is painted over an earlier one where they overlap.
    const std::vector<TControl*> expected = {
        frmSetup->imgBottomBar, frmSetup->imgAppBlueLineAbout2, frmSetup->Label10, frmSetup->imgAppBigLogoAbout,
        frmSetup->Image2,       frmSetup->Label4,               frmSetup->Label2,  frmSetup->Label3,
        frmSetup->Label6,       frmSetup->Label5,               frmSetup->Label11, frmSetup->Label12,
        frmSetup->btnExit,      frmSetup->bbtnDownloadNow,
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(frmSetup->Controls(static_cast<int>(i)), expected[i]) << i;
    // The widgets stack the same way, the two buttons above everything else.
    const QObjectList stacking = frmSetup->Widget()->children();
    // A widget's children may include objects that are not widgets. Leaving them out keeps the
    // indexes in step with the expected list.
    std::vector<QWidget*> widgets;
    for (QObject* child : stacking)
        if (auto* widget = qobject_cast<QWidget*>(child))
            widgets.push_back(widget);
    ASSERT_EQ(widgets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(widgets[i], expected[i]->Widget()) << i;
}

struct Text {
    const char* name;
    const char* caption;
};

TEST_F(NoticeForm, TextsKeepTheirBlanksExactly)
{
    // Leading, trailing and doubled blanks are part of the captions; Label4, for instance, starts
    // with eight. Trimming or collapsing them anywhere between the description and the label would
    // fail here.
    const Text texts[] = {
        {"Label3", "Dear User, "},
        {"Label2",
         "      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer release."},
        {"Label4", "        Please, visit "},
        {"Label10", "quillbrook.example"},
        {"Label5", " or  press on the "},
        {"Label6", "'Download Now' button below to get the latest version of the program."},
        {"Label12", "Last Version: v1.3.2 - 2012 June"},
        {"Label11", "quillbrook.example"},
    };
    for (const Text& t : texts) {
        auto* label = dynamic_cast<TLabel*>(frmSetup->FindComponent(t.name));
        ASSERT_NE(label, nullptr) << t.name;
        EXPECT_EQ(label->Caption(), t.caption) << t.name;
    }
    EXPECT_EQ(frmSetup->btnExit->Caption(), "Exit");
    EXPECT_TRUE(frmSetup->btnExit->Default());
    EXPECT_EQ(frmSetup->bbtnDownloadNow->Caption(), "");
    EXPECT_EQ(frmSetup->bbtnDownloadNow->Hint(), DownloadAddress);
}

TEST_F(NoticeForm, BothSiteLinksShareLookCursorAndHandlerButOnlyTheUpperIsBold)
{
    TLabel* upper = frmSetup->Label10;
    TLabel* lower = frmSetup->Label11;
    for (TLabel* link : {upper, lower}) {
        EXPECT_EQ(link->Font().Name, "Tahoma");
        EXPECT_EQ(link->Font().Height, -11);
        EXPECT_EQ(link->Font().Color, clMaroon);
        EXPECT_TRUE(link->Font().Style.contains(TFontStyle::fsUnderline));
        EXPECT_EQ(link->Cursor(), crHandPoint);
        EXPECT_EQ(link->Widget()->cursor().shape(), Qt::PointingHandCursor);
        ASSERT_TRUE(link->OnClick);
    }
    EXPECT_TRUE(upper->Font().Style.contains(TFontStyle::fsBold));
    EXPECT_FALSE(lower->Font().Style.contains(TFontStyle::fsBold));
    // The host name fits both links in the fonts actually used.
    for (TLabel* link : {upper, lower})
        EXPECT_LE(QFontMetrics(link->Font().ToQFont()).horizontalAdvance(QString::fromStdString(link->Caption())),
                  link->Width());
}

TEST_F(NoticeForm, TheNoticeWrapsToExactlyTwoLines)
{
    TLabel* notice = frmSetup->Label2;
    const QFontMetrics metrics(notice->Font().ToQFont());
    EXPECT_EQ(notice->Width(), 405);
    // On one line the text would be wider than the label, so it has to wrap. The height must then
    // lie from two line heights up to, but not including, three: with a line height of 13, from 26
    // to 38.
    EXPECT_GT(metrics.horizontalAdvance(QString::fromStdString(notice->Caption())), 405);
    EXPECT_GE(notice->Height(), 2 * metrics.height());
    EXPECT_LT(notice->Height(), 3 * metrics.height());
}

TEST_F(NoticeForm, TransparentPicturesShowTheFormAroundThem)
{
    // The form is normally white, which would hide the difference between a transparent white
    // background and a painted one. Red makes it visible.
    frmSetup->SetColor(clRed);
    const QImage shot = frmSetup->Widget()->grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    // Picture positions are offsets from the control's corner: the big logo stands at 0,21, so
    // this is its own pixel 100,4. The next line reads pixel 183,44 of Image2, which stands at
    // 400,0.
    EXPECT_EQ(shot.pixel(100, 25), red) << "the big logo's white background";
    EXPECT_EQ(shot.pixel(583, 44), red) << "the product logo's white background";
    EXPECT_NE(shot.pixel(10, 60), red) << "the big logo's own shapes";
    EXPECT_NE(shot.pixel(300, 285), red) << "the bottom bar is not transparent";
    // The glyph's near-white background lets the button face through at its rounded corner.
    const QPoint corner(254 + 1, 194 + 1);
    EXPECT_NE(shot.pixel(corner), qRgb(254, 254, 254));
    // Four pixels in from the button's left edge and about halfway down its height of 36. White or
    // grey has equal red and blue, so only a clearly blue pixel passes the margin of 50.
    const QRgb face = shot.pixel(254 + 4, 194 + 17);
    EXPECT_GT(qBlue(face), qRed(face) + 50) << "the glyph's blue face is drawn";
}

TEST_F(NoticeForm, TheDownloadButtonShowsNoTooltip)
{
    // The button does have a hint text, the download address; with ShowHint off it must not reach
    // the widget as a tooltip.
    EXPECT_FALSE(frmSetup->bbtnDownloadNow->ShowHint());
    EXPECT_TRUE(frmSetup->bbtnDownloadNow->Widget()->toolTip().isEmpty());
    EXPECT_EQ(frmSetup->bbtnDownloadNow->Cursor(), crHandPoint);
}

TEST(FormResource, IsFoundByTheFormClassNameInAnyCase)
{
    EXPECT_TRUE(FindFormResource("TFRMSETUP"));
    EXPECT_TRUE(FindFormResource("TfrmSetup"));
    EXPECT_TRUE(FindFormResource("tfrmsetup"));
    EXPECT_FALSE(FindFormResource("TfrmOther"));
}

TEST(FormResource, TheNoticeStreamRoundTripsThroughItsTextForm)
{
    const auto found = FindFormResource("TfrmSetup");
    ASSERT_TRUE(found);
    const Bytes stream(found->begin(), found->end());
    const std::string text = FormatFormText(ReadFormStream(stream));
    // The callback supplies only empty data, so the bytes can match below only if the text itself
    // carries everything the stream holds.
    const FormObject reparsed = ParseFormText(text, "notice", [](const std::string&) -> Bytes { return {}; });
    EXPECT_EQ(WriteFormStream(reparsed), stream);
}

TEST(FormResource, EveryTruncationOfTheNoticeStreamIsAClearError)
{
    const auto stream = FindFormResource("TfrmSetup");
    ASSERT_TRUE(stream);
    // Runs from the empty stream up to one byte short of the whole, so no length tried is a
    // complete stream.
    for (std::size_t length = 0; length < stream->size(); ++length) {
        try {
            ReadFormStream(stream->first(length));
            // This does not stop the test, so one run reports every length that was wrongly
            // accepted. An exception of another type is not caught below and fails the test at
            // once.
            ADD_FAILURE() << "a stream cut at byte " << length << " was read";
        } catch (const EReadError& e) {
            const std::string message = e.what();
            // The prefix must stand at the very start; a message that lacks it, or has it further
            // on, is reported with its length.
            if (message.find("form stream, byte ") != 0)
                ADD_FAILURE() << "cut at " << length << ": " << message;
        }
    }
}

}  // namespace
