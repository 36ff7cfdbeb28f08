// Form streams: a description's text compiled to the binary stream and back, each value in its
// smallest form, and bad text rejected where it goes wrong.

#include "fixtureform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pushes form descriptions through the parser, the binary writer and reader, and the formatter,
// and compares what comes out at each stage. This sample feeds both the round-trip test and the
// test of single values, so a property added here is covered by the first at once, while the
// second needs its own expectation. Malformed texts are tried separately, each against the start
// of its error message.
const char EveryKindOfValue[] = R"(object frmTest: TTestForm
  Caption = 'It''s'#13#10'here'
  Small = -5
  Medium = 300
  Large = 100000
  Negative = -2147483648
  Color = clWhite
  Visible = True
  ShowHint = False
  Font.Style = [fsBold, fsUnderline]
  BorderIcons = []
  Data = {00FF10}
  Empty = {}
  Wide = 'Grüße €'
  object Child: TLabel
    Caption = ''
  end
  object Other: TImage
    object Grandchild: TLabel
    end
  end
end
)";

TEST(FormStream, TextToBinaryToTextGivesTheSameForm)
{
    const FormObject text = ParseFixture(EveryKindOfValue);
    const Bytes binary = WriteFormStream(text);
    const FormObject back = ReadFormStream(binary);

    // Comparing the objects checks the binary stream; parsing the formatted text again checks the
    // formatter, and writing that result once more must give the same bytes.
    EXPECT_EQ(back, text);
    EXPECT_EQ(FormatFormText(back), FormatFormText(text));
    EXPECT_EQ(ParseFixture(FormatFormText(back)), text) << FormatFormText(back);
    EXPECT_EQ(WriteFormStream(ParseFixture(FormatFormText(back))), binary);
}

TEST(FormStream, ValuesKeepTheirKindAndUseTheSmallestIntegerTag)
{
    const FormObject form = ReadFormStream(CompileFixture(EveryKindOfValue));
    const auto value = [&](std::string_view name) {
        const auto found = std::ranges::find(form.properties, name, &FormProperty::name);
        EXPECT_NE(found, form.properties.end()) << name;
        return found->value;
    };
    EXPECT_EQ(value("Caption"), Value::Str("It's\r\nhere"));
    EXPECT_EQ(value("Large"), Value::Int(100000));
    // This is the lowest 32-bit integer; its positive counterpart, 2147483648, is one past the top
    // of the range and is rejected as text.
    EXPECT_EQ(value("Negative"), Value::Int(-2147483648LL));
    EXPECT_EQ(value("Color"), Value::Ident("clWhite"));
    EXPECT_EQ(value("Visible"), Value::Bool(true));
    EXPECT_EQ(value("Font.Style"), Value::Set({"fsBold", "fsUnderline"}));
    EXPECT_EQ(value("BorderIcons"), Value::Set({}));
    EXPECT_EQ(value("Data"), Value::Binary({0x00, 0xFF, 0x10}));
    EXPECT_EQ(value("Wide"), Value::Str("Grüße €"));
    // An assertion that stops the test, since the next line indexes the second child.
    ASSERT_EQ(form.children.size(), 2u);
    EXPECT_EQ(form.children[1].children.at(0).name, "Grandchild");

    // The three texts differ only in the number, so the size differences come from its encoding:
    // -5 fits one byte, 300 needs two (one more) and 100000 takes four (three more).
    const Bytes small = CompileFixture("object a: T\n  V = -5\nend");
    const Bytes medium = CompileFixture("object a: T\n  V = 300\nend");
    const Bytes large = CompileFixture("object a: T\n  V = 100000\nend");
    EXPECT_EQ(medium.size(), small.size() + 1);
    EXPECT_EQ(large.size(), small.size() + 3);
}

// The message need only be the beginning of the real one, position included.
struct TextError {
    const char* text;
    const char* message;
};

TEST(FormText, BadTextIsRejectedWithItsLineAndColumn)
{
    // Lines and columns count from 1. In "  Left 5" the name fills columns 3 to 6, so the 5 found
    // in place of '=' is at column 8. A bad hexadecimal pair is reported at its first digit: {ABC}
    // opens at column 10, and the unpaired C is at 13.
    const TextError cases[] = {
        {"object frmTest TTestForm\nend", "fixture.dfm:1:16: expected ':' and the object's class"},
        {"object a: T\n  Left 5\nend", "fixture.dfm:2:8: expected '=' after the property name"},
        {"object a: T\n  Caption = 'open\nend", "fixture.dfm:2:18: expected a closing quote on the same line"},
        {"object a: T\n  Data = {0G}\nend", "fixture.dfm:2:11: expected pairs of hexadecimal digits or '}'"},
        {"object a: T\n  Data = {ABC}\nend", "fixture.dfm:2:13: expected pairs of hexadecimal digits or '}'"},
        {"object a: T\n  Big = 2147483648\nend", "fixture.dfm:2:9: expected an integer within 32 bits"},
        {"object a: T\n  Set = [a b]\nend", "fixture.dfm:2:12: expected ',' or ']' in the set"},
        {"object a: T\n  Left = \nend", "fixture.dfm:2:10: expected a value"},
        {"object a: T\n  Left = 1\n", "fixture.dfm:3:1: expected a property name, an 'object' or 'end'"},
        {"object a: T\n  object b: T\n  end\n  Left = 1\nend",
         "fixture.dfm:4:3: expected 'object' or 'end': properties come before child objects"},
        {"object a: T\nend\nend", "fixture.dfm:3:1: expected the end of the text after the root object's 'end'"},
        {"thing a: T\nend", "fixture.dfm:1:1: expected 'object'"},
        {"object a: T\n  Picture.Data = {'logo.bmp'}\nend",
         "fixture.dfm:2:19: expected a readable file: no such file: logo.bmp"},
    };
    for (const TextError& c : cases) {
        try {
            ParseFixture(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EReadError& e) {
            // Cutting the text to the expected length lets a message carry further detail after
            // the part checked here.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message) << c.text;
        }
    }
}

}  // namespace
