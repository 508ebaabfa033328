#pragma once
// The base of every compiled body column (lithology, curves, bar graphs,
// texts, symbols, pictures, well construction...): the column's rectangle on
// the page being drawn, its frame, its data as fixed-size records with paired
// text lines, the test of a depth interval against the page, the value and
// depth grids, and the label writer that keeps labels inside the page body.
//
// Records are little-endian and read at explicit offsets (never through a
// struct layout), one fixed size per class, laid end to end with no header. A
// value counts as present only when it is above -9.99999e26; the compiler
// writes -1e27 for an absent one. A trailing partial record is left out.
//
// The column classes live in the QDBody* units, one family per unit; all of
// them register through RegisterQDBodyClasses.

#include "log/QDDraw.h"
#include "log/QDPrimitives.h"
#include "platform/Encoding.h"  // SplitLines, JoinLines: the text list of the file

#include <QByteArray>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class TKeyPattern;
class THorzGrid;
class TVertGrid;
class TQDClassRegistry;

// The stored null value, and the test for a present value (NaN counts as absent).
inline constexpr double QDNull = -1e27;
inline bool IsPresent(double value)
{
    return value > -9.99999e26;
}

enum TCheckLimit { clInside, clTopCut, clBaseCut, clTopBaseCut, clOutside };

// One row of a value-scale table; 32 bytes when stored (Top, Base, Min, Max).
struct TScaleValue {
    double Top = 0.0;
    double Base = 0.0;
    double Min = 0.0;
    double Max = 0.0;

    static constexpr int RecordSize = 32;
    // Max - Min, or the difference of their base-10 logarithms.
    double Range(bool linear) const;
};

// Reading fixed-size records at explicit little-endian offsets.
class TRecordView {
public:
    TRecordView(const QByteArray &data, int recordSize)
        : m_data(data.constData()), m_count(recordSize > 0 ? int(data.size() / recordSize) : 0), m_size(recordSize)
    {
    }

    int Count() const { return m_count; }
    double Double(int record, int offset) const;
    int32_t Int32(int record, int offset) const;
    int64_t Int64(int record, int offset) const;
    // The record's bytes (record size of them).
    const char *Bytes(int record) const { return m_data + qsizetype(record) * m_size; }

private:
    const char *m_data;
    int m_count;
    int m_size;
};

// Appending record fields in the stored form.
void AppendDouble(QByteArray &data, double value);
void AppendInt32(QByteArray &data, int32_t value);
void AppendInt64(QByteArray &data, int64_t value);
void AppendDoubles(QByteArray &data, std::initializer_list<double> values);

// Calls fn(value) for value = first, first + step, ... while value <= last
// (each value computed from first, never accumulated). Nothing happens for a
// step that is not positive or so fine that a page would need more than
// MaxStepsPerPage values: such a request never hangs the drawing.
inline constexpr int MaxStepsPerPage = 100000;
template <class F>
void ForEachStep(double first, double last, double step, F fn)
{
    if (!(step > 0.0) || !std::isfinite(first) || !std::isfinite(last) || first > last)
        return;
    const double count = std::floor((last - first) / step) + 1.0;
    if (!(count <= MaxStepsPerPage))
        return;
    for (int i = 0; i < int(count); ++i)
        fn(first + i * step);
    // The last value may be lost to rounding of the division.
    const double next = first + int(count) * step;
    if (next <= last)
        fn(next);
}

// Hands the records that draw a curve on one page to feed, in record order
// (depth at offset 0): the last counted record above the page, then every
// counted record on the page, then the first counted record below it, where
// reading stops. The record above is fed only before another one, so the
// line of a curve that crosses the page without a record on it still crosses
// it. With sorted records (depths never decrease) reading starts at the page
// top, so a page costs only its own records.
void WalkCurvePage(const TRecordView &records, double pageTop, double pageBase, bool sorted,
                   const std::function<bool(int)> &counted, const std::function<void(int)> &feed);

// A pixel position worked out from data, kept well inside the coordinate range
// (and clear of the curve break marker) whatever the values are.
int ClampPixel(double value);

// Whether a point at this depth is drawn on the current page. Pages hold
// their depths as intervals are cut at page boundaries: from the page's top
// depth up to, but not including, its base depth, so a point exactly on a
// boundary belongs to the lower page; the page that reaches the log's base
// depth holds that depth too. Points outside the log's depth range are on no
// page.
bool PageHoldsPoint(const TQDDraw &draw, double depth);

// The lines of a block that a page shows whole: first and last line index
// (last < first when none) and how far the block moves down so that a line
// that began on the page above starts below the body top. A line that would
// cross the body bottom goes to the next page.
struct TBlockLines {
    int First = 0;
    int Last = -1;
    int Shift = 0;
    int ClipTop = 0;     // top of the first line shown, after the shift
    int ClipBottom = 0;  // bottom of the last line shown, after the shift
};
// blockTop is where the first line's ink begins: formatted text stands on
// its line bottoms, so its ink lies lower than the lines by the descent.
TBlockLines BlockLinesOnPage(int blockTop, const std::vector<int> &bottoms, int bodyTop, int bodyBottom, int gap);
// The same, where the page decides which lines it holds by the block's and
// the body's unrounded rows (exact*): the two pages of a break then decide
// alike whatever each one's rounding, so that a line by the break is drawn
// on one of them, never on both or neither. The rows drawn at are blockTop
// and bodyTop.
// exactBottoms, when given, are the line bottoms unrounded: a block laid out
// at another resolution and scaled to this page decides as it did there.
TBlockLines BlockLinesOnPage(int blockTop, double exactBlockTop, const std::vector<int> &bottoms, int bodyTop,
                             double exactBodyTop, double exactBodyBottom, int gap,
                             const std::vector<double> *exactBottoms = nullptr);

