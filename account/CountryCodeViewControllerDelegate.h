#pragma once
// CountryCodeViewControllerDelegate: who receives the country chosen on the dialling-code list.

#include "kit/foundation/Value.h"

namespace kelvora {

class CountryCodeViewControllerDelegate {
public:
    virtual ~CountryCodeViewControllerDelegate() = default;
    // The chosen entry {country, code (the dialling code)}.
    virtual void countryCodeViewControllerSelectSource(const kit::Value& entry) = 0;
};

}  // namespace kelvora
