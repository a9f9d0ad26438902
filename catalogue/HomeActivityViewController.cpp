/*
 * The first selection starts startUpNetworkLoading, which asks for the activity list.
 * takeActivities appends the list, and measureFirstPicture then fixes the row height before the
 * table reloads. The height sits in gRowHeight: a load that finds it set reloads at once. The
 * first load fetches the first picture on a background job and writes the result on the main loop.
 * Rows and cover frames both read that height.
 */
#include "catalogue/HomeActivityViewController.h"

#include "catalogue/FillingTable.h"
#include "catalogue/HomeActivityTableViewCell.h"
#include "core/AppDelegate.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/HttpResponse.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// Main loop only: written when the measuring job hands its result back.
double gRowHeight = 0;

// The height of a picture drawn at the width; the fallback aspect when it is no picture.
double heightAtWidth(const kit::Bytes& bytes, double width) {
    kit::Image picture = kit::Image::decode(bytes);
    // A null picture or a zero width gives the fallback: at width 375 that is 150.
    if (picture.isNull() || picture.pixelWidth() <= 0) return width * HomeActivityViewController::fallbackAspect;
    // A 1080 x 540 picture at width 375 gives 187.5.
    return picture.pixelHeight() * width / picture.pixelWidth();
}

}  // namespace

double HomeActivityViewController::rowHeight() { return gRowHeight; }

void HomeActivityViewController::resetRowHeight() { gRowHeight = 0; }

std::shared_ptr<HomeActivityViewController> HomeActivityViewController::self() {
    return std::static_pointer_cast<HomeActivityViewController>(shared_from_this());
}

void HomeActivityViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    _listArr = kit::Value::array();
    _tableview = makeFillingTable<HomeActivityTableViewCell>(self(), HomeActivityTableViewCell::reuseIdentifier);
}

void HomeActivityViewController::startUpNetworkLoading() {
    if (!beginFirstLoad()) return;
    view();
    std::weak_ptr<HomeActivityViewController> weakSelf = self();
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "message.getActivityList"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              if (auto strong = weakSelf.lock()) strong->takeActivities(reply["list"]["actlist"]);
                                          });
}

void HomeActivityViewController::takeActivities(const kit::Value& activities) {
    // Activities are appended, not replaced.
    for (const kit::Value& activity : activities.items()) _listArr.append(activity);
    if (_listArr.count() == 0) return;
    std::string address = _listArr[0]["image"].stringValue();
    // With no activities, or no first picture address, the table is never reloaded and stays
    // empty.
    if (address.empty()) return;
    measureFirstPicture(address);
}

void HomeActivityViewController::measureFirstPicture(const std::string& address) {
    std::weak_ptr<HomeActivityViewController> weakSelf = self();
    auto reload = [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->_tableview->setRowHeight(gRowHeight);
        strong->_tableview->reloadData();
    };
    // A height from an earlier load in this process is reused without fetching.
    if (gRowHeight > 0) {
        reload();
        return;
    }
    const double width = kit::Screen::main().width();
    const kit::HttpClient& client = kit::HttpClient::shared();
    kit::RunLoop::main().background<double>(
        [&client, address, width] {
            kit::HttpResponse response = client.getBlocking(address, fetchTimeoutSeconds);
            // A failed fetch hands empty bytes on, which end in the fallback height.
            return heightAtWidth(response.ok() ? response.body : kit::Bytes(), width);
        },
        [reload](double height) {
            // A height already published stays; only the main loop writes it.
            if (gRowHeight <= 0) gRowHeight = height;
            reload();
        });
}

// One section per activity, so each footer leaves a gap under its picture.
int HomeActivityViewController::numberOfSections(kit::TableView&) { return static_cast<int>(_listArr.count()); }

int HomeActivityViewController::numberOfRows(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> HomeActivityViewController::cellForRow(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<HomeActivityTableViewCell>(HomeActivityTableViewCell::reuseIdentifier,
                                                                           indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Every cover is sized to the screen's width and the shared row height.
    cell->cover()->setFrame(kit::Rect(0, 0, kit::Screen::main().width(), gRowHeight));
    kit::ImageDownloader::shared().setImageWithURL(cell->cover(),
                                                   _listArr[static_cast<std::size_t>(indexPath.section)]["image"].stringValue(),
                                                   kit::Image::named("placeholder_long"));
    return cell;
}

double HomeActivityViewController::heightForHeader(kit::TableView&, int) { return 0.1; }

// With a ratio of 0.5, the gap is 10 points.
double HomeActivityViewController::heightForFooter(kit::TableView&, int) { return 20 * ratio(); }

void HomeActivityViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Taps outside the list send no route.
    if (static_cast<std::size_t>(indexPath.section) >= _listArr.count()) return;
    kit::Value activity = _listArr[static_cast<std::size_t>(indexPath.section)];
    sendRoute(*this, kit::Value::dictionary({{"type", "activity"}, {"value", activity["special_id"].stringValue()}}));
}

}  // namespace kelvora
