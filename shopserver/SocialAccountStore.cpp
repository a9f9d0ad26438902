/*
 * Maps a social platform account, given as a platform number and its uid, to the shop user it logs
 * in as. The mapping lives in the social_accounts table, read and written through one borrowed
 * Database connection.
 */
#include "shopserver/SocialAccountStore.h"

#include "shopserver/Database.h"

namespace shop {

std::optional<long long> SocialAccountStore::userFor(int platform, std::string_view platformUid) {
    kit::Value row = _db.queryOne("SELECT user_id FROM social_accounts WHERE platform = ? AND platform_uid = ?",
                                  {platform, platformUid});
    // No row means the account was never linked to a user.
    if (!row) return std::nullopt;
    return row["user_id"].integerValue();
}

void SocialAccountStore::link(int platform, std::string_view platformUid, long long userId) {
    _db.run("INSERT OR REPLACE INTO social_accounts (platform, platform_uid, user_id) VALUES (?, ?, ?)",
            {platform, platformUid, userId});
}

}  // namespace shop
