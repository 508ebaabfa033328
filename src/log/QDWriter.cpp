/*
 * Turns values and properties into the byte stream of a compiled log. A Save method emits its tag
 * byte and passes the value to a Write method, and these end in Put, which fills m_buffer and
 * drains it through FlushBuffer. Apart from the lengths of strings and blocks, the stream holds no
 * sizes or separators, so the order of the calls is itself the format and a reader must take the
 * fields in the same order.
 */
#include "log/QDWriter.h"

#include "log/Extended80.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

TQDWriter::TQDWriter(QIODevice &stream) : m_stream(stream)
{
    m_buffer.reserve(BufferSize);
}

TQDWriter::~TQDWriter()
{
    // An exception leaving a destructor would end the program, so a failed last flush is swallowed
    // here.
    try {
        FlushBuffer();
    } catch (...) {
        // A destructor cannot report; callers that care call FlushBuffer() first.
    }
}

void TQDWriter::FlushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    const qint64 written = m_stream.write(m_buffer);
    // A short write counts as a failure just as an error result does. The throw comes before
    // m_flushed and m_buffer change, so Position() still counts the refused bytes.
    if (written != m_buffer.size())
        throw Exception(QStringLiteral("Stream write error: ") + m_stream.errorString());
    // Moving the count over as the buffer empties keeps Position() the same across a flush.
    m_flushed += written;
    m_buffer.clear();
}

// Splits the data at the buffer's limit. With 4090 bytes buffered, a 10-byte value adds 6, flushes
// 4096 and leaves 4 in the buffer. A size of 0 does nothing.
void TQDWriter::Put(const void *data, qint64 size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        // A full buffer is flushed only when more data comes, which also ensures room for at least
        // one byte, so the loop moves on each time.
        if (m_buffer.size() >= BufferSize)
            FlushBuffer();
        const qint64 room = BufferSize - m_buffer.size();
        const qint64 chunk = size < room ? size : room;
        m_buffer.append(bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
}

template <class T>
void TQDWriter::PutLittleEndian(T value)
{
    using U = std::make_unsigned_t<T>;
    // The shifts work on the unsigned form and so give the same bytes on any host: -2 as a 16-bit
    // value is 0xFFFE and goes out as FE FF.
    const U bits = U(value);
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(bits >> (8 * i));
    Put(bytes, sizeof(T));
}

// --- values -----------------------------------------------------------------

void TQDWriter::WriteByte(uint8_t value)
{
    Put(&value, 1);
}

void TQDWriter::WriteBytes(QByteArrayView bytes)
{
    Put(bytes.data(), bytes.size());
}

void TQDWriter::WriteInteger(int32_t value)
{
    // With the type byte, 127 takes two bytes, 128 takes three and 40000 takes five. A reader must
    // therefore go by the type byte, not by the size of the field it fills.
    if (value >= -128 && value <= 127) {
        PutType(TQDValueType::vaInt8);
        PutLittleEndian(int8_t(value));
    } else if (value >= -32768 && value <= 32767) {
        PutType(TQDValueType::vaInt16);
        PutLittleEndian(int16_t(value));
    } else {
        PutType(TQDValueType::vaInt32);
        PutLittleEndian(value);
    }
}

void TQDWriter::WriteInt64(int64_t value)
{
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        WriteInteger(int32_t(value));
        return;
    }
    PutType(TQDValueType::vaInt64);
    PutLittleEndian(value);
}

void TQDWriter::WriteFloat(double value)
{
    PutType(TQDValueType::vaExtended);
    const TExtended80 bytes = DoubleToExtended(value);
    Put(bytes.data(), qint64(bytes.size()));
}

void TQDWriter::WriteBoolean(bool value)
{
    // The type byte is itself the value; nothing follows it.
    PutType(value ? TQDValueType::vaTrue : TQDValueType::vaFalse);
}

