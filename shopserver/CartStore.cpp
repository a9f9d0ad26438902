/*
 * Keeps each user's cart as rows of the cart table, one row per user and goods variant, read and
 * written through the shared Database. add is the only method that runs several statements under
 * one transaction: it reads the current quantity, lets the caller's check judge the new total, and
 * only then rewrites the row. lines and lastLineOf both rely on row ids to order lines by when
 * they were added.
 */
#include "shopserver/CartStore.h"

#include "shopserver/Database.h"

namespace shop {

long long CartStore::quantityOf(long long userId, const std::string& goodsId) const {
    return _db.queryOne("SELECT num FROM cart WHERE user_id = ? AND goods_id = ?", {userId, goodsId})["num"]
        .integerValue();
}

std::optional<std::string> CartStore::add(long long userId, const std::string& goodsId, long long num,
                                          const TotalCheck& check) {
    std::optional<std::string> refusal;
    _db.transaction([&] {
        // The check sees the line's sum, not the amount being added: with 2 already in the cart
        // and num 3, check(5) decides.
        long long total = quantityOf(userId, goodsId) + num;
        refusal = check(total);
        // Returning early from the work still commits, but nothing has been written, so the cart
        // is left as it was and the refusal goes back to the caller.
        if (refusal) return;
        // The row is deleted and inserted anew rather than updated, so it takes a fresh id and the
        // id order in lines and lastLineOf counts it as the line added last.
        _db.run("DELETE FROM cart WHERE user_id = ? AND goods_id = ?", {userId, goodsId});
        _db.run("INSERT INTO cart (user_id, goods_id, num) VALUES (?, ?, ?)", {userId, goodsId, total});
    });
    return refusal;
}

long long CartStore::totalQuantity(long long userId) const {
    // COALESCE turns the NULL that SUM gives over no rows into 0, so an empty cart answers 0.
    return _db.queryOne("SELECT COALESCE(SUM(num), 0) AS total FROM cart WHERE user_id = ?", {userId})["total"]
        .integerValue();
}

kit::Value CartStore::lines(long long userId) const {
    return _db.query("SELECT goods_id, num, selected FROM cart WHERE user_id = ? ORDER BY id", {userId});
}

bool CartStore::setSelected(long long userId, const std::string& goodsId, bool selected) {
    // run answers SQLite's changed-row count, so more than zero means a row matched this user and
    // variant.
    return _db.run("UPDATE cart SET selected = ? WHERE user_id = ? AND goods_id = ?", {selected ? 1 : 0, userId, goodsId}) > 0;
}

bool CartStore::setQuantity(long long userId, const std::string& goodsId, long long num) {
    return _db.run("UPDATE cart SET num = ? WHERE user_id = ? AND goods_id = ?", {num, userId, goodsId}) > 0;
}

bool CartStore::remove(long long userId, const std::string& goodsId) {
    return _db.run("DELETE FROM cart WHERE user_id = ? AND goods_id = ?", {userId, goodsId}) > 0;
}

kit::Value CartStore::lastLineOf(long long userId, const kit::Value& variantIds) const {
    // Lines come newest first and the outer loop walks them, so the first match is the most
    // recently added variant: with lines a then b and variants {a, b}, b is answered.
    kit::Value lines = _db.query("SELECT goods_id, num FROM cart WHERE user_id = ? ORDER BY id DESC", {userId});
    for (const kit::Value& line : lines.items()) {
        for (const kit::Value& id : variantIds.items()) {
            if (line["goods_id"].stringValue() == id.stringValue()) return line;
        }
    }
    return {};
}

}  // namespace shop
