#pragma once
// kit::TableViewHeaderFooterView: a section header or footer of a table; the table makes one for
// a section title, and screens may register their own by reuse identifier.

#include <memory>
#include <string>

#include "kit/ui/View.h"

namespace kit {

class Label;

class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
    void didCreate() override;
    std::string typeName() const override { return "TableViewHeaderFooterView"; }

    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const std::shared_ptr<View>& contentView() const { return _contentView; }
    std::shared_ptr<Label> textLabel();  // made on first use
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::string _reuseIdentifier;
    std::shared_ptr<View> _contentView;
    std::shared_ptr<Label> _textLabel;
};

}  // namespace kit
