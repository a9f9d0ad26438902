/*
 * Provides placeholder screens for storyboard scenes. registerScene installs a factory that makes
 * one under the scene's name. didCreate titles it and declares the shared hand-over keys, and
 * acceptKeys can add more. Each declared key sends writes to take, which stores the value in
 * _handed and rewrites the values label. Reads come back from the same dictionary. The label
 * exists only after loadView, which then shows everything handed over earlier.
 */
#include "core/StandInViewController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {
namespace {

constexpr double kMargin = 20;
constexpr double kNameHeight = 40;
constexpr double kTopOffset = 84;  // below the status and navigation bars

}  // namespace

const std::vector<std::string>& StandInViewController::handOverKeys() {
    static const std::vector<std::string> keys = {"goodID",  "goodsID",   "videoID", "magazineID",
                                                  "orderID", "sourceDic", "configDic", "status",
                                                  "activityID", "shopDetail"};
    return keys;
}

void StandInViewController::registerScene(kit::Storyboard& storyboard, const std::string& scene,
                                          const std::vector<std::string>& extraKeys) {
    if (storyboard.hasScene(scene)) return;
    // The factory keeps copies of the scene name and extra keys, and declares the extras on each
    // screen it makes.
    storyboard.registerScene(scene, [scene, extraKeys] {
        auto screen = kit::make<StandInViewController>(scene);
        screen->acceptKeys(extraKeys);
        return std::static_pointer_cast<kit::ViewController>(screen);
    });
}

StandInViewController::StandInViewController(std::string sceneName) : _sceneName(std::move(sceneName)) {}

void StandInViewController::didCreate() {
    navigationItem()->setTitle(_sceneName);
    acceptKeys(handOverKeys());
}

void StandInViewController::acceptKeys(const std::vector<std::string>& keys) {
    std::weak_ptr<StandInViewController> weakSelf =
        std::static_pointer_cast<StandInViewController>(shared_from_this());
    for (const std::string& key : keys) {
        // One leading underscore is dropped, so "_status" and "status" both store under "status".
        std::string name = key.starts_with('_') ? key.substr(1) : key;
        // Setter and getter hold the screen weakly: after release a write is dropped and a read
        // returns an empty value.
        declareKey(
            name,
            [weakSelf, name](const kit::Value& value) {
                if (auto self = weakSelf.lock()) self->take(name, value);
            },
            [weakSelf, name] {
                auto self = weakSelf.lock();
                return self ? self->_handed[name] : kit::Value();
            });
    }
}

void StandInViewController::take(const std::string& key, const kit::Value& value) {
    // A nil value is recorded as an explicit null entry rather than passed on as nil.
    _handed.set(key, value.isNil() ? kit::Value::null() : value);
    refreshValuesLabel();
}

std::string StandInViewController::handedValuesText() const {
    std::string text;
    // Lines are separated by newlines with none at the end; with nothing handed over the text is
    // empty.
    for (const std::string& key : _handed.keys()) {
        if (!text.empty()) text += "\n";
        text += key + ": " + _handed[key].description();
    }
    return text;
}

void StandInViewController::setClosable(bool closable) {
    // Passing false removes the item again from a screen made closable earlier.
    if (!closable) {
        navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    // The bar item lives on this screen's navigation item, so a strong capture would keep the
    // screen alive through its own button.
    std::weak_ptr<kit::ViewController> weakSelf = shared_from_this();
    navigationItem()->setLeftBarButtonItem(
        kit::BarButtonItem::withTitle("关闭", kit::BarButtonItemStyle::Plain, [weakSelf](kit::BarButtonItem&) {
            if (auto self = weakSelf.lock()) self->dismissViewController(true);
        }));
}

void StandInViewController::loadView() {
    ViewController::loadView();
    // The base loadView has made the root; the labels take their width from it once and follow it
    // afterwards through FlexibleWidth.
    auto root = viewIfLoaded();
    double width = root->bounds().width() - 2 * kMargin;
    auto name = kit::make<kit::Label>();
    name->setFrame(kit::Rect{kMargin, kTopOffset, width, kNameHeight});
    name->setTextAlignment(kit::TextAlignment::Center);
    name->setText(_sceneName);
    name->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    root->addSubview(name);

    _valuesLabel = kit::make<kit::Label>();
    // Example: a 375-point root gives labels 335 points wide; the values label gets half the
    // root's height below the name.
    _valuesLabel->setFrame(kit::Rect{kMargin, kTopOffset + kNameHeight, width, root->bounds().height() / 2});
    _valuesLabel->setNumberOfLines(0);
    _valuesLabel->setFont(kit::Font::systemFont(14));
    _valuesLabel->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    root->addSubview(_valuesLabel);
    // Shows values that were set before the view loaded.
    refreshValuesLabel();
}

void StandInViewController::refreshValuesLabel() {
    // Before loadView there is no label; take still records the value for loadView to display.
    if (_valuesLabel) _valuesLabel->setText(handedValuesText());
}

}  // namespace kelvora
