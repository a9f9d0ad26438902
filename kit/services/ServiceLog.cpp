/*
 * Keeps one process-wide list of recorded service calls, in order, behind a mutex. Every query
 * copies the list under the lock, then filters, counts or formats that copy without holding the
 * lock.
 */
#include "kit/services/ServiceLog.h"

namespace kit {

ServiceLog& ServiceLog::shared() {
    static ServiceLog* log = new ServiceLog;  // never destroyed: services may record at exit
    return *log;
}

void ServiceLog::record(std::string service, std::string name, Value arguments) {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.push_back({std::move(service), std::move(name), std::move(arguments)});
}

void ServiceLog::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

std::vector<ServiceCall> ServiceLog::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // A copy, so a caller can read it while services keep recording on other threads.
    return _calls;
}

std::vector<ServiceCall> ServiceLog::callsOf(std::string_view service) const {
    std::vector<ServiceCall> found;
    // calls() returns a fresh copy, so its entries can be moved out; calls recorded meanwhile are
    // not in the result.
    for (ServiceCall& call : calls()) {
        if (call.service == service) found.push_back(std::move(call));
    }
    return found;
}

std::vector<std::string> ServiceLog::keys() const {
    std::vector<std::string> found;
    for (const ServiceCall& call : calls()) found.push_back(call.key());
    return found;
}

std::vector<std::string> ServiceLog::keysOf(std::string_view service) const {
    std::vector<std::string> found;
    for (const ServiceCall& call : callsOf(service)) found.push_back(call.key());
    return found;
}

std::optional<ServiceCall> ServiceLog::last(std::string_view key) const {
    std::vector<ServiceCall> all = calls();
    // Searched from the newest end so the latest matching call is the one returned.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->key() == key) return *it;
    }
    return std::nullopt;
}

std::size_t ServiceLog::count(std::string_view key) const {
    std::size_t n = 0;
    for (const ServiceCall& call : calls()) n += call.key() == key ? 1 : 0;
    return n;
}

std::string ServiceLog::describe() const {
    std::string text;
    // One line per call, arguments printed with any secrets; an empty log gives empty text.
    for (const ServiceCall& call : calls()) text += call.key() + " " + call.arguments.description() + "\n";
    return text;
}

}  // namespace kit
