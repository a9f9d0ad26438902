#pragma once
// CateHeaderCollectionReusableView: a floor's title above its goods: an accent bar and the title,
// both at the bottom of the view (the first floor's view is taller, its top hidden under the
// page's header block).

#include <memory>
#include <string>

#include "kit/ui/CollectionReusableView.h"
#include "kit/ui/Label.h"

namespace kelvora {

class CateHeaderCollectionReusableView : public kit::CollectionReusableView {
public:
    static constexpr const char* reuseIdentifier = "CateHeaderCollectionReusableView";

    void didCreate() override;
    std::string typeName() const override { return "CateHeaderCollectionReusableView"; }

    // Lays the bar and the title out for the view's current height and shows the text.
    void configWithText(const std::string& text);

    const std::shared_ptr<kit::View>& line() const { return _line; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }

private:
    std::shared_ptr<kit::View> _line;
    std::shared_ptr<kit::Label> _titleLB;
};

}  // namespace kelvora
