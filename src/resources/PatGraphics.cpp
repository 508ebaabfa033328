/*
 * Holds the primitives of a vector fill pattern, reads and writes them as XML, hit-tests them and
 * scales them to a tile. Loading makes a primitive from its element name, lets it read itself and
 * then adds it to the pattern; drawing runs the other way, with the primitive asking its Owner for
 * canvas, colour, line factor and scaled points. New vertices widen the Size of the Owner, which
 * ScaleVertices divides by outside the designer, so Size has to be current before such a draw.
 * TPattern also serves as a selection list, where m_ownsItems is false and removal frees nothing.
 */
#include "resources/PatGraphics.h"

#include "platform/XmlDoc.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

namespace {

// The children of each kind's element, in the order they are written.
enum class GxField { LineWidth, CatMull, FillStyle, Vertices };

struct GxLayout {
    const char *element;
    std::vector<GxField> fields;
};

const std::array<GxLayout, 4> &GxLayouts()
{
    // Indexed by gType, so the rows must stay in the order of TGx. WriteElement emits the fields
    // in the order listed, while ReadElement accepts them in any order.
    static const std::array<GxLayout, 4> layouts = {{
        {"LINE", {GxField::LineWidth, GxField::CatMull, GxField::Vertices}},                      // gxLine
        {"CIRCLE", {GxField::FillStyle, GxField::LineWidth, GxField::Vertices}},                  // gxCircle
        {"RECT", {GxField::FillStyle, GxField::LineWidth, GxField::Vertices}},                    // gxRect
        {"POLY", {GxField::CatMull, GxField::FillStyle, GxField::LineWidth, GxField::Vertices}},  // gxPoly
    }};
    return layouts;
}

const char *FieldName(GxField field)
{
    // Indexed by the ordinal of GxField, so the enum and this list have to change together.
    static const std::array<const char *, 4> names = {"LINEWIDTH", "CATMULL", "FILLSTYLE", "VERTICES"};
    return names[size_t(field)];
}

bool HasField(const GxLayout &layout, GxField field)
{
    return std::find(layout.fields.begin(), layout.fields.end(), field) != layout.fields.end();
}

// Line widths beyond this are damage, not design (the designer offers 1 .. 10);
// they would ask the device for enormous pens.
constexpr int MaxLineWidth = 100;

TBrushStyle BrushStyleFromOrdinal(int ordinal)
{
    // An ordinal no brush has counts as an open shape rather than a guess.
    return ordinal >= bsSolid && ordinal <= bsDiagCross ? TBrushStyle(ordinal) : bsClear;
}

bool BoxHolds(const TRect &box, TPoint p)
{
    return p.X >= box.Left && p.X <= box.Right && p.Y >= box.Bottom && p.Y <= box.Top;
}

// Round(numerator / denominator) with halves to even, numerator formed in 64 bits.
int RoundedQuotient(int64_t numerator, int64_t denominator)
{
    // Size can be 0 on one axis, as for a horizontal line at y = 0; its points then land on the
    // tile's edge instead of dividing by zero.
    if (denominator == 0)
        return 0;
    return int(Round(double(numerator) / double(denominator)));
}

// One pattern element of a kind, made for its element name; null for other names.
std::unique_ptr<TBaseGraphic> MakeGraphic(const XmlElement &child, TPattern *owner)
{
    using Factory = std::function<std::unique_ptr<TBaseGraphic>(TPattern *)>;
    // A new kind needs an entry here as well as a row in GxLayouts.
    static const std::array<std::pair<const char *, Factory>, 4> factories = {{
        {"CIRCLE", [](TPattern *o) { return std::make_unique<TPatCircle>(o); }},
        {"RECT", [](TPattern *o) { return std::make_unique<TPatRect>(o); }},
        {"LINE", [](TPattern *o) { return std::make_unique<TPatLine>(o); }},
        {"POLY", [](TPattern *o) { return std::make_unique<TPatPoly>(o); }},
    }};
    for (const auto &[name, make] : factories)
        if (child.nameIs(name))
            return make(owner);
    return nullptr;
}

}  // namespace

// ===========================================================================
// TBaseGraphic
// ===========================================================================
TBaseGraphic::TBaseGraphic(TPattern *owner, TGx kind) : gType(kind), Owner(owner)
{
}

TBaseGraphic::~TBaseGraphic() = default;

