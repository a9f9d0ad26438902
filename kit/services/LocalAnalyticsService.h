#pragma once
// The in-process analytics service: records every call in the ServiceLog under "analytics" and
// keeps what the analytics server would count: visits and time per page, events with attributes.

#include <map>
#include <vector>

#include "kit/services/AnalyticsService.h"

namespace kit {

class LocalAnalyticsService : public AnalyticsService {
public:
    struct PageVisit {
        std::string page;
        double seconds = 0;  // on the run loop's clock
    };

    void setLogEnabled(bool enabled) override;
    void start(const std::string& appKey, int reportPolicy, const std::string& channel) override;
    void beginLogPageView(const std::string& page) override;
    void endLogPageView(const std::string& page) override;
    void event(const std::string& eventId, const Value& attributes) override;

    bool isStarted() const { return !_appKey.empty(); }
    const std::string& channel() const { return _channel; }
    int reportPolicy() const { return _reportPolicy; }
    bool logEnabled() const { return _logEnabled; }
    bool isPageOpen(const std::string& page) const { return _openPages.count(page) > 0; }
    const std::vector<PageVisit>& visits() const { return _visits; }  // ended visits, in order
    std::vector<Value> events(const std::string& eventId) const;      // the attributes of each

private:
    std::string _appKey;
    std::string _channel;
    int _reportPolicy = 0;
    bool _logEnabled = false;
    std::map<std::string, double> _openPages;  // page -> begin time
    std::vector<PageVisit> _visits;
    std::vector<std::pair<std::string, Value>> _events;
};

}  // namespace kit
