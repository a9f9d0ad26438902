#include "shopserver/ChunkedPayload.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace shop {

namespace {

// A size line holds the size and perhaps an extension; trailers are a few short headers.
constexpr std::size_t kMaxSizeLineBytes = 256;
constexpr std::size_t kMaxTrailerBytes = 8 * 1024;

}  // namespace

std::optional<std::size_t> ChunkedPayload::feed(const char* bytes, std::size_t count) {
    std::size_t payload = 0;
    for (std::size_t i = 0; i < count;) {
        if (_state == State::Data) {
            std::size_t taken = static_cast<std::size_t>(std::min<unsigned long long>(_dataLeft, count - i));
            payload += taken;
            i += taken;
            if ((_dataLeft -= taken) == 0) _state = State::DataEnd;
            continue;
        }
        if (_state == State::Done) return std::nullopt;  // nothing follows a body's end
        char byte = bytes[i++];
        if (_state == State::Trailer && ++_trailerBytes > kMaxTrailerBytes) return std::nullopt;
        if (byte != '\n') {
            if (_line.size() >= (_state == State::Trailer ? kMaxTrailerBytes : kMaxSizeLineBytes)) return std::nullopt;
            _line += byte;
            continue;
        }
        if (!endLine()) return std::nullopt;
    }
    return payload;
}

// A line of framing has ended: a chunk's size, the end of a chunk's data, or a trailer.
bool ChunkedPayload::endLine() {
    std::string line = std::exchange(_line, {});
    if (!line.empty() && line.back() == '\r') line.pop_back();
    switch (_state) {
        case State::SizeLine: {
            // A size that is no number reads as 0, as the library reads it (and then refuses it).
            _dataLeft = std::strtoull(line.c_str(), nullptr, 16);
            _state = _dataLeft == 0 ? State::Trailer : State::Data;
            return true;
        }
        case State::DataEnd:
            _state = State::SizeLine;
            return line.empty();
        case State::Trailer:
            if (line.empty()) _state = State::Done;
            return true;
        default:
            return false;
    }
}

}  // namespace shop
