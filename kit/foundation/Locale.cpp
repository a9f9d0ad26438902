#include "kit/foundation/Locale.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <mutex>

#include "kit/foundation/Config.h"

namespace kit {
namespace {

std::mutex overrideMutex;
std::string overrideIdentifier;

}  // namespace

Locale Locale::current() {
    {
        std::lock_guard lock(overrideMutex);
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
        for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) list.emplace_back(*code);
        return list;
    }();
    return codes;
}

std::string Locale::countryName(const std::string& isoCode) const {
    const auto& codes = isoCountryCodes();
    if (std::find(codes.begin(), codes.end(), isoCode) == codes.end()) return {};
    icu::UnicodeString name;
    icu::Locale("", isoCode.c_str()).getDisplayCountry(icu::Locale(_identifier.c_str()), name);
    std::string text;
    name.toUTF8String(text);
    return text;
}

}  // namespace kit
