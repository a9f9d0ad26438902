/*
 * Keeps one process-wide time-out for httpSend and wraps the upper-case MD5 and the raw XML POST
 * used by the WeChat Pay code.
 */
#include "ordering/WXUtil.h"

#include <atomic>

#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"
#include "kit/services/ProviderAddress.h"

namespace kelvora {

namespace {

constexpr double kDefaultTimeoutSeconds = 5;
// Shared by every httpSend call; atomic, so a read and a write from different threads do not race.
std::atomic<double> gTimeoutSeconds{kDefaultTimeoutSeconds};

}  // namespace

std::string WXUtil::md5(const std::string& text) { return kit::ParameterSignature::md5Upper(text); }

double WXUtil::timeoutSeconds() { return gTimeoutSeconds; }

// A zero, negative or NaN value fails the test and resets the time-out to 5 seconds.
void WXUtil::setTimeoutSeconds(double seconds) { gTimeoutSeconds = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }

void WXUtil::httpSend(const std::string& url, const std::string& method, const std::string& body, Reply done) {
    // A refused address ends the call at once: done runs, with nothing, before httpSend returns.
    if (!kit::ProviderAddress::isTrusted(url)) {
        kit::Log::write("wxpay: the unified-order address is neither https nor loopback; not sent");
        return done(std::nullopt);
    }
    kit::HttpRequest request = kit::HttpRequest::rawPost(url, body, "text/xml");
    request.method = method;
    request.headers.emplace_back("charset", "UTF-8");
    // Read once for each request, so a later setTimeoutSeconds leaves a request already sent
    // unchanged.
    request.timeoutSeconds = timeoutSeconds();
    kit::HttpClient::shared().send(std::move(request), [done = std::move(done)](const kit::HttpResponse& response) {
        done(response.received() ? std::optional<std::string>(response.text()) : std::nullopt);
    });
}

}  // namespace kelvora
