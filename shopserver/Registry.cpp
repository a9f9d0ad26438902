/*
 * Holds actions by name and routes by method plus path in two maps, each read and written under
 * one mutex.
 */
#include "shopserver/Registry.h"

namespace shop {

namespace {

std::string routeKey(std::string_view method, std::string_view path) {
    // "GET" and "/pay/unifiedorder" give the key "GET /pay/unifiedorder".
    return std::string(method) + " " + std::string(path);
}

}  // namespace

void Registry::addAction(std::string name, Handler handler, Access access, Caching caching) {
    std::lock_guard lock(_mutex);
    _actions[std::move(name)] = Action{std::move(handler), access, caching};
}

std::optional<Action> Registry::action(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto found = _actions.find(name);
    if (found == _actions.end()) return std::nullopt;
    // Returns a copy, so the caller runs the handler outside the lock.
    return found->second;
}

void Registry::addRoute(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[routeKey(method, path)] = std::move(handler);
}

std::optional<Handler> Registry::route(std::string_view method, std::string_view path) const {
    std::lock_guard lock(_mutex);
    auto found = _routes.find(routeKey(method, path));
    if (found == _routes.end()) return std::nullopt;
    return found->second;
}

}  // namespace shop