TPoint TBaseGraphic::Vertices(int index) const
{
    if (index < 0 || index >= VCount())
        throw Exception(Format("Vertex index %d out of range (0..%d)", {index, VCount() - 1}));
    return m_vertices[size_t(index)];
}

void TBaseGraphic::SetVertices(int index, TPoint value)
{
    if (index < 0 || index >= VCount())
        throw Exception(Format("Vertex index %d out of range (0..%d)", {index, VCount() - 1}));
    // Neither m_size nor the owner's Size follows this write; Move rebuilds the first and
    // TPattern::GetSize the second.
    m_vertices[size_t(index)] = value;
}

int TBaseGraphic::AddPoint(TPoint pt)
{
    m_vertices.push_back(pt);
    UpdateSize(pt);
    return VCount() - 1;
}

int TBaseGraphic::FindPoint(int x, int y, int maxDist) const
{
    int best = -1;
    int64_t bestDist = 0;
    for (int i = 0; i < VCount(); ++i) {
        const int64_t dx = int64_t(m_vertices[size_t(i)].X) - x;
        const int64_t dy = int64_t(m_vertices[size_t(i)].Y) - y;
        // Squared distances in 64 bits need no root and leave room for large coordinates. A vertex
        // 30 and 40 units away scores 2500, so it is found with maxDist 50 but not with 49.
        const int64_t dist = dx * dx + dy * dy;
        if (best < 0 || dist < bestDist) {
            best = i;
            bestDist = dist;
        }
    }
    if (best >= 0 && bestDist > int64_t(maxDist) * maxDist)
        return -1;
    return best;
}

void TBaseGraphic::Move(int dx, int dy)
{
    // UpdateSize can only grow a size, hence the reset first. The owner's Size is merely widened
    // here, so after a move towards the origin it stays too large until TPattern::GetSize runs.
    m_size = {};
    for (TPoint &p : m_vertices) {
        p.X += dx;
        p.Y += dy;
        UpdateSize(p);
    }
}

void TBaseGraphic::UpdateSize(TPoint pt)
{
    m_size.X = std::max(m_size.X, pt.X);
    m_size.Y = std::max(m_size.Y, pt.Y);
    if (Owner) {
        Owner->Size.X = std::max(Owner->Size.X, pt.X);
        Owner->Size.Y = std::max(Owner->Size.Y, pt.Y);
    }
}

TRect TBaseGraphic::BoundsRect() const
{
    if (m_vertices.empty())
        return {-1, -1, -1, -1};
    TRect box{m_vertices[0].X, m_vertices[0].Y, m_vertices[0].X, m_vertices[0].Y};
    for (const TPoint &p : m_vertices) {
        box.Left = std::min(box.Left, p.X);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::min(box.Bottom, p.Y);
        box.Top = std::max(box.Top, p.Y);
    }
    return box;
}

bool TBaseGraphic::RectIntersect(const TRect &a, const TRect &b)
{
    auto cornerIn = [](const TRect &from, const TRect &box) {
        return BoxHolds(box, {from.Left, from.Top}) || BoxHolds(box, {from.Left, from.Bottom}) ||
               BoxHolds(box, {from.Right, from.Top}) || BoxHolds(box, {from.Right, from.Bottom});
    };
    // Both directions are needed: when one box lies wholly inside the other, only the inner box
    // has corners that match.
    return cornerIn(a, b) || cornerIn(b, a);
}

void TBaseGraphic::DrawHandles(const TPoints &points)
{
    Canvas *canvas = OwnerCanvas();
    if (!canvas || points.size() < 2)
        return;
    canvas->Brush().Color = clRed;
    canvas->Brush().Style = bsSolid;
    // The first two points are taken as opposite corners and the other two handles are derived
    // from them; further points are ignored.
    const TPoint a = points[0];
    const TPoint b = points[1];
    for (TPoint p : {TPoint{a.X, a.Y}, TPoint{a.X, b.Y}, TPoint{b.X, b.Y}, TPoint{b.X, a.Y}})
        canvas->FillRect(Rect(p.X - PatternHandleRadius, p.Y - PatternHandleRadius, p.X + PatternHandleRadius,
                              p.Y + PatternHandleRadius));
}

