// Renders index sheets of the libraries as PNG pictures: every pattern or
// symbol in its numbered cell, row by row, as the printed index lays them out,
// or every keyword of a keyword table beside the fill it stands for.
//
//     IndexSheet patterns <library.HxPat> <out.png> [per row] [dpi] [first] [last]
//     IndexSheet symbols <library.sym> <out.png> [per row] [dpi] [first] [last]
//     IndexSheet keywords <table.qdkey> <library.HxPat> <out.png> [dpi]
//
// The sheet is one page 8 inches wide and as tall as its cells need; empty
// patterns and symbols are skipped.

#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "resources/Key99.h"
#include "resources/PatIndexSheet.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/TypeDefs.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double PageInches = 8.0;
constexpr int LastNumber = kIndexLastNumber;

// The numbers a sheet shows.
struct NumberRange {
    int first = 1;
    int last = LastNumber;
};

QImage NewPage(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// The numbered cells of the printed index on one page as tall as they need.
QImage Sheet(const TIndexSheetItems &items, int perRow, int dpi)
{
    const int pageWidth = int(PageInches * dpi);
    const TIndexCellLayout cell(pageWidth, perRow, items.kind, IndexDigitSize(dpi));
    // As many cells as fit across, which is the count per row or a few more.
    const size_t across =
        std::max<size_t>(1, IndexPageCells(cell, pageWidth, cell.height, items.numbers.size()).size());
    const int rows = int((items.numbers.size() + across - 1) / across);
    const int pageHeight = std::max(1, rows * cell.height);
    QImage page = NewPage(pageWidth, pageHeight, dpi);
    PainterCanvas canvas(page);
    canvas.SetDpi(dpi, dpi);
    const std::vector<TRect> cells = IndexPageCells(cell, pageWidth, pageHeight, items.numbers.size());
    for (size_t i = 0; i < cells.size(); ++i)
        DrawIndexCell(canvas, cell, cells[i], items.numbers[i], items, dpi);
    return page;
}

QImage PatternSheet(const QString &libraryFile, int perRow, int dpi, NumberRange range)
{
    TPatternList library;
    library.LoadFromFile(libraryFile);
    return Sheet(PatternIndexItems(library, true, range.first, range.last), perRow, dpi);
}

QImage SymbolSheet(const QString &libraryFile, int perRow, int dpi, NumberRange range)
{
    TSymbolList library;
    library.LoadFromFile(libraryFile);
    return Sheet(SymbolIndexItems(library, true, range.first, range.last), perRow, dpi);
}

// One row per keyword: its name, then its fill over the entry's share of a swatch.
QImage KeywordSheet(const QString &tableFile, const QString &libraryFile, int dpi)
{
    TKeyList table;
    if (!table.LoadKeysFromFile(tableFile))
        throw Exception(QStringLiteral("%1 is not a keyword file").arg(tableFile));
    TPatternList library;
    library.LoadFromFile(libraryFile);
    const int pageWidth = int(PageInches * dpi);
    const int columnWidth = pageWidth / 2;
    const int rowHeight = dpi * 6 / 10;
    const int rowsPerColumn = (table.Count() + 1) / 2;
    QImage page = NewPage(pageWidth, std::max(1, rowsPerColumn * rowHeight), dpi);
    PainterCanvas canvas(page);
    canvas.SetDpi(dpi, dpi);
    for (int i = 0; i < table.Count(); ++i) {
        const TKeyPattern &entry = *table.Items(i);
        const int left = (i / rowsPerColumn) * columnWidth;
        const int top = (i % rowsPerColumn) * rowHeight;
        UseIndexLabelFont(canvas);
        TRect label = Rect(left + dpi / 20, top, left + columnWidth * 2 / 5, top + rowHeight);
        canvas.DrawText(Format("%s (%d)", {entry.Name, entry.Index}), label, DT_VCENTER | DT_SINGLELINE);
        const int swatchLeft = left + columnWidth * 2 / 5;
        const int swatchWidth = (columnWidth - columnWidth * 2 / 5 - dpi / 10) * entry.PercentWidth / 100;
        const TRect swatch = Rect(swatchLeft, top + dpi / 20, swatchLeft + swatchWidth, top + rowHeight - dpi / 20);
        library.Draw_Pattern(canvas, entry.GetPatternRec(), swatch, entry.Border, true, dpi, dpi);
    }
    return page;
}

int Argument(int argc, char **argv, int index, int fallback)
{
    return index < argc ? std::max(1, std::atoi(argv[index])) : fallback;
}

int Usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s patterns <library.HxPat> <out.png> [per row] [dpi] [first] [last]\n"
                 "       %s symbols <library.sym> <out.png> [per row] [dpi] [first] [last]\n"
                 "       %s keywords <table.qdkey> <library.HxPat> <out.png> [dpi]\n",
                 program, program, program);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc < 4)
        return Usage(argv[0]);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    try {
        QImage sheet;
        QString out;
        const NumberRange range{std::min(Argument(argc, argv, 6, 1), LastNumber),
                                std::min(Argument(argc, argv, 7, LastNumber), LastNumber)};
        if (mode == QLatin1String("patterns")) {
            sheet = PatternSheet(QString::fromLocal8Bit(argv[2]), Argument(argc, argv, 4, 10),
                                 Argument(argc, argv, 5, 150), range);
            out = QString::fromLocal8Bit(argv[3]);
        } else if (mode == QLatin1String("symbols")) {
            sheet = SymbolSheet(QString::fromLocal8Bit(argv[2]), Argument(argc, argv, 4, 20),
                                Argument(argc, argv, 5, 150), range);
            out = QString::fromLocal8Bit(argv[3]);
        } else if (mode == QLatin1String("keywords") && argc >= 5) {
            sheet = KeywordSheet(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                 Argument(argc, argv, 5, 150));
            out = QString::fromLocal8Bit(argv[4]);
        } else {
            return Usage(argv[0]);
        }
        if (!sheet.save(out, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
