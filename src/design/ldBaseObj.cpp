/*
 * Gives design items their shared behaviour (placing, hit testing, mouse editing, table rows) and
 * provides the controller that selects, stacks, copies, loads, saves and undoes them. An item
 * keeps its place in design units in Location; pixel rectangles are worked out from it and the
 * zoom on demand, and moves and resizes come back through ResetBounds. A press goes to MouseDown,
 * moves go to TrackMouse and the release goes to FinishMouseUp; during a drag only the rubber band
 * changes, and Location is written on release. Changes and deletions are snapshotted before they
 * happen, and Restore turns each record into its opposite for the other stack.
 */
#include "design/ldBaseObj.h"

#include "design/ldItemClasses.h"
#include "platform/AppContext.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "platform/UiServices.h"
#include "resources/EnRasterTools.h"
#include "shell/HXStrings.h"
#include "shell/SettingsFacade.h"
#include "shell/ZardozFrm.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace {

// The identities of design items; never reused in a run.
struct DesignItemIdentities {
    uint64_t last = 0;
};

uint64_t NextItemId()
{
    // Counts up before returning, so the first item gets 1 and 0 stays free. DoubleClick relies on
    // 0 meaning no item.
    return ++AppContext::instance().service<DesignItemIdentities>().last;
}

// The clipboard when there is no GUI application to hold one.
struct DesignClipboardStore {
    // Stays empty until the first copy, so a reader sees the same nullopt as from a clipboard
    // without design data.
    std::optional<QByteArray> data;
};

// Writer and reader must agree on this name, since DesignClipboard treats a clipboard without the
// format as empty.
const QString kClipboardMime = QStringLiteral("application/x-CF_QD_ENTITY_XDATA_8");

void PutDesignClipboard(const QByteArray &bytes)
{
    if (qGuiApp) {
        // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(kClipboardMime, bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        return;
    }
    AppContext::instance().service<DesignClipboardStore>().data = bytes;
}

std::optional<QByteArray> DesignClipboard()
{
    if (qGuiApp) {
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        // The clipboard can hand back null, and data in a foreign format must not reach the XML
        // reader in PasteFromClipboard.
        if (mime && mime->hasFormat(kClipboardMime))
            return mime->data(kClipboardMime);
        return std::nullopt;
    }
    return AppContext::instance().service<DesignClipboardStore>().data;
}

// Rectangles that share at least one pixel.
bool Intersects(const TRect &a, const TRect &b)
{
    // The comparison is strict, so rectangles that only share an edge do not count: for 0..10 and
    // 10..20 the test is 10 < 10. A rectangle of zero width or height never intersects.
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Rectangles that overlap or touch (zero-width extents such as a level line included).
bool Meets(const TRect &a, const TRect &b)
{
    // Only a is put in order; b must already have Left <= Right and Top <= Bottom.
    const TRect n = a.Normalized();
    return n.Left <= b.Right && n.Right >= b.Left && n.Top <= b.Bottom && n.Bottom >= b.Top;
}

TRect Inflate(const TRect &r, int d)
{
    return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

QString TwoDecimals(double value)
{
    return Format(QStringLiteral("%.2f"), {value}, LocalFormatSettings());
}

// The rubber band of a resize: the grabbed edges of r moved by the offset.
void MoveGrabbedEdges(TRect &r, TGrabber handle, int dx, int dy)
{
    // An edge may be dragged past its opposite, which leaves r inverted; UpdateBounds normalizes
    // the band before it becomes a position. A handle that names no edge, such as gMove, leaves r
    // as it is.
    switch (handle) {
    case gLeft:
        r.Left += dx;
        break;
    case gRight:
        r.Right += dx;
        break;
    case gTop:
        r.Top += dy;
        break;
    case gBottom:
        r.Bottom += dy;
        break;
    case gTopLeft:
        r.Left += dx;
        r.Top += dy;
        break;
    case gTopRight:
        r.Right += dx;
        r.Top += dy;
        break;
    case gBottomRight:
        r.Right += dx;
        r.Bottom += dy;
        break;
    case gBottomLeft:
        r.Left += dx;
        r.Bottom += dy;
        break;
    default:
        break;
    }
}

// The design preview keeps each side of its picture within this many pixels.
constexpr int kMaxPreviewSide = 20000;

}  // namespace

// One shared object serves hit testing, handle drawing and the margin in BoundsRect, so a new size
// takes effect in all three together.
TGrabSize &GrabSize()
{
    return AppContext::instance().service<TGrabSize>();
}

// ===========================================================================
// TldSurface, TldEntList
// ===========================================================================
int TldSurface::StackIndexOf(const TldBase *item) const
{
    // Index 0 is the bottom of the stack and the last index the top; -1 means the item does not
    // stand on this surface.
    const auto it = std::find(m_zorder.begin(), m_zorder.end(), item);
    return it == m_zorder.end() ? -1 : int(it - m_zorder.begin());
}

// The position counts in the stack with the item already taken out. With four items, position 9 is
// clamped to 3, which puts the item on top. An item of another surface is ignored.
void TldSurface::MoveInStack(TldBase *item, int position)
{
    const auto it = std::find(m_zorder.begin(), m_zorder.end(), item);
    if (it == m_zorder.end())
        return;
    m_zorder.erase(it);
    position = std::clamp(position, 0, int(m_zorder.size()));
    m_zorder.insert(m_zorder.begin() + position, item);
}

// A new item goes last in both lists and so lands on top of the stack. The surface keeps plain
// pointers, and the item's destructor takes them out again through Detach.
void TldSurface::Attach(TldBase *item)
{
    m_components.push_back(item);
    m_zorder.push_back(item);
}

void TldSurface::Detach(TldBase *item)
{
    std::erase(m_components, item);
    std::erase(m_zorder, item);
}

// Rows are matched by item pointer, so items with equal captions are not confused.
int TldEntList::Find(const TldBase *item) const
{
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Data == item)
            return int(i);
    }
    return -1;
}

void TldEntList::Delete(int index)
{
    if (index < 0 || index >= int(Rows.size()))
        return;
    Rows.erase(Rows.begin() + index);
    // The selection must stay on the same row while the indexes shift: with row 5 selected,
    // deleting row 2 makes it 4, and deleting row 5 itself leaves nothing selected.
    if (Selected == index)
        Selected = -1;
    else if (Selected > index)
        --Selected;
}

