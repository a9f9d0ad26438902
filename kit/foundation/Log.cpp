#include "kit/foundation/Log.h"

#include <cctype>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace kit {
namespace {

// The keys whose values never reach the log. A "contains" entry matches any key holding it
// (UserToken, RCToken, newpassword); an exact entry only that key, because short names such as
// "code" or "key" are also parts of harmless ones (ErrorCode, keyword). Unquoted keys followed by
// ":" in free text ("token: abc") count only for "contains" entries, so "error code: 404" stays.
struct SecretKey {
    std::string_view name;
    bool contains;
};

constexpr SecretKey kSecretKeys[] = {
    {"token", true},      {"deviceid", true},   {"device_id", true}, {"passw", true},
    {"pwd", true},        {"secret", true},
    {"privatekey", true}, {"private_key", true}, {"idcard", true},   {"id_card", true},
    {"signature", true},  {"code", false},      {"vcode", false},    {"smscode", false},
    {"sms_code", false},  {"verifycode", false}, {"verify_code", false}, {"sign", false},
    {"paysign", false},   {"key", false},       {"spkey", false},    {"appkey", false},
    {"app_key", false},   {"apikey", false},    {"api_key", false},  {"card", false},
    {"cardno", false},    {"card_no", false},   {"identity", false}, {"deviceid", true},
    {"device_id", true},
};

const SecretKey* secretEntry(std::string_view key) {
    std::string lower(key);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const SecretKey& entry : kSecretKeys) {
        if (entry.contains ? lower.find(entry.name) != std::string::npos : lower == entry.name) return &entry;
    }
    return nullptr;
}

bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsBareValue(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || std::string_view("&;,}])\"'#<>").find(c) != std::string_view::npos;
}

// Scans a text for key-value pairs and writes it out with secret values replaced.
class Redactor {
public:
    explicit Redactor(std::string_view text) : _text(text) {}

    std::string run() {
        while (_at < _text.size()) {
            if (!tryPair()) _out += _text[_at++];
        }
        return std::move(_out);
    }

private:
    // The quote that opens at p: ", ' or an escaped \" (JSON inside a JSON text); "" when none.
    std::string_view quoteAt(std::size_t p) const {
        if (p < _text.size() && (_text[p] == '"' || _text[p] == '\'')) return _text.substr(p, 1);
        if (_text.substr(p, 2) == "\\\"") return _text.substr(p, 2);
        return {};
    }

    std::size_t skipBlanks(std::size_t p) const {
        while (p < _text.size() && isBlank(_text[p])) ++p;
        return p;
    }

    // At a key (bare or quoted) followed by "=" or ":"? Copies the key and separator, then the value
    // redacted when the key is secret. False when no pair starts here.
    bool tryPair() {
        if (_at > 0 && isKeyChar(_text[_at - 1])) return false;
        std::string_view quote = quoteAt(_at);
        std::size_t keyStart = _at + quote.size();
        std::size_t keyEnd = keyStart;
        while (keyEnd < _text.size() && isKeyChar(_text[keyEnd])) ++keyEnd;
        if (keyEnd == keyStart) return false;
        std::size_t after = keyEnd;
        if (!quote.empty()) {
            if (_text.substr(after, quote.size()) != quote) return false;
            after += quote.size();
        }
        std::size_t separator = skipBlanks(after);
        if (separator >= _text.size() || (_text[separator] != '=' && _text[separator] != ':')) {
            copyKey(keyEnd);
            return true;
        }
        const SecretKey* secret = secretEntry(_text.substr(keyStart, keyEnd - keyStart));
        bool colonCounts = !quote.empty() || (secret && secret->contains);
        if (!secret || (_text[separator] == ':' && !colonCounts)) {
            copyKey(keyEnd);
            return true;
        }
        std::size_t valueStart = skipBlanks(separator + 1);
        _out.append(_text.substr(_at, valueStart - _at));
        _at = valueStart;
        redactValue();
        return true;
    }

    void copyKey(std::size_t keyEnd) {
        _out.append(_text.substr(_at, keyEnd - _at));
        _at = keyEnd;
    }

    void redactValue() {
        std::string_view quote = quoteAt(_at);
        if (!quote.empty()) {
            std::size_t end = closingQuote(_at + quote.size(), quote);
            _out.append(quote).append("***");
            _at = end;
            if (_at < _text.size()) {
                _out.append(quote);
                _at += quote.size();
            }
            return;
        }
        std::size_t end = _at;
        while (end < _text.size() && !endsBareValue(_text[end])) ++end;
        if (end > _at) _out += "***";
        _at = end;
    }

    std::size_t closingQuote(std::size_t p, std::string_view quote) const {
        while (p < _text.size()) {
            if (_text.substr(p, quote.size()) == quote) return p;
            p += (quote == "\"" && _text[p] == '\\') ? 2 : 1;
        }
        return _text.size();
    }

    std::string_view _text;
    std::size_t _at = 0;
    std::string _out;
};

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    Log::Sink sink;
};

// Never destroyed, so that objects torn down at exit can still log.
LogState& state() {
    static LogState* shared = new LogState;
    return *shared;
}

std::FILE* openOwnerOnly(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "a");
    if (!file) ::close(descriptor);
    return file;
}

}  // namespace

bool Log::isSecretKey(std::string_view key) { return secretEntry(key) != nullptr; }

std::string Log::redact(std::string_view text) { return Redactor(text).run(); }

std::string Log::excerpt(std::string_view text, std::size_t limit) { return excerpt(text, limit, text.size()); }

std::string Log::excerpt(std::string_view text, std::size_t limit, std::size_t wholeBytes) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
    return std::string(text.substr(0, cut)) + "…(" + std::to_string(wholeBytes) + " bytes)";
}

void Log::write(std::string_view line) {
    std::string clean = redact(line);
    LogState& log = state();
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        if (log.file) {
            std::fprintf(log.file, "%s\n", clean.c_str());
            std::fflush(log.file);
        }
        sink = log.sink;
        if (!sink) std::fprintf(stderr, "%s\n", clean.c_str());
    }
    if (sink) sink(clean);
}

void Log::setFile(const std::string& path) {
    LogState& log = state();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (log.file) std::fclose(log.file);
    log.file = path.empty() ? nullptr : openOwnerOnly(path);
}

void Log::setSink(Sink sink) {
    LogState& log = state();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.sink = std::move(sink);
}

}  // namespace kit
