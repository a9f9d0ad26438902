#pragma once
// A failure reported by SQLite, with its message.

#include <stdexcept>
#include <string>

namespace shop {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace shop
