// The application under replies of 990,000 empty records (about 3 MB each, under the decoder's
// cap of a million values), served by the local shop server as a hostile server would: the home
// banners, the comments of a video page, the order list, and a goods page three times (its
// pictures, its rules, then its description rows and, on its comments tab, its comments, each
// list scrolled to its end), one after the other in this process; then the video page and the
// order list once more under replies of 1,000,000 records, which the decoder refuses.
//  - HostileLists: counters peak_rss_mb (the process's high-water mark of resident memory after
//    all of them, the shop server and its replies included; the home tab stays, the other screens
//    are left after their turn), rss_budget_mb (400) and rss_ratio (target: below 1);
//    longest_step_ms (the longest single turn of the main loop, layout of the window included,
//    leaving the pages included), step_budget_ms (50) and step_ratio (target: below 1); per
//    screen its own longest turn while it is shown (banner_step_ms, comments_step_ms,
//    orders_step_ms, goods_pictures_step_ms, goods_rules_step_ms, goods_lists_step_ms);
//    leave_step_ms (the longest turn of leaving a page, from the back step until its records
//    are released and the loop is idle); million_items_step_ms (the longest turn of opening and
//    leaving the pages under the refused replies) and million_items_rss_mb (the resident memory
//    once they are gone: what a refused reply cost went back to the system); the high-water mark
//    before the first (start_peak_mb, the replies made) and after each (banner_peak_mb, ...).
// The program keeps large blocks in mappings of their own, as the application's main does.
// A loaded machine lengthens the turns: compare runs made on the same machine state.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsDetailViewController.h"
#include "catalogue/HomeLifeViewController.h"
#include "core/AppDelegate.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/BackgroundRelease.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"
#include "media/NewVideoDetailViewController.h"
#include "ordering/MyOrderViewController.h"
#include "ordering/OrderingScenes.h"
#include "shopserver/Registry.h"
#include "shopserver/Reply.h"
#include "shopserver/ShopServer.h"

namespace {

constexpr std::size_t kRecords = 990000;
constexpr std::size_t kRefusedRecords = 1000000;
constexpr double kRssBudgetMb = 400;
constexpr double kStepBudgetMs = 50;
constexpr double kPatienceSeconds = 300;

// The reply `shape` with an array of `count` empty objects where it says RECORDS.
std::string replyWithRecords(const std::string& shape, std::size_t count) {
    std::size_t slot = shape.find("RECORDS");
    if (slot == std::string::npos) return shape;
    std::string records = "[";
    records.reserve(count * 3 + 2);
    for (std::size_t i = 0; i < count; ++i) records += i == 0 ? "{}" : ",{}";
    records += "]";
    std::string body = shape;
    body.replace(slot, 7, records);
    return body;
}

// A line of /proc/self/status in megabytes: VmHWM (the high-water mark), VmRSS (now).
double statusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024;
    }
    return 0;
}

double peakRssMb() { return statusMb("VmHWM"); }

// Turns the main loop, one turn at a time with the window laid out, until `done` holds; returns
// the longest turn in milliseconds.
double longestTurnUntil(kit::Window& window, const std::function<bool()>& done) {
    auto& loop = kit::RunLoop::main();
    double longest = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        auto start = std::chrono::steady_clock::now();
        bool ran = loop.runOnce();
        window.layoutIfNeeded();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
}

