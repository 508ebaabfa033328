#pragma once
// The texts and notes of the title page, headers and footers.
//
// A static text is one line at its anchor (the top-left corner of its
// rectangle), optionally rotated and on a filled background; its macros ('#'
// and a letter) are replaced by values of the page and the log at every
// drawing. An edit text is drawn as it is. A note is a box of formatted text
// (the HTML subset) with margins, border, fill and a rotation in quarter turns.

#include "log/QDHeader.h"
#include "resources/XmlHelpers.h"

#include <QString>

class TQDStaticText : public TQDHeader {
public:
    TQDStaticText();
    QString ClassName() const override { return QStringLiteral("TQDStaticText"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The text as drawn on the context's current page.
    virtual QString DrawnText(const TQDDraw &draw) const;

    // 1 centred on the anchor, 2 right end at the anchor (wins over 1), 8
    // bottom at the anchor; otherwise the top-left corner is at the anchor.
    int TextAlign = 0;
    int Angle = 0;  // degrees, counter-clockwise
    QString Text;
    TFont Font;

private:
    // This class's stored properties in file order, for saving and loading alike.
    template <class Io>
    void StoredProperties(Io &io);
};

class TQDEditText : public TQDStaticText {
public:
    TQDEditText();
    QString ClassName() const override { return QStringLiteral("TQDEditText"); }
    QString DrawnText(const TQDDraw &) const override { return Text; }
};

// Replaces the macros of a static text: #D date, #E total depth, #F data
// source, #K and #Z collar elevation, #N data name, #P page number, #T page
// count, #X and #Y coordinates (letters in either case).
QString ExpandTextMacros(const QString &text, const TQDDraw &draw);

class TQDStaticNote : public TQDHeaderRectangle {
public:
    TQDStaticNote();
    QString ClassName() const override { return QStringLiteral("TQDStaticNote"); }
    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    int TextAlign = 0;  // 0 left, 1 centre, 2 right
    TFont Font;         // the formatted text's base font
    TNoteOptionsSet Options;
    TNoteRotate Angle = nr0;
    QString Text;
    TRect Margins;                // insets in units: left, top, right, bottom
    TColor Foreground = clBlack;  // border
    TColor Background = clWhite;  // fill

private:
    void DrawFrame(Canvas &canvas, const TRect &frame, const TQDDraw &draw) const;
    void DrawText(Canvas &canvas, const TRect &frame, const TQDDraw &draw) const;
    // This class's stored properties in file order, for saving and loading alike.
    template <class Io>
    void StoredProperties(Io &io);
};

class TQDEditNote : public TQDStaticNote {
public:
    TQDEditNote();
    QString ClassName() const override { return QStringLiteral("TQDEditNote"); }
};
