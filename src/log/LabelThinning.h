#pragma once
// Labels of a column that would run into one another at a small scale (bar
// values every metre at 1:1000, say) are thinned rather than drawn over each
// other: a page shows every n-th, always the first one of the page.

#include <cstddef>
#include <vector>

// The rows a label covers on the page, Bottom excluded.
struct TLabelSpan {
    int Top = 0;
    int Bottom = 0;
};

// The indices of the labels to draw, in page order: every n-th label from
// the one nearest the page top, n the smallest with which no two kept labels
// come closer than pad rows. spans: the labels in page order (ascending top).
std::vector<std::size_t> EveryNthApart(const std::vector<TLabelSpan> &spans, int pad);