void TQDWriter::WriteString(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // Compares UTF-8 bytes with the two bytes of each UTF-16 unit. "abc" needs 3 against 6 and
    // stays UTF-8; three Chinese characters need 9 against 6 and go out as UTF-16, with a length
    // of 3 units rather than bytes.
    if (utf8.size() >= 2 * value.size()) {
        // UTF-8 saves nothing (this includes the empty string): UTF-16 code units.
        PutType(TQDValueType::vaWString);
        PutLittleEndian(int32_t(value.size()));
        for (QChar c : value)
            PutLittleEndian(uint16_t(c.unicode()));
        return;
    }
    // Non-ASCII text gets its own type however short it is. ASCII text has a one-byte length up to
    // 255 bytes and a four-byte length from 256 on.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (!ascii) {
        PutType(TQDValueType::vaUTF8String);
        PutLittleEndian(int32_t(utf8.size()));
    } else if (utf8.size() >= 256) {
        PutType(TQDValueType::vaLString);
        PutLittleEndian(int32_t(utf8.size()));
    } else {
        PutType(TQDValueType::vaString);
        WriteByte(uint8_t(utf8.size()));
    }
    WriteBytes(utf8);
}

void TQDWriter::WriteRect(const TRect &r)
{
    PutLittleEndian(int32_t(r.Left));
    PutLittleEndian(int32_t(r.Top));
    PutLittleEndian(int32_t(r.Right));
    PutLittleEndian(int32_t(r.Bottom));
}

void TQDWriter::WriteVertice(const TPoint &p)
{
    WriteInteger(p.X);
    WriteInteger(p.Y);
}

void TQDWriter::WritePen(const TPen &pen)
{
    WriteInteger(pen.Color);
    // The style is a raw byte between two typed integers, so a reader must not look for a type
    // byte here.
    WriteByte(uint8_t(pen.Style));
    WriteInteger(pen.Width);
}

void TQDWriter::WriteFont(const TFont &font)
{
    WriteString(font.Name);
    WriteInteger(font.Size());
    // Only the lowest four style bits are stored.
    WriteInteger(font.Style.Bits() & 0x0F);
    WriteInteger(font.Color);
}

void TQDWriter::WritePattern(const Pattern_Rec &pattern)
{
    WriteInteger(pattern.Number);
    WriteFloat(pattern.Size);
    WriteInteger(pattern.Background);
    WriteInteger(pattern.Foreground);
    WriteInteger(pattern.Thickness);
}

void TQDWriter::WriteSymbol(const TSymbolRec &symbol)
{
    // This flag comes first because it decides what follows: four fields for a bitmapped symbol,
    // two for the other kind.
    WriteBoolean(symbol.Bitmapped);
    if (symbol.Bitmapped) {
        WriteInteger(symbol.Index());
        WriteInteger(symbol.Foreground());
        WriteInteger(symbol.Background);
        WriteBoolean(symbol.Border);
    } else {
        WriteInteger(symbol.Number());
        WriteInteger(symbol.Color());
    }
}

void TQDWriter::WriteBlock(QByteArrayView bytes)
{
    // The count shrinks like any other integer: a block of 300 bytes starts with a 16-bit count.
    WriteInt64(bytes.size());
    WriteBytes(bytes);
}

// --- tagged properties ----------------------------------------------------------

void TQDWriter::SaveFlag(TQDFlag flag)
{
    WriteByte(uint8_t(flag));
}

void TQDWriter::SaveInteger(TQDFlag flag, int32_t value)
{
    SaveFlag(flag);
    WriteInteger(value);
}

void TQDWriter::SaveInt64(TQDFlag flag, int64_t value)
{
    SaveFlag(flag);
    WriteInt64(value);
}

void TQDWriter::SaveColor(TQDFlag flag, TColor color)
{
    SaveInteger(flag, color);
}

void TQDWriter::SaveFloat(TQDFlag flag, double value)
{
    SaveFlag(flag);
    WriteFloat(value);
}

void TQDWriter::SaveBoolean(TQDFlag flag, bool value)
{
    SaveFlag(flag);
    WriteBoolean(value);
}

void TQDWriter::SaveString(TQDFlag flag, const QString &value)
{
    SaveFlag(flag);
    WriteString(value);
}

void TQDWriter::SaveByte(TQDFlag flag, uint8_t value)
{
    SaveFlag(flag);
    WriteByte(value);
}

void TQDWriter::SaveBrushStyle(TQDFlag flag, TBrushStyle style)
{
    SaveByte(flag, uint8_t(style));
}

void TQDWriter::SaveRect(TQDFlag flag, const TRect &r)
{
    SaveFlag(flag);
    WriteRect(r);
}

