#pragma once
// The pinyin initial of a Chinese character, used to group names under the letters A to Z.

namespace kelvora {

extern const char kInitialLetterTable[];

// For U+4E00..U+9FA5 the lower-case initial of the character's reading; for U+9FA6 the table's
// terminating zero; for any other UTF-16 unit its low 8 bits as a signed byte.
signed char initialLetterForCharacter(char16_t unit);

}  // namespace kelvora
