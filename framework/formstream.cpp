/*
 * Converts between a binary form stream and a FormObject tree, in both directions. ReadFormStream
 * runs a StreamParser, which walks the bytes once through a ByteReader and recurses into child
 * objects; WriteFormStream runs a StreamWriter, which walks the tree in the same order and appends
 * to one buffer. Neither side stores a count of properties or children: a zero byte ends each
 * list, so reader and writer must agree on where those bytes stand. A change to a value's layout
 * has to be made in both ReadValue and WriteValue.
 */
#include "formstream.h"

#include "sysutils.h"

#include <cstring>
#include <limits>

namespace {

// Deeper nesting than this is a damaged stream, not a form.
constexpr int MaxDepth = 32;

// Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough for the upper
// half: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    // The loop variable must be unsigned: as a signed char, codes from 0x80 up would be negative
    // and pass the ASCII test.
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The Latin-1 form of a UTF-8 text, or false where it has characters beyond Latin-1.
bool Utf8ToLatin1(const std::string& utf8, std::string& latin1)
{
    latin1.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // Only the lead bytes C2 and C3 encode 0x80 to 0xFF. C3 A9 gives (3 << 6) | 0x29 =
            // 0xE9, and the ++i consumes the second byte.
            latin1 += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            // Here latin1 holds just the part converted so far, so a caller must not use it after
            // false.
            return false;
        }
    }
    return true;
}

// Recursive reader over a single ByteReader. object_ and property_ follow what is being read and
// serve the error messages alone, so a step that changes level has to keep them current.
class StreamParser {
public:
    explicit StreamParser(std::span<const std::uint8_t> data) : in_(data), size_(data.size()) {}

    FormObject ReadRoot()
    {
        Guard([&] { in_.ReadSignature(); });
        FormObject root = ReadObject(0);
        // The zero byte that closes the root's child list must be the last byte of the stream.
        if (in_.Position() != size_)
            Fail(in_.Position(), "unexpected data after the root object");
        return root;
    }

private:
    [[noreturn]] void Fail(std::size_t offset, const std::string& what) const
    {
        std::string where = "form stream, byte " + std::to_string(offset);
        if (!object_.empty())
            where += ", object " + object_;
        if (!property_.empty())
            where += ", property " + property_;
        throw EReadError(where + ": " + what);
    }

    // Runs byte-level reads, adding the object and property being read to their error.
    template <class F>
    auto Guard(F&& read) -> decltype(read())
    {
        try {
            return read();
        } catch (const EReadError& e) {
            // The position is where the reader stood when the read failed; for a short string that
            // is too long, this is just past its length byte. Guards must not be nested, because
            // the outer one would catch this error and add the location a second time.
            Fail(in_.Position(), e.what());
        }
    }

    FormObject ReadObject(int depth)
    {
        // The root has depth 0, so 33 levels pass. The check comes before any recursion and bounds
        // the call stack for damaged input.
        if (depth > MaxDepth)
            Fail(in_.Position(), "objects nested too deeply");
        FormObject object;
        object.offset = in_.Position();
        object.className = Guard([&] { return in_.ReadShortString(); });
        // This can only happen for the root: a child is entered only after its first byte, the
        // length of its class name, was seen to be non-zero.
        if (object.className.empty())
            Fail(object.offset, "expected a class name");
        object.name = Guard([&] { return in_.ReadShortString(); });
        object_ = (object.name.empty() ? "(unnamed)" : object.name) + ": " + object.className;

        // A property starts with the length byte of its name, so a zero in that place ends the
        // list. Peek leaves a non-zero byte for ReadShortString to use as the length.
        while (Guard([&] { return in_.Peek(); }) != 0) {
            FormProperty property;
            property.offset = in_.Position();
            property.name = Guard([&] { return in_.ReadShortString(); });
            property_ = property.name;
            property.value = ReadValue();
            object.properties.push_back(std::move(property));
            // Without this, errors in the child objects would name the last property read here.
            property_.clear();
        }
        in_.Skip(1);
        // Reading a child overwrites object_, so this object's label is kept and put back after
        // each child; later errors then name the right parent.
        const std::string self = object_;
        while (Guard([&] { return in_.Peek(); }) != 0) {
            object.children.push_back(ReadObject(depth + 1));
            object_ = self;
        }
        in_.Skip(1);
        return object;
    }

