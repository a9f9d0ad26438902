/*
 * Makes the cell's one cover picture, which fills the cell by aspect-fill clipped to its frame,
 * and swaps covers.
 */
#include "catalogue/HomeActivityTableViewCell.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"

namespace kelvora {

HomeActivityTableViewCell::HomeActivityTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

void HomeActivityTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    initSubview();
}

void HomeActivityTableViewCell::initSubview() {
    auto cover = kit::make<kit::ImageView>();
    cover->setContentMode(kit::ContentMode::ScaleAspectFill);
    cover->setClipsToBounds(true);
    setCover(cover);
}

void HomeActivityTableViewCell::setCover(std::shared_ptr<kit::ImageView> cover) {
    if (_cover) _cover->removeFromSuperview();
    _cover = std::move(cover);
    // The old cover leaves the cell first, so the cell never holds two. A null cover leaves it
    // with none.
    if (_cover) addSubview(_cover);
}

}  // namespace kelvora
