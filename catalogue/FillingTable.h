#pragma once
// The list of the home pages and the theme activity list: a table that fills its screen's view,
// without separators, with the screen as its data source and delegate, serving cells of one kind.

#include <memory>
#include <string>

#include "kit/ui/Make.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

template <class Cell, class Screen>
std::shared_ptr<kit::TableView> makeFillingTable(const std::shared_ptr<Screen>& screen, const std::string& reuseIdentifier) {
    auto table = kit::make<kit::TableView>(screen->view()->bounds());
    table->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->template registerClass<Cell>(reuseIdentifier);
    table->setDataSource(screen);
    table->setDelegate(screen);
    screen->view()->addSubview(table);
    return table;
}

}  // namespace kelvora
