#pragma once
// BoundedPost: a payment provider's call to a merchant or a merchant's to its provider: one POST
// to an http:// address, no redirects, whose whole exchange (connecting, sending, the answer's
// every byte) ends within a deadline, and whose answer is cut off past a small size. A peer that
// trickles its answer cannot hold the calling worker longer than the deadline.

#include <optional>
#include <string>

namespace shop {

class BoundedPost {
public:
    struct Answer {
        long status = 0;
        std::string body;
    };
    static constexpr int kDefaultMilliseconds = 4000;
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    explicit BoundedPost(int totalMilliseconds = kDefaultMilliseconds) : _totalMilliseconds(totalMilliseconds) {}

    // The answer, or nothing when the address is not http://, the exchange fails, outlasts the
    // deadline or answers more than kMaxAnswerBytes.
    std::optional<Answer> send(const std::string& url, const std::string& body, const std::string& contentType) const;

private:
    int _totalMilliseconds;
};

}  // namespace shop
