/*
 * Runs the comment form for one goods of an order. viewDidLoad lays out the goods table, footer
 * and submit button, then loadGoods fills the table. A submit first posts the footer's text;
 * textAccepted then gathers the footer's photos, and uploadPhotos sends each one as its own
 * multipart request while the HUD shows progress. uploadsFinished either leaves or asks through an
 * alert whether to resend the failed photos. Every network callback holds the controller weakly,
 * so a closed form ignores late replies.
 */
#include "ordering/CommentGoodsViewController.h"

#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Json.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"
#include "kit/ui/Window.h"
#include "ordering/GoodsTableViewCell.h"
#include "ordering/MyOrderViewController.h"

namespace kelvora {

namespace {

// The server took the photo: a 2xx answer whose envelope says so.
bool photoTaken(const kit::HttpResponse& response) {
    // Both checks are needed: a 2xx answer can still carry an envelope status other than 200, and
    // then the photo counts as failed.
    return response.ok() && kit::Json::decode(response.text()).value["status"].intValue() == 200;
}

// Without a key window nothing is shown; success uses the success style, anything else plain text,
// both for 1.5.
void showOnKeyWindow(const std::string& text, bool success) {
    auto window = kit::Window::keyWindow();
    if (!window) return;
    if (success) kit::ProgressHUD::showSuccess(*window, text, 1.5);
    else kit::ProgressHUD::showText(*window, text, 1.5);
}

}  // namespace

// The keys let the opener set the goods and order IDs by name; they must be in place before
// viewDidLoad, since loadGoods sends them at once.
CommentGoodsViewController::CommentGoodsViewController() {
    declareKey("_goodsID", [this](const kit::Value& value) { _goodsID = value.stringValue(); },
               [this] { return kit::Value(_goodsID); });
    declareKey("_orderID", [this](const kit::Value& value) { _orderID = value.stringValue(); },
               [this] { return kit::Value(_orderID); });
}

std::shared_ptr<CommentGoodsViewController> CommentGoodsViewController::self() {
    return std::static_pointer_cast<CommentGoodsViewController>(shared_from_this());
}

void CommentGoodsViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("发表评论");
    view()->setBackgroundColor(kit::Color::whiteColor());
    const double r = ratio();
    const double top = kit::NavigationBar::fullHeight;
    const double h = kit::Screen::main().height();
    // The table ends 20r above the button: it runs from the bar's bottom to h − 128r, and the
    // button starts at h − 108r. With r = 1, top = 64 and h = 667, the table spans 64 to 539 and
    // the button 559 to 637.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, view()->bounds().width(), h - 108 * r - 20 * r - top});
    _tableview->registerClass<GoodsTableViewCell>(GoodsTableViewCell::reuseID);
    _footerView = kit::make<CommentFooterView>();
    _tableview->setTableFooterView(_footerView);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    loadGoods();
    _commentButton = ZTCustom::buttonBottomWithRect({30 * r, h - 108 * r, 690 * r, 78 * r});
    _commentButton->setTitle("发表评论");
    _commentButton->addAction(kit::weakAction(self(), &CommentGoodsViewController::commentClick),
                              kit::ControlEvent::TouchUpInside);
    view()->addSubview(_commentButton);
}

void CommentGoodsViewController::loadGoods() {
    std::weak_ptr<CommentGoodsViewController> weakSelf = self();
    kit::Value parameters =
        kit::Value::dictionary({{"c", "order.orderCommentlist"}, {"oid", _orderID}, {"gid", _goodsID}});
    // The reply's "list" replaces the goods rows wholesale; a reply arriving after the form is
    // gone is dropped by the weak pointer.
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf](kit::Value reply) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->_goodsList = TBBaseGoodsFrame::framesWithLines(reply["list"]);
        strong->_tableview->reloadData();
    });
}

// Submitting ----------------------------------------------------------------------------------------

void CommentGoodsViewController::commentClick() {
    // Empty text stops here with a note and leaves _submitted untouched, so the shopper can type
    // and tap again.
    if (_footerView->textView()->text().empty()) return showOnKeyWindow("评价内容不能为空", false);
    // _submitted stays true after the text is accepted and is cleared only by the failure
    // callback, so further taps do not resend the text; photo retries go through the alert
    // instead.
    if (_submitted) return;
    _submitted = true;
    kit::Value parameters = kit::Value::dictionary({{"c", "order.orderCommentlist"}, {"oid", _orderID},
                                                    {"gid", _goodsID}, {"text", _footerView->textView()->text()},
                                                    {"type", "1"}, {"action", "submit"}});
    std::weak_ptr<CommentGoodsViewController> weakSelf = self();
    ZTNetRequest::request().requestAction(
        "", parameters, "提交中", false,
        [weakSelf](kit::Value reply) {
            if (auto strong = weakSelf.lock()) strong->textAccepted(reply);
        },
        [weakSelf] {
            if (auto strong = weakSelf.lock()) strong->_submitted = false;
        });
}

void CommentGoodsViewController::textAccepted(const kit::Value& reply) {
    // Either the text reply or a later photo reply can report evaluation_state 1; once set,
    // _isAllCommented stays true and leave heads for the order list.
    if (reply["evaluation_state"].intValue() == 1) _isAllCommented = true;
    std::vector<kit::Image> photos;
    // Photos are read from the footer at this moment, in the footer's order; with none,
    // uploadPhotos builds no requests.
    for (const auto& item : _footerView->itemArr()) photos.push_back(item->image());
    uploadPhotos(std::move(photos));
}

