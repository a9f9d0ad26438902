#include "kit/services/ServicePrompt.h"

namespace kit {

void ServicePrompt::ask(const std::string& title, const std::string& message, const std::string& cancelTitle,
                        const std::string& confirmTitle, Answer answer) {
    make<ServicePrompt>(title, message, cancelTitle, confirmTitle, std::move(answer))->show();
}

ServicePrompt::ServicePrompt(const std::string& title, const std::string& message, const std::string& cancelTitle,
                             const std::string& confirmTitle, Answer answer)
    : AlertView(title, message, nullptr, cancelTitle, {confirmTitle}), _answer(std::move(answer)) {}

void ServicePrompt::didDismissWithButtonIndex(int index) {
    AlertView::didDismissWithButtonIndex(index);
    Answer answer = std::move(_answer);
    _answer = nullptr;
    if (answer) answer(index == firstOtherButtonIndex());
}

}  // namespace kit
