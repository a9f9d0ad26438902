#pragma once
// kit::Value: the dynamic value the shop's records travel in (what the phone's property-list
// objects are on the platform). Arrays and dictionaries are shared by reference, as mutable
// containers are there; copy() makes an independent deep copy. Reading never throws: a missing
// key, an index out of range or a wrong type gives nil, 0, NO or the empty text.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit {

// Base of anything a Value may carry as an opaque object (models, screens, views).
class Object {
public:
    virtual ~Object() = default;
};

using Bytes = std::vector<std::uint8_t>;

class Value {
public:
    enum class Type { Nil, Null, Bool, Integer, Double, Text, Data, Array, Dictionary, Object };
    using ArrayStorage = std::vector<Value>;
    using DictionaryStorage = std::map<std::string, Value>;  // sorted key order

    Value();  // nil
    Value(std::nullptr_t);  // nil
    Value(bool b);
    Value(int i);
    Value(long i);
    Value(long long i);
    Value(unsigned i);
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(double d);
    Value(float f);
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(Bytes data);
    Value(std::shared_ptr<Object> object);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> object) : Value(std::static_pointer_cast<Object>(std::move(object))) {}

    static Value null();  // JSON null
    static Value array(std::initializer_list<Value> items = {});
    static Value dictionary(std::initializer_list<std::pair<const std::string, Value>> pairs = {});
    static Value fromArray(ArrayStorage items);
    static Value fromDictionary(DictionaryStorage pairs);

    Type type() const { return _type; }
    bool isNil() const { return _type == Type::Nil; }
    bool isNull() const { return _type == Type::Null; }
    bool isAbsent() const { return _type == Type::Nil || _type == Type::Null; }  // nil or JSON null
    bool isBool() const { return _type == Type::Bool; }
    bool isNumber() const { return _type == Type::Bool || _type == Type::Integer || _type == Type::Double; }
    bool isInteger() const { return _type == Type::Integer; }
    // An integer above the signed 64-bit range (2^63 to 2^64 - 1), kept exactly: its text and
    // double are exact, integerValue clamps it to the signed maximum.
    bool isLargeUnsigned() const { return _type == Type::Integer && _largeUnsigned; }
    unsigned long long largeUnsignedValue() const { return isLargeUnsigned() ? _unsigned : 0; }
    bool isDouble() const { return _type == Type::Double; }
    bool isText() const { return _type == Type::Text; }
    bool isData() const { return _type == Type::Data; }
    bool isArray() const { return _type == Type::Array; }
    bool isDictionary() const { return _type == Type::Dictionary; }
    bool isObject() const { return _type == Type::Object; }
    explicit operator bool() const { return !isAbsent(); }

    // The platform's readings. A text is read by its leading number (after white space and an
    // optional sign), 0 when there is none; intValue clamps to 32 bits, integerValue to 64.
    // boolValue of a text: YES when, after white space, a sign and zeros, the first character is
    // Y, y, T, t or a digit 1-9.
    int intValue() const;
    long long integerValue() const;
    double doubleValue() const;
    float floatValue() const;
    bool boolValue() const;
    // A text as it is; a number's decimal form; a bool "1"/"0"; anything else the empty text.
    std::string stringValue() const;
    // Like stringValue, but containers and objects described (for logs).
    std::string description() const;
    // The same, stopped soon after `limit` bytes: a log line of a large value never builds it whole.
    std::string description(std::size_t limit) const;

    const std::string& text() const;  // the text, or the empty text when not a text
    const Bytes& data() const;        // the bytes, or empty
    std::shared_ptr<Object> object() const;
    template <class T>
    std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(object()); }

    // Containers. Reads on a non-container give nil / 0; writes on a non-container do nothing.
    std::size_t count() const;
    Value operator[](std::string_view key) const;  // dictionary lookup, nil when missing
    Value operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Value operator[](std::size_t index) const;     // array element, nil when out of range
    Value operator[](int index) const;
    Value at(std::size_t index) const { return (*this)[index]; }
    Value get(std::string_view key) const { return (*this)[key]; }
    bool has(std::string_view key) const;
    std::vector<std::string> keys() const;  // sorted

    void set(std::string_view key, Value value);  // a nil value removes the key
    void remove(std::string_view key);
    void append(Value value);
    void insert(std::size_t index, Value value);  // clamped to the end
    void removeAt(std::size_t index);
    void replaceAt(std::size_t index, Value value);
    void removeAll();
    void addEntries(const Value& dictionary);  // copies the pairs of another dictionary in

    // Direct access to the shared storage (empty static storage on a non-container).
    const ArrayStorage& items() const;
    const DictionaryStorage& entries() const;
    ArrayStorage* mutableItems();
    DictionaryStorage* mutableEntries();

    Value copy() const;  // deep copy of containers; texts, data and objects are values anyway
    bool sameStorage(const Value& other) const;  // both share one container

    bool operator==(const Value& other) const;  // deep equality; 1 == 1.0, texts never equal numbers
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    // Kept small: numbers inline, everything else behind one shared pointer chosen by _type.
    Type _type = Type::Nil;
    bool _largeUnsigned = false;  // an Integer held in _unsigned
    union {
        bool _bool;
        long long _integer;
        unsigned long long _unsigned;
        double _double;
    };
    std::shared_ptr<void> _ptr;

    void describe(std::string& out, std::size_t limit) const;
    const std::string& textRef() const { return *static_cast<const std::string*>(_ptr.get()); }
    const Bytes& bytesRef() const { return *static_cast<const Bytes*>(_ptr.get()); }
    ArrayStorage& arrayRef() const { return *static_cast<ArrayStorage*>(_ptr.get()); }
    DictionaryStorage& dictionaryRef() const { return *static_cast<DictionaryStorage*>(_ptr.get()); }
};

// The platform's readings of a text, shared with Value.
namespace textread {
long long leadingInteger(std::string_view text);
double leadingDouble(std::string_view text);
bool truth(std::string_view text);
std::string numberText(double d);  // shortest decimal form, "1" for 1.0
}  // namespace textread

}  // namespace kit
