#pragma once
// SeedOrders: gives a user the seed's orders (shopserver/seed/orders.json): one or more in every
// state, shipped ones with their parcel's steps, and a delivery address when the user has none.
// Used by the runner for its user and by tests; the shop itself never calls it.

namespace shop {

class ShopServer;

class SeedOrders {
public:
    // Does nothing when the user has orders already.
    static void giveTo(ShopServer& server, long long userId);
};

}  // namespace shop
