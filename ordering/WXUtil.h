#pragma once
// WXUtil: the MD5 text and the synchronous POST of the WeChat Pay unified order.

#include <optional>
#include <string>

namespace kelvora {

class WXUtil {
public:
    // MD5 of the text's UTF-8 bytes (up to a NUL), 32 upper-case hexadecimal digits.
    static std::string md5(const std::string& text);
    // Sends the body to the address (Content-Type "text/xml", charset UTF-8) on the calling
    // thread and gives the reply bytes whatever the HTTP status; nothing on a transport failure or
    // time-out, or for an http:// address off the loopback (only HTTPS peers are trusted, and
    // they are verified).
    static std::optional<std::string> httpSend(const std::string& url, const std::string& method,
                                               const std::string& body);
    // How long httpSend waits; tests shorten it.
    static double timeoutSeconds();
    static void setTimeoutSeconds(double seconds);
    static bool isTrustedAddress(const std::string& url);
};

}  // namespace kelvora
