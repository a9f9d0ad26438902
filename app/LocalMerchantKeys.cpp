#include "app/LocalMerchantKeys.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <vector>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Base64.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Paths.h"

namespace kelvora {

namespace {

constexpr int kRsaBits = 1024;
constexpr std::size_t kApiKeyLength = 32;
const char* const kKeys[] = {"alipay.privatekey", "alipay.publickey", "alipay.provider.privatekey",
                             "alipay.provider.publickey", "wxpay.key", "social.token.secret"};
// Made as random letters when missing.
const char* const kLetterKeys[] = {"wxpay.key", "social.token.secret"};

// A key pair: the private key's setting and the public key's.
struct PairNames {
    const char* privateKey;
    const char* publicKey;
};
// The merchant's pair signs orders; Alipay's own pair (which Alipay alone would hold) signs the
// notifications its stand-in sends the shop.
constexpr PairNames kPairs[] = {{"alipay.privatekey", "alipay.publickey"},
                                {"alipay.provider.privatekey", "alipay.provider.publickey"}};

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// The DER form written by an i2d function, as base64 on one line.
template <class Encode>
std::string derBase64(EVP_PKEY* key, Encode encode) {
    int length = encode(key, nullptr);
    if (length <= 0) return {};
    std::vector<unsigned char> der(static_cast<std::size_t>(length));
    unsigned char* at = der.data();
    encode(key, &at);
    std::string text = kit::Base64::encode(std::string_view(reinterpret_cast<const char*>(der.data()), der.size()));
    OPENSSL_cleanse(der.data(), der.size());
    return text;
}

bool makePair(kit::Config& made, const PairNames& names) {
    std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_RSA_gen(kRsaBits));
    if (!key) return false;
    auto privateDer = [](EVP_PKEY* k, unsigned char** out) {
        PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(k);
        int length = info ? i2d_PKCS8_PRIV_KEY_INFO(info, out) : -1;
        PKCS8_PRIV_KEY_INFO_free(info);
        return length;
    };
    made.set(names.privateKey, derBase64(key.get(), privateDer));
    made.set(names.publicKey, derBase64(key.get(), [](EVP_PKEY* k, unsigned char** out) { return i2d_PUBKEY(k, out); }));
    return !made.get(names.privateKey).empty() && !made.get(names.publicKey).empty();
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
    bool existed = local.load(path());
    std::string before = fileText(local);
    if (!makeMissing(local)) {
        error = "cannot make the local payment keys";
        return false;
    }
    std::string after = fileText(local);
    if ((!existed || after != before) && !kit::AtomicFile::write(path(), after, 0600)) {
        error = "cannot write the local payment keys to " + path();
        return false;
    }
    for (const char* key : kKeys) {
        if (settings.get(key).empty()) settings.set(key, local.get(key));
    }
    return true;
}

}  // namespace kelvora
