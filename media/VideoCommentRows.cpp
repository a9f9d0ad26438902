/*
 * Wraps lazily built comment items and keeps the table's row heights consistent. An item is
 * created and measured on its first request. If its height differs from the first row's, the rows
 * are flagged, and refreshTable then schedules one reload.
 */
#include "media/VideoCommentRows.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/TableView.h"

namespace kelvora {

VideoCommentRows::VideoCommentRows(kit::Value records)
    : _items(std::move(records), [](const kit::Value& record) { return VideoGoodsCommentItem::fromRecord(record); }) {
    // at(0) builds and measures the first item here, so the estimate is that row's real height,
    // and item(0) is never fresh later on.
    if (!_items.empty()) _estimate = _items.at(0)->cellHeight();
}

const std::shared_ptr<VideoGoodsCommentItem>& VideoCommentRows::item(std::size_t row) {
    bool fresh = !_items.isMade(row);
    const auto& made = _items.at(row);
    // Only a first build can set the flag; later requests return the item already measured.
    if (fresh && made->cellHeight() != _estimate) _heightsChanged = true;
    return made;
}

double VideoCommentRows::height(std::size_t row) {
    return _items.isMade(row) ? _items.at(row)->cellHeight() : _estimate;
}

void VideoCommentRows::refreshTable(const std::shared_ptr<kit::TableView>& table) {
    if (!_heightsChanged || !table) return;
    // The flag is cleared before posting, so several differing rows shown in one pass cause a
    // single reload.
    _heightsChanged = false;
    std::weak_ptr<kit::TableView> weakTable = table;
    // The table is captured weakly, so a table released before the next loop turn is skipped.
    kit::RunLoop::main().post([weakTable] {
        if (auto again = weakTable.lock()) again->reloadData();
    });
}

}  // namespace kelvora
