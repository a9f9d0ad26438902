#pragma once
// WXUtil: the MD5 text and the POST of the WeChat Pay unified order.

#include <functional>
#include <optional>
#include <string>

namespace kelvora {

class WXUtil {
public:
    // MD5 of the text's UTF-8 bytes (up to a NUL), 32 upper-case hexadecimal digits.
    static std::string md5(const std::string& text);
    using Reply = std::function<void(const std::optional<std::string>& reply)>;
    // Sends the body to the address (Content-Type "text/xml", charset UTF-8) on the HTTP client's
    // worker, so that a slow provider holds no screen, and hands `done` the reply bytes on the
    // main loop whatever the HTTP status; nothing on a transport failure or time-out, and nothing
    // at once for an http:// address off the loopback (only HTTPS peers are trusted, and they are
    // verified).
    static void httpSend(const std::string& url, const std::string& method, const std::string& body, Reply done);
    // How long httpSend waits; tests shorten it.
    static double timeoutSeconds();
    static void setTimeoutSeconds(double seconds);
};

}  // namespace kelvora
