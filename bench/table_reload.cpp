// A table of 10,000 rows with per-row heights: reloadData and one screen of scrolling (a drag's
// worth of 60-per-second steps), against the same 10,000 row heights computed in a plain loop.
// Each row's height is its comment text measured through the kit (as the comment and feed rows
// measure theirs) plus margins, so the table's own share is what the ratio shows.
// Counters: "ratio" = table / plain heights (target: at most 3), "live_cells" = cells alive
// after the scroll (on screen and queued), which stays at about one screen whatever the rows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RatioTimer.h"
#include "kit/foundation/ManualClockScope.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextMeasure.h"
#include "kit/ui/Window.h"

namespace {

constexpr int kRows = 10000;
constexpr double kWidth = 375;
constexpr double kHeight = 667;
constexpr int kScrollSteps = 20;

const char* const kPieces[] = {"质量很好，", "物流很快", "Kelvora 全球购", "包装完整，", "second order",
                               "宝贝和描述一致", "会再来买的", "¥299.00", "客服态度好，", "推荐"};

class Comments : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    Comments() : _font(kit::Font::named("STHeitiSC-Light", 14)) {
        for (int i = 0; i < kRows; ++i) {
            std::string text;
            for (int piece = 0; piece <= i % 7; ++piece) text += kPieces[(i + piece * 3) % 10];
            _texts.push_back(std::move(text));
        }
    }

    // What the row's height is: the measured text plus the row's margins.
    double rowHeight(int row) const {
        return kit::TextMeasure::size(_texts[static_cast<std::size_t>(row)], _font, kWidth - 30).height + 20;
    }

    int numberOfRows(kit::TableView&, int) override { return kRows; }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, const kit::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("comment", path);
        cell->textLabel()->setText(_texts[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    double heightForRow(kit::TableView&, const kit::IndexPath& path) override { return rowHeight(path.row); }

private:
    kit::Font _font;
    std::vector<std::string> _texts;
};

void BM_TableReloadAndScroll(benchmark::State& state) {
    kit::ManualClockScope clock;
    auto window = kit::make<kit::Window>(kit::Rect{0, 0, kWidth, kHeight});
    window->makeKeyAndVisible();
    auto table = kit::make<kit::TableView>(kit::Rect{0, 0, kWidth, kHeight});
    window->addSubview(table);
    table->registerClass<kit::TableViewCell>("comment");
    auto comments = std::make_shared<Comments>();
    table->setDataSource(comments);
    table->setDelegate(comments);

    RatioTimer timer;
    double sink = 0;
    for (auto _ : state) {
        timer.candidate([&] {
            table->setContentOffset({0, 0});
            table->reloadData();
            for (int step = 1; step <= kScrollSteps; ++step)
                table->setContentOffset({0, kHeight * step / kScrollSteps});
        });
        timer.baseline([&] {
            for (int row = 0; row < kRows; ++row) sink += comments->rowHeight(row);
        });
    }
    benchmark::DoNotOptimize(sink);
    state.counters["rows"] = kRows;
    state.counters["live_cells"] = static_cast<double>(table->liveCellCount());
    timer.report(state, 3.0);
}

}  // namespace

BENCHMARK(BM_TableReloadAndScroll)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
