#include "account/UserHeaderView.h"

#include "account/LoginState.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

// The header starts with zero height; didCreate sets its final height.
UserHeaderView::UserHeaderView() : kit::View(kit::Rect{0, 0, kit::Device::current().screenSize().width, 0}) {}

void UserHeaderView::didCreate() {
    kit::View::didCreate();
    _background = kit::make<kit::ImageView>();
    _background->setImage(kit::Image::named("bg_myHeader"));
    _background->setContentMode(kit::ContentMode::ScaleAspectFill);
    _background->setClipsToBounds(true);
    addSubview(_background);
    buildAvatar();
    buildCounters();
    double width = bounds().width();
    // The view ends at the counter bar's bottom. buildAvatar must run before buildCounters,
    // because the bar's top comes from _userNameLB's frame. The background is stretched over the
    // final bounds.
    setFrame({0, 0, width, _counterBar->frame().maxY()});
    _background->setFrame(bounds());
}

void UserHeaderView::buildAvatar() {
    double r = ratio(), width = bounds().width();
    // The avatar is 120 × ratio() square at x = 315 × ratio(). A corner radius of half the side
    // makes it a circle.
    _avatar = kit::make<kit::ImageView>(kit::Rect{315 * r, 40 * r, 120 * r, 120 * r});
    _avatar->setCornerRadius(60 * r);
    _avatar->setClipsToBounds(true);
    addSubview(_avatar);
    // The button copies the avatar's frame and is added after it, so it takes the taps.
    _avatarBT = kit::make<kit::Button>(_avatar->frame());
    _avatarBT->addAction(kit::weakAction(*this, &UserHeaderView::buttonClick), kit::ControlEvent::TouchUpInside);
    addSubview(_avatarBT);
    kit::Font font = Palette::font(15);
    _userNameLB = Palette::label(15, kit::Color::whiteColor());
    _userNameLB->setTextAlignment(kit::TextAlignment::Center);
    // The name label's height is one line of the 15-point font plus 2.
    _userNameLB->setFrame({20, _avatar->frame().maxY() + 24 * r, width - 40, font.lineHeight() + 2});
    addSubview(_userNameLB);
}

void UserHeaderView::buildCounters() {
    double r = ratio(), width = bounds().width();
    _counterBar = kit::make<kit::View>(kit::Rect{0, _userNameLB->frame().maxY() + 57 * r, width, 100 * r});
    _counterBar->setBackgroundColor(kit::Color(0, 0, 0, 0.3));
    addSubview(_counterBar);
    // The three slots are each 250 × ratio() wide and placed side by side, each starting at the
    // previous button's maxX. With r = 0.5 they start at 0, 125 and 250. Their y is the bar's top
    // in the header's coordinates, because the buttons are added to the header and not to the bar.
    kit::Rect slot{0, _counterBar->frame().minY(), 250 * r, 100 * r};
    // counterButton assigns the label through the reference, filling _orderLB and the other
    // labels.
    _orderBT = counterButton(slot, _orderLB, "\n我的订单");
    slot.origin.x = _orderBT->frame().maxX();
    _loveBT = counterButton(slot, _loveLB, "\n我喜欢的");
    slot.origin.x = _loveBT->frame().maxX();
    _collectionBT = counterButton(slot, _collectionLB, "\n收藏的店铺");
}

std::shared_ptr<kit::Button> UserHeaderView::counterButton(const kit::Rect& frame, std::shared_ptr<kit::Label>& label,
                                                           const std::string& firstText) {
    auto button = kit::make<kit::Button>(frame);
    button->addAction(kit::weakAction(*this, &UserHeaderView::buttonClick), kit::ControlEvent::TouchUpInside);
    addSubview(button);
    label = Palette::label(12, kit::Color::whiteColor());
    label->setFrame(frame);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(firstText);
    // The label lies above its button; turning off its interaction lets taps pass through to the
    // button.
    label->setUserInteractionEnabled(false);
    addSubview(label);
    return button;
}

void UserHeaderView::reloadData(Completion completion) {
    // Every call bumps the generation, including a logged-out one, so a reply requested before a
    // logout is dropped.
    unsigned long generation = ++_reloadGeneration;
    if (!LoginState::isLoggedIn()) {
        kit::ImageDownloader::shared().cancelLoad(_avatar.get());  // a late picture of the user left
        _avatar->setImage(kit::Image::named("avatar_normal"));
        _userNameLB->setText("登录/注册");
        showCounters(kit::Value::dictionary({{"order", "0"}, {"fav", "0"}, {"store", "0"}}));
        if (completion) completion({});
        return;
    }
    kit::Value user = LoginState::userInfo();
    kit::ImageDownloader::shared().setImageWithURL(_avatar, user["member_avatar"].stringValue(),
                                                   kit::Image::named("avatar_normal"));
    _userNameLB->setText(user["member_name"].stringValue());
    std::weak_ptr<UserHeaderView> weakSelf = std::static_pointer_cast<UserHeaderView>(shared_from_this());
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "member.PersonCenter"}}), "", true,
                                          [weakSelf, completion, generation](kit::Value reply) {
                                              auto self = weakSelf.lock();
                                              // A reply is used only if it comes from the latest
                                              // reload and the view still exists.
                                              if (!self || generation != self->_reloadGeneration) return;
                                              // The "list" record is copied before it is shown and
                                              // handed to the completion.
                                              kit::Value counters = reply["list"].copy();
                                              self->showCounters(counters);
                                              if (completion) completion(counters);
                                          });
}

void UserHeaderView::showCounters(const kit::Value& counters) {
    _orderLB->setText(counters["order"].stringValue() + "\n我的订单");
    _loveLB->setText(counters["fav"].stringValue() + "\n我喜欢的");
    _collectionLB->setText(counters["store"].stringValue() + "\n收藏的店铺");
}

void UserHeaderView::buttonClick(kit::Control& sender) {
    // When logged out, any button asks for a login instead of reaching the delegate.
    if (!LoginState::isLoggedIn()) return Utility::showLogin();
    auto target = delegate();
    if (!target) return;
    // The indices are: 0 avatar, 1 orders, 2 favourites, 3 stores. A sender matching none of the
    // buttons is ignored.
    if (&sender == _avatarBT.get()) target->userHeaderViewClick(0);
    else if (&sender == _orderBT.get()) target->userHeaderViewClick(1);
    else if (&sender == _loveBT.get()) target->userHeaderViewClick(2);
    else if (&sender == _collectionBT.get()) target->userHeaderViewClick(3);
}

}  // namespace kelvora
