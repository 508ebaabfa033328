/*
 * Walks the spans once, comparing each with the last one kept only.
 */
#include "log/LabelThinning.h"

#include <climits>

std::vector<std::size_t> KeptApart(const std::vector<TLabelSpan> &spans, int pad)
{
    std::vector<std::size_t> kept;
    // Halved so that adding a negative pad cannot overflow.
    long long keptBottom = LLONG_MIN / 2;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].Top < keptBottom + pad)
            continue;
        kept.push_back(i);
        keptBottom = spans[i].Bottom;
    }
    return kept;
}
