/*
 * Parses the text notation of a form into a FormObject tree and formats such a tree back to text.
 * ParseFormText runs a TextParser, a recursive descent parser without a separate token stage: its
 * methods share the cursor pos_, look at the next character and consume what they recognise.
 * Errors become EReadError with file name, line and column. FormatFormText goes the other way
 * through FormatObject, FormatValue and QuoteString, which have to produce notation that the
 * parser methods accept.
 */
#include "formtext.h"

#include "sysutils.h"

#include <cctype>

namespace {

// The cast is required: the ctype functions are undefined for negative values, which bytes of
// non-ASCII text can be where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns 0 to 15 for either letter case, or -1 for other characters, including the '\0' that Peek
// gives at the end of the text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Three bytes are the longest form needed, since String stops codes at 65535. Code 8364 (0x20AC)
// becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Holds a view and references, not copies, so the text, the file name and the reader must outlive
// the parser. ParseFormText keeps to this by using it within one expression.
class TextParser {
public:
    TextParser(std::string_view text, const std::string& fileName, const FileReader& readFile)
        : text_(text), fileName_(fileName), readFile_(readFile)
    {
    }

    FormObject ParseRoot()
    {
        SkipBlanks();
        FormObject root = ParseObject();
        SkipBlanks();
        // One text holds one root object; only blanks may follow it.
        if (pos_ != text_.size())
            Fail("expected the end of the text after the root object's 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { FailAt(pos_, what); }

    [[noreturn]] void FailAt(std::size_t at, const std::string& what) const
    {
        // Line and column are counted from the start of the text only when an error is raised, so
        // parsing need not track them. Both start at 1, and columns count bytes, so a tab is one
        // column and "é" in UTF-8 is two.
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw EReadError(fileName_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
    }

    // The '\0' at the end of the text is no letter, digit, blank or punctuation, so the scanning
    // loops stop there without a bounds check of their own.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    // Within a line: a value stands on its property's line.
    void SkipSpaces()
    {
        while (Peek() == ' ' || Peek() == '\t')
            ++pos_;
    }

    // Skips blanks, line breaks included, before the character; the error therefore points at what
    // was found in its place.
    void Expect(char c, const char* what)
    {
        SkipBlanks();
        if (Peek() != c)
            Fail(std::string("expected ") + what);
        ++pos_;
    }

    std::string Ident(const char* what)
    {
        SkipBlanks();
        if (!IsIdentStart(Peek()))
            Fail(std::string("expected ") + what);
        const std::size_t start = pos_;
        while (IsIdentChar(Peek()))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // A property name: identifiers joined by dots ("Font.Name").
    std::string PropertyName()
    {
        std::string name = Ident("a property name, an 'object' or 'end'");
        while (Peek() == '.') {
            ++pos_;
            // Ident would skip blanks, so without this test "Font. Name" would be accepted as one
            // name.
            if (!IsIdentStart(Peek()))
                Fail("expected a name after '.'");
            name += '.' + Ident("a name after '.'");
        }
        return name;
    }

    // Ignores the case of word only; keyword must be given in lower case. "End" and "END" both
    // match "end".
    static bool Is(const std::string& word, const char* keyword)
    {
        if (word.size() != std::char_traits<char>::length(keyword))
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i])
                return false;
        return true;
    }

    FormObject ParseObject()
    {
        FormObject object;
        SkipBlanks();
        // Ident moves the cursor past the word, so its start is kept for the error.
        const std::size_t start = pos_;
        if (!Is(Ident("'object'"), "object"))
            FailAt(start, "expected 'object'");
        object.name = Ident("the object's name");
        Expect(':', "':' and the object's class");
        object.className = Ident("the object's class name");
        for (;;) {
            SkipBlanks();
            const std::size_t at = pos_;
            // Keywords and property names are read the same way and told apart afterwards. A
            // dotted name such as "Object.Size" is compared as a whole and so is not taken for a
            // keyword.
            const std::string word = PropertyName();
            if (Is(word, "end"))
                return object;
            if (Is(word, "object")) {
                // Goes back to the keyword, because ParseObject reads "object" itself.
                pos_ = at;
                object.children.push_back(ParseObject());
                continue;
            }
            // Properties and children are kept in separate lists, so a mixed order could not be
            // represented in the tree.
            if (!object.children.empty())
                FailAt(at, "expected 'object' or 'end': properties come before child objects");
            Expect('=', "'=' after the property name");
            // The offset stays 0, as it refers to a position in a binary stream.
            object.properties.push_back(FormProperty{word, ParseValue(), 0});
        }
    }

    // The first character decides the kind of value, so each kind must begin differently. True and
    // false in any letter case become booleans; other identifiers are kept as written.
    Value ParseValue()
    {
        SkipSpaces();
        const char c = Peek();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Value::Int(Integer());
        if (c == '\'' || c == '#')
            return Value::Str(String());
        if (c == '[')
            return Set();
        if (c == '{')
            return Binary();
        if (IsIdentStart(c)) {
            const std::string ident = Ident("a value");
            if (Is(ident, "true") || Is(ident, "false"))
                return Value::Bool(Is(ident, "true"));
            return Value::Ident(ident);
        }
        Fail("expected a value: an integer, a 'string', an identifier, a [set] or {binary data}");
    }

    std::int64_t Integer()
    {
        const std::size_t start = pos_;
        if (Peek() == '-')
            ++pos_;
        if (!std::isdigit(static_cast<unsigned char>(Peek())))
            Fail("expected digits");
        std::int64_t value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            // Allows one more than the largest 32-bit integer, because the sign is applied later
            // and -2147483648 is valid. Testing after each digit also keeps a long run of digits
            // from overflowing value.
            if (value > 0x7FFFFFFFLL + 1)
                FailAt(start, "expected an integer within 32 bits");
        }
        if (text_[start] == '-')
            value = -value;
        // Rejects 2147483648 without a minus sign, which the test in the loop lets through.
        if (value > 0x7FFFFFFFLL)
            FailAt(start, "expected an integer within 32 bits");
        // Catches input such as 12ab, which would otherwise be read as 12 followed by a property
        // name.
        if (IsIdentChar(Peek()))
            Fail("expected the end of the integer");
        return value;
    }

    // Quoted pieces ('it''s') and character codes (#39) written next to each other.
    std::string String()
    {
        std::string out;
        // Pieces must touch: 'a'#13#10'b' is one string of four characters, while a blank ends the
        // string.
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '#') {
                ++pos_;
                if (!std::isdigit(static_cast<unsigned char>(Peek())))
                    Fail("expected a character code after '#'");
                unsigned code = 0;
                while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                    code = code * 10 + static_cast<unsigned>(text_[pos_++] - '0');
                    // Tested per digit, so code cannot overflow however many digits follow.
                    if (code > 0xFFFF)
                        Fail("expected a character code up to 65535");
                }
                AppendUtf8(out, code);
                continue;
            }
            ++pos_;
            for (;;) {
                // The end of the text needs its own test here, since this loop takes characters
                // that Peek does not stop. A line break inside a string has to be written as #10.
                if (pos_ >= text_.size() || Peek() == '\n')
                    Fail("expected a closing quote on the same line");
                if (Peek() == '\'') {
                    // A doubled quote stands for one quote character, and a single one closes the
                    // piece. So '''' gives one quote, and '' gives the empty string.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        out += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                out += text_[pos_++];
            }
        }
        return out;
    }

