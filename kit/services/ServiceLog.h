#pragma once
// kit::ServiceLog: every call made on the in-process outside services, in the order it was made,
// across all services, so that a test can check a sequence that spans several of them (the
// launch configuration). Thread-safe. Holds secrets as they were passed: never log its contents.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/services/ServiceCall.h"

namespace kit {

class ServiceLog {
public:
    static ServiceLog& shared();

    void record(std::string service, std::string name, Value arguments = Value::dictionary());
    void clear();

    std::vector<ServiceCall> calls() const;
    std::vector<ServiceCall> callsOf(std::string_view service) const;
    std::vector<std::string> keys() const;                       // "push.start", in order
    std::vector<std::string> keysOf(std::string_view service) const;
    std::optional<ServiceCall> last(std::string_view key) const;  // the latest call with that key
    std::size_t count(std::string_view key) const;
    // One line a call, for a failing test's message only (it shows secrets; not for kit::Log).
    std::string describe() const;

private:
    mutable std::mutex _mutex;
    std::vector<ServiceCall> _calls;
};

}  // namespace kit
