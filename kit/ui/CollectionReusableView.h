#pragma once
// kit::CollectionReusableView: a view a collection view reuses: cells and supplementary views
// (section headers and footers) return to a queue by reuse identifier when they scroll away.

#include <string>

#include "kit/ui/View.h"

namespace kit {

class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(Rect frame = {}) : View(frame) {}
    std::string typeName() const override { return "CollectionReusableView"; }

    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { _reuseIdentifier = std::move(identifier); }
    // Back to a clean state before the view serves another item.
    virtual void prepareForReuse() {}

private:
    std::string _reuseIdentifier;
};

}  // namespace kit
