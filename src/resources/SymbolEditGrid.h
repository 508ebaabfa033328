#pragma once
// What the vector symbol editor computes without a window: where a pointer
// snaps on the 21 x 21 design grid, how design units map to the template and
// preview pixels, the list of drawn segments with undo and clear, and the
// editing of one record of a library file from loading to writing back.
//
// Editor units are tenths of a design unit: a design coordinate v (-10..10)
// is held as 10 v (-100..100). On the template one editor unit is one pixel,
// the origin is at pixel (105, 105) and y grows upward.

#include "platform/Compat.h"
#include "platform/RectTypes.h"
#include "resources/SymbolDefs.h"
#include "resources/SymbolsObj.h"

#include <QString>

#include <array>

inline constexpr int EditorTemplateSize = 210;
inline constexpr int EditorOrigin = 105;
inline constexpr int EditorDotSpacing = 10;
inline constexpr int EditorDotsPerSide = 21;
inline constexpr int EditorPreviewSize = 30;
// The highest number the editor's import accepts.
inline constexpr int EditorHighestIndex = 1000;

// A dot of the design grid, counted from the top left (0..20 on each axis).
struct TEditorDot {
    int gx = 0;
    int gy = 0;
    friend bool operator==(const TEditorDot &, const TEditorDot &) = default;
};

// The dot nearest to a template pixel (a half rounds to the even neighbour).
TEditorDot SnapToDot(TPoint pixel);
// The template pixel of a dot.
TPoint DotPixel(TEditorDot dot);
// The editor units of a dot: (10 gx - 100, 100 - 10 gy).
TPoint EditorPointOfDot(TEditorDot dot);
// The template pixel of a point in editor units.
TPoint TemplatePixel(int x, int y);
// The preview pixel of a point in editor units: one pixel per design unit
// around the preview's centre.
TPoint PreviewPixel(int x, int y);

// One drawn segment in editor units; start equal to end is a dot.
struct TEditorSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool IsDot() const { return x1 == x2 && y1 == y2; }
    friend bool operator==(const TEditorSegment &, const TEditorSegment &) = default;
};

// The segments drawn so far, at most as many as a record holds.
class TSymbolSegments {
public:
    static constexpr int Capacity = symbol_type::MaxSegments;

    int Count() const { return m_count; }
    bool IsFull() const { return m_count >= Capacity; }
    const TEditorSegment &At(int i) const { return m_segments[size_t(i)]; }

    // Appends a segment; false (nothing changed) when the list is full.
    bool Add(const TEditorSegment &segment);
    // Drops the last segment; nothing happens when there is none.
    void Undo();
    void Clear();

    // The record's used segments, in editor units.
    void LoadFrom(const symbol_type &record);
    // Count and used segments into the record, back in design units; the
    // segments beyond the count keep the values the record has.
    void WriteInto(symbol_type &record) const;

private:
    std::array<TEditorSegment, Capacity> m_segments{};
    int m_count = 0;
};

// The editor's import text as a number: -1 when it is not an integer.
int ParseSymbolIndex(const QString &text);

// One record of a library file being edited: loaded from the file, changed
// through its segments, written back into the file as a whole library.
class TSymbolRecordEdit {
public:
    // Loads the library and the record. Empty on success, else why not (the
    // file missing or empty, the number not a record of it).
    QString Load(const QString &symbolFile, int number);

    int Number() const { return m_number; }
    const TSymbolList &Library() const { return m_library; }
    TSymbolSegments &Segments() { return m_segments; }
    const TSymbolSegments &Segments() const { return m_segments; }

    // Replaces the segments with those of another record of the library, the
    // number as typed. Empty on success; else the message for the user, and
    // nothing changed. The record being edited stays the same.
    QString Import(const QString &typed);
    // Writes the segments into the record and the library into the file.
    // Empty on success, else why the file was not written.
    QString Store();

private:
    QString m_symbolFile;
    TSymbolList m_library;
    symbol_type m_record;
    int m_number = 0;
    TSymbolSegments m_segments;
};

// Empty when the library holds record number, else the message saying so.
QString SymbolRecordError(int number, const TSymbolList &library);
