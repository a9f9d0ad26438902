/*
 * Maps a UTF-16 unit to its table entry inside the table's range, else to the unit's low byte.
 */
#include "core/InitialLetter.h"

namespace kelvora {

namespace {
constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kTerminator = 0x9FA6;
}  // namespace

signed char initialLetterForCharacter(char16_t unit) {
    if (unit >= kFirst && unit <= kTerminator) {
        // The offset from kFirst indexes the table.
        return static_cast<signed char>(kInitialLetterTable[unit - kFirst]);
    }
    return static_cast<signed char>(unit & 0xFF);
}

}  // namespace kelvora
