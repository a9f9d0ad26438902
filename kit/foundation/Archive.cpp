/*
 * Writes a value graph as a checksummed binary archive and reads it back. Writer walks the graph
 * depth-first and appends tagged items to one body string. encode then puts a fixed header in
 * front holding magic, version, length and SHA-1. decode checks every header field before Reader
 * walks the body. Reader fails the whole read on any overrun, unknown tag or leftover byte. The
 * file helpers add atomic owner-only writing and reading on top.
 */
#include "kit/foundation/Archive.h"

#include <cstring>
#include <limits>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Digest.h"

namespace kit {
namespace {

constexpr std::string_view kMagic = "KVAR";
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kChecksumSize = 20;
// The header is 36 bytes: magic at 0, version at 4, reserved at 6, body length at 8 and checksum
// at 16.
constexpr std::size_t kHeaderSize = 4 + 2 + 2 + 8 + kChecksumSize;

// New tags go at the end: files written earlier keep their meaning.
enum Tag : std::uint8_t { Nil, Null, False, True, Integer, Double, Text, Data, Array, Dictionary, LargeUnsigned };

// Least significant byte first: 0x0102 written in 2 bytes gives 02 01.
void putUnsigned(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint64_t readUnsigned(std::string_view bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint64_t(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

class Writer {
public:
    bool value(const Value& value, int depth) {
        // The root is depth 0, so a graph nested more than 512 containers deep is refused instead
        // of exhausting the stack.
        if (depth > Archive::maxDepth) return false;
        switch (value.type()) {
            case Value::Type::Null: return tag(Null);
            case Value::Type::Bool: return tag(value.boolValue() ? True : False);
            case Value::Type::Integer:
                // A negative integer is stored as its two's-complement bits: -1 becomes eight 0xff
                // bytes, and reading casts it back to -1.
                tag(value.isLargeUnsigned() ? LargeUnsigned : Integer);
                putUnsigned(_out, value.isLargeUnsigned() ? value.largeUnsignedValue()
                                                          : static_cast<std::uint64_t>(value.integerValue()), 8);
                return true;
            case Value::Type::Double: return real(value.doubleValue());
            case Value::Type::Text: return tag(Text) && bytes(value.text());
            case Value::Type::Data:
                return tag(Data) && bytes({reinterpret_cast<const char*>(value.data().data()), value.data().size()});
            case Value::Type::Array: return array(value, depth);
            case Value::Type::Dictionary: return dictionary(value, depth);
            // Writing nil here keeps an array's count right when it holds an object.
            default: return tag(Nil);  // nil, and objects, which cannot be archived
        }
    }

    std::string take() { return std::move(_out); }

private:
    bool tag(Tag t) {
        _out += static_cast<char>(t);
        return true;
    }

    bool real(double d) {
        std::uint64_t bits = 0;
        // The exact IEEE bits are copied, so NaN, -0.0 and infinities come back unchanged.
        std::memcpy(&bits, &d, sizeof bits);
        tag(Double);
        putUnsigned(_out, bits, 8);
        return true;
    }

    bool length(std::size_t n) {
        // Lengths and counts are 4 bytes, so anything over 4294967295 makes the encode fail.
        if (n > std::numeric_limits<std::uint32_t>::max()) return false;
        putUnsigned(_out, n, 4);
        return true;
    }

    bool bytes(std::string_view b) {
        if (!length(b.size())) return false;
        _out.append(b);
        return true;
    }

    bool array(const Value& value, int depth) {
        tag(Array);
        if (!length(value.items().size())) return false;
        for (const Value& item : value.items()) {
            if (!this->value(item, depth + 1)) return false;
        }
        return true;
    }

    bool dictionary(const Value& value, int depth) {
        std::size_t kept = 0;
        // The count is taken first and must match the entries written below, which skip the same
        // nil and object items.
        for (const auto& entry : value.entries()) kept += entry.second.isObject() || entry.second.isNil() ? 0 : 1;
        tag(Dictionary);
        if (!length(kept)) return false;
        for (const auto& [key, item] : value.entries()) {
            if (item.isObject() || item.isNil()) continue;
            if (!bytes(key) || !this->value(item, depth + 1)) return false;
        }
        return true;
    }

    std::string _out;
};

// Reads a body; every read checks what is left, and any fault makes the result nil.
class Reader {
public:
    explicit Reader(std::string_view body) : _body(body) {}

    Value root() {
        Value result = value(0);
        // Bytes left over after the root value make the read fail just as a short body does.
        return _failed || _at != _body.size() ? Value() : result;
    }

private:
    Value fail() {
        _failed = true;
        return {};
    }

    std::size_t left() const { return _body.size() - _at; }

    std::optional<std::uint64_t> unsignedOf(int bytes) {
        if (left() < static_cast<std::size_t>(bytes)) return std::nullopt;
        std::uint64_t value = readUnsigned(_body, _at, bytes);
        _at += bytes;
        return value;
    }

    std::optional<std::string_view> bytes() {
        std::optional<std::uint64_t> size = unsignedOf(4);
        // Compared with the bytes left, so a forged length cannot read past the body.
        if (!size || *size > left()) return std::nullopt;
        std::string_view b = _body.substr(_at, *size);
        _at += *size;
        return b;
    }

    Value value(int depth) {
        if (_failed || depth > Archive::maxDepth || left() < 1) return fail();
        // The tag byte is consumed before dispatch, and an unknown tag fails the read.
        auto tag = static_cast<std::uint8_t>(_body[_at++]);
        switch (tag) {
            case Nil: return {};
            case Null: return Value::null();
            case False: return Value(false);
            case True: return Value(true);
            case Integer: return integer();
            case Double: return real();
            case Text: return text();
            case Data: return data();
            case Array: return array(depth);
            case Dictionary: return dictionary(depth);
            case LargeUnsigned: return largeUnsigned();
            default: return fail();
        }
    }

    Value integer() {
        std::optional<std::uint64_t> bits = unsignedOf(8);
        return bits ? Value(static_cast<long long>(*bits)) : fail();
    }

    Value largeUnsigned() {
        std::optional<std::uint64_t> bits = unsignedOf(8);
        return bits ? Value(static_cast<unsigned long long>(*bits)) : fail();
    }

    Value real() {
        std::optional<std::uint64_t> bits = unsignedOf(8);
        if (!bits) return fail();
        double d = 0;
        std::memcpy(&d, &*bits, sizeof d);
        return Value(d);
    }

    Value text() {
        std::optional<std::string_view> b = bytes();
        return b ? Value(std::string(*b)) : fail();
    }

    Value data() {
        std::optional<std::string_view> b = bytes();
        return b ? Value(Bytes(b->begin(), b->end())) : fail();
    }

    // A count can never exceed the bytes left: every item takes at least one.
    std::optional<std::uint64_t> count() {
        std::optional<std::uint64_t> n = unsignedOf(4);
        // This bounds the reserve in array() by the body size, so a forged huge count cannot
        // allocate memory.
        if (!n || *n > left()) return std::nullopt;
        return n;
    }

    Value array(int depth) {
        std::optional<std::uint64_t> n = count();
        if (!n) return fail();
        Value::ArrayStorage items;
        items.reserve(*n);
        // The loop stops at the first failure, and nothing built so far is returned.
        for (std::uint64_t i = 0; i < *n && !_failed; ++i) items.push_back(value(depth + 1));
        return _failed ? Value() : Value::fromArray(std::move(items));
    }

    Value dictionary(int depth) {
        std::optional<std::uint64_t> n = count();
        if (!n) return fail();
        Value::DictionaryStorage entries;
        for (std::uint64_t i = 0; i < *n && !_failed; ++i) {
            std::optional<std::string_view> key = bytes();
            if (!key) return fail();
            Value item = value(depth + 1);
            // A nil item is dropped with its key, matching how the writer leaves such entries out.
            // A repeated key keeps its last value.
            if (!item.isNil()) entries[std::string(*key)] = std::move(item);
        }
        return _failed ? Value() : Value::fromDictionary(std::move(entries));
    }

    std::string_view _body;
    std::size_t _at = 0;
    bool _failed = false;
};

std::string checksum(std::string_view body) {
    Bytes sum = Digest::sha1(body);
    return std::string(sum.begin(), sum.end());
}

}  // namespace

std::optional<std::string> Archive::encode(const Value& root) {
    Writer writer;
    if (!writer.value(root, 0)) return std::nullopt;
    std::string body = writer.take();
    std::string out(kMagic);
    putUnsigned(out, kVersion, 2);
    putUnsigned(out, 0, 2);
    // The reserved field is always written as 0, and decode refuses any other value.
    putUnsigned(out, body.size(), 8);
    out += checksum(body);
    out += body;
    return out;
}

Value Archive::decode(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != kMagic) return {};
    if (readUnsigned(bytes, 4, 2) != kVersion || readUnsigned(bytes, 6, 2) != 0) return {};
    std::string_view body = bytes.substr(kHeaderSize);
    if (readUnsigned(bytes, 8, 8) != body.size()) return {};
    // The checksum covers only the body. The header fields are checked one by one above.
    if (bytes.substr(16, kChecksumSize) != checksum(body)) return {};
    return Reader(body).root();
}

bool Archive::writeFile(const std::string& path, const Value& root) {
    std::optional<std::string> bytes = encode(root);
    // encode fails before the file is touched, so an existing file stays as it was.
    return bytes && AtomicFile::write(path, *bytes, 0600);
}

Value Archive::readFile(const std::string& path) {
    std::optional<std::string> bytes = AtomicFile::read(path);
    return bytes ? decode(*bytes) : Value();
}

}  // namespace kit
