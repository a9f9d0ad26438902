#pragma once
// BigRowTable: the table of the account's row lists under the navigation bar: rows 140 design
// points high, no separators under the last row, the big row cell (NormalBigTableViewCell) registered, the screen as data
// source and delegate.

#include <memory>

#include "kit/ui/TableView.h"

namespace kelvora {

class BigRowTable {
public:
    template <class Screen>
    static std::shared_ptr<kit::TableView> make(const std::shared_ptr<Screen>& screen) {
        auto table = make(screen->view()->bounds().width());
        table->setDataSource(screen);
        table->setDelegate(screen);
        screen->view()->addSubview(table);
        return table;
    }

private:
    static std::shared_ptr<kit::TableView> make(double width);
};

}  // namespace kelvora
