/*
 * Copies a design pen's settings and an item's section and rectangle into compiled log objects.
 */
#include "compile/CompileItemCopy.h"

TPen PenOf(const TldPen &Pen)
{
    TPen result;
    result.Style = Pen.Style;
    result.Color = Pen.Color;
    result.Width = Pen.Width;
    return result;
}

void PlaceLikeItem(TQDBase &Object, const TldBase &Item)
{
    Object.LocID = Item.LocID;
    Object.SetBoundRect(Item.Location);
}
