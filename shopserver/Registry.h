#pragma once
// The table of what the server answers. Actions are the values of `c` on "/index.php"; routes are
// other paths (a payment provider's endpoint, a web page). Each file of shopserver/actions fills
// its part of the table (see actions/ActionGroups.cpp). Safe to use from any thread.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shopserver/Reply.h"
#include "shopserver/Request.h"

namespace shop {

using Handler = std::function<Reply(Request&)>;

enum class Access {
    Anyone,
    UserOnly,  // answered {"status":402,"errmsg":"请先登录"} when the token has no user
};

// Whether an answer may be given again to the same request while the data stays as it was: only
// for reads whose answer follows from the request, the database and the catalogue alone.
enum class Caching {
    None,
    UntilDataChanges,
};

struct Action {
    Handler handler;
    Access access = Access::Anyone;
    Caching caching = Caching::None;
};

class Registry {
public:
    // A later registration of the same name replaces the earlier one.
    void addAction(std::string name, Handler handler, Access access = Access::Anyone,
                   Caching caching = Caching::None);
    std::optional<Action> action(std::string_view name) const;

    // An exact path such as "/pay/unifiedorder", for "GET" or "POST".
    void addRoute(std::string method, std::string path, Handler handler);
    std::optional<Handler> route(std::string_view method, std::string_view path) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, Action, std::less<>> _actions;
    std::map<std::string, Handler, std::less<>> _routes;  // "METHOD path"
};

}  // namespace shop
