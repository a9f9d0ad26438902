/*
 * Sorts an HTTP response's failure kind into never reached, may have taken, or answered.
 */
#include "kit/services/ProviderAnswer.h"

namespace kit {

ProviderAnswer::Reach ProviderAnswer::of(const HttpResponse& response) {
    switch (response.failure) {
    case HttpFailure::None:
    // An error status still brought a whole body to read.
    case HttpFailure::HttpStatus:
        return Reach::Answered;
    case HttpFailure::ConnectionFailed:
        return Reach::NeverReached;
    default:
        return Reach::MayHaveTaken;
    }
}

}  // namespace kit
