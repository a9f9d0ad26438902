/*
 * Keeps analytics calls in memory after logging each one to the ServiceLog. start stores its
 * settings, page begins and ends pair up by page name into timed visits on the main run loop's
 * clock, and events keep their attributes in call order for lookup by id.
 */
#include "kit/services/LocalAnalyticsService.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/ServiceLog.h"

namespace kit {
namespace {

void record(std::string name, Value arguments) {
    ServiceLog::shared().record("analytics", std::move(name), std::move(arguments));
}

}  // namespace

void LocalAnalyticsService::setLogEnabled(bool enabled) {
    record("setLogEnabled", Value::dictionary({{"enabled", enabled}}));
    _logEnabled = enabled;
}

void LocalAnalyticsService::start(const std::string& appKey, int reportPolicy, const std::string& channel) {
    record("start", Value::dictionary({{"appKey", appKey}, {"reportPolicy", reportPolicy}, {"channel", channel}}));
    _appKey = appKey;
    _reportPolicy = reportPolicy;
    _channel = channel;
}

void LocalAnalyticsService::beginLogPageView(const std::string& page) {
    record("beginLogPageView", Value::dictionary({{"page", page}}));
    // A second begin for a page that is already open restarts its timer, so each page has at most
    // one open visit.
    _openPages[page] = RunLoop::main().now();
}

// An end without a begin counts no visit, as the analytics server would drop it.
void LocalAnalyticsService::endLogPageView(const std::string& page) {
    record("endLogPageView", Value::dictionary({{"page", page}}));
    auto open = _openPages.find(page);
    if (open == _openPages.end()) {
        if (_logEnabled) Log::print("analytics: page end without a begin: ", page);
        return;
    }
    // The visit runs from the latest begin to now, in run-loop seconds. Erasing the page afterward
    // means a second end counts nothing.
    _visits.push_back({page, RunLoop::main().now() - open->second});
    _openPages.erase(open);
}

void LocalAnalyticsService::event(const std::string& eventId, const Value& attributes) {
    record("event", Value::dictionary({{"eventId", eventId}, {"attributes", attributes.copy()}}));
    _events.emplace_back(eventId, attributes.copy());
}

std::vector<Value> LocalAnalyticsService::events(const std::string& eventId) const {
    std::vector<Value> found;
    for (const auto& [id, attributes] : _events) {
        if (id == eventId) found.push_back(attributes);
    }
    return found;
}

}  // namespace kit
