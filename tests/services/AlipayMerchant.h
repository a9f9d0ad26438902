#pragma once
// A merchant's notify address on loopback, for the Alipay stand-in to post its notifications to.
// It keeps every form it receives, checks each against Alipay's public key with OpenSSL directly
// (over the signing text written out here), and answers "success", or what the test tells it to.

#include <httplib.h>
#include <openssl/evp.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/Base64.h"

namespace servicestest {

class AlipayMerchant {
public:
    using Form = std::map<std::string, std::string>;

    // providerKey: Alipay's key pair; the merchant uses only its public half.
    explicit AlipayMerchant(EVP_PKEY* providerKey) : _providerKey(providerKey) {
        _http.Post("/notify", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            Form form(request.params.begin(), request.params.end());
            _received.push_back(form);
            _verified.push_back(verifies(form));
            response.set_content(_answer, "text/plain");
        });
        _port = _http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _http.listen_after_bind(); });
        while (!_http.is_running()) std::this_thread::yield();
    }
    ~AlipayMerchant() {
        _http.stop();
        _thread.join();
    }

    std::string notifyUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/notify"; }
    void answer(std::string text) {
        std::lock_guard lock(_mutex);
        _answer = std::move(text);
    }
    std::vector<Form> received() {
        std::lock_guard lock(_mutex);
        return _received;
    }
    std::vector<bool> verified() {
        std::lock_guard lock(_mutex);
        return _verified;
    }

private:
    bool verifies(const Form& form) const {
        std::string text;
        for (const auto& [key, value] : form) {
            if (key == "sign" || key == "sign_type" || value.empty()) continue;
            text += (text.empty() ? "" : "&") + key + "=" + value;
        }
        auto found = form.find("sign");
        auto signature = kit::Base64::decode(found == form.end() ? "" : found->second);
        if (!signature || form.count("sign_type") == 0 || form.at("sign_type") != "RSA") return false;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        bool holds = EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, _providerKey) == 1 &&
                     EVP_DigestVerify(context, signature->data(), signature->size(),
                                      reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
        EVP_MD_CTX_free(context);
        return holds;
    }

    EVP_PKEY* _providerKey;
    httplib::Server _http;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::string _answer = "success";
    std::vector<Form> _received;
    std::vector<bool> _verified;
};

}  // namespace servicestest
