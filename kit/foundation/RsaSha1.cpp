/*
 * Signs and verifies text with RSA over SHA-1 through OpenSSL's EVP interface, and makes or
 * derives keys, with every key given or returned as base64 DER. Each key is parsed into an owning
 * EVP_PKEY handle that frees itself. Any decode, parse, key-type or library failure gives an empty
 * result or false instead of an error.
 */
#include "kit/foundation/RsaSha1.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

#include "kit/foundation/Base64.h"

namespace kit {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::optional<Bytes> derOf(const std::string& base64) {
    std::optional<Bytes> der = Base64::decode(base64);
    if (!der || der->empty()) return std::nullopt;
    return der;
}

// Accepts any private-key DER that d2i_AutoPrivateKey recognises, wipes the decoded key bytes once
// parsed, and rejects keys that are not RSA.
Pkey privateKey(const std::string& base64) {
    std::optional<Bytes> der = derOf(base64);
    if (!der) return nullptr;
    const unsigned char* at = der->data();
    Pkey key(d2i_AutoPrivateKey(nullptr, &at, static_cast<long>(der->size())));
    OPENSSL_cleanse(der->data(), der->size());
    return key && EVP_PKEY_base_id(key.get()) == EVP_PKEY_RSA ? std::move(key) : nullptr;
}

// Parses SubjectPublicKeyInfo DER; a key of another algorithm gives nullptr.
Pkey publicKey(const std::string& base64) {
    std::optional<Bytes> der = derOf(base64);
    if (!der) return nullptr;
    const unsigned char* at = der->data();
    Pkey key(d2i_PUBKEY(nullptr, &at, static_cast<long>(der->size())));
    return key && EVP_PKEY_base_id(key.get()) == EVP_PKEY_RSA ? std::move(key) : nullptr;
}

// The DER form written by an i2d function, as base64 on one line; nothing when it cannot be written.
template <class Encode>
std::optional<std::string> derBase64(EVP_PKEY* key, Encode encode) {
    // The first call, with a null output, only asks for the size. The second call writes the
    // bytes, and a length that differs counts as failure.
    int length = encode(key, nullptr);
    if (length <= 0) return std::nullopt;
    Bytes der(static_cast<std::size_t>(length));
    unsigned char* at = der.data();
    if (encode(key, &at) != length) return std::nullopt;
    std::string text = Base64::encode(der);
    OPENSSL_cleanse(der.data(), der.size());
    return text;
}

// Converts the key to PKCS#8 info so the private key is written in that form, using the same
// signature as the i2d functions that derBase64 expects.
int pkcs8Der(EVP_PKEY* key, unsigned char** out) {
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    int length = info ? i2d_PKCS8_PRIV_KEY_INFO(info, out) : -1;
    PKCS8_PRIV_KEY_INFO_free(info);
    return length;
}

int publicDer(EVP_PKEY* key, unsigned char** out) { return i2d_PUBKEY(key, out); }

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::optional<Bytes> RsaSha1::sign(const std::string& text, const std::string& privateKeyBase64) {
    Pkey key = privateKey(privateKeyBase64);
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t length = 0;
    // Signing takes two passes: the first EVP_DigestSign call, with a null buffer, reports the
    // maximum signature size, the second fills it, and the resize trims it to the actual length.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, bytesOf(text), text.size()) != 1) {
        return std::nullopt;
    }
    Bytes signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, bytesOf(text), text.size()) != 1) return std::nullopt;
    signature.resize(length);
    return signature;
}

bool RsaSha1::verify(const std::string& text, const Bytes& signature, const std::string& publicKeyBase64) {
    Pkey key = publicKey(publicKeyBase64);
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // An empty signature is rejected before OpenSSL is asked; any failed step gives false.
    return key && context && !signature.empty() &&
           EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(), bytesOf(text), text.size()) == 1;
}

std::optional<std::string> RsaSha1::makePrivateKey(int bits) {
    // A size OpenSSL refuses yields no key, so nothing is returned.
    Pkey key(EVP_RSA_gen(static_cast<unsigned>(bits)));
    return key ? derBase64(key.get(), pkcs8Der) : std::nullopt;
}

std::optional<std::string> RsaSha1::publicKeyOf(const std::string& privateKeyBase64) {
    Pkey key = privateKey(privateKeyBase64);
    return key ? derBase64(key.get(), publicDer) : std::nullopt;
}

}  // namespace kit
