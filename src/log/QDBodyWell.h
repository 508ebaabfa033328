#pragma once
// The well construction column: each construction interval as rectangles
// whose width follows its diameters, filled with its material keyword's
// pattern, and optionally the materials' descriptions beside the well, pushed
// down so that they never overlap, with leader lines and arrowheads.

#include "log/QDBody.h"
#include "log/UnplacedRecords.h"
#include "platform/CacheLock.h"

#include <utility>
#include <vector>

// One description being laid out, in device pixels.
struct TWellDesc {
    TWellDesc(const QString &aDescr, int aTop, int aBase, int arrowEnd)
        : descr(aDescr), Top(aTop), Base(aBase), AdjTop(aTop), AdjBase(aBase), Center((aTop + aBase) / 2),
          Arrow(arrowEnd)
    {
    }

    QString descr;
    int Top;
    int Base;
    int AdjTop;
    int AdjBase;
    int Center;
    int Arrow;
    int ht = 0;
    std::vector<int> LineBottoms;  // from the label's top
    int Record = -1;               // the record it describes
};

// Ascending centre, equal centres by ascending top.
bool WellDescBefore(const TWellDesc &a, const TWellDesc &b);

// Lays the sorted, measured (ht) descriptions out round their centres, gap
// pixels apart at least: one that would come closer to the one before starts
// that gap below its bottom, and the first does not start above bodyTop.
// Those that would then run past bodyBottom move up, with the ones above them
// as far as needed to keep the gap, but never above bodyTop (what still does
// not fit runs on past bodyBottom).
void LayOutWellDescriptions(std::vector<TWellDesc> &descriptions, int bodyTop, int bodyBottom, int gap);

// The depth a label stands for: the middle of its interval within the log.
double WellLabelDepth(const TQDDraw &draw, double top, double base);
// The rows of the part of an interval the log shows, which its label's
// arrow points at.
std::pair<int, int> ShownRows(const TQDDraw &draw, double top, double base);
// The lowest row a page's labels reach: its body's foot, and on the last
// page the log's base line.
int LabelFloor(const TQDDraw &draw, int bodyBottom);

class TQDWellColumn : public TQDBodyRect, public TPlacementReport {
public:
    // Top, base, inner diameter, outer diameter, offset.
    static constexpr int RecordBytes = 40;

    TQDWellColumn();
    QString ClassName() const override { return QStringLiteral("TQDWellColumn"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    TFont Font;
    double Diameter = 0.0;  // spans the well's whole drawing width
    double Margin = 0.0;    // inches
    bool PlotText = false;
    int Split = 0;  // percent of the width for the well when texts are drawn
    bool PlotLeaders = false;
    bool Arrows = false;

    // The records whose description no page shows whole: where the labels
    // of a page are taller together than its body, the lines that still run
    // past its foot are not drawn. Painted outputs leave out the labels the
    // reference device leaves out, so that every output shows the same ones.
    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    // Beside those, the labels of intervals wholly outside the log's depth
    // range.
    std::vector<TUnplacedGroup> UnplacedGroups(TQDDraw &draw) override;
    // An interval no page of the log shows.
    static bool OutsideTheLog(const TQDDraw &draw, double top, double base);
    int PlacedRecordCount() const override;
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int record) const override { return Records().Double(record, 8); }

private:
    // The description of record i, or empty when there is none to draw.
    QString Description(int i) const;
    // The records left out when every page is laid out on draw's device,
    // and on the reference device (kept while the log and the column hold),
    // with the row where each label drawn whole starts in the whole log's
    // rows of that device (NaN for the others).
    TReferenceLayout WholeLogLayout(TQDDraw &draw);
    std::vector<int> WholeLogUnplaced(TQDDraw &draw) { return WholeLogLayout(draw).Records; }
    TReferenceLayout ReferenceLayout(const TQDDraw &draw);
    std::vector<int> ReferenceUnplaced(const TQDDraw &draw) { return ReferenceLayout(draw).Records; }

    TReferenceRecords m_reference;
    // reference: the layout painted outputs show, scaled to the page; null
    // where the page lays its labels out itself.
    void DrawDescriptions(TQDDraw &draw, std::vector<TWellDesc> &descriptions, const TRect &textArea, int m,
                          const TReferenceLayout *reference);
};
