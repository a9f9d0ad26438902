#pragma once
// One call an application made on an outside service, as the in-process services record it:
// the service ("push"), the operation ("start") and its arguments as a dictionary. Arguments may
// hold secrets (keys, tokens): a call is for tests to read and is never written to kit::Log.

#include <string>

#include "kit/foundation/Value.h"

namespace kit {

struct ServiceCall {
    std::string service;
    std::string name;
    Value arguments;

    std::string key() const { return service + "." + name; }  // "push.start"
    Value argument(std::string_view argumentName) const { return arguments[argumentName]; }
};

}  // namespace kit
