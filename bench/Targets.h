#pragma once
// Targets kept beside the figures: a benchmark that measures a figure against
// a reference (our time against a peer's, against a floor, or against the
// same job done another way) reports the ratio, the target it is held to and
// whether it met it, so a later change that loses ground shows in every run.
//
// A reference measured by an earlier benchmark of the same run is kept here
// under a name (Google Benchmark runs them in the order they are listed).

#include "BenchTargetCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>

// Read as the program starts: a factor that is none stops it before any
// benchmark has run, not at its first target.
inline const double BenchSlowerAtStart = BenchSlowerFactor();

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
// says so. Without a kept reference nothing is reported. Under
// QUENDAL_BENCH_SLOWER both the counter and the line carry the ratio with our
// side multiplied by its factor.
inline void ReportRatio(benchmark::State &state, const std::string &what, double ours, const std::string &reference,
                        double target, const char *counter = "ratio")
{
    const auto kept = KeptFigures().find(reference);
    if (kept == KeptFigures().end() || !(kept->second > 0))
        return;
    const double slower = BenchSlowerFactor();
    const double ratio = ours * slower / kept->second;
    state.counters[counter] = ratio;
    state.counters[std::string(counter) + " target"] = target;
    char slowed[64] = "";
    if (slower != 1.0)
        std::snprintf(slowed, sizeof slowed, " (ours multiplied by %g)", slower);
    std::printf("%s: %.3fx %s%s (target at most %.2fx: %s)\n", what.c_str(), ratio, reference.c_str(), slowed, target,
                RatioMeetsTarget(ours / kept->second, target, slower) ? "met" : "NOT met");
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

// Every notice and question the program put to its user so far (BenchHome
// counts them): a benchmark measures work as it runs once set up, and a
// question it asks would be answered by nobody and timed with the work.
inline int &BenchNoticeCount()
{
    static int count = 0;
    return count;
}

inline std::string &LastBenchNotice()
{
    static std::string last;
    return last;
}

// While it lives, memory given back is kept for the next request instead of
// going back to the system: large blocks come from the heap, not from a
// mapping of their own, and the heap is never trimmed. Two kinds of work
// taken in turns then both reuse what the earlier runs gave back; otherwise
// the side that asks for more fresh memory pays for every page of it in the
// kernel, several times over on a busy machine, and the ratio measures the
// kernel rather than the work.
class TReuseFreedMemory {
public:
    TReuseFreedMemory()
    {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, -1);
    }
    ~TReuseFreedMemory()
    {
        // glibc's own defaults, then what was kept goes back.
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
    TReuseFreedMemory(const TReuseFreedMemory &) = delete;
    TReuseFreedMemory &operator=(const TReuseFreedMemory &) = delete;
};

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
// give back, a file still being written out) weighs on both alike too. Both
// reuse the memory earlier runs gave back (see TReuseFreedMemory), after a
// first pair that is not timed. Reported: the median of the iterations'
// ratios against the target, their spread, and the median seconds of each
// side. `untimed` runs after each pair, outside the clocks (freeing what the
// work made, or making the next pair's fresh inputs). A notice or question
// put to the user during the measurement fails it.
inline void MeasureAgainstFloor(benchmark::State &state, const TFloorTarget &target, const std::function<void()> &ours,
                                const std::function<void()> &floor, const std::function<void()> &untimed = {})
{
    const TReuseFreedMemory reuse;
    const int noticesBefore = BenchNoticeCount();
    ours();
    floor();
    if (untimed)
        untimed();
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
    if (BenchNoticeCount() != noticesBefore) {
        state.SkipWithError(("the work put a question or notice to its user: " + LastBenchNotice()).c_str());
        return;
    }
    state.counters["ours_ms"] = MedianOf(oursSeconds) * 1000;
    state.counters["floor_ms"] = MedianOf(floorSeconds) * 1000;
    if (!ratios.empty()) {
        // Taken as the ratio is, under QUENDAL_BENCH_SLOWER too.
        state.counters["ratio_lowest"] = *std::min_element(ratios.begin(), ratios.end()) * BenchSlowerFactor();
        state.counters["ratio_highest"] = *std::max_element(ratios.begin(), ratios.end()) * BenchSlowerFactor();
    }
    KeepFigure(target.Floor, 1.0);
    ReportRatio(state, std::string(target.What) + " (median of pairs)", MedianOf(ratios), target.Floor, target.Target);
}

// For work that must stay linear in its size: the larger job against as many
// runs of the smaller job as make up its size (Larger / Smaller of them), in
// turns as against a floor, so that both sides do the same number of units
// and take about the same time. 1.0 is perfectly linear.
struct TLinearScale {
    const char *Unit;  // "table", "group"
    int Smaller;       // the size of the smaller job
    int Larger;        // the size of the larger one, a multiple of Smaller
    double Target;     // the larger job's time per unit at most this many times the smaller's
    TBenchClock Clock = TBenchClock::ThreadCpu;
};

// One job of a size: `Prepare`, untimed, makes its fresh inputs (may be
// empty); `Run`, timed, does the job on them and answers what it made, which
// is freed outside the clocks.
struct TScaledJob {
    std::function<std::shared_ptr<void>(int size)> Prepare;
    std::function<std::shared_ptr<void>(int size, void *prepared)> Run;
};

inline void MeasureLinearScale(benchmark::State &state, const TLinearScale &scale, const TScaledJob &job)
{
    const int repeats = std::max(1, scale.Larger / scale.Smaller);
    std::shared_ptr<void> larger;
    std::vector<std::shared_ptr<void>> smaller(static_cast<size_t>(repeats));
    std::vector<std::shared_ptr<void>> made;
    const auto prepare = [&] {
        made.clear();
        if (!job.Prepare)
            return;
        larger = job.Prepare(scale.Larger);
        for (auto &input : smaller)
            input = job.Prepare(scale.Smaller);
    };
    prepare();
    const std::string unit = scale.Unit;
    const std::string what = "At " + std::to_string(scale.Larger) + " " + unit + "s, the time per " + unit;
    const std::string floor = "the time per " + unit + " at " + std::to_string(scale.Smaller) + " " + unit + "s";
    MeasureAgainstFloor(
        state, {what.c_str(), floor.c_str(), scale.Target, scale.Clock},
        [&] { made.push_back(job.Run(scale.Larger, larger.get())); },
        [&] {
            for (auto &input : smaller)
                made.push_back(job.Run(scale.Smaller, input.get()));
        },
        prepare);
    state.counters["units"] = double(scale.Larger);
}
