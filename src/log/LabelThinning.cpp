#include "log/LabelThinning.h"

namespace {

bool KeptApart(const std::vector<TLabelSpan> &spans, std::size_t every, int pad)
{
    for (std::size_t i = every; i < spans.size(); i += every)
        if (spans[i].Top < spans[i - every].Bottom + pad)
            return false;
    return true;
}

}  // namespace

std::vector<std::size_t> EveryNthApart(const std::vector<TLabelSpan> &spans, int pad)
{
    std::size_t every = 1;
    while (every < spans.size() && !KeptApart(spans, every, pad))
        ++every;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < spans.size(); i += every)
        kept.push_back(i);
    return kept;
}
