#pragma once
// The cross-plot column (two curves in one column, each filled from a column
// edge, with a third fill where the fills overlap) and the horizontal line
// column (lines across the column at a fixed interval or from data rows).
//
// The cross plot's automatic ranges are not stored: they are worked out again
// from the curves' records when a column is loaded.

#include "design/ldTypes.h"
#include "log/QDBody.h"
#include "resources/GridSettings.h"

class TQDCrossFill : public TQDBodyRect {
public:
    static constexpr int CurveRecordBytes = 16;  // Depth, Value

    TQDCrossFill();
    QString ClassName() const override { return QStringLiteral("TQDCrossFill"); }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // DataMin_n and DataMax_n as the compiler leaves them: the range of the
    // present values of each curve, widened for an automatic scale.
    void UpdateDataRanges();

    bool Grid_On_Top = false;
    THorzGrid HorzGrid;
    TVertGrid VertGrid;

    QByteArray Data1;
    QString EntName_1;
    bool MinLeft1 = false;
    double MinVal1 = 0.0;
    double MaxVal1 = 0.0;
    bool Linear_1 = false;
    bool PlotLine_1 = false;
    TPen Pen_1;
    TBrushStyle BrushStyle_1 = bsSolid;
    TColor BrushColor_1 = clWhite;
    bool FillLeft2Right_1 = false;
    TScaleStyle ScaleStyle_1 = ssManual;
    double DataMin_1 = 0.0;
    double DataMax_1 = 0.0;

    QByteArray Data2;
    QString EntName_2;
    bool MinLeft2 = false;
    double MinVal2 = 0.0;
    double MaxVal2 = 0.0;
    bool Linear_2 = false;
    bool PlotLine_2 = false;
    TPen Pen_2;
    TBrushStyle BrushStyle_2 = bsSolid;
    TColor BrushColor_2 = clWhite;
    bool FillLeft2Right_2 = false;
    TScaleStyle ScaleStyle_2 = ssManual;
    double DataMin_2 = 0.0;
    double DataMax_2 = 0.0;

protected:
    void DataLoaded() override { UpdateDataRanges(); }
};

class TQDHorzLIne : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;  // depth at the left edge, depth at the right edge

    TQDHorzLIne();
    QString ClassName() const override { return QStringLiteral("TQDHorzLIne"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    bool AutoInterval = false;
    double Interval = 0.0;
    double LineAmp = 0.0;
};
