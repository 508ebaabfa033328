/*
 * Does the coordinate arithmetic and record handling of a symbol editor. Mouse pixels snap to
 * dots, dots become editor points, and segments are kept in those points, ten to one library unit.
 * A successful Load has to come first, as Import and Store work on the library and number it
 * keeps. Import replaces just the segments, so Store still writes to the loaded symbol's number.
 */
#include "resources/SymbolEditGrid.h"

#include <QFileInfo>

#include <algorithm>

TEditorDot SnapToDot(TPoint pixel)
{
    // The first dot lies 5 pixels in. Pixels before it snap to dot 0, and those past the last dot
    // snap to the last.
    const auto snap = [](int v) {
        const int dot = int(Round(std::max(v - 5, 0) / double(EditorDotSpacing)));
        return std::min(dot, EditorDotsPerSide - 1);
    };
    return TEditorDot{snap(pixel.X), snap(pixel.Y)};
}

TPoint DotPixel(TEditorDot dot)
{
    return TPoint{EditorDotSpacing * dot.gx + 5, EditorDotSpacing * dot.gy + 5};
}

TPoint EditorPointOfDot(TEditorDot dot)
{
    // Rows count downward but editor y grows upward, so row 0 gives y = 100.
    return TPoint{EditorDotSpacing * dot.gx - 100, 100 - EditorDotSpacing * dot.gy};
}

TPoint TemplatePixel(int x, int y)
{
    return TPoint{x + EditorOrigin, EditorOrigin - y};
}

TPoint PreviewPixel(int x, int y)
{
    const int centre = EditorPreviewSize / 2;
    return TPoint{int(Round(x / 10.0)) + centre, centre - int(Round(y / 10.0))};
}

bool TSymbolSegments::Add(const TEditorSegment &segment)
{
    if (IsFull())
        return false;
    m_segments[size_t(m_count++)] = segment;
    return true;
}

void TSymbolSegments::Undo()
{
    // The dropped segment stays in the array until Add overwrites it; an empty list stays empty.
    m_count = std::max(m_count - 1, 0);
}

void TSymbolSegments::Clear()
{
    m_count = 0;
}

void TSymbolSegments::LoadFrom(const symbol_type &record)
{
    m_count = record.UsedSegments();
    for (int i = 0; i < m_count; ++i) {
        const symbol_segment &s = record.segment[size_t(i)];
        m_segments[size_t(i)] = TEditorSegment{10 * s.x1, 10 * s.y1, 10 * s.x2, 10 * s.y2};
    }
}

void TSymbolSegments::WriteInto(symbol_type &record) const
{
    // Rounds to whole library units and keeps the result within a signed byte: 1300 gives 130,
    // stored as 127. Record entries past the new count keep their old contents.
    const auto toByte = [](int v) { return int8_t(std::clamp<int64_t>(Round(v / 10.0), -128, 127)); };
    record.total_segments = uint16_t(m_count);
    for (int i = 0; i < m_count; ++i) {
        const TEditorSegment &s = m_segments[size_t(i)];
        record.segment[size_t(i)] = symbol_segment{toByte(s.x1), toByte(s.y1), toByte(s.x2), toByte(s.y2)};
    }
}

int ParseSymbolIndex(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // -1 can double as the failure value because Import rejects negative numbers anyway.
    return ok ? number : -1;
}

QString SymbolRecordError(int number, const TSymbolList &library)
{
    if (number >= 0 && number < library.Count())
        return QString();
    return QStringLiteral("Symbol %1 is not in this symbol file; it holds the symbols 0 to %2.")
        .arg(number)
        .arg(library.Count() - 1);
}

QString TSymbolRecordEdit::Load(const QString &symbolFile, int number)
{
    if (!QFileInfo(symbolFile).isFile())
        return QStringLiteral("The file [") + symbolFile + QStringLiteral("] doesn't exist.");
    TSymbolList library;
    if (!library.LoadFromFile(symbolFile))
        return QStringLiteral("The symbol file [%1] holds no symbols.").arg(symbolFile);
    if (QString error = SymbolRecordError(number, library); !error.isEmpty())
        return error;
    // Members change only after every check has passed, so a failed Load leaves the previous
    // symbol intact.
    m_symbolFile = symbolFile;
    m_library = std::move(library);
    m_number = number;
    m_record = m_library.List()[size_t(number)];
    m_segments.LoadFrom(m_record);
    return QString();
}

QString TSymbolRecordEdit::Import(const QString &typed)
{
    const int number = ParseSymbolIndex(typed);
    if (number < 0 || number > EditorHighestIndex)
        return typed + QStringLiteral(" is not a valid Symbol index.");
    if (QString error = SymbolRecordError(number, m_library); !error.isEmpty())
        return error;
    m_segments.LoadFrom(m_library.List()[size_t(number)]);
    return QString();
}

QString TSymbolRecordEdit::Store()
{
    if (QString error = SymbolRecordError(m_number, m_library); !error.isEmpty())
        return error;
    m_segments.WriteInto(m_record);
    // The library in memory takes the change before saving, and keeps it even if the save fails.
    // An empty string returned means success.
    m_library.List()[size_t(m_number)] = m_record;
    try {
        if (!m_library.SaveToFile(m_symbolFile))
            return QStringLiteral("The symbol file [%1] was not written: the library is empty.").arg(m_symbolFile);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}
