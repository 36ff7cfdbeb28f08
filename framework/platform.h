#pragma once

// What the form library asks of the platform it runs on, and what the platform tells it back.
// Each platform has one driver (framework/qt, framework/win32); the build links exactly one.
//
// What a driver supplies, in its own folder framework/NAME:
//   - the interfaces below: PlatformDriver, and the windows it makes (FormWindow, ButtonWindow;
//     CreateBitBtnWindow may answer null until the driver has bitmap buttons), each
//     reporting to its WindowEvents; a TCanvas to paint and measure on;
//   - Platform(), which returns the driver;
//   - a CMakeLists.txt that builds an object library `platform` (linking `framework` and the
//     platform's libraries) and defines the CMake function embed_form_stream(TARGET STREAM
//     RESOURCE_NAME), which puts a form description where FindFormResource finds it, and,
//     except on Windows (whose program takes its icon from app/'s resource script),
//     embed_program_icon(TARGET BITMAP) for the program's icon;
//   - its name in the top-level CMakeLists.txt's platform switch (QB_PLATFORM), and, for a
//     platform other than Windows, nothing more: the notice's Windows names come from the
//     framework's stand-ins (systemapi/standin), which open addresses through OpenAddress.
// A driver reaches no header of the model beyond this one, graphics.h and sysutils.h
// (tests/layers/seam.sh checks). What this header declares beyond the interfaces (the topmost part at
// a point, the monitor to open on) is the model's, the same for every driver: platform.cpp.

#include "graphics.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
using enum TMsgDlgType;
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using enum TMsgDlgBtn;

// What a form's window asks of its frame, as the form's border style and icons decide it.
struct WindowFrame {
    bool caption = true;    // a title bar; without one, no frame at all
    bool dialog = false;    // a dialog's frame
    bool resizable = true;  // by its frame; otherwise fixed at the form's size
    bool systemMenu = true;  // the window menu and the close button
    bool minimizeButton = true;
    bool maximizeButton = true;
    bool stayOnTop = false;
    bool operator==(const WindowFrame&) const = default;
};

// How a request to open an address ended.
enum class TOpenResult {
    Started,     // the handler has been started; it runs on its own
    NoHandler,   // nothing is set up to open such an address
    NotStarted,  // the handler could not be started
};

// The keys that the form library handles itself rather than leaving to the platform.
enum class TNavigationKey { Enter, Escape, Tab };

class PlatformWindow;

// One part of a form as a screen reader meets it: a text, a link, a picture or a button, as the
// form shows it now.
struct AccessiblePart {
    enum class Role { Text, Link, Picture, PushButton } role;
    std::string name;
    TRect bounds;  // in the form's client area, in the form's units
    bool focusable = false;
    bool focused = false;
    bool isDefault = false;  // the button that Enter presses
    // False while the control or a parent is disabled (their Enabled): no action then. A driver
    // also reads the parts its form's window paints as disabled, with no action, while the
    // window takes no input (a message box is up over it).
    bool enabled = true;
    std::function<void()> press;  // a link's or a button's action
    PlatformWindow* window = nullptr;  // the control's own window, where it has one
    int stacking = 0;  // higher lies above: drawn later
};

// The parts as a form's window that takes no input (a message box is up over it) offers them:
// those it paints (without a window of their own) disabled, with no action; the controls'
// windows keep theirs.
std::vector<AccessiblePart> WhileWindowTakesNoInput(std::vector<AccessiblePart> parts);

// The index of the topmost part whose index `contains` holds (the one drawn last: a control's
// own window lies above all that the form paints); none where it holds for none.
std::optional<std::size_t> TopmostAccessiblePart(const std::vector<AccessiblePart>& parts,
                                                 const std::function<bool(std::size_t index)>& contains);

// What a platform window reports to the control it shows. Positions are in the window's
// client area, in the form's units.
class WindowEvents {
public:
    virtual void Paint(TCanvas& /*canvas*/) {}
    virtual void MouseDown(TPoint /*at*/) {}
    virtual void MouseUp(TPoint /*at*/) {}
    virtual TCursor CursorAt(TPoint /*at*/) { return crDefault; }
    // True when the control has handled the key.
    virtual bool KeyDown(TNavigationKey /*key*/, bool /*shift*/) { return false; }
    virtual void CloseRequested() {}
    virtual void Clicked() {}
    // The platform gave the window the keyboard focus (a click on a button, say).
    virtual void FocusReceived() {}
    // The form's window became the active one again (its caption, the task bar, Alt+Tab).
    virtual void Activated() {}
    // The window's frame changed its size (a move to a monitor of another density); the client
    // area kept its own.
    virtual void FrameChanged() {}
    // What a screen reader meets in a form, in reading order.
    virtual std::vector<AccessiblePart> AccessibleChildren() { return {}; }
    // What a screen reader reads out after the window's name when the window opens: its message.
    virtual std::string AccessibleDescription() { return {}; }

protected:
    ~WindowEvents() = default;
};

