#pragma once
// kit::IcuLibrary: the functions of ICU's common library that the locale's country names call. The
// library is loaded on first use by its soname, not linked: it and its data are mapped only when a
// screen asks for a country's name, not at every launch. Call them as members:
// `icu.uloc_getISOCountries()`. ICU's headers rename each function after the library's version
// (uloc_getISOCountries_72); the members and the names looked up follow that renaming.

#include <memory>
#include <string>

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include "kit/foundation/SharedLibrary.h"

#define KIT_ICU_FUNCTIONS(X) X(uloc_getISOCountries) X(uloc_getDisplayCountry) X(u_strToUTF8)

namespace kit {

class IcuLibrary {
public:
    // The loaded functions, or null with the reason when the library or a function is missing.
    static const IcuLibrary* shared(std::string& error) { return loadOnce<IcuLibrary>(error); }

#define KIT_ICU_MEMBER(name) decltype(&::name) name = nullptr;
    KIT_ICU_FUNCTIONS(KIT_ICU_MEMBER)
#undef KIT_ICU_MEMBER

private:
    friend const IcuLibrary* loadOnce<IcuLibrary>(std::string& error);
    IcuLibrary() = default;
    bool load(std::string& error);

    std::unique_ptr<SharedLibrary> _library;
};

}  // namespace kit
