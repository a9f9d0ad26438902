// Drawing a full screen against the frame budget of a 60 Hz display (16.7 ms).
//  - TableScreen: a 375 x 667 window whose table shows 10 rows, each a picture and two lines of
//    text (a Chinese name and a price), drawn at 2x (750 x 1334 pixels) again and again as a
//    window host redraws after each loop turn: the renderer's picture and text caches are warm.
//  - TableScreenCold: the same with a new renderer per frame, so every picture is converted and
//    every text laid out again (the first frame of a screen).
// Counters: frame_ms (per frame), budget_ms, ratio = frame_ms / budget_ms (target: below 0.5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/FrameBudget.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kTarget = 0.5;
constexpr int kRows = 10;

// A picture with some detail (a gradient), as a product photograph would be.
kit::Image productPicture(int seed) {
    constexpr int side = 120;  // 60 points at 2x
    kit::Bytes pixels(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            auto* p = &pixels[static_cast<std::size_t>((y * side + x) * 4)];
            p[0] = static_cast<std::uint8_t>((x * 2 + seed * 40) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 2 + seed * 20) & 0xFF);
            p[2] = static_cast<std::uint8_t>((x + y + seed * 10) & 0xFF);
            p[3] = 255;
        }
    }
    return kit::Image::fromRgba(std::move(pixels), side, side, 2);
}

class Goods : public kit::TableViewDataSource {
public:
    Goods() {
        for (int row = 0; row < kRows; ++row) _pictures.push_back(productPicture(row));
    }
    int numberOfRows(kit::TableView&, int) override { return kRows; }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, const kit::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("goods", path);
        cell->imageView()->setImage(_pictures[static_cast<std::size_t>(path.row)]);
        cell->textLabel()->setText("韩国直邮 护肤套装 第" + std::to_string(path.row + 1) + "款 限时特价");
        cell->textLabel()->setFont(kit::Font::named("STHeitiSC-Light", 15));
        cell->detailTextLabel()->setText("¥" + std::to_string(199 + path.row * 10) + ".00  已售" + std::to_string(1234 + path.row) + "件");
        cell->detailTextLabel()->setTextColor(kit::Color::fromRGB(255, 51, 0));
        cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }

private:
    std::vector<kit::Image> _pictures;
};

struct Screen {
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>(kit::Rect{0, 0, 375, 667});
    std::shared_ptr<Goods> goods = std::make_shared<Goods>();
    std::shared_ptr<kit::TableView> table = kit::make<kit::TableView>(kit::Rect{0, 0, 375, 667});

    Screen() {
        window->setBackgroundColor(kit::Color::whiteColor());
        table->registerCell("goods", [](const std::string& identifier) {
            return kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, identifier);
        });
        table->setRowHeight(667.0 / kRows);
        table->setDataSource(goods);
        window->addSubview(table);
        table->reloadData();
        window->layoutIfNeeded();
    }
};

double milliseconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

void report(benchmark::State& state, double totalMs) { framebudget::report(state, totalMs, kTarget); }

void TableScreen(benchmark::State& state) {
    Screen screen;
    kit::Renderer renderer(2);
    kit::Canvas canvas(screen.window->bounds().size, renderer.scale());
    renderer.renderInto(canvas, *screen.window);  // the first frame fills the caches
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.renderInto(canvas, *screen.window);
        total += milliseconds(std::chrono::steady_clock::now() - start);
    }
    report(state, total);
}
BENCHMARK(TableScreen)->Unit(benchmark::kMillisecond)->Iterations(200);

void TableScreenCold(benchmark::State& state) {
    Screen screen;
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        kit::Renderer renderer(2);
        kit::Canvas canvas = renderer.render(*screen.window);
        benchmark::DoNotOptimize(canvas.surface());
        total += milliseconds(std::chrono::steady_clock::now() - start);
    }
    report(state, total);
}
BENCHMARK(TableScreenCold)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
