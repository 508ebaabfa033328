#pragma once
// Targets kept beside the figures: a benchmark that measures a figure against
// a reference (our time against a peer's, against a floor, or against the
// same job done another way) reports the ratio, the target it is held to and
// whether it met it, so a later change that loses ground shows in every run.
//
// A reference measured by an earlier benchmark of the same run is kept here
// under a name (Google Benchmark runs them in the order they are listed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

inline std::map<std::string, double> &KeptFigures()
{
    static std::map<std::string, double> figures;
    return figures;
}

inline void KeepFigure(const std::string &name, double value)
{
    KeptFigures()[name] = value;
}

// Reports ours / the kept reference as the counter `ratio` and the target
// as `target` (a ratio of at most target meets it), and prints one line that
// says so. Without a kept reference nothing is reported.
inline void ReportRatio(benchmark::State &state, const std::string &what, double ours, const std::string &reference,
                        double target, const char *counter = "ratio")
{
    const auto kept = KeptFigures().find(reference);
    if (kept == KeptFigures().end() || !(kept->second > 0))
        return;
    const double ratio = ours / kept->second;
    state.counters[counter] = ratio;
    state.counters[std::string(counter) + " target"] = target;
    std::printf("%s: %.3fx %s (target at most %.2fx: %s)\n", what.c_str(), ratio, reference.c_str(), target,
                ratio <= target ? "met" : "NOT met");
    std::fflush(stdout);
}

// The middle of the values (the mean of the two middle ones for an even
// count): what a run of repeated measurements on a noisy machine reports.
inline double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// For work that must stay linear in its size: the time per unit (an item,
// a table, a group) of the smaller size is kept, and that of the larger size
// is reported against it (1.0 is perfectly linear).
struct TLinearScale {
    const char *Unit;  // "table", "group"
    int Smaller;       // the size whose figure is the reference
    double Target;     // the larger size's time per unit at most this many times the smaller's
};

inline void ReportTimePerUnit(benchmark::State &state, const TLinearScale &scale, int size, double seconds)
{
    const double perUnit = seconds / double(std::max<int64_t>(1, state.iterations())) / size;
    state.counters[std::string("per_") + scale.Unit + "_us"] = perUnit * 1e6;
    const std::string reference =
        "the time per " + std::string(scale.Unit) + " at " + std::to_string(scale.Smaller) + " " + scale.Unit + "s";
    if (size == scale.Smaller)
        KeepFigure(reference, perUnit);
    else
        ReportRatio(state, "At " + std::to_string(size) + " " + scale.Unit + "s, the time per " + scale.Unit, perUnit,
                    reference, scale.Target);
}

// The clocks work is timed on. A machine shared with other work slows the
// wall clock most; processor time is steadier, that of the calling thread
// for work done on it, that of the whole process for work on other threads.
enum class TBenchClock { ThreadCpu, ProcessCpu, Wall };

inline double ClockSeconds(TBenchClock clock)
{
    timespec now{};
    clock_gettime(clock == TBenchClock::ThreadCpu    ? CLOCK_THREAD_CPUTIME_ID
                  : clock == TBenchClock::ProcessCpu ? CLOCK_PROCESS_CPUTIME_ID
                                                     : CLOCK_MONOTONIC,
                  &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double TimedSeconds(TBenchClock clock, const std::function<void()> &work)
{
    const double start = ClockSeconds(clock);
    work();
    return ClockSeconds(clock) - start;
}

// A target held as a ratio to a floor: the same data through the simplest
// work that must be done on it (parsing it, writing its bytes, the bare
// library call), measured in the same run. The machine's speed may move by
// several times between runs; a ratio of two figures taken side by side does
// not move with it.
struct TFloorTarget {
    const char *What;   // "Loading the data file"
    const char *Floor;  // "the pugixml + from_chars floor"
    double Target;      // ours at most this many times the floor
    TBenchClock Clock = TBenchClock::ThreadCpu;
};

// Each iteration runs our work and the floor one right after the other, so
// a drift of the machine weighs on both alike, and every other iteration
// runs the floor first, so what the first of a pair leaves behind (memory to
// give back, a file still being written out) weighs on both alike too.
// Reported: the median of the iterations' ratios against the target, and the
// median seconds of each side. `untimed` runs after each pair, outside the clocks
// (freeing what the work made, or making the next pair's fresh inputs).
inline void MeasureAgainstFloor(benchmark::State &state, const TFloorTarget &target, const std::function<void()> &ours,
                                const std::function<void()> &floor, const std::function<void()> &untimed = {})
{
    std::vector<double> oursSeconds, floorSeconds, ratios;
    bool floorFirst = false;
    for (auto _ : state) {
        if (floorFirst)
            floorSeconds.push_back(TimedSeconds(target.Clock, floor));
        oursSeconds.push_back(TimedSeconds(target.Clock, ours));
        if (!floorFirst)
            floorSeconds.push_back(TimedSeconds(target.Clock, floor));
        floorFirst = !floorFirst;
        if (floorSeconds.back() > 0)
            ratios.push_back(oursSeconds.back() / floorSeconds.back());
        if (untimed)
            untimed();
    }
    state.counters["ours_ms"] = MedianOf(oursSeconds) * 1000;
    state.counters["floor_ms"] = MedianOf(floorSeconds) * 1000;
    KeepFigure(target.Floor, 1.0);
    ReportRatio(state, std::string(target.What) + " (median of pairs)", MedianOf(ratios), target.Floor, target.Target);
}
