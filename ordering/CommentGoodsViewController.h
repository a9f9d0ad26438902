#pragma once
// CommentGoodsViewController: the comment form of one goods of an order: the goods row, the
// comment footer (text and photos) and "发表评论". The text goes first (order.orderCommentlist);
// once the server took it, each photo is posted as a multipart form of its own, all at once, with
// the progress on the screen's HUD. A photo the server did not take is not counted as sent: the
// form says how many failed and offers to send those again. Then the form returns to the goods
// list, or to the order list when the order has no goods left to comment on.

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/net/HttpResponse.h"
#include "kit/ui/AlertViewDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "ordering/CommentFooterView.h"
#include "ordering/TBBaseGoodsFrame.h"

namespace kelvora {

class CommentGoodsViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public kit::AlertViewDelegate {
public:
    static constexpr const char* sceneName = "CommentGoodsViewController";
    static constexpr double photoQuality = 0.5;

    CommentGoodsViewController();
    std::string typeName() const override { return "CommentGoodsViewController"; }
    void viewDidLoad() override;

    void commentClick();
    void showHUD(const std::string& text);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    void touchesBegan(const kit::TouchPoint& touch) override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::string& goodsID() const { return _goodsID; }
    const std::string& orderID() const { return _orderID; }
    bool isAllCommented() const { return _isAllCommented; }
    const std::shared_ptr<CommentFooterView>& footerView() const { return _footerView; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::ProgressHUD>& HUD() const { return _HUD; }
    const std::shared_ptr<kit::Button>& commentButton() const { return _commentButton; }

private:
    std::shared_ptr<CommentGoodsViewController> self();
    void loadGoods();
    void textAccepted(const kit::Value& reply);
    void uploadPhotos(std::vector<kit::Image> photos);
    void uploadsFinished(const std::vector<kit::Image>& photos, const std::vector<kit::HttpResponse>& responses);
    void leave();
    kit::Value photoFields() const;

    std::string _goodsID, _orderID;
    bool _isAllCommented = false;
    bool _submitted = false;
    TBBaseGoodsFrame::Frames _goodsList;
    std::vector<kit::Image> _failedPhotos;
    std::shared_ptr<CommentFooterView> _footerView;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::ProgressHUD> _HUD;
    std::shared_ptr<kit::Button> _commentButton;
};

}  // namespace kelvora
