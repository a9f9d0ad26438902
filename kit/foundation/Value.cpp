/*
 * Implements Value: numbers live inline in a union chosen by _type, while texts, data, arrays,
 * dictionaries and objects sit behind one shared pointer, so copying a Value shares its container
 * and copy() recurses to break that sharing. Readings convert between kinds through the textread
 * functions, which parse only a leading number and saturate out-of-range results rather than fail.
 * Arrays get a custom deleter that can pass very large item lists to a background thread.
 */
#include "kit/foundation/Value.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "kit/foundation/BackgroundRelease.h"

namespace kit {

namespace {

// Returned by reference from text(), data(), items() and entries() on a value of the wrong type,
// so those getters need no null check.
const std::string kEmptyText;
const Bytes kEmptyBytes;
const Value::ArrayStorage kEmptyArray;
const Value::DictionaryStorage kEmptyDictionary;

// From this many items, freeing an array's items (a hostile reply's million records) would hold
// the main loop for hundreds of milliseconds: a background thread frees them instead, unless an
// item is an object (a screen or a view must go on the main loop).
constexpr std::size_t kItemsFreedInBackground = 10000;

// Runs on the main thread only, from 10000 items, and only when no item is an object;
// BackgroundRelease then gets the items, and delete frees only the moved-from vector.
void releaseArray(Value::ArrayStorage* items) {
    if (items->size() >= kItemsFreedInBackground && RunLoop::main().isMainThread() &&
        std::none_of(items->begin(), items->end(), [](const Value& item) { return item.isObject(); })) {
        BackgroundRelease::release(std::move(*items));
    }
    delete items;
}

// The six C white-space characters, tested directly so no locale is involved.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and an optional sign; returns the position after them and the sign.
std::size_t skipSpaceAndSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

// Example: 3000000000 becomes INT_MAX (2147483647); used by intValue().
long long clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return v;
}

long long doubleToInteger(double d) {
    // NaN gives 0, and doubles at or beyond plus or minus 2^63 saturate, since converting an
    // out-of-range double to long long is undefined.
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return LLONG_MAX;
    if (d <= -9.2233720368547758e18) return LLONG_MIN;
    return static_cast<long long>(d);
}

}  // namespace