// A box moved (not cut) so that it lies inside the area. A box larger than
// the area keeps its top left.
TRect KeptInside(TRect box, const TRect &area);
// Whether a mark at this depth whose box spans the rows top to bottom shows
// on the current page. A mark's place is its data: it is drawn where its
// depth is, on every page whose data rows its box reaches (cut there by the
// body), and never moved. Marks outside the log's depth range show nowhere.
bool PageShowsMark(const TQDDraw &draw, double depth, int top, int bottom);
// The rows of the body that hold data (the body above the log's base depth,
// that row included) between the columns left and right.
TRect DataBodyRect(const TQDDraw &draw, int left, int right);

// The entry of a keyword in the context's keyword table (letter case
// ignored); null when the table lacks it or there is no table.
const TKeyPattern *FindKeyword(const TQDDraw &draw, const QString &keyword);
// A keyword entry's fill pattern, density and line width scaled to the device.
Pattern_Rec KeywordPattern(const TQDDraw &draw, const TKeyPattern &entry);
// Fills rect with a library pattern, clipped to rect (the canvas clip region
// is kept); nothing without a pattern library.
void DrawLibraryPattern(TQDDraw &draw, const Pattern_Rec &pattern, const TRect &rect, bool border);
// The pen of a contact line: its text form, or a solid black line of width 1
// for an empty text; the width scaled to the device. Answers the wave amplitude.
double SelectContactPen(TQDDraw &draw, const QString &lineText);

// Formatted text drawn (or with calculate only measured) in rect: DrawHtml,
// except that a text that does not parse draws nothing and answers rect.Top
// instead of failing the page.
int DrawFormatted(Canvas &canvas, const QString &text, const TRect &rect, bool autoWrap, int alignment, bool calculate,
                  std::vector<int> *lineBottoms = nullptr);

// The widest line and the summed line heights of formatted text laid out
// without wrapping on the canvas; 0 x 0 for a text that does not parse.
TSize MeasureFormatted(Canvas &canvas, const QString &text);

// Line i of a list, empty when there is no such line.
inline QString TextLineOf(const QStringList &lines, qsizetype i)
{
    return i >= 0 && i < lines.size() ? lines[i] : QString();
}

class TQDBodyRect : public TQDRectangle {
public:
    TQDBodyRect();

    // Draws the frame, then hands the column its rectangle on the page drawn
    // (DrawColumn), which the column may narrow for its own content.
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    // Reads the properties, then lets the column rebuild what the file does
    // not carry (DataLoaded).
    bool Load(TQDReader &reader) override;
    bool OptionsDialog(TPoint) override { return false; }

    TCheckLimit CheckLimits(double top, double base, const TQDDraw &draw) const;
    // The value-axis grid (vertical lines) across r, clipped to the base depth.
    void DrawHorzGrid(TQDDraw &draw, const THorzGrid &grid, double minVal, double maxVal, bool lft2Rt);
    // The depth grid (horizontal lines) across r, under the caller's clip.
    void DrawVertGrid(TQDDraw &draw, const TVertGrid &grid);
    // The rows a label of height h (its length when rotated) covers when
    // DrawTextAligned puts it at row y; Shown false when it lies off the body.
    struct TLabelRows {
        int Top = 0;
        int Bottom = 0;
        int Centre = 0;
        bool Shown = false;
    };
    static TLabelRows AlignedLabelRows(const TQDDraw &draw, int y, int h, bool adjustVPos);
    // One label at (x, y) with the canvas font; align: TA_ flags.
    void DrawTextAligned(TQDDraw &draw, int x, int y, TTextAngle angle, unsigned align, bool adjustVPos,
                         const QString &text);

    // The column on the page the context draws, in pixels, right of the frame
    // line when it has one. Worked out from the context at every call, never
    // kept: pages drawn at once on several threads share the column, and it
    // reads the same before, during and after the column's Draw.
    TRect ColumnRect(const TQDDraw &draw) const;

    // The bytes of one record; 0 for a column without records.
    virtual int RecordSize() const { return 0; }
    TRecordView Records() const { return TRecordView(Data, RecordSize()); }
    // Text line i, empty when there is no such line.
    QString TextLine(qsizetype i) const { return TextLineOf(DText, i); }
    // The text lines of every record on one text line: line breaks inside a
    // text would split it in the file and shift every later record's text, so
    // they become spaces.
    void AddTextLine(const QString &text);

    bool Border = false;      // draw the column frame
    bool DrawTopBase = true;  // with Border, also its top and base lines
    double DataTop = 1e27;    // the data's depth range, kept while compiling
    double DataBase = -1e27;
    QByteArray Data;
    QStringList DText;

protected:
    // Called after a load: rebuild what the stored records determine but the
    // file does not carry (automatic scale ranges and the like).
    virtual void DataLoaded() {}
    // The column's content on the page drawn, after its frame. r starts as
    // ColumnRect(draw) and is the column's own to narrow or move.
    virtual void DrawColumn(TQDDraw &draw, TRect &r);

private:
    // The column's outline on the page, the frame line included.
    TRect FrameRect(const TQDDraw &draw) const;
};

void RegisterQDBodyClasses(TQDClassRegistry &registry);
