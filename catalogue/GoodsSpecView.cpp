/*
 * Builds the sheet's panel once, then fills it from each reply to the request kept in _sourceDic.
 * Each fill shows the picture, name, price with stock and chosen values, then one block of value
 * buttons per group, then a quantity stepper. A value button's tag is its group's index in
 * _specArr; a tap swaps that group's entry in _selectArr and sends every chosen identifier again.
 * The rebuilt buttons show the new choice. Confirm sends the chosen goods_id and _num to the cart,
 * and _adding blocks a second send until the add, or the cart read after a lost answer, settles.
 */
#include "catalogue/GoodsSpecView.h"

#include "core/AppDelegate.h"
#include "core/CountingNumView.h"
#include "core/Palette.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Utf16.h"

namespace kelvora {

namespace {

double screenWidth() { return kit::Screen::main().bounds().width(); }

}  // namespace

// A dictionary is taken through copy(); anything else becomes an empty dictionary, so requestData
// can always set specid and cmid on it.
GoodsSpecView::GoodsSpecView(kit::Rect frame, const kit::Value& sourceDic)
    : BaseView(frame), _sourceDic(sourceDic.isDictionary() ? sourceDic.copy() : kit::Value::dictionary()) {}

void GoodsSpecView::didCreate() {
    BaseView::didCreate();
    // The subviews must exist before the first request, because configData writes into the labels
    // and the scroll view.
    initSubView();
    _num = "1";
    // The first request sends no value identifiers, so _sourceDic goes out as the caller built it.
    requestData({});
}

void GoodsSpecView::initSubView() {
    double scale = ratio();
    double width = screenWidth();
    // Margin and gap unit: with a ratio of 0.5 it is 15 points, used for the panel margins, the
    // gaps between value buttons and the spacing between groups.
    _space = 30 * scale;
    auto panel = foldsView();
    // The panel starts at the sheet's bottom edge, just out of the bounds. With a ratio of 0.5 it
    // is 495 points tall.
    panel->setFrame(kit::Rect{{0, bounds().height()}, {width, 990 * scale}});
    // Every action holds the sheet weakly, so a button left on screen neither keeps the sheet
    // alive nor calls into it once it is gone.
    std::weak_ptr<GoodsSpecView> weakSelf = std::static_pointer_cast<GoodsSpecView>(shared_from_this());

    _goodsImage = kit::make<kit::ImageView>(kit::Rect{{_space, _space}, {170 * scale, 170 * scale}});
    // A square on the top-right corner: with _space 15 it is 45.5 points wide and tall.
    double closeSide = 2 * _space + 15.5;
    _closeButton = kit::make<kit::Button>(kit::Rect{{width - closeSide, 0}, {closeSide, closeSide}});
    _closeButton->setImage(kit::Image::named("button_close"));
    _closeButton->addAction([weakSelf](kit::Control&) { if (auto self = weakSelf.lock()) self->closeClick(); },
                            kit::ControlEvent::TouchUpInside);
    double nameX = _goodsImage->frame().maxX() + 20 * scale;
    _titleLable = Palette::label(14, Palette::grey02());
    // The title runs from 20*scale right of the picture up to the close button's left edge.
    _titleLable->setFrame(kit::Rect{{nameX, _goodsImage->frame().minY()}, {_closeButton->frame().minX() - nameX, 16}});
    _priceDetailLabel = Palette::label(12, Palette::grey02());
    _priceDetailLabel->setTextAlignment(kit::TextAlignment::Center);
    double priceWidth = width - nameX - 30 * scale;
    _priceDetailLabel->setFrame(kit::Rect{{nameX, _titleLable->frame().maxY() + _space}, {priceWidth, 22}});
    _selectDetialLable = Palette::label(12, Palette::grey06());
    // The chosen-values line is 17 points tall and its bottom sits on the picture's bottom edge.
    _selectDetialLable->setFrame(kit::Rect{{nameX, _goodsImage->frame().maxY() - 17}, {priceWidth, 17}});
    _scrollview = kit::make<kit::ScrollView>();
    // The value area starts 2*_space under the picture and is two fifths of the application
    // frame's height.
    _scrollview->setFrame(kit::Rect{{_space, _goodsImage->frame().maxY() + 2 * _space},
                                    {width - 2 * _space, kit::Screen::main().applicationFrame().height() * 2 / 5}});
    double panelHeight = panel->frame().height();
    // The confirm button is pinned to the panel's bottom, one _space above its edge.
    _confirmBT = ZTCustom::buttonBottomWithRect(
        kit::Rect{{_space, panelHeight - _space - 78 * scale}, {width - 2 * _space, 78 * scale}});
    _confirmBT->setTitle("确定");
    _confirmBT->addAction([weakSelf](kit::Control&) { if (auto self = weakSelf.lock()) self->confirmClick(); },
                          kit::ControlEvent::TouchUpInside);
    for (const kit::View::Ptr& view : std::initializer_list<kit::View::Ptr>{
             _goodsImage, _closeButton, _titleLable, _priceDetailLabel, _selectDetialLable, _scrollview, _confirmBT}) {
        panel->addSubview(view);
    }
}

void GoodsSpecView::requestData(const kit::Value& valueIds) {
    // Only a non-empty array replaces specid. An empty value, as sent by didCreate, leaves any
    // specid and cmid set by an earlier tap in the dictionary, so they are sent again.
    if (valueIds.isArray() && valueIds.count() > 0) {
        _sourceDic.set("specid", kit::Json::encode(valueIds, true));
        // Without a family identifier from the server there is nothing to send as cmid.
        if (!_commonid.empty()) _sourceDic.set("cmid", _commonid);
    }
    // Each request takes the next number. After taps sent requests 2 and 3, a late reply to 2
    // finds _latestRequest at 3 and is dropped.
    unsigned request = ++_latestRequest;
    std::weak_ptr<GoodsSpecView> weakSelf = std::static_pointer_cast<GoodsSpecView>(shared_from_this());
    ZTNetRequest::request().requestAction("", _sourceDic, "", true, [weakSelf, request](kit::Value reply) {
        auto self = weakSelf.lock();
        if (!self || request != self->_latestRequest) return;  // a newer choice is on its way
        kit::Log::write("商品规格specView的数据===" + ZTNetRequest::loggedReply(reply));
        // A reply without a list dictionary leaves the sheet as it was.
        if (reply["list"].isDictionary()) self->configData(reply["list"]);
    });
}

void GoodsSpecView::configData(const kit::Value& record) {
    // Kept for the cmid of the next value tap.
    _commonid = record["goods_commonid"].stringValue();
    // The variant that confirm puts in the cart from now on.
    _goods_id = record["goods_id"].stringValue();
    kit::ImageDownloader::shared().setImageWithURL(_goodsImage, record["goods_image"].stringValue(),
                                                   kit::Image::named("placeholder_small"));
    _titleLable->setText(record["goods_name"].stringValue());
    showPrice(record);
    // Removes from a copy of the subview list, because each removal changes the scroll view's own
    // list.
    for (const auto& view : std::vector<kit::View::Ptr>(_scrollview->subviews())) view->removeFromSuperview();
    // The quantity views may sit on the panel rather than in the scroll area, so they are removed
    // on their own.
    for (const kit::View::Ptr& old : std::initializer_list<kit::View::Ptr>{_numTitleLable, _countingView, _limitLabel}) {
        if (old) old->removeFromSuperview();
    }
    _specArr = kit::Value::array();
    // _selectArr must be filled by showChosen before the buttons are made, because valueButton
    // marks a button selected when its value is found there.
    _selectArr = kit::Value::array();
    _selectDetialLable->setText("");
    showChosen(record);
    _num = "1";
    // With a speclist, the quantity row goes under the groups at the height layoutGroups returns.
    // Without one, it goes on the panel just under the value area.
    if (record["speclist"].isArray()) {
        layoutQuantity(record, layoutGroups(record["speclist"]), true);
    } else {
        layoutQuantity(record, 0, false);
    }
}

void GoodsSpecView::showPrice(const kit::Value& record) {
    std::string price = "¥ " + record["goods_price"].stringValue();
    std::string text = price + "    (库存" + record["goods_storage"].stringValue() + "件)";
    kit::AttributedString attributed(text, _priceDetailLabel->font());
    attributed.addColor(Palette::grey02(), attributed.wholeRange());
    // The bold range is counted in UTF-16 units, not bytes. With goods_price "59.00", "¥ 59.00" is
    // 7 units but 8 UTF-8 bytes.
    kit::TextRange head{0, kit::utf16::length(price)};
    attributed.addFont(kit::Font::boldSystemFont(18), head);
    attributed.addColor(Palette::accent(), head);
    _priceDetailLabel->setAttributedText(attributed);
}

void GoodsSpecView::showChosen(const kit::Value& record) {
    const kit::Value chosen = record["goods_spec"];
    // Without a goods_spec array, the chosen line stays empty and nothing counts as selected.
    if (!chosen.isArray()) return;
    std::string text = "已选：";
    for (std::size_t i = 0; i < chosen.count(); ++i) {
        if (i > 0) text += "，";
        // Two chosen values A and B give "已选：A，B".
        text += chosen[i]["sp_value_name"].stringValue();
        _selectArr.append(chosen[i]);
    }
    _selectDetialLable->setText(text);
}

double GoodsSpecView::layoutGroups(const kit::Value& speclist) {
    double y = 0;
    double areaWidth = _scrollview->frame().width();
    for (std::size_t i = 0; i < speclist.count(); ++i) {
        auto title = Palette::label(14, Palette::grey02());
        title->setText(speclist[i]["sp_name"].stringValue());
        title->setFrame(kit::Rect{{0, y}, {100, 15}});
        _scrollview->addSubview(title);
        // Value buttons start one _space under the group's title.
        double top = title->frame().maxY() + _space;
        double x = 0;
        kit::Value group = kit::Value::array();
        for (const kit::Value& value : speclist[i]["spec"].items()) {
            auto button = valueButton(value, static_cast<int>(i));
            kit::Size size = button->frame().size;
            // Wraps when a button would pass the area's right edge. With width 315, _space 15 and
            // 100-point buttons, the third would end at 330, so it starts a new line.
            if (x + size.width > areaWidth) {
                top += size.height + _space;
                x = 0;
            }
            button->setFrame(kit::Rect{{x, top}, size});
            x = button->frame().maxX() + _space;
            group.append(value);
        }
        // The group's position in _specArr equals the index i given to valueButton as the tag,
        // which is what buttonClick reads back.
        _specArr.append(group);
        // The next group, or the quantity row, starts 3*_space under this group's last line. An
        // empty speclist returns 0.
        y = top + 3 * _space;
    }
    return y;
}

std::shared_ptr<kit::Button> GoodsSpecView::valueButton(const kit::Value& value, int group) {
    // The button takes its natural size from its title; layoutGroups places it afterwards.
    auto button = ZTCustom::buttonWithFontWidth(value["sp_value_name"].stringValue());
    _scrollview->addSubview(button);
    button->setTag(group);
    std::weak_ptr<GoodsSpecView> weakSelf = std::static_pointer_cast<GoodsSpecView>(shared_from_this());
    button->addAction(
        [weakSelf](kit::Control& sender) {
            if (auto self = weakSelf.lock()) self->buttonClick(static_cast<kit::Button&>(sender));
        },
        kit::ControlEvent::TouchUpInside);
    int id = value["sp_value_id"].intValue();
    for (const kit::Value& chosen : _selectArr.items()) {
        // Selection is matched on sp_value_id as an integer.
        if (chosen["sp_value_id"].intValue() != id) continue;
        button->setSelected(true);
        button->setBackgroundColor(Palette::accent());
        button->setBorderWidth(0);
        button->setBorderColor(kit::Color::clearColor());
        break;
    }
    return button;
}

void GoodsSpecView::layoutQuantity(const kit::Value& record, double top, bool inScrollArea) {
    double scale = ratio();
    _numTitleLable = Palette::label(14, Palette::grey02());
    _numTitleLable->setText("数量");
    _countingView = kit::make<CountingNumView>();
    _limitLabel = Palette::label(12, Palette::accent());
    kit::Rect area = _scrollview->frame();
    kit::Rect stepper;
    if (inScrollArea) {
        _numTitleLable->setFrame(kit::Rect{{0, top}, {100, 15}});
        // In the scroll area, the stepper sits 60*scale under the top of the "数量" title.
        stepper = kit::Rect{{0, _numTitleLable->frame().minY() + 60 * scale}, {234 * scale, 54 * scale}};
    } else {
        // On the panel, the stepper's top is one _space above the value area's bottom, and the
        // title sits above it.
        stepper = kit::Rect{{area.minX(), area.maxY() - _space}, {234 * scale, 54 * scale}};
        _numTitleLable->setFrame(kit::Rect{{area.minX(), stepper.minY() - _space - 15}, {100, 15}});
    }
    _countingView->setFrame(stepper);
    double limitX = stepper.maxX() + 36 * scale;
    // Vertically centred on the stepper: with a ratio of 0.5 the stepper is 27 tall, so the label
    // sits 3.5 points down.
    _limitLabel->setFrame(kit::Rect{{limitX, stepper.minY() + (54 * scale - 20) / 2},
                                    {kit::Screen::main().applicationFrame().width() - limitX, 20}});
    std::weak_ptr<GoodsSpecView> weakSelf = std::static_pointer_cast<GoodsSpecView>(shared_from_this());
    // Both stepper blocks store the shown number in _num, the quantity that confirm sends.
    auto keep = [weakSelf](const std::string& number) { if (auto self = weakSelf.lock()) self->_num = number; };
    _countingView->setTapActionReduceBlock(keep);
    _countingView->setTapActionPlusBlock(keep);
    _countingView->setCurrentNum("1");
    _countingView->setLimitNum(record["goods_limit"]);
    _countingView->setTotalNum(record["goods_storage"]);
    // A limit of 0 shows no limit text.
    if (record["goods_limit"].intValue() != 0) {
        _limitLabel->setText("限购" + record["goods_limit"].stringValue() + "件");
    }
    kit::View& host = inScrollArea ? static_cast<kit::View&>(*_scrollview) : *foldsView();
    host.addSubview(_numTitleLable);
    host.addSubview(_countingView);
    host.addSubview(_limitLabel);
    // The content height ends one _space under the stepper, so the area scrolls far enough to show
    // it.
    if (inScrollArea) _scrollview->setContentSize(kit::Size{0, stepper.maxY() + _space});
}

void GoodsSpecView::closeClick() { hide(); }

void GoodsSpecView::buttonClick(kit::Button& button) {
    // The tapped button's tag picks its group.
    const kit::Value group = _specArr[button.tag()];
    for (std::size_t i = 0; i < _selectArr.count(); ++i) {
        bool inGroup = false;
        // Records are compared whole. Only the first chosen record found in the group is removed.
        for (const kit::Value& record : group.items()) inGroup = inGroup || record == _selectArr[i];
        if (inGroup) {
            _selectArr.removeAt(i);
            break;
        }
    }
    for (const kit::Value& record : group.items()) {
        // The record is found by the button's title, not its identifier.
        if (record["sp_value_name"].stringValue() == button.currentTitle()) {
            _selectArr.append(record);
            break;
        }
    }
    kit::Value ids = kit::Value::array();
    // Identifiers go out in _selectArr order, so the re-picked group moves to the end. Chosen [1,
    // 5]: tapping 6 in the second group gives [1, 6], then tapping 2 in the first gives [6, 2].
    for (const kit::Value& record : _selectArr.items()) ids.append(record["sp_value_id"]);
    // Button looks are not changed here; the reply's configData rebuilds them from the server's
    // goods_spec.
    requestData(ids);
}

void GoodsSpecView::confirmClick() {
    if (_goods_id.empty()) return;  // nothing to put in the cart before a record has arrived
    if (_adding) return;
    _adding = true;
    // _num is the stepper's string, "1" after every fill.
    kit::Value parameters = kit::Value::dictionary({{"c", "cart.add"}, {"goodsid", _goods_id}, {"num", _num}});
    std::weak_ptr<GoodsSpecView> weakSelf = std::static_pointer_cast<GoodsSpecView>(shared_from_this());
    ZTNetRequest::request().requestAction(
        "", parameters, "", false,
        [weakSelf](kit::Value) {
            if (auto self = weakSelf.lock()) self->added();
        },
        [weakSelf](RequestFailureKind kind) {
            auto self = weakSelf.lock();
            if (!self) return;
            // A lost answer keeps _adding set, so confirm stays blocked until the cart has been
            // read.
            if (kind == RequestFailureKind::AnswerLost) return self->readCartAfterLostAdd();
            // Any other failure frees confirm for another try.
            self->_adding = false;
        });
}

void GoodsSpecView::added() {
    _adding = false;
    // The sheet is hidden before the delegate hears of the add.
    hide();
    if (auto owner = delegate()) owner->goodsSpecAddShopCart(*this);
}

// The add went out and its answer was lost; it is never sent again (the shop may have taken it).
// The cart tells: the variant in it counts as added, else the shopper may confirm again.
void GoodsSpecView::readCartAfterLostAdd() {
    std::weak_ptr<GoodsSpecView> weakSelf = std::static_pointer_cast<GoodsSpecView>(shared_from_this());
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "cart.index"}}), "", false,
        [weakSelf](kit::Value reply) {
            auto self = weakSelf.lock();
            if (!self) return;
            // Only goods_id is compared, not the quantity.
            if (cartHolds(reply, self->_goods_id)) return self->added();
            self->_adding = false;
        },
        [weakSelf] {
            // A failed cart read frees confirm without counting the add.
            if (auto self = weakSelf.lock()) self->_adding = false;
        });
}

// The cart's reply: stores, each with groups of goods lines.
bool GoodsSpecView::cartHolds(const kit::Value& cart, const std::string& goodsId) {
    // Walks list, then goodsList, then goods. An empty cart returns false.
    for (const kit::Value& store : cart["list"].items()) {
        for (const kit::Value& group : store["goodsList"].items()) {
            for (const kit::Value& line : group["goods"].items()) {
                if (line["goods_id"].stringValue() == goodsId) return true;
            }
        }
    }
    return false;
}

}  // namespace kelvora