namespace textread {

// Example: "  -12abc" skips the spaces, keeps the sign aside, reads 12 and gives -12; "abc" gives
// 0.
long long leadingInteger(std::string_view text) {
    bool negative = false;
    std::size_t i = skipSpaceAndSign(text, negative);
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Stops before magnitude * 10 + digit would wrap an unsigned 64-bit value; an overflowed
        // text then saturates below.
        if (magnitude > (ULLONG_MAX - digit) / 10) {
            overflow = true;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        if (overflow || magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1) return LLONG_MIN;
        // 2^63 itself, as in "-9223372036854775808", is LLONG_MIN; it is caught here because
        // negating it as a long long would overflow.
        return magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN
                                                                          : -static_cast<long long>(magnitude);
    }
    if (overflow || magnitude > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
    return static_cast<long long>(magnitude);
}

double leadingDouble(std::string_view text) {
    bool negative = false;
    std::size_t start = skipSpaceAndSign(text, negative);
    std::size_t i = start;
    while (i < text.size() && isDigit(text[i])) ++i;
    // A lone point has digits on neither side, so "." and "-.e5" give 0, while ".5" and "5." are
    // numbers.
    bool digitsBefore = i > start;
    bool digitsAfter = false;
    if (i < text.size() && text[i] == '.') {
        std::size_t f = i + 1;
        while (f < text.size() && isDigit(text[f])) ++f;
        digitsAfter = f > i + 1;
        if (digitsBefore || digitsAfter) i = f;
    }
    if (!digitsBefore && !digitsAfter) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        std::size_t digits = e;
        while (e < text.size() && isDigit(text[e])) ++e;
        // An exponent counts only with digits: "1.5e" and "2e+" stop before the e and read 1.5 and
        // 2.
        if (e > digits) i = e;
    }
    // Only digits, one point and a digit-led exponent reach strtod, so texts such as "inf", "nan"
    // or "0x1p3" read 0.
    std::string number(text.substr(start, i - start));
    double value = std::strtod(number.c_str(), nullptr);
    return negative ? -value : value;
}

bool truth(std::string_view text) {
    bool negative = false;
    std::size_t i = skipSpaceAndSign(text, negative);
    while (i < text.size() && text[i] == '0') ++i;
    // Example: "  +007" reaches '7' and is YES; "000" and "" run off the end and are NO; "0x1"
    // stops at 'x' and is NO.
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string numberText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    // Whole numbers under 1e15 in size print as integers, 3.0 as "3"; others use to_chars'
    // shortest round-trip form, 0.1 as "0.1" and 1e20 as "1e+20".
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

}  // namespace textread

Value::Value() : _integer(0) {}
Value::Value(std::nullptr_t) : _integer(0) {}
Value::Value(bool b) : _type(Type::Bool), _integer(b ? 1 : 0) {}
Value::Value(int i) : Value(static_cast<long long>(i)) {}
Value::Value(long i) : Value(static_cast<long long>(i)) {}
Value::Value(long long i) : _type(Type::Integer), _integer(i) {}
// unsigned fits a long long; unsigned long goes through the unsigned long long constructor because
// it may exceed LLONG_MAX.
Value::Value(unsigned i) : Value(static_cast<long long>(i)) {}
Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}
// Values above LLONG_MAX set _largeUnsigned and are read from _unsigned; smaller ones read back as
// the same number through _integer.
Value::Value(unsigned long long i) : _type(Type::Integer), _unsigned(i) {
    _largeUnsigned = i > static_cast<unsigned long long>(LLONG_MAX);
}
Value::Value(double d) : _type(Type::Double), _double(d) {}
Value::Value(float f) : Value(static_cast<double>(f)) {}
// A null pointer leaves the Value nil rather than an empty text.
Value::Value(const char* text) : _integer(0) {
    if (text) {
        _type = Type::Text;
        _ptr = std::make_shared<std::string>(text);
    }
}
Value::Value(std::string text)
    : _type(Type::Text), _integer(0), _ptr(std::make_shared<std::string>(std::move(text))) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(Bytes data) : _type(Type::Data), _integer(0), _ptr(std::make_shared<Bytes>(std::move(data))) {}
Value::Value(std::shared_ptr<Object> object) : _integer(0) {
    // A null object pointer likewise leaves the Value nil.
    if (object) {
        _type = Type::Object;
        _ptr = std::move(object);
    }
}

Value Value::null() {
    Value v;
    v._type = Type::Null;
    return v;
}

Value Value::array(std::initializer_list<Value> items) { return fromArray(ArrayStorage(items)); }

Value Value::dictionary(std::initializer_list<std::pair<const std::string, Value>> pairs) {
    DictionaryStorage storage;
    for (const auto& [key, value] : pairs) {
        // Nil values are left out, as set() does, so the built dictionary holds no nil entry.
        if (!value.isNil()) storage[key] = value;
    }
    return fromDictionary(std::move(storage));
}

Value Value::fromArray(ArrayStorage items) {
    Value v;
    v._type = Type::Array;
    // Only arrays get the releaseArray deleter; array() and copy() build their arrays here as
    // well.
    v._ptr = std::shared_ptr<ArrayStorage>(new ArrayStorage(std::move(items)), releaseArray);
    return v;
}

Value Value::fromDictionary(DictionaryStorage pairs) {
    Value v;
    v._type = Type::Dictionary;
    v._ptr = std::make_shared<DictionaryStorage>(std::move(pairs));
    return v;
}

int Value::intValue() const { return static_cast<int>(clampToInt(integerValue())); }

long long Value::integerValue() const {
    switch (_type) {
    case Type::Bool: return _integer;
    // A large unsigned saturates: 2^64 - 1 reads as LLONG_MAX.
    case Type::Integer: return _largeUnsigned ? LLONG_MAX : _integer;
    case Type::Double: return doubleToInteger(_double);
    case Type::Text: return textread::leadingInteger(textRef());
    default: return 0;
    }
}