// Ellipses and rectangles: 1 bottom-left, 2 top-left, 3 top-right, 4 bottom-right
// corner, 0 elsewhere inside the grown box.
int TBaseGraphic::Hit(int x, int y)
{
    const TRect box = BoundsRect();
    const int d = PatternHitDistance;
    int result = -1;
    if (x >= box.Left - d && x <= box.Right + d && y >= box.Bottom - d && y <= box.Top + d) {
        // For a box from (0, 0) to (100, 100), the point (-10, 95) is near the left and top edges
        // and gives 2, while (50, 50) gives 0. In a box so small that both edges are near, top
        // wins over bottom and left over right.
        const bool nearTop = std::abs(y - box.Top) <= d;
        const bool nearBottom = std::abs(y - box.Bottom) <= d;
        result = 0;
        if (std::abs(x - box.Left) <= d)
            result = nearTop ? 2 : nearBottom ? 1 : 0;
        else if (std::abs(x - box.Right) <= d)
            result = nearTop ? 3 : nearBottom ? 4 : 0;
    }
    // Stored on a miss too, as -1, so an earlier corner does not linger for a later Resize.
    SelectVtx = result;
    return result;
}

bool TBaseGraphic::InsideRect(const TRect &r)
{
    // A click arrives as a box whose four corners coincide, which turns this into a test of
    // whether the bounds hold that point. Unlike Hit, it adds no tolerance.
    return RectIntersect(r, BoundsRect());
}

Canvas *TBaseGraphic::OwnerCanvas() const
{
    return Owner ? Owner->canvas : nullptr;
}

TColor TBaseGraphic::OwnerForeground() const
{
    return Owner ? Owner->Foreground : clBlack;
}

void TBaseGraphic::PreparePen(Canvas &canvas) const
{
    TPen &pen = canvas.Pen();
    pen.Style = psSolid;
    pen.Color = OwnerForeground();
    // Without an owner, or with a LineFactor of 0, the width is 0 whatever LineWidth says;
    // otherwise 3 at a factor of 2 gives 6.
    pen.Width = LineWidth * (Owner ? Owner->LineFactor : 0);
}

TPoints TBaseGraphic::Scaled(const TRect &r, bool designer) const
{
    // Without an owner the result is empty rather than unscaled, so callers must check the number
    // of points before indexing.
    return Owner ? Owner->ScaleVertices(r, m_vertices, designer) : TPoints{};
}

bool TBaseGraphic::ReadElement(const XmlElement &node, bool *catMull)
{
    const GxLayout &layout = GxLayouts()[size_t(gType)];
    // Children that the kind does not have are passed over, and a field whose child is absent
    // keeps its current value. Vertices are appended to those already there, so reading into a
    // used primitive extends it.
    for (XmlElement child : node.children()) {
        if (child.nameIs(FieldName(GxField::LineWidth))) {
            // Out-of-range widths are pulled in: 250 becomes 100 and -3 becomes 0.
            LineWidth = std::clamp(child.text().toInt(LineWidth), 0, MaxLineWidth);
        } else if (catMull && child.nameIs(FieldName(GxField::CatMull))) {
            *catMull = child.text().toInt(*catMull ? 1 : 0) != 0;
        } else if (HasField(layout, GxField::FillStyle) && child.nameIs(FieldName(GxField::FillStyle))) {
            FillStyle = BrushStyleFromOrdinal(child.text().toInt(int(FillStyle)));
        } else if (child.nameIs(FieldName(GxField::Vertices))) {
            for (XmlElement vertex : child.children())
                AddPoint({vertex.attr("X").toInt(0), vertex.attr("Y").toInt(0)});
        }
    }
    return VCount() > 1;
}

void TBaseGraphic::WriteElement(XmlElement &parent, const bool *catMull) const
{
    const GxLayout &layout = GxLayouts()[size_t(gType)];
    XmlElement element = parent.appendChild(layout.element);
    for (GxField field : layout.fields) {
        switch (field) {
        case GxField::LineWidth:
            element.appendTextChild(FieldName(field), XmlIntText(LineWidth));
            break;
        case GxField::CatMull:
            element.appendTextChild(FieldName(field), catMull && *catMull ? "1" : "0");
            break;
        case GxField::FillStyle:
            element.appendTextChild(FieldName(field), XmlIntText(int(FillStyle)));
            break;
        case GxField::Vertices: {
            XmlElement vertices = element.appendChild(FieldName(field));
            for (const TPoint &p : m_vertices) {
                XmlElement vertex = vertices.appendChild("VERTEX");
                vertex.setAttrInt("X", p.X);
                vertex.setAttrInt("Y", p.Y);
            }
            break;
        }
        }
    }
}

