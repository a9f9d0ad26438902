#pragma once
// Names of the notifications the screens post to each other, and the keys of their dictionaries.

namespace kelvora {

// A login stored a new chat token: the chat client is set up and connected again.
constexpr const char* kRCTokenNotification = "kRCTokenNotification";
// A payment ended; the object is "alipaySuccess", "alipayFail", "WXSuccess" or "WXfail", the user
// information what to tell the shopper of a failure (PayResult).
constexpr const char* ORDER_PAY_NOTIFICATION = "ORDER_PAY_NOTIFICATION";
// The home container selects a tab, pushes a scene there and reloads its first tab; the user
// info holds the keys below.
constexpr const char* kResetFrameNotification = "kResetFrameNotification";
constexpr const char* kTabbarIndex = "kTabbarIndex";
constexpr const char* kSubIdentifier = "kSubIdentifier";
constexpr const char* kUpdatePage = "kUpdatePage";
// A search was entered; the object is the search entry {keyword, cate}.
constexpr const char* kSearchKeyNotification = "kSearchKeyNotification";
// A favourite changed: {type, id, count}.
constexpr const char* kLoveGoodsNotification = "kLoveGoodsNotification";
constexpr const char* kLoveVideoNotification = "kLoveVideoNotification";
constexpr const char* kLoveArticleNotification = "kLoveArticleNotification";
constexpr const char* kLoveStoreNotification = "kLoveStoreNotification";
// The request layer saw the network state change; the object is the number 1 online, 0 offline.
constexpr const char* kNetworkStatusNotification = "kNetworkStatusNotification";

}  // namespace kelvora