    Value ReadValue()
    {
        const std::size_t at = in_.Position();
        // The tag byte alone decides how many bytes follow and how they are read.
        const auto tag = static_cast<ValueTag>(Guard([&] { return in_.ReadByte(); }));
        Value value = Guard([&] {
            switch (tag) {
            // The narrowing cast restores the sign, as ReadUInt returns unsigned values: byte FF
            // is 255, then -1 as int8.
            case ValueTag::Int8: return Value::Int(static_cast<std::int8_t>(in_.ReadUInt(1)));
            case ValueTag::Int16: return Value::Int(static_cast<std::int16_t>(in_.ReadUInt(2)));
            case ValueTag::Int32: return Value::Int(static_cast<std::int32_t>(in_.ReadUInt(4)));
            case ValueTag::String: return Value::Str(Latin1ToUtf8(in_.ReadShortString()));
            // This form has a four-byte length instead of one byte, and its text is stored without
            // conversion.
            case ValueTag::Utf8String: return Value::Str(in_.ReadChars(in_.ReadUInt(4)));
            case ValueTag::Ident: return Value::Ident(in_.ReadShortString());
            case ValueTag::False: return Value::Bool(false);
            case ValueTag::True: return Value::Bool(true);
            case ValueTag::Binary: return Value::Binary(in_.ReadBytes(in_.ReadUInt(4)));
            case ValueTag::Set: {
                std::vector<std::string> items;
                // Items carry no count; an empty string, a single zero byte, ends the set.
                for (std::string item = in_.ReadShortString(); !item.empty(); item = in_.ReadShortString())
                    items.push_back(std::move(item));
                return Value::Set(std::move(items));
            }
            default: break;
            }
            // Thrown inside the guarded lambda, so the message gains the offset, object and
            // property.
            throw EReadError("unknown value tag " + std::to_string(static_cast<int>(tag)));
        });
        // Checked outside the lambda so that the error can point at the value's tag rather than
        // behind it.
        if (value.kind == ValueKind::Ident && value.text.empty())
            Fail(at, "empty identifier");
        return value;
    }

    ByteReader in_;
    std::size_t size_;
    std::string object_;
    std::string property_;
};

// Counterpart of StreamParser: each method appends to out_, so the order of the calls is the order
// of the bytes.
class StreamWriter {
public:
    Bytes Write(const FormObject& root)
    {
        // FormSignature is a string literal with a terminating zero; only its four letters belong
        // in the stream.
        out_.assign(FormSignature, FormSignature + 4);
        WriteObject(root);
        // out_ is a member, so it would be copied on return without the explicit move.
        return std::move(out_);
    }

private:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Tag(ValueTag tag) { Byte(static_cast<std::uint8_t>(tag)); }
    // Writes the low byte first, as ReadUInt expects: 1000 (0x03E8) with size 2 becomes E8 03.
    void UInt(std::uint32_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Chars(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }
    void ShortString(const std::string& s)
    {
        // The length is stored in one byte; a longer text would have its length cut and everything
        // after it misread.
        if (s.size() > 255)
            throw EReadError("name too long for a form stream (over 255 bytes): " + s.substr(0, 40) + "...");
        Byte(static_cast<std::uint8_t>(s.size()));
        Chars(s);
    }

    // The smallest object, class "T" with no name, properties or children, is 01 54 00 00 00: the
    // class, the empty name, the end of the properties and the end of the children.
    void WriteObject(const FormObject& object)
    {
        ShortString(object.className);
        ShortString(object.name);
        for (const FormProperty& property : object.properties) {
            ShortString(property.name);
            WriteValue(property.value);
        }
        Byte(0);
        for (const FormObject& child : object.children)
            WriteObject(child);
        Byte(0);
    }

    void WriteValue(const Value& value)
    {
        switch (value.kind) {
        case ValueKind::Integer:
            // Picks the narrowest tag that holds the value: 127 takes Int8, 128 takes Int16.
            // Negative numbers keep their low bytes, so -300 is written as D4 FE and regains its
            // sign on reading.
            if (value.integer >= std::numeric_limits<std::int8_t>::min() &&
                value.integer <= std::numeric_limits<std::int8_t>::max()) {
                Tag(ValueTag::Int8);
                UInt(static_cast<std::uint32_t>(value.integer), 1);
            } else if (value.integer >= std::numeric_limits<std::int16_t>::min() &&
                       value.integer <= std::numeric_limits<std::int16_t>::max()) {
                Tag(ValueTag::Int16);
                UInt(static_cast<std::uint32_t>(value.integer), 2);
            } else if (value.integer >= std::numeric_limits<std::int32_t>::min() &&
                       value.integer <= std::numeric_limits<std::int32_t>::max()) {
                Tag(ValueTag::Int32);
                UInt(static_cast<std::uint32_t>(value.integer), 4);
            } else {
                throw EReadError("integer out of the 32-bit range: " + std::to_string(value.integer));
            }
            break;
        case ValueKind::String: {
            std::string latin1;
            // The limit applies to the converted text: 200 letters "é" are 400 bytes in UTF-8 but
            // 200 in Latin-1, and still fit the short form.
            if (Utf8ToLatin1(value.text, latin1) && latin1.size() <= 255) {
                Tag(ValueTag::String);
                ShortString(latin1);
            } else {
                Tag(ValueTag::Utf8String);
                UInt(static_cast<std::uint32_t>(value.text.size()), 4);
                Chars(value.text);
            }
            break;
        }
        case ValueKind::Ident:
            Tag(ValueTag::Ident);
            ShortString(value.text);
            break;
        case ValueKind::Boolean:
            // The tag is the whole value; no data byte follows.
            Tag(value.boolean ? ValueTag::True : ValueTag::False);
            break;
        case ValueKind::Set:
            Tag(ValueTag::Set);
            for (const std::string& item : value.items)
                ShortString(item);
            Byte(0);
            break;
        case ValueKind::Binary:
            Tag(ValueTag::Binary);
            UInt(static_cast<std::uint32_t>(value.bytes.size()), 4);
            out_.insert(out_.end(), value.bytes.begin(), value.bytes.end());
            break;
        }
    }

    Bytes out_;
};

}  // namespace

