#pragma once
// MainViewController: the home container, root screen of the home tab and the first screen the
// shopper sees. It covers the window with the start image until the start screen is up, asks for
// the server token at launch (and with that answer loads the first home page and checks the
// version; when no token came, it asks again as the network state changes or the home is shown
// again), shows the three home pages in a slide switch view, and opens what the pages' route
// dictionaries {type, value} name. It also opens the result list a search asks for
// (kSearchKeyNotification) and carries out other screens' navigation requests
// (kResetFrameNotification: select a tab, push a scene there, reload the first home page).

#include <memory>
#include <string>

#include "catalogue/ViewControllerDelegate.h"
#include "core/BaseViewController.h"
#include "core/SUNSlideSwitchViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/AlertViewDelegate.h"

namespace kit {
class ImageView;
}

namespace kelvora {

class MainViewController : public BaseViewController,
                           public ViewControllerDelegate,
                           public SUNSlideSwitchViewDelegate,
                           public kit::AlertViewDelegate {
public:
    // Tags of the update alert: a forced update, an optional one.
    static constexpr int forcedUpdateAlertTag = 1;
    static constexpr int optionalUpdateAlertTag = 0;
    // The start image stays this long after the start screen is up.
    static constexpr double startImageLinger = 0.3;

    std::string typeName() const override { return "MainViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    void removeStartPageImage();
    // The search button: presents the search sheet.
    void headerSearchClick();

    // The three home pages: 0 the life tab, 1 the video tab, 2 the activity tab. Pages 1 and 2
    // load on their first selection.
    std::size_t numberOfTab(SUNSlideSwitchView& view) override;
    std::shared_ptr<kit::ViewController> viewOfTab(SUNSlideSwitchView& view, std::size_t index) override;
    void didselectTab(SUNSlideSwitchView& view, std::size_t index) override;

    // Opens what a route dictionary names; other types ("store" included) open nothing.
    void gotoValue(kit::ViewController& sender, const kit::Value& value) override;
    void searchKeyNotification(const kit::Notification& notification);
    void resetFrameNotification(const kit::Notification& notification);
    // The token answer: checks the version and shows the update alert when the server has a newer one.
    void checkVersion(const kit::Value& tokenReply);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // Whether a version text is newer than another, compared component by component as numbers
    // ("1.10" is newer than "1.9"; missing components count as 0).
    static bool isNewerVersion(const std::string& candidate, const std::string& current);

    std::shared_ptr<SUNSlideSwitchView> slideSwitchView() const { return _slideSwitchView; }
    kit::ViewController::Ptr vc1() const { return _vc1; }
    kit::ViewController::Ptr vc2() const { return _vc2; }
    kit::ViewController::Ptr vc3() const { return _vc3; }
    std::shared_ptr<kit::ImageView> startImageView() const { return _startImageView; }
    kit::ViewController::Ptr spaceVC() const { return _spaceVC; }

private:
    std::shared_ptr<MainViewController> self();
    void showStartImage();
    void makePages();
    void makeSlideSwitchView();
    void styleBars();
    void requestToken();
    // Asks for the token again when the last request for it failed.
    void retryTokenIfFailed();
    void observeNotifications();
    // Pushes on the top screen of the selected tab, tab bar hidden.
    void pushOnSelectedTab(const kit::ViewController::Ptr& screen);
    void selectTabAndPush(const kit::Value& request);
    void reloadFirstPage();
    // The home child page contract: a page loads once, on its first start.
    void startUpNetworkLoading(const kit::ViewController::Ptr& page);
    kit::ViewController::Ptr instantiate(const std::string& scene) const;

    std::shared_ptr<SUNSlideSwitchView> _slideSwitchView;
    kit::ViewController::Ptr _vc1;
    kit::ViewController::Ptr _vc2;
    kit::ViewController::Ptr _vc3;
    std::shared_ptr<kit::ImageView> _startImageView;
    kit::ViewController::Ptr _spaceVC;
    kit::Timer _startImageTimer;
    enum class TokenState { Asking, Failed, Received };
    TokenState _tokenState = TokenState::Asking;
};

}  // namespace kelvora
