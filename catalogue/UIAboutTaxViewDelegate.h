#pragma once

namespace kelvora {

class UIAboutTaxView;

// Optional observer and gate of the tax row's taps.
class UIAboutTaxViewDelegate {
public:
    virtual ~UIAboutTaxViewDelegate() = default;
    virtual bool aboutTaxViewShouldTap(UIAboutTaxView&) { return true; }
    virtual void aboutTaxViewDidTap(UIAboutTaxView&) {}
    virtual void aboutTaxViewDidCancel(UIAboutTaxView&) {}
};

}  // namespace kelvora