// A window of the platform's that shows a windowed control.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // Within the parent's client area; for a form, the client area's size.
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    // What screen readers call the window where its caption does not say it.
    virtual void SetAccessibleName(const std::string& name) = 0;
    virtual void Invalidate() = 0;
    // Gives the window the keyboard focus, at once or when its form is next activated.
    virtual void SetFocus() = 0;
};

// A top-level window whose client area the form paints.
class FormWindow : public PlatformWindow {
public:
    virtual void SetFrame(const WindowFrame& frame) = 0;
    // What the frame adds to the client area's width and height, in the form's units, as the
    // window has it now; nothing where the window manager puts its frame outside the program's
    // window.
    virtual TSize FrameSize() const = 0;
    // Makes the window visible and brings it to the front; the first time, in the middle of
    // the screen's work area when `centred`.
    virtual void Show(bool centred) = 0;
};

class ButtonWindow : public PlatformWindow {
public:
    // The button takes clicks and keys, and looks it, or not (its Enabled).
    virtual void SetEnabled(bool enabled) = 0;
    // Shows the default button's emphasis: Enter would press this button now.
    virtual void SetDefault(bool isDefault) = 0;
    // True while the button is held down.
    virtual bool Down() const = 0;
};

class PlatformDriver {
public:
    virtual ~PlatformDriver() = default;

    // Brings the platform's windowing up; throws Exception when no display can be reached.
    virtual void Initialize() = 0;
    virtual bool Initialized() const = 0;
    // The program's name on its task bar button, whatever the caption of its window.
    virtual void SetApplicationTitle(const std::string& title) = 0;
    // The program file's name, for reports made before a title is set.
    virtual std::string ProgramName() const = 0;
    // Runs the program's message loop until QuitLoop; a box that is open, or opens later,
    // still waits for the user.
    virtual void RunLoop() = 0;
    virtual void QuitLoop() = 0;
    // Shuts the platform's windowing down once the program's windows are gone.
    virtual void Finalize() = 0;
    // A box with `buttons` in that order, above `owner`, which takes no input until the box is
    // closed (without an owner, above the program's windows); returns the button pressed, or
    // none when the box was closed without one.
    virtual std::optional<TMsgDlgBtn> ShowMessageBox(FormWindow* owner, const std::string& caption,
                                                     const std::string& text, TMsgDlgType type,
                                                     const std::vector<TMsgDlgBtn>& buttons) = 0;
    // The cursor of every window of the program, shown before this returns; crDefault gives
    // each window its own back.
    virtual void SetScreenCursor(TCursor cursor) = 0;
    // The form description of that name, compared case-insensitively, as the program holds it.
    virtual std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name) = 0;
    // A canvas to measure text with outside painting.
    virtual TCanvas& MeasuringCanvas() = 0;
    // True while the user has asked the desktop for high contrast, where programs show the
    // desktop's colours instead of their own. A driver repaints its windows when it changes.
    virtual bool HighContrast() const { return false; }
    // Opens `address`, an absolute address such as "http://host/page", with the desktop's
    // default handler of its scheme, and returns once the handler has been started (or could
    // not be): it runs detached and outlives the program. No command interpreter parses the
    // address: the handler gets it whole, as an argument of its own (Linux) or through the
    // shell's association (Windows).
    virtual TOpenResult OpenAddress(const std::string& address) = 0;

    virtual std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) = 0;
    // A push button in `parent`, with its caption on the face.
    virtual std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) = 0;
    // A push button in `parent` whose face events.Paint draws over the platform's empty button
    // face (a TBitBtn). A driver that has none yet answers null, and the control shows a
    // plain button instead: a port can grow one kind of window at a time.
    virtual std::unique_ptr<ButtonWindow> CreateBitBtnWindow(WindowEvents& /*events*/, PlatformWindow& /*parent*/)
    {
        return nullptr;
    }
};

// The driver that the build linked in.
PlatformDriver& Platform();

// Which monitor a new window opens on, the same for every driver, as a message box chooses it:
// the monitor that holds the most of the active window (another program's), or, with no active
// window on any (or one that covers several monitors whole, as a desktop does), the one under
// the pointer; else the first (the primary, which `monitors` lists first). An index into
// `monitors`, which holds at least one rectangle, all in one coordinate system with the window
// and the pointer.
std::size_t ChooseMonitor(const std::vector<TRect>& monitors, const std::optional<TRect>& activeWindow, TPoint pointer);