    Value Set()
    {
        ++pos_;
        std::vector<std::string> items;
        SkipBlanks();
        // The empty set is handled first because the loop demands an item on each round; for the
        // same reason "[a,]" is an error.
        if (Peek() == ']') {
            ++pos_;
            return Value::Set(items);
        }
        for (;;) {
            items.push_back(Ident("a set item"));
            SkipBlanks();
            if (Peek() == ']') {
                ++pos_;
                return Value::Set(items);
            }
            Expect(',', "',' or ']' in the set");
        }
    }

    // Two forms share the braces: a quoted file name, whose content is loaded at once, or
    // hexadecimal digits given in place.
    Value Binary()
    {
        ++pos_;
        SkipBlanks();
        if (Peek() == '\'') {
            const std::size_t at = pos_;
            const std::string fileName = String();
            Expect('}', "'}' after the file name");
            // Only the file access is inside the try block, so syntax errors in the name or the
            // brace keep their own position, and a failed read is reported at the file name.
            try {
                return Value::Binary(readFile_(fileName));
            } catch (const Exception& e) {
                FailAt(at, std::string("expected a readable file: ") + e.what());
            }
        }
        Bytes bytes;
        for (;;) {
            SkipBlanks();
            if (Peek() == '}') {
                ++pos_;
                return Value::Binary(std::move(bytes));
            }
            // The digits of a pair must be adjacent, but blanks and line breaks may separate
            // pairs. "4F" gives 4 * 16 + 15 = 79.
            const int high = HexDigit(Peek());
            const int low = pos_ + 1 < text_.size() ? HexDigit(text_[pos_ + 1]) : -1;
            if (high < 0 || low < 0)
                Fail("expected pairs of hexadecimal digits or '}'");
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
            pos_ += 2;
        }
    }