// ===========================================================================
// TldBase
// ===========================================================================
TldBase::TldBase(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : m_id(NextItemId())
{
    // An item stands on the surface of its own section, so an item re-created
    // by undo returns to where it came from whatever section is current.
    if (Cntrlr && Cntrlr->HasSurfaces()) {
        // ALocID must name a real section here, because Surface gives null for anything else.
        // Controller is set only together with a surface; an item made with a controller that has
        // none takes just the coordinate form from it.
        Surface = Cntrlr->Surface(ALocID);
        Controller = Cntrlr;
        Surface->Attach(this);
    }
    // The coordinate form follows the design being read, headless loads included.
    QD8 = Cntrlr ? Cntrlr->QD8() : true;
    // The item does not add itself to the list. Load and Restore do that once it has been filled
    // in.
    ParentList = AParent;
    LocID = ALocID;
}

TldBase::~TldBase()
{
    // Takes the item out of the selection, the list view and then its surface, so no pointer to it
    // is left in them. All of these must therefore outlive the item, which the order in
    // ~TldController ensures for the controller's own.
    if (Controller)
        Controller->Forget(this);
    if (Surface)
        Surface->Detach(this);
}

bool TldBase::IsSelected() const
{
    return Controller && Controller->Selected && Controller->Selected->Contains(this);
}

int TldBase::Zoom() const
{
    // Without a controller, or with a factor below 1, the zoom counts as 1, so PixelsToInchs never
    // divides by zero.
    const int zoom = Controller ? Controller->ZoomFactor() : 1;
    return zoom > 0 ? zoom : 1;
}

TRect TldBase::InchsToPixels(const TRect &rr) const
{
    // Units are converted first and the zoom is applied last. Change this together with
    // PixelsToInchs, which is the way back.
    return MultiplyRect(InchsToPixelsRect(rr), Zoom());
}

TRect TldBase::PixelsToInchs(const TRect &r) const
{
    return DivideRect(PixelsToInchsRect(r), Zoom());
}

// Only top and bottom are put in order. Left and Right stay as Location has them, and Location
// itself is not changed.
TRect TldBase::GetScreenBounds() const
{
    TRect r = InchsToPixels(Location);
    if (r.Top > r.Bottom)
        std::swap(r.Top, r.Bottom);
    return r;
}

// The margin of one grab size on each side makes room for the handles, which are centred on the
// edges and so reach outside the item.
TRect TldBase::BoundsRect() const
{
    return Inflate(GetScreenBounds(), GrabSize().GSize());
}

// The item's own rectangle within BoundsRect. With a grab size of 4, an item from 100 to 200 has
// bounds from 96 to 204, a width of 108, and local edges at 4 and 104.
TRect TldBase::GetLocalBounds() const
{
    const int g = GrabSize().GSize();
    const TRect b = BoundsRect();
    return {g, g, b.Width() - g, b.Height() - g};
}

// Local coordinates start at the corner of BoundsRect, one grab size outside the item. They shift
// whenever Location changes, so a local point is only good for the position it was taken at.
TPoint TldBase::LocalToSurface(TPoint p) const
{
    const TRect b = BoundsRect();
    return {p.X + b.Left, p.Y + b.Top};
}

TPoint TldBase::SurfaceToLocal(TPoint p) const
{
    const TRect b = BoundsRect();
    return {p.X - b.Left, p.Y - b.Top};
}

// Takes surface pixels at the current zoom, so a position set this way is only as fine as one
// screen pixel.
void TldBase::ResetBounds(TRect InsideRect)
{
    if (InsideRect.Top > InsideRect.Bottom)
        std::swap(InsideRect.Top, InsideRect.Bottom);
    Location = PixelsToInchs(InsideRect);
}

// The offset is in pixels at the current zoom; the same offset moves an item half as far on the
// page at zoom 2 as at zoom 1.
void TldBase::OffsetPosition(TPoint Offset)
{
    ResetBounds(GetScreenBounds().Offset(Offset.X, Offset.Y));
}

void TldBase::UpdateBounds()
{
    // Reads the controller's band and not the item's own, so DrawXOR must have run for this item
    // just before. Normalizing turns a band that was dragged past its opposite edge the right way
    // round.
    if (Surface && Controller)
        ResetBounds(Controller->rXOR.Normalized());
}

void TldBase::DrawXOR()
{
    if (!Controller)
        return;
    // The controller has one band for all items, so each item copies its own in before drawing. A
    // drag of several items passes them through it one after the other.
    Controller->rXOR = rXOR;
    Controller->DrawXORRect();
}

TPoint TldBase::GetLocalPoint()
{
    return {0, 0};
}

void TldBase::SetLocalPoint(TPoint)
{
}

int TldBase::DistanceSqr(int x1, int y1, int x2, int y2)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // Left squared so that it can be compared with GSizeSqr without a square root.
    return dx * dx + dy * dy;
}

// Expects local coordinates and stores its result in GrabHandle, so a caller that only wants to
// look must put the old handle back, as TrackMouse does.
TGrabber TldBase::SetGrabber(int x, int y)
{
    const TRect r = GetLocalBounds();
    const int mx = (r.Left + r.Right) / 2;
    const int my = (r.Top + r.Bottom) / 2;
    const struct {
        int x, y;
        TGrabber handle;
    } centres[] = {
        {r.Left, r.Top, gTopLeft},       {r.Right, r.Top, gTopRight}, {r.Right, r.Bottom, gBottomRight},
        {r.Left, r.Bottom, gBottomLeft}, {r.Left, my, gLeft},         {mx, r.Top, gTop},
        {r.Right, my, gRight},           {mx, r.Bottom, gBottom},
    };
    // A point away from all handles moves the item. The corners stand before the sides in the
    // table and the first hit wins, so a corner is taken where the circles of a tiny item overlap.
    GrabHandle = gMove;
    for (const auto &c : centres) {
        if (DistanceSqr(x, y, c.x, c.y) <= GrabSize().GSizeSqr()) {
            GrabHandle = c.handle;
            break;
        }
    }
    return GrabHandle;
}

// Note that Y comes before X. Outside select mode the default cursor is returned and GrabHandle
// stays untouched; otherwise SetGrabber overwrites it.
TCursor TldBase::GetGrabCursor(int Y, int X, TCursor Default)
{
    if (Controller && Controller->DesignState != dtSelect)
        return Default;
    switch (SetGrabber(X, Y)) {
    case gMove:
        return crDrag;
    case gLeft:
    case gRight:
        return crSizeWE;
    case gTop:
    case gBottom:
        return crSizeNS;
    case gTopLeft:
    case gBottomRight:
        return crSizeNWSE;
    case gTopRight:
    case gBottomLeft:
        return crSizeNESW;
    default:
        return crDefault;
    }
}

// X and Y are the centre of the handle, which reaches one grab size each way, just the margin that
// BoundsRect adds. Brush and pen are left changed on the canvas.
void TldBase::DrawHandle(Canvas &ACanvas, int X, int Y)
{
    const int g = GrabSize().GSize();
    ACanvas.Brush().Style = bsSolid;
    ACanvas.Brush().Color = clBlue;
    ACanvas.Pen().Color = clBlue;
    ACanvas.Pen().Width = 0;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Ellipse(X - g, Y - g, X + g, Y + g);
    // The small highlight up and left of the centre has fixed pixel offsets and does not grow with
    // the grab size.
    ACanvas.Pen().Color = clAqua;
    ACanvas.MoveTo(X - 4, Y - 2);
    ACanvas.LineTo(X - 1, Y - 2);
    ACanvas.MoveTo(X - 2, Y - 4);
    ACanvas.LineTo(X - 2, Y - 1);
}

void TldBase::DrawHandles(Canvas &ACanvas, const TRect &r)
{
    if (!IsSelected())
        return;
    const int mx = (r.Left + r.Right) / 2;
    const int my = (r.Top + r.Bottom) / 2;
    // These points must match the centres in SetGrabber, midpoints included, or a handle would be
    // drawn where it cannot be grabbed.
    const TPoint points[] = {{r.Left, r.Top},     {mx, r.Top},    {r.Right, r.Top},   {r.Right, my},
                             {r.Right, r.Bottom}, {mx, r.Bottom}, {r.Left, r.Bottom}, {r.Left, my}};
    for (const TPoint &p : points)
        DrawHandle(ACanvas, p.X, p.Y);
}

double TldBase::HintUnit(int v) const
{
    // Prefers the conversion of the list, while ReportUnit prefers that of the controller. Each
    // covers for the other when its first choice is absent.
    return ParentList ? ParentList->ConvertToFloat(v) : ReportUnit(v);
}

double TldBase::ReportUnit(int v) const
{
    // With neither controller nor list the value is taken as plain thousandths: 1500 becomes 1.5.
    if (Controller)
        return Controller->UnitsToReal(v);
    return ParentList ? ParentList->ConvertToFloat(v) : v * 0.001;
}

QString TldBase::SymbolLibrary() const
{
    return Controller ? Controller->SymbolLibrary() : QString();
}

QString TldBase::BuildHint()
{
    auto unit = [this](int v) { return HintUnit(v); };
    return Format(QStringLiteral("[: %.2f, %.2f, %.2f, %.2f]"),
                  {unit(Location.Left), unit(Location.Top), unit(Location.Right), unit(Location.Bottom)},
                  LocalFormatSettings());
}

