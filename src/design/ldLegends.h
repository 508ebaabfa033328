#pragma once
// The legends of the title page, headers and footers: the value legend of a
// body column (two titles, the column's minimum and maximum, and a sample of
// its line, symbols or bar), the pattern legend and the symbol legend (tables
// of samples with captions). The table legends measure themselves while they
// draw, so that their dialogs can fit the item to them (AutomaticSize).

#include "design/ldBaseObj.h"
#include "resources/XmlHelpers.h"

#include <vector>

// "HEADER_LEGEND": names a curve, bar graph or cross plot by EntName.
class TldLegend : public TldBase {
public:
    TldLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    // "Legend" followed by the base hint.
    QString BuildHint() override;
    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    // The body column the legend names (the first curve, bar graph or cross
    // plot of that name on the body surface), or nullptr.
    TldBase *LinkedColumn() const;

    bool Border = true;
    QString Title1;
    QString Title2;
    int Decimals = 1;  // of the minimum and maximum texts
    TFont Font1;
    TFont Font2;
    TFont FontMM;
    bool Graphic = true;  // a sample of the column's line, symbols or bar
    bool Linked = true;   // in the design window the legend spans its column
};

// What the pattern and symbol legends share: the table layout, its
// measuring and its element; Row is TPatLegend or TSymLegend.
template <class Row>
class TldTableLegend : public TldBase {
public:
    TldTableLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID, DesignType kind, const char *tag,
                   const char *title);

    void Draw(Canvas &ACanvas, const TRect &r) override;
    bool SaveToXML(XmlElement inode) const override;
    // The element's ITEM rows replace the table (reading into an existing
    // item, as undo and paste do, never adds to the rows it had).
    bool LoadFromXML(XmlElement inode) override;

    // Sizes the item to what the last drawing measured.
    void AutomaticSize();
    int LegendWidth() const { return m_legendWidth; }
    int LegendHeight() const { return m_legendHeight; }

    QString Title;
    TFont TitleFont;
    bool Frame = true;
    TRect Margins{100, 100, 100, 100};  // design units inside the outline: left, top, right, bottom
    TFont Font;                         // the captions
    int Columns = 1;                    // entries per row; a value below 1 lays out as 1
    int ColumnMargin = 100;
    int RowHeight = 250;
    int RowMargin = 50;
    std::vector<Row> Table;

private:
    const char *m_tag;
    int m_legendWidth = 0;
    int m_legendHeight = 0;
};

// "HEADER_PAT_LEGEND".
class TldPatternLegend : public TldTableLegend<TPatLegend> {
public:
    TldPatternLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);
    // "Pattern Legend" followed by the base hint.
    QString BuildHint() override;
};

// "HEADER_SYM_LEGEND".
class TldSymbolLegend : public TldTableLegend<TSymLegend> {
public:
    TldSymbolLegend(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);
    // "Symbol Legend" followed by the base hint.
    QString BuildHint() override;
};

extern template class TldTableLegend<TPatLegend>;
extern template class TldTableLegend<TSymLegend>;
