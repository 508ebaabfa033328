#pragma once
// Writes the tagged byte stream of compiled-log files.
//
// Every stored property is one tag byte (TQDFlag) followed by one value. Typed
// values start with a type byte (TQDValueType) and are written in the smallest
// form that holds them; raw values (brush styles, locations, note options,
// rectangles, block bytes) have no type byte. All numbers are little-endian.
// Bytes collect in a 4096-byte buffer that reaches the device on FlushBuffer()
// (the destructor flushes too, but cannot report a failure).

#include "design/ldTypes.h"
#include "log/QDTypes.h"
#include "platform/Canvas.h"
#include "resources/GridSettings.h"
#include "resources/XmlHelpers.h"
#include "shell/TypeDefs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

class QIODevice;

// The type byte in front of every typed value.
enum class TQDValueType : uint8_t {
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaLString = 0x0C,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
    vaDouble = 0x15,
};

class TQDWriter {
public:
    static constexpr int BufferSize = 4096;

    explicit TQDWriter(QIODevice &stream);
    ~TQDWriter();
    TQDWriter(const TQDWriter &) = delete;
    TQDWriter &operator=(const TQDWriter &) = delete;

    // Hands the buffered bytes to the device; raises Exception when it refuses them.
    void FlushBuffer();
    // Bytes written so far (buffered ones included).
    qint64 Position() const { return m_flushed + m_buffer.size(); }

    // --- values without a tag ---------------------------------------------------
    void WriteByte(uint8_t value);
    void WriteBytes(QByteArrayView bytes);
    void WriteInteger(int32_t value);  // 8, 16 or 32 bits, the smallest that holds it
    void WriteInt64(int64_t value);    // as WriteInteger when it fits 32 bits
    void WriteFloat(double value);     // 80-bit extended
    void WriteBoolean(bool value);
    void WriteString(const QString &value);
    void WriteRect(const TRect &r);  // raw: four 32-bit integers
    void WriteVertice(const TPoint &p);
    void WritePen(const TPen &pen);     // colour, raw style byte, width
    void WriteFont(const TFont &font);  // name, points, style bits, colour (no tag)
    void WritePattern(const Pattern_Rec &pattern);
    void WriteSymbol(const TSymbolRec &symbol);
    // A block: its byte count as a 64-bit integer, then the bytes.
    void WriteBlock(QByteArrayView bytes);

    // --- tagged properties ------------------------------------------------------
    void SaveFlag(TQDFlag flag);
    void SaveInteger(TQDFlag flag, int32_t value);
    void SaveInt64(TQDFlag flag, int64_t value);
    void SaveColor(TQDFlag flag, TColor color);
    void SaveFloat(TQDFlag flag, double value);
    void SaveBoolean(TQDFlag flag, bool value);
    void SaveString(TQDFlag flag, const QString &value);
    void SaveByte(TQDFlag flag, uint8_t value);
    void SaveBrushStyle(TQDFlag flag, TBrushStyle style);
    void SaveRect(TQDFlag flag, const TRect &r);
    void SaveVertice(TQDFlag flag, const TPoint &p);
    void SavePen(TQDFlag flag, const TPen &pen);
    void SavePattern(TQDFlag flag, const Pattern_Rec &pattern);
    void SaveSymbol(TQDFlag flag, const TSymbolRec &symbol);
    void SaveBlock(TQDFlag flag, QByteArrayView bytes);
    void SaveFont(const TFont &font);  // tag qdFont and the font
    void SaveLocID(TLocId locId);      // tag qdLocID, raw byte
    // Tag qdOptions and one raw byte: noAutoSize 1, noAutoWrap 2, noClip 4,
    // noBorder 8, and noOpaque in 0x10, which older readers mask away.
    void SaveNoteOptions(TNoteOptionsSet options);
    // Tag qdPatItem: border, tag qdPattern, pattern, caption.
    void SavePatternItem(const TPatLegend &item);
    // Tag qdSymItem: tag qdSymbol, symbol, caption.
    void SaveSymbolItem(const TSymLegend &item);
    // Tag qdHorzGrid: divisions, both pens (style, colour, width), linear,
    // plotted. The pens' wave amplitude is not stored.
    void SaveHorzGrid(const THorzGrid &grid);
    // Tag qdVertGrid: intervals, both pens, plotted.
    void SaveVertGrid(const TVertGrid &grid);
    // Tag qdCurveLegend: enabled, interval, labels, font (with its tag), angle,
    // transparency, decimals, on-change, offset.
    void SaveCurveLegend(const TCurveLegend &legend);
    // The class name of an object record: a string value without a tag.
    void SaveClass(const QString &className);

private:
    void Put(const void *data, qint64 size);
    void PutType(TQDValueType type) { WriteByte(uint8_t(type)); }
    void WriteGridPen(const TldPen &pen);
    template <class T>
    void PutLittleEndian(T value);

    QIODevice &m_stream;
    QByteArray m_buffer;
    qint64 m_flushed = 0;
};
