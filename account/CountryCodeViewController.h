#pragma once
// CountryCodeViewController: countries with their dialling codes, in sections "A" to "Z" by the
// initial letter of the country's name in the user's language, and an empty "#" section last,
// with a letter index. The list (resources/diallingcode.json, countries the platform knows) is
// read and grouped off the main loop once the view loads. A tap hands {country, code} to the
// delegate and goes back.

#include <memory>
#include <string>
#include <vector>

#include "account/CountryCodeViewControllerDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class CountryCodeViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
public:
    static constexpr const char* reuseIdentifier = "cellIdentifier";

    std::string typeName() const override { return "CountryCodeViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<CountryCodeViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<CountryCodeViewControllerDelegate>& delegate) { _delegate = delegate; }
    const kit::Value& dictionary() const { return _dictionary; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

    // "A" to "Z", then "#".
    static const std::vector<std::string>& sectionLetters();
    // The entries {country, code} of the resource's objects whose code the platform knows, named
    // in the current locale, in file order.
    static kit::Value entriesFrom(const kit::Value& resource);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    std::string titleForHeader(kit::TableView& tableView, int section) override;
    std::vector<std::string> sectionIndexTitles(kit::TableView& tableView) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    kit::Value entriesOf(int section) const;

    std::weak_ptr<CountryCodeViewControllerDelegate> _delegate;
    kit::Value _dictionary = kit::Value::dictionary();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
