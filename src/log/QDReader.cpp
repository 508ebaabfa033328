/*
 * Decodes the values of a compiled log in one forward pass over a buffered device. Reads of all
 * kinds end in Take, which checks the count against Remaining, copies out of m_buffer and calls
 * Refill when that runs dry. Typed reads first consume a type byte that selects the payload's
 * form, and composites call them in stored order, so the order of calls is the file format. The
 * reader never seeks, so nothing else may move the device while it is in use.
 */
#include "log/QDReader.h"

#include "log/Extended80.h"
#include "platform/Encoding.h"

#include <QIODevice>

#include <cstring>

EQDReadError::EQDReadError(const QString &text, qint64 offset)
    : Exception(Format(QStringLiteral("%s (offset %d)"), {text, static_cast<long long>(offset)})), m_text(text),
      m_offset(offset)
{
}

TQDReader::TQDReader(QIODevice &stream) : m_stream(stream)
{
    m_bufferStart = stream.pos();
    // A device that reports a size below its current position counts as already at its end, which
    // keeps Remaining from going negative.
    m_size = std::max(stream.size(), m_bufferStart);
}

void TQDReader::Fail(const QString &text, qint64 offset) const
{
    throw EQDReadError(text, offset);
}

void TQDReader::Refill()
{
    // Moving the start by the bytes consumed leaves Position unchanged: start 0 and position 4096
    // become start 4096 and position 0. This holds only because Take calls here with the buffer
    // used up.
    m_bufferStart += m_bufferPos;
    m_bufferPos = 0;
    const qint64 want = std::min<qint64>(BufferSize, m_size - m_bufferStart);
    m_buffer = want > 0 ? m_stream.read(want) : QByteArray();
    // Lowering m_size makes the later length checks work with the bytes that really exist.
    if (m_buffer.size() < want)
        m_size = m_bufferStart + m_buffer.size();  // the device gave less than it claimed
}

void TQDReader::Take(void *out, qint64 count)
{
    // Kept for both failures below, so that a read that breaks off after a partial copy still
    // reports where it began.
    const qint64 start = Position();
    if (count < 0 || count > Remaining())
        Fail(StreamReadError, start);
    char *dest = static_cast<char *>(out);
    while (count > 0) {
        if (m_bufferPos >= m_buffer.size()) {
            Refill();
            if (m_buffer.isEmpty())
                Fail(StreamReadError, start);
        }
        // A value may straddle two buffers: with 3 bytes left, an 8-byte value is copied as 3 and
        // then, after a refill, 5.
        const qint64 chunk = std::min<qint64>(count, m_buffer.size() - m_bufferPos);
        std::memcpy(dest, m_buffer.constData() + m_bufferPos, size_t(chunk));
        m_bufferPos += chunk;
        dest += chunk;
        count -= chunk;
    }
}

template <class T>
T TQDReader::TakeLittleEndian()
{
    uint8_t bytes[sizeof(T)];
    Take(bytes, sizeof(T));
    // Built from the last byte down in an unsigned type, so the result does not depend on the
    // host's byte order. The bytes FE FF read as int16_t give 0xFFFE, which is -2.
    std::make_unsigned_t<T> bits = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        bits = (bits << 8) | bytes[i];
    return T(bits);
}

// --- raw values ------------------------------------------------------------------

TQDFlag TQDReader::ReadFlag()
{
    return TQDFlag(ReadByte());
}

uint8_t TQDReader::ReadByte()
{
    uint8_t value;
    Take(&value, 1);
    return value;
}

TBrushStyle TQDReader::ReadBrushStyle()
{
    const qint64 start = Position();
    const uint8_t value = ReadByte();
    if (value > uint8_t(bsDiagCross))
        Fail(InvalidPropertyValue, start);
    return TBrushStyle(value);
}

TLocId TQDReader::ReadLocID()
{
    const qint64 start = Position();
    const uint8_t value = ReadByte();
    if (value >= LocIdCount)
        Fail(InvalidPropertyValue, start);
    return TLocId(value);
}

TNoteOptionsSet TQDReader::ReadNoteOptions()
{
    constexpr TNoteOptions kOrder[] = {noAutoSize, noAutoWrap, noClip, noBorder, noOpaque};
    const uint8_t bits = ReadByte();
    TNoteOptionsSet options;
    // The bit tested is the option's own ordinal, so renumbering TNoteOptions would change the
    // meaning of stored files.
    for (TNoteOptions option : kOrder)
        if (bits & (1u << unsigned(option)))
            options.Include(option);
    return options;
}

