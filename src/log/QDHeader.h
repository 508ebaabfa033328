#pragma once
// The compiled objects of the title page, the two headers and the two footers.
//
// Each keeps its rectangle in units relative to the top-left corner of its own
// section, exactly as its design item, and its section in LocID. TQDHeader
// places that rectangle on the page being drawn: headers and the title page by
// the page's top-left corner, footers also by the page's footer position; a
// footer that continues from the previous page of a continuous log is clipped
// to the part below the body top.

#include "log/QDPrimitives.h"

#include <QImage>
#include <QRegion>

#include <optional>

class TQDHeader : public TQDRectangle {
public:
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // r is the object's rectangle in pixels (without scroll offsets); the
    // result is its place on the current page. A continued footer selects its
    // clip region (noted in the context) until UnSelectFooterRgn.
    TRect AdjustRect(TQDDraw &draw, const TRect &r);
    void UnSelectFooterRgn(TQDDraw &draw);

protected:
    // Where this object lies on the current page, in pixels.
    TRect PageRect(TQDDraw &draw);
};

class TQDHeaderRectangle : public TQDHeader {
public:
    TQDHeaderRectangle();
    QString ClassName() const override { return QStringLiteral("TQDHeaderRectangle"); }
    void Draw(TQDDraw &draw) override;
};

// A line from the rectangle's (Left, Top) to its (Right, Bottom); Top may lie
// below Bottom.
class TQDHeaderLine : public TQDHeaderRectangle {
public:
    TQDHeaderLine();
    QString ClassName() const override { return QStringLiteral("TQDHeaderLine"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    bool TopLeft = false;  // carried from the design line; drawing does not need it
};

// A raster picture stretched into the rectangle, stored in BMP form.
class TQDPicture : public TQDHeaderRectangle {
public:
    TQDPicture();
    QString ClassName() const override { return QStringLiteral("TQDPicture"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    QImage Picture;
    bool Stretch = false;        // carried from the design item
    double WHAspectRatio = 0.0;  // carried from the design item
};

// A library symbol in the pen's colour (a raster symbol on the brush colour).
class TQDHeaderSymbol : public TQDHeaderRectangle {
public:
    TQDHeaderSymbol();
    QString ClassName() const override { return QStringLiteral("TQDHeaderSymbol"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;
    // The symbol's text form ('/' delimiter) that the symbol library draws.
    QString SymbolText() const;

    bool Frame = false;
    int SymIndex = 0;
    bool SymBmp = false;

private:
    // This class's stored properties in file order, for saving and loading alike.
    template <class Io>
    void StoredProperties(Io &io);
};

// A library pattern filling the rectangle.
class TQDPattern : public TQDHeaderRectangle {
public:
    TQDPattern();
    QString ClassName() const override { return QStringLiteral("TQDPattern"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    bool Frame = false;
    int PatIndex = 0;
    double PatDensity = 0.0;
    int PatLineWidth = 0;
    TColor Foreground = clBlack;
    TColor Background = clWhite;

private:
    // This class's stored properties in file order, for saving and loading alike.
    template <class Io>
    void StoredProperties(Io &io);
};
