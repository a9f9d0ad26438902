#pragma once
// StandInViewController: a plain screen a test registers in place of a scene that lies beyond the
// screen under test. It keeps every value handed to it by key-value coding, so a test can check
// what the opener handed over without running the scene's own screen.

#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class StandInViewController : public kit::ViewController {
public:
    // The keys by which the application's screens hand their input over.
    static const std::vector<std::string>& handOverKeys();

    explicit StandInViewController(std::string sceneName);
    void didCreate() override;
    std::string typeName() const override { return "StandInViewController"; }

    const std::string& sceneName() const { return _sceneName; }
    // Takes these keys too (beyond handOverKeys()).
    void acceptKeys(const std::vector<std::string>& keys);
    // What was handed over, by key without its leading underscore.
    const kit::Value& handedValues() const { return _handed; }

private:
    std::string _sceneName;
    kit::Value _handed = kit::Value::dictionary();
};

}  // namespace kelvora