const char* KindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Integer: return "an integer";
    case ValueKind::String: return "a string";
    case ValueKind::Ident: return "an identifier";
    case ValueKind::Boolean: return "a boolean";
    case ValueKind::Set: return "a set";
    case ValueKind::Binary: return "binary data";
    }
    return "a value";
}

void ByteReader::Require(std::size_t count) const
{
    // Comparing with the remaining length avoids pos_ + count, which could wrap around for a huge
    // count. The subtraction cannot go below zero, as pos_ advances only after a bounds check.
    if (count > data_.size() - pos_)
        throw EReadError(pos_ == data_.size() ? "unexpected end of stream"
                                              : "length " + std::to_string(count) + " runs past the end of the stream");
}

std::uint8_t ByteReader::Peek() const
{
    Require(1);
    return data_[pos_];
}

std::uint8_t ByteReader::ReadByte()
{
    Require(1);
    return data_[pos_++];
}

std::uint32_t ByteReader::ReadUInt(int size)
{
    // Checked for the whole number at once, so a failed read leaves the position unchanged.
    Require(static_cast<std::size_t>(size));
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= static_cast<std::uint32_t>(data_[pos_++]) << (8 * i);
    return v;
}

std::string ByteReader::ReadChars(std::size_t count)
{
    Require(count);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), count);
    pos_ += count;
    return s;
}

Bytes ByteReader::ReadBytes(std::size_t count)
{
    // The length is checked before memory is reserved, so a damaged four-byte length gives an
    // error instead of a huge allocation.
    Require(count);
    const auto bytes = data_.subspan(pos_, count);
    pos_ += count;
    return Bytes(bytes.begin(), bytes.end());
}

std::string ByteReader::ReadShortString()
{
    return ReadChars(ReadByte());
}

void ByteReader::Skip(std::size_t count)
{
    Require(count);
    pos_ += count;
}

void ByteReader::ReadSignature()
{
    // Tests the length itself instead of calling Require, so that a stream shorter than four bytes
    // is also reported as lacking the signature.
    if (data_.size() - pos_ < 4 || std::memcmp(data_.data() + pos_, FormSignature, 4) != 0)
        throw EReadError("not a form stream (no TPF0 signature)");
    pos_ += 4;
}

FormObject ReadFormStream(std::span<const std::uint8_t> data)
{
    return StreamParser(data).ReadRoot();
}

Bytes WriteFormStream(const FormObject& root)
{
    return StreamWriter().Write(root);
}
