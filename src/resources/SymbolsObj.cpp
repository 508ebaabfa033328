/*
 * Loads, saves and draws a library of fixed-size vector symbol records. Loading cuts the bytes of
 * a device into records, and saving joins them again in memory before they reach a file. Drawing
 * by text parses the symbol name first, then goes either to the interval symbol routine or to the
 * drawing by number. The latter picks one of two mappings from design units to pixels and runs the
 * same segment loop with it.
 */
#include "resources/SymbolsObj.h"

#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "resources/IntervalSymbolSelectorFrame.h"
#include "shell/TypeDefs.h"
#include "shell/ZardozFrm.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

constexpr int DesignGrid = 20;  // the design range -10 .. 10

// Inflates (negative: shrinks) a rectangle on both sides of each axis.
TRect Inflated(const TRect &r, int dx, int dy)
{
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace

bool TSymbolList::LoadFromFile(const QString &fn)
{
    if (!QFileInfo(fn).isFile())
        return false;
    QFile file(fn);
    if (!file.open(QIODevice::ReadOnly)) {
        ZardozLog(QStringLiteral("Symbol library \"%1\" cannot be read: %2").arg(fn, file.errorString()));
        return false;
    }
    return LoadFromStream(file);
}

bool TSymbolList::LoadFromStream(QIODevice &s)
{
    // The old records go before reading starts, so a device without one whole record leaves the
    // library empty and gives false.
    fList.clear();
    s.seek(0);
    const QByteArray bytes = s.readAll();
    const qsizetype whole = bytes.size() / symbol_type::RecordSize;
    fList.reserve(size_t(whole));
    for (qsizetype k = 0; k < whole; ++k)
        fList.push_back(
            symbol_type::FromBytes(QByteArrayView(bytes).sliced(k * symbol_type::RecordSize, symbol_type::RecordSize)));
    // With two records and part of a third, whole is 2 and the log names symbol 1 as the last
    // complete one, since numbers count from 0.
    if (const qsizetype rest = bytes.size() % symbol_type::RecordSize)
        ZardozLog(Format("Symbol library: a partial record of %d bytes after symbol %d was ignored.",
                         {int(rest), int(whole) - 1}));
    return !fList.empty();
}

bool TSymbolList::SaveToStream(QIODevice &s) const
{
    QByteArray bytes;
    bytes.reserve(qsizetype(fList.size()) * symbol_type::RecordSize);
    for (const symbol_type &record : fList)
        record.AppendTo(bytes);
    s.seek(0);
    // A short write raises instead of returning false; false is left to mean that there was no
    // record to write.
    if (s.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("The symbol library could not be written: ") + s.errorString());
    return s.pos() > 0;
}

bool TSymbolList::SaveToFile(const QString &fn) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Serialized into memory first, so an empty library or an exception leaves before the file on
    // disk is touched.
    if (!SaveToStream(buffer))
        return false;
    SaveFileAtomic(fn, buffer.data());
    return true;
}

void TSymbolList::DrawSymbol(Canvas &canvas, const TRect &r, int index, TColor color, int penWidth, bool stretch,
                             bool opaque) const
{
    if (index < 0 || index >= Count())
        return;
    const symbol_type &record = fList[size_t(index)];
    const int used = record.UsedSegments();
    // Leaving before the opaque fill means an unused record does not even whiten the rectangle.
    if (used == 0)
        return;
    if (opaque) {
        canvas.Brush().Style = bsSolid;
        canvas.Brush().Color = clWhite;
        canvas.FillRect(r);
    }
    canvas.Pen().Style = psSolid;
    canvas.Pen().Width = penWidth;
    canvas.Pen().Color = color;

    std::function<TPoint(int, int)> map;
    if (!stretch) {
        // The side less one keeps both ends on pixels inside r: for 21 x 21 at the origin s is 20
        // and the centre 10, so x = -10 lands on 0 and x = 10 on 20. Design y grows upward, hence
        // the subtraction for Y.
        const int s = std::min(r.Width() - 1, r.Height() - 1);
        const TPoint c{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        map = [s, c](int x, int y) { return TPoint{c.X + MulDiv(s, x, DesignGrid), c.Y - MulDiv(s, y, DesignGrid)}; };
    } else {
        int minX = 127, maxX = -128, minY = 127, maxY = -128;
        for (int i = 0; i < used; ++i) {
            const symbol_segment &g = record.segment[size_t(i)];
            minX = std::min({minX, int(g.x1), int(g.x2)});
            maxX = std::max({maxX, int(g.x1), int(g.x2)});
            minY = std::min({minY, int(g.y1), int(g.y2)});
            maxY = std::max({maxY, int(g.y1), int(g.y2)});
        }
        // A symbol without width or height has no scale on that axis; leaving here avoids a
        // division by zero, with only the opaque fill done.
        if (maxX == minX || maxY == minY)
            return;
        const TRect inner = Inflated(r, -1, -1);
        const TPoint c{(inner.Left + inner.Right) / 2, (inner.Top + inner.Bottom) / 2};
        const double sx = double(inner.Width()) / (maxX - minX);
        const double sy = double(inner.Height()) / (maxY - minY);
        const double mx = (minX + maxX) / 2.0;
        const double my = (minY + maxY) / 2.0;
        // For r from 0 to 22, inner runs from 1 to 21 with centre 11; a symbol spanning x -5 .. 5
        // gets sx = 2, so its ends land on 1 and 21.
        map = [=](int x, int y) { return TPoint{c.X + int(Trunc((x - mx) * sx)), c.Y - int(Trunc((y - my) * sy))}; };
    }
    for (int i = 0; i < used; ++i) {
        const symbol_segment &g = record.segment[size_t(i)];
        const TPoint a = map(g.x1, g.y1);
        const TPoint b = map(g.x2, g.y2);
        // Covers dots and also short segments whose ends the scaling brings onto one pixel, where
        // a line would have no length.
        if (a == b) {
            canvas.SetPixel(a.X, a.Y, color);
        } else {
            canvas.MoveTo(a.X, a.Y);
            canvas.LineTo(b.X, b.Y);
        }
    }
}

void TSymbolList::DrawSymbol(Canvas &canvas, const TRect &r, const QString &symSt, bool stretch, bool opaque) const
{
    if (symSt.isEmpty())
        return;
    TSymbolRec symbol;
    symbol.SetSymbol(symSt, u'/');
    if (!symbol.Bitmapped) {
        const int screen = ScreenMetrics::screenPpi();
        // A 600 dpi device with a 96 ppi screen gets a pen of 6 pixels, so lines do not become
        // hair-thin in print.
        const int penWidth = canvas.DpiY() == screen ? 0 : MulDiv(canvas.DpiY(), 1, screen);
        DrawSymbol(canvas, r, symbol.Number(), symbol.Color(), penWidth, stretch, opaque);
        return;
    }
    TRect box = r;
    if (!stretch) {
        const int width = r.Width();
        const int height = r.Height();
        // A 40 x 20 rectangle shrinks by 11 on the left and right and by 1 above and below, which
        // gives 18 x 18. One that is already square is passed on unshrunk.
        if (width > height)
            box = Inflated(r, (height - width) / 2 - 1, -1);
        else if (width < height)
            box = Inflated(r, -1, (width - height) / 2 - 1);
    }
    DrawIntervalSymbol(canvas, box, symbol.Index(), symbol.Background, symbol.Foreground(), symbol.Border);
}
