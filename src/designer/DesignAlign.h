#pragma once
// The alignment commands on the selected items of a design: edges, even
// spacing and snapping side by side. Each works on the items' control bounds
// in surface pixels, records one undo record of the items it moves, refreshes
// their item-list rows and repaints them. Each returns whether it ran (at
// least two items, three for spacing).

#include "platform/RectTypes.h"

#include <vector>

class TldBase;
class TldController;

enum TAlignKind { akLeft, akTop, akRight, akBottom, akHorzSpacing, akVertSpacing, akHorzSnap, akVertSnap };

// Aligns an edge of every other selected item to that edge of the first
// selected one. Static and edit texts keep their anchor where it stands in
// their bounds. The items' bounds are surface pixels, which do not scroll,
// so the anchors need no scroll correction: the active section's scroll
// position is taken for the window's convenience and does not move them.
bool AlignEdges(TldController &controller, TAlignKind kind, TPoint scroll);
// snapMargin in design units.
bool SpaceOrSnapSelected(TldController &controller, TAlignKind kind, int snapMargin, int ppi);
// Runs the command of the kind (the action's Tag).
bool AlignSelected(TldController &controller, TAlignKind kind, TPoint scroll, int snapMargin, int ppi);

// The selected items ordered by their left (byLeft) or top edge, ascending;
// equal edges keep the selection order. The selection itself is not changed.
std::vector<TldBase *> SortSelectedByPosition(const TldController &controller, bool byLeft);
