#include "kit/foundation/IcuLibrary.h"

#include <unicode/uvernum.h>

namespace kit {

namespace {
// The name after the headers' renaming, as the library exports it.
#define KIT_ICU_SYMBOL_TEXT(name) #name
#define KIT_ICU_SYMBOL(name) KIT_ICU_SYMBOL_TEXT(name)
}  // namespace

bool IcuLibrary::load(std::string& error) {
#define KIT_ICU_FIND(name) library.find(KIT_ICU_SYMBOL(name), name) &&
    return openAndFind(_library, "libicuuc.so." U_ICU_VERSION_SHORT, error,
                       [this](SharedLibrary& library) { return KIT_ICU_FUNCTIONS(KIT_ICU_FIND) true; });
#undef KIT_ICU_FIND
}

}  // namespace kit