double Value::doubleValue() const {
    switch (_type) {
    case Type::Bool: return static_cast<double>(_integer);
    case Type::Integer: return _largeUnsigned ? static_cast<double>(_unsigned) : static_cast<double>(_integer);
    case Type::Double: return _double;
    case Type::Text: return textread::leadingDouble(textRef());
    default: return 0.0;
    }
}

float Value::floatValue() const { return static_cast<float>(doubleValue()); }

bool Value::boolValue() const {
    switch (_type) {
    case Type::Bool:
    // Bool and Integer both keep their bits in _integer, so one test serves both; a large unsigned
    // is nonzero there too.
    case Type::Integer: return _integer != 0;
    case Type::Double: return _double != 0.0;
    case Type::Text: return textread::truth(textRef());
    default: return false;
    }
}

std::string Value::stringValue() const {
    switch (_type) {
    case Type::Bool: return _integer ? "1" : "0";
    case Type::Integer: return _largeUnsigned ? std::to_string(_unsigned) : std::to_string(_integer);
    case Type::Double: return textread::numberText(_double);
    case Type::Text: return textRef();
    default: return std::string();
    }
}

std::string Value::description() const { return description(std::string::npos); }

std::string Value::description(std::size_t limit) const {
    std::string out;
    describe(out, limit);
    return out;
}

// Appends the description; stops adding elements once `out` is longer than `limit`.
void Value::describe(std::string& out, std::size_t limit) const {
    switch (_type) {
    case Type::Nil: out += "(nil)"; return;
    case Type::Null: out += "<null>"; return;
    case Type::Data: out += "<" + std::to_string(bytesRef().size()) + " bytes>"; return;
    case Type::Object: out += "<object>"; return;
    case Type::Array:
        out += "(";
        // The limit is checked before each element, so the text may run past it by one element
        // (itself cut short the same way) plus the closing brackets.
        for (std::size_t i = 0; i < arrayRef().size() && out.size() <= limit; ++i) {
            if (i) out += ", ";
            arrayRef()[i].describe(out, limit);
        }
        out += ")";
        return;
    case Type::Dictionary: {
        out += "{";
        bool first = true;
        for (const auto& [key, value] : dictionaryRef()) {
            if (out.size() > limit) break;
            out += first ? "" : "; ";
            out += key;
            out += " = ";
            value.describe(out, limit);
            first = false;
        }
        out += "}";
        return;
    }
    // Numbers and texts go through stringValue(), so a text appears without quotes and true as 1.
    default: out += stringValue();
    }
}

const std::string& Value::text() const { return _type == Type::Text ? textRef() : kEmptyText; }
const Bytes& Value::data() const { return _type == Type::Data ? bytesRef() : kEmptyBytes; }
std::shared_ptr<Object> Value::object() const {
    return _type == Type::Object ? std::static_pointer_cast<Object>(_ptr) : nullptr;
}

std::size_t Value::count() const {
    if (_type == Type::Array) return arrayRef().size();
    if (_type == Type::Dictionary) return dictionaryRef().size();
    return 0;
}

// Returns by value, but a container result shares its storage: changing the returned array or
// dictionary changes the one held here.
Value Value::operator[](std::string_view key) const {
    if (_type != Type::Dictionary) return Value();
    auto it = dictionaryRef().find(std::string(key));
    return it == dictionaryRef().end() ? Value() : it->second;
}

Value Value::operator[](std::size_t index) const {
    if (_type != Type::Array || index >= arrayRef().size()) return Value();
    return (arrayRef())[index];
}

Value Value::operator[](int index) const {
    // A negative index gives nil rather than turning into a huge size_t.
    if (index < 0) return Value();
    return (*this)[static_cast<std::size_t>(index)];
}

bool Value::has(std::string_view key) const {
    return _type == Type::Dictionary && dictionaryRef().count(std::string(key)) > 0;
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (_type != Type::Dictionary) return out;
    out.reserve(dictionaryRef().size());
    for (const auto& entry : dictionaryRef()) out.push_back(entry.first);
    return out;
}

