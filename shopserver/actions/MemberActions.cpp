// member.edit (nickname, gender, birthday), member.uploadAvatar, member.PersonCenter (the user
// centre's counters).

#include <string>

#include "kit/foundation/Date.h"
#include "shopserver/AccountSession.h"
#include "shopserver/AvatarPicture.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {
namespace {

// The limit counts characters, not bytes.
constexpr std::size_t kMaxNicknameCharacters = 20;

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "张三abc" is 9 bytes but 5
    // characters.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Trims spaces, tabs, CR and LF at both ends; text made only of these gives an empty string, which
// memberEdit rejects.
std::string trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n"), end = text.find_last_not_of(" \t\r\n");
    return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin, end - begin + 1));
}

std::optional<std::string> birthdayProblem(const std::string& value) {
    std::optional<double> date = kit::Date::parse(value, "yyyy-MM-dd");
    // The date must parse, must not lie in the future, and must compare as text at or after
    // "1900-01-01", which orders like the dates for zero-padded yyyy-MM-dd.
    if (!date || *date > kit::Date::now() || value < "1900-01-01") return "请选择正确的生日";
    return std::nullopt;
}

Reply memberEdit(Request& request) {
    std::string type = request.text("type"), value = request.text("value");
    long long user = *request.userId();
    if (type == "nickname") {
        // Trimming comes first, so the emptiness check and the length limit see the stored text.
        value = trimmed(value);
        if (value.empty()) return Reply::failure(400, "请输入昵称");
        if (characterCount(value) > kMaxNicknameCharacters) return Reply::failure(400, "昵称不能超过20个字");
        request.users().setProfileField(user, ProfileField::Name, value);
    } else if (type == "gender") {
        // Gender is stored as the text "0" or "1"; anything else is refused.
        if (value != "0" && value != "1") return Reply::failure(400, "请选择性别");
        request.users().setProfileField(user, ProfileField::Sex, value);
    } else if (type == "birthday") {
        if (auto problem = birthdayProblem(value)) return Reply::failure(400, *problem);
        request.users().setProfileField(user, ProfileField::Birthday, value);
    } else {
        return Reply::failure(400, "不支持的修改");
    }
    // The answer carries the member record read again after the change.
    return Reply::success().set("user", AccountSession::memberRecord(request, user));
}

Reply memberUploadAvatar(Request& request) {
    const UploadedFile* file = request.file("avatar");
    // A missing or empty upload is refused before AvatarPicture sees it.
    if (!file || file->data.empty()) return Reply::failure(400, "请选择图片");
    std::optional<std::string> path = AvatarPicture::store(request, file);
    if (!path) return Reply::failure(400, "图片无法识别，请换一张");
    request.users().setProfileField(*request.userId(), ProfileField::Avatar, *path);
    return Reply::success().set("info", AccountSession::memberRecord(request, *request.userId()));
}

// Binds the current user's id as the query's only parameter and returns its n column as text.
std::string countOf(Request& request, std::string_view sql) {
    return request.db().queryOne(sql, {*request.userId()})["n"].stringValue();
}

Reply personCenter(Request& request) {
    return Reply::success().list(kit::Value::dictionary({
        {"order", countOf(request, "SELECT COUNT(*) AS n FROM orders WHERE user_id = ?")},
        {"fav", countOf(request, "SELECT COUNT(*) AS n FROM favourites WHERE user_id = ? AND kind != 2")},
        {"store", countOf(request, "SELECT COUNT(*) AS n FROM favourites WHERE user_id = ? AND kind = 2")},
        {"coupon", countOf(request, "SELECT COUNT(*) AS n FROM user_coupons WHERE user_id = ? AND state = 0")},
    }));
}

}  // namespace

void registerMemberActions(Registry& registry) {
    registry.addAction("member.edit", memberEdit, Access::UserOnly);
    registry.addAction("member.uploadAvatar", memberUploadAvatar, Access::UserOnly);
    registry.addAction("member.PersonCenter", personCenter, Access::UserOnly);
}

}  // namespace shop
