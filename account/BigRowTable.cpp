/*
 * Builds the full-height table under the navigation bar that the account's row lists share. The
 * header's template then sets the screen as data source and delegate and adds the table to the
 * screen's view.
 */
#include "account/BigRowTable.h"

#include "catalogue/NormalBigTableViewCell.h"
#include "core/AppDelegate.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
constexpr double kRowHeight = 140;  // design points
}  // namespace

std::shared_ptr<kit::TableView> BigRowTable::make(double width) {
    double height = kit::Screen::main().bounds().height() - kit::NavigationBar::fullHeight;
    auto table = kit::make<kit::TableView>(kit::Rect(0, kit::NavigationBar::fullHeight, width, height));
    table->setRowHeight(kRowHeight * ratio());
    table->setTableFooterView(kit::make<kit::View>());
    table->registerClass<NormalBigTableViewCell>(NormalBigTableViewCell::reuseIdentifier);
    return table;
}

}  // namespace kelvora
