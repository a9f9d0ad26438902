/*
 * Hands out the single process-wide Appearance, created on first use.
 */
#include "kit/ui/Appearance.h"

namespace kit {

Appearance& Appearance::shared() {
    static Appearance appearance;
    return appearance;
}

}  // namespace kit
