#pragma once
// Measures a candidate against a baseline inside one benchmark run, alternating the two so that
// both see the same machine state, and reports the ratio candidate / baseline as a counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

class RatioTimer {
public:
    template <class F>
    void candidate(F&& work) { _candidate += time(work); }
    template <class F>
    void baseline(F&& work) { _baseline += time(work); }

    // Sets the counters candidate_ms, baseline_ms (per iteration) and ratio, with the target.
    void report(benchmark::State& state, double target) const {
        double iterations = static_cast<double>(state.iterations());
        state.counters["candidate_ms"] = _candidate * 1000.0 / iterations;
        state.counters["baseline_ms"] = _baseline * 1000.0 / iterations;
        state.counters["ratio"] = _baseline > 0 ? _candidate / _baseline : 0;
        state.counters["target"] = target;
    }

private:
    double _candidate = 0;
    double _baseline = 0;

    template <class F>
    static double time(F& work) {
        auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};
