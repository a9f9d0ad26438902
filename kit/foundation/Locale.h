#pragma once
// kit::Locale: the user's language and region (through ICU) for the texts the platform names:
// the ISO 3166 country codes it knows and each country's name in the user's language. The
// current locale is the setting device.locale ("zh_CN" when unset), unless a test sets one.

#include <string>
#include <vector>

namespace kit {

class Locale {
public:
    explicit Locale(std::string identifier) : _identifier(std::move(identifier)) {}

    static Locale current();
    static void setCurrent(const std::string& identifier);  // "" follows the setting again

    // Every two-letter country code ICU knows, in its order.
    static const std::vector<std::string>& isoCountryCodes();

    const std::string& identifier() const { return _identifier; }
    // The country's name in this locale's language ("中国", "China"); "" for an unknown code.
    std::string countryName(const std::string& isoCode) const;

private:
    std::string _identifier;
};

}  // namespace kit
