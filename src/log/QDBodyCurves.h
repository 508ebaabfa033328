#pragma once
// The curve column (point values drawn as a curve, with value wrapping and
// scale labels) and the bar graph column (interval values drawn as bars).
//
// Both map values through a scale that is manual, automatic (the data's
// range) or a table of depth ranges, linear or base-10 logarithmic. The
// automatic range is not stored in the file: it is worked out again from the
// records when a column is loaded, so a reloaded log draws like the original.
// A scale of no width (or a logarithmic one that does not lie above 0) is
// never divided by: values on it are drawn at the minimum edge.

#include "design/ldTypes.h"
#include "log/QDBody.h"
#include "platform/CacheLock.h"
#include "resources/GridSettings.h"

#include <vector>

// A curve or bar graph scale: its segments and the lookup of a depth.
struct TScaleSegments {
    std::vector<TScaleValue> Rows;
    // The first segment holding the depth (Base excluded unless
    // baseIncluded); segment 0 when none does.
    int IndexOf(double depth, bool baseIncluded) const;
};

class TQDCurve : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;  // Depth, Value

    TQDCurve();
    QString ClassName() const override { return QStringLiteral("TQDCurve"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // DataMin and DataMax as the compiler leaves them: the range of the present
    // values of the records, rounded for a true-depth curve and widened for an
    // automatic scale.
    void UpdateDataRange();
    // The scale segments for the context's depth range.
    TScaleSegments Segments(const TQDDraw &draw) const;

    double DataMin = 0.0;
    double DataMax = 0.0;
    QByteArray UserScale;  // TScaleValue rows
    bool LeftMin = false;
    double MinVal = 0.0;
    double MaxVal = 0.0;
    bool Linear = false;
    bool Grid_On_Top = false;
    THorzGrid HorzGrid;
    TVertGrid VertGrid;
    uint8_t WrapStyle = 0;  // 0 none, 1 truncate, 2 wrap, 3 wrap with a tenfold range
    uint8_t Style = 0;      // the renderer's style
    uint8_t Symbol_size = 0;
    int Symbol_num = 0;  // a TCurveSymbol; other values draw no symbol
    TColor Symbol_color = 0;
    TCurveLegend Legend;
    bool ValColor = false;
    TColor MinColor = 0;
    TColor MaxColor = 0;
    bool Vertical = false;
    bool FillLeft2Right = false;
    bool TrueDepth = false;
    bool VertDip = false;
    int Rounding = 0;
    TScaleStyle ScaleStyle = ssManual;
    bool BreakCurve = false;

protected:
    void DataLoaded() override { UpdateDataRange(); }

private:
    // Whether the record depths never decrease, remembered for the data it
    // was found for.
    bool SortedByDepth() const;

    mutable TCacheLock m_sortedLock;
    mutable const char *m_sortedData = nullptr;
    mutable qsizetype m_sortedSize = -1;
    mutable bool m_sorted = false;
};

class TQDHistogram : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 24;  // Top, Base, Value

    TQDHistogram();
    QString ClassName() const override { return QStringLiteral("TQDHistogram"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // DataMin and DataMax as the compiler leaves them: the range of the present
    // values, widened for an automatic scale.
    void UpdateDataRange();
    TScaleSegments Segments(const TQDDraw &draw) const;

    double DataMin = 0.0;
    double DataMax = 0.0;
    QByteArray UserScale;
    bool LeftMin = false;
    double minVal = 0.0;
    double maxVal = 0.0;
    bool linear = false;
    THorzGrid HorzGrid;
    TVertGrid VertGrid;
    bool Grid_On_Top = false;
    bool FillBG = false;
    TColor FillColor = 0;
    bool ValueColor = false;
    TColor minColor = 0;
    TColor maxColor = 0;
    bool OneColor = false;
    TScaleStyle ScaleStyle = ssManual;
    bool Truncate = false;

protected:
    void DataLoaded() override { UpdateDataRange(); }

private:
    // The bar's length in pixels over the width W; 0 on a scale of no width.
    int BarLength(double value, const TScaleValue &s, int W) const;
};

// The stored scale rows of a column.
std::vector<TScaleValue> ReadScaleRows(const QByteArray &table);
void AppendScaleRow(QByteArray &table, const TScaleValue &row);
// x of a value on the range lo..hi between xMin and xMax: xMin on a range of
// no width, or for a value a logarithmic range cannot place.
int MapToPixel(double value, double lo, double hi, bool linear, int xMin, int xMax);
