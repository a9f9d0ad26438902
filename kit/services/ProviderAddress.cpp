/*
 * Decides whether a payment provider's URL may be asked: any https address with a host, or plain
 * http whose host is exactly a loopback name or address.
 */
#include "kit/services/ProviderAddress.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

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
    // A user part before '@' leaves the host empty, which refuses even an https address.
    if (authority.find('@') != std::string::npos) return {};  // no credentials in a payment address
    if (!authority.empty() && authority.front() == '[') return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

}  // namespace

bool ProviderAddress::isTrusted(const std::string& url) {
    std::string address = lower(url);
    if (address.rfind("https://", 0) == 0) return !hostOf(address).empty();
    if (address.rfind("http://", 0) != 0) return false;
    std::string host = hostOf(address);
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

}  // namespace kit
