/*
 * Converts a record to and from its stored bytes; both directions must keep the same layout, low
 * count byte first.
 */
#include "resources/SymbolDefs.h"

symbol_type symbol_type::FromBytes(QByteArrayView bytes)
{
    symbol_type record;
    if (bytes.size() < RecordSize)
        return record;
    // Without the uint8_t casts a byte above 127 could sign-extend and corrupt the count. A short
    // view has already returned an empty record.
    record.total_segments = uint16_t(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8));
    for (int i = 0; i < MaxSegments; ++i) {
        const qsizetype at = 2 + 4 * i;
        record.segment[size_t(i)] = {int8_t(bytes[at]), int8_t(bytes[at + 1]), int8_t(bytes[at + 2]),
                                     int8_t(bytes[at + 3])};
    }
    return record;
}

void symbol_type::AppendTo(QByteArray &bytes) const
{
    bytes.append(char(total_segments & 0xFF));
    bytes.append(char(total_segments >> 8));
    for (const symbol_segment &s : segment)
        for (int8_t v : {s.x1, s.y1, s.x2, s.y2})
            bytes.append(char(v));
}