kit::Value CommentGoodsViewController::photoFields() const {
    kit::Value fields = kit::Value::dictionary({{"action", "submit"}, {"c", "order.orderCommentlist"}, {"client", "1"},
                                                {"gid", _goodsID}, {"oid", _orderID}, {"type", "2"}});
    // The token field is added only when non-empty, so a signed-out form has no token field at
    // all.
    std::string token = ZTNetRequest::userToken();
    if (!token.empty()) fields.set("token", token);
    return fields;
}

void CommentGoodsViewController::uploadPhotos(std::vector<kit::Image> photos) {
    std::vector<kit::HttpRequest> requests;
    // Every request shares one field set and one address; only the file part differs per photo.
    kit::Value fields = photoFields();
    std::string address = ZTNetRequest::uploadAddress(fields);
    for (const kit::Image& photo : photos) {
        kit::FilePart part{"images", "photo.jpg", "image/png", photo.jpegData(photoQuality)};
        requests.push_back(kit::HttpRequest::multipartPost(address, fields, {part}));
    }
    showHUD("上传中...");
    std::weak_ptr<CommentGoodsViewController> weakSelf = self();
    kit::HttpClient::shared().uploadBatch(
        std::move(requests),
        [weakSelf](std::size_t done, std::size_t total) {
            auto strong = weakSelf.lock();
            // The HUD text reads like "2 of 5" as the batch advances; without a HUD the progress
            // is dropped.
            if (strong && strong->_HUD) strong->_HUD->setLabelText(std::to_string(done) + " of " + std::to_string(total));
        },
        [weakSelf, photos](const std::vector<kit::HttpResponse>& responses) {
            if (auto strong = weakSelf.lock()) strong->uploadsFinished(photos, responses);
        });
}

void CommentGoodsViewController::uploadsFinished(const std::vector<kit::Image>& photos,
                                                 const std::vector<kit::HttpResponse>& responses) {
    if (_HUD) _HUD->hide(true);  // none was made without a window
    _failedPhotos.clear();
    // Response i is paired with photo i, since the requests were built in the photos' order; a
    // photo failing photoTaken goes into _failedPhotos for a retry.
    for (std::size_t i = 0; i < responses.size() && i < photos.size(); ++i) {
        if (!photoTaken(responses[i])) {
            _failedPhotos.push_back(photos[i]);
            continue;
        }
        if (kit::Json::decode(responses[i].text()).value["evaluation_state"].intValue() == 1) _isAllCommented = true;
    }
    // With every photo taken, or none sent, the form leaves at once and leave shows the success
    // note.
    if (_failedPhotos.empty()) return leave();
    std::string message = std::to_string(_failedPhotos.size()) + "张图片上传失败，是否重新上传？";
    auto alert = kit::make<kit::AlertView>(std::string("温馨提示"), message, self(), std::string("放弃"),
                                           std::vector<std::string>{"重新上传"});
    alert->show();
}

void CommentGoodsViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Index 1 resends only the failed photos; their results then replace _failedPhotos in
    // uploadsFinished.
    if (buttonIndex == 1) return uploadPhotos(_failedPhotos);
    std::string message = "评价已发表，" + std::to_string(_failedPhotos.size()) + "张图片未上传";
    leave();  // with photos missing: no success is shown, only the note below
    _failedPhotos.clear();
    showOnKeyWindow(message, false);
}

// Back to the goods list, or past it to the order list's first tab when nothing is left to comment.
void CommentGoodsViewController::leave() {
    // complete is read first because the alert path calls leave with _failedPhotos still full and
    // clears it only afterwards.
    auto navigation = navigationController();
    bool complete = _failedPhotos.empty();
    if (navigation && _isAllCommented) {
        // The first MyOrderViewController in the stack is switched to its first tab and popped to;
        // if the stack holds none, the form stays where it is.
        for (const auto& screen : navigation->viewControllers()) {
            auto list = std::dynamic_pointer_cast<MyOrderViewController>(screen);
            if (!list) continue;
            list->setTabIndexViewToIndex(0);
            navigation->popToViewController(list, true);
            break;
        }
    } else if (navigation) {
        navigation->popViewController(true);
    }
    if (complete) showOnKeyWindow("发表成功", true);
}

// The HUD is made once over the main window's bounds and reused for later batches; without a
// window none exists, and the progress and hide calls skip it.
void CommentGoodsViewController::showHUD(const std::string& text) {
    if (!_HUD) {
        auto window = Utility::mainWindow();
        if (!window) return;
        _HUD = kit::make<kit::ProgressHUD>(window->bounds());
        window->addSubview(_HUD);
    }
    _HUD->setLabelText(text);
    _HUD->show(true);
}

// The table -----------------------------------------------------------------------------------------

int CommentGoodsViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_goodsList.size()); }

std::shared_ptr<kit::TableViewCell> CommentGoodsViewController::cellForRow(kit::TableView& tableView,
                                                                           const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<GoodsTableViewCell>(GoodsTableViewCell::reuseID, indexPath);
    const auto& frame = _goodsList.at(static_cast<std::size_t>(indexPath.row));
    // The frame is marked as having stock before configuring, whatever it held, so each row is
    // configured as in stock.
    frame->status()->setIsHasStock(true);
    cell->configWithGoodsTableViewCell(frame, false);
    return cell;
}

double CommentGoodsViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    return _goodsList.at(static_cast<std::size_t>(indexPath.row))->cellHeight();
}

void CommentGoodsViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // A row tap only ends editing and clears the highlight; it opens nothing.
    if (auto window = kit::Window::keyWindow()) window->endEditing();
    tableView.deselectRow(indexPath, true);
}

void CommentGoodsViewController::touchesBegan(const kit::TouchPoint& touch) {
    kit::ViewController::touchesBegan(touch);
    if (auto window = kit::Window::keyWindow()) window->endEditing();
}

}  // namespace kelvora
