#pragma once
// TFDefaultsTableViewCell: a one-line row of the address form: one text field across the row
// that reports its editing to the form with the row's index path. With inputMax above 0 the text
// is held to that many characters (UTF-16 units, never splitting a character).
//
// A row whose input is a picker of the form's (setPicksItsInput) raises no keyboard: a tap only
// tells the form that editing starts there, and the form shows its picker in the keyboard's place.

#include <memory>

#include "kit/ui/IndexPath.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextFieldDelegate.h"
#include "ordering/TextViewDelegate.h"

namespace kelvora {

class TFDefaultsTableViewCell : public kit::TableViewCell, public kit::TextFieldDelegate {
public:
    static constexpr const char* reuseID = "TFDefaultsTableViewCell";
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "TFDefaultsTableViewCell"; }

    const std::shared_ptr<kit::TextField>& contentTF() const { return _contentTF; }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { _delegate = delegate; }
    const kit::IndexPath& indexPath() const { return _indexPath; }
    void setIndexPath(const kit::IndexPath& indexPath) { _indexPath = indexPath; }
    long inputMax() const { return _inputMax; }
    void setInputMax(long inputMax) { _inputMax = inputMax; }
    void setPicksItsInput(bool picks) { _picksItsInput = picks; }

    bool textFieldShouldBeginEditing(kit::TextField& field) override;
    void textFieldDidBeginEditing(kit::TextField& field) override;
    bool textFieldShouldChangeCharacters(kit::TextField& field, kit::TextRange range,
                                         const std::string& replacement) override;
    void textFieldDidEndEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

private:
    std::shared_ptr<kit::TextField> _contentTF;
    std::weak_ptr<TextViewDelegate> _delegate;
    kit::IndexPath _indexPath;
    long _inputMax = 0;
    bool _picksItsInput = false;
};

}  // namespace kelvora