QStringList TldBase::Report()
{
    // The order matters: RowOf makes the first text the caption and the others the columns. LocID
    // indexes the name table and must be a real section.
    QStringList sl{EntName, DesignTypeName(ldID), QString::fromLatin1(SectionDisplayNames[size_t(LocID)])};
    ReportLocation(sl);
    return sl;
}

void TldBase::ReportLocation(QStringList &sl)
{
    for (int v : {Location.Left, Location.Top, Location.Right, Location.Bottom})
        sl << TwoDecimals(ReportUnit(v));
}

namespace {

TldEntRow RowOf(TldBase &item)
{
    QStringList texts = item.Report();
    TldEntRow row;
    row.Data = &item;
    row.Caption = texts.value(0);
    row.SubItems = texts.mid(1);
    // Six columns are type, section and the four coordinates. A shorter report is padded so that
    // the row still has a cell for each.
    while (row.SubItems.size() < 6)
        row.SubItems << QString();
    return row;
}

}  // namespace

// Does not look for an existing row, so call it once per item, and only after the item is filled
// in, because the texts are copied.
void TldBase::AddToEntList()
{
    if (Controller && Controller->ListView)
        Controller->ListView->Rows.push_back(RowOf(*this));
}

void TldBase::UpdateEntList()
{
    if (!Controller || !Controller->ListView)
        return;
    // An item without a row is passed over; otherwise the whole row is built anew.
    const int index = Controller->ListView->Find(this);
    if (index >= 0)
        Controller->ListView->Rows[size_t(index)] = RowOf(*this);
}

void TldBase::Paint(Canvas &ACanvas)
{
    // m_ownCanvas may point at the canvas only while this call runs. The guard clears it even when
    // Draw throws, so no stale pointer remains.
    struct OwnCanvas {
        const Canvas *&slot;
        ~OwnCanvas() { slot = nullptr; }
    } own{m_ownCanvas};
    m_ownCanvas = &ACanvas;
    const TRect r = GetLocalBounds();
    Draw(ACanvas, r);
    // The handles come last so that the item's own drawing cannot cover them.
    DrawHandles(ACanvas, r);
}

bool TldBase::SaveToXML(XmlElement) const
{
    if (Controller)
        Controller->Repaint(Surface);
    return false;
}

void TldBase::Assign(const TldBase &Source)
{
    // Copies through XML: the source writes itself below a scratch node and this item reads the
    // first element back. Whatever the two XML methods do not carry is not copied.
    XmlDoc doc;
    XmlElement node = doc.resetRoot("ASSIGN").appendChild("ITEM");
    Source.SaveToXML(node);
    // The copy was just written in the current form, whatever form the design was read in.
    const bool form = QD8;
    QD8 = true;
    // Puts the item's own form back even when reading throws.
    struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{QD8, form};
    LoadFromXML(node.firstChild());
    // Set directly after reading, so the place equals that of the source exactly, whatever the XML
    // reading made of it.
    Location = Source.Location;
}

bool TldBase::ModifyProperties()
{
    return RunPropertyDialog(*this);
}

int TldBase::SectionBottom() const
{
    // GetExtents takes the largest of these values as the height of a section.
    return Location.Bottom;
}

// --- mouse editing ---------------------------------------------------------
void TldBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Controller)
        return;
    TldController &c = *Controller;
    // This must come before the selection is looked at, because changing the surface empties it.
    c.SetCurrentSurface(Surface);
    LeftMBDown = Button == mbLeft;
    // While a drawing tool is active the item under the pointer is not selected. The press goes on
    // in surface coordinates and the band starts as an empty rectangle at that point.
    if (c.DesignState != dtSelect) {
        c.Drawing = true;
        const TPoint p = LocalToSurface({X, Y});
        c.rXOR = {p.X, p.Y, p.X, p.Y};
        if (c.OnSurfaceMouse)
            c.OnSurfaceMouse({Surface, TSurfaceMouse::Down, Button, Shift, p});
        return;
    }
    // DoubleClick also records the press, so it has to see each press that may begin a pair.
    // LeftMBDown is cleared before the properties open, so the release that follows cannot end in
    // a drag.
    if (Button != mbRight && c.DoubleClick(this, LocalToSurface({X, Y}))) {
        LeftMBDown = false;
        c.ModifyProperties(*this);
        return;
    }
    if (!LeftMBDown)
        return;
    Start = {X, Y};
    SetGrabber(X, Y);
    TldBaseList &selected = *c.Selected;
    // Ctrl adds the item or takes it out, but the last selected item always stays.
    if (Shift & ssCtrl) {
        if (!selected.Contains(this))
            selected.Add(this);
        else if (selected.Count() > 1)
            selected.Remove(this);
    } else if (!selected.Contains(this) || GrabHandle != gMove) {
        // Reached for an unselected item or a press on a handle: a resize concerns one item only,
        // so the others are dropped. A press inside an item already selected skips this, which
        // lets a whole group be dragged.
        selected.Clear();
        selected.Add(this);
        c.SelectItem(this);
        Surface->BringToFront(this);
    }
    c.Repaint(Surface);
    // Each band starts at the item's present bounds. TrackMouse and FinishMouseUp begin by drawing
    // the last band again, so there has to be one from the start.
    for (TldBase *item : selected) {
        item->rXOR = item->GetScreenBounds();
        item->DrawXOR();
    }
}

void TldBase::MouseMove(TShiftState Shift, int X, int Y)
{
    TrackMouse(Shift, X, Y, {}, false);
}

// Shared by MouseMove and by callers that need a special drag: adjustResize may correct the
// resized band before it is shown, and horizontalOnly ignores vertical movement.
void TldBase::TrackMouse(TShiftState Shift, int X, int Y, const std::function<void(TRect &)> &adjustResize,
                         bool horizontalOnly)
{
    // A locked design skips everything, status and cursor included.
    if (Controller && Controller->Locked)
        return;
    const TPoint p = LocalToSurface({X, Y});
    if (Controller)
        Controller->UpdateStatus(this, p);
    // GetGrabCursor overwrites GrabHandle through SetGrabber. Putting the old handle back keeps
    // the drag on the one taken at the press, even when the pointer passes over others.
    const TGrabber held = GrabHandle;
    Cursor = GetGrabCursor(Y, X, Surface ? Surface->Cursor : crDefault);
    GrabHandle = held;
    if (!LeftMBDown || !Controller)
        return;
    TldController &c = *Controller;
    if (c.DesignState != dtSelect) {
        if (c.Drawing && c.OnSurfaceMouse)
            c.OnSurfaceMouse({Surface, TSurfaceMouse::Move, mbLeft, Shift, p});
        return;
    }
    // Offsets count from the press and not from the last move: a press at 10 followed by moves to
    // 14 and 17 gives 4 and then 7. Location stays put until the release, so X and Start share one
    // origin and no rounding adds up.
    const int dx = X - Start.X;
    const int dy = horizontalOnly ? 0 : Y - Start.Y;
    if (dx == 0 && dy == 0)
        return;
    if (GrabHandle == gMove) {
        for (TldBase *item : *c.Selected) {
            // Draws the old band again before the new one; the order must stay, since rXOR is
            // overwritten in between.
            item->DrawXOR();
            item->rXOR = item->GetScreenBounds().Offset(dx, dy);
            item->DrawXOR();
        }
        return;
    }
    DrawXOR();
    rXOR = GetScreenBounds();
    if (horizontalOnly) {
        // With horizontal movement only, a corner acts like the side it lies on, and the top and
        // bottom handles change nothing.
        if (GrabHandle == gLeft || GrabHandle == gTopLeft || GrabHandle == gBottomLeft)
            rXOR.Left += dx;
        else if (GrabHandle == gRight || GrabHandle == gTopRight || GrabHandle == gBottomRight)
            rXOR.Right += dx;
    } else {
        MoveGrabbedEdges(rXOR, GrabHandle, dx, dy);
    }
    if (adjustResize)
        adjustResize(rXOR);
    DrawXOR();
}

void TldBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FinishMouseUp(Button, Shift, X, Y, {});
}

void TldBase::FinishMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, const MouseUpForm &form)
{
    if (form.resetCursor)
        Cursor = crDefault;
    if (LeftMBDown && Controller) {
        LeftMBDown = false;
        TldController &c = *Controller;
        if (c.DesignState == dtSelect) {
            const int dx = X - Start.X;
            const int dy = form.horizontalOnly ? 0 : Y - Start.Y;
            // A click without movement records no undo, and a locked design is only repainted.
            if ((dx != 0 || dy != 0) && !c.Locked) {
                auto undo = std::make_unique<TUndo>(uModify);
                if (GrabHandle == gMove) {
                    // Works on a copy of the selection, so nothing done while an item moves can
                    // disturb the walk. All moved items share one record and go back in a single
                    // undo.
                    const std::vector<TldBase *> moved(c.Selected->begin(), c.Selected->end());
                    for (TldBase *item : moved) {
                        // The snapshot must come before OffsetPosition, or undo would restore the
                        // new place.
                        undo->Add(std::make_unique<TUndoItem>(*item));
                        item->DrawXOR();
                        item->OffsetPosition({dx, dy});
                        if (form.refreshRows)
                            item->UpdateEntList();
                    }
                } else {
                    // DrawXOR does more than draw here: it loads this item's band into the
                    // controller, where UpdateBounds picks it up.
                    DrawXOR();
                    undo->Add(std::make_unique<TUndoItem>(*this));
                    UpdateBounds();
                    if (form.refreshRows)
                        UpdateEntList();
                }
                c.PushUndo(std::move(undo));
            }
            c.Repaint(Surface);
        } else if (c.Drawing) {
            c.Drawing = false;
            if (c.OnSurfaceMouse)
                c.OnSurfaceMouse({Surface, TSurfaceMouse::Up, Button, Shift, LocalToSurface({X, Y})});
        }
    } else {
        LeftMBDown = false;
    }
    // Runs on each release, also after a double click or another button, so listeners can rely on
    // it to end their mouse handling.
    if (Controller)
        Controller->DoMouseDone();
}

// ===========================================================================
// TldController
// ===========================================================================
TldController::TldController(EmptyTag)
    : Header(std::make_unique<TXLDFHeader>()), Undo(std::make_unique<TUndoActions>()),
      Redo(std::make_unique<TUndoActions>())
{
    // The time is cut to 32 bits. That is enough because DoubleClick only uses differences, which
    // survive the wrap.
    TickCount = [] { return uint32_t(QDateTime::currentMSecsSinceEpoch()); };
    // The style hints need a GUI application; without one both limits keep their initial values.
    if (qGuiApp) {
        DoubleClickTime = uint32_t(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        DoubleClickDistance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    }
}

TldController::TldController(TldEntList *AListView) : TldController(EmptyTag{})
{
    for (int loc = 0; loc < LocIdCount; ++loc)
        m_surfaces[size_t(loc)] = std::make_unique<TldSurface>(TLocId(loc));
    m_hasSurfaces = true;
    // OList takes over the items that Load and Restore release to it, while Selected only points
    // at items living there.
    OList = std::make_unique<TldBaseList>(true);
    Selected = std::make_unique<TldBaseList>(false);
    ListView = AListView;
    FZoom = 1;
}

// Gives a controller with a header and undo stacks but no surfaces or lists. This is why so many
// methods test Selected and OList first.
std::unique_ptr<TldController> TldController::CreateEmpty()
{
    return std::unique_ptr<TldController>(new TldController(EmptyTag{}));
}

TldController::~TldController()
{
    // The items leave before the surfaces and lists they stand in.
    if (Selected)
        Selected->Clear();
    if (OList)
        OList->Clear();
}

// Called from the item's destructor, so the pointer may only be compared here and no method of the
// item called.
void TldController::Forget(TldBase *item)
{
    if (Selected)
        Selected->Extract(item);
    if (ListView) {
        const int row = ListView->Find(item);
        if (row >= 0)
            ListView->Delete(row);
    }
}

void TldController::ClearAll()
{
    // The selection points into OList, so it is emptied first.
    if (Selected)
        Selected->Clear();
    if (OList)
        OList->Clear();
    GroupList.clear();
    RepaintAll();
}

TldSurface *TldController::Surface(TLocId loc) const
{
    // Null for an index outside the sections, and on a controller without surfaces. Repaint,
    // GetExtents and Save accept that null.
    if (int(loc) < 0 || int(loc) >= LocIdCount)
        return nullptr;
    return m_surfaces[size_t(loc)].get();
}

void TldController::SetCurrentSurface(TldSurface *Value)
{
    // Coming back to the same surface keeps the selection. A real change empties it and repaints
    // the old surface, which would otherwise still show the handles. Value may be null for no
    // current surface.
    if (Value == FCurrentSurface)
        return;
    if (Selected)
        Selected->Clear();
    TldSurface *old = FCurrentSurface;
    FCurrentSurface = Value;
    Repaint(old);
}

void TldController::SetCurrent(int TargetIndex)
{
    // An index outside the sections leaves no surface current.
    SetCurrentSurface(TargetIndex >= 0 && TargetIndex < LocIdCount ? Surface(TLocId(TargetIndex)) : nullptr);
}

void TldController::SetBodyCursor(TCursor cr)
{
    // Writes the cursor of each surface, so this and SetHeaderFooterCursor undo each other and the
    // later call wins.
    for (const auto &surface : m_surfaces) {
        if (surface)
            surface->Cursor = surface->LocId() == liBody ? cr : crDefault;
    }
}

void TldController::SetHeaderFooterCursor(TCursor cr)
{
    for (const auto &surface : m_surfaces) {
        if (surface)
            surface->Cursor = surface->LocId() == liBody ? crDefault : cr;
    }
}

void TldController::Repaint(TldSurface *surface)
{
    if (surface && OnRepaint)
        OnRepaint(*surface);
}

void TldController::RepaintAll()
{
    for (TLocId loc : {liBody, liHeaderR, liHeader1, liHeader2, liFooter1, liFooter2})
        Repaint(Surface(loc));
}

// --- selection ---------------------------------------------------------------
int TldController::Select(TldSurface *AnOwner, const TRect &SelectRect)
{
    if (!Selected)
        return 0;
    Selected->Clear();
    SetCurrentSurface(AnOwner);
    if (!FCurrentSurface)
        return 0;
    for (TldBase *item : FCurrentSurface->Components()) {
        // A negative Left selects everything on the surface. Otherwise the test uses BoundsRect,
        // so touching the handle margin with one pixel is enough.
        if (SelectRect.Left < 0 || Intersects(item->BoundsRect(), SelectRect))
            Selected->Add(item);
    }
    Repaint(FCurrentSurface);
    return Selected->Count();
}

// Marks the row in the list view only; the Selected list is left alone.
void TldController::SelectItem(TldBase *obj)
{
    if (!ListView)
        return;
    const int row = ListView->Find(obj);
    if (row >= 0)
        ListView->Selected = row;
}

int TldController::FindInListView(const TldBase *obj) const
{
    return ListView ? ListView->Find(obj) : -1;
}

TldBase *TldController::ItemAt(TldSurface *surface, TPoint p) const
{
    if (!surface)
        return nullptr;
    const auto &stack = surface->ZOrder();
    // Walks from the top of the stack down, so of overlapping items the upper one is found.
    // BoundsRect includes the handle margin, which lets a handle outside the item's edge be hit.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->BoundsRect().Contains(p))
            return *it;
    }
    return nullptr;
}

