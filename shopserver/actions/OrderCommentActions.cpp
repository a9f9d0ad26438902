// The comments on the goods of a received order (order.orderCommentlist): the goods with their
// comment state (`oid`), the lines of one goods (`oid`, `gid`), the comment's text (`action`
// "submit", `type` "1") and its photos, one multipart POST each (`type` "2", file part "images").
// A photo must decode and stay within its size; it is kept on disk and served under /images.

#include <limits>

#include "shopserver/Database.h"
#include "shopserver/PictureStore.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/StoredPicture.h"
#include "shopserver/actions/OrderState.h"
#include "shopserver/actions/UserOrders.h"

namespace shop {

namespace {

constexpr long long kMaxId = std::numeric_limits<int>::max();
constexpr std::size_t kMaxPhotoBytes = 5 * 1024 * 1024;
constexpr long long kMaxPhotos = 5;
constexpr const char* kTooManyPhotos = "最多上传5张图片";

struct CommentTarget {
    long long orderId = 0;
    std::string goodsId;
};

bool isCommented(Database& db, const CommentTarget& target) {
    return !db.queryOne("SELECT 1 FROM order_comments WHERE order_id = ? AND goods_id = ?",
                        {target.orderId, target.goodsId})
                .isNil();
}

kit::Value goodsOfOrder(Request& q, UserOrders& orders, long long orderId) {
    kit::Value goods = kit::Value::array();
    const kit::Value lines = orders.goodsLines(orderId);
    for (const kit::Value& line : lines.items()) {
        bool commented = isCommented(q.db(), {orderId, line["goods_id"].stringValue()});
        goods.append(kit::Value::dictionary({{"goods_id", line["goods_id"]},
                                             {"goods_image", line["goods_image"]},
                                             {"goods_name", line["goods_name"]},
                                             {"goods_spec", line["goods_spec"]},
                                             {"evaluation_state", commented ? 1 : 0}}));
    }
    return goods;
}

kit::Value linesOfGoods(UserOrders& orders, const CommentTarget& target) {
    kit::Value lines = kit::Value::array();
    const kit::Value all = orders.goodsLines(target.orderId);
    for (const kit::Value& line : all.items()) {
        if (line["goods_id"].stringValue() == target.goodsId) lines.append(line);
    }
    return lines;
}

long long photoCount(Database& db, const CommentTarget& target) {
    return db.queryOne("SELECT COUNT(*) AS n FROM order_comment_photos WHERE order_id = ? AND goods_id = ?",
                       {target.orderId, target.goodsId})["n"].integerValue();
}

Reply submitText(Request& q, UserOrders& orders, const CommentTarget& target) {
    std::string text = q.text("text");
    if (text.empty()) return Reply::failure(400, "评价内容不能为空");
    // The key refuses a second comment sent together with the first, which passed no check yet.
    int added = q.db().run("INSERT INTO order_comments (order_id, goods_id, text) VALUES (?, ?, ?) "
                           "ON CONFLICT (order_id, goods_id) DO NOTHING",
                           {target.orderId, target.goodsId, text});
    if (added == 0) return Reply::failure(400, "该商品已评价");
    return Reply::success().set("evaluation_state", orders.allCommented(target.orderId) ? 1 : 0);
}

Reply submitPhoto(Request& q, UserOrders& orders, const CommentTarget& target) {
    if (!isCommented(q.db(), target)) return Reply::failure(400, "请先提交评价内容");
    const UploadedFile* file = q.file("images");
    if (!file || file->data.empty()) return Reply::failure(400, "请选择图片");
    if (file->data.size() > kMaxPhotoBytes) return Reply::failure(400, "图片不能超过5MB");
    if (photoCount(q.db(), target) >= kMaxPhotos) return Reply::failure(400, kTooManyPhotos);
    std::optional<std::string> path = StoredPicture::store(q, file, "comments");
    if (!path) return Reply::failure(400, "图片无法识别，请换一张");
    // The cap is checked by the insert itself: photos sent together cannot all pass a count made
    // before any of them was written.
    int added = q.db().run("INSERT INTO order_comment_photos (order_id, goods_id, path) SELECT ?, ?, ? "
                           "WHERE (SELECT COUNT(*) FROM order_comment_photos WHERE order_id = ? AND goods_id = ?) < ?",
                           {target.orderId, target.goodsId, *path, target.orderId, target.goodsId, kMaxPhotos});
    if (added == 0) {
        q.pictures().remove(path->substr(std::string_view("images/").size()));
        return Reply::failure(400, kTooManyPhotos);
    }
    return Reply::success().set("evaluation_state", orders.allCommented(target.orderId) ? 1 : 0);
}

Reply orderCommentList(Request& q) {
    UserOrders orders(q);
    CommentTarget target{q.integer("oid", 1, kMaxId, 0), q.text("gid")};
    kit::Value order = orders.row(target.orderId);
    if (order.isNil()) return Reply::failure(400, "订单不存在");
    if (order["state"].integerValue() != kOrderReceived) return Reply::failure(400, "订单确认收货后才能评价");
    if (!q.has("gid")) return Reply::success().list(goodsOfOrder(q, orders, target.orderId));
    kit::Value lines = linesOfGoods(orders, target);
    if (lines.count() == 0) return Reply::failure(400, "订单中没有该商品");
    if (q.text("action") != "submit") return Reply::success().list(lines);
    if (q.text("type") == "1") return submitText(q, orders, target);
    if (q.text("type") == "2") return submitPhoto(q, orders, target);
    return Reply::failure(400, "不支持的操作");
}

}  // namespace

void registerOrderCommentActions(Registry& registry) {
    registry.addAction("order.orderCommentlist", orderCommentList, Access::UserOnly);
}

}  // namespace shop
