#pragma once
// kit::SearchBarDelegate: what a search bar asks and tells its delegate. Every operation is
// optional; the question defaults to yes.

#include <string>

namespace kit {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Asked when a touch would start editing; no keeps the bar (and the keyboard) as it is.
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

}  // namespace kit