// The four sides are bare 32-bit values, 16 bytes in all, without the type bytes that ReadVertice
// expects before its coordinates.
TRect TQDReader::ReadRect()
{
    TRect r;
    r.Left = TakeLittleEndian<int32_t>();
    r.Top = TakeLittleEndian<int32_t>();
    r.Right = TakeLittleEndian<int32_t>();
    r.Bottom = TakeLittleEndian<int32_t>();
    return r;
}

QByteArray TQDReader::ReadRawBytes(qint64 count)
{
    // Take makes the same test, but only after the array would have been allocated at the size the
    // file asks for.
    if (count < 0 || count > Remaining())
        Fail(StreamReadError, Position());
    QByteArray bytes(count, Qt::Uninitialized);
    Take(bytes.data(), count);
    return bytes;
}

// --- typed values ------------------------------------------------------------------

TQDValueType TQDReader::ReadValueType()
{
    return TQDValueType(ReadByte());
}

// Expects the type byte to be consumed already; start is that byte's offset, for the error. Narrow
// values are sign-extended, so an 8-bit FF gives -1.
int64_t TQDReader::ReadIntegerOfType(TQDValueType type, qint64 start)
{
    switch (type) {
    case TQDValueType::vaInt8:
        return TakeLittleEndian<int8_t>();
    case TQDValueType::vaInt16:
        return TakeLittleEndian<int16_t>();
    case TQDValueType::vaInt32:
        return TakeLittleEndian<int32_t>();
    // vaInt64 also ends here, so ReadInteger refuses a 64-bit value instead of cutting it down.
    // ReadInt64 and ReadFloat handle that type before they call.
    default:
        Fail(InvalidPropertyValue, start);
    }
}

int32_t TQDReader::ReadInteger()
{
    const qint64 start = Position();
    return int32_t(ReadIntegerOfType(ReadValueType(), start));
}

int64_t TQDReader::ReadInt64()
{
    const qint64 start = Position();
    const TQDValueType type = ReadValueType();
    if (type == TQDValueType::vaInt64)
        return TakeLittleEndian<int64_t>();
    return ReadIntegerOfType(type, start);
}

// Integers of each stored width are accepted as well as the two floating forms; a 64-bit integer
// beyond 2^53 may be rounded.
double TQDReader::ReadFloat()
{
    const qint64 start = Position();
    const TQDValueType type = ReadValueType();
    switch (type) {
    case TQDValueType::vaExtended: {
        TExtended80 bytes;
        Take(bytes.data(), qint64(bytes.size()));
        return ExtendedToDouble(bytes);
    }
    case TQDValueType::vaDouble: {
        const uint64_t bits = TakeLittleEndian<uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case TQDValueType::vaInt64:
        return double(TakeLittleEndian<int64_t>());
    default:
        return double(ReadIntegerOfType(type, start));
    }
}

bool TQDReader::ReadBoolean()
{
    const qint64 start = Position();
    const TQDValueType type = ReadValueType();
    if (type == TQDValueType::vaTrue)
        return true;
    if (type == TQDValueType::vaFalse)
        return false;
    Fail(InvalidPropertyValue, start);
}

QString TQDReader::ReadString()
{
    const qint64 start = Position();
    const TQDValueType type = ReadValueType();
    switch (type) {
    case TQDValueType::vaString:
        // The length is a single byte here, at most 255, while the other forms carry a signed
        // 32-bit length whose negative values are refused.
        return DecodeAnsi(ReadRawBytes(ReadByte()));
    case TQDValueType::vaLString:
        return DecodeAnsi(ReadRawBytes(TakeLittleEndian<int32_t>()));
    case TQDValueType::vaUTF8String:
        return QString::fromUtf8(ReadRawBytes(TakeLittleEndian<int32_t>()));
    case TQDValueType::vaWString: {
        const qint64 units = TakeLittleEndian<int32_t>();
        // The length counts 16-bit units, not bytes: 7 remaining bytes allow 3 units.
        if (units < 0 || units > Remaining() / 2)
            Fail(StreamReadError, Position());
        const QByteArray bytes = ReadRawBytes(units * 2);
        QString text(units, Qt::Uninitialized);
        for (qint64 i = 0; i < units; ++i)
            text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8)));
        return text;
    }
    default:
        Fail(InvalidPropertyValue, start);
    }
}

