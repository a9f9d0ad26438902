#pragma once
// OnceLoadedList: the load of the account's plain lists (followed stores, messages, questions):
// one request when the screen's view loads (cache on, no HUD text), whose `list` is appended to
// the screen's records; a `list` that is missing or not an array appends nothing.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class OnceLoadedList {
public:
    // Sends the action; `appended` runs on the main loop after the records were appended to
    // `records` (an array the caller keeps), while `owner` lives.
    static void load(const std::string& action, const std::weak_ptr<void>& owner, kit::Value records,
                     std::function<void()> appended);
    static void append(kit::Value& records, const kit::Value& list);
};

}  // namespace kelvora
