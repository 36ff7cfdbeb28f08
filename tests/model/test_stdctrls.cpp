// Labels: the colour a label's text is painted in.

#include "fakeplatform.h"
#include "fixtureform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A label disabled by its own Enabled is painted in the desktop's colour for disabled text, and a
// change of Enabled repaints it; one under a disabled form keeps its look, as the class library's
// labels do.
TEST(Labels, ADisabledLabelIsGreyedByItsOwnEnabled)
{
    Application->Initialize();
    TTestForm form(nullptr);
    LoadFixture(form, R"(object frmTest: TTestForm
  object lblHello: TLabel
    Caption = 'Hello'
    Font.Color = clNavy
    Enabled = False
  end
end
)");
    form.Show();
    FakeWindow& window = WindowOf(form);
    const auto paintedText = [&] {
        RecordingCanvas canvas;
        window.events.Paint(canvas);
        for (const std::string& call : canvas.calls)
            if (call.starts_with("text "))
                return call;
        return std::string("no text");
    };
    const auto in = [](TColor color) { return " in " + std::to_string(static_cast<int>(color)); };

    EXPECT_TRUE(paintedText().ends_with(in(clGrayText))) << paintedText();
    const int repaints = window.invalidated;
    form.lblHello->SetEnabled(true);
    EXPECT_GT(window.invalidated, repaints) << "enabled again, the label is painted anew";
    EXPECT_TRUE(paintedText().ends_with(in(clNavy))) << paintedText();
    form.SetEnabled(false);
    EXPECT_TRUE(paintedText().ends_with(in(clNavy))) << "under a disabled form: " << paintedText();
}

}  // namespace
