/*
 * Gives a log's graphic objects their handles, hit tests, dragging, resizing, and tagged saving
 * and loading. FBoundRect holds an object's place in units, and SetRect, Move and EndResize bring
 * the handles along when it changes. A resize runs StartResize, then Resize for each mouse step,
 * then EndResize; meanwhile SizeRect holds the band in pixels and FBoundRect stays as it was. The
 * edges that move depend on the active handle, which the last THandleList::MouseInHandle call
 * chose.
 */
#include "log/QDGraphics.h"

#include "log/QDDraw.h"
#include "log/QDLayers.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/ScreenMetrics.h"

#include <algorithm>

int HandleSize()
{
    // This is half a handle's side, in screen pixels: 96 / 24 + 1 = 5, so a handle is 10 pixels
    // across. HandleSizeUnits turns the 5 into 52 units.
    return ScreenMetrics::screenPpi() / 24 + 1;
}

int HandleSizeUnits()
{
    return MulDiv(HandleSize(), 1000, ScreenMetrics::screenPpi());
}

namespace {
// Left and top inclusive, right and bottom exclusive.
bool InHalfOpen(int x, int y, const TRect &r)
{
    // Half-open bounds keep a point on the shared edge of two adjoining rectangles from counting
    // as inside both.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

TRect Grown(const TRect &r, int margin)
{
    return {r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
}
}  // namespace

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

void TQDHandle::Draw(TQDDraw &draw) const
{
    Canvas &c = draw.canvas();
    const TPoint centre = draw.ScaleUnitsToPixels(XY());
    const int h = HandleSize();
    const TRect square{centre.X - h, centre.Y - h, centre.X + h, centre.Y + h};
    // Only text handles set their own brush; the others are drawn with the pen and brush already
    // on the canvas.
    if (position == hpTextOrigin || position == hpTextDummy) {
        c.Brush().Bitmap.reset();
        c.Brush().Style = bsSolid;
        c.Brush().Color = position == hpTextOrigin ? clRed : RGB(128, 128, 128);
        c.Ellipse(square);
    } else {
        c.Rectangle(square);
    }
}

bool TQDHandle::MouseInHandle(int mx, int my) const
{
    return InHalfOpen(mx, my, Grown({x, y, x, y}, HandleSizeUnits()));
}

int THandleList::AddHandle(TQDBase *owner, int x, int y, THandlePosition position)
{
    m_handles.push_back(std::make_unique<TQDHandle>(owner, x, y, position));
    return Count() - 1;
}

void THandleList::Draw(TQDDraw &draw) const
{
    for (const auto &handle : m_handles)
        handle->Draw(draw);
}

bool THandleList::MouseInHandle(int x, int y, const TQDDraw &draw)
{
    const TPoint p = draw.ScalePixelsToUnits(TPoint{x, y});
    // Where handles overlap, the one added first wins.
    for (int i = 0; i < Count(); ++i) {
        if (m_handles[size_t(i)]->MouseInHandle(p.X, p.Y)) {
            // Resize and AssignCursor act on this index, so a hit test made during a resize can
            // change which edges move; a miss sets it to -1, and then none do.
            ActiveHandleIndex = i;
            return true;
        }
    }
    ActiveHandleIndex = -1;
    return false;
}

const TQDHandle *THandleList::ActiveHandle() const
{
    return ActiveHandleIndex >= 0 && ActiveHandleIndex < Count() ? m_handles[size_t(ActiveHandleIndex)].get() : nullptr;
}

// ---------------------------------------------------------------------------
// TQDBase
// ---------------------------------------------------------------------------

TQDBase::TQDBase() = default;
TQDBase::~TQDBase() = default;

void TQDBase::UpdateHandles()
{
    const TRect &r = FBoundRect;
    const int midX = (r.Left + r.Right) / 2;
    const int midY = (r.Top + r.Bottom) / 2;
    const struct {
        int x, y;
        THandlePosition position;
    } corners[8] = {{r.Left, r.Top, hpUpperLeft},      {midX, r.Top, hpUpper},
                    {r.Right, r.Top, hpUpperRight},    {r.Right, midY, hpRight},
                    {r.Right, r.Bottom, hpLowerRight}, {midX, r.Bottom, hpLower},
                    {r.Left, r.Bottom, hpLowerLeft},   {r.Left, midY, hpLeft}};
    // Eight existing handles are moved in place, which keeps the active index on the same corner
    // or side. This relies on their having been added in the order of the table above.
    if (FHandles.Count() != 8) {
        FHandles.Clear();
        for (const auto &c : corners)
            FHandles.AddHandle(this, c.x, c.y, c.position);
    } else {
        for (int i = 0; i < 8; ++i)
            FHandles[i].SetPoint({corners[i].x, corners[i].y});
    }
}

void TQDBase::SetRect(const TRect &r)
{
    TRect n = r.Normalized();
    // Without an extent, opposite handles would lie on one spot. A rectangle from 100 to 100
    // becomes 100 to 196; one that is 1 unit wide is kept.
    if (n.Right == n.Left)
        n.Right = n.Left + 96;
    if (n.Bottom == n.Top)
        n.Bottom = n.Top + 96;
    FBoundRect = n;
    UpdateHandles();
}

void TQDBase::Draw(TQDDraw &)
{
}

void TQDBase::DrawRubber(TQDDraw &draw, int dx, int dy)
{
    // dx and dy are pixels, added after the conversion, whereas Move takes units. A second call
    // with the same values erases the band.
    draw.RubberRect(draw.ScaleUnitRectToScreen(FBoundRect).Offset(dx, dy));
}

void TQDBase::Move(int dx, int dy)
{
    FBoundRect = FBoundRect.Offset(dx, dy);
    // Shifting the handles one by one, instead of calling UpdateHandles, keeps lists that are not
    // the usual eight intact.
    for (int i = 0; i < FHandles.Count(); ++i)
        FHandles[i].SetPoint({FHandles[i].x + dx, FHandles[i].y + dy});
}

void TQDBase::StartResize(TQDDraw &draw)
{
    SizeRect = draw.ScaleUnitRectToScreen(FBoundRect);
    draw.RubberRect(SizeRect);
}

void TQDBase::Resize(int dx, int dy, TQDDraw &draw)
{
    draw.RubberRect(SizeRect);  // erases the band drawn last
    if (const TQDHandle *handle = FHandles.ActiveHandle()) {
        // Corner handles appear in both switches and move two edges; side handles appear in one.
        // dx and dy add to SizeRect, so they are steps since the last call, not since the drag
        // began.
        switch (handle->position) {
        case hpUpperLeft:
        case hpLowerLeft:
        case hpLeft:
            SizeRect.Left += dx;
            break;
        case hpUpperRight:
        case hpRight:
        case hpLowerRight:
            SizeRect.Right += dx;
            break;
        default:
            break;
        }
        switch (handle->position) {
        case hpUpperLeft:
        case hpUpper:
        case hpUpperRight:
            SizeRect.Top += dy;
            break;
        case hpLowerRight:
        case hpLower:
        case hpLowerLeft:
            SizeRect.Bottom += dy;
            break;
        default:
            break;
        }
    }
    // Dragging a right edge at 150 by -80 past a left edge at 100 gives 100 to 70, which is turned
    // round to 70 to 100.
    SizeRect = SizeRect.Normalized();
    draw.RubberRect(SizeRect);
}

void TQDBase::EndResize(TQDDraw &draw)
{
    // Nothing is drawn here, so the last band stays on the canvas until it is repainted.
    FBoundRect = draw.ScaleScreenToUnitRect(SizeRect);
    UpdateHandles();
}

bool TQDBase::MouseOn(int unitX, int unitY, TQDDraw &)
{
    // The margin takes in the halves of the handles that stick out of the rectangle. The point is
    // in units, while InRect takes pixels.
    return InHalfOpen(unitX, unitY, Grown(FBoundRect, HandleSizeUnits()));
}

bool TQDBase::InRect(const TRect &mouseRect, TQDDraw &draw)
{
    const TRect a = mouseRect.Normalized();
    const TRect b = draw.ScaleUnitRectToScreen(FBoundRect).Normalized();
    // Partial overlap is enough; the object need not lie wholly inside the mouse rectangle.
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool TQDBase::Save(TQDWriter &writer)
{
    // The class name goes first and is not among the properties LoadProperty handles, so it must
    // be read before Load is called.
    writer.SaveClass(ClassName());
    writer.SaveBoolean(TQDFlag::qdVisible, fVisible);
    writer.SavePen(TQDFlag::qdPen, FPen);
    writer.SaveColor(TQDFlag::qdBrushColor, FBrushColor);
    writer.SaveBrushStyle(TQDFlag::qdBrushStyle, FBrushStyle);
    writer.SaveRect(TQDFlag::qdBoundRect, FBoundRect);
    return true;
}

bool TQDBase::Load(TQDReader &reader)
{
    // Properties may come in any order, and those absent keep their present values. The end of the
    // data counts as a normal end.
    for (;;) {
        const TQDFlag flag = reader.ReadFlag();
        if (flag == TQDFlag::qdEOF || flag == TQDFlag::qdEnd)
            return true;
        LoadProperty(flag, reader);
    }
}

void TQDBase::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdLayer: {
        // The id is read even without a layer; otherwise its bytes would be taken for the next
        // flag.
        const int64_t id = reader.ReadInt64();
        if (fLayer)
            fLayer->id = id;
        break;
    }
    case TQDFlag::qdPen:
        reader.ReadPen(FPen);
        break;
    case TQDFlag::qdVisible:
        fVisible = reader.ReadBoolean();
        break;
    case TQDFlag::qdBrushColor:
        FBrushColor = reader.ReadInteger();
        break;
    case TQDFlag::qdBrushStyle:
        FBrushStyle = reader.ReadBrushStyle();
        break;
    case TQDFlag::qdBoundRect:
        // Assigned as stored: SetRect's minimum size and handle update are not applied here.
        FBoundRect = reader.ReadRect();
        break;
    default:
        UnknownProperty(flag, reader);
    }
}

void TQDBase::UnknownProperty(TQDFlag flag, TQDReader &reader)
{
    const int tag = int(flag);
    // The reader is already past the flag, so the position reported is one less.
    reader.Fail(Format(QStringLiteral("Invalid proprty flag encountered (%d): %s"), {tag, FlagName(tag)}),
                reader.Position() - 1);
}

bool TQDBase::OptionsDialog(TPoint)
{
    return false;
}

bool TQDBase::MouseInHandle(int mouseX, int mouseY, const TQDDraw &draw)
{
    return FHandles.MouseInHandle(mouseX, mouseY, draw);
}

int TQDBase::AssignCursor(int x, int y, const TQDDraw &draw)
{
    if (!FHandles.MouseInHandle(x, y, draw))
        return QDCursor::Drag;
    // The successful hit test above has just set the active handle, so it is not null.
    switch (FHandles.ActiveHandle()->position) {
    case hpUpperLeft:
    case hpLowerRight:
        return QDCursor::SizeNWSE;
    case hpUpper:
    case hpLower:
        return QDCursor::SizeNS;
    case hpUpperRight:
    case hpLowerLeft:
        return QDCursor::SizeNESW;
    case hpRight:
    case hpLeft:
        return QDCursor::SizeWE;
    case hpVertex:
        return QDCursor::SizeAll;
    default:
        return QDCursor::Default;
    }
}

bool TQDBase::Overlap(const TQDBase &other) const
{
    // Sizes are ignored: two objects of one type at the same top left corner overlap even if one
    // is larger, while rectangles that merely cross do not.
    return FGType == other.FGType && FBoundRect.Left == other.FBoundRect.Left && FBoundRect.Top == other.FBoundRect.Top;
}
