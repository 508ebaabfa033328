/*
 * Paints one section and routes its mouse input. Painting goes from the background through the
 * page lines and the items to the rubber bands, which lie on top. A press goes either to the item
 * under the pointer, remembered by its id, or to the window's handler, remembered by a flag; that
 * choice decides where the following moves and the release go. On an inactive section a press only
 * asks for activation.
 */
#include "designer/ui/SectionSurface.h"

#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QTransform>

#include <cmath>

namespace {

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// The rectangles are compared as they stand, without normalizing, so a band is erased only by a
// report with the same corners in the same order.
bool SameBand(const TldRubberBand &a, const TldRubberBand &b)
{
    return a.Rect == b.Rect && a.Line == b.Line && a.TopLeft == b.TopLeft;
}

}  // namespace

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crCross:
        return Qt::CrossCursor;
    // Qt names the diagonals after the slashes: the B diagonal runs like "/", which is north-east
    // to south-west.
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crDrag:
        return Qt::SizeAllCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// In Qt a release event's buttons no longer include the button let go, so the state passed on with
// a release lacks that button's flag.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TSectionSurface::TSectionSurface(TldController &controller, TLocId section, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_section(section)
{
    setObjectName(QStringLiteral("Paintbox"));
    // Without tracking, Qt sends moves only while a button is down, and the hover branch of
    // mouseMoveEvent would not run.
    setMouseTracking(true);
    // Qt does not clear the background for an opaque widget, so PaintSurface has to fill the whole
    // clip first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

TSectionSurface::~TSectionSurface() = default;

int TSectionSurface::PageWidthLineX() const
{
    const int ppi = ScreenMetrics::screenPpi();
    // The width is in thousandths of an inch: 8000 at 96 pixels per inch gives 768 at zoom 1 and
    // 1536 at zoom 2. A zoom below 1 counts as 1.
    return int(std::nearbyint(m_pageWidth / 1000.0 * ppi * std::max(1, m_controller.ZoomFactor())));
}

int TSectionSurface::PageLengthLineY() const
{
    // The page length is drawn at zoom 1 on purpose: it marks where the first page ends on screen.
    return int(std::nearbyint(double(m_pageHeight) * ScreenMetrics::screenPpi() / 1000.0));
}

void TSectionSurface::ToggleRubberBand(const TldRubberBand &band)
{
    const auto it = std::find_if(m_bands.begin(), m_bands.end(), [&band](const auto &b) { return SameBand(b, band); });
    if (it != m_bands.end())
        m_bands.erase(it);
    else
        m_bands.push_back(band);
    update();
}

void TSectionSurface::ClearRubberBands()
{
    if (m_bands.empty())
        return;
    m_bands.clear();
    update();
}

TldBase *TSectionSurface::PressedItem() const
{
    // An id of 0 means that no item press is being followed. The item is looked up afresh on each
    // call, so no pointer is held between events.
    return m_pressed && m_controller.OList ? m_controller.OList->FindById(m_pressed) : nullptr;
}

void TSectionSurface::PaintSurface(Canvas &canvas, const QRect &clip)
{
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clWhite;
    canvas.Pen().Style = psClear;
    // QRect's right and bottom are the last pixels inside, so 1 is added to get the edges of the
    // TRect: a clip 100 wide from 0 has right 99 and is filled to 100.
    canvas.FillRect(TRect{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    // The tile is drawn with QPainter directly, so other kinds of canvas get the plain white
    // background.
    if (auto *painterCanvas = dynamic_cast<PainterCanvas *>(&canvas);
        painterCanvas && m_active && m_tile && !m_tile->isNull()) {
        QPainter &p = painterCanvas->Painter();
        const int tw = m_tile->width();
        const int th = m_tile->height();
        // Tiles start at a multiple of their size, which keeps the grid aligned to the surface
        // origin whichever part is repainted. With a clip top of 50 and a tile height of 16, the
        // first row starts at 48.
        for (int y = clip.top() - clip.top() % th; y <= clip.bottom(); y += th)
            for (int x = clip.left() - clip.left() % tw; x <= clip.right(); x += tw)
                p.drawImage(x, y, *m_tile);
    }
    canvas.Pen().Style = psSolid;
    canvas.Pen().Color = clRed;
    canvas.Pen().Width = 0;
    const int x = PageWidthLineX();
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, height());
    if (!m_active) {
        const int y = PageLengthLineY();
        canvas.MoveTo(0, y);
        canvas.LineTo(width(), y);
    }
    canvas.Pen().Color = clBlack;

    const TRect visible{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
    for (TldBase *item : Model().ZOrder()) {
        // Items wholly outside the clip are skipped; one that just touches its edge is still
        // painted.
        const TRect b = item->BoundsRect();
        if (b.Right < visible.Left || b.Left > visible.Right || b.Bottom < visible.Top || b.Top > visible.Bottom)
            continue;
        // The item paints in its own coordinates, clipped to its control, as a control would.
        canvas.SetWorldTransform(QTransform::fromTranslate(b.Left, b.Top));
        // The region is given at the item's place on the surface, although the translation is
        // already set. Both are undone after the item, so the next one starts from surface
        // coordinates.
        canvas.SelectClipRegion(QRegion(b.Left, b.Top, b.Width(), b.Height()));
        item->Paint(canvas);
        canvas.RemoveClipRegion();
        canvas.ResetWorldTransform();
    }
}

void TSectionSurface::PaintBand(QPainter &painter, const TldRubberBand &band) const
{
    // Not-xor bands are kept as an overlay that is simply left out when erased.
    QPen pen(QColor(0, 0, 128), 2);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const TRect &r = band.Rect;
    // A line band runs along one diagonal of its rectangle, and TopLeft tells which one.
    if (band.Line) {
        if (band.TopLeft)
            painter.drawLine(r.Left, r.Top, r.Right, r.Bottom);
        else
            painter.drawLine(r.Left, r.Bottom, r.Right, r.Top);
        return;
    }
    // A band dragged up or to the left has its corners swapped, so it is normalized first.
    // drawRect outlines one pixel beyond the given size, hence the 1 taken off: a width of 50 is
    // passed as 49.
    const TRect n = r.Normalized();
    painter.drawRect(QRect(n.Left, n.Top, std::max(0, n.Width() - 1), std::max(0, n.Height() - 1)));
}

void TSectionSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    {
        PainterCanvas canvas(painter);
        const int ppi = ScreenMetrics::screenPpi();
        canvas.SetDpi(ppi, ppi);
        PaintSurface(canvas, event->rect());
    }
    // The canvas is gone by now, and the bands use the painter directly, over the items.
    for (const TldRubberBand &band : m_bands)
        PaintBand(painter, band);
}

void TSectionSurface::UpdateCursor(TCursor cursor)
{
    const Qt::CursorShape shape = CursorShapeOf(cursor);
    if (m_cursorShape != shape) {
        m_cursorShape = shape;
        setCursor(shape);
    }
}

void TSectionSurface::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (!m_active) {
        if (OnActivate)
            OnActivate();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The right button selects nothing; the pop-up menu follows.
        event->accept();
        return;
    }
    if (TldBase *item = m_controller.ItemAt(&Model(), {p.x(), p.y()})) {
        // The id is set before the call, so PressedItem already answers while the controller
        // handles the press.
        m_pressed = item->Id();
        m_controller.MouseDown(*item, ButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()),
                               {p.x(), p.y()});
        if (OnPressDone)
            OnPressDone();
        return;
    }
    // Until the release, moves go to the window's handler even when the pointer crosses an item.
    m_emptyPress = true;
    if (OnSurfaceMouse)
        OnSurfaceMouse(*this, TSurfaceMouse::Down, p, event->modifiers());
}

void TSectionSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    // The pressed item gets the moves even after the pointer has left it.
    if (TldBase *item = PressedItem()) {
        m_controller.MouseMove(*item, shift, {p.x(), p.y()});
        UpdateCursor(item->Cursor);
        return;
    }
    if (!m_emptyPress) {
        if (TldBase *item = m_controller.ItemAt(&Model(), {p.x(), p.y()})) {
            // Hovering: the item shows its status and the cursor of the handle under the pointer.
            m_controller.MouseMove(*item, shift, {p.x(), p.y()});
            UpdateCursor(item->Cursor);
            return;
        }
    }
    UpdateCursor(Model().Cursor);
    if (OnSurfaceMouse)
        OnSurfaceMouse(*this, TSurfaceMouse::Move, p, event->modifiers());
}

void TSectionSurface::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A right click during a drag with another button leaves the followed press as it is.
    if (event->button() == Qt::RightButton)
        return;
    if (TldBase *item = PressedItem()) {
        // Cleared before the controller is called, so PressedItem is null during MouseUp and
        // OnPressDone.
        m_pressed = 0;
        m_controller.MouseUp(*item, ButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()),
                             {p.x(), p.y()});
        UpdateCursor(Model().Cursor);
        if (OnPressDone)
            OnPressDone();
        return;
    }
    // Also reached when the pressed item can no longer be found; its id is dropped and no Up is
    // reported, as that press was not on the empty surface.
    m_pressed = 0;
    const bool empty = m_emptyPress;
    m_emptyPress = false;
    if (empty && OnSurfaceMouse)
        OnSurfaceMouse(*this, TSurfaceMouse::Up, p, event->modifiers());
}

void TSectionSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The controller tells double clicks itself (same item, time, distance): a second press it is.
    mousePressEvent(event);
}

QString TSectionSurface::HintAt(QPoint p) const
{
    TldBase *item = m_controller.ItemAt(&Model(), {p.x(), p.y()});
    return item ? item->BuildHint() : QString();
}

bool TSectionSurface::event(QEvent *event)
{
    // The hint over a design item is the item's own, shown only when it has one.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString hint = HintAt(help->pos());
        // Hiding removes a hint still showing from an item the pointer has left.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

void TSectionSurface::contextMenuEvent(QContextMenuEvent *event)
{
    if (OnPopup)
        OnPopup(event->globalPos());
}
