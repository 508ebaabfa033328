#pragma once
// Vector fill patterns: the primitives laid out on one tile (TBaseGraphic and
// its kinds in PatLineGx and PatRectGx) and the pattern that owns and draws
// them (TPattern).
//
// Pattern units are integers on the tile: x grows to the right, y grows upward
// and (0, 0) is the tile's lower-left corner. A box in pattern units keeps the
// larger y in Top and the smaller in Bottom, and holds a point when
// Left <= x <= Right and Bottom <= y <= Top, edges included. The designer works
// on a 1500 x 1500 tile with a 100-unit snap grid.

#include "platform/Canvas.h"
#include "platform/Compat.h"
#include "platform/PenStyle.h"
#include "platform/RectTypes.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

class TPattern;
class XmlElement;

// The primitive kinds, in their stored order.
enum TGx { gxLine, gxCircle, gxRect, gxPoly };

using TPoints = std::vector<TPoint>;

// The designer's tile: what pattern units scale against when drawing for it.
constexpr int PatternDesignSize = 1500;
// Half the side of a selection handle, in device pixels.
constexpr int PatternHandleRadius = 4;
// How near (pattern units) a point must be to a vertex or edge to hit it.
constexpr int PatternHitDistance = 20;

// ---------------------------------------------------------------------------
// TBaseGraphic: what every primitive has
// ---------------------------------------------------------------------------
class TBaseGraphic {
public:
    virtual ~TBaseGraphic();
    TBaseGraphic(const TBaseGraphic &) = delete;
    TBaseGraphic &operator=(const TBaseGraphic &) = delete;

    const TGx gType;
    // The pattern that draws this primitive (its canvas, foreground colour and
    // line factor) and whose Size it widens; may be null.
    TPattern *Owner = nullptr;
    int LineWidth = 1;                // pen width in pattern line widths
    TBrushStyle FillStyle = bsClear;  // closed primitives only
    // The vertex or corner the last Hit found (see Hit of each kind).
    int SelectVtx = -1;

    // --- vertices -----------------------------------------------------------
    int VCount() const { return int(m_vertices.size()); }
    // Range-checked: an index outside 0 .. VCount - 1 raises Exception.
    TPoint Vertices(int index) const;
    void SetVertices(int index, TPoint value);
    const TPoints &VertexArray() const { return m_vertices; }
    // Appends a vertex, widens Size (and the owner's) by it; answers its index.
    int AddPoint(TPoint pt);
    // Index of the vertex nearest to (x, y) (the first of equals); -1 when there
    // are none or the nearest lies farther than maxDist.
    int FindPoint(int x, int y, int maxDist) const;
    // Shifts every vertex; Size is rebuilt from the moved vertices.
    void Move(int dx, int dy);
    // Size := component-wise maximum of Size and pt; the owner's Size too.
    void UpdateSize(TPoint pt);
    // The largest x and y of the vertices, never below (0, 0).
    TPoint Size() const { return m_size; }
    // The box of all vertices (Top = largest y); (-1, -1, -1, -1) without vertices.
    TRect BoundsRect() const;

    bool Selected() const { return m_selected; }
    void SetSelected(bool value) { m_selected = value; }

    // True when a corner of a lies in b or a corner of b lies in a (pattern-unit
    // boxes, edges inside).
    static bool RectIntersect(const TRect &a, const TRect &b);

    // --- per kind -----------------------------------------------------------
    // Selection handles at device points.
    virtual void DrawHandles(const TPoints &points);
    // Hit code of a point in pattern units: -1 outside the bounds grown by
    // PatternHitDistance; >= 0 counts as a hit. Also sets SelectVtx.
    virtual int Hit(int x, int y);
    // Rubber-band test; a box of zero width and height is a click point.
    virtual bool InsideRect(const TRect &r);
    // Moves the handle SelectVtx by (dx, dy); with snap the moved coordinates
    // are cut to the 100-unit grid.
    virtual void Resize(int dx, int dy, bool snap) = 0;
    // Draws into the tile box r of the owner's canvas (see TPattern::ScaleVertices).
    virtual void Draw(const TRect &r, bool designer) = 0;
    // Reads the primitive's element; true when it then has two vertices or more.
    virtual bool Load(const XmlElement &node) = 0;
    // Appends the primitive's element to node.
    virtual bool Save(XmlElement &node) const = 0;

protected:
    TBaseGraphic(TPattern *owner, TGx kind);

