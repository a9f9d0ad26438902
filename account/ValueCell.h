#pragma once
// ValueCell: the account lists' rows: the platform's value style (title left, detail right) with
// both texts in the text font at 14, the title in grey 0.2 and the detail in a grey of the list's.

#include <memory>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class ValueCell {
public:
    // A cell of the identifier to reuse, or a new one, with a disclosure indicator when asked.
    static std::shared_ptr<kit::TableViewCell> dequeue(kit::TableView& tableView, const std::string& identifier,
                                                       const kit::Color& detailColour, bool disclosure);
};

}  // namespace kelvora
