#include "app/LocalMerchantKeys.h"

#include <openssl/rand.h>

#include <optional>
#include <vector>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RsaSha1.h"

namespace kelvora {

namespace {

constexpr int kRsaBits = 1024;
constexpr std::size_t kApiKeyLength = 32;
const char* const kKeys[] = {"alipay.privatekey", "alipay.publickey", "wxpay.key", "social.token.secret"};
// Made as random letters when missing.
const char* const kLetterKeys[] = {"wxpay.key", "social.token.secret"};

// A key pair: the private key's setting and the public key's.
struct PairNames {
    const char* privateKey;
    const char* publicKey;
};
// The merchant's pair signs orders. Alipay's own pair is the provider's alone: its stand-in keeps
// it with the shop server, never in the application's settings.
constexpr PairNames kPairs[] = {{"alipay.privatekey", "alipay.publickey"}};

bool makePair(kit::Config& made, const PairNames& names) {
    std::optional<std::string> privateKey = kit::RsaSha1::makePrivateKey(kRsaBits);
    std::optional<std::string> publicKey = privateKey ? kit::RsaSha1::publicKeyOf(*privateKey) : std::nullopt;
    if (!publicKey) return false;
    made.set(names.privateKey, *privateKey);
    made.set(names.publicKey, *publicKey);
    return true;
}

std::optional<std::string> randomLetters(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return std::nullopt;
    std::string letters;
    for (unsigned char byte : bytes) letters += static_cast<char>('a' + byte % 26);
    return letters;
}

bool allSet(const kit::Config& config) {
    for (const char* key : kKeys) {
        if (config.get(key).empty()) return false;
    }
    return true;
}

// Fills what the settings lack from the home file; makes what neither has.
bool makeMissing(kit::Config& local) {
    const kit::Config& settings = kit::Config::shared();
    for (const PairNames& names : kPairs) {
        if (!settings.get(names.privateKey).empty() && !settings.get(names.publicKey).empty()) continue;
        if ((local.get(names.privateKey).empty() || local.get(names.publicKey).empty()) && !makePair(local, names)) {
            return false;
        }
    }
    for (const char* key : kLetterKeys) {
        if (!settings.get(key).empty() || !local.get(key).empty()) continue;
        std::optional<std::string> letters = randomLetters(kApiKeyLength);
        if (!letters) return false;
        local.set(key, *letters);
    }
    return true;
}

std::string fileText(const kit::Config& local) {
    std::string text = "# Throw-away payment keys and social-login secret for the local shop server, made at the first start.\n";
    for (const char* key : kKeys) {
        if (!local.get(key).empty()) text += std::string(key) + " = " + local.get(key) + "\n";
    }
    return text;
}

}  // namespace

std::string LocalMerchantKeys::path() { return kit::Paths::home() + "/" + fileName; }

bool LocalMerchantKeys::prepare(std::string& error) {
    kit::Config& settings = kit::Config::shared();
    if (allSet(settings)) return true;
    kit::Config local;
    local.load(path());
    // The file as it stands: one written by an earlier start may hold keys no longer kept here.
    std::optional<std::string> before = kit::AtomicFile::read(path());
    if (!makeMissing(local)) {
        error = "cannot make the local payment keys";
        return false;
    }
    std::string after = fileText(local);
    if (after != before && !kit::AtomicFile::write(path(), after, 0600)) {
        error = "cannot write the local payment keys to " + path();
        return false;
    }
    for (const char* key : kKeys) {
        if (settings.get(key).empty()) settings.set(key, local.get(key));
    }
    return true;
}

}  // namespace kelvora
