#pragma once
// Tells who sends an upload from its head alone, before any of its body is read: the token in the
// address's query (the application sends it there as well as in the form) names a logged-in
// shopper, or the query names the first social login's action, the one upload made before a
// login. Anyone else is nobody the shop knows. The form's own fields cannot count: they come with
// the body.

#include <string_view>

#include "shopserver/BodyBudget.h"

namespace httplib {
struct Request;
}

namespace shop {

class ShopServer;

class UploadGate {
public:
    // The action whose picture may come before a login.
    static constexpr std::string_view kSignInAction = "user.thirdLogin";

    explicit UploadGate(ShopServer& server) : _server(server) {}

    Uploader uploaderOf(const httplib::Request& head) const;

private:
    ShopServer& _server;
};

}  // namespace shop
