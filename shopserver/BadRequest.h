#pragma once
// A request the server refuses with a message for the client: a parameter that is not what the
// action expects. The dispatcher answers it with status 400 and the message.

#include <stdexcept>
#include <string>

namespace shop {

class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace shop
