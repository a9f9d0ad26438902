#pragma once
// WeChat Pay's stand-in on the shop server (its routes register with the other action groups):
// the outbox of its paid prepays whose notice the shop has not acknowledged (see PaymentOutbox).

namespace shop {

class PaymentOutbox;

const PaymentOutbox& wxpayOutbox();

}  // namespace shop