QByteArray TQDReader::ReadBlock()
{
    return ReadRawBytes(ReadInt64());
}

// --- composites ----------------------------------------------------------------------

TPoint TQDReader::ReadVertice()
{
    TPoint p;
    p.X = ReadInteger();
    p.Y = ReadInteger();
    return p;
}

// The style is a raw byte between colour and width, whereas ReadGridPen reads it first and as a
// typed integer, so the two cannot stand in for each other. Fields are assigned as they are read,
// and a failure leaves the pen partly changed.
void TQDReader::ReadPen(TPen &pen)
{
    pen.Color = ReadInteger();
    const qint64 start = Position();
    const uint8_t style = ReadByte();
    if (style > uint8_t(psAlternate))
        Fail(InvalidPropertyValue, start);
    pen.Style = TPenStyle(style);
    pen.Width = ReadInteger();
}

void TQDReader::ReadFont(TFont &font)
{
    font.Name = ReadString();
    font.SetSize(ReadInteger());
    // Only the four low bits are kept as styles: 0x13 becomes 0x03.
    font.Style = TFontStyles::FromBits(uint8_t(ReadInteger() & 0x0F));
    font.Color = ReadInteger();
}

Pattern_Rec TQDReader::ReadPattern()
{
    Pattern_Rec pattern;
    pattern.Number = ReadInteger();
    pattern.Size = ReadFloat();
    pattern.Background = ReadInteger();
    pattern.Foreground = ReadInteger();
    pattern.Thickness = ReadInteger();
    return pattern;
}

TSymbolRec TQDReader::ReadSymbol()
{
    TSymbolRec symbol;
    symbol.Bitmapped = ReadBoolean();
    // The flag selects one of two layouts of different length; reading the wrong one would shift
    // all that follows.
    if (symbol.Bitmapped) {
        symbol.SetIndex(ReadInteger());
        symbol.SetForeground(ReadInteger());
        symbol.Background = ReadInteger();
        symbol.Border = ReadBoolean();
    } else {
        symbol.SetNumber(ReadInteger());
        symbol.SetColor(ReadInteger());
    }
    return symbol;
}

int TQDReader::ReadOrdinal(int count)
{
    const qint64 start = Position();
    const int32_t value = ReadInteger();
    if (value < 0 || value >= count)
        Fail(InvalidPropertyValue, start);
    return value;
}

// The inner tag must be consumed even though its value is unused, or ReadPattern would take it for
// a type byte.
TPatLegend TQDReader::ReadPatternItem()
{
    TPatLegend item;
    item.Border = ReadBoolean();
    ReadFlag();  // qdPattern
    item.PatRec = ReadPattern();
    item.Caption = ReadString();
    return item;
}

TSymLegend TQDReader::ReadSymbolItem()
{
    TSymLegend item;
    ReadFlag();  // qdSymbol
    item.Sym = ReadSymbol();
    item.Caption = ReadString();
    return item;
}

void TQDReader::ReadGridPen(TldPen &pen)
{
    pen.Style = TPenStyle(ReadOrdinal(int(psAlternate) + 1));
    pen.Color = ReadInteger();
    pen.Width = ReadInteger();
}

// The minor spacing precedes the major one, but the pens come in the opposite order. The spacings
// are integers here and floats in ReadVertGrid.
void TQDReader::ReadHorzGrid(THorzGrid &grid)
{
    grid.min = ReadInteger();
    grid.maj = ReadInteger();
    ReadGridPen(grid.majPen);
    ReadGridPen(grid.minPen);
    grid.linear = ReadBoolean();
    grid.plotted = ReadBoolean();
}

void TQDReader::ReadVertGrid(TVertGrid &grid)
{
    grid.min = ReadFloat();
    grid.maj = ReadFloat();
    ReadGridPen(grid.majPen);
    ReadGridPen(grid.minPen);
    grid.plotted = ReadBoolean();
}

void TQDReader::ReadCurveLegend(TCurveLegend &legend)
{
    legend.enabled = ReadBoolean();
    legend.depth_interval = ReadFloat();
    legend.labels = ReadInteger();
    ReadFlag();  // qdFont
    ReadFont(legend.font);
    legend.angle = ReadInteger();
    legend.Transparency = ReadBoolean();
    legend.decimals = ReadInteger();
    legend.on_change = ReadBoolean();
    legend.offset = ReadFloat();
}
