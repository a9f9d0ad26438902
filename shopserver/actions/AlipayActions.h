#pragma once
// Alipay's stand-in on the shop server (its routes register with the other action groups): the
// outbox of its trades whose notice the shop has not acknowledged (see PaymentOutbox).

namespace shop {

class PaymentOutbox;

const PaymentOutbox& alipayOutbox();

}  // namespace shop