void TldController::UpdateStatus(TldBase *, TPoint xy)
{
    if (OnStatusUpdate)
        OnStatusUpdate(nullptr, xy);
}

void TldController::DoMouseDone()
{
    if (OnMouseDone)
        OnMouseDone();
}

// Tells whether this press completes a double click and remembers it for the next one. Three quick
// presses on one item give false, true, false.
bool TldController::DoubleClick(const TldBase *item, TPoint p)
{
    const uint32_t now = TickCount ? TickCount() : 0;
    // Unsigned subtraction gives the right answer across the wrap: from 4294967290 to 10 is 16
    // ticks.
    const uint32_t elapsed = now - ClickTime;  // modulo 2^32
    // The id is compared and not the address, because a new item may get the address of a deleted
    // one.
    const uint64_t id = item ? item->Id() : 0;
    // Two quick presses on two items, or far apart, are two presses.
    const bool sameItem = id != 0 && id == m_clickItem;
    // The limit holds for each axis separately, so the allowed area is a square.
    const bool near =
        std::abs(p.X - m_clickPoint.X) <= DoubleClickDistance && std::abs(p.Y - m_clickPoint.Y) <= DoubleClickDistance;
    const bool result = sameItem && near && elapsed <= DoubleClickTime;
    // The press that completes a double click starts no new one.
    ClickTime = now;
    m_clickItem = result ? 0 : id;
    m_clickPoint = p;
    return result;
}

void TldController::MouseDown(TldBase &item, TMouseButton Button, TShiftState Shift, TPoint p)
{
    // Callers give surface points and items expect local ones. The conversion uses the item's
    // present bounds, which a drag leaves alone until the release.
    const TPoint local = item.SurfaceToLocal(p);
    item.MouseDown(Button, Shift, local.X, local.Y);
}

void TldController::MouseMove(TldBase &item, TShiftState Shift, TPoint p)
{
    const TPoint local = item.SurfaceToLocal(p);
    item.MouseMove(Shift, local.X, local.Y);
}

void TldController::MouseUp(TldBase &item, TMouseButton Button, TShiftState Shift, TPoint p)
{
    const TPoint local = item.SurfaceToLocal(p);
    item.MouseUp(Button, Shift, local.X, local.Y);
}

// --- stacking ------------------------------------------------------------------
void TldController::SendToBack(TldSurface *)
{
    if (!Selected || !OList)
        return;
    auto undo = std::make_unique<TUndo>(uIndex);
    const std::vector<TldBase *> items(Selected->begin(), Selected->end());
    // Goes backwards so that the group keeps its order: with A and B selected, B goes to 0 and
    // then A goes to 0, giving A, B.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TldBase *item = *it;
        const int index = OList->IndexOf(item);
        // The index is noted just before each move and so already reflects the earlier moves.
        // Restore depends on this when it walks the record from its end.
        undo->AddIndex(std::make_unique<TUndoItem>(*item), index);
        OList->Move(index, 0);
        if (item->Surface)
            item->Surface->MoveInStack(item, 0);
    }
    PushUndo(std::move(undo));
    RepaintAll();
}

void TldController::BringToFront(TldSurface *)
{
    if (!Selected || !OList)
        return;
    auto undo = std::make_unique<TUndo>(uIndex);
    const std::vector<TldBase *> items(Selected->begin(), Selected->end());
    // Goes forwards, so the last selected item ends on top and the group keeps its order.
    for (TldBase *item : items) {
        const int index = OList->IndexOf(item);
        undo->AddIndex(std::make_unique<TUndoItem>(*item), index);
        // The list and the surface stack are separate orders and both must change: CreateRaster
        // draws in list order, while Save and ItemAt follow the stack.
        OList->Move(index, OList->Count() - 1);
        if (item->Surface)
            item->Surface->BringToFront(item);
    }
    PushUndo(std::move(undo));
    RepaintAll();
}

// --- deleting ----------------------------------------------------------------------
void TldController::DeleteSelected()
{
    if (Locked || !Selected || Selected->IsEmpty())
        return;
    // A copy is needed because an item that is destroyed takes itself out of Selected through
    // Forget.
    const std::vector<TldBase *> items(Selected->begin(), Selected->end());
    auto undo = std::make_unique<TUndo>(uDelete);
    // All snapshots are taken before the first removal, so their positions describe one and the
    // same list, as ReinsertRecreated expects.
    for (TldBase *item : items)
        undo->Add(std::make_unique<TUndoItem>(*item));
    PushUndo(std::move(undo));
    for (TldBase *item : items)
        OList->Remove(item);
    Selected->Clear();
    RepaintAll();
}

// Records no undo and ignores an index outside the list. Restore uses it for items whose record it
// already holds.
void TldController::DeleteItem(int OListIdx)
{
    if (OList && OListIdx >= 0 && OListIdx < OList->Count())
        OList->Delete(OListIdx);
}

// Removes the selection without an undo record, unlike DeleteSelected, and returns false when
// nothing was selected.
bool TldController::Delete()
{
    if (!Selected || Selected->IsEmpty())
        return false;
    const std::vector<TldBase *> items(Selected->begin(), Selected->end());
    for (TldBase *item : items)
        OList->Remove(item);
    Selected->Clear();
    RepaintAll();
    return true;
}

// --- clipboard ------------------------------------------------------------------------
bool TldController::CopyToClipboard(bool Cut)
{
    if (!Selected || Selected->IsEmpty() || !FCurrentSurface)
        return false;
    XmlDoc doc;
    // The document has one section named after the current surface. PasteFromClipboard reads that
    // name and the CUT mark to decide whether and where the items go.
    XmlElement section = doc.resetRoot("LDFX_CLIPBOARD").appendChild(SectionTagNames[size_t(FCurrentSurface->LocId())]);
    section.setAttrBool("CUT", Cut);
    for (TldBase *item : *Selected)
        item->SaveToXML(section);
    XmlWriteOptions options;
    options.declaration = false;
    PutDesignClipboard(doc.toBytes(options));
    // Runs last, because the items must be written while they still exist.
    if (Cut)
        DeleteSelected();
    return true;
}

bool TldController::PasteFromClipboard()
{
    const std::optional<QByteArray> bytes = DesignClipboard();
    if (!bytes || !Selected || !OList)
        return false;
    Selected->EmptyList();
    const XmlDoc doc = XmlDoc::fromBytes(*bytes, QStringLiteral("clipboard"));
    const XmlElement section = doc.root().firstChild();
    if (section.isNull() || !FCurrentSurface)
        return false;
    const TLocId current = FCurrentSurface->LocId();
    // Body columns paste only into the body, all other items only outside it.
    if (section.nameIs("BODY") != (current == liBody))
        return false;
    TPoint offset;
    const bool cut = section.attr("CUT").toBool(false);
    // A copy pasted into its own section is shifted so that it does not cover the original. Cut
    // items, and items from another section, keep their place.
    if (!cut && section.nameIs(SectionTagNames[size_t(current)])) {
        // At 96 pixels per inch this is 48 pixels. The offset is applied in screen pixels, so at
        // zoom 2 it is a quarter of an inch on the page.
        const int p = ScreenMetrics::screenPpi() / 2;  // half an inch at zoom 1
        offset = current == liBody ? TPoint{p, 0} : TPoint{p, p};
    }
    QStringList groups;
    // Load empties the selection and fills it with the items it brings in, and the undo record
    // below is built from that. When loading stops early, the items already in are recorded all
    // the same.
    const bool result = Load(section, current, true, offset, OList.get(), &groups);
    auto undo = std::make_unique<TUndo>(uAdd);
    for (TldBase *item : *Selected)
        undo->Add(std::make_unique<TUndoItem>(*item));
    PushUndo(std::move(undo));
    return result;
}

