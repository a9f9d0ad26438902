#pragma once
// kit::ServicePrompt: the confirm screen that an outside application shows before it pays, shares
// or logs in for the person (the Alipay or WeChat payment page, a platform's share or
// authorisation page): an alert with a title, a message, a cancel button (index 0) and a
// confirming one (index 1) on the key window. The answer comes once the alert has gone, so that
// whatever the application shows next is not under it: true for the confirming button. An alert
// dismissed from code with another index counts as cancelled; one dropped without any answer
// (between tests) answers nothing.
// Once confirmed, the outside application may wait on its provider (a payment being made): it
// says so with ProviderWaitNotification (object true when the wait starts, false when it ends),
// so that the application can show that it waits while every screen keeps answering.

#include <functional>
#include <string>

#include "kit/net/HttpRequest.h"
#include "kit/net/HttpResponse.h"
#include "kit/ui/AlertView.h"

namespace kit {

class ServicePrompt : public AlertView {
public:
    using Answer = std::function<void(bool confirmed)>;
    static constexpr const char* ProviderWaitNotification = "ServicePromptProviderWait";

    static void ask(const std::string& title, const std::string& message, const std::string& cancelTitle,
                    const std::string& confirmTitle, Answer answer);
    // Sends the request to the provider on the HTTP client's worker and hands its answer to
    // `answered` on the main loop, announcing the wait meanwhile.
    static void waitOnProvider(HttpRequest request, std::function<void(const HttpResponse&)> answered);

    ServicePrompt(const std::string& title, const std::string& message, const std::string& cancelTitle,
                  const std::string& confirmTitle, Answer answer);
    std::string typeName() const override { return "ServicePrompt"; }

protected:
    void didDismissWithButtonIndex(int index) override;

private:
    Answer _answer;
};

}  // namespace kit
