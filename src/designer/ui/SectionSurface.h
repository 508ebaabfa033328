#pragma once
// One section surface of the design window: a view of the controller's
// TldSurface. It paints the snap-grid tile (on the active section), the page
// lines, every item of the section in stacking order with the handles of the
// selected ones, and the rubber bands the controller reports. A press on an
// item goes to the controller (the topmost item under the pointer), and the
// moves and the release of that press follow it; presses on the empty surface
// go to the window's own handlers.
//
// Coordinates are surface pixels: the widget stands in its scroll box at the
// controller's zoom, so its own pixel coordinates are the surface's.

#include "design/ldBaseObj.h"

#include <QWidget>

#include <functional>
#include <vector>

class QImage;

// The cross cursor of the drawing tools.
inline constexpr TCursor crCross = -3;

class TSectionSurface : public QWidget {
    Q_OBJECT
public:
    TSectionSurface(TldController &controller, TLocId section, QWidget *parent = nullptr);
    ~TSectionSurface() override;

    TLocId Section() const { return m_section; }
    TldSurface &Model() const { return *m_controller.Surface(m_section); }

    // What the window decides for painting: whether the section is the active
    // one, the grid tile (null: none), and the page size in design units.
    void SetActive(bool active) { m_active = active; }
    bool Active() const { return m_active; }
    void SetGridTile(const QImage *tile) { m_tile = tile; }
    void SetPageSize(int width, int height)
    {
        m_pageWidth = width;
        m_pageHeight = height;
    }
    int PageWidthLineX() const;
    int PageLengthLineY() const;

    // A band the controller reports: drawn, or erased when it is shown already.
    void ToggleRubberBand(const TldRubberBand &band);
    const std::vector<TldRubberBand> &RubberBands() const { return m_bands; }
    void ClearRubberBands();

    // Paints the whole surface on a canvas (the paint event, and tests).
    void PaintSurface(Canvas &canvas, const QRect &clip);

    // Mouse events on the empty surface (points in surface pixels).
    std::function<void(TSectionSurface &, TSurfaceMouse, QPoint, Qt::KeyboardModifiers)> OnSurfaceMouse;
    // A press on the surface of an inactive section (it asks to become active).
    std::function<void()> OnActivate;
    // A press on an item was handed to the controller (it may have edited the item).
    std::function<void()> OnPressDone;
    // The pop-up menu at a global position.
    std::function<void(QPoint globalPos)> OnPopup;

    // The item whose press is being followed, or null.
    TldBase *PressedItem() const;
    // The hint of the design item at a point (surface pixels); empty where
    // there is none or the item has no hint.
    QString HintAt(QPoint p) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void UpdateCursor(TCursor cursor);
    void PaintBand(QPainter &painter, const TldRubberBand &band) const;

    TldController &m_controller;
    TLocId m_section;
    bool m_active = false;
    const QImage *m_tile = nullptr;
    int m_pageWidth = 8000;
    int m_pageHeight = 10000;
    std::vector<TldRubberBand> m_bands;
    uint64_t m_pressed = 0;  // identity of the item the press went to
    bool m_emptyPress = false;
    Qt::CursorShape m_cursorShape = Qt::ArrowCursor;
};

// The Qt cursor of a platform cursor number.
Qt::CursorShape CursorShapeOf(TCursor cursor);
// Key modifiers and mouse buttons as the design model's shift state.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
