// The platform driver for Linux desktops: Qt Widgets, with a little X11 of its own.

#include "launch.h"
#include "qtwindows.h"
#include "x11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Where the build compiles the program's icon and form descriptions in (form descriptions
// uncompressed, their names in capitals).
const char ProgramIconResource[] = ":/ICON/MAINICON";
const char FormResourceFolder[] = ":/RCDATA/";

// Whether a Wayland compositor answers where Qt's Wayland platform would look for one.
bool CanReachWayland()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = name && *name ? name : "wayland-0";
    if (path.front() != '/') {
        if (!runtime)
            return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool reached = socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return reached;
}

const char NoDisplay[] = "cannot open a graphical display: this program shows a window and needs an X server or a "
                        "Wayland compositor (set DISPLAY or WAYLAND_DISPLAY, or start it under xvfb-run)";

// The window system that the user named (QT_QPA_PLATFORM) stands. Otherwise, where an X server
// is there (XWayland included), the window goes to it: only there can the program place it in
// the middle of the screen, keep it on top and name its task bar button; a session with Wayland
// alone gets a native Wayland window. Null for the user's own choice.
const char* ChooseWindowSystem()
{
    if (const char* named = std::getenv("QT_QPA_PLATFORM"); named && *named) {
        // The toolkit aborts where the named system cannot be reached: the program says so instead.
        const std::string_view name = std::string_view(named).substr(0, std::string_view(named).find(':'));
        if ((name == "xcb" && !CanOpenDisplay()) || (name == "wayland" && !CanReachWayland()))
            throw Exception(NoDisplay);
        return nullptr;
    }
    if (CanOpenDisplay())
        return "xcb";
    if (CanReachWayland())
        return "wayland";
    throw Exception(NoDisplay);
}

// The form's own look, whatever the desktop's colour scheme: the standard light palette of the
// style, which the form description's colours assume.
QPalette FormPalette()
{
    return QApplication::style()->standardPalette();
}

Qt::CursorShape ToShape(TCursor cursor)
{
    switch (cursor) {
    case crDefault:
    case crArrow: return Qt::ArrowCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The bitmap's pixels as an image, without a copy; valid while the bitmap is.
QImage ImageOf(const TBitmap& bitmap, bool transparent)
{
    const auto& pixels = transparent ? bitmap.MaskedPixels() : bitmap.Pixels();
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), bitmap.Width(), bitmap.Height(), bitmap.Width() * 4,
                  transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

class QtCanvas : public TCanvas {
public:
    explicit QtCanvas(QPainter* painter = nullptr) : painter_(painter) {}

    void FillRect(const TRect& rect, TColor color) override { painter_->fillRect(ToQRect(rect), ToQColor(color)); }

    TSize TextExtent(const std::string& text, int wrapWidth) override
    {
        const QFontMetrics metrics(ToQFont(Font));
        const QString s = QString::fromStdString(text);
        if (wrapWidth > 0) {
            const QRect r = metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, s);
            return {r.width(), r.height()};
        }
        return {metrics.horizontalAdvance(s), metrics.height()};
    }

    void TextRect(const TRect& rect, const std::string& text, bool wordWrap) override
    {
        painter_->setFont(ToQFont(Font));
        painter_->setPen(ToQColor(Font.Color));
        painter_->drawText(ToQRect(rect), Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0),
                           QString::fromStdString(text));
    }

    void StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent) override
    {
        const QRect target = ToQRect(rect);
        // Smooth wherever the picture's pixels are not the screen's one for one: another size,
        // or a screen scale that is not a whole number (1.25, 1.5).
        const qreal scale = painter_->device()->devicePixelRatioF();
        painter_->setRenderHint(QPainter::SmoothPixmapTransform,
                                target.size() != QSize(bitmap.Width(), bitmap.Height()) || scale != std::floor(scale));
        painter_->drawImage(target, ImageOf(bitmap, transparent));
    }

    void SetClipRect(const TRect& rect) override { painter_->setClipRect(ToQRect(rect)); }

private:
    QPainter* painter_;
};

