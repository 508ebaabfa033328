#pragma once
// The alignment commands on the selected items of a design: edges, even
// spacing and snapping side by side. Each works on the items' control bounds
// in surface pixels, records one undo record of the items it moves, refreshes
// their item-list rows and repaints them. Each returns whether it ran (at
// least two items, three for spacing).

#include "platform/RectTypes.h"

class TldController;

enum TAlignKind { akLeft, akTop, akRight, akBottom, akHorzSpacing, akVertSpacing, akHorzSnap, akVertSnap };

// The scroll position of the active section (added back to text anchors).
bool AlignEdges(TldController &controller, TAlignKind kind, TPoint scroll);
// snapMargin in design units.
bool SpaceOrSnapSelected(TldController &controller, TAlignKind kind, int snapMargin, int ppi);
// Runs the command of the kind (the action's Tag).
bool AlignSelected(TldController &controller, TAlignKind kind, TPoint scroll, int snapMargin, int ppi);
