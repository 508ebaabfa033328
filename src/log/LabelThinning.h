#pragma once
// Labels of a column that would run into one another at a small scale (bar
// values every metre at 1:1000, say) are thinned rather than drawn over each
// other: going down the page, a label is left out only when it would run
// into the last label kept, so that one crowded pair (a test repeated at one
// depth) costs the page one label, not every other one.

#include <cstddef>
#include <vector>

// The rows a label covers on the page, Bottom excluded.
struct TLabelSpan {
    int Top = 0;
    int Bottom = 0;
};

// The indices of the labels to draw, in page order: the first label, then
// each one that starts at least pad rows below the end of the last one kept.
// spans: the labels in page order (ascending top).
std::vector<std::size_t> KeptApart(const std::vector<TLabelSpan> &spans, int pad);
