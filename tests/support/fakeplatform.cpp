/*
 * Carries out what the component model asks of its platform in memory, noting each painting call,
 * message box and open request for a test to read later. The model reaches the driver through
 * Platform() and tests through Fake(); both return the same object, so a switch set by a test
 * takes effect on the model's next call. Windows share that driver's focus pointer, setting it
 * when focused and clearing it when destroyed. Queued tasks run on the caller's thread inside
 * RunLoop. Form descriptions come from a test's replacement bytes first, then from disk.
 */
#include "fakeplatform.h"

#include "controls.h"
#include "forms.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

FakeWindow::~FakeWindow()
{
    // Without this the driver would keep a pointer to a destroyed window. The check leaves the
    // focus alone when some other window goes.
    if (Fake().focused == this)
        Fake().focused = nullptr;
}

void FakeWindow::SetFocus()
{
    Fake().focused = this;
}

namespace {

std::string Describe(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

}  // namespace

void RecordingCanvas::FillRect(const TRect& rect, TColor color)
{
    calls.push_back("fill " + Describe(rect) + " " + std::to_string(static_cast<int>(color)));
}

TSize RecordingCanvas::TextExtent(const std::string& text, int wrapWidth)
{
    // Counts bytes, so a character that takes two bytes in UTF-8 measures 12.
    const int width = 6 * static_cast<int>(text.size());
    if (wrapWidth <= 0)
        return {width, 13};
    // The line count is rounded up: 25 characters are 150 wide, and wrapped at 100 they give (150
    // + 99) / 100 = 2 lines, so {100, 26}. Empty text still takes one line, 13 high.
    return {std::min(width, wrapWidth), 13 * std::max(1, (width + wrapWidth - 1) / wrapWidth)};
}

void RecordingCanvas::TextRect(const TRect& rect, const std::string& text, bool wordWrap)
{
    calls.push_back("text " + Describe(rect) + (wordWrap ? " wrapped " : " ") + "'" + text + "' in " +
                    std::to_string(static_cast<int>(Font.Color)));
}

void RecordingCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent)
{
    calls.push_back("bitmap " + Describe(rect) + " of " + std::to_string(bitmap.Width()) + "x" +
                    std::to_string(bitmap.Height()) + (transparent ? " transparent" : ""));
}

void RecordingCanvas::SetClipRect(const TRect& rect)
{
    calls.push_back("clip " + Describe(rect));
}

void FakeDriver::RunLoop()
{
    quit = false;
    while (!quit && !tasks.empty()) {
        // The task leaves the queue before it runs, because it may add tasks itself and so move
        // the vector's storage. Tasks behind one that quits stay queued.
        auto task = std::move(tasks.front());
        tasks.erase(tasks.begin());
        task();
    }
}

std::optional<TMsgDlgBtn> FakeDriver::ShowMessageBox(FormWindow* owner, const std::string& caption,
                                                     const std::string& text, TMsgDlgType,
                                                     const std::vector<TMsgDlgBtn>& buttons)
{
    // Noted before the hook runs, so onBox can already read this box. The hook can also still set
    // closesBoxes, which is looked at after it.
    boxes.push_back(caption + "|" + text);
    boxOwners.push_back(owner);
    if (onBox)
        onBox();
    if (closesBoxes || buttons.empty())
        return std::nullopt;
    return buttons.front();
}

std::optional<std::span<const std::uint8_t>> FakeDriver::FindFormResource(std::string_view name)
{
    std::string file(name);
    // Both the replacement map and the file names use capitals. The parameter is unsigned because
    // toupper is undefined for negative char values.
    std::ranges::transform(file, file.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (const auto replaced = replacedStreams.find(file); replaced != replacedStreams.end())
        return std::span<const std::uint8_t>(replaced->second);
    std::ifstream in(std::string(FORM_STREAMS) + "/" + file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The span returned owns nothing, so the driver keeps the bytes. Earlier spans survive growth
    // of the outer vector, since moving an inner vector keeps its buffer; replacing the driver
    // ends them.
    streams_.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return std::span<const std::uint8_t>(streams_.back());
}

std::unique_ptr<FormWindow> FakeDriver::CreateFormWindow(WindowEvents& events)
{
    return std::make_unique<FakeWindow>(events);
}

std::unique_ptr<ButtonWindow> FakeDriver::CreateButtonWindow(WindowEvents& events, PlatformWindow&)
{
    return std::make_unique<FakeWindow>(events);
}

std::unique_ptr<ButtonWindow> FakeDriver::CreateBitBtnWindow(WindowEvents& events, PlatformWindow&)
{
    return bitBtnWindows ? std::make_unique<FakeWindow>(events, true) : nullptr;
}

FakeDriver& Fake()
{
    static FakeDriver driver;
    return driver;
}

PlatformDriver& Platform()
{
    return Fake();
}

FakeWindow& WindowOf(const TWinControl& control)
{
    // The control must have its window by now. A window of another kind makes the reference cast
    // throw std::bad_cast.
    return dynamic_cast<FakeWindow&>(*control.Window());
}

int AccessibleIndex(const TWinControl& form, AccessiblePart::Role role, const std::string& name)
{
    const std::vector<AccessiblePart> children = WindowOf(form).events.AccessibleChildren();
    const auto found = std::ranges::find_if(children, [&](const AccessiblePart& child) {
        return child.role == role && child.name == name;
    });
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

TOpenResult FakeDriver::OpenAddress(const std::string& address)
{
    // Noted before the throw, so a request that fails this way can still be examined. Screen and
    // Application must both be set.
    opened.push_back({address, Screen->Cursor(), screenCursor, Application->Terminated()});
    if (throwOnOpen)
        throw Exception("the shell went away");
    return openResult;
}
