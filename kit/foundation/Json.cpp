/*
 * Decodes JSON text into kit::Value by building values straight from nlohmann-json's SAX events,
 * and encodes a Value back to compact or pretty JSON text. ValueBuilder keeps a stack of open
 * containers: each scalar or new container goes into the top container (under the pending key for
 * an object), or becomes the result when the stack is empty. It counts every value against a cap
 * and limits nesting, stopping the parse with a message when either is passed. encodeInto walks a
 * Value recursively, escaping texts with appendEscaped and indenting two spaces per level when
 * pretty.
 */
#include "kit/foundation/Json.h"

#include "kit/foundation/Base64.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

namespace kit {

namespace {

// Builds Values straight from the parser's events: no intermediate nlohmann::json tree.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // valueCap bounds the total number of scalars and containers; decode passes Json::maxValues
    // unless the caller gives another cap.
    explicit ValueBuilder(std::size_t valueCap) : _valueCap(valueCap) {}

    // Meaningful only when the parse returned true and error is empty; the value added while the
    // stack is empty lands here.
    Value result;
    std::string error;

    bool null() override { return add(Value::null()); }
    bool boolean(bool b) override { return add(Value(b)); }
    bool number_integer(number_integer_t n) override { return add(Value(static_cast<long long>(n))); }
    bool number_unsigned(number_unsigned_t n) override { return add(Value(static_cast<unsigned long long>(n))); }
    bool number_float(number_float_t d, const string_t&) override { return add(Value(static_cast<double>(d))); }
    bool string(string_t& s) override { return add(Value(std::move(s))); }
    // Binary values have no Value form here and are stored as null.
    bool binary(binary_t&) override { return add(Value::null()); }

    bool start_object(std::size_t) override { return open(Value::fromDictionary({})); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t reserve) override {
        Value::ArrayStorage items;
        // Reserves only when the parser states a size (-1 means unknown) below 4096, so a declared
        // length cannot force a large allocation.
        if (reserve != static_cast<std::size_t>(-1) && reserve < 4096) items.reserve(reserve);
        return open(Value::fromArray(std::move(items)));
    }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // Held until the key's value arrives in add; a repeated key replaces the earlier entry
        // through insert_or_assign.
        _pendingKey = std::move(k);
        return true;
    }

    // Returning false makes sax_parse stop and return false; the message keeps the parser's byte
    // position and its own text.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error = "not JSON at byte " + std::to_string(position) + ": " + ex.what();
        return false;
    }

private:
    std::vector<Value> _stack;
    std::string _pendingKey;
    std::size_t _values = 0;
    std::size_t _valueCap;

    bool add(Value v) {
        // Containers count too, so [1,2] costs three values; the check comes before storing, so
        // the value that crosses the cap is never added.
        if (++_values > _valueCap) {
            error = "JSON holds more than " + std::to_string(_valueCap) + " values";
            return false;
        }
        // An empty stack means this is the top-level value.
        if (_stack.empty()) {
            result = std::move(v);
            return true;
        }
        Value& top = _stack.back();
        if (top.isArray()) {
            top.mutableItems()->push_back(std::move(v));
        } else {
            // Only arrays and objects are ever pushed, so a top that is not an array is an object;
            // clearing the moved-from key leaves it in a known empty state.
            top.mutableEntries()->insert_or_assign(std::move(_pendingKey), std::move(v));
            _pendingKey.clear();
        }
        return true;
    }

    bool open(Value container) {
        // Depth is the number of open containers: 512 nested arrays parse, and the 513th open is
        // refused before it is added.
        if (_stack.size() >= 512) {
            error = "JSON nested too deeply";
            return false;
        }
        // The container joins its parent, or becomes result, before it is pushed, so the items
        // that follow are added through the stack's top; a refusal from add is passed on.
        if (!add(container)) return false;
        _stack.push_back(std::move(container));
        return true;
    }

    bool close() {
        // The finished container already sits in its parent, so only the stack entry is dropped.
        _stack.pop_back();
        return true;
    }
};

void appendEscaped(std::string& out, const std::string& text) {
    out += '"';
    // Bytes are read unsigned, so bytes of 0x80 and above, such as UTF-8 sequences, are copied as
    // they are instead of escaped.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void encodeInto(std::string& out, const Value& value, bool pretty, int depth) {
    // Compact output has no whitespace at all; pretty output puts each item on its own line,
    // indented two spaces per level.
    auto newline = [&](int level) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    switch (value.type()) {
    case Value::Type::Bool: out += value.boolValue() ? "true" : "false"; break;
    // Integers are written from their text form rather than through a double.
    case Value::Type::Integer: out += value.stringValue(); break;
    case Value::Type::Double: {
        double d = value.doubleValue();
        // JSON has no NaN or infinity, so those are written as null.
        out += std::isfinite(d) ? textread::numberText(d) : "null";
        break;
    }
    case Value::Type::Text: appendEscaped(out, value.text()); break;
    case Value::Type::Data: appendEscaped(out, Base64::encode(value.data())); break;
    case Value::Type::Array: {
        out += '[';
        const auto& items = value.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ',';
            newline(depth + 1);
            encodeInto(out, items[i], pretty, depth + 1);
        }
        // The closing bracket gets its own line only after items, so an empty array stays [] and
        // pretty [1] becomes "[", "  1", "]" on three lines.
        if (!items.empty()) newline(depth);
        out += ']';
        break;
    }
    case Value::Type::Dictionary: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.entries()) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            appendEscaped(out, key);
            out += pretty ? " : " : ":";
            encodeInto(out, item, pretty, depth + 1);
        }
        if (!value.entries().empty()) newline(depth);
        out += '}';
        break;
    }
    // Every remaining type, nil included, encodes as null.
    default: out += "null";
    }
}

}  // namespace

JsonResult Json::decode(std::string_view text, std::size_t valueCap) {
    JsonResult out;
    // Empty input is refused before any parser is built.
    if (text.empty()) {
        out.error = "not JSON: empty body";
        return out;
    }
    // The parser takes a NUL byte for the end of the input and would ignore what follows.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // The position counts from one, so a text of "a", NUL, "b" is refused at byte 2.
        out.error = "not JSON at byte " + std::to_string(nul + 1) + ": a NUL byte";
        return out;
    }
    ValueBuilder builder(valueCap);
    try {
        bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
        // The builder's own refusals also make the parse return false; its message is preferred
        // over the bare "not JSON".
        if (!ok || !builder.error.empty()) {
            out.error = builder.error.empty() ? "not JSON" : builder.error;
            return out;
        }
    } catch (const std::exception& ex) {
        // Any exception escaping the parse becomes an error message, so decode never throws.
        out.error = std::string("not JSON: ") + ex.what();
        return out;
    }
    // Reached only without an error, so value stays nil on every failure.
    out.value = std::move(builder.result);
    return out;
}

std::string Json::encode(const Value& value, bool pretty) {
    std::string out;
    encodeInto(out, value, pretty, 0);
    return out;
}

}  // namespace kit
