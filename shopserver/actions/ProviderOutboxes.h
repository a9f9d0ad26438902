#pragma once
// The outboxes of the providers' stand-ins (see PaymentOutbox): Alipay's trades and WeChat Pay's
// prepaid orders whose notice the shop has not acknowledged. Each lives beside its stand-in.

namespace shop {

class PaymentOutbox;

const PaymentOutbox& alipayOutbox();
const PaymentOutbox& wxpayOutbox();

}  // namespace shop
