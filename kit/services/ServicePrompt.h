#pragma once
// kit::ServicePrompt: the confirm screen that an outside application shows before it pays, shares
// or logs in for the person (the Alipay or WeChat payment page, a platform's share or
// authorisation page): an alert with a title, a message, a cancel button (index 0) and a
// confirming one (index 1) on the key window. The answer comes once the alert has gone, so that
// whatever the application shows next is not under it: true for the confirming button. An alert
// dismissed from code with another index counts as cancelled; one dropped without any answer
// (between tests) answers nothing.

#include <functional>
#include <string>

#include "kit/ui/AlertView.h"

namespace kit {

class ServicePrompt : public AlertView {
public:
    using Answer = std::function<void(bool confirmed)>;

    static void ask(const std::string& title, const std::string& message, const std::string& cancelTitle,
                    const std::string& confirmTitle, Answer answer);

    ServicePrompt(const std::string& title, const std::string& message, const std::string& cancelTitle,
                  const std::string& confirmTitle, Answer answer);
    std::string typeName() const override { return "ServicePrompt"; }

protected:
    void didDismissWithButtonIndex(int index) override;

private:
    Answer _answer;
};

}  // namespace kit
