#pragma once

// The binary form stream ("TPF0"): a form description as a tree of objects, each with its
// class, its name, its properties and its child objects.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

enum class ValueKind { Integer, String, Ident, Boolean, Set, Binary };

struct Value {
    ValueKind kind = ValueKind::Integer;
    std::int64_t integer = 0;         // Integer
    bool boolean = false;             // Boolean
    std::string text;                 // String (UTF-8) and Ident
    std::vector<std::string> items;   // Set
    Bytes bytes;                      // Binary

    static Value Int(std::int64_t v) { Value x; x.kind = ValueKind::Integer; x.integer = v; return x; }
    static Value Str(std::string v) { Value x; x.kind = ValueKind::String; x.text = std::move(v); return x; }
    static Value Ident(std::string v) { Value x; x.kind = ValueKind::Ident; x.text = std::move(v); return x; }
    static Value Bool(bool v) { Value x; x.kind = ValueKind::Boolean; x.boolean = v; return x; }
    static Value Set(std::vector<std::string> v) { Value x; x.kind = ValueKind::Set; x.items = std::move(v); return x; }
    static Value Binary(Bytes v) { Value x; x.kind = ValueKind::Binary; x.bytes = std::move(v); return x; }

    bool operator==(const Value&) const = default;
};

const char* KindName(ValueKind kind);

struct FormProperty {
    std::string name;
    Value value;
    std::size_t offset = 0;  // where the property starts in the stream it was read from

    bool operator==(const FormProperty& other) const { return name == other.name && value == other.value; }
};

struct FormObject {
    std::string className;
    std::string name;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
    std::size_t offset = 0;

    bool operator==(const FormObject& other) const
    {
        return className == other.className && name == other.name && properties == other.properties &&
               children == other.children;
    }
};

// Value tags of the stream.
enum class ValueTag : std::uint8_t {
    Null = 0,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    Utf8String = 20,
};

inline constexpr char FormSignature[] = "TPF0";

// Byte-level access to a stream; every read is bounds-checked and throws EReadError with the offset.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Position() const { return pos_; }
    std::uint8_t Peek() const;
    std::uint8_t ReadByte();
    std::uint32_t ReadUInt(int size);  // little-endian, size 1, 2 or 4
    std::string ReadChars(std::size_t count);
    Bytes ReadBytes(std::size_t count);
    std::string ReadShortString();     // a length byte, then that many bytes
    void Skip(std::size_t count);
    void ReadSignature();

private:
    void Require(std::size_t count) const;

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Parses a whole stream into its object tree; throws EReadError naming the byte offset,
// the object and the property where the stream goes wrong.
FormObject ReadFormStream(std::span<const std::uint8_t> data);

// The stream of a tree; throws EReadError for a name or item too long for the format.
Bytes WriteFormStream(const FormObject& root);
