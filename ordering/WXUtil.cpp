#include "ordering/WXUtil.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"

namespace kelvora {

namespace {

constexpr double kDefaultTimeoutSeconds = 5;
std::atomic<double> gTimeoutSeconds{kDefaultTimeoutSeconds};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The host of "scheme://host[:port]/...", brackets of an IPv6 address removed.
std::string hostOf(const std::string& url) {
    std::size_t start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string authority = url.substr(start, end - start);
    if (authority.find('@') != std::string::npos) return {};  // no credentials in a payment address
    if (!authority.empty() && authority.front() == '[') return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

}  // namespace

std::string WXUtil::md5(const std::string& text) { return kit::ParameterSignature::md5Upper(text); }

double WXUtil::timeoutSeconds() { return gTimeoutSeconds; }

void WXUtil::setTimeoutSeconds(double seconds) { gTimeoutSeconds = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }

bool WXUtil::isTrustedAddress(const std::string& url) {
    std::string address = lower(url);
    if (address.rfind("https://", 0) == 0) return !hostOf(address).empty();
    if (address.rfind("http://", 0) != 0) return false;
    std::string host = hostOf(address);
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

void WXUtil::httpSend(const std::string& url, const std::string& method, const std::string& body, Reply done) {
    if (!isTrustedAddress(url)) {
        kit::Log::write("wxpay: the unified-order address is neither https nor loopback; not sent");
        return done(std::nullopt);
    }
    kit::HttpRequest request = kit::HttpRequest::rawPost(url, body, "text/xml");
    request.method = method;
    request.headers.emplace_back("charset", "UTF-8");
    request.timeoutSeconds = timeoutSeconds();
    kit::HttpClient::shared().send(std::move(request), [done = std::move(done)](const kit::HttpResponse& response) {
        done(response.received() ? std::optional<std::string>(response.text()) : std::nullopt);
    });
}

}  // namespace kelvora
