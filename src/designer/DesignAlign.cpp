#include "designer/DesignAlign.h"

#include "design/ldBaseObj.h"
#include "platform/Compat.h"

#include <utility>

namespace {

bool Horizontal(TAlignKind kind)
{
    return kind == akLeft || kind == akRight || kind == akHorzSpacing || kind == akHorzSnap;
}

std::vector<TldBase *> SelectedItems(const TldController &controller)
{
    if (!controller.Selected)
        return {};
    return {controller.Selected->begin(), controller.Selected->end()};
}

// The edge an alignment reads and sets.
int Edge(const TRect &bounds, TAlignKind kind)
{
    switch (kind) {
    case akLeft:
        return bounds.Left;
    case akTop:
        return bounds.Top;
    case akRight:
        return bounds.Right;
    case akBottom:
        return bounds.Bottom;
    default:
        return Horizontal(kind) ? bounds.Left : bounds.Top;
    }
}

// One alignment command: the undo record of the items it moves, pushed at
// the end.
class AlignRun {
public:
    explicit AlignRun(TldController &controller) : m_controller(controller), m_undo(std::make_unique<TUndo>(uModify)) {}
    ~AlignRun() { m_controller.PushUndo(std::move(m_undo)); }
    AlignRun(const AlignRun &) = delete;
    AlignRun &operator=(const AlignRun &) = delete;

    // Moves the item by a pixel offset, as the command's record of it.
    void Move(TldBase &item, TPoint offset)
    {
        m_undo->Add(std::make_unique<TUndoItem>(item));
        if (item.ldID == ldStatText || item.ldID == ldEdText) {
            // A text is placed by its anchor: keep the anchor where it stood in the bounds.
            const TPoint local = item.GetLocalPoint();
            item.SetLocalPoint({local.X + offset.X, local.Y + offset.Y});
        } else {
            item.OffsetPosition(offset);
            if (item.ldID == ldScaleBar && offset.X != 0)
                item.UpdateBounds();
        }
        item.UpdateEntList();
        m_controller.Repaint(item.Surface);
    }

private:
    TldController &m_controller;
    std::unique_ptr<TUndo> m_undo;
};

TPoint AlongAxis(bool horizontal, int delta)
{
    return horizontal ? TPoint{delta, 0} : TPoint{0, delta};
}

}  // namespace

std::vector<TldBase *> SortSelectedByPosition(const TldController &controller, bool byLeft)
{
    std::vector<TldBase *> items = SelectedItems(controller);
    const auto position = [byLeft](const TldBase *item) {
        const TRect b = item->BoundsRect();
        return byLeft ? b.Left : b.Top;
    };
    // A bubble sort that swaps only on a strictly smaller later item: ties keep the selection order.
    for (size_t pass = 0; pass + 1 < items.size(); ++pass) {
        for (size_t i = 0; i + 1 < items.size() - pass; ++i) {
            if (position(items[i + 1]) < position(items[i]))
                std::swap(items[i], items[i + 1]);
        }
    }
    return items;
}

bool AlignEdges(TldController &controller, TAlignKind kind, TPoint scroll)
{
    (void)scroll;
    if (kind > akBottom)
        return false;
    const std::vector<TldBase *> items = SelectedItems(controller);
    if (items.size() < 2)
        return false;
    const int value = Edge(items.front()->BoundsRect(), kind);
    AlignRun run(controller);
    for (size_t i = 1; i < items.size(); ++i)
        run.Move(*items[i], AlongAxis(Horizontal(kind), value - Edge(items[i]->BoundsRect(), kind)));
    return true;
}

bool SpaceOrSnapSelected(TldController &controller, TAlignKind kind, int snapMargin, int ppi)
{
    const bool spacing = kind == akHorzSpacing || kind == akVertSpacing;
    const bool snapping = kind == akHorzSnap || kind == akVertSnap;
    const size_t needed = spacing ? 3 : 2;
    if ((!spacing && !snapping) || !controller.Selected || size_t(controller.Selected->Count()) < needed)
        return false;
    const bool horizontal = Horizontal(kind);
    const std::vector<TldBase *> items = SortSelectedByPosition(controller, horizontal);
    const auto start = [horizontal](const TldBase *item) {
        const TRect b = item->BoundsRect();
        return horizontal ? b.Left : b.Top;
    };
    const auto end = [horizontal](const TldBase *item) {
        const TRect b = item->BoundsRect();
        return horizontal ? b.Right : b.Bottom;
    };
    AlignRun run(controller);
    if (spacing) {
        // The first and last stay; the others share the distance between them evenly.
        const int first = start(items.front());
        const int last = start(items.back());
        const double gap = double(last - first) / double(items.size() - 1);
        for (size_t k = 1; k + 1 < items.size(); ++k) {
            const int target = first + int(Round(gap * double(k)));
            run.Move(*items[k], AlongAxis(horizontal, target - start(items[k])));
        }
    } else {
        // The handles take room on both sides; the visible gap is the snap margin.
        const int margin = MulDiv(snapMargin, ppi, 1000) - 2 * GrabSize().GSize();
        int next = end(items.front()) + margin;
        for (size_t k = 1; k < items.size(); ++k) {
            run.Move(*items[k], AlongAxis(horizontal, next - start(items[k])));
            next = end(items[k]) + margin;
        }
    }
    return true;
}

bool AlignSelected(TldController &controller, TAlignKind kind, TPoint scroll, int snapMargin, int ppi)
{
    if (kind <= akBottom)
        return AlignEdges(controller, kind, scroll);
    return SpaceOrSnapSelected(controller, kind, snapMargin, ppi);
}
