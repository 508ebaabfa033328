#pragma once
// The legends of the title page, headers and footers: the legend of a curve
// or bar-graph column (titles, the scale ends and a sample), and the titled
// tables of pattern swatches or symbols with captions.

#include "log/QDHeader.h"
#include "resources/DrawingTools.h"
#include "resources/XmlHelpers.h"

#include <QString>

#include <vector>

class TQDLegend : public TQDHeaderRectangle {
public:
    TQDLegend();
    QString ClassName() const override { return QStringLiteral("TQDLegend"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The scale-end texts as written at the left and at the right.
    QString LeftText() const;
    QString RightText() const;

    DesignType PType = ldCurve;  // ldHistogram: a bar sample; any other kind a curve sample
    bool MinLeft = true;
    double min = 0.0;
    double max = 0.0;
    TColor MinColor = clBlack;
    TColor MaxColor = clBlack;
    bool Border = false;
    QString Title1;
    QString Title2;
    int Decimals = 0;
    TFont Font1;
    TFont Font2;
    TFont FontMM;
    bool Graphic = false;
    // The sample's settings, copied from the column by the compiler. A log
    // saved without them loads with these defaults: a plain line, a solid black bar.
    TCurveSymbol Symbol = csSqSolid;
    TColor SymbolColor = clBlack;
    uint8_t SymbolSize = 0;  // percent of the legend's width
    TBrushStyle BarBrushStyle = bsSolid;
    TColor BarBrushColor = clBlack;
    uint8_t Style = 0;  // 0 line, 1 line and symbol, 2 symbol, 3 block, 4 filled, 5 filled and symbol
    bool ValColor = false;

private:
    void DrawBarSample(TQDDraw &draw, int xl, int xr, int y, int h, int m);
    void DrawCurveSample(TQDDraw &draw, const TRect &r, int xl, int xr, int y, int m);
    // This class's stored properties in file order, for saving and loading alike.
    template <class Io>
    void StoredProperties(Io &io);
};

// What the pattern and symbol legends share: a title, margins, a caption font
// and a table of rows laid out in a fixed number of columns. Rows and columns
// beyond the box are drawn where they fall.
class TQDTableLegend : public TQDHeaderRectangle {
public:
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    bool Frame = false;  // a border in the pen's colour
    QString Title;
    TFont TitleFont;
    TRect Margins;  // insets in units: left, top, right, bottom
    TFont LegFont;
    int Columns = 1;       // entries per row; below 1 counts as 1
    int ColumnMargin = 0;  // units
    int RowHeight = 0;     // units
    int RowMargin = 0;     // units

    virtual int EntryCount() const = 0;
    virtual QString Caption(int entry) const = 0;

protected:
    // Draws the swatch of one entry into its box.
    virtual void DrawEntry(TQDDraw &draw, int entry, const TRect &box) = 0;
    virtual void SaveEntries(TQDWriter &writer) const = 0;

private:
    // This class's stored properties in file order, for saving and loading alike.
    template <class Io>
    void StoredProperties(Io &io);
};

class TQDPatternLegend : public TQDTableLegend {
public:
    TQDPatternLegend();
    QString ClassName() const override { return QStringLiteral("TQDPatternLegend"); }
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    int EntryCount() const override { return int(Table.size()); }
    QString Caption(int entry) const override { return Table[size_t(entry)].Caption; }

    std::vector<TPatLegend> Table;

protected:
    void DrawEntry(TQDDraw &draw, int entry, const TRect &box) override;
    void SaveEntries(TQDWriter &writer) const override;
};

class TQDSymbolLegend : public TQDTableLegend {
public:
    TQDSymbolLegend();
    QString ClassName() const override { return QStringLiteral("TQDSymbolLegend"); }
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    int EntryCount() const override { return int(Table.size()); }
    QString Caption(int entry) const override { return Table[size_t(entry)].Caption; }

    std::vector<TSymLegend> Table;

protected:
    void DrawEntry(TQDDraw &draw, int entry, const TRect &box) override;
    void SaveEntries(TQDWriter &writer) const override;
};
