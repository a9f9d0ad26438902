#pragma once
// kit::TableViewCellPainter: the built-in accessories of a row (the disclosure chevron, the
// checkmark) in the place the cell keeps for them; everything else in a row is its views.

#include "kit/render/PaintContext.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

class TableViewCellPainter {
public:
    static void paint(PaintContext& context, const TableViewCell& cell);
};

}  // namespace kit
