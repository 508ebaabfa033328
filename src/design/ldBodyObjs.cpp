/*
 * Gives body columns their shared behaviour: a fixed vertical strip on the surface, six handles,
 * and editing of the left and right edges only. Location holds the position, GetScreenBounds turns
 * it into pixels and ResetBounds takes pixels back into it. SetGrabber picks the handle under the
 * mouse and leaves it in GrabHandle, and GetGrabCursor chooses the cursor from the same test.
 */
#include "design/ldBodyObjs.h"

#include "design/ldItemClasses.h"
#include "shell/HXStrings.h"

TldBody::TldBody(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBase(AParent, Cntrlr, ALocID)
{
    ldID = ldUnknown;
}

TRect TldBody::GetScreenBounds() const
{
    const int g = GrabSize().GSize();
    const TRect r = InchsToPixels(Location);
    return {r.Left, g, r.Right, BodyStripHeight - g};
}

void TldBody::ResetBounds(TRect R)
{
    const TRect placed = PixelsToInchs(R);
    Location.Left = placed.Left;
    Location.Right = placed.Right;
}

TGrabber TldBody::SetGrabber(int X, int Y)
{
    const TRect l = GetLocalBounds();
    const int mid = (l.Top + l.Bottom) / 2;
    // These are the points DrawHandles paints, so the two lists must stay in step. The first
    // centre within reach wins, which puts the left corner ahead of the right one in a very narrow
    // column.
    const struct {
        int x, y;
        TGrabber handle;
    } centres[] = {
        {l.Left, l.Top, gTopLeft},       {l.Right, l.Top, gTopRight}, {l.Right, l.Bottom, gBottomRight},
        {l.Left, l.Bottom, gBottomLeft}, {l.Left, mid, gLeft},        {l.Right, mid, gRight},
    };
    GrabHandle = gMove;
    for (const auto &c : centres) {
        if (DistanceSqr(X, Y, c.x, c.y) <= GrabSize().GSizeSqr()) {
            GrabHandle = c.handle;
            break;
        }
    }
    return GrabHandle;
}

TCursor TldBody::GetGrabCursor(int Y, int X, TCursor Default)
{
    if (Controller && Controller->DesignState != dtSelect)
        return Default;
    // Asking for the cursor also updates GrabHandle. Corners get the sideways cursor as well,
    // because only the width can change.
    return SetGrabber(X, Y) == gMove ? crDrag : crSizeWE;
}

void TldBody::DrawHandles(Canvas &ACanvas, const TRect &R)
{
    if (!IsSelected())
        return;
    const int mid = (R.Top + R.Bottom) / 2;
    const TPoint points[] = {{R.Left, R.Top},     {R.Right, R.Top},   {R.Right, mid},
                             {R.Right, R.Bottom}, {R.Left, R.Bottom}, {R.Left, mid}};
    for (const TPoint &p : points)
        DrawHandle(ACanvas, p.X, p.Y);
}

QString TldBody::BuildHint()
{
    return Format(QStringLiteral(" :%s [%.2f, %.2f]"), {EntName, HintUnit(Location.Left), HintUnit(Location.Right)},
                  LocalFormatSettings());
}

void TldBody::ReportLocation(QStringList &S)
{
    auto text = [this](int v) { return Format(QStringLiteral("%.2f"), {ReportUnit(v)}, LocalFormatSettings()); };
    S << text(Location.Left) << QString() << text(Location.Right);
}

void TldBody::MouseMove(TShiftState Shift, int X, int Y)
{
    TrackMouse(Shift, X, Y, {}, true);
}

void TldBody::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FinishMouseUp(Button, Shift, X, Y, {.resetCursor = false, .refreshRows = true, .horizontalOnly = true});
}

bool TldBody::ModifyProperties()
{
    const bool applied = RunPropertyDialog(*this);
    // The group is recorded only after the dialog was applied, so a cancelled edit adds nothing to
    // the list.
    if (applied && KeepsGroup() && Controller)
        Controller->GroupList.append(Group);
    return applied;
}