class World {
public:
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-bench-XXXXXX").string();
        _home = mkdtemp(pattern.data()) ? pattern : std::string();
        kit::Paths::setHome(_home);
        kit::RunLoop::main().setMainThread();
        _server.start(0);
        kit::Config::shared().set("shop.endpoint", _server.endpoint());
        kit::Config::shared().set("network.probe", _server.endpoint());
        kit::UserDefaults::standard().reload();
        kit::Application::shared().setDelegate(std::make_shared<kelvora::AppDelegate>());
        kelvora::registerMainStoryboard();
        kelvora::registerOrderingScenes();
        _window = kit::make<kit::Window>(kit::Device::current().screenBounds());
        _stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        _window->setRootViewController(_stack);
        _window->makeKeyAndVisible();
    }
    ~World() {
        _window.reset();
        _stack.reset();
        kelvora::ZTNetRequest::resetShared();
        _server.stop();
        kit::Paths::setHome("");
        std::error_code ignored;
        std::filesystem::remove_all(_home, ignored);
    }

    void answer(const std::string& action, const std::string& shape, std::size_t count = kRecords) {
        auto body = std::make_shared<std::string>(replyWithRecords(shape, count));
        _server.registry().addAction(action, [body](shop::Request&) {
            return shop::Reply::raw(200, "application/json", *body);
        });
    }

    // Opens the screen on the stack and turns the loop until it shows what it was sent; then, for
    // each further step, does what a shopper does and turns the loop until that shows too. Then
    // leaves it: the back step, its last reference let go in the same turn (the steps must not
    // hold it), then turns until the loop is idle. The longest turn of each part.
    struct Step {
        std::function<void()> act;
        std::function<bool()> shown;
    };
    struct Turns {
        double shown = 0;
        double leave = 0;
    };
    Turns visit(kit::ViewController::Ptr screen, const std::function<bool()>& shown,
                const std::vector<Step>& then = {}) {
        _stack->pushViewController(screen, false);
        Turns turns;
        turns.shown = longestTurnUntil(*_window, shown);
        for (const Step& step : then) {
            step.act();
            turns.shown = std::max(turns.shown, longestTurnUntil(*_window, step.shown));
        }
        auto start = std::chrono::steady_clock::now();
        _stack->popToRootViewController(false);
        screen.reset();
        _window->layoutIfNeeded();
        turns.leave = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        turns.leave = std::max(turns.leave, longestTurnUntil(*_window, [] { return kit::RunLoop::main().isIdle(); }));
        return turns;
    }

private:
    std::string _home;
    shop::ShopServer _server;
    std::shared_ptr<kit::Window> _window;
    std::shared_ptr<kit::NavigationController> _stack;
};

