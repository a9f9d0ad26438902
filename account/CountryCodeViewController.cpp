/*
 * Lists countries with their dialling codes for the password form. When the view loads, the table
 * is shown empty while a background task reads the bundled list, names the countries in the
 * current locale and groups them by letter. The grouping then replaces _dictionary on the main
 * loop and the table reloads. Sections always follow sectionLetters(), and each data source method
 * finds its rows by section letter through entriesOf. A tap hands the entry to the weakly held
 * delegate and pops the screen.
 */
#include "account/CountryCodeViewController.h"

#include "account/ValueCell.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Locale.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableViewCell.h"

#include <fstream>
#include <sstream>

namespace kelvora {
namespace {

kit::Value readResource() {
    // A missing or unreadable file gives empty text, which takes the decode error path below.
    std::ifstream file(kit::Paths::resource("diallingcode", "json"));
    std::stringstream text;
    text << file.rdbuf();
    return kit::Json::decode(text.str()).value;  // an error reads as nil: no entries
}

}  // namespace

const std::vector<std::string>& CountryCodeViewController::sectionLetters() {
    static const std::vector<std::string> letters = [] {
        std::vector<std::string> list;
        // 'A' to 'Z' are consecutive char values, giving 26 one-letter strings; "#" at index 26
        // makes 27 sections.
        for (char letter = 'A'; letter <= 'Z'; ++letter) list.emplace_back(1, letter);
        list.emplace_back("#");
        return list;
    }();
    return letters;
}

kit::Value CountryCodeViewController::entriesFrom(const kit::Value& resource) {
    kit::Locale locale = kit::Locale::current();
    kit::Value entries = kit::Value::array();
    for (const kit::Value& object : resource.items()) {
        std::string name = locale.countryName(object["code"].stringValue());
        // Codes the platform has no name for are dropped instead of being shown without a name.
        if (name.empty()) continue;
        entries.append(kit::Value::dictionary({{"country", name}, {"code", object["dial_code"].stringValue()}}));
    }
    return entries;
}

void CountryCodeViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("选择国家和地区");
    kit::Rect bounds = view()->bounds();
    _tableview = kit::make<kit::TableView>(kit::Rect{0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight});
    _tableview->setRowHeight(100 * ratio());
    _tableview->setDataSource(std::static_pointer_cast<CountryCodeViewController>(shared_from_this()));
    _tableview->setDelegate(std::static_pointer_cast<CountryCodeViewController>(shared_from_this()));
    view()->addSubview(_tableview);
    // The task holds only a weak pointer, so a screen closed before the read finishes is freed and
    // the result is dropped.
    std::weak_ptr<CountryCodeViewController> weakSelf = std::static_pointer_cast<CountryCodeViewController>(shared_from_this());
    kit::RunLoop::main().background<kit::Value>(
        [] { return Utility::sortArray(entriesFrom(readResource()), "country"); },
        [weakSelf](kit::Value grouping) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->_dictionary = grouping;
            self->_tableview->reloadData();
        });
}

kit::Value CountryCodeViewController::entriesOf(int section) const {
    // An out-of-range section gives a default value instead of indexing past the letters.
    if (section < 0 || section >= static_cast<int>(sectionLetters().size())) return {};
    return _dictionary[sectionLetters()[static_cast<std::size_t>(section)]];
}

int CountryCodeViewController::numberOfSections(kit::TableView&) { return static_cast<int>(sectionLetters().size()); }

int CountryCodeViewController::numberOfRows(kit::TableView&, int section) {
    return static_cast<int>(entriesOf(section).count());
}

std::shared_ptr<kit::TableViewCell> CountryCodeViewController::cellForRow(kit::TableView& tableView,
                                                                         const kit::IndexPath& indexPath) {
    auto cell = ValueCell::dequeue(tableView, reuseIdentifier, Palette::grey02(), false);
    kit::Value entry = entriesOf(indexPath.section)[static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(entry["country"].stringValue());
    cell->detailTextLabel()->setText(entry["code"].stringValue());
    return cell;
}

std::string CountryCodeViewController::titleForHeader(kit::TableView& tableView, int section) {
    // Letters without countries get no header, so empty sections stay hidden. The three spaces
    // indent the letter, giving "   A" for section 0.
    if (numberOfRows(tableView, section) == 0) return {};
    return "   " + sectionLetters()[static_cast<std::size_t>(section)];
}

// The index always lists all 27 letters, so its positions match section numbers even where
// sections are empty.
std::vector<std::string> CountryCodeViewController::sectionIndexTitles(kit::TableView&) { return sectionLetters(); }

void CountryCodeViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void CountryCodeViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    kit::Value entry = entriesOf(indexPath.section)[static_cast<std::size_t>(indexPath.row)];
    // The delegate is optional and held weakly; the screen goes back whether or not a delegate
    // received the entry.
    if (auto target = delegate()) target->countryCodeViewControllerSelectSource(entry);
    if (auto stack = navigationController()) stack->popViewController(true);
}

}  // namespace kelvora
