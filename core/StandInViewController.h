#pragma once
// StandInViewController: a plain screen that stands for a storyboard scene not built yet. It
// shows the scene's name and every value handed to it by key-value coding, so the road to it can
// be followed; the scene's own screen replaces it later.

#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Label;
class Storyboard;
}

namespace kelvora {

class StandInViewController : public kit::ViewController {
public:
    // The keys by which the application's screens hand their input over.
    static const std::vector<std::string>& handOverKeys();

    // Registers a stand-in under the scene's identifier unless the scene is there already; it
    // takes the extra keys beyond handOverKeys().
    static void registerScene(kit::Storyboard& storyboard, const std::string& scene,
                              const std::vector<std::string>& extraKeys = {});

    explicit StandInViewController(std::string sceneName);
    void didCreate() override;
    std::string typeName() const override { return "StandInViewController"; }

    const std::string& sceneName() const { return _sceneName; }
    // Takes these keys too (beyond handOverKeys()).
    void acceptKeys(const std::vector<std::string>& keys);
    // What was handed over, by key without its leading underscore.
    const kit::Value& handedValues() const { return _handed; }
    // One "key: value" line each, in key order.
    std::string handedValuesText() const;

    // Gives the screen a "关闭" button that dismisses the presentation it is in.
    void setClosable(bool closable);

    void loadView() override;

private:
    void take(const std::string& key, const kit::Value& value);
    void refreshValuesLabel();

    std::string _sceneName;
    kit::Value _handed = kit::Value::dictionary();
    std::shared_ptr<kit::Label> _valuesLabel;
};

}  // namespace kelvora
