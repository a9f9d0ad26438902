#pragma once
// TVDefaultsTableViewCell: the detailed-address row of the address form: a text view with a
// placeholder, at most 200 characters (UTF-16 units; a longer paste keeps its first 200, never
// splitting a character). The return key ends editing instead of breaking the line.

#include <memory>

#include "kit/ui/IndexPath.h"
#include "kit/ui/PlaceholderTextView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextViewDelegate.h"
#include "ordering/TextViewDelegate.h"

namespace kelvora {

class TVDefaultsTableViewCell : public kit::TableViewCell, public kit::TextViewDelegate {
public:
    static constexpr const char* reuseID = "TVDefaultsTableViewCell";
    static constexpr std::size_t longestText = 200;
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "TVDefaultsTableViewCell"; }

    const std::shared_ptr<kit::PlaceholderTextView>& contentTV() const { return _contentTV; }
    void setDelegate(const std::shared_ptr<kelvora::TextViewDelegate>& delegate) { _delegate = delegate; }
    const kit::IndexPath& indexPath() const { return _indexPath; }
    void setIndexPath(const kit::IndexPath& indexPath) { _indexPath = indexPath; }

    void textViewDidBeginEditing(kit::TextView& textView) override;
    bool textViewShouldChangeText(kit::TextView& textView, kit::TextRange range, const std::string& replacement) override;
    void textViewDidChange(kit::TextView& textView) override;
    void textViewDidEndEditing(kit::TextView& textView) override;

private:
    std::shared_ptr<kit::PlaceholderTextView> _contentTV;
    std::weak_ptr<kelvora::TextViewDelegate> _delegate;
    kit::IndexPath _indexPath;
};

}  // namespace kelvora
