#pragma once
// LocalRoute: a call between the shop and the providers' stand-ins that live in this server (a
// notice to the shop's notify route, the shop's trade or order query), made in process. It never
// goes through the listening socket, so it neither waits for client admission nor counts against
// the connection cap of the loopback address, which clients share.

#include <optional>
#include <string>

#include "shopserver/BoundedPost.h"

namespace shop {

class ShopServer;
struct ShopResources;

class LocalRoute {
public:
    // The route's answer to a POST of the body, or nothing when no such route is registered or
    // its handler fails. The route is served as a client's request would be: by the server's resources,
    // its actions reaching the server itself.
    static std::optional<BoundedPost::Answer> post(ShopServer& server, const ShopResources& resources,
                                                   const std::string& path, const std::string& body,
                                                   const std::string& contentType);
};

}  // namespace shop
