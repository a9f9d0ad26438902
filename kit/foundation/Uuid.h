#pragma once
// Random (version 4) UUIDs from OpenSSL's generator.

#include <string>

namespace kit {

class Uuid {
public:
    // 36 characters, upper case, 8-4-4-4-12 ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
    static std::string random();
};

}  // namespace kit
