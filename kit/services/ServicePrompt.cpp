/*
 * Shows a two-button confirm alert that answers once when it is dismissed, and wraps a provider
 * HTTP request in wait-start and wait-end notifications.
 */
#include "kit/services/ServicePrompt.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/net/HttpClient.h"

namespace kit {

void ServicePrompt::ask(const std::string& title, const std::string& message, const std::string& cancelTitle,
                        const std::string& confirmTitle, Answer answer) {
    // The caller keeps no handle to the prompt and hears back only through answer.
    make<ServicePrompt>(title, message, cancelTitle, confirmTitle, std::move(answer))->show();
}

void ServicePrompt::waitOnProvider(HttpRequest request, std::function<void(const HttpResponse&)> answered) {
    NotificationCenter::defaultCenter().post(ProviderWaitNotification, true);
    HttpClient::shared().send(std::move(request), [answered = std::move(answered)](const HttpResponse& response) {
        // The end of the wait is posted before answered runs, so listeners see the wait end before
        // the result is handled.
        NotificationCenter::defaultCenter().post(ProviderWaitNotification, false);
        answered(response);
    });
}

ServicePrompt::ServicePrompt(const std::string& title, const std::string& message, const std::string& cancelTitle,
                             const std::string& confirmTitle, Answer answer)
    : AlertView(title, message, nullptr, cancelTitle, {confirmTitle}), _answer(std::move(answer)) {}

void ServicePrompt::didDismissWithButtonIndex(int index) {
    AlertView::didDismissWithButtonIndex(index);
    // Cleared explicitly because a moved-from std::function need not be empty; a second dismissal
    // then answers nothing.
    Answer answer = std::move(_answer);
    _answer = nullptr;
    // Only the first other button confirms; cancel or any other index answers false.
    if (answer) answer(index == firstOtherButtonIndex());
}

}  // namespace kit