void TQDWriter::SaveVertice(TQDFlag flag, const TPoint &p)
{
    SaveFlag(flag);
    WriteVertice(p);
}

void TQDWriter::SavePen(TQDFlag flag, const TPen &pen)
{
    SaveFlag(flag);
    WritePen(pen);
}

void TQDWriter::SavePattern(TQDFlag flag, const Pattern_Rec &pattern)
{
    SaveFlag(flag);
    WritePattern(pattern);
}

void TQDWriter::SaveSymbol(TQDFlag flag, const TSymbolRec &symbol)
{
    SaveFlag(flag);
    WriteSymbol(symbol);
}

void TQDWriter::SaveBlock(TQDFlag flag, QByteArrayView bytes)
{
    SaveFlag(flag);
    WriteBlock(bytes);
}

void TQDWriter::SaveFont(const TFont &font)
{
    SaveFlag(TQDFlag::qdFont);
    WriteFont(font);
}

void TQDWriter::SaveClass(const QString &className)
{
    // Without a tag, only its place in the stream marks this string as a class name.
    WriteString(className);
}

void TQDWriter::SaveLocID(TLocId locId)
{
    SaveByte(TQDFlag::qdLocID, uint8_t(locId));
}

void TQDWriter::SaveNoteOptions(TNoteOptionsSet options)
{
    constexpr TNoteOptions kOrder[] = {noAutoSize, noAutoWrap, noClip, noBorder, noOpaque};
    uint8_t bits = 0;
    // Each option's ordinal is its bit position, so reordering TNoteOptions would change the
    // stored byte. noAutoWrap with noBorder gives 2 + 8 = 10.
    for (TNoteOptions option : kOrder)
        if (options.Contains(option))
            bits |= uint8_t(1u << unsigned(option));
    SaveByte(TQDFlag::qdOptions, bits);
}

void TQDWriter::SavePatternItem(const TPatLegend &item)
{
    SaveFlag(TQDFlag::qdPatItem);
    WriteBoolean(item.Border);
    // The pattern carries a tag of its own inside the item, while the border and caption around it
    // have none.
    SavePattern(TQDFlag::qdPattern, item.PatRec);
    WriteString(item.Caption);
}

void TQDWriter::SaveSymbolItem(const TSymLegend &item)
{
    SaveFlag(TQDFlag::qdSymItem);
    SaveSymbol(TQDFlag::qdSymbol, item.Sym);
    WriteString(item.Caption);
}

void TQDWriter::WriteGridPen(const TldPen &pen)
{
    // Unlike WritePen, this puts the style first and as a typed integer, so the two pen layouts
    // are not interchangeable.
    WriteInteger(int(pen.Style));
    WriteInteger(pen.Color);
    WriteInteger(pen.Width);
}

void TQDWriter::SaveHorzGrid(const THorzGrid &grid)
{
    SaveFlag(TQDFlag::qdHorzGrid);
    // The minor value precedes the major one, but the major pen precedes the minor pen; the
    // vertical grid keeps the same order with floats.
    WriteInteger(grid.min);
    WriteInteger(grid.maj);
    WriteGridPen(grid.majPen);
    WriteGridPen(grid.minPen);
    WriteBoolean(grid.linear);
    WriteBoolean(grid.plotted);
}

void TQDWriter::SaveVertGrid(const TVertGrid &grid)
{
    SaveFlag(TQDFlag::qdVertGrid);
    WriteFloat(grid.min);
    WriteFloat(grid.maj);
    WriteGridPen(grid.majPen);
    WriteGridPen(grid.minPen);
    WriteBoolean(grid.plotted);
}

void TQDWriter::SaveCurveLegend(const TCurveLegend &legend)
{
    SaveFlag(TQDFlag::qdCurveLegend);
    WriteBoolean(legend.enabled);
    WriteFloat(legend.depth_interval);
    WriteInteger(legend.labels);
    // SaveFont puts the qdFont tag in the middle of the untagged fields, and a reader has to
    // consume it there.
    SaveFont(legend.font);
    WriteInteger(legend.angle);
    WriteBoolean(legend.Transparency);
    WriteInteger(legend.decimals);
    WriteBoolean(legend.on_change);
    WriteFloat(legend.offset);
}