// Enter, Escape and Tab go to the control first, before Qt's own handling of them.
bool ForwardNavigationKey(QEvent* event, WindowEvents& events)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return events.KeyDown(TNavigationKey::Enter, shift);
    case Qt::Key_Escape: return events.KeyDown(TNavigationKey::Escape, shift);
    case Qt::Key_Tab: return events.KeyDown(TNavigationKey::Tab, shift);
    case Qt::Key_Backtab: return events.KeyDown(TNavigationKey::Tab, true);
    default: return false;
    }
}

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(WindowEvents& events, QWidget* parent) : QPushButton(parent), events_(events)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoDefault(false);  // the form decides which button shows the default emphasis
        connect(this, &QPushButton::clicked, this, [this] { events_.Clicked(); });
    }

protected:
    bool event(QEvent* event) override { return ForwardNavigationKey(event, events_) || QPushButton::event(event); }
    void focusInEvent(QFocusEvent* event) override
    {
        QPushButton::focusInEvent(event);
        events_.FocusReceived();
    }

    WindowEvents& events_;
};

// A picture button's face: the style's empty button, then what the control paints on it.
class PictureButtonWidget : public ButtonWidget {
public:
    using ButtonWidget::ButtonWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);
        QtCanvas canvas(&painter);
        events_.Paint(canvas);
    }
};

// What a Qt widget does for a windowed control, the same for forms and buttons.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual QWidget* Widget() const = 0;
};

// The members that forms and buttons share, over their widget.
template <class Interface, class W>
class NativeWindowOf : public Interface, public NativeWindow {
public:
    explicit NativeWindowOf(W* widget) : widget_(widget) {}
    ~NativeWindowOf() override { delete widget_; }
    W* Widget() const override { return widget_; }

    void SetFont(const TFont& font) override { widget_->setFont(ToQFont(font)); }
    void SetVisible(bool visible) override { widget_->setVisible(visible); }
    void SetCursor(TCursor cursor) override
    {
        if (cursor == crDefault)
            widget_->unsetCursor();
        else
            widget_->setCursor(ToShape(cursor));
    }
    void SetAccessibleName(const std::string& name) override { widget_->setAccessibleName(QString::fromStdString(name)); }
    void Invalidate() override { widget_->update(); }
    void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }

protected:
    QPointer<W> widget_;
};

class QtButtonWindow : public NativeWindowOf<ButtonWindow, ButtonWidget> {
public:
    using NativeWindowOf::NativeWindowOf;
    void SetBounds(const TRect& bounds) override { widget_->setGeometry(ToQRect(bounds)); }
    void SetCaption(const std::string& caption) override { widget_->setText(QString::fromStdString(caption)); }
    void SetDefault(bool isDefault) override { widget_->setDefault(isDefault); }
    bool Down() const override { return widget_->isDown(); }
};

