// The notice as the Qt driver shows it: widgets, pixels, keys and cursors.

#include "qtfixture.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

QWidget* Window()
{
    return WidgetOfControl(frmSetup);
}

TEST_F(NoticeForm, TheWindowIsAFixedWhiteDialogThatStaysOnTop)
{
    QWidget* window = Window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Quillbrook New Release Info");
    EXPECT_EQ(window->size(), QSize(589, 302));
    EXPECT_EQ(window->minimumSize(), QSize(589, 302));
    EXPECT_EQ(window->maximumSize(), QSize(589, 302));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(window->grab().toImage().pixel(300, 10), qRgb(255, 255, 255));
}

TEST_F(NoticeForm, OnlyTheButtonsHaveWidgetsAndTheyStandWhereTheControlsDo)
{
    std::vector<QWidget*> children;
    for (QObject* child : Window()->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            children.push_back(widget);
    EXPECT_EQ(children,
              (std::vector<QWidget*>{WidgetOfControl(frmSetup->btnExit), WidgetOfControl(frmSetup->bbtnDownloadNow)}));
    for (TButton* button : {frmSetup->btnExit, static_cast<TButton*>(frmSetup->bbtnDownloadNow)}) {
        EXPECT_EQ(WidgetOfControl(button)->geometry(),
                  QRect(button->Left(), button->Top(), button->Width(), button->Height()));
        // Exit's caption is the toolkit's to draw, in the control's font.
        EXPECT_EQ(WidgetOfControl(button)->font(), ToQFont(button->Font())) << button->Name();
    }
}

TEST_F(NoticeForm, TheNoticeWrapsToExactlyTwoLinesAndTheLinksFitTheirHost)
{
    TLabel* notice = frmSetup->Label2;
    const QFontMetrics metrics(ToQFont(notice->Font()));
    EXPECT_EQ(notice->Width(), 405);
    EXPECT_GT(metrics.horizontalAdvance(QString::fromStdString(notice->Caption())), 405);
    EXPECT_GE(notice->Height(), 2 * metrics.height());
    EXPECT_LT(notice->Height(), 3 * metrics.height());
    for (TLabel* link : {frmSetup->Label10, frmSetup->Label11})
        EXPECT_LE(QFontMetrics(ToQFont(link->Font())).horizontalAdvance(QString::fromStdString(link->Caption())),
                  link->Width());
}

TEST_F(NoticeForm, TransparentPicturesShowTheFormAroundThem)
{
    frmSetup->SetColor(clRed);
    const QImage shot = Window()->grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(shot.pixel(100, 25), red) << "the big logo's white background";
    EXPECT_EQ(shot.pixel(583, 44), red) << "the product logo's white background";
    EXPECT_NE(shot.pixel(10, 60), red) << "the big logo's own shapes";
    EXPECT_NE(shot.pixel(300, 285), red) << "the bottom bar is not transparent";
    // The glyph's near-white background lets the button face through at its rounded corner.
    const QPoint corner(254 + 1, 194 + 1);
    EXPECT_NE(shot.pixel(corner), qRgb(254, 254, 254));
    const QRgb face = shot.pixel(254 + 4, 194 + 17);
    EXPECT_GT(qBlue(face), qRed(face) + 50) << "the glyph's blue face is drawn";
}

// The form as it paints on a screen of that scale.
QImage PaintedForm(qreal scale)
{
    QImage shot((QSizeF(589, 302) * scale).toSize(), QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    {
        QPainter painter(&shot);
        QtCanvas canvas(&painter);
        static_cast<FormWidget*>(Window())->Events().Paint(canvas);
    }
    return shot;
}

// The colours of the product logo (400, 0, 185 x 46) as the form paints it on a screen of that
// scale.
std::set<QRgb> LogoColours(qreal scale)
{
    const QImage shot = PaintedForm(scale);
    std::set<QRgb> colours;
    const QRect logo = QRectF(400 * scale, 0, 185 * scale, 46 * scale).toAlignedRect() & shot.rect();
    for (int y = logo.top(); y <= logo.bottom(); ++y)
        for (int x = logo.left(); x <= logo.right(); ++x)
            colours.insert(shot.pixel(x, y));
    return colours;
}

// At a screen scale that is not a whole number the pictures are drawn smoothly, blending their
// pixels (colours of their own appear); at a whole one each pixel is drawn as a crisp block.
TEST_F(NoticeForm, PicturesAreDrawnSmoothlyAtFractionalScales)
{
    const std::set<QRgb> own = LogoColours(1);
    const auto blended = [&](qreal scale) {
        int count = 0;
        for (QRgb colour : LogoColours(scale))
            count += !own.count(colour);
        return count;
    };
    EXPECT_EQ(blended(2), 0);
    EXPECT_GT(blended(1.25), 100);
    EXPECT_GT(blended(1.5), 100);
}

// The threads of the process by name (the toolkit names those of its thread pool so).
int ThreadsNamed(const std::string& name)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        count += comm == name;
    }
    return count;
}

// On a screen of a whole-number scale the pictures go to the window as they are, or each pixel
// as a block: none goes through the toolkit's general blending, which shares a tall picture's
// rows among threads that it starts for the purpose (each start and hand-over costing more than
// the rows). At a fractional scale the toolkit blends them so to draw them smoothly.
TEST_F(NoticeForm, PaintingTheFormStartsNoThread)
{
    for (const qreal scale : {1, 2}) {
        PaintedForm(scale);
        EXPECT_EQ(ThreadsNamed("Thread (pooled)"), 0) << "at a scale of " << scale;
    }
}

