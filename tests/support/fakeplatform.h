#pragma once

// A platform driver for tests of the component model: no display, windows that remember what
// they were told, a canvas that notes what it was asked to paint, and message boxes answered
// at once with their first button.

#include "platform.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FakeWindow : public ButtonWindow, public FormWindow {
public:
    explicit FakeWindow(WindowEvents& events, bool bitBtnFace = false) : events(events), bitBtnFace(bitBtnFace) {}
    ~FakeWindow() override;

    void SetBounds(const TRect& value) override { bounds = value; }
    void SetCaption(const std::string& value) override { caption = value; }
    void SetFont(const TFont& value) override { font = value; }
    void SetVisible(bool value) override { visible = value; }
    void SetCursor(TCursor value) override { cursor = value; }
    void SetAccessibleName(const std::string& value) override { accessibleName = value; }
    void SetEnabled(bool value) override { enabledChanges.push_back(value); }
    void Invalidate() override { ++invalidated; }
    void SetFocus() override;
    void SetFrame(const WindowFrame& value) override { frame = value; }
    // A frame with a caption takes 8 units across and 30 down; a dialog's, 6 and 28; unless the
    // test draws it otherwise (drawnFrame).
    TSize FrameSize() const override
    {
        if (drawnFrame)
            return *drawnFrame;
        return frame.caption ? (frame.dialog ? TSize{6, 28} : TSize{8, 30}) : TSize{};
    }
    void Show(bool centre) override
    {
        visible = true;
        centred = centre;
        ++shown;
    }
    void SetDefault(bool value) override { isDefault = value; }
    bool Down() const override { return false; }

    WindowEvents& events;
    bool bitBtnFace;  // a picture button's, painted by the control
    TRect bounds;
    std::string caption, accessibleName;
    TFont font;
    bool visible = false, centred = false, isDefault = false;
    TCursor cursor = crDefault;
    WindowFrame frame;
    std::optional<TSize> drawnFrame;
    int invalidated = 0, shown = 0;
    std::vector<bool> enabledChanges;    // a button's: each time it was made enabled or not
};

// Notes each painting call as a line (text with its colour); text is 6 pixels a character and
// 13 a line.
class RecordingCanvas : public TCanvas {
public:
    void FillRect(const TRect& rect, TColor color) override;
    TSize TextExtent(const std::string& text, int wrapWidth) override;
    void TextRect(const TRect& rect, const std::string& text, bool wordWrap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent) override;
    void SetClipRect(const TRect& rect) override;

    std::vector<std::string> calls;
};

class FakeDriver : public PlatformDriver {
public:
    void Initialize() override { initialized = true; }
    bool Initialized() const override { return initialized; }
    void SetApplicationTitle(const std::string& value) override { title = value; }
    std::string ProgramName() const override { return "fake"; }
    // Runs the queued tasks until the loop is quit or none is left.
    void RunLoop() override;
    void QuitLoop() override { quit = true; }
    void Finalize() override {}
    // Answers with the first button, or closes the box without one where `closesBoxes`.
    std::optional<TMsgDlgBtn> ShowMessageBox(FormWindow* owner, const std::string& caption, const std::string& text,
                                             TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons) override;
    void SetScreenCursor(TCursor value) override { screenCursor = value; }
    // The form descriptions that the build compiled, read from its folder.
    std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name) override;
    TCanvas& MeasuringCanvas() override { return measuring; }
    bool HighContrast() const override { return highContrast; }
    // Notes the request and what the program looked like at that moment; answers openResult,
    // or throws where `throwOnOpen`.
    TOpenResult OpenAddress(const std::string& address) override;
    std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) override;
    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) override;
    // Null where `bitBtnWindows` is off: a port that has none yet.
    std::unique_ptr<ButtonWindow> CreateBitBtnWindow(WindowEvents& events, PlatformWindow& parent) override;

    bool initialized = false;
    bool quit = false;
    std::string title;
    TCursor screenCursor = crDefault;
    std::vector<std::string> boxes;  // "caption|text" of each box shown
    std::vector<const FormWindow*> boxOwners;
    std::function<void()> onBox;     // runs while a box is open
    bool closesBoxes = false;
    bool highContrast = false;
    std::vector<std::function<void()>> tasks;
    const FakeWindow* focused = nullptr;
    RecordingCanvas measuring;
    std::map<std::string, std::vector<std::uint8_t>> replacedStreams;  // by name in capitals

    // An address the program asked to open, and what the program looked like when it asked.
    struct OpenRequest {
        std::string address;
        TCursor cursor = crDefault;       // Screen's
        TCursor shownCursor = crDefault;  // the platform's
        bool terminated = false;
    };
    std::vector<OpenRequest> opened;
    TOpenResult openResult = TOpenResult::Started;
    bool throwOnOpen = false;
    bool bitBtnWindows = true;

private:
    std::vector<std::vector<std::uint8_t>> streams_;
};

FakeDriver& Fake();
// The fake window of a windowed control.
FakeWindow& WindowOf(const class TWinControl& control);
// Where the first of the form's children for screen readers with that role and name stands in
// their list (from 0); -1 where none does.
int AccessibleIndex(const class TWinControl& form, AccessiblePart::Role role, const std::string& name);
