#pragma once
// Whether a ratio meets its target, kept apart from the benchmark library so
// that the decision can be tested on its own.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

// QUENDAL_BENCH_SLOWER=1.3 multiplies our side of every ratio by 1.3 before
// it is held to its target: a run with it shows which targets a slowdown of
// that much would fail (a target it would pass guards nothing). The factor
// a value of the variable names: 1 when unset or empty, none when it is not a
// number above zero.
inline std::optional<double> ParseSlowerFactor(const char *text)
{
    if (!text || !*text)
        return 1.0;
    // Read the same under every locale: a decimal point.
    const char *const last = text + std::strlen(text);
    double factor = 0;
    const auto [end, error] = std::from_chars(text, last, factor);
    if (error != std::errc() || end != last || !(factor > 0) || !std::isfinite(factor))
        return std::nullopt;
    return factor;
}

// The factor of this run. A value that is no factor ends the program: run on
// with 1, every target would seem to withstand the slowdown asked for.
inline double BenchSlowerFactor()
{
    static const double factor = [] {
        const char *text = std::getenv("QUENDAL_BENCH_SLOWER");
        const std::optional<double> parsed = ParseSlowerFactor(text);
        if (!parsed) {
            std::fprintf(stderr, "QUENDAL_BENCH_SLOWER=%s is not a factor above zero (such as 1.3)\n", text);
            std::exit(2);
        }
        return *parsed;
    }();
    return factor;
}

// Whether a ratio meets its target: at most the target once our side is
// made `slower` times slower.
inline bool RatioMeetsTarget(double ratio, double target, double slower)
{
    return ratio * slower <= target;
}
