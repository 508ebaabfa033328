#pragma once
// Columns that fill depth intervals with the library patterns their keywords
// name in the keyword table: the lithology pattern column (one pattern per
// interval, a contact line at its top, optionally limited to the area under a
// profile curve), the fill column (a share of the width per keyword, or a
// plain brush fill for keywords not in the table) and the percentage column
// (side-by-side patterns in proportion to percentages).

#include "log/QDBody.h"

class TQDLithologyPattern : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 24;         // Top, Base, Opt
    static constexpr int ProfileRecordBytes = 16;  // Depth, Value

    TQDLithologyPattern();
    QString ClassName() const override { return QStringLiteral("TQDLithologyPattern"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    bool Profile = false;
    QString ProfileName;
    double ProfileLeftVal = 0.0;
    double ProfileRightVal = 0.0;
    bool ProfileLeft2Right = false;
    QByteArray ProfileStream;
    QStringList Contacts;  // the contact line at each interval's top (LType text)

private:
    // The profile points of the current page in pixels; empty without a
    // usable profile (none, or a profile scale of no width).
    std::vector<TPoint> ProfilePoints(const TQDDraw &draw) const;
};

class TQDFillColumn : public TQDBodyRect {
public:
    static constexpr int RecordBytes = 16;  // Top, Base

    TQDFillColumn();
    QString ClassName() const override { return QStringLiteral("TQDFillColumn"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
};

class TQDPercent : public TQDBodyRect {
public:
    TQDPercent();
    QString ClassName() const override { return QStringLiteral("TQDPercent"); }
    // Top, Base, then one percentage per name.
    int RecordSize() const override { return 16 + 8 * int(Names.size()); }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    QStringList Names;  // the keywords of the percentage columns, in order
};