// --- editing -------------------------------------------------------------------------------
bool TldController::ModifyProperties(TldBase &obj)
{
    DialogOpen = true;
    // Clears the flag on every way out, exceptions included.
    struct Closed {
        bool &flag;
        ~Closed() { flag = false; }
    } closed{DialogOpen};
    auto undo = std::make_unique<TUndo>(uModify);
    // Taken and pushed before the dialog runs, so the record holds the values to go back to.
    undo->Add(std::make_unique<TUndoItem>(obj));
    PushUndo(std::move(undo));
    const bool applied = obj.ModifyProperties();
    if (applied)
        obj.UpdateEntList();
    return applied;
}

void TldController::ShiftItems(const std::vector<TldBase *> &items, TPoint sd)
{
    // One record covers all items, so a single undo takes the whole shift back. Each snapshot is
    // taken before its item moves; sd is in pixels at the current zoom.
    auto undo = std::make_unique<TUndo>(uModify);
    for (TldBase *item : items) {
        undo->Add(std::make_unique<TUndoItem>(*item));
        item->OffsetPosition(sd);
        item->UpdateEntList();
    }
    Undo->Push(std::move(undo));
    RepaintAll();
}

void TldController::ShiftSelected(TPoint sd)
{
    if (Selected)
        ShiftItems(std::vector<TldBase *>(Selected->begin(), Selected->end()), sd);
}

void TldController::ShiftAllInPanel(TPoint sd, TLocId pnl)
{
    if (!OList)
        return;
    std::vector<TldBase *> items;
    for (TldBase *item : *OList) {
        // Goes by section over the whole list, whatever is selected.
        if (item->LocID == pnl)
            items.push_back(item);
    }
    ShiftItems(items, sd);
}

void TldController::SetZoom(int Value)
{
    // The factor is used as a divisor, so anything below 1 is refused before it is stored.
    if (Value < 1)
        throw Exception(QStringLiteral("The zoom factor must be a positive number"));
    if (Value == FZoom)
        return;
    FZoom = Value;
    // Items are placed from their design units, so a new zoom only needs a repaint.
    RepaintAll();
}

// --- rubber bands ------------------------------------------------------------------------------
void TldController::DrawXORRect()
{
    // Without a current surface there is nowhere to draw and the call does nothing. The third
    // value tells a rectangle (false) from the line that DrawXORLine asks for (true).
    if (OnRubberBand && FCurrentSurface)
        OnRubberBand({FCurrentSurface, rXOR, false, true});
}

void TldController::DrawXORLine(bool TopLeft)
{
    if (OnRubberBand && FCurrentSurface)
        OnRubberBand({FCurrentSurface, rXOR, true, TopLeft});
}

// --- units ---------------------------------------------------------------------------------------
double TldController::ConvF() const
{
    // Design units are thousandths of an inch, so this is the number of display units per inch: 1
    // inch or 2.54 centimetres.
    return Settings().Inches ? 1.0 : 2.54;
}

int TldController::RealToUnits(double r) const
{
    // With centimetres, 2.54 gives 2.54 * 1000 / 2.54 = 1000 units. The result is a whole number
    // of units, so finer input is rounded.
    return ClampRound(r * 1000 / ConvF());
}

double TldController::UnitsToReal(int v) const
{
    return v * 0.001 * ConvF();
}

double TldController::RightGutter() const
{
    return UnitsToReal(Settings().PageWidth);
}

bool TldController::QD8() const
{
    // Each item copies this when it is constructed, so the header has to be read before the items
    // are created.
    return Header->IsCurrentVersion();
}

// --- settings ------------------------------------------------------------------------------------
void TldController::SetSettings(const TDesignSettings &settings)
{
    // Keeps a fixed copy, whereas a source set through SetSettingsSource is asked again on each
    // use and can follow changes.
    m_settings = [settings] { return settings; };
}

void TldController::SetSettingsSource(TDesignSettingsSource source)
{
    m_settings = std::move(source);
}

TDesignSettings TldController::Settings() const
{
    return m_settings ? m_settings() : TDesignSettings();
}

QString TldController::SymbolLibrary() const
{
    const TDesignSettings settings = Settings();
    return settings.SymbolLibrary ? settings.SymbolLibrary() : QString();
}

// --- undo and redo ---------------------------------------------------------------------------------
void TldController::PushUndo(std::unique_ptr<TUndo> undo_item)
{
    Undo->Push(std::move(undo_item));
}

void TldController::PopUndo()
{
    // The flag tells Restore in which direction to read the record, and so which stack receives
    // the opposite.
    if (std::unique_ptr<TUndo> record = Undo->Pop())
        Restore(std::move(record), true);
}

void TldController::PopRedo()
{
    if (std::unique_ptr<TUndo> record = Redo->Pop())
        Restore(std::move(record), false);
}

void TldController::ReinsertRecreated(std::vector<std::pair<TldBase *, const TUndoItem *>> &made)
{
    // Positions refer to the whole list as it was, so the lowest go back first.
    std::stable_sort(made.begin(), made.end(),
                     [](const auto &a, const auto &b) { return a.second->ListIndex < b.second->ListIndex; });
    // Why the order matters: A and B deleted from A B C D come back as C D A B. Moving A to 0 and
    // then B to 1 gives A B C D; B first would give A C B D.
    for (const auto &[item, snapshot] : made) {
        // A list that has become shorter takes the item at its end, and a negative index leaves
        // the item where it was added.
        if (snapshot->ListIndex >= 0)
            OList->Move(OList->IndexOf(item), std::min(snapshot->ListIndex, OList->Count() - 1));
    }
    // The surface stack is a separate order and needs its own sort.
    std::stable_sort(made.begin(), made.end(),
                     [](const auto &a, const auto &b) { return a.second->StackIndex < b.second->StackIndex; });
    for (const auto &[item, snapshot] : made) {
        if (snapshot->StackIndex >= 0 && item->Surface)
            item->Surface->MoveInStack(item, snapshot->StackIndex);
    }
}

void TldController::Restore(std::unique_ptr<TUndo> AnUndo, bool FromUndo)
{
    if (!AnUndo || !OList)
        return;
    const TUndoAction action = AnUndo->UndoAction;
    // The opposite keeps the same action; only the stack it lies on tells whether it is undone or
    // redone.
    auto opposite = std::make_unique<TUndo>(action);
    // Undoing an add and redoing a delete both take items away; the two other pairings below bring
    // them back.
    const bool removing = (action == uAdd && FromUndo) || (action == uDelete && !FromUndo);
    const bool recreating = (action == uDelete && FromUndo) || (action == uAdd && !FromUndo);

    if (action == uModify) {
        for (const auto &snapshot : AnUndo->ItemList) {
            // Address holds the item's id, so the item is found even if it was deleted and
            // re-created since. Items that no longer exist are left out.
            if (TldBase *live = OList->FindById(snapshot->Address)) {
                // The present state has to be saved before Assign overwrites it, or there would be
                // nothing to redo.
                opposite->Add(std::make_unique<TUndoItem>(*live));
                live->Assign(*snapshot->Item);
                live->UpdateEntList();
            }
        }
    } else if (action == uIndex) {
        // Each move was recorded before it was made, so they are undone newest first.
        for (auto it = AnUndo->ItemList.rbegin(); it != AnUndo->ItemList.rend(); ++it) {
            const TUndoItem &snapshot = **it;
            int index = -1;
            TldBase *live = OList->FindById(snapshot.Address, &index);
            if (!live)
                continue;
            // Noted in the order the moves are made here, so the opposite can also be played from
            // its end.
            opposite->AddIndex(std::make_unique<TUndoItem>(*live), index);
            // The list may have shrunk since the record was made, so the old index is held within
            // it.
            const int target = std::clamp(snapshot.Index, 0, OList->Count() - 1);
            OList->Move(index, target);
            if (live->Surface) {
                // Without a recorded stack position the surface follows the direction of the list
                // move: a lower index means to the back, otherwise to the front.
                if (snapshot.StackIndex >= 0)
                    live->Surface->MoveInStack(live, snapshot.StackIndex);
                else if (target < index)
                    live->Surface->MoveInStack(live, 0);
                else
                    live->Surface->BringToFront(live);
            }
        }
    } else if (removing) {
        // All places are noted before anything goes, so they describe one list.
        std::vector<TldBase *> doomed;
        for (const auto &snapshot : AnUndo->ItemList) {
            if (TldBase *live = OList->FindById(snapshot->Address)) {
                opposite->Add(std::make_unique<TUndoItem>(*live));
                doomed.push_back(live);
            }
        }
        // The index is looked up afresh for each item, because every deletion shifts those after
        // it.
        for (TldBase *item : doomed)
            DeleteItem(OList->IndexOf(item));
    } else if (recreating) {
        std::vector<std::pair<TldBase *, const TUndoItem *>> made;
        for (const auto &snapshot : AnUndo->ItemList) {
            // Creating the item also attaches it to the surface of its old section. Until it is
            // released below, the pointer destroys it if Assign throws.
            std::unique_ptr<TldBase> item =
                CreateItemOfKind(snapshot->Item->ldID, OList.get(), this, snapshot->Item->LocID);
            if (!item)
                continue;
            item->Assign(*snapshot->Item);
            // The item takes its old identity back, so older records find it again.
            if (!OList->FindById(snapshot->Address))
                item->m_id = snapshot->Address;
            TldBase *raw = item.release();
            OList->Add(raw);
            made.emplace_back(raw, snapshot.get());
        }
        ReinsertRecreated(made);
        // The opposite is built only after the items are back in place, so its snapshots hold
        // their final positions.
        for (const auto &[item, snapshot] : made) {
            opposite->Add(std::make_unique<TUndoItem>(*item));
            item->AddToEntList();
        }
    }
    AnUndo.reset();
    (FromUndo ? Redo : Undo)->Push(std::move(opposite));
    RepaintAll();
}

