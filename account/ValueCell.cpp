/*
 * Makes or reuses the account lists' value-style rows. Fonts, colours and the disclosure indicator
 * are set only on a new cell, so a reused cell keeps the detail colour and accessory it was
 * created with.
 */
#include "account/ValueCell.h"

#include "core/Palette.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

std::shared_ptr<kit::TableViewCell> ValueCell::dequeue(kit::TableView& tableView, const std::string& identifier,
                                                       const kit::Color& detailColour, bool disclosure) {
    // A reused cell is returned untouched, ignoring detailColour and disclosure.
    if (auto reused = tableView.dequeueReusableCell(identifier)) return reused;
    auto cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Value1, identifier);
    cell->textLabel()->setFont(Palette::font(14));
    cell->textLabel()->setTextColor(Palette::grey02());
    cell->detailTextLabel()->setFont(Palette::font(14));
    cell->detailTextLabel()->setTextColor(detailColour);
    if (disclosure) cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

}  // namespace kelvora
