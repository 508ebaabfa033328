/*
 * Converts pattern records to and from a fixed byte layout: three 16-bit values, low byte first,
 * then four signed bytes per segment. FromBytes and ToBytes must keep the same order, or stored
 * records no longer read back.
 */
#include "resources/PatternDefs.h"

namespace {

uint16_t ReadU16(QByteArrayView bytes, qsizetype at)
{
    // The casts to uint8_t stop a signed char of 0x80 or more from spreading its sign bits. Bytes
    // 34 12 (hex) give 0x1234.
    return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

void WriteU16(QByteArray &bytes, uint16_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

constexpr qsizetype SegmentOffset = 6;

}  // namespace

pattern_type pattern_type::FromBytes(QByteArrayView bytes)
{
    pattern_type record;
    // Input that is too short yields a default record, not an error; extra bytes are ignored.
    if (bytes.size() < RecordSize)
        return record;
    record.total_segments = ReadU16(bytes, 0);
    record.width = ReadU16(bytes, 2);
    record.height = ReadU16(bytes, 4);
    for (int i = 0; i < MaxSegments; ++i) {
        const qsizetype at = SegmentOffset + 4 * i;
        record.segment[size_t(i)] = {int8_t(bytes[at]), int8_t(bytes[at + 1]), int8_t(bytes[at + 2]),
                                     int8_t(bytes[at + 3])};
    }
    return record;
}

QByteArray pattern_type::ToBytes() const
{
    QByteArray bytes;
    bytes.reserve(RecordSize);
    WriteU16(bytes, total_segments);
    WriteU16(bytes, width);
    WriteU16(bytes, height);
    // Unused segments are written too, whatever total_segments says, which keeps the record size
    // fixed.
    for (const pattern_segment &s : segment)
        for (int8_t v : {s.x1, s.y1, s.x2, s.y2})
            bytes.append(char(v));
    return bytes;
}