class QtFormWindow : public NativeWindowOf<FormWindow, FormWidget> {
public:
    QtFormWindow(FormWidget* widget, const std::string& title) : NativeWindowOf(widget), title_(title) {}

    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        widget_->resize(bounds.Width(), bounds.Height());
        if (fixed_)
            widget_->setFixedSize(bounds.Width(), bounds.Height());
    }

    void SetCaption(const std::string& caption) override { widget_->setWindowTitle(QString::fromStdString(caption)); }

    void SetFrame(const WindowFrame& frame) override
    {
        Qt::WindowFlags flags = Qt::Window;
        if (!frame.caption)
            flags |= Qt::FramelessWindowHint;
        else
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (frame.systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (frame.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (frame.maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
        if (frame.stayOnTop)
            flags |= Qt::WindowStaysOnTopHint;
        fixed_ = frame.caption && !frame.resizable;
        widget_->SetDialogFrame(frame.dialog);
        if (!fixed_) {
            widget_->setMinimumSize(0, 0);
            widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        const bool visible = widget_->isVisible();
        widget_->setWindowFlags(flags);
        SetBounds(bounds_);
        if (visible)
            widget_->show();
    }

    void Show(bool centred) override
    {
        if (!placed_) {
            placed_ = true;
            QRect client = ToQRect(bounds_);
            if (centred)
                client.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
            widget_->setGeometry(client);
            SetTitle(title_);
        }
        widget_->show();
        widget_->raise();
        widget_->activateWindow();
    }

    // Only buttons take the focus, and Qt tells screen readers of a widget's focus itself.
    void AnnounceFocus(int) override {}

    // The program's title, for the task bar, once the window is on the screen.
    void SetTitle(const std::string& title)
    {
        title_ = title;
        if (placed_)
            SetWindowIconName(widget_, title);
    }

private:
    TRect bounds_;
    bool fixed_ = false;
    bool placed_ = false;
    std::string title_;
};

class QtDriver;
QtDriver& Driver();

class QtDriver : public PlatformDriver {
public:
    void Initialize() override
    {
        if (QCoreApplication::instance())
            return;
        // The toolkit is given the program's name and the window system: no argument of the
        // command line is read.
        static char platformOption[] = "-platform";
        static char* argv[] = {program_invocation_short_name, platformOption, nullptr, nullptr};
        static int argc = 1;
        if (const char* system = ChooseWindowSystem()) {
            argv[2] = const_cast<char*>(system);
            argc = 3;
        }
        DoWithoutAbsentSessionBus();
        application_ = new QApplication(argc, argv);
        // When the display goes away under the window (the X server ends with the session, a
        // dropped ssh -X, xkill), the toolkit calls exit() from inside the loop: the program ends
        // there with exit code 1, before anything destroys the toolkit's objects under it.
        static const int endsAtDisplayLoss = std::atexit([] {
            if (Driver().loop_)
                std::_Exit(EXIT_FAILURE);
        });
        static_cast<void>(endsAtDisplayLoss);
        QApplication::setQuitOnLastWindowClosed(false);
        // A notice is never brought back by a session manager at the next login.
        const auto restartNever = [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); };
        QObject::connect(application_, &QGuiApplication::commitDataRequest, restartNever);
        QObject::connect(application_, &QGuiApplication::saveStateRequest, restartNever);
        // The time of the user's last click or key, which the browser started for it is given.
        application_->installEventFilter(&userTime_);
        // The icon is a bitmap like the form's pictures; its bottom-left colour is transparent.
        if (const QByteArray icon = QResource(ProgramIconResource).uncompressedData(); !icon.isEmpty()) {
            TBitmap bitmap;
            bitmap.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(icon.data()), static_cast<std::size_t>(icon.size())});
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(bitmap, true))));
        }
    }

    bool Initialized() const override { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

    // Also the name by which screen readers know the program.
    void SetApplicationTitle(const std::string& title) override
    {
        title_ = title;
        QCoreApplication::setApplicationName(QString::fromStdString(title));
        for (QtFormWindow* form : forms_)
            form->SetTitle(title);
    }

    std::string ProgramName() const override { return program_invocation_short_name; }

    void RunLoop() override
    {
        // A loop of the program's own, so that ending it leaves the loops of boxes alone.
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }

    void QuitLoop() override
    {
        if (loop_)
            loop_->exit();
    }

    // The toolkit's application is deleted here only, never at the program's exit, when the
    // windows it would take along may already be gone.
    void Finalize() override
    {
        delete application_;
        application_ = nullptr;
    }

    // exec() makes the box modal to the whole program; it stands above its owner.
    std::optional<TMsgDlgBtn> ShowMessageBox(FormWindow* owner, const std::string& caption, const std::string& text,
                                             TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information, QMessageBox::Question};
        static const QMessageBox::StandardButton standard[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
                                                               QMessageBox::Cancel};
        QMessageBox box(icons[static_cast<int>(type)], QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::NoButton, owner ? NativeOf(*owner) : nullptr);
        for (TMsgDlgBtn button : buttons)
            box.addButton(standard[static_cast<int>(button)]);
        // The box follows the desktop's look, not the form's; and the busy cursor belongs to the
        // request that may still be waiting, not to the box, which shows the normal arrow.
        box.setPalette(QApplication::palette());
        const std::optional<QCursor> busy =
            QGuiApplication::overrideCursor() ? std::optional(*QGuiApplication::overrideCursor()) : std::nullopt;
        if (busy)
            QGuiApplication::restoreOverrideCursor();
        box.exec();
        if (busy)
            QGuiApplication::setOverrideCursor(*busy);
        const auto pressed = box.standardButton(box.clickedButton());
        for (TMsgDlgBtn button : buttons)
            if (standard[static_cast<int>(button)] == pressed)
                return button;
        return std::nullopt;
    }

    void SetScreenCursor(TCursor cursor) override
    {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (cursor != crDefault)
            QGuiApplication::setOverrideCursor(ToShape(cursor));
        FlushDisplay();
    }

    std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name) override
    {
        const QResource resource(FormResourceFolder +
                                 QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper());
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return std::nullopt;
        return std::span(resource.data(), static_cast<std::size_t>(resource.size()));
    }

    TCanvas& MeasuringCanvas() override { return measuring_; }

    TOpenResult OpenAddress(const std::string& address) override { return OpenWithDefaultHandler(address); }

    std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) override
    {
        InstallFormAccessibility();
        auto window = std::make_unique<QtFormWindow>(new FormWidget(events), title_);
        forms_.push_back(window.get());
        QObject::connect(window->Widget(), &QObject::destroyed, [this, form = window.get()] { std::erase(forms_, form); });
        return window;
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return std::make_unique<QtButtonWindow>(new ButtonWidget(events, NativeOf(parent)));
    }

    std::unique_ptr<ButtonWindow> CreatePictureButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return std::make_unique<QtButtonWindow>(new PictureButtonWidget(events, NativeOf(parent)));
    }

