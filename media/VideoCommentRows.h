#pragma once
// VideoCommentRows: the comment rows of a video's goods, shared by the video page and the
// all-comments list. A reply may hold a great many comments: a row's item is made, and its text
// measured, only when the row is shown; until then the row counts as high as the first one. A
// table that shows a row measured to another height lays itself out again (refreshTable).

#include <cstddef>
#include <memory>

#include "core/LazyModels.h"
#include "kit/foundation/Value.h"
#include "media/VideoGoodsCommentItem.h"

namespace kit {
class TableView;
}

namespace kelvora {

class VideoCommentRows {
public:
    // The `comment` array of the video record; anything else holds no comments.
    explicit VideoCommentRows(kit::Value records = {});

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    // The row's item, made and measured on first use.
    const std::shared_ptr<VideoGoodsCommentItem>& item(std::size_t row);
    // The measured height of a row shown, else the first row's.
    double height(std::size_t row);
    // How many rows have their item made.
    std::size_t madeItems() const { return _items.madeCount(); }

    // After rows were shown: when one measured differently from the height the table laid out,
    // the table lays out again on the next turn of the loop.
    void refreshTable(const std::shared_ptr<kit::TableView>& table);

private:
    LazyModels<VideoGoodsCommentItem> _items;
    double _estimate = 0;
    bool _heightsChanged = false;
};

}  // namespace kelvora
