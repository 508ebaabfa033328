#pragma once
// The body columns of a lithology table: the pattern column (each interval
// filled with its keyword's pattern, optionally cut by a profile curve) and
// the description column (each interval's keyword and description, optionally
// with its top, base and thickness). Neither keeps a group.

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"

// "LITHOLOGY".
class TldLithology : public TldBody {
public:
    TldLithology(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
    bool Profile = false;  // the fill is cut by the curve ProfileName
    QString ProfileName;
    double ProfileLeftVal = 0.0;     // curve value at the left edge
    double ProfileRightVal = 100.0;  // curve value at the right edge
    bool ProfileLeft2Right = true;   // fill from left to right
};

// "DESCRIPTION".
class TldDescription : public TldBody {
public:
    TldDescription(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    // The sample text the column shows, built from its formatting settings.
    QString SampleText() const;

    bool Border = true;
    TFont Font;
    unsigned Alignment = 0;  // text-drawing flags: 0 left, 1 centre, 2 right
    double Margin = 0.0;
    bool AutoOffset = true;
    bool MoveUp = false;
    bool PlotKeyword = true;
    bool PlotKeywordColon = true;
    bool PlotDescription = true;
    bool DrawLines = true;
    bool PlotParens = false;
    bool Elevation = false;
    bool Thickness = false;
    bool UseThickPrefix = false;
    bool NewLine = false;
    bool IntTop = false;
    bool IntBase = false;
    QString IntPrefix = QStringLiteral("(");
    QString IntSeparator = QStringLiteral(",");
    QString IntPostfix = QStringLiteral(")");
    QString ThickPrefix = QStringLiteral(":");
    int IntDecimals = 0;
    bool TrailingZeros = false;
    bool IntThousands = true;
    TFontStyles KeyFontStyle;  // bold, italic and underline of the keyword
};
