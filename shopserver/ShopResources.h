#pragma once
// The resources of the shop server that serve a request beneath its actions: the database, the
// catalogue, the pictures, the actions and routes, the kept answers. The server hands them to its
// dispatcher and to each Request, so that neither needs the server itself; an action reaches the
// rest of the server through Request::server().

#include <atomic>
#include <functional>
#include <string>

namespace shop {

class Catalogue;
class DatabasePool;
class PictureStore;
class Registry;
class ReplyCache;

struct ShopResources {
    DatabasePool& databases;
    Catalogue& catalogue;
    PictureStore& pictures;
    Registry& registry;
    ReplyCache& replies;
    // Requests naming an action received so far.
    std::atomic<long long>& actionRequests;
    // "http://HOST:PORT/", known once the server listens.
    std::function<std::string()> baseAddress;
};

}  // namespace shop
