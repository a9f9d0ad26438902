#include "shopserver/actions/ActionGroups.h"

// One line per file of actions: GROUP(Name) calls registerNameActions(Registry&), which that file
// defines. Adding a file of actions is the file and its line here.
#define SHOP_ACTION_GROUPS(GROUP) \
    GROUP(Token) \
    GROUP(Goods) \
    GROUP(Cart) \
    GROUP(Address) \
    GROUP(Coupon) \
    GROUP(Order) \
    GROUP(Share) \
    GROUP(Home) \
    GROUP(Page) \
    GROUP(Choose) \
    GROUP(Category) \
    GROUP(Wxpay) \
    GROUP(Alipay) \
    GROUP(PayNotify) \
    GROUP(Video) \
    GROUP(Sms) \
    GROUP(User) \
    GROUP(Member) \
    GROUP(GlobalPurchase) \
    GROUP(Favorite) \
    GROUP(UserCentre) \
    GROUP(Article) \
    GROUP(OrderList) \
    GROUP(Logistics) \
    GROUP(OrderComment)

namespace shop {

#define SHOP_DECLARE_GROUP(name) void register##name##Actions(Registry& registry);
SHOP_ACTION_GROUPS(SHOP_DECLARE_GROUP)
#undef SHOP_DECLARE_GROUP

void registerActionGroups(Registry& registry) {
#define SHOP_CALL_GROUP(name) register##name##Actions(registry);
    SHOP_ACTION_GROUPS(SHOP_CALL_GROUP)
#undef SHOP_CALL_GROUP
}

}  // namespace shop
