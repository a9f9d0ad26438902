/*
 * Keeps an order's parcel in two tables: order_shipping holds one row per order with the carrier,
 * tracking code and shipping time, and order_logistics holds its numbered steps. ship() runs
 * inside one transaction: it moves a paid order to shipped, writes the shipping row and appends
 * each step of the fixed journey, each at shippedAt plus that step's hours. steps() reads the
 * steps back newest first with formatted times, and latestStep() takes the first of them.
 */
#include "shopserver/actions/Logistics.h"

#include <cstdio>

#include "kit/foundation/Date.h"
#include "shopserver/Database.h"
#include "shopserver/actions/OrderState.h"

namespace shop {

namespace {

// The carrier's steps from the hand-over to the arrival, hours after the shipment.
struct Step {
    const char* context;
    int hours;
};

// Five steps in order of time; a shipment at time T records them at T, T+6h, T+20h, T+26h and
// T+29h, so later steps can carry times after the request.
constexpr Step kJourney[] = {
    {"【深圳市】顺丰速运 已收取快件", 0},
    {"【深圳市】快件已从深圳转运中心发出，准备发往上海转运中心", 6},
    {"【上海市】快件已到达上海转运中心", 20},
    {"【上海市】快件正在派送中，派送员：王师傅，电话：13900001111", 26},
    {"【上海市】快件已签收，签收人：本人，感谢使用顺丰速运，期待再次为您服务", 29},
};

std::string timeText(long long seconds) { return kit::Date::format(static_cast<double>(seconds), "yyyy-MM-dd HH:mm:ss"); }

}  // namespace

kit::Value Logistics::steps(long long orderId) const {
    kit::Value steps = kit::Value::array();
    const kit::Value rows =
        _db.query("SELECT context, happened_at FROM order_logistics WHERE order_id = ? ORDER BY seq DESC", {orderId});
    for (const kit::Value& row : rows.items()) {
        steps.append(kit::Value::dictionary(
            {{"context", row["context"].stringValue()}, {"time", timeText(row["happened_at"].integerValue())}}));
    }
    return steps;
}

kit::Value Logistics::latestStep(long long orderId) const {
    kit::Value all = steps(orderId);
    // No steps gives the default Value, which callers read as nil.
    return all.count() > 0 ? all[0] : kit::Value();
}

kit::Value Logistics::shipping(long long orderId) const {
    return _db.queryOne("SELECT carrier, ship_code, shipped_at FROM order_shipping WHERE order_id = ?", {orderId});
}

void Logistics::addStep(long long orderId, const std::string& context, long long happenedAt) {
    // seq is one more than the order's highest seq, or 1 for its first step, so steps keep the
    // order in which they were added.
    _db.run("INSERT INTO order_logistics (order_id, seq, context, happened_at) VALUES (?, "
            "(SELECT COALESCE(MAX(seq), 0) + 1 FROM order_logistics WHERE order_id = ?), ?, ?)",
            {orderId, orderId, context, happenedAt});
}

bool Logistics::ship(long long orderId, long long shippedAt) {
    bool shipped = false;
    _db.transaction([&] {
        // The conditional update changes one row only when the order exists and is still paid;
        // otherwise nothing is written and ship returns false, so shipping the same order twice
        // fails the second time.
        if (_db.run("UPDATE orders SET state = ? WHERE id = ? AND state = ?", {kOrderShipped, orderId, kOrderPaid}) != 1) {
            return;
        }
        char code[24];
        // Tracking code is "SF" plus ten digits of 3300000000 + orderId: order 42 gives
        // "SF3300000042".
        std::snprintf(code, sizeof code, "SF%010lld", 3300000000LL + orderId);
        // INSERT OR REPLACE keeps at most one shipping row per order.
        _db.run("INSERT OR REPLACE INTO order_shipping (order_id, carrier, ship_code, shipped_at) VALUES (?, ?, ?, ?)",
                {orderId, carrier, code, shippedAt});
        for (const Step& step : kJourney) addStep(orderId, step.context, shippedAt + step.hours * 3600LL);
        shipped = true;
    });
    return shipped;
}

}  // namespace shop
