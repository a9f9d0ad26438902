#include "kit/foundation/IcuLibrary.h"

#include <unicode/uvernum.h>

namespace kit {

namespace {
// The name after the headers' renaming, as the library exports it.
#define KIT_ICU_SYMBOL_TEXT(name) #name
#define KIT_ICU_SYMBOL(name) KIT_ICU_SYMBOL_TEXT(name)
}  // namespace

bool IcuLibrary::load(std::string& error) {
    _library = std::make_unique<SharedLibrary>("libicuuc.so." U_ICU_VERSION_SHORT);
    if (!_library->isOpen()) {
        error = _library->error();
        return false;
    }
#define KIT_ICU_FIND(name)                                \
    if (!_library->find(KIT_ICU_SYMBOL(name), name)) {    \
        error = _library->error();                        \
        return false;                                     \
    }
    KIT_ICU_FUNCTIONS(KIT_ICU_FIND)
#undef KIT_ICU_FIND
    return true;
}

}  // namespace kit
