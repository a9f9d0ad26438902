#include "ordering/RSADataSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstring>

#include "kit/foundation/Base64.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PercentEscape.h"

namespace kelvora {

namespace {

constexpr std::size_t kPemLineLength = 79;

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey readPrivateKey(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return nullptr;
    Pkey key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>("")));
    BIO_free(bio);
    return key;
}

bool passesCheck(EVP_PKEY* key) {
    if (!EVP_PKEY_is_a(key, "RSA")) return false;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    bool sound = context && EVP_PKEY_check(context) == 1;
    EVP_PKEY_CTX_free(context);
    return sound;
}

std::optional<kit::Bytes> signSha1(EVP_PKEY* key, const std::string& bytes) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    kit::Bytes signature;
    bool signedOk = context && EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                    EVP_DigestSign(context, nullptr, &length,
                                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    if (signedOk) {
        signature.resize(length);
        signedOk = EVP_DigestSign(context, signature.data(), &length,
                                  reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
        signature.resize(length);
    }
    EVP_MD_CTX_free(context);
    if (!signedOk) return std::nullopt;
    return signature;
}

}  // namespace

RSADataSigner::RSADataSigner(std::string privateKey) : _privateKey(std::move(privateKey)) {}

RSADataSigner::~RSADataSigner() { OPENSSL_cleanse(_privateKey.data(), _privateKey.size()); }

std::shared_ptr<DataSigner> makeRSADataSigner(const std::string& privateKey) {
    return std::make_shared<RSADataSigner>(privateKey);
}

std::string RSADataSigner::formatPrivateKey(const std::string& key) {
    std::string pem = "-----BEGIN PRIVATE KEY-----\n";
    std::size_t sinceNewline = 0;
    for (char c : key) {
        if (c == '\r' || c == '\n') continue;
        pem += c;
        if (++sinceNewline == kPemLineLength) {
            pem += '\n';
            sinceNewline = 0;
        }
    }
    return pem + "\n-----END PRIVATE KEY-----";
}

std::string RSADataSigner::urlEncodedString(const std::string& text) { return kit::PercentEscape::escape(text); }

std::optional<kit::Bytes> RSADataSigner::rsaSignSHA1WithPrivateKey(const std::string& bytes, const std::string& pem) {
    Pkey key = readPrivateKey(pem);
    if (!key) {
        kit::Log::write("rsa_private read error : private key is NULL");
        return std::nullopt;
    }
    if (!passesCheck(key.get())) return std::nullopt;
    return signSha1(key.get(), bytes);
}

std::optional<std::string> RSADataSigner::signString(const std::string& text) const {
    std::string pem = formatPrivateKey(_privateKey);
    std::optional<kit::Bytes> signature = rsaSignSHA1WithPrivateKey(text.substr(0, std::strlen(text.c_str())), pem);
    OPENSSL_cleanse(pem.data(), pem.size());
    if (!signature) return std::nullopt;
    return urlEncodedString(kit::Base64::encode(*signature));
}

}  // namespace kelvora
