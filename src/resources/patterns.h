#pragma once
// The earlier versions' binary pattern files (".pat"): reading their records,
// drawing one, and turning one into a vector pattern for the library.
//
// A legacy file is only ever read for conversion, so opening it never changes
// it: records the file does not hold read as empty ones (the earlier program
// padded short files to 1000 records in place; that is not needed to read
// them, and a file the user merely imports must stay as it is).

#include "resources/PatGraphics.h"
#include "resources/PatternDefs.h"

#include <QString>

#include <memory>
#include <vector>

struct Pattern_Rec;

// The highest pattern number of a legacy file; record 0 is never a pattern.
constexpr int LegacyPatternCount = 1000;

class pattern_object {
public:
    // Reads the file's records. A missing file raises
    // "Error 1034, Loading Pattern File "<name>""; one that cannot be read
    // raises "Error opening Pattern file - <reason>" CR "  <name>".
    explicit pattern_object(const QString &fileName);

    QString PatternFile;
    pattern_type pat;  // the current record

    // The number of whole records in the file (a partial last record is left out).
    int RecordCount() const { return int(m_records.size()); }
    // Makes record number the current one; nothing for a number outside
    // 0 .. LegacyPatternCount; a record the file does not hold reads as empty.
    void Load(int number);
    // Writes the current record as record number (0 .. LegacyPatternCount),
    // padding the file with empty records up to it; the rest of the file is
    // kept byte for byte. The file is replaced atomically; failures raise
    // Exception.
    void Save(int number);

    // Draws the record numbered by pattern.Number: tiles of width x height grid
    // units at max(1, pattern.Size x screen pixels per inch x 0.02) pixels per
    // unit, over the background, with an optional border, clipped on request.
    void Draw_Pattern(Canvas &canvas, const Pattern_Rec &pattern, int left, int top, int right, int bottom, bool border,
                      bool clip);

private:
    std::vector<pattern_type> m_records;
};

// A legacy record as a vector pattern on the designer's 1500-unit tile: the
// grid box (always including the origin) is shifted to the origin and scaled
// down to 15 units where it is larger, then multiplied by 100; dots become
// small solid ellipses, other segments lines. When every segment lies on the
// grid's zero row or column (a tile of no height or width) that coordinate is
// moved to the record's own tile size (at most 15 units), or the other axis's
// extent, so the tile keeps a size and the pattern shows.
std::unique_ptr<TPattern> LegacyRecordToPattern(const pattern_type &record);