    // The owner's canvas, or null when there is nothing to draw on.
    Canvas *OwnerCanvas() const;
    TColor OwnerForeground() const;
    // Sets the owner's pen for drawing this primitive: solid, foreground colour,
    // LineWidth times the owner's line factor.
    void PreparePen(Canvas &canvas) const;
    TPoints Scaled(const TRect &r, bool designer) const;

    // Element reading and writing shared by the kinds; which children a kind
    // has, and their order, comes from one table. catMull is null for kinds
    // without smoothing.
    bool ReadElement(const XmlElement &node, bool *catMull);
    void WriteElement(XmlElement &parent, const bool *catMull) const;

    TPoints m_vertices;

private:
    bool m_selected = false;
    TPoint m_size;
};

// ---------------------------------------------------------------------------
// TPattern: the primitives of one tile, in drawing order
// ---------------------------------------------------------------------------
// A pattern normally owns its primitives. The designer's selection is a
// pattern that does not own them (ownsItems false): it only refers to
// primitives of another pattern.
class TPattern {
public:
    explicit TPattern(Canvas *canvas = nullptr, bool ownsItems = true);
    ~TPattern();
    TPattern(const TPattern &) = delete;
    TPattern &operator=(const TPattern &) = delete;

    Canvas *canvas = nullptr;  // where the primitives draw; set before each draw
    TColor Foreground = 0x800000;
    TColor Background = 0xFFFFFF;
    // Pen width multiplier of the primitives; 0 draws one pixel wide.
    int LineFactor = 0;
    // The tile size: the largest x and y of all vertices (at least (0, 0)).
    TPoint Size;

    int Count() const { return int(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    // Range-checked: raises Exception for an index outside the list.
    TBaseGraphic *Items(int index) const;
    int IndexOf(const TBaseGraphic *graphic) const;

    // Owning patterns: takes the primitive (its Owner becomes this pattern
    // unless it has one already). Raises Exception on a selection list.
    TBaseGraphic *Add(std::unique_ptr<TBaseGraphic> graphic);
    // Selection lists: refers to a primitive of another pattern.
    void Append(TBaseGraphic *graphic);
    // Removes the item at index (an owning pattern frees it).
    void Delete(int index);
    // Removes the primitive when listed (an owning pattern frees it).
    void Remove(TBaseGraphic *graphic);
    // Moves an item within the list.
    void MoveItem(int from, int to);
    void Clear();

    // Every primitive in list order into the tile box r.
    void Draw(const TRect &r, bool designer);
    // Held while the pattern draws: canvas, Foreground and LineFactor are the
    // pattern's own, so pages drawn at once take turns with each pattern.
    std::mutex &DrawingLock() const { return m_drawing; }
    // Device points of pattern-unit vertices: X = r.Left + Round(x * r.Right / S.x),
    // Y = r.Bottom - Round(y * (r.Bottom - r.Top) / S.y), where r.Right carries
    // the tile width and S is Size (PatternDesignSize square for the designer).
    TPoints ScaleVertices(const TRect &r, const TPoints &vertices, bool designer) const;

    // The first primitive (from index 0) that a point hits; null when none.
    TBaseGraphic *FindGraphic(int x, int y) const;
    bool Inside(int x, int y) const;
    // Fills the selection list select with the primitives in box r (a point:
    // only the top-most one); answers select's count.
    int FindSelection(TRect r, TPattern &select, bool append) const;

    // --- selection-list operations (this list refers to primitives of their owners)
    void ChangeZOrder(bool sendToBack);
    void ClearSelected();
    int DeleteSelected();
    void MoveItems(int dx, int dy);

    // Size recomputed from every primitive's bounds.
    void GetSize();

    // Reads a PATTERN element (replacing the primitives) or a CLIPBOARD element
    // (appending to them). Failures raise "Unable to load pattern - ...".
    bool Load(const XmlElement &node);
    // The same, passing over an element that names no primitive: its name
    // is added to `unknown` instead of refusing the pattern.
    bool Load(const XmlElement &node, QStringList &unknown);
    // Replaces node's children with one element per primitive.
    bool Save(XmlElement &node) const;

private:
    bool LoadElements(const XmlElement &node, QStringList *unknown);

    std::vector<TBaseGraphic *> m_items;  // owned when m_ownsItems
    bool m_ownsItems;
    mutable std::mutex m_drawing;
};
