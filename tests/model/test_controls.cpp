// Controls: how windowed controls get their fonts, Enabled and IsEnabled, and which part lies
// above another for a screen reader.

#include "fakeplatform.h"
#include "fixtureform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Measuring a text or making a font loads the platform's fonts: an auto-sized label waits until
// it is on the screen, after its form's window was asked to show, and then fits its text (6
// pixels a character, 13 a line, on the fake canvas); a button's window gets its font then.
TEST(Controls, FontsWaitUntilTheFormIsOnTheScreen)
{
    Application->Initialize();
    TTestForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(10, 20, 5, 5);
    label->SetCaption("Hello");
    auto* button = new TButton(&form);
    button->SetParent(&form);
    form.Class().FindProperty("Font.Name")->set(form, Value::Str("Verdana"), form);  // as a description does
    EXPECT_EQ(label->BoundsRect(), Bounds(10, 20, 5, 5)) << "measured while its form is hidden";
    EXPECT_NE(WindowOf(*button).font.Name, "Verdana") << "given its font while its form is hidden";
    form.Show();
    EXPECT_EQ(label->BoundsRect(), Bounds(10, 20, 30, 13));
    EXPECT_EQ(WindowOf(*button).font.Name, "Verdana");
    EXPECT_EQ(WindowOf(form).font.Name, "Verdana");
    label->SetCaption("Hello again");
    EXPECT_EQ(label->Width(), 66) << "on the screen a new caption is measured at once";
    label->SetVisible(false);
    label->SetCaption("Hi");
    EXPECT_EQ(label->Width(), 66) << "measured while hidden";
    label->SetVisible(true);
    EXPECT_EQ(label->Width(), 12);
}

// Enabled, read from a description like any property, and IsEnabled, which asks the parents too:
// a disabled label takes no click, and while its form is disabled no part of it takes input (a
// click, Enter, a screen reader's press) and screen readers meet each part as disabled; the
// button keeps its own Enabled and its window is not told (it keeps its look).
TEST(Controls, ADisabledControlOrFormTakesNoInput)
{
    Application->Initialize();
    TTestForm form(nullptr);
    LoadFixture(form, R"(object frmTest: TTestForm
  object lblHello: TLabel
    Caption = 'Hello'
    Enabled = False
    OnClick = Clicked
  end
end
)");
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetDefault(true);
    button->SetOnClick([&form](TObject*) { ++form.clicks; });
    form.Show();
    WindowEvents& events = WindowOf(form).events;
    const auto clickLabel = [&] {
        events.MouseDown({1, 1});
        events.MouseUp({1, 1});
    };
    const auto enabledParts = [&] {
        std::vector<bool> enabled;
        for (const AccessiblePart& part : events.AccessibleChildren())
            enabled.push_back(part.enabled && part.press);
        return enabled;
    };

    ASSERT_FALSE(form.lblHello->Enabled());
    clickLabel();
    EXPECT_EQ(form.clicks, 0) << "a disabled label";
    EXPECT_EQ(enabledParts(), (std::vector<bool>{false, true}));

    form.lblHello->SetEnabled(true);
    form.SetEnabled(false);
    EXPECT_TRUE(button->Enabled());
    EXPECT_FALSE(button->IsEnabled());
    clickLabel();
    events.KeyDown(TNavigationKey::Enter, false);
    for (const AccessiblePart& part : events.AccessibleChildren())
        if (part.press)
            part.press();
    button->Click();
    EXPECT_EQ(form.clicks, 0) << "a disabled form";
    EXPECT_EQ(enabledParts(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(WindowOf(*button).enabledChanges.empty());

    form.SetEnabled(true);
    clickLabel();
    events.KeyDown(TNavigationKey::Enter, false);
    EXPECT_EQ(form.clicks, 2) << "enabled again";
    EXPECT_EQ(enabledParts(), (std::vector<bool>{true, true}));
}

// What lies at a point for a screen reader: a button's own window lies above all that the form
// paints, a label made after it and overlapping it included; among painted parts, the one drawn
// last.
TEST(Controls, AButtonLiesAboveWhatTheFormPaintsOverIt)
{
    TTestForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(0, 0, 100, 40);
    button->SetCaption("button");
    for (const auto& [caption, bounds] :
         {std::pair{"first text", Bounds(50, 20, 100, 40)}, std::pair{"second text", Bounds(120, 20, 100, 40)}}) {
        auto* label = new TLabel(&form);  // made after the button: drawn after it too
        label->SetParent(&form);
        label->SetAutoSize(false);
        label->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        label->SetCaption(caption);
    }
    const std::vector<AccessiblePart> parts = WindowOf(form).events.AccessibleChildren();
    const auto at = [&](TPoint point) -> std::string {
        const auto found = TopmostAccessiblePart(parts, [&](std::size_t i) { return parts[i].bounds.Contains(point); });
        return found ? parts[*found].name : "nothing";
    };
    EXPECT_EQ(at({60, 30}), "button") << "where the first text overlaps the button";
    EXPECT_EQ(at({130, 30}), "second text") << "where the two texts overlap";
    EXPECT_EQ(at({60, 50}), "first text");
}

}  // namespace