// --- the design file -----------------------------------------------------------------------------------
bool TldController::Load(XmlElement iNode, TLocId ALocID, bool FromClipboard, TPoint Offset, TldBaseList *PList,
                         QStringList *Groups)
{
    if (Selected)
        Selected->Clear();
    SetCurrentSurface(Surface(ALocID));
    // Noted once before the items come in; it is used to bring pasted items into view.
    const bool hasVisible = FCurrentSurface && FCurrentSurface->VisibleRect.has_value();
    const TRect visible = hasVisible ? *FCurrentSurface->VisibleRect : TRect{};

    bool dropRest = false;  // the user chose not to go on: the rest of the section is left out
    for (XmlElement element : iNode.children()) {
        const QString name = element.nameString();
        if (dropRest) {
            if (PList)
                PList->Skipped.append(name);
            continue;
        }
        const std::optional<DesignType> kind = KindOfTag(element.name());
        // Stays empty for a tag of no known kind as well as for a kind that cannot be created;
        // both are reported as unidentified below.
        std::unique_ptr<TldBase> item =
            kind ? CreateItemOfKind(*kind, PList, this, ALocID) : std::unique_ptr<TldBase>();
        if (!item) {
            if (PList)
                PList->Skipped.append(name);
            // Answering no keeps the items loaded so far and puts the names of all later elements
            // on the Skipped list.
            dropRest = !ZardozConfirm(QStringLiteral("Unidentified item [") + name +
                                      QStringLiteral("] will be skipped.\r\n\r\nDo you want to continue?"));
            continue;
        }
        // Clipboard documents are always written in the current form.
        if (FromClipboard)
            item->QD8 = true;
        if (!item->LoadFromXML(element)) {
            // Destroying the half-read item first takes it off its surface before the message
            // appears.
            item.reset();
            ZardozError(QStringLiteral("Unable to load [") + name + QStringLiteral("]."), 0);
            continue;
        }
        if (Offset.X != 0 || Offset.Y != 0)
            item->OffsetPosition(Offset);
        // Set after reading, so the section being loaded into decides.
        item->LocID = ALocID;
        if ((item->ldID == ldEdText || item->ldID == ldNote) && Groups)
            Groups->append(item->Group);
        TldBase *raw = item.release();
        if (PList)
            PList->Add(raw);
        // A pasted item outside the visible part is moved up or down until its top meets the
        // visible top: with tops at 500 and 120 it moves by 380. Its horizontal place is kept.
        if (raw->Controller && FromClipboard && hasVisible) {
            const TRect extent = raw->PasteExtent();
            if (!Meets(extent, visible))
                raw->OffsetPosition({0, visible.Top - extent.Normalized().Top});
        }
        // Done after all shifts, because the row copies the position.
        raw->AddToEntList();
        if (FromClipboard && Selected)
            Selected->Add(raw);
    }
    // False tells the caller that the section was not taken in whole.
    if (dropRest)
        return false;
    RepaintAll();
    return true;
}

bool TldController::Save(XmlElement inode, TldSurface *ASurface, const char *key)
{
    XmlElement section = inode.appendChild(key);
    if (ASurface) {
        // Written from the bottom of the stack up. Load attaches items in reading order, each on
        // top of the last, so the stacking comes back as it was.
        for (TldBase *item : ASurface->ZOrder())
            item->SaveToXML(section);
    }
    return false;
}

XmlDoc TldController::BuildDocument()
{
    // The section heights in the header are measured from the items, so they must be brought up to
    // date before the header is written.
    UpdateHeader();
    XmlDoc doc;
    XmlElement root = doc.resetRoot("LDFX");
    Header->SaveToXml(root);
    for (TLocId loc : {liHeaderR, liHeader1, liHeader2, liFooter1, liFooter2, liBody})
        Save(root, Surface(loc), SectionFileNames[size_t(loc)]);
    return doc;
}

