#pragma once
// PayingScreen: the screen the shopper started the payment under way on: the checkout, or the
// order list or order detail whose 立即支付 was tapped. Every screen that shows an order hears
// each payment result (ORDER_PAY_NOTIFICATION), and several may be alive at once (an order list
// further back, another on the user-centre tab); only the paying screen tells the shopper how the
// payment ended, with an alert or the success page, so one payment gives one alert. The others
// read the shop again without a word.

#include <memory>

namespace kit {
class ViewController;
}

namespace kelvora {

class PayingScreen {
public:
    // Called as the payment is handed to the provider; it replaces an earlier payment whose
    // result never came back (the shopper left the payment application another way).
    static void began(const std::shared_ptr<kit::ViewController>& screen);
    // Whether the screen is the one to tell the result being delivered. The paying screen takes
    // the result: a later result that no payment started is told by no screen.
    static bool takesResult(const kit::ViewController& screen);

private:
    static std::weak_ptr<kit::ViewController>& payer();
};

}  // namespace kelvora