void Value::set(std::string_view key, Value value) {
    if (_type != Type::Dictionary) return;
    // Setting nil erases the key, which keeps dictionaries free of nil entries.
    if (value.isNil()) {
        dictionaryRef().erase(std::string(key));
    } else {
        (dictionaryRef())[std::string(key)] = std::move(value);
    }
}

void Value::remove(std::string_view key) {
    if (_type == Type::Dictionary) dictionaryRef().erase(std::string(key));
}

void Value::append(Value value) {
    if (_type == Type::Array) arrayRef().push_back(std::move(value));
}

void Value::insert(std::size_t index, Value value) {
    if (_type != Type::Array) return;
    // Example: inserting at 10 into a 3-item array appends it as the fourth item.
    if (index > arrayRef().size()) index = arrayRef().size();
    arrayRef().insert(arrayRef().begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void Value::removeAt(std::size_t index) {
    if (_type == Type::Array && index < arrayRef().size()) {
        arrayRef().erase(arrayRef().begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void Value::replaceAt(std::size_t index, Value value) {
    if (_type == Type::Array && index < arrayRef().size()) (arrayRef())[index] = std::move(value);
}

void Value::removeAll() {
    if (_type == Type::Array) arrayRef().clear();
    if (_type == Type::Dictionary) dictionaryRef().clear();
}

void Value::addEntries(const Value& dictionary) {
    // A dictionary added to itself already holds each of its pairs, so this returns early; other
    // pairs are assigned shallowly, so nested containers end up shared.
    if (_type != Type::Dictionary || !dictionary.isDictionary() || sameStorage(dictionary)) return;
    for (const auto& [key, value] : dictionary.dictionaryRef()) dictionaryRef()[key] = value;
}

const Value::ArrayStorage& Value::items() const { return _type == Type::Array ? arrayRef() : kEmptyArray; }

const Value::DictionaryStorage& Value::entries() const {
    return _type == Type::Dictionary ? dictionaryRef() : kEmptyDictionary;
}

Value::ArrayStorage* Value::mutableItems() { return _type == Type::Array ? &arrayRef() : nullptr; }

Value::DictionaryStorage* Value::mutableEntries() {
    return _type == Type::Dictionary ? &dictionaryRef() : nullptr;
}

Value Value::copy() const {
    if (_type == Type::Array) {
        ArrayStorage items;
        items.reserve(arrayRef().size());
        // Recurses into each item; a text, data or object leaf comes back as *this below and keeps
        // its shared pointer.
        for (const auto& item : arrayRef()) items.push_back(item.copy());
        return fromArray(std::move(items));
    }
    if (_type == Type::Dictionary) {
        DictionaryStorage pairs;
        for (const auto& [key, value] : dictionaryRef()) pairs.emplace(key, value.copy());
        return fromDictionary(std::move(pairs));
    }
    return *this;
}

bool Value::sameStorage(const Value& other) const {
    // Only two containers of one kind can share storage; two equal texts never count.
    bool containers = (_type == Type::Array || _type == Type::Dictionary) && _type == other._type;
    return containers && _ptr == other._ptr;
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        // Any double makes both sides compare as doubles, so 1 == 1.0 and true == 1.0; otherwise
        // the flag and the 64 bits must match, so true equals 1 and a large unsigned never equals
        // a signed value.
        if (_type == Type::Double || other._type == Type::Double) return doubleValue() == other.doubleValue();
        return _largeUnsigned == other._largeUnsigned && _integer == other._integer;
    }
    if (_type != other._type) return false;
    switch (_type) {
    case Type::Nil:
    case Type::Null: return true;
    case Type::Text: return textRef() == other.textRef();
    case Type::Data: return bytesRef() == other.bytesRef();
    // Objects are equal only when they are the same object.
    case Type::Object: return _ptr == other._ptr;
    // Pointer identity short-cuts the walk; otherwise vector and map equality compare element by
    // element through this operator.
    case Type::Array: return _ptr == other._ptr || arrayRef() == other.arrayRef();
    case Type::Dictionary: return _ptr == other._ptr || dictionaryRef() == other.dictionaryRef();
    default: return false;
    }
}

}  // namespace kit
