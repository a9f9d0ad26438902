/*
 * Resolves the current locale, a test override first and otherwise the device.locale setting, and
 * answers country questions through the ICU library that IcuLibrary loads. The override is one
 * process-wide string guarded by a mutex. The list of country codes is built once and shared; when
 * ICU cannot be loaded, the failure is logged once and the list stays empty for the process, so
 * countryName returns "" for every code.
 */
#include "kit/foundation/Locale.h"

#include <algorithm>
#include <mutex>

#include "kit/foundation/Config.h"
#include "kit/foundation/IcuLibrary.h"
#include "kit/foundation/Log.h"

namespace kit {
namespace {

std::mutex overrideMutex;
std::string overrideIdentifier;

const IcuLibrary* icu() {
    std::string error;
    const IcuLibrary* library = IcuLibrary::shared(error);
    if (!library) {
        static std::once_flag logged;
        std::call_once(logged, [&] { Log::print("locale: ", error); });
    }
    return library;
}

// The country's name in UTF-16 as ICU gives it, in UTF-8; "" when ICU fails.
std::string displayCountry(const IcuLibrary& icu, const std::string& isoCode, const std::string& language) {
    // A locale identifier with no language and only a country, such as "_FR", makes ICU name that
    // region.
    std::string country = "_" + isoCode;
    UChar name[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = icu.uloc_getDisplayCountry(country.c_str(), language.c_str(), name, 128, &status);
    if (U_FAILURE(status) || length <= 0) return {};
    // Each UTF-16 unit needs at most three UTF-8 bytes, so "中国" (two units) gets six bytes,
    // exactly what it needs.
    std::string text(static_cast<std::size_t>(length) * 3, '\0');
    int32_t written = 0;
    icu.u_strToUTF8(text.data(), static_cast<int32_t>(text.size()), &written, name, length, &status);
    if (U_FAILURE(status)) return {};
    text.resize(static_cast<std::size_t>(written));
    return text;
}

}  // namespace

Locale Locale::current() {
    {
        std::lock_guard lock(overrideMutex);
        // The lock is released before the setting is read, so the mutex guards only the override
        // string.
        if (!overrideIdentifier.empty()) return Locale(overrideIdentifier);
    }
    return Locale(Config::shared().get("device.locale", "zh_CN"));
}

void Locale::setCurrent(const std::string& identifier) {
    std::lock_guard lock(overrideMutex);
    overrideIdentifier = identifier;
}

const std::vector<std::string>& Locale::isoCountryCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> list;
        const IcuLibrary* library = icu();
        if (!library) return list;
        // ICU ends its array with a null pointer; a missing library leaves the list empty, and
        // that empty list is kept.
        for (const char* const* code = library->uloc_getISOCountries(); *code; ++code) list.emplace_back(*code);
        return list;
    }();
    return codes;
}

std::string Locale::countryName(const std::string& isoCode) const {
    const auto& codes = isoCountryCodes();
    // Unknown codes return "" here, so ICU is only reached once the list was built, which means
    // the library loaded.
    if (std::find(codes.begin(), codes.end(), isoCode) == codes.end()) return {};
    return displayCountry(*icu(), isoCode, _identifier);
}

}  // namespace kit
