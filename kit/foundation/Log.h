#pragma once
// The application's log: free-text lines to standard error, optionally also to a file, or to a
// capture sink in tests. Every line is redacted first: the values of secret keys (tokens,
// passwords, SMS codes, signatures, keys, identity-card numbers, device identifiers) become "***"
// wherever they show,
// in addresses ("?token=abc"), in JSON ("token":"abc") and in free text ("token = abc").

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace kit {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void write(std::string_view line);
    // Streams the parts together: Log::print("loaded ", count, " goods").
    template <class... Parts>
    static void print(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        write(line.str());
    }

    static void setFile(const std::string& path);  // appends there too; "" stops
    static void setSink(Sink sink);                // replaces standard error; nullptr restores it

    static std::string redact(std::string_view text);
    // The text when it has at most `limit` bytes; otherwise its start (whole UTF-8 characters)
    // followed by "…(N bytes)", so that a large reply costs the log a few kilobytes.
    static std::string excerpt(std::string_view text, std::size_t limit);
    // The same for a text already cut from a whole of `wholeBytes` bytes, which the note names.
    static std::string excerpt(std::string_view text, std::size_t limit, std::size_t wholeBytes);
    static bool isSecretKey(std::string_view key);
};

}  // namespace kit