// ===========================================================================
// TPattern
// ===========================================================================
TPattern::TPattern(Canvas *canvasIn, bool ownsItems) : canvas(canvasIn), m_ownsItems(ownsItems)
{
}

TPattern::~TPattern()
{
    Clear();
}

TBaseGraphic *TPattern::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(Format("List index out of bounds (%d)", {index}));
    return m_items[size_t(index)];
}

int TPattern::IndexOf(const TBaseGraphic *graphic) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), graphic);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

TBaseGraphic *TPattern::Add(std::unique_ptr<TBaseGraphic> graphic)
{
    // Ownership is a property of the whole list, not of an entry, so Add and Append exclude each
    // other; a mixed list would free primitives that belong elsewhere. The graphic passed in must
    // not be null.
    if (!m_ownsItems)
        throw Exception(QStringLiteral("A selection list cannot own pattern elements"));
    if (!graphic->Owner)
        graphic->Owner = this;
    m_items.push_back(graphic.release());
    return m_items.back();
}

void TPattern::Append(TBaseGraphic *graphic)
{
    if (m_ownsItems)
        throw Exception(QStringLiteral("A pattern only takes pattern elements it owns"));
    m_items.push_back(graphic);
}

void TPattern::Delete(int index)
{
    // Items raises for a bad index before anything has changed. The entry leaves the list before
    // it is freed, so the list does not hold a dangling pointer.
    TBaseGraphic *graphic = Items(index);
    m_items.erase(m_items.begin() + index);
    if (m_ownsItems)
        delete graphic;
}

void TPattern::Remove(TBaseGraphic *graphic)
{
    const int index = IndexOf(graphic);
    if (index >= 0)
        Delete(index);
}

void TPattern::MoveItem(int from, int to)
{
    TBaseGraphic *graphic = Items(from);
    // Both indexes are checked before the erase, so a bad one leaves the list intact. The target
    // is the final position: moving A from 0 to 2 in A B C D gives B C A D.
    Items(to);  // range check
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, graphic);
}

void TPattern::Clear()
{
    if (m_ownsItems)
        for (TBaseGraphic *graphic : m_items)
            delete graphic;
    m_items.clear();
}

void TPattern::Draw(const TRect &r, bool designer)
{
    for (TBaseGraphic *graphic : m_items)
        graphic->Draw(r, designer);
}

TPoints TPattern::ScaleVertices(const TRect &r, const TPoints &vertices, bool designer) const
{
    // With r = (10, 0, 40, 40) and Size (100, 100), the vertex (50, 25) maps to X = 10 + 20 = 30
    // and Y = 40 - 10 = 30.
    const TPoint s = designer ? TPoint{PatternDesignSize, PatternDesignSize} : Size;
    const int64_t width = r.Right;  // the tile width, not a coordinate
    const int64_t height = int64_t(r.Bottom) - r.Top;
    TPoints result;
    result.reserve(vertices.size());
    for (const TPoint &v : vertices)
        result.push_back({r.Left + RoundedQuotient(v.X * width, s.X), r.Bottom - RoundedQuotient(v.Y * height, s.Y)});
    return result;
}

TBaseGraphic *TPattern::FindGraphic(int x, int y) const
{
    // Hit rewrites SelectVtx of each primitive it asks, so this search, and Inside with it,
    // changes state although both are const. Primitives after the first hit are not asked and keep
    // their old value.
    for (TBaseGraphic *graphic : m_items)
        if (graphic->Hit(x, y) >= 0)
            return graphic;
    return nullptr;
}

bool TPattern::Inside(int x, int y) const
{
    return FindGraphic(x, y) != nullptr;
}

int TPattern::FindSelection(TRect r, TPattern &select, bool append) const
{
    // The list passed as select must be a non-owning one, because Append raises on a pattern that
    // owns its items.
    if (!append)
        select.ClearSelected();
    const bool point = r.Left == r.Right && r.Top == r.Bottom;
    if (!point) {
        // A box may be dragged in any direction, but the bounds tests need Left <= Right and
        // Bottom <= Top. Left 300, Top 100, Right 100, Bottom 400 becomes Left 100, Top 400, Right
        // 300, Bottom 100.
        if (r.Left > r.Right)
            std::swap(r.Left, r.Right);
        if (r.Top < r.Bottom)
            std::swap(r.Top, r.Bottom);
    }
    // Later items are drawn over earlier ones, so walking backwards meets the top-most first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        TBaseGraphic *graphic = *it;
        if (!graphic->InsideRect(r))
            continue;
        // When appending, a primitive may already be listed; a second entry would make MoveItems
        // shift it twice and leave DeleteSelected with a pointer already freed.
        if (select.IndexOf(graphic) < 0) {
            select.Append(graphic);
            graphic->SetSelected(true);
        }
        // The search for a click ends here even if the primitive was already selected, so a click
        // does not reach the one beneath.
        if (point)
            break;
    }
    return select.Count();
}

