// The reader: a stream read into a form's components, its fields and handlers bound, and every
// damaged stream ending in one clear error that names where.

#include "extctrls.h"
#include "fixtureform.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compiles this form text into a binary stream, loads it into a real TTestForm and checks either
// the finished form or the error text. The damage tests start from the same text: ValidWith
// changes one line before compiling, for streams that are well formed but wrong in content, and
// PatchedAfter overwrites bytes after compiling, for streams broken in their encoding. Load turns
// a read error into a string and leaves the form in the fixture, so a test can also look at what a
// failed read left behind.
const char ValidForm[] = R"(object frmTest: TTestForm
  Caption = 'Test'
  Left = 10
  ClientWidth = 200
  ClientHeight = 100
  Color = clWhite
  Font.Style = [fsBold]
  object lblHello: TLabel
    Left = 8
    Top = 8
    Caption = 'Hello'
    OnClick = Clicked
  end
  object imgLogo: TImage
    Stretch = True
  end
end
)";

class Reader : public testing::Test {
protected:
    // Classes are looked up by name while reading, so imgLogo needs TImage registered. This runs
    // before each test and so repeats within one process.
    void SetUp() override { RegisterComponentClass(TImage::StaticClass()); }

    // Loads the stream into a fresh form; returns the error's text, or "" when it loads.
    std::string Load(const Bytes& stream)
    {
        // Replacing the form on every call keeps one row of the damage table from seeing
        // components of the row before.
        form = std::make_unique<TTestForm>(nullptr);
        try {
            // Decoding the stream and building the components both happen inside the try, so
            // errors of either stage come back as text. Any other exception type escapes and fails
            // the test.
            ReadComponent(ReadFormStream(stream), *form);
            return {};
        } catch (const EReadError& e) {
            return e.what();
        }
    }

    std::unique_ptr<TTestForm> form;
};

// The valid form with one line of its text replaced.
Bytes ValidWith(const std::string& line, const std::string& replacement)
{
    std::string text = ValidForm;
    // The first match is the one replaced: "Left = 8" finds the label's line, because the form's
    // own is "Left = 10".
    const auto at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), replacement);
    return CompileFixture(text);
}

// The stream with the bytes after the first `marker` overwritten.
Bytes PatchedAfter(Bytes stream, const std::string& marker, const Bytes& patch)
{
    // An empty marker matches at the very start, which is how the signature case overwrites byte
    // 0.
    const auto at = std::search(stream.begin(), stream.end(), marker.begin(), marker.end());
    EXPECT_NE(at, stream.end()) << marker;
    // The patch overwrites in place and never lengthens the stream, so it has to fit in the bytes
    // that follow the marker.
    std::copy(patch.begin(), patch.end(), at + static_cast<long>(marker.size()));
    return stream;
}

