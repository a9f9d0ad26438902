#pragma once
// The analytics service client: started with the application key, a report policy and a
// channel; counts page visits (begin and end of a named page) and events with attributes.

#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void setLogEnabled(bool enabled) = 0;
    virtual void start(const std::string& appKey, int reportPolicy, const std::string& channel) = 0;
    virtual void beginLogPageView(const std::string& page) = 0;
    virtual void endLogPageView(const std::string& page) = 0;
    virtual void event(const std::string& eventId, const Value& attributes = Value::dictionary()) = 0;
};

}  // namespace kit
