/*
 * Keeps a stored copy of both scroll bar values and signals when it is refreshed. Moves by the
 * user reach StoreHoriz and StoreVert through the bars' valueChanged, while the keys handled here
 * go through SetHorizPos and SetVertPos, which end in the same two methods. The position is stored
 * before the signal goes out, so a listener can read it at once.
 */
#include "designer/ui/ScrllPos.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

TScrollTrack::TScrollTrack(QWidget *parent) : QScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A move by the user (bar, wheel, keys) is stored and reported as it happens.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { StoreHoriz(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { StoreVert(); });
}

TScrollTrack::~TScrollTrack() = default;

void TScrollTrack::StoreHoriz()
{
    m_horizPos = horizontalScrollBar()->value();
    emit HorizMoved();
}

void TScrollTrack::StoreVert()
{
    m_vertPos = verticalScrollBar()->value();
    emit VertMoved();
}

void TScrollTrack::SetHorizPos(int value)
{
    QScrollBar *bar = horizontalScrollBar();
    // setValue emits valueChanged only on a change, so a request that clamps to the present value
    // must store and report by itself. With a range of 0 to 500 and the bar at 500, a request for
    // 900 takes this branch.
    if (std::clamp(value, bar->minimum(), bar->maximum()) == bar->value())
        StoreHoriz();  // no change of the bar: still stored and reported
    else
        bar->setValue(value);
}

void TScrollTrack::SetVertPos(int value)
{
    QScrollBar *bar = verticalScrollBar();
    if (std::clamp(value, bar->minimum(), bar->maximum()) == bar->value())
        StoreVert();
    else
        bar->setValue(value);
}

bool TScrollTrack::HorzEnabled() const
{
    return horizontalScrollBar()->maximum() > 0;
}

bool TScrollTrack::VertEnabled() const
{
    return verticalScrollBar()->maximum() > 0;
}

bool TScrollTrack::event(QEvent *event)
{
    // The arrow keys belong to the box: no shortcut of the window takes them.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then handles.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QScrollArea::event(event);
}

void TScrollTrack::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // The bar's maximum is the range less the client size.
    const int clientHeight = viewport()->height();
    switch (event->key()) {
    case Qt::Key_PageUp:
        SetVertPos(v->value() < clientHeight ? 0 : v->value() - clientHeight);
        break;
    case Qt::Key_PageDown:
        // The sum may pass the end, because the bar clamps it: 300 plus a height of 400 gives 700,
        // which becomes 500 when that is the maximum.
        SetVertPos(v->value() >= v->maximum() ? v->maximum() : v->value() + clientHeight);
        break;
    // One press moves one axis; with both bars already at their ends nothing is stored or
    // reported.
    case Qt::Key_End:
        if (h->value() < h->maximum())
            SetHorizPos(h->maximum());
        else if (v->value() < v->maximum())
            SetVertPos(v->maximum());
        break;
    case Qt::Key_Home:
        if (h->value() > 0)
            SetHorizPos(0);
        else if (v->value() > 0)
            SetVertPos(0);
        break;
    case Qt::Key_Left:
        SetHorizPos(std::max(0, h->value() - h->singleStep()));
        break;
    case Qt::Key_Right:
        SetHorizPos(std::min(h->maximum(), h->value() + h->singleStep()));
        break;
    case Qt::Key_Up:
        SetVertPos(std::max(0, v->value() - v->singleStep()));
        break;
    case Qt::Key_Down:
        SetVertPos(std::min(v->maximum(), v->value() + v->singleStep()));
        break;
    default:
        // The return leaves it to the base class whether the key counts as accepted.
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