TEST_F(Reader, AValidStreamSetsPropertiesAndBindsFieldsAndHandlers)
{
    ASSERT_EQ(Load(CompileFixture(ValidForm)), "");
    EXPECT_EQ(form->Name(), "frmTest");
    EXPECT_EQ(form->Caption(), "Test");
    EXPECT_EQ(form->ClientWidth(), 200);
    ASSERT_NE(form->lblHello, nullptr);
    EXPECT_EQ(form->lblHello->Caption(), "Hello");
    EXPECT_EQ(form->lblHello->Owner(), form.get());
    EXPECT_EQ(form->lblHello->Parent(), form.get());
    EXPECT_TRUE(form->lblHello->Font().Style.contains(TFontStyle::fsBold)) << "a label takes its parent's font";
    // The stream holds only the handler's name; the count goes up only if that name was bound to
    // the form's method.
    form->lblHello->Click();
    EXPECT_EQ(form->clicks, 1);
    // The label and the image; the root itself is not counted.
    ASSERT_EQ(form->ComponentCount(), 2);
    // The stream says imgLogo, so this also shows that names are found whatever their case.
    auto* image = dynamic_cast<TImage*>(form->FindComponent("IMGLOGO"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Stretch());
}

struct Damage {
    const char* what;
    // A function, so that each stream is built, and its own checks run, only when its row is
    // reached.
    std::function<Bytes()> stream;
    std::vector<std::string> message;  // each of these stands in the error
};

TEST_F(Reader, EachDamagedStreamEndsInOneClearError)
{
    const Damage cases[] = {
        {"wrong signature",
         [] { return PatchedAfter(CompileFixture(ValidForm), "", {'X'}); },
         {"byte 0", "no TPF0 signature"}},
        {"empty stream", [] { return Bytes{}; }, {"byte 0", "no TPF0 signature"}},
        {"unknown value tag",
         [] { return PatchedAfter(CompileFixture(ValidForm), "\x04Left", {99}); },
         {"unknown value tag 99", "object frmTest: TTestForm", "property Left"}},
        {"oversized length",
         [] {
             // The patch rewrites the value's tag and its four length bytes, lowest first: F0 FF
             // FF 7F is 0x7FFFFFF0, or 2147483632 bytes, where one byte follows. The marker's
             // length byte is octal because a hex escape would swallow the D and a of Data as
             // further digits.
             return PatchedAfter(ValidWith("Stretch = True", "Data = {00}"), "\004Data", {10, 0xF0, 0xFF, 0xFF, 0x7F});
         },
         {"runs past the end of the stream", "object imgLogo: TImage", "property Data"}},
        {"trailing bytes",
         [] {
             Bytes stream = CompileFixture(ValidForm);
             stream.push_back(0);
             return stream;
         },
         {"unexpected data after the root object"}},
        {"unknown class",
         [] { return ValidWith("imgLogo: TImage", "imgLogo: TGadget"); },
         {"unknown class TGadget", "object imgLogo: TGadget"}},
        {"root of another class",
         [] { return ValidWith("frmTest: TTestForm", "frmTest: TOtherForm"); },
         {"expected an object of class TTestForm"}},
        {"unknown property",
         [] { return ValidWith("Color = clWhite", "Colour = clWhite"); },
         {"object frmTest: TTestForm", "property Colour", "unknown property of TTestForm"}},
        {"unknown handler",
         [] { return ValidWith("OnClick = Clicked", "OnClick = Clacked"); },
         {"object lblHello: TLabel", "property OnClick", "unknown method Clacked of TTestForm"}},
        {"handler of the wrong kind",
         [] { return ValidWith("OnClick = Clicked", "OnClick = 'Clicked'"); },
         {"property OnClick", "expected a method name, found a string"}},
        {"string expected",
         [] { return ValidWith("Caption = 'Hello'", "Caption = 5"); },
         {"object lblHello: TLabel", "property Caption", "expected a string, found an integer"}},
        {"integer expected",
         [] { return ValidWith("Left = 8", "Left = '8'"); },
         {"property Left", "expected an integer, found a string"}},
        {"unknown enumeration value",
         [] { return ValidWith("Color = clWhite", "Color = clPlaid"); },
         {"property Color", "unknown value clPlaid"}},
        {"unknown set item",
         [] { return ValidWith("[fsBold]", "[fsBold, fsWavy]"); },
         {"property Font.Style", "unknown value fsWavy"}},
        {"not a picture",
         [] { return ValidWith("Stretch = True", "Picture.Data = {00}"); },
         {"object imgLogo: TImage", "property Picture.Data", "expected a bitmap"}},
        {"field of another class",
         [] { return ValidWith("lblHello: TLabel", "lblHello: TImage"); },
         {"object lblHello: TImage", "field lblHello holds a TLabel"}},
        {"name used twice",
         [] { return ValidWith("imgLogo: TImage", "lblHello: TLabel"); },
         {"a component named lblHello already exists"}},
    };
    for (const Damage& c : cases) {
        const std::string error = Load(c.stream());
        EXPECT_FALSE(error.empty()) << c.what << ": loaded";
        for (const std::string& part : c.message)
            EXPECT_NE(error.find(part), std::string::npos) << c.what << ": \"" << part << "\" not in: " << error;
        // In the row with a name used twice, the first lblHello is already built when the second
        // one fails, so this check and the next need the work done so far to be undone.
        EXPECT_EQ(form->ComponentCount(), 0) << c.what << ": the reader keeps nothing it built";
        EXPECT_EQ(form->lblHello, nullptr) << c.what << ": a field still points at a freed control";
    }
}

TEST_F(Reader, AnErrorNamesTheByteWhereTheFaultyPropertyStarts)
{
    const Bytes stream = ValidWith("Color = clWhite", "Colour = clWhite");
    const std::string error = Load(stream);
    // A name is stored behind its length byte, here 6. The literal is split because C is a hex
    // digit and would otherwise join the escape.
    const std::string name = "\x06" "Colour";
    // The offset of the length byte, not of the first letter: that is where the property starts.
    const auto at = std::search(stream.begin(), stream.end(), name.begin(), name.end()) - stream.begin();
    // The comma ends the number, so that an expected 12 cannot match an error at byte 123.
    EXPECT_NE(error.find("byte " + std::to_string(at) + ","), std::string::npos) << error;
}

}  // namespace
