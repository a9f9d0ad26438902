#pragma once
// kit::ChatPluginBoard: the board of extras under a conversation's input bar (photo, camera,
// location, call), four to a row. A screen may remove items by index; a tap on an item goes to
// the item handler with its index and title.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/View.h"

namespace kit {

class ChatPluginBoard : public View {
public:
    static constexpr double Height = 110;

    explicit ChatPluginBoard(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "ChatPluginBoard"; }

    const std::vector<std::string>& items() const { return _items; }
    void removeItemAtIndex(int index);  // an index out of range changes nothing
    const std::vector<std::shared_ptr<Button>>& itemButtons() const { return _buttons; }
    void setItemHandler(std::function<void(int index, const std::string& title)> handler) {
        _onItem = std::move(handler);
    }

    void layoutSubviews() override;

private:
    void rebuild();

    std::vector<std::string> _items{"照片", "拍摄", "位置", "语音通话"};
    std::vector<std::shared_ptr<Button>> _buttons;
    std::function<void(int, const std::string&)> _onItem;
};

}  // namespace kit
