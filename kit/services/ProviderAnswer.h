#pragma once
// ProviderAnswer: what a payment provider's HTTP answer to a payment says before its words are
// read, for both payment clients. The failure's kind decides first: only a connection never made
// cannot have paid anything; a request that went out without a whole answer (lost, cut short,
// timed out) may have been taken, whatever part of an answer arrived (a paid "code=10000" cut
// short reads "code=1000"). Only a whole answer, whatever its HTTP status, has words to read.

#include "kit/net/HttpResponse.h"

namespace kit {

class ProviderAnswer {
public:
    enum class Reach {
        NeverReached,  // nothing was sent: nothing paid
        MayHaveTaken,  // sent, and no whole answer: the provider may hold the payment
        Answered,      // the provider's whole answer
    };
    static Reach of(const HttpResponse& response);
};

}  // namespace kit
