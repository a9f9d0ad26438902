/*
 * The activity table dequeues this cell by reuseIdentifier. Its cover is made in didCreate and
 * replaced only through setCover.
 */
#pragma once
// HomeActivityTableViewCell: one activity of the home activity tab, a full-width picture.

#include <memory>
#include <string>

#include "kit/ui/TableViewCell.h"

namespace kit {
class ImageView;
}

namespace kelvora {

class HomeActivityTableViewCell : public kit::TableViewCell {
public:
    // The default identifier the constructor takes, and the one the activity page dequeues with.
    static constexpr const char* reuseIdentifier = "HomeActivityTableViewCell";

    explicit HomeActivityTableViewCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                                       std::string reuseIdentifier = HomeActivityTableViewCell::reuseIdentifier);
    void didCreate() override;
    std::string typeName() const override { return "HomeActivityTableViewCell"; }

    const std::shared_ptr<kit::ImageView>& cover() const { return _cover; }
    void setCover(std::shared_ptr<kit::ImageView> cover);

private:
    void initSubview();

    std::shared_ptr<kit::ImageView> _cover;
};

}  // namespace kelvora
