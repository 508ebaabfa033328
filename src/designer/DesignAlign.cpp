#include "designer/DesignAlign.h"

bool AlignEdges(TldController &controller, TAlignKind kind, TPoint scroll)
{
    (void)controller;
    (void)kind;
    (void)scroll;
    return false;
}

bool SpaceOrSnapSelected(TldController &controller, TAlignKind kind, int snapMargin, int ppi)
{
    (void)controller;
    (void)kind;
    (void)snapMargin;
    (void)ppi;
    return false;
}

bool AlignSelected(TldController &controller, TAlignKind kind, TPoint scroll, int snapMargin, int ppi)
{
    if (kind <= akBottom)
        return AlignEdges(controller, kind, scroll);
    return SpaceOrSnapSelected(controller, kind, snapMargin, ppi);
}
