#pragma once
// The depth scale of the log body (an axis with major and minor ticks and
// labels of measured depth, elevation, or elevation and vertical depth along a
// deviated well's path) and the plain vertical body line.

#include "design/ldTypes.h"
#include "log/QDBody.h"

#include <memory>
#include <vector>

class TWorm;

// One tick: its label value and its depth.
struct TScaleTick {
    double Value = 0.0;
    double Depth = 0.0;
};

// One label a page shows: its depth, text, and whether it is pulled inside
// the body at the body's top and base.
struct TScaleLabel {
    double Depth = 0.0;
    QString Text;
    bool Adjust = false;
    int Drop = 0;  // pixels below its depth's row, for a base label hung below the base line
};

// Whether a scale of the style counts its depths along the well's survey.
bool IsSurveyStyle(TScaleBarType style);

class TQDScaleBar : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 24;  // Depth, Azimuth, Dip of a survey station

    TQDScaleBar();
    QString ClassName() const override { return QStringLiteral("TQDScaleBar"); }
    int RecordSize() const override { return RecordBytes; }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // Depth units per label unit.
    double LabelFactor() const;
    // The label text of a tick value.
    QString LabelText(double value) const;
    // The ticks of the current page (within the log's depth range); path is
    // the survey path of the survey styles, null for none. A tick interval
    // too fine for a page gives no ticks.
    std::vector<TScaleTick> MajorTicks(const TQDDraw &draw, const TWorm *path) const;
    std::vector<TScaleTick> MinorTicks(const TQDDraw &draw, const TWorm *path) const;
    // The survey path of the survey styles, null for the others or without
    // stations.
    std::unique_ptr<TWorm> SurveyPath(const TQDDraw &draw) const;
    // The labels the current page shows (canvas font set): its top and base
    // depth, then every n-th major tick from the page's first, thinned so
    // that no two touch. Ticks are drawn whether labelled or not.
    std::vector<TScaleLabel> PageLabels(TQDDraw &draw, const TWorm *path, const std::vector<TScaleTick> &ticks) const;
    // The label value at a depth (along the path when there is one).
    double ValueAt(const TWorm *path, double depth, double kb) const;
    // The text of a page's top or base label: up to two more decimals than
    // the scale's when the depth needs them.
    QString EdgeLabelText(double value) const;

    QString SurveyName;  // for the compiler; not stored
    TScaleBarType ScaleStyle = sbDepth;
    double MajTickLeft = 0.0;  // screen pixels from the axis, negative to the left
    double MajTickRight = 0.0;
    double MinTickLeft = 0.0;
    double MinTickRight = 0.0;
    double MajTickInc = 0.0;  // label units; 0 or less for none
    double MinTickInc = 0.0;
    bool PlotLabels = false;
    TLblLocation LblLocation = llLeft;
    int LblAngle = 0;  // only its sign counts
    bool LblAdjust = false;
    bool VertDip = false;
    TFont Font;
    int Decimals = 0;
    bool Convert = false;
    int ConvertIndex = 0;  // 1 feet to metres, 2 metres to feet, 3 custom
    double CustomValue = 0.0;
    bool HideAxis = false;  // draw the ticks and labels without the axis line

private:
    std::vector<TScaleTick> Ticks(const TQDDraw &draw, const TWorm *path, double inc, bool skipMajor) const;
};

class TQDVertLine : public TQDRectangle {
public:
    TQDVertLine();
    QString ClassName() const override { return QStringLiteral("TQDVertLine"); }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    bool OptionsDialog(TPoint) override { return false; }

    bool IgnoreMargins = false;  // run through the page's top and bottom margins
};
