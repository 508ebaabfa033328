#pragma once
// Columns that draw one marker per data row: tadpoles (a circle placed
// across the column by the dip, its tail pointing in the azimuth direction),
// fracture traces (lines through the column centre at the apparent dip of a
// vertical section) and water levels (the water-level triangle on a level
// line, with the water-bearing interval below it).
//
// The tadpoles' value range is not stored: it is worked out again from the
// records when a column is loaded, so scaled tadpoles keep their sizes.

#include "log/QDBody.h"
#include "log/UnplacedRecords.h"
#include "resources/GridSettings.h"

class TQDTadpole : public TQDBodyRect {
public:
    // Depth, azimuth, dip, colour (low four bytes), value.
    static constexpr int RecordBytes = 40;

    TQDTadpole();
    QString ClassName() const override { return QStringLiteral("TQDTadpole"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // ValueMin and ValueMax from the present values of the records.
    void UpdateValueRange();
    // The head's radius in pixels for a size.
    static int TadpoleRadius(double size);
    // One tadpole of size (pixels) at (x, y).
    void DrawTadpole(TQDDraw &draw, int x, int y, double size, double azimuth, TColor color) const;

    double Size = 0.0;  // inches, when not scaled
    THorzGrid HorzGrid;
    TVertGrid VertGrid;
    uint8_t Style = 0;  // 0 filled circle, 1 hollow circle, 2 hollow circle with a diagonal cross
    bool Scale = false;
    double MinSize = 0.0;  // inches
    double MaxSize = 0.0;
    double ValueMin = 0.0;
    double ValueMax = 0.0;
    bool ValueColor = false;

protected:
    void DataLoaded() override { UpdateValueRange(); }
};

class TQDFracture : public TQDBodyRect {
public:
    // Depth, azimuth, dip, colour (low four bytes), aperture, radius.
    static constexpr int RecordBytes = 48;

    TQDFracture();
    QString ClassName() const override { return QStringLiteral("TQDFracture"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The pen width of an aperture (screen pixels, before scaling to the device).
    int ApertureWidth(double aperture) const;
    // The share of the half-length a radius gives.
    double RadiusFactor(double radius) const;

    double DataApertureMin = 0.0;
    double DataApertureMax = 0.0;
    double DataRadiusMin = 0.0;
    double DataRadiusMax = 0.0;
    double ProjectedAzi = 0.0;
    int FixedWidth = 0;
    bool ScaleAperture = false;
    double MinAperture = 0.0;
    double MaxAperture = 0.0;
    bool ScaleRadius = false;
    double MinRadius = 0.0;
    double MaxRadius = 0.0;
    bool ColumnColor = false;
    TColor FixedColor = clBlack;
};

class TqdAquifer : public TQDBodyRect, public TPlacementReport {
public:
    // The level depth, the interval's base depth (null without one).
    static constexpr int RecordBytes = 16;

    TqdAquifer();
    QString ClassName() const override { return QStringLiteral("TqdAquifer"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The levels that lie in the lower half of the mark of the level above
    // them at the log's scale: drawn over one another they cannot be told apart.
    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    // Beside those, the levels whose mark would lie mostly above the log's
    // top and those outside the log's depth range: they are named, not
    // drawn.
    std::vector<TUnplacedGroup> UnplacedGroups(TQDDraw &draw) override;
    int PlacedRecordCount() const override { return int(Records().Count()); }
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int record) const override { return Records().Double(record, 8); }

    // A level inside the log whose mark (tip on the level) would show less
    // than its lower half below the log's top: the body hides the rest.
    bool MarkAboveTheTop(const TQDDraw &draw, double level) const;
    // A level above the log's top or below its base: no page shows it.
    static bool OutsideTheLog(const TQDDraw &draw, double level);

    bool Frame = false;  // not used by drawing or the file
    TColor SymbolColor = clBlack;
    bool FillSymbol = false;
    bool LineToBase = false;
};
