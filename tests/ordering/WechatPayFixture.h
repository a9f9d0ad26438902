#pragma once
// The local shop server standing in for WeChat Pay, with the merchant's settings, and helpers to
// make it misbehave as a provider might: a route that answers what a test gives, one that answers
// only when released, and an address where nobody listens.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/AppDelegate.h"
#include "kit/foundation/Config.h"
#include "kit/ui/Application.h"
#include "ordering/WXUtil.h"
#include "tests/ordering/OpenSslTool.h"
#include "tests/support/ShopFixture.h"

class WechatPayFixture : public ShopFixture {
protected:
    static constexpr const char* appid = "wx4c1f97e2d05b6a38";
    static constexpr const char* mchid = "1318026401";
    static constexpr const char* apiKey = "qwertyuiopasdfghjklzxcvbnmqwerty";

    WechatPayFixture() {
        auto& config = kit::Config::shared();
        config.set("wechat.appid", appid);
        config.set("wxpay.mchid", mchid);
        config.set("wxpay.key", apiKey);
        config.set("wxpay.ip", "10.0.0.1");
        useEndpoint("pay/unifiedorder");
    }
    ~WechatPayFixture() override {
        _released = true;
        kelvora::WXUtil::setTimeoutSeconds(0);
    }

    // The merchant's Alipay settings and keys, and the shop application's delegate, which takes
    // the payment applications' returns.
    void payAsTheShop() {
        auto& config = kit::Config::shared();
        config.set("alipay.partner", "2088102175236014");
        config.set("alipay.seller", "pay@kelvora.example");
        tools.configure();
        kit::Application::shared().setDelegate(std::make_shared<kelvora::AppDelegate>());
    }
    void useEndpoint(const std::string& path) { kit::Config::shared().set("wxpay.endpoint", server.baseAddress() + path); }
    static kit::Value payload(const std::string& orderId = "3000000000", const std::string& total = "0.53") {
        return kit::Value::dictionary({{"order_id", orderId}, {"order_sn", "KV" + orderId}, {"total", total},
                                       {"success_callback", "http://127.0.0.1/notify?a=1&b=<2>"}});
    }
    // A payload the shop can be paid for: its notify address is the shop server's.
    kit::Value shopPayload(const std::string& orderId, const std::string& total = "0.53") {
        kit::Value shop = payload(orderId, total);
        shop.set("success_callback", server.baseAddress() + "pay/notify");
        return shop;
    }
    // An order of the shop awaiting payment, of a user of its own.
    void awaitingOrder(const std::string& orderId, const std::string& amount = "0.53") {
        server.database().run("INSERT OR IGNORE INTO users (id, mobile, password_hash) VALUES (9007, '13800009007', 'x')");
        server.database().run("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (?, 9007, ?, ?)",
                              {std::stoll(orderId), "KV" + orderId, amount});
    }
    // "/pay/test" answers with the status and body given.
    void answerWith(int status, std::string body) {
        server.registry().addRoute("POST", "/pay/test", [status, body](shop::Request&) {
            return shop::Reply::raw(status, "text/xml", body);
        });
        useEndpoint("pay/test");
    }
    // "/pay/test" answers only once the fixture goes; the client's wait is shortened to a moment.
    void neverAnswer() {
        kelvora::WXUtil::setTimeoutSeconds(0.3);
        auto released = &_released;
        server.registry().addRoute("POST", "/pay/test", [released](shop::Request&) {
            for (int i = 0; i < 1000 && !*released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return shop::Reply::raw(200, "text/xml", "<xml></xml>");
        });
        useEndpoint("pay/test");
    }
    // A loopback port where nobody listens.
    static std::string closedAddress() {
        int sock = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(sock, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size);
        close(sock);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/pay/unifiedorder";
    }
    // Neither the API key nor a signature shows in the text.
    static void expectNoSecrets(const std::string& text, const std::vector<std::string>& signatures) {
        EXPECT_EQ(text.find(apiKey), std::string::npos) << text;
        for (const std::string& sign : signatures) {
            if (sign.empty()) continue;
            EXPECT_EQ(text.find(sign), std::string::npos) << text;
        }
    }
    std::string allLogLines() const {
        std::string all;
        for (const std::string& line : logLines()) all += line + "\n";
        return all;
    }

    OpenSslTool tools;

private:
    std::atomic<bool> _released{false};
};
