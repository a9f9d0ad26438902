/*
 * Registers every account scene with the main storyboard by name, then the push segues between
 * them from one table, so a screen opens another by segue identifier instead of constructing it.
 * registerAccountScenes has to run before these names are instantiated. The login presentation is
 * a factory: it builds the login scene afresh and wraps it in its own navigation controller.
 */
#include "account/AccountScenes.h"

#include <string>
#include <vector>

#include "account/AboutUSViewController.h"
#include "account/AnswerViewController.h"
#include "account/ChatViewController.h"
#include "account/CountryCodeViewController.h"
#include "account/LoginViewController.h"
#include "account/MessageViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/MyLoveViewController.h"
#include "account/MyViewController.h"
#include "account/PasswordViewController.h"
#include "account/QuestionViewController.h"
#include "account/SettingViewController.h"
#include "account/SettledViewController.h"
#include "account/ShareUSViewController.h"
#include "account/UserInfoViewController.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {
namespace {

constexpr const char* kLoginPresentation = "UserVC";
constexpr const char* kLoginScene = "LoginViewController";
constexpr const char* kUserCentreScene = "MyViewController";

// One push segue: from the scene named source, the identifier leads to the scene named
// destination.
struct Segue {
    const char* source;
    const char* identifier;
    const char* destination;
};

const std::vector<Segue>& segues() {
    // Built on first use and kept for the program's life. Identifiers taken from the screens' own
    // constants keep this table in step with the screens that perform the segues.
    static const std::vector<Segue> list = {
        {kLoginScene, "PasswordVC", "PasswordViewController"},
        {"PasswordViewController", PasswordViewController::countrySegue, "CountryCodeViewController"},
        {kUserCentreScene, "UserInfoVC", "UserInfoViewController"},
        {kUserCentreScene, "MyOrderVC", "MyOrderViewController"},
        {kUserCentreScene, "MyLoveVC", "MyLoveViewController"},
        {kUserCentreScene, "MyCollectionVC", "MyCollectionViewController"},
        {kUserCentreScene, "CouponsVC", "CouponsViewController"},
        {kUserCentreScene, "AddressVC", "AddressViewController"},
        {kUserCentreScene, "QuestionVC", "QuestionViewController"},
        {kUserCentreScene, "SettledVC", "SettledViewController"},
        {kUserCentreScene, "SettingVC", "SettingViewController"},
        {kUserCentreScene, "MessageVC", "MessageViewController"},
        {"SettingViewController", SettingViewController::aboutSegue, "AboutUSViewController"},
        {"SettingViewController", SettingViewController::shareSegue, "ShareUSViewController"},
        {"QuestionViewController", QuestionViewController::answerSegue, "AnswerViewController"},
        {"MessageViewController", MessageViewController::shipSegue, "LogisticsAssistantViewController"},
        {"MessageViewController", MessageViewController::activitySegue, "ThemeActivitiesViewController"},
    };
    return list;
}

// Favourites, followed stores, messages, questions and settings, with the pages they open.
void registerUserCentreListScenes(kit::Storyboard& storyboard) {
    storyboard.registerScene<MyLoveViewController>("MyLoveViewController");
    storyboard.registerScene<MyCollectionViewController>("MyCollectionViewController");
    storyboard.registerScene<MessageViewController>("MessageViewController");
    storyboard.registerScene<QuestionViewController>("QuestionViewController");
    storyboard.registerScene<AnswerViewController>("AnswerViewController");
    storyboard.registerScene<SettingViewController>("SettingViewController");
    storyboard.registerScene<AboutUSViewController>("AboutUSViewController");
    storyboard.registerScene<ShareUSViewController>("ShareUSViewController");
}

}  // namespace

void registerAccountScenes() {
    auto storyboard = kit::Storyboard::main();
    storyboard->registerScene<LoginViewController>(kLoginScene);
    // The factory is stored in the storyboard itself, so it captures a weak pointer. A strong one
    // would make the storyboard own a closure that owns the storyboard.
    std::weak_ptr<kit::Storyboard> weakStoryboard = storyboard;
    storyboard->registerScene(kLoginPresentation, [weakStoryboard]() -> std::shared_ptr<kit::ViewController> {
        auto board = weakStoryboard.lock();
        // If the storyboard is gone or the login scene cannot be instantiated, the presentation
        // yields null instead of an empty navigation controller.
        auto login = board ? board->instantiate(kLoginScene) : nullptr;
        if (!login) return nullptr;
        return kit::make<kit::NavigationController>(login);
    });
    storyboard->registerScene<PasswordViewController>("PasswordViewController");
    storyboard->registerScene<CountryCodeViewController>("CountryCodeViewController");
    storyboard->registerScene<MyViewController>(kUserCentreScene);
    storyboard->registerScene<UserInfoViewController>("UserInfoViewController");
    storyboard->registerScene<SettledViewController>("SettledViewController");
    // The chat screen is registered under CustomerServicePage's scene name, the name its openers
    // use.
    storyboard->registerScene<ChatViewController>(CustomerServicePage::sceneName);
    registerUserCentreListScenes(*storyboard);
    // Every segue is registered as a push, so each destination appears on the source's navigation
    // stack.
    for (const Segue& segue : segues()) {
        storyboard->registerSegue(segue.source, segue.identifier, segue.destination, kit::SegueKind::Push);
    }
}

}  // namespace kelvora
