// Text measurement through the kit against pango's own layout of the same texts.
//  - ColdVsPango: 10,000 label texts of mixed Chinese and Latin, 1 to 5 lines at 200 points, each
//    measured once through kit::TextMeasure with an empty cache (the kit's layout, key and cache
//    bookkeeping included), then each laid out directly with a PangoLayout on the same context.
//    Counter "ratio" = kit / pango (target: at most 1.2).
//  - RepeatedVsPango: the same texts measured again with the cache holding them, as rows and
//    cells measure their texts again; the ratio shows what the cache saves.
// Counters "min_lines" and "max_lines" show the spread of the texts.

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RatioTimer.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextLayout.h"
#include "kit/ui/TextMeasure.h"

namespace {

constexpr int kLabels = 10000;
constexpr double kWidth = 200;

const std::vector<std::string> kWords = {
    "全球购", "商品详情", "优惠券", "满199减20", "Kelvora", "包邮", "官方正品", "Seoul", "限时特价",
    "spring sale", "护肤套装", "已售1234件", "加入购物车", "New", "立即购买", "库存紧张", "Tokyo",
    "韩国直邮", "price", "¥299.00", "好评率98%", "轻奢", "shop now", "品牌旗舰店", "7天无理由退货",
};

// Deterministic texts that wrap to one to five lines at the benchmark's width.
std::vector<std::string> labelTexts() {
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> lines(1, 5), word(0, static_cast<int>(kWords.size()) - 1);
    std::vector<std::string> texts;
    texts.reserve(kLabels);
    for (int i = 0; i < kLabels; ++i) {
        int targetLines = lines(random);
        int wanted = targetLines * 10 - 3;  // about ten CJK characters of 14 points per line
        std::string text = std::to_string(i) + " ";
        for (int count = 0; count < wanted;) {
            const std::string& piece = kWords[static_cast<std::size_t>(word(random))];
            text += piece;
            count += static_cast<int>(piece.size() / 2);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

const std::vector<std::string>& texts() {
    static const std::vector<std::string> made = labelTexts();
    return made;
}

const kit::Font& labelFont() {
    static const kit::Font font = kit::Font::named("STHeitiSC-Light", 14);
    return font;
}

// What a caller of pango alone writes to measure a wrapped label.
double pangoHeight(const std::string& text, int* lineCount = nullptr) {
    PangoLayout* layout = pango_layout_new(kit::TextLayout::sharedContext());
    pango_layout_set_font_description(layout, labelFont().description());
    pango_layout_set_width(layout, static_cast<int>(kWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    if (lineCount) *lineCount = pango_layout_get_line_count(layout);
    g_object_unref(layout);
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

double measureAllWithPango() {
    double total = 0;
    for (const std::string& text : texts()) total += pangoHeight(text);
    return total;
}

double measureAllWithKit() {
    double total = 0;
    for (const std::string& text : texts()) total += kit::TextMeasure::size(text, labelFont(), kWidth).height;
    return total;
}

void reportLineSpread(benchmark::State& state) {
    int fewest = 1000, most = 0;
    for (const std::string& text : texts()) {
        int lines = 0;
        pangoHeight(text, &lines);
        fewest = std::min(fewest, lines);
        most = std::max(most, lines);
    }
    state.counters["min_lines"] = fewest;
    state.counters["max_lines"] = most;
}

void ColdVsPango(benchmark::State& state) {
    RatioTimer timer;
    measureAllWithPango();  // warms the font map for both
    for (auto _ : state) {
        kit::TextMeasure::clearCache();
        timer.candidate([] { benchmark::DoNotOptimize(measureAllWithKit()); });
        timer.baseline([] { benchmark::DoNotOptimize(measureAllWithPango()); });
    }
    timer.report(state, 1.2);
    reportLineSpread(state);
}
BENCHMARK(ColdVsPango)->Unit(benchmark::kMillisecond)->Iterations(5);

void RepeatedVsPango(benchmark::State& state) {
    kit::TextMeasure::setCacheCapacity(kLabels);
    kit::TextMeasure::clearCache();
    measureAllWithKit();  // the texts are now cached
    RatioTimer timer;
    for (auto _ : state) {
        timer.candidate([] { benchmark::DoNotOptimize(measureAllWithKit()); });
        timer.baseline([] { benchmark::DoNotOptimize(measureAllWithPango()); });
    }
    timer.report(state, 1.2);
    kit::TextMeasure::setCacheCapacity(4096);
}
BENCHMARK(RepeatedVsPango)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
