#pragma once
// When the providers' stand-ins notify the shop of a payment it has not acknowledged: again after a
// pause that doubles from firstPauseMs up to longestPauseMs, and once at every start of the
// server. A payment's own answer waits at most answerWaitMs for the shop's acknowledgement. A
// notice the shop refuses while its order could still take it (a refusal not for the order's
// sake) is left when it is refused at its mostRefusals-th delivery, until the next start.

namespace shop {

struct NoticeSchedule {
    int firstPauseMs = 5000;
    int longestPauseMs = 10 * 60 * 1000;
    int answerWaitMs = 3000;
    int mostRefusals = 12;

    // The pause after the given number of unacknowledged deliveries (1 or more).
    double pauseSecondsAfter(long long deliveries) const {
        double pause = firstPauseMs;
        for (long long n = 1; n < deliveries && pause < longestPauseMs; ++n) pause *= 2;
        return (pause < longestPauseMs ? pause : longestPauseMs) / 1000.0;
    }
};

}  // namespace shop
