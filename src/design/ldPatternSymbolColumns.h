#pragma once
// Body columns whose look comes entirely from their data: the pattern
// percentages of a percentage table (the components' keyword patterns side by
// side, each as wide as its share) and the symbols of a symbol table. The
// design item holds only the table's name, its place and a frame flag, and
// keeps no group.

#include "design/ldBodyObjs.h"
#include "resources/XmlHelpers.h"

// "PATTERN" in the body section.
class TldPatternPercent : public TldBody {
public:
    TldPatternPercent(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    // Three stripes of the stock patterns.
    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
};

// "SYMBOL" in the body section.
class TldSymbolColumn : public TldBody {
public:
    TldSymbolColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);

    // A crossed yellow circle.
    void Draw(Canvas &ACanvas, const TRect &R) override;
    bool SaveToXML(XmlElement inode) const override;
    bool LoadFromXML(XmlElement inode) override;

    bool Border = true;
};
