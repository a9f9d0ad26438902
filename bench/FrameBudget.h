#pragma once
// The counters of a benchmark measured against the frame budget of a 60 Hz display (16.7 ms):
// frame_ms (per iteration), budget_ms, ratio = frame_ms / budget_ms, and the target ratio.

#include <benchmark/benchmark.h>

namespace framebudget {

constexpr double kBudgetMs = 1000.0 / 60;

inline void report(benchmark::State& state, double totalMs, double target) {
    double frameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["ratio"] = frameMs / kBudgetMs;
    state.counters["target"] = target;
}

}  // namespace framebudget