void TPattern::ChangeZOrder(bool sendToBack)
{
    // This loop walks the selection while MoveItem reorders the owner's list, so the two must be
    // different patterns. Entries move one by one and the last handled ends outermost: with C, A
    // selected from A B C, sending to back gives A C B.
    for (TBaseGraphic *graphic : m_items) {
        TPattern *owner = graphic->Owner;
        const int index = owner ? owner->IndexOf(graphic) : -1;
        if (index >= 0)
            owner->MoveItem(index, sendToBack ? 0 : owner->Count() - 1);
    }
}

void TPattern::ClearSelected()
{
    for (TBaseGraphic *graphic : m_items)
        graphic->SetSelected(false);
    // Only a selection list forgets its entries; a pattern keeps what it owns.
    if (!m_ownsItems)
        m_items.clear();
}

int TPattern::DeleteSelected()
{
    const int count = Count();
    while (!m_items.empty()) {
        // The entry is dropped from this list before the owner frees it, so no freed pointer stays
        // behind. The owner's Size keeps its old extent until GetSize is called on it.
        TBaseGraphic *graphic = m_items.front();
        m_items.erase(m_items.begin());
        if (graphic->Owner && graphic->Owner != this)
            graphic->Owner->Remove(graphic);
        else if (m_ownsItems)
            delete graphic;
    }
    return count;
}

void TPattern::MoveItems(int dx, int dy)
{
    for (TBaseGraphic *graphic : m_items)
        graphic->Move(dx, dy);
}

void TPattern::GetSize()
{
    // Starting from zero lets Size shrink after moves, edits and deletions. BoundsRect reads the
    // present vertices, and its -1 for a primitive without any loses against 0.
    Size = {};
    for (const TBaseGraphic *graphic : m_items) {
        const TRect box = graphic->BoundsRect();
        Size.X = std::max(Size.X, box.Right);
        Size.Y = std::max(Size.Y, box.Top);
    }
}

bool TPattern::Load(const XmlElement &node)
{
    return LoadElements(node, nullptr);
}

bool TPattern::Load(const XmlElement &node, QStringList &unknown)
{
    return LoadElements(node, &unknown);
}

bool TPattern::LoadElements(const XmlElement &node, QStringList *unknown)
{
    if (!node.nameIs("CLIPBOARD"))
        Clear();
    Size = {};
    for (const TBaseGraphic *graphic : m_items) {
        // Appending to a clipboard paste: the kept primitives still count.
        Size.X = std::max(Size.X, graphic->Size().X);
        Size.Y = std::max(Size.Y, graphic->Size().Y);
    }
    try {
        for (XmlElement child : node.children()) {
            // Passing this as the owner makes AddPoint widen Size while the vertices are being
            // read, before the primitive is in the list.
            std::unique_ptr<TBaseGraphic> graphic = MakeGraphic(child, this);
            // With a list to report to, a foreign element is noted and skipped; without one, it
            // ends the load.
            if (!graphic && unknown) {
                unknown->append(child.nameString());
                continue;
            }
            if (!graphic)
                throw Exception(Format("invalid name [%s]", {child.nameString()}));
            if (!graphic->Load(child))
                throw Exception(Format("error loading %s", {node.nameString()}));
            Add(std::move(graphic));
        }
    } catch (const Exception &e) {
        // The primitive being read is freed by its unique_ptr, but those added before it remain,
        // and the content cleared at the start does not come back. Callers that need the old
        // pattern must keep it themselves.
        throw Exception(QStringLiteral("Unable to load pattern - ") + e.Message());
    }
    return true;
}

bool TPattern::Save(XmlElement &node) const
{
    // The old children go first, so a failure further down leaves the node partly written.
    // Elements are stored in list order, which lets loading restore the drawing order.
    node.removeChildren();
    for (const TBaseGraphic *graphic : m_items)
        if (!graphic->Save(node))
            throw Exception(QStringLiteral("failed to save pattern"));
    return true;
}