private:
    // Notes the time of each click and key press on the display's clock.
    class UserTime : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
                NoteUserTime(static_cast<std::uint32_t>(static_cast<QInputEvent*>(event)->timestamp()));
            return QObject::eventFilter(watched, event);
        }
    };

    friend QtDriver& Driver();
    QApplication* application_ = nullptr;
    QEventLoop* loop_ = nullptr;
    UserTime userTime_;
    std::string title_;
    std::vector<QtFormWindow*> forms_;
    QtCanvas measuring_;
};

QtDriver& Driver()
{
    static QtDriver driver;
    return driver;
}

}  // namespace

QColor ToQColor(TColor color)
{
    switch (SystemColorIndex(color)) {
    case -1: return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    case 5: return FormPalette().color(QPalette::Base);
    case 15: return FormPalette().color(QPalette::Button);
    default: return FormPalette().color(QPalette::WindowText);
    }
}

QFont ToQFont(const TFont& font)
{
    // Fontconfig supplies a substitute where the named font is missing.
    QFont result(QString::fromStdString(font.Name));
    result.setPixelSize(font.PixelSize());
    result.setBold(font.Style.contains(TFontStyle::fsBold));
    result.setItalic(font.Style.contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style.contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style.contains(TFontStyle::fsStrikeOut));
    return result;
}

QWidget* NativeOf(const PlatformWindow& window)
{
    return dynamic_cast<const NativeWindow&>(window).Widget();
}

// ---- FormWidget

FormWidget::FormWidget(WindowEvents& events) : events_(events)
{
    setPalette(FormPalette());  // its buttons' too
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool FormWidget::event(QEvent* event)
{
    if (ForwardNavigationKey(event, events_))
        return true;
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        events_.Activated();
    return handled;
}

void FormWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(&painter);
    events_.Paint(canvas);
}

void FormWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        events_.MouseDown({event->position().toPoint().x(), event->position().toPoint().y()});
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        events_.MouseUp({event->position().toPoint().x(), event->position().toPoint().y()});
}

void FormWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(ToShape(events_.CursorAt({event->position().toPoint().x(), event->position().toPoint().y()})));
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    events_.CloseRequested();
}

PlatformDriver& Platform()
{
    return Driver();
}