TEST_F(NoticeForm, ALaterControlPaintsOverAnEarlierOne)
{
    // The last line, on its opaque white, moved onto the bottom bar that comes first in the list.
    TLabel* line = frmSetup->Label12;
    line->SetBounds(20, 275, line->Width(), line->Height());
    const QImage shot = Window()->grab().toImage();
    EXPECT_EQ(shot.pixel(line->Left() + line->Width() / 2, 275), qRgb(255, 255, 255)) << "the label's background";
    const QRgb bar = shot.pixel(line->Left() + line->Width() + 5, 276);
    EXPECT_GT(qBlue(bar), qRed(bar) + 50) << "the bar beside it";
}

// The window's own pixels, which go to the display, are what painting the form gives: when it
// first shows, and after a label changes, which has the form painted anew.
TEST_F(NoticeForm, TheWindowShowsTheFormAsItIsNow)
{
    QWidget* window = Window();
    const auto shown = [&] {
        QCoreApplication::processEvents();
        QPaintDevice* pixels = window->backingStore()->paintDevice();
        EXPECT_EQ(pixels->devType(), QInternal::Image);
        return static_cast<const QImage*>(pixels)->copy(window->rect()).convertToFormat(QImage::Format_RGB32);
    };
    const auto painted = [&] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_TRUE(shown() == painted()) << "as first shown";
    frmSetup->Label3->SetCaption("Another text for the notice");
    const QImage changed = painted();
    EXPECT_TRUE(shown() == changed) << "after a label's caption changed";
    frmSetup->Label3->SetEnabled(false);
    EXPECT_FALSE(painted() == changed);
    EXPECT_TRUE(shown() == painted()) << "after a label was disabled";
}

// A label disabled by its own Enabled shows its text in the desktop's colour for disabled text:
// its darkest pixel (text is blended with the white behind it) is that colour's, as it was the
// label's own navy before.
TEST_F(NoticeForm, ADisabledLabelIsGreyed)
{
    TLabel* label = frmSetup->Label3;
    const auto ink = [&] {
        const QImage shot = Window()->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
            for (int x = label->Left(); x < label->Left() + label->Width(); ++x)
                if (const QColor c = shot.pixelColor(x, y); c.lightness() < darkest.lightness())
                    darkest = c;
        return darkest;
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
            std::abs(a.blue() - b.blue()) <= 8;
    };
    const QColor navy(0, 0, 128), grey = Window()->palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_FALSE(near(grey, navy));
    EXPECT_TRUE(near(ink(), navy)) << "enabled: " << ink().name().toStdString();
    label->SetEnabled(false);
    EXPECT_TRUE(near(ink(), grey)) << "disabled: " << ink().name().toStdString() << " for "
                                   << grey.name().toStdString();
    label->SetEnabled(true);
    EXPECT_TRUE(near(ink(), navy)) << "enabled again: " << ink().name().toStdString();
}

TEST_F(NoticeForm, TheHandShowsOverTheLinksAndTheBusyArrowEverywhereDuringAnAction)
{
    QTest::mouseMove(Window(), QPoint(frmSetup->Label10->Left() + 5, frmSetup->Label10->Top() + 5));
    EXPECT_EQ(Window()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(Window(), QPoint(300, 20));
    EXPECT_EQ(Window()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(WidgetOfControl(frmSetup->bbtnDownloadNow)->cursor().shape(), Qt::PointingHandCursor);

    Screen->SetCursor(crAppStart);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

class Keyboard : public NoticeForm {
protected:
    void SetUp() override
    {
        NoticeForm::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
};

// Which of the two buttons show the default emphasis, as drawn and as screen readers are told.
std::string DefaultButtons()
{
    std::string shown;
    for (const TWinControl* control :
         {static_cast<TWinControl*>(frmSetup->btnExit), static_cast<TWinControl*>(frmSetup->bbtnDownloadNow)}) {
        auto* button = qobject_cast<QPushButton*>(WidgetOfControl(control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        if (button && button->isDefault() && accessible && accessible->state().defaultButton)
            shown += (shown.empty() ? "" : ",") + control->Name();
    }
    return shown;
}

TEST_F(Keyboard, TabMovesBetweenTheButtonsAndEnterPressesTheFocusedOne)
{
    QWidget* exit = WidgetOfControl(frmSetup->btnExit);
    QWidget* download = WidgetOfControl(frmSetup->bbtnDownloadNow);
    EXPECT_EQ(Focus(), exit);
    EXPECT_EQ(DefaultButtons(), "btnExit") << "the focused button is the one Enter presses";
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_EQ(Focus(), download);
    EXPECT_EQ(DefaultButtons(), "bbtnDownloadNow");
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_EQ(Focus(), exit);
    QTest::keyClick(Focus(), Qt::Key_Backtab);
    EXPECT_EQ(Focus(), download);
    QTest::keyClick(Focus(), Qt::Key_Backtab);
    EXPECT_EQ(Focus(), exit);
    QTest::keyClick(Focus(), Qt::Key_Escape);
    EXPECT_FALSE(Application->Terminated());
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Keyboard, ClosingTheWindowFromOutsideEndsTheProgram)
{
    Window()->close();
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace
