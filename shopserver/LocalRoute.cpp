/*
 * Serves a POST to a registered route in process and turns its Reply into a status and body.
 */
#include "shopserver/LocalRoute.h"

#include <exception>

#include "kit/foundation/Log.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopResources.h"

namespace shop {

std::optional<BoundedPost::Answer> LocalRoute::post(ShopServer& server, const ShopResources& resources,
                                                    const std::string& path, const std::string& body,
                                                    const std::string& contentType) {
    std::optional<Handler> handler = resources.registry.route("POST", path);
    if (!handler) return std::nullopt;
    try {
        // The request has an empty query and carries only the Content-Type header, as a posted
        // body would.
        Request request(server, resources, "POST", path, kit::Value::dictionary(), {},
                        {{"Content-Type", contentType}}, body);
        Reply reply = (*handler)(request);
        return BoundedPost::Answer{reply.httpStatus(), reply.body()};
    } catch (const std::exception& error) {
        kit::Log::print("shop: the local call to ", path, " failed: ", error.what());
        return std::nullopt;
    }
}

}  // namespace shop