bool TldController::SaveFile(const QString &fn, bool)
{
    // The check below needs the present height of the title page, not the one from the last save.
    UpdateHeader();
    if (Header->ReportHeight > Header->PageHeight) {
        MessageRequest warning;
        warning.kind = MessageKind::Warning;
        warning.text = QStringLiteral("The Title Page is longer than the page length.\r\n"
                                      "Change the page length or erduce the length of the Title Page.\r\n"
                                      "Do you want to save anyway?");
        warning.buttons = DialogButton::Yes | DialogButton::No;
        // Any answer but Yes ends here, before a file is touched.
        if (uiServices().ask(warning).result != mrYes)
            return false;
    }
    try {
        // The document is complete before the backup is made and the file written, so a failure
        // while building it leaves the disk alone.
        const XmlDoc doc = BuildDocument();
        BackupBeforeSave(fn);
        doc.saveFile(fn);
    } catch (const std::exception &e) {
        const auto *ex = dynamic_cast<const Exception *>(&e);
        ZardozError(QStringLiteral("Error saving file: ") + fn + QStringLiteral("\r\n") +
                        (ex ? ex->Message() : QString::fromUtf8(e.what())),
                    0);
        return false;
    }
    const TDesignSettings settings = Settings();
    // The design is already saved here, so trouble with the preview is reported but does not
    // change the result.
    if (settings.CreatePreviews) {
        try {
            const QImage picture = CreateRaster(ClampRound(Header->PageWidth), ClampRound(Header->PageHeight));
            // CreateRaster has already reported its own failure when it returns a null picture.
            if (!picture.isNull()) {
                // The height follows from the width: 800 by 400 becomes 256 by 128. The size is
                // already in proportion, so the scaler need not keep it.
                const QImage preview = picture.scaled(256, MulDiv(256, picture.height(), picture.width()),
                                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (settings.CreateLdfPreviews) {
                    const QFileInfo file(fn);
                    const QString folder = file.absolutePath() + QStringLiteral("/Previews");
                    QDir().mkpath(folder);
                    // The picture goes into a Previews folder beside the design and drops only the
                    // last suffix, so a.b.ldf gives a.b.jpg.
                    SaveGraphicAsJpeg(preview, folder + u'/' + file.completeBaseName() + QStringLiteral(".jpg"), 80,
                                      ifTrueColor);
                }
            }
        } catch (const std::exception &e) {
            const auto *ex = dynamic_cast<const Exception *>(&e);
            ZardozError((ex ? ex->Message() : QString::fromUtf8(e.what())) +
                            QStringLiteral(" - Unable to create preview. Check your page dimensions."),
                        0);
        }
    }
    return true;
}

void TldController::ReloadThroughMemory()
{
    // The bytes must exist before ClearAll, as they are then the only copy of the design.
    const QByteArray bytes = BuildDocument().toBytes();
    ClearAll();
    // The items read back get new ids, so older records could no longer find theirs.
    Undo->ClearAll();
    Redo->ClearAll();
    OList->LoadFromXml(XmlDoc::fromBytes(bytes, QStringLiteral("design")), this);
}

// --- queries --------------------------------------------------------------------------------------------
void TldController::UpdateHeader()
{
    // Without surfaces there is nothing to measure, and the header keeps the values it has.
    if (!m_hasSurfaces)
        return;
    Header->Header1Height = GetExtents(Surface(liHeader1));
    Header->Header2Height = GetExtents(Surface(liHeader2));
    Header->FooterHeight1 = GetExtents(Surface(liFooter1));
    Header->FooterHeight2 = GetExtents(Surface(liFooter2));
    Header->ReportHeight = GetExtents(Surface(liHeaderR));
    Header->Locked = Locked;
}

int TldController::GetExtents(const TldSurface *AnOwner) const
{
    // Starting from 0 gives an empty or absent section no height and keeps the result from going
    // negative.
    int result = 0;
    if (!AnOwner)
        return result;
    for (const TldBase *item : AnOwner->Components())
        result = std::max(result, item->SectionBottom());
    return result;
}

int TldController::MinimumHeaderFooterYCoord(TLocId pnl) const
{
    constexpr int kNone = 999999;
    int result = kNone;
    if (OList) {
        for (const TldBase *item : *OList) {
            if (item->LocID == pnl && item->Location.Top < result)
                result = item->Location.Top;
        }
    }
    // A section without items gives 0.
    return result == kNone ? 0 : result;
}

void TldController::AddDeignGroupNames(DesignType IdType, QStringList &GroupList) const
{
    GroupList.append(QStringLiteral("Default"));
    // A histogram or curve type stands for its whole family, so names are gathered from all kinds
    // of that family; any other type stands for itself alone.
    const TDesignTypes family = HistogramKinds.Contains(IdType) ? HistogramKinds
                                : CurveKinds.Contains(IdType)   ? CurveKinds
                                                                : TDesignTypes{IdType};
    if (!OList)
        return;
    for (const TldBase *item : *OList) {
        if (family.Contains(item->ldID))
            GroupList.append(item->Group);
    }
}

QStringList TldController::GetBodyNameList(const TldSurface *Body, TDesignTypes ldTypes) const
{
    QStringList names;
    if (!Body)
        return names;
    for (const TldBase *item : Body->Components()) {
        if (!ldTypes.Contains(item->ldID))
            continue;
        for (const QString &name : item->ItemNames()) {
            // A cross plot lists both its curves, named or not.
            if (name.isEmpty() && item->ldID != ldCrossFill)
                continue;
            // A name already listed is not added again, so the first spelling met is the one that
            // stays.
            const bool known =
                std::any_of(names.begin(), names.end(), [&name](const QString &n) { return SameText(n, name); });
            if (!known)
                names.append(name);
        }
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
    return names;
}

TldBase *TldController::ItemByNameAndType(const QString &AName, const TldSurface *ASurface, TDesignTypes ldTypes) const
{
    if (!ASurface)
        return nullptr;
    // Components are in the order they were attached, so of several items with the same name the
    // earliest is returned.
    for (TldBase *item : ASurface->Components()) {
        if (!ldTypes.Contains(item->ldID))
            continue;
        const QStringList names = item->ItemNames();
        if (std::any_of(names.begin(), names.end(), [&AName](const QString &n) { return SameText(n, AName); }))
            return item;
    }
    return nullptr;
}

void TldController::UpdateHeaderItemByNameAnType(const QString &AName, TDesignTypes ldTypes)
{
    // The body is not searched; only header and footer surfaces that hold such an item are
    // repainted.
    for (TLocId loc : {liHeader1, liHeader2, liFooter1, liFooter2, liHeaderR}) {
        TldSurface *surface = Surface(loc);
        if (ItemByNameAndType(AName, surface, ldTypes))
            Repaint(surface);
    }
}

QImage TldController::CreateRaster(int w, int h)
{
    UpdateHeader();
    // The size arrives in thousandths of an inch and is drawn at 96 dots per inch: 8500 becomes
    // 816 pixels.
    const double sx = w * 96.0 / 1000;
    const double sy = h * 96.0 / 1000;
    const int m = ScreenMetrics::screenPpi() / 8;
    try {
        const double pageWidth = Header->PageWidth;
        const double pageHeight = Header->PageHeight;
        // Written as a negation so that a NaN size is refused too.
        if (!(pageWidth > 0) || !(pageHeight > 0) || !std::isfinite(pageWidth) || !std::isfinite(pageHeight))
            throw Exception(QStringLiteral("The page has no size"));
        const int h1 = ClampRound(Header->Header1Height * sy / pageHeight);
        const int f1 = ClampRound(Header->FooterHeight1 * sy / pageHeight);
        const int width = ClampRound(sx);
        // Top to bottom the picture holds the first header, a body strip of 220 pixels and the
        // first footer, with a margin m around and between them. With h1 = 100, f1 = 50 and m = 12
        // that makes 418. The sum is formed in 64 bits so that large heights cannot overflow
        // before the check.
        const long long height = (long long)h1 + f1 + 4LL * m + 220;
        if (width < 1 || width > kMaxPreviewSide || h1 < 0 || f1 < 0 || height > kMaxPreviewSide)
            throw Exception(Format(QStringLiteral("A picture of %d x %d pixels cannot be made"), {width, height}));
        QImage picture(width, int(height), QImage::Format_RGB32);
        // 96 / 0.0254 rounds to 3780 dots per metre.
        const int dotsPerMeter = int(std::lround(96 / 0.0254));
        picture.setDotsPerMeterX(dotsPerMeter);
        picture.setDotsPerMeterY(dotsPerMeter);
        picture.fill(Qt::white);
        {
            // The block ends the canvas before the picture it draws on is returned.
            PainterCanvas canvas(picture);
            canvas.SetDpi(96, 96);
            for (TldBase *item : *OList) {
                int y0 = 0;
                // y0 is where the item's strip starts. With the numbers above the header starts at
                // 12, the body at 124 and the footer at 356; items of other sections are left out.
                switch (item->LocID) {
                case liBody:
                    y0 = 2 * m + h1;
                    break;
                case liHeader1:
                    y0 = m;
                    break;
                case liFooter1:
                    y0 = h1 + 3 * m + 220;
                    break;
                default:
                    continue;
                }
                const TRect &l = item->Location;
                const TRect r{ClampRound(l.Left * sx / pageWidth), ClampRound(l.Top * sy / pageHeight) + y0,
                              ClampRound(l.Right * sx / pageWidth), ClampRound(l.Bottom * sy / pageHeight) + y0};
                // Draw is called directly and not through Paint, so selected items show no handles
                // in the picture.
                item->Draw(canvas, r);
            }
        }
        return picture;
    } catch (const std::exception &e) {
        const auto *ex = dynamic_cast<const Exception *>(&e);
        ZardozError(QStringLiteral("Unable to create bitmap - ") + (ex ? ex->Message() : QString::fromUtf8(e.what())),
                    0);
        return QImage();
    }
}
