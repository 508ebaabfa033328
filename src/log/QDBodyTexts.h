#pragma once
// Columns that write text beside depth intervals: one short value per
// interval at its middle (the numbers of a bar graph), one formatted text
// turned by a quarter turn to run along its interval, and one word-wrapped
// text in a box spanning its interval, pushed down so that boxes do not
// overlap.
//
// All three keep 16-byte records (top, base) with the text of record i in
// text line i.

#include "design/ldTypes.h"
#include "log/QDBody.h"
#include "log/UnplacedRecords.h"
#include "platform/CacheLock.h"

class TQDHistText : public TQDBodyRect, public TPlacementReport {
public:
    static constexpr int RecordBytes = 16;

    TQDHistText();
    QString ClassName() const override { return QStringLiteral("TQDHistText"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The values thinned where they would run into the last one kept above
    // them on their page (the page's first is kept) or left out where a page's body is
    // lower than a line. Painted outputs leave out those the reference
    // device leaves out.
    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    // Beside those thinned: values of rows without a base, values wholly
    // outside the log's depth range, and values whose row a later test's
    // bar draws over (a re-test of the same depths): printed there, they
    // would read as that bar's.
    std::vector<TUnplacedGroup> UnplacedGroups(TQDDraw &draw) override;
    int PlacedRecordCount() const override { return int(std::min<qsizetype>(Records().Count(), DText.size())); }
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int record) const override { return Records().Double(record, 8); }

    TFont Font;
    int Decimals = 0;  // what the compiler used; not used when drawing
    bool OpaqueBG = false;
    unsigned Align = 0;  // TA_LEFT or TA_RIGHT

    // The depth a value is printed at: the middle of its interval as the
    // log's depth range cuts it.
    static double ValueDepth(const TQDDraw &draw, double top, double base);

private:
    // Why a record's value has no row of its own on any page.
    enum class TLeftOut { None, NoBase, OutsideLog, UnderLaterBar };
    // Per record, before any thinning.
    std::vector<TLeftOut> LeftOutReasons(const TQDDraw &draw) const;

    // A value the current page holds and the row its line starts on.
    struct TValueRow {
        int Record = 0;
        int Top = 0;
    };
    // The values of the current page in page order, each a line of h rows
    // inside area; those listed in tooLow have a page whose body is lower
    // than the line.
    std::vector<TValueRow> PageValues(TQDDraw &draw, const TRect &area, int h, const std::vector<TLeftOut> &leftOut,
                                      std::vector<int> *tooLow) const;
    // Of a page's values, the ones that would run into the last one kept.
    static std::vector<int> Thinned(const std::vector<TValueRow> &values, int h, int pad);
    // The records left out when every page is laid out on draw's device.
    std::vector<int> ThinnedOnDevice(TQDDraw &draw);
    std::vector<int> ReferenceThinned(const TQDDraw &draw);

    TReferenceRecords m_reference;
};

class TQDVerticalText : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;

    TQDVerticalText();
    QString ClassName() const override { return QStringLiteral("TQDVerticalText"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    TFont Font;
    bool Down = false;  // reads downward; otherwise upward
    bool Arrows = false;
    TArrowStyle ArrowStyle = asArrow;
};

// One interval text during layout, in device pixels.
struct TTextItem {
    TTextItem(const QString &text, int iTop, int iBase, int iTxtHt)
        : Text(text), Top(iTop), Base(iBase), AdjTop(iTop), AdjBase(iBase - iTop < iTxtHt ? iTop + iTxtHt : iBase),
          TxtHt(iTxtHt)
    {
    }

    QString Text;
    int Top;
    int Base;
    int AdjTop;
    int AdjBase;
    int TxtHt;
    // The interval's depths: texts are ordered down the log by them, not by
    // their rounded rows, so that every output and resolution takes them in
    // one order.
    double TopDepth = 0.0;
    double BaseDepth = 0.0;
    int Record = 0;
    int Height = 0;            // the text's lines, without the gap below them
    std::vector<int> Bottoms;  // bottom of every line, from the text's top
    bool Blank = false;        // nothing to show
    TRect Box;                 // where the text is drawn, its first line at the top
    bool Placed = true;        // false: no room of its own, not drawn
    int BreakShift = 0;        // how far a page break moves its lines down
    // The page's unrounded row of the log's top less its row, which every
    // row of the layout is counted from: which lines of a text a page holds
    // is decided on unrounded rows, alike on both pages of a break whatever
    // each one's rounding.
    double Unrounded = 0.0;
};

// Sorted down the log by depth (then by row, top before base), each box
// starts no higher than where the one before it ends.
void OffsetTextItems(std::vector<TTextItem> &items);
// The margin between a text and its box, at the top and at the bottom: what
// the box can spare beside the text, up to the column's margin, so that a
// text taller than its box starts at the box, never below it.
int TextInset(int boxTop, int boxBottom, int height, int margin);
// A text, without the offset, is drawn from its interval's top down as far
// as it needs: one its interval (less the inset) does not hold is placed
// when it ends above the next text's top and the log's last row, and left
// out (and named) when it would overrun either.
void KeepTallTextsClearOfTheNext(std::vector<TTextItem> &items, int margin, int lastRow);
// Texts are never drawn into one another: in depth order, a text (placed so
// far) whose box starts above the end of the last text kept is not placed.
void ThinTextItems(std::vector<TTextItem> &items);
// How far the lines of a text move down when one of them would cross one of
// the page breaks (rows): they start a gap below the next page's top. ink:
// how far the text's ink lies below its lines.
int BreakShift(const TTextItem &item, const std::vector<int> &breakRows, int ink, int gap);

class TQDIntervaltext : public TQDBodyRect, public TPlacementReport {
public:
    static constexpr int RecordBytes = 16;

    TQDIntervaltext();
    QString ClassName() const override { return QStringLiteral("TQDIntervaltext"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    TFont Font;
    uint8_t VAlign = 0;  // 0 top, 1 centre, 2 bottom
    uint8_t HAlign = 0;  // 0 left, 1 centre, 2 right
    bool SampleBox = false;
    double Margin = 0.0;  // inches
    bool AutoOffset = false;

    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    int PlacedRecordCount() const override { return int(std::min<qsizetype>(Records().Count(), DText.size())); }
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int record) const override { return Records().Double(record, 8); }

private:
    // Every text measured, offset (with AutoOffset), aligned in its box and
    // thinned, in depth order; r is the
    // text area. On a painted canvas which texts are placed is decided once
    // for every output, on the reference device (ReferenceUnplaced).
    std::vector<TTextItem> LayOut(TQDDraw &draw, const TRect &r);
    std::vector<TTextItem> LayOutHere(TQDDraw &draw, const TRect &r);
    // The records no painted output places, laid out over the whole log on
    // the reference device; kept while the log's geometry and the column's
    // width and font hold.
    std::vector<int> ReferenceUnplaced(const TQDDraw &draw);
    // The records left out when the whole log is laid out on draw's device.
    std::vector<int> WholeLogUnplaced(TQDDraw &draw);

    TReferenceRecords m_reference;
    // The placed texts of the page, whole lines only, in depth order.
    void DrawTexts(TQDDraw &draw, const TRect &r, const std::vector<TTextItem> &items, int yEnd, int gap);
};
