#include "kit/services/AlipaySignature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>

#include "kit/foundation/Base64.h"
#include "kit/foundation/PercentEscape.h"

namespace kit {

namespace {

constexpr std::string_view kSignField = "&sign=\"";

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

std::unique_ptr<EVP_PKEY, PkeyFree> publicKey(const std::string& base64) {
    std::optional<Bytes> der = Base64::decode(base64);
    if (!der || der->empty()) return nullptr;
    const unsigned char* at = der->data();
    return std::unique_ptr<EVP_PKEY, PkeyFree>(d2i_PUBKEY(nullptr, &at, static_cast<long>(der->size())));
}

bool verifySha1(EVP_PKEY* key, const std::string& text, const Bytes& signature) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

}  // namespace

bool AlipaySignature::holds(const std::string& orderString, const std::string& publicKeyBase64) {
    std::size_t field = orderString.rfind(kSignField);
    if (field == std::string::npos) return false;
    std::size_t valueStart = field + kSignField.size();
    std::size_t valueEnd = orderString.find('"', valueStart);
    if (valueEnd == std::string::npos) return false;
    std::optional<Bytes> signature =
        Base64::decode(PercentEscape::unescape(orderString.substr(valueStart, valueEnd - valueStart)));
    auto key = publicKey(publicKeyBase64);
    return signature && !signature->empty() && key && verifySha1(key.get(), orderString.substr(0, field), *signature);
}

}  // namespace kit
