// Decoding a 1 MB shop reply into kit::Value against nlohmann::json::parse of the same text.
// Target: Value decoding takes at most 1.3 times as long.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/RatioTimer.h"
#include "kit/foundation/Json.h"

namespace {

// Repeats four product records with varied numbers until the goods text reaches 1,000,000 bytes;
// the size is checked before each record, so the final reply runs a little past that.
std::string shopReply() {
    const char* names[] = {"澳洲进口奶粉 900g", "日本花王纸尿裤 L号", "韩国面膜 10片装", "德国保温杯 500ml"};
    std::string goods;
    // Appends a key after a leading comma, which follows the goods_id opening each record;
    // unquoted values go in as raw JSON, such as numbers, arrays and objects.
    auto field = [&goods](const char* key, const std::string& value, bool quoted = true) {
        goods.append(",\"").append(key).append("\":");
        if (quoted) goods.append("\"").append(value).append("\"");
        else goods.append(value);
    };
    for (int i = 0; goods.size() < 1000000; ++i) {
        // Commas go only between records, never before the first.
        if (!goods.empty()) goods += ',';
        goods.append("{\"goods_id\":\"").append(std::to_string(10000 + i)).append("\"");
        field("goods_name", names[i % 4]);
        field("goods_price", std::to_string(50 + i % 300) + ".00");
        field("goods_marketprice", std::to_string(80 + i % 300) + ".00");
        field("goods_storage", std::to_string(i % 97));
        field("goods_image", "http://127.0.0.1/images/goods" + std::to_string(i % 30) + ".png");
        field("is_fav", std::to_string(i % 2), false);
        field("rate", "0.119", false);
        field("tags", "[\"包税\",\"直邮\"]", false);
        field("store", "{\"store_id\":\"" + std::to_string(i % 8) + "\",\"store_name\":\"悉尼旗舰店\"}", false);
        goods += '}';
    }
    return "{\"status\":200,\"errmsg\":\"\",\"list\":{\"goods\":[" + goods + "]}}";
}

void BM_DecodeShopReply(benchmark::State& state) {
    // Built once, outside the timed loop, so only decoding is measured.
    const std::string body = shopReply();
    RatioTimer timer;
    for (auto _ : state) {
        timer.candidate([&] { benchmark::DoNotOptimize(kit::Json::decode(body)); });
        timer.baseline([&] { benchmark::DoNotOptimize(nlohmann::json::parse(body)); });
    }
    // The real size, slightly above 1,000,000 bytes because the last record overshoots.
    state.counters["bytes"] = static_cast<double>(body.size());
    // Passes 1.3, the most Value decoding may take as a multiple of nlohmann parsing.
    timer.report(state, 1.3);
}

}  // namespace

BENCHMARK(BM_DecodeShopReply)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
