// Decoding and scaling one video frame to the player's size, against the frame budget of a 60 Hz
// display (16.7 ms). The video is a seed video of the shop server (320 x 180, MPEG-4, a key frame
// a second); the player on a 375-point-wide phone is 375 x 200 points, 750 x 400 pixels at 2x.
//  - NextFrame: each frame in turn, as playing does (the common case).
//  - SeekedFrame: a frame half a second back, so each one seeks to its key frame and decodes up
//    to it again (the slowest case, a drag of the slider).
// Counters: frame_ms (per frame), budget_ms, ratio = frame_ms / budget_ms (target: below 0.5, so
// that decoding leaves the main loop most of each frame).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/FrameBudget.h"
#include "kit/services/VideoDecoder.h"
#include "shopserver/actions/SeedVideo.h"

namespace {

constexpr double kTarget = 0.5;
constexpr int kPlayerPixelsWide = 750;
constexpr int kPlayerPixelsHigh = 400;

std::unique_ptr<kit::VideoDecoder> openSeed() {
    std::string bytes = *shop::SeedVideo::bytes("video-1");
    std::string error;
    return kit::VideoDecoder::open(kit::Bytes(bytes.begin(), bytes.end()), error);
}

template <class NextTime>
void measure(benchmark::State& state, NextTime nextTime) {
    auto decoder = openSeed();
    if (!decoder) {
        state.SkipWithError("the seed video does not open");
        return;
    }
    double totalMs = 0;
    double time = 0;
    for (auto _ : state) {
        time = nextTime(time, decoder->duration());
        auto start = std::chrono::steady_clock::now();
        kit::Image frame = decoder->frameAt(time, kPlayerPixelsWide, kPlayerPixelsHigh, 2);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(frame);
    }
    framebudget::report(state, totalMs, kTarget);
}

void NextFrame(benchmark::State& state) {
    double step = 1.0 / shop::SeedVideo::kFramesPerSecond;
    measure(state, [step](double time, double duration) { return time + step < duration ? time + step : 0.0; });
}
BENCHMARK(NextFrame)->Unit(benchmark::kMillisecond)->Iterations(400);

void SeekedFrame(benchmark::State& state) {
    measure(state, [](double time, double duration) {
        double back = time - 0.5;
        return back < 0 ? duration - 0.05 : back;
    });
}
BENCHMARK(SeekedFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
