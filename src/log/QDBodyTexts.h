#pragma once
// Columns that write text beside depth intervals: one short value per
// interval at its middle (the numbers of a bar graph), one formatted text
// turned by a quarter turn to run along its interval, and one word-wrapped
// text in a box spanning its interval, pushed down so that boxes do not
// overlap.
//
// All three keep 16-byte records (top, base) with the text of record i in
// text line i.

#include "design/ldTypes.h"
#include "log/QDBody.h"

class TQDHistText : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;

    TQDHistText();
    QString ClassName() const override { return QStringLiteral("TQDHistText"); }
    int RecordSize() const override { return RecordBytes; }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    TFont Font;
    int Decimals = 0;  // what the compiler used; not used when drawing
    bool OpaqueBG = false;
    unsigned Align = 0;  // TA_LEFT or TA_RIGHT
};

class TQDVerticalText : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;

    TQDVerticalText();
    QString ClassName() const override { return QStringLiteral("TQDVerticalText"); }
    int RecordSize() const override { return RecordBytes; }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    TFont Font;
    bool Down = false;  // reads downward; otherwise upward
    bool Arrows = false;
    TArrowStyle ArrowStyle = asArrow;
};

// One interval text during layout, in device pixels.
struct TTextItem {
    TTextItem(const QString &text, int iTop, int iBase, int iTxtHt)
        : Text(text), Top(iTop), Base(iBase), AdjTop(iTop), AdjBase(iBase - iTop < iTxtHt ? iTop + iTxtHt : iBase),
          TxtHt(iTxtHt) {}

    QString Text;
    int Top;
    int Base;
    int AdjTop;
    int AdjBase;
    int TxtHt;
};

// Sorted by top (then base), each box starts no higher than where the one
// before it ends.
void OffsetTextItems(std::vector<TTextItem> &items);

class TQDIntervaltext : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;

    TQDIntervaltext();
    QString ClassName() const override { return QStringLiteral("TQDIntervaltext"); }
    int RecordSize() const override { return RecordBytes; }

    void Draw(TQDDraw &draw) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    TFont Font;
    uint8_t VAlign = 0;  // 0 top, 1 centre, 2 bottom
    uint8_t HAlign = 0;  // 0 left, 1 centre, 2 right
    bool SampleBox = false;
    double Margin = 0.0;  // inches
    bool AutoOffset = false;
};
