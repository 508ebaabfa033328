/*
 * Paints fixed samples for two body columns, three pattern stripes and a crossed circle, and
 * stores each column's name and border flag in XML. Both classes get their child table from one
 * template because they keep the same two settings. The samples fill the interior first and draw
 * the optional frame last.
 */
#include "design/ldPatternSymbolColumns.h"

#include "design/ldColumnForms.h"
#include "design/ldStockPatterns.h"

#include <algorithm>

namespace {

// Works for an item type that has a name entry and a member called Border. The array size is part
// of the return type, so a further child means changing the 2 as well.
template <class Item>
constexpr std::array<TldChildForm<Item>, 2> NameAndBorderChildren()
{
    return {{EntNameChild<Item>(), Child<Item, "Border", &Item::Border>()}};
}

const auto kPercentChildren = NameAndBorderChildren<TldPatternPercent>();
const auto kSymbolChildren = NameAndBorderChildren<TldSymbolColumn>();

}  // namespace

// ===========================================================================
// TldPatternPercent
// ===========================================================================
TldPatternPercent::TldPatternPercent(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldPatPerc;
}

bool TldPatternPercent::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "PATTERN", kPercentChildren);
}

bool TldPatternPercent::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kPercentChildren);
}

void TldPatternPercent::Draw(Canvas &ACanvas, const TRect &R)
{
    // The last stripe ends at R.Right and not at three times t, so it takes the rounding
    // remainder: a width of 100 gives 33, 33 and 34.
    const int t = (R.Right - R.Left) / 3;
    const struct {
        TStockPattern pattern;
        TColor background;
        int left, right;
    } stripes[] = {
        {spLimestone, clAqua, R.Left, R.Left + t},
        {spSand, clYellow, R.Left + t, R.Left + 2 * t},
        {spGranite, clGreen, R.Left + 2 * t, R.Right},
    };
    // No pen, so that no lines appear between the stripes.
    ACanvas.Pen().Style = psClear;
    ACanvas.Font().Color = clBlack;  // the marks of the monochrome patterns
    for (const auto &stripe : stripes) {
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Bitmap = StockPattern(stripe.pattern);
        ACanvas.SetBkMode(bkOpaque);
        ACanvas.SetBkColor(stripe.background);
        ACanvas.Rectangle(stripe.left, R.Top, stripe.right, R.Bottom);
    }
    // The frame needs a visible pen again; with the clear one it would not show.
    ACanvas.Pen().Style = psSolid;
    ACanvas.SetBkMode(bkTransparent);
    // Releases the last stripe's pattern so that it does not carry over into later fills.
    ACanvas.Brush().Bitmap.reset();
    if (Border) {
        ACanvas.Brush().Style = bsClear;
        ACanvas.Rectangle(R);
    }
}

// ===========================================================================
// TldSymbolColumn
// ===========================================================================
TldSymbolColumn::TldSymbolColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldSymCol;
}

bool TldSymbolColumn::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "SYMBOL", kSymbolChildren);
}

bool TldSymbolColumn::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kSymbolChildren);
}

void TldSymbolColumn::Draw(Canvas &ACanvas, const TRect &R)
{
    // The shorter side sets the radius, so the circle fits a narrow or a flat column: 120 by 60
    // gives r = 10.
    const int r = std::min(R.Bottom - R.Top, R.Right - R.Left) / 6;
    const int cx = (R.Left + R.Right) / 2;
    const int cy = (R.Top + R.Bottom) / 2;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.Brush().Style = bsSolid;
    ACanvas.Brush().Color = clYellow;
    ACanvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    // The arms reach half as far again as the radius, 15 for r = 10, so their ends show outside
    // the circle. They are drawn after it because its fill would cover them.
    const int c = MulDiv(r, 3, 2);
    ACanvas.MoveTo(cx - c, cy - c);
    ACanvas.LineTo(cx + c, cy + c);
    ACanvas.MoveTo(cx - c, cy + c);
    ACanvas.LineTo(cx + c, cy - c);
    if (Border) {
        // The yellow brush is still selected here, and without clearing it the frame would paint
        // over the symbol.
        ACanvas.Brush().Style = bsClear;
        ACanvas.Rectangle(R);
    }
}
