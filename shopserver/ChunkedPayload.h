#pragma once
// Follows a chunked body's framing as its bytes are read, to tell the payload from the framing: a
// chunked body is bounded by what it carries, so the same form is admitted however it is cut into
// chunks. Sizes are read as the HTTP library reads them (hexadecimal, by strtoul), so both agree
// on where each chunk ends. A size line or trailer past its small bound is malformed.

#include <cstddef>
#include <optional>
#include <string>

namespace shop {

class ChunkedPayload {
public:
    // The payload bytes among the body's next `count` bytes; nothing when the framing is malformed.
    std::optional<std::size_t> feed(const char* bytes, std::size_t count);

private:
    enum class State { SizeLine, Data, DataEnd, Trailer, Done };

    bool endLine();

    State _state = State::SizeLine;
    std::string _line;
    std::size_t _trailerBytes = 0;
    unsigned long long _dataLeft = 0;
};

}  // namespace shop
