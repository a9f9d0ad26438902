#include "shopserver/SmsCodeStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kit/foundation/Digest.h"
#include "shopserver/Database.h"

namespace shop {
namespace {

double wallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

SmsCodeStore::SmsCodeStore(std::function<Database&()> connection, std::string outboxPath, std::string digestKey)
    : _db(std::move(connection)), _outboxPath(std::move(outboxPath)), _digestKey(std::move(digestKey)), _now(wallClock) {}

bool SmsCodeStore::send(std::string_view mobile, std::string_view purpose) {
    double now = _now();
    std::string code = newCode();
    bool sent = false;
    // The minute between sends is checked and the new code written in one transaction, so codes
    // asked for together cannot all pass the check.
    _db().transaction([&] {
        kit::Value last = _db().queryOne("SELECT MAX(sent_at) AS sent FROM sms_codes WHERE mobile = ?", {mobile});
        if (!last["sent"].isAbsent() && now - last["sent"].doubleValue() < kResendSeconds) return;
        _db().run("INSERT OR REPLACE INTO sms_codes (mobile, purpose, code_digest, sent_at, wrong_tries) "
                  "VALUES (?, ?, ?, ?, 0)",
                  {mobile, purpose, digestOf(mobile, code), now});
        sent = true;
    });
    if (sent) deliver(mobile, purpose, code);
    return sent;
}

SmsCodeStore::Check SmsCodeStore::check(std::string_view mobile, std::string_view purpose, std::string_view code) {
    Check result = Check::Expired;
    // One transaction for the look and the count, so guesses sent together are counted one by one
    // and a right code is accepted once.
    _db().transaction([&] { result = checkWithin(mobile, purpose, code); });
    return result;
}

SmsCodeStore::Check SmsCodeStore::checkWithin(std::string_view mobile, std::string_view purpose, std::string_view code) {
    kit::Value row = _db().queryOne("SELECT code_digest, sent_at, wrong_tries FROM sms_codes "
                                    "WHERE mobile = ? AND purpose = ? AND code_digest != ''",
                                    {mobile, purpose});
    if (!row || _now() - row["sent_at"].doubleValue() > kLifetimeSeconds) return Check::Expired;
    // The row stays (its digest emptied) so the minute between sends still counts.
    const char* endCode = "UPDATE sms_codes SET code_digest = '' WHERE mobile = ? AND purpose = ?";
    std::string given = digestOf(mobile, code), stored = row["code_digest"].stringValue();
    if (given.size() == stored.size() && CRYPTO_memcmp(given.data(), stored.data(), given.size()) == 0) {
        _db().run(endCode, {mobile, purpose});
        return Check::Accepted;
    }
    if (row["wrong_tries"].integerValue() + 1 >= kMaxWrongTries) {
        _db().run(endCode, {mobile, purpose});
    } else {
        _db().run("UPDATE sms_codes SET wrong_tries = wrong_tries + 1 WHERE mobile = ? AND purpose = ?",
                  {mobile, purpose});
    }
    return Check::Wrong;
}

std::string SmsCodeStore::lastCodeIn(const std::string& outboxPath, std::string_view mobile) {
    std::ifstream outbox(outboxPath);
    std::string line, code;
    while (std::getline(outbox, line)) {
        std::istringstream words(line);
        std::string number, purpose, digits;
        words >> number >> purpose >> digits;
        if (number == mobile) code = digits;
    }
    return code;
}

// Six digits, uniform: random bytes below the largest multiple of a million are kept.
std::string SmsCodeStore::newCode() {
    constexpr std::uint32_t kRange = 1000000, kLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kRange;
    std::uint32_t value = 0;
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
            throw std::runtime_error("no random bytes for an SMS code");
        }
    } while (value >= kLimit);
    std::string digits = std::to_string(value % kRange);
    return std::string(6 - digits.size(), '0') + digits;
}

// Keyed: a million codes are quickly tried against a plain digest, never against a keyed one
// without the key.
std::string SmsCodeStore::digestOf(std::string_view mobile, std::string_view code) const {
    std::string text(mobile);
    text += ':';
    text += code;
    return kit::Digest::hmacSha256Hex(_digestKey, text);
}

void SmsCodeStore::deliver(std::string_view mobile, std::string_view purpose, const std::string& code) {
    int fd = ::open(_outboxPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the SMS outbox");
    std::string line = std::string(mobile) + " " + std::string(purpose) + " " + code + "\n";
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write the SMS outbox");
}

}  // namespace shop
