// Delivery addresses: the list (which also makes one the default or deletes one), adding and
// changing one. Identity-card numbers are checked here and never written to the log.

#include <cctype>
#include <optional>

#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/AddressStore.h"

namespace shop {

namespace {

// The message the address form shows when a field is empty.
const char* const kIncomplete = "请输入完整信息";

bool isMobile(const std::string& text) {
    if (text.size() != 11 || text[0] != '1') return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Eighteen characters: seventeen digits and the check character of the national standard.
bool isIdentityCard(const std::string& text) {
    static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char kChecks[] = "10X98765432";
    if (text.size() != 18) return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        sum += (text[i] - '0') * kWeights[i];
    }
    return std::toupper(static_cast<unsigned char>(text[17])) == kChecks[sum % 11];
}

AddressFields fieldsOf(const Request& q) {
    return {q.text("username"), q.text("phone"), q.text("idcard"), q.text("province"),
            q.text("city"),     q.text("area"),  q.text("detail")};
}

// The shop's message for the form's first fault: an empty field, else the malformed one by name.
std::optional<std::string> problemOf(const AddressFields& f) {
    for (const std::string* value : {&f.name, &f.mobile, &f.idCard, &f.province, &f.city, &f.area, &f.detail}) {
        if (value->empty()) return kIncomplete;
    }
    if (!isMobile(f.mobile)) return "请输入正确的手机号码";
    if (!isIdentityCard(f.idCard)) return "请输入正确的身份证号码";
    return std::nullopt;
}

Reply addressList(Request& q) {
    AddressStore store(q.db());
    if (q.has("id")) {
        long long id = q.param("id").integerValue();
        bool done = q.text("action") == "del" ? store.remove(*q.userId(), id) : store.makeDefault(*q.userId(), id);
        if (!done) return Reply::failure(400, "地址不存在");
    }
    return Reply::success().list(store.list(*q.userId()));
}

Reply addressAdd(Request& q) {
    AddressFields fields = fieldsOf(q);
    if (auto problem = problemOf(fields)) return Reply::failure(400, *problem);
    long long id = AddressStore(q.db()).add(*q.userId(), fields);
    return Reply::success().set("msg", std::to_string(id));
}

Reply addressEdit(Request& q) {
    AddressFields fields = fieldsOf(q);
    if (auto problem = problemOf(fields)) return Reply::failure(400, *problem);
    if (!AddressStore(q.db()).edit(*q.userId(), q.param("id").integerValue(), fields)) {
        return Reply::failure(400, "地址不存在");
    }
    return Reply::success();
}

}  // namespace

void registerAddressActions(Registry& registry) {
    registry.addAction("address.getAddressList", addressList, Access::UserOnly);
    registry.addAction("address.add", addressAdd, Access::UserOnly);
    registry.addAction("address.edit", addressEdit, Access::UserOnly);
}

}  // namespace shop
