#pragma once
// Columns that place one item per record: formatted text at a point depth,
// a library symbol at a point depth or over an interval, and a raster
// picture over an interval (read from its file when drawn, or kept in the
// column).

#include "log/QDBody.h"
#include "log/UnplacedRecords.h"
#include "platform/CacheLock.h"

#include <QByteArray>
#include <QImage>
#include <QSet>

class TQDTextColumn : public TQDBodyRect, public TPlacementReport {
public:
    static constexpr int RecordBytes = 8;  // Depth

    TQDTextColumn();
    QString ClassName() const override { return QStringLiteral("TQDTextColumn"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The texts left out because they would run into the one above them
    // (the first of each page is always kept), or because their page's body
    // has no room for them. Painted outputs leave out those the reference
    // device leaves out.
    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    // The two reasons apart: running into the text above, and no room on
    // the page.
    std::vector<TUnplacedGroup> UnplacedGroups(TQDDraw &draw) override;
    int PlacedRecordCount() const override { return int(std::min<qsizetype>(Records().Count(), DText.size())); }
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int) const override { return QDNull; }  // texts at one depth

    TFont Font;
    unsigned Alignment = 0;  // 0 left, 1 centre, 2 right
    uint8_t DepthAlign = 0;  // 0 below the depth, 1 centred on it, 2 standing on it
    double Margin = 0.0;     // inches

private:
    // Where record n's text is drawn on the current page (its ink rows in
    // Inked, the text's top and height); false when the page does not hold
    // its depth or the body has no room for it. r is the text area.
    struct TLabelPlace {
        TRect Inked;
        int Top = 0;
        int Height = 0;
    };
    bool PlaceLabel(TQDDraw &draw, const TRect &r, int n, TLabelPlace &place) const;
    struct TPlacedLabel {
        int Record = 0;
        TLabelPlace Place;
    };
    // The texts the current page holds, in page order whatever the order of
    // the rows.
    std::vector<TPlacedLabel> PlacedLabels(TQDDraw &draw, const TRect &r) const;
    // Of one page's texts in page order, those that would run into the last
    // one kept above them.
    static std::vector<int> Thinned(const std::vector<TPlacedLabel> &labels);
    // The records left out when every page is laid out on draw's device,
    // Values marking those their page has no room for (1) apart from the
    // thinned ones (0).
    TReferenceLayout ThinnedOnDevice(TQDDraw &draw);
    TReferenceLayout ReferenceThinned(const TQDDraw &draw);
    TReferenceLayout LeftOut(TQDDraw &draw);

    TReferenceRecords m_reference;
};

class TQDSymbolColumn : public TQDBodyRect, public TPlacementReport {
public:
    // Top, Base (null for a point symbol), the symbol record, Size (inches).
    static constexpr int RecordBytes = 48;

    TQDSymbolColumn();
    QString ClassName() const override { return QStringLiteral("TQDSymbolColumn"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    // Where record i's symbol goes on the current page; false when it is not
    // drawn there.
    bool SymbolTarget(TQDDraw &draw, int i, TRect &target);
    // Where record i's symbol is drawn: SymbolTarget (a point symbol is cut
    // by the body and the column, never moved).
    bool DrawnTarget(TQDDraw &draw, int i, TRect &target);
    // Record i is a symbol at one depth (it has no base).
    bool IsPointSymbol(int i) const;
    // The point symbols of the current page that reach into one above them
    // (they are drawn whole all the same).
    std::vector<int> OverlappingPointSymbols(TQDDraw &draw);

    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    // The point symbols: only they are checked for overlaps.
    int PlacedRecordCount() const override;
    int StoredRecordCount() const override { return int(Records().Count()); }
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int record) const override { return Records().Double(record, 8); }

    // A symbol in its stored 24-byte form, and back.
    static TSymbolRec SymbolAt(const char *bytes);
    static void AppendSymbol(QByteArray &data, const TSymbolRec &symbol);
};

class TQDBitmapColumn : public TQDBodyRect {
public:
    // Top, Base, first row, last row, picture index, unused, offset, length.
    static constexpr int RecordBytes = 48;
    // Picture files larger than this are not read.
    static constexpr qint64 MaxPictureFileSize = qint64(256) * 1024 * 1024;

    TQDBitmapColumn();
    QString ClassName() const override { return QStringLiteral("TQDBitmapColumn"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The picture of record n: the kept bytes (when they lie inside the kept
    // data) or the record's file (when it is a regular file under the size
    // cap); a null image when there is none.
    QImage Picture(int n) const;
    // Appends a record; first and last row -1 show the whole picture.
    void AddRecord(double top, double base, int firstRow, int lastRow, int index, qint64 offset, qint64 length);

    bool Stretch = false;
    bool Frame = false;
    bool Imbed = false;
    bool ClipWidth = false;
    QByteArray ImbeddedPicts;

private:
    // Pictures (kept or read from their files) that could not be loaded:
    // reported once, not at every page drawn.
    mutable TCacheLock m_notLoadedLock;
    mutable QSet<int> m_notLoaded;
};

// The rows first..last (inclusive) of a picture; rows below 0 or beyond the
// picture mean its first and last row, so -1, -1 is the whole picture.
QImage PictureRows(const QImage &picture, int firstRow, int lastRow);