    std::string_view text_;
    const std::string& fileName_;
    const FileReader& readFile_;
    std::size_t pos_ = 0;
};

// Inverse of TextParser::String. The text "it's" followed by a line feed becomes 'it''s'#10;
// quoted tells whether a quoted piece is open.
std::string QuoteString(const std::string& text)
{
    std::string out;
    bool quoted = false;
    for (char ch : text) {
        // As unsigned, the bytes of multi-byte UTF-8 characters are above 32 and stay inside the
        // quotes unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#' + std::to_string(c);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += ch;
        if (ch == '\'')
            out += '\'';
    }
    if (quoted)
        out += '\'';
    // With no characters no quote was ever opened, yet the parser needs a pair of quotes to see a
    // string.
    return out.empty() ? "''" : out;
}

std::string FormatValue(const Value& value, const std::string& indent)
{
    switch (value.kind) {
    case ValueKind::Integer: return std::to_string(value.integer);
    case ValueKind::String: return QuoteString(value.text);
    case ValueKind::Ident: return value.text;
    case ValueKind::Boolean: return value.boolean ? "True" : "False";
    case ValueKind::Set: {
        std::string out = "[";
        for (std::size_t i = 0; i < value.items.size(); ++i)
            out += (i ? ", " : "") + value.items[i];
        return out + "]";
    }
    case ValueKind::Binary: {
        static const char digits[] = "0123456789ABCDEF";
        std::string out = "{";
        for (std::size_t i = 0; i < value.bytes.size(); ++i) {
            // Starts a new line before every 32 bytes, so 40 bytes give one line of 64 digits and
            // one of 16, and an empty value stays "{}".
            if (i % 32 == 0)
                out += "\n" + indent + "  ";
            out += digits[value.bytes[i] >> 4];
            out += digits[value.bytes[i] & 15];
        }
        return out + "}";
    }
    }
    return {};
}

// Writes properties before children, the order ParseObject insists on, and indents each level by
// two more spaces. The whole tree is appended to one string passed by reference.
void FormatObject(const FormObject& object, const std::string& indent, std::string& out)
{
    out += indent + "object " + object.name + ": " + object.className + "\n";
    for (const FormProperty& property : object.properties)
        out += indent + "  " + property.name + " = " + FormatValue(property.value, indent + "  ") + "\n";
    for (const FormObject& child : object.children)
        FormatObject(child, indent + "  ", out);
    out += indent + "end\n";
}

}  // namespace

FormObject ParseFormText(std::string_view text, const std::string& fileName, const FileReader& readFile)
{
    return TextParser(text, fileName, readFile).ParseRoot();
}

// Binary values come out as hexadecimal digits even if they were loaded from a file, since the
// tree keeps only the bytes.
std::string FormatFormText(const FormObject& root)
{
    std::string out;
    FormatObject(root, "", out);
    return out;
}
