#include "compile/HeaderFieldFit.h"

#include "compile/CompileHeaderItems.h"
#include "log/QDBaseList.h"
#include "log/QDHeaderText.h"
#include "platform/Compat.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kMeasurePpi = 96;
const QString kEllipsis = QStringLiteral("\u2026");

// A length measured on the compile's canvas, in thousandths of an inch.
int Thousandths(int pixels)
{
    return MulDiv(pixels, 1000, kMeasurePpi);
}

// The box a compiled header object covers on its page, in thousandths of an
// inch: a text's is moved by its alignment as it is drawn.
TRect CoveredBox(const TQDBase &object)
{
    TRect box = object.BoundRect().Normalized();
    const auto *text = dynamic_cast<const TQDStaticText *>(&object);
    if (!text || text->Angle != 0)
        return box;
    const int width = box.Width();
    const int shiftX = (text->TextAlign & 2) ? width : (text->TextAlign & 1) ? width / 2 : 0;
    const int shiftY = (text->TextAlign & 8) ? box.Height() : 0;
    return box.Offset(-shiftX, -shiftY);
}

// The room a text anchored at x has between the neighbours of its line.
struct TRoom {
    int Left, Right;
};

// Items that lie beside the text on its line bound its room; a box it
// stands in bounds it by its sides. Lines along the text's line (rules
// above or below a row of fields) bound nothing.
TRoom RoomOnLine(const TQDBaseList &log, const TQDBase &field, const TRect &line, int anchorX, TRoom room)
{
    for (int i = 0; i < log.Count(); ++i) {
        const TQDBase &other = *log.Items(i);
        if (&other == &field || other.LocID != field.LocID)
            continue;
        const TRect box = CoveredBox(other);
        if (box.Top >= line.Bottom || box.Bottom <= line.Top)
            continue;
        const bool alongTheLine = other.GType() == TQDGType::gHeaderLine && box.Height() < line.Height();
        if (alongTheLine)
            continue;
        if (box.Left > anchorX) {
            room.Right = std::min(room.Right, box.Left);
        } else if (box.Right < anchorX) {
            room.Left = std::max(room.Left, box.Right);
        } else if (other.GType() == TQDGType::gHeaderRect) {
            room.Left = std::max(room.Left, box.Left);
            room.Right = std::min(room.Right, box.Right);
        }
    }
    return room;
}

// The width the text may take, by its alignment, keeping a blank's width
// clear of its neighbours.
int WidthAllowed(const TQDStaticText &text, int anchorX, const TRoom &room, int blank)
{
    const int right = room.Right - anchorX - blank;
    const int left = anchorX - room.Left - blank;
    if (text.TextAlign & 2)
        return left;
    if (text.TextAlign & 1)
        return 2 * std::min(left, right);
    return right;
}

// The longest beginning of the text that fits the width with the ellipsis
// after it; empty when not even the ellipsis does.
QString CutToFit(Canvas &canvas, const QString &text, int allowed)
{
    const auto fits = [&](const QString &shown) { return Thousandths(canvas.TextWidth(shown)) <= allowed; };
    if (!fits(kEllipsis))
        return {};
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(text.left(middle).trimmed() + kEllipsis))
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low).trimmed() + kEllipsis;
}

}  // namespace

QStringList FitHeaderFields(TQDBaseList &log)
{
    QStringList cut;
    Canvas &canvas = CompileMeasureCanvas();
    const TLVHeader &header = log.Header();
    // A log without a page size bounds its fields by their neighbours alone.
    const TRoom page{header.marginX, header.PageWidth > 2 * header.marginX ? header.PageWidth - header.marginX
                                                                           : std::numeric_limits<int>::max() / 2};
    for (int i = 0; i < log.Count(); ++i) {
        auto *field = dynamic_cast<TQDEditText *>(log.Items(i));
        if (!field || field->Angle != 0 || field->LocID == liBody || field->Text.isEmpty())
            continue;
        canvas.SetFont(field->Font);
        const TRect line = CoveredBox(*field);
        const int anchorX = field->BoundRect().Left;
        const TRoom room = RoomOnLine(log, *field, line, anchorX, page);
        const int allowed = WidthAllowed(*field, anchorX, room, Thousandths(canvas.TextWidth(QStringLiteral(" "))));
        if (line.Width() <= allowed)
            continue;
        const QString shown = CutToFit(canvas, field->Text, allowed);
        // No room at all: the design places the text over its neighbour.
        if (shown.isEmpty())
            continue;
        cut << QStringLiteral("The header text \"%1\" is longer than its field and shows as \"%2\".")
                   .arg(field->Text, shown);
        field->Text = shown;
        const TRect bound = field->BoundRect();
        field->SetBoundRect({bound.Left, bound.Top, bound.Left + Thousandths(canvas.TextWidth(shown)), bound.Bottom});
    }
    return cut;
}
