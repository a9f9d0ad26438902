#pragma once
// PayAmount: an amount to pay, read exactly from the shop's decimal text in yuan ("0.53", "100",
// "2.1") into whole fen, never through a floating-point number. Only digits with at most one
// point and at most two places after it are an amount: a sign, blanks, a third place or any
// other character makes the text no amount, and so does zero: there is no payment of nothing.

#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class PayAmount {
public:
    // The amount of a text (or of an integer value), or nothing when it is not one.
    static std::optional<PayAmount> parse(const kit::Value& yuan);

    long long fen() const { return _fen; }
    // Yuan with two places: "0.53", "100.00".
    std::string yuanText() const;

private:
    explicit PayAmount(long long fen) : _fen(fen) {}
    long long _fen = 0;
};

}  // namespace kelvora