void HostileLists(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        world.answer("home.index", R"({"status":200,"list":{"banner":RECORDS}})");
        world.answer("home.getArtVideo", R"({"status":200,"list":[]})");
        world.answer("video.getVideoDetail", R"({"status":200,"list":{"video_name":"x","comment":RECORDS}})");
        world.answer("order.getOrderList", R"({"status":200,"list":RECORDS,"paylist":[]})");

        double startPeak = peakRssMb();
        auto board = kit::Storyboard::main();
        auto life = board->instantiateAs<kelvora::HomeLifeViewController>("HomeLifeViewController");
        life->view();
        life->startUpNetworkLoading();
        auto* home = life.get();  // the home tab stays
        World::Turns banners = world.visit(life, [home] { return home->bannerArr().count() == kRecords; });
        state.counters["banner_peak_mb"] = peakRssMb();

        auto openVideo = [&] {
            auto video = board->instantiateAs<kelvora::NewVideoDetailViewController>("NewVideoDetailViewController");
            video->setValueForKey("_videoID", "1");
            return video;
        };
        auto video = openVideo();
        auto* videoPage = video.get();
        World::Turns comments =
            world.visit(std::move(video), [videoPage] { return videoPage->comment().size() == kRecords; });
        state.counters["comments_peak_mb"] = peakRssMb();

        auto orders = board->instantiateAs<kelvora::MyOrderViewController>(kelvora::MyOrderViewController::sceneName);
        auto* orderPage = orders.get();
        World::Turns orderList =
            world.visit(std::move(orders), [orderPage] { return orderPage->orderCount() == kRecords; });
        state.counters["orders_peak_mb"] = peakRssMb();

        // A goods page shows once its bottom bar does; each turn asks for another goods, so no
        // cached answer stands in. The last turn also opens the comments tab.
        world.answer("goods.getGoodsComment", R"({"status":200,"list":RECORDS})");
        auto goodsPage = [&](const std::string& goodsId, const std::string& record, bool comments) {
            world.answer("goods.getGoodDetail", R"({"status":200,"list":)" + record + "}");
            auto goods = board->instantiateAs<kelvora::GoodsDetailViewController>("GoodsDetailViewController");
            goods->setValueForKey("goodID", goodsId);
            auto* page = goods.get();
            // The shopper scrolls a list to its end, fast: each turn a hundred screens further
            // (no further than the end known so far), until every row is measured.
            auto scrolledToTheEnd = [page] {
                auto table = page->tableview();
                double end = std::max(0.0, table->contentSize().height - table->height());
                table->setContentOffset({0, std::min(end, table->contentOffset().y + 100 * table->height())});
                return table->isFullyMeasured() && table->contentOffset().y >= end;
            };
            std::vector<World::Step> then;
            if (comments) {
                then.push_back({[] {}, scrolledToTheEnd});
                then.push_back({[page] { page->goodsDetailFooter(2); },
                                [page] { return page->tableview()->numberOfRows(0) == static_cast<int>(kRecords); }});
                then.push_back({[] {}, scrolledToTheEnd});
            }
            return world.visit(std::move(goods), [page] { return page->bottomView() && !page->bottomView()->isHidden(); },
                               then);
        };
        World::Turns goodsPictures = goodsPage("1", R"({"goods_name":"x","imagelist":RECORDS})", false);
        state.counters["goods_pictures_peak_mb"] = peakRssMb();
        World::Turns goodsRules = goodsPage("2", R"({"goods_name":"x","goods_rules":RECORDS})", false);
        state.counters["goods_rules_peak_mb"] = peakRssMb();
        World::Turns goodsLists = goodsPage("3", R"({"goods_name":"x","desclist":RECORDS})", true);
        state.counters["goods_lists_peak_mb"] = peakRssMb();

        // Replies over the decoder's cap: refused, the pages stay empty (the loop turns until the
        // refusal has been handled).
        world.answer("video.getVideoDetail", R"({"status":200,"list":{"video_name":"x","comment":RECORDS}})",
                     kRefusedRecords);
        world.answer("order.getOrderList", R"({"status":200,"list":RECORDS,"paylist":[]})", kRefusedRecords);
        auto handled = [] { return kit::RunLoop::main().isIdle(); };
        World::Turns refusedComments = world.visit(openVideo(), handled);
        World::Turns refusedOrders = world.visit(
            board->instantiateAs<kelvora::MyOrderViewController>(kelvora::MyOrderViewController::sceneName), handled);
        double million = std::max({refusedComments.shown, refusedComments.leave, refusedOrders.shown,
                                   refusedOrders.leave});
        state.counters["million_items_step_ms"] = million;
        state.counters["million_items_rss_mb"] = statusMb("VmRSS");

        state.counters["start_peak_mb"] = startPeak;
        double leave = std::max({comments.leave, orderList.leave, goodsPictures.leave, goodsRules.leave,
                                 goodsLists.leave});
        double longest = std::max({banners.shown, banners.leave, comments.shown, orderList.shown,
                                   goodsPictures.shown, goodsRules.shown, goodsLists.shown, leave, million});
        double peak = peakRssMb();
        state.counters["banner_step_ms"] = banners.shown;
        state.counters["comments_step_ms"] = comments.shown;
        state.counters["orders_step_ms"] = orderList.shown;
        state.counters["goods_pictures_step_ms"] = goodsPictures.shown;
        state.counters["goods_rules_step_ms"] = goodsRules.shown;
        state.counters["goods_lists_step_ms"] = goodsLists.shown;
        state.counters["leave_step_ms"] = leave;
        state.counters["longest_step_ms"] = longest;
        state.counters["step_budget_ms"] = kStepBudgetMs;
        state.counters["step_ratio"] = longest / kStepBudgetMs;
        state.counters["peak_rss_mb"] = peak;
        state.counters["rss_budget_mb"] = kRssBudgetMb;
        state.counters["rss_ratio"] = peak / kRssBudgetMb;
    }
}

BENCHMARK(HostileLists)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    kit::BackgroundRelease::mapLargeBlocksApart();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
