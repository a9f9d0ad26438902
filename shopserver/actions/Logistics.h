#pragma once
// Logistics: the parcel of an order: carrier, tracking number and the carrier's steps. A paid
// order has one step (waiting for the shipment); ship() hands it to the carrier and records the
// steps up to its arrival, as the local server's stand-in for a carrier.

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Database;

class Logistics {
public:
    static constexpr const char* carrier = "顺丰速运";

    explicit Logistics(Database& db) : _db(db) {}

    // The steps, newest first: [{context, time}] with times as "yyyy-MM-dd HH:mm:ss".
    kit::Value steps(long long orderId) const;
    kit::Value latestStep(long long orderId) const;  // nil when there is none
    // {carrier, ship_code, shipped_at} or nil before the shipment.
    kit::Value shipping(long long orderId) const;

    void addStep(long long orderId, const std::string& context, long long happenedAt);
    // Moves a paid order to shipped with its carrier and the steps to its arrival. False when the
    // order is not paid.
    bool ship(long long orderId, long long shippedAt);

private:
    Database& _db;
};

}  // namespace shop
