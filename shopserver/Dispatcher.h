#pragma once
// Connects the HTTP server to the registry: "/index.php" to the action named by `c`, "/images/"
// to the picture store, every other path to the registered routes. Answers of actions registered
// as cacheable are given again from the server's reply cache while the data stays as it was.

#include <string>

#include "shopserver/ReplyCache.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace shop {

class ShopServer;
class Request;
class Reply;
struct Action;
struct ShopResources;

class Dispatcher {
public:
    // The server is handed to each request for its actions; its resources serve the request here.
    Dispatcher(ShopServer& server, const ShopResources& resources) : _server(server), _resources(resources) {}
    void install(httplib::Server& http);

private:
    void answerAction(const httplib::Request& in, httplib::Response& out);
    void answerPicture(const httplib::Request& in, httplib::Response& out);
    void answerRoute(const httplib::Request& in, httplib::Response& out);
    Reply runAction(const httplib::Request& in);
    Reply perform(const std::string& name, const Action& action, const httplib::Request& in,
                  ReplyCache::ReadNames* read = nullptr);
    Request makeRequest(const httplib::Request& in);
    static void write(const Reply& reply, httplib::Response& out);

    ShopServer& _server;
    const ShopResources& _resources;
};

}  // namespace shop
