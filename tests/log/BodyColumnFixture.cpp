/*
 * Compares two canvas recordings in drawing order and reports the first place where they part.
 * SameRecording looks at the counts, then for each pair at the kind of primitive, its own fields
 * through the SameOp overloads, and last the canvas state it was drawn in. The failure text
 * carries the index, counted from 0.
 */
#include "log/BodyColumnFixture.h"

namespace {

bool SameOp(const TShapeOp &a, const TShapeOp &b)
{
    return a.Kind == b.Kind && a.Points == b.Points && a.Corner == b.Corner;
}

bool SameOp(const TTextOp &a, const TTextOp &b)
{
    return a.Origin == b.Origin && a.Text == b.Text && a.Align == b.Align && a.Mnemonic == b.Mnemonic &&
           a.Clip == b.Clip && a.Opaque == b.Opaque;
}

bool SameOp(const TRegionOp &a, const TRegionOp &b)
{
    return a.Region == b.Region;
}
bool SameOp(const TImageOp &a, const TImageOp &b)
{
    return a.Dest == b.Dest && a.Image == b.Image;
}
bool SameOp(const TSmoothOp &a, const TSmoothOp &b)
{
    return a.Points == b.Points && a.Pen == b.Pen;
}
bool SameOp(const TPixelOp &a, const TPixelOp &b)
{
    return a.At == b.At && a.Color == b.Color;
}

bool SameState(const TCanvasState &a, const TCanvasState &b)
{
    return a.Pen == b.Pen && a.Brush == b.Brush && a.Font == b.Font && a.BkMode == b.BkMode && a.BkColor == b.BkColor &&
           a.TextAlign == b.TextAlign && a.Transform == b.Transform && a.Clip == b.Clip;
}

}  // namespace

::testing::AssertionResult SameRecording(const std::vector<TCanvasRecord> &a, const std::vector<TCanvasRecord> &b)
{
    // Equal sizes also keep b[i] within range in the loop below.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "recorded " << a.size() << " and " << b.size() << " primitives";
    for (size_t i = 0; i < a.size(); ++i) {
        // Must come before the visit: std::get throws std::bad_variant_access when b[i] holds
        // another alternative than a[i].
        if (a[i].Op.index() != b[i].Op.index())
            return ::testing::AssertionFailure() << "primitive " << i << " differs in kind";
        // The lambda is instantiated for each alternative of Op, so a new kind of primitive needs
        // its own SameOp overload to compile.
        const bool same = std::visit(
            [&](const auto &op) {
                using Op = std::decay_t<decltype(op)>;
                return SameOp(op, std::get<Op>(b[i].Op));
            },
            a[i].Op);
        if (!same)
            return ::testing::AssertionFailure() << "primitive " << i << " differs";
        if (!SameState(a[i].State, b[i].State))
            return ::testing::AssertionFailure() << "primitive " << i << " is drawn in another state";
    }
    return ::testing::AssertionSuccess();
}
