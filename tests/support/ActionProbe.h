#pragma once
// ActionProbe: wraps one action of the test shop server. It records the parameters of every
// request, can answer in place of the action (a reply of the wrong shape, a failure) and can hold
// requests back until released, letting other requests through meanwhile (a late reply).
//
//   ActionProbe probe(server, "goods.getAllChoose");
//   probe.holdWhen([](const kit::Value& p) { return p["page"].intValue() == 2; });
//   ... probe.release();

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "shopserver/Reply.h"
#include "shopserver/ShopServer.h"

class ActionProbe {
public:
    using Match = std::function<bool(const kit::Value& params)>;
    using Answer = std::function<std::optional<shop::Reply>(const kit::Value& params)>;

    ActionProbe(shop::ShopServer& server, const std::string& action);
    ~ActionProbe();

    // Parameters of every request so far, in arrival order.
    std::vector<kit::Value> requests() const;
    std::size_t count() const;
    kit::Value last() const;
    // Requests that match wait until release() (or until the probe goes); one still waiting after
    // 60 s goes on, as a failure of the test, so that a server stopped meanwhile never waits on it.
    void holdWhen(Match match);
    void release();
    // An answer given in place of the action's own whenever it returns one.
    void answerWith(Answer answer);

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable released;
        std::vector<kit::Value> requests;
        Match hold;
        Answer answer;
        long long releases = 0;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};
