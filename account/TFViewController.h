#pragma once
// TFViewController: the one-field editor of the nickname (updateInfoType 0). "保存" sends
// member.edit (one at a time); the answer's record becomes User_Info, the editor goes back and
// "修改成功" shows.

#include <memory>

#include "kit/ui/ViewController.h"

namespace kit {
class TextField;
}

namespace kelvora {

class TFViewController : public kit::ViewController {
public:
    std::string typeName() const override { return "TFViewController"; }
    void viewDidLoad() override;

    unsigned updateInfoType() const { return _updateInfoType; }
    void setUpdateInfoType(unsigned type) { _updateInfoType = type; }
    const std::shared_ptr<kit::TextField>& textField() const { return _textField; }

    void saveClick();

private:
    std::shared_ptr<kit::TextField> _textField;
    unsigned _updateInfoType = 0;
    bool _saving = false;  // a save is on its way, or done and the editor leaving
};

}  // namespace kelvora
