#pragma once
// The record of the earlier versions' binary pattern files (".pat"): up to 50
// straight segments or dots on a small integer grid, y growing upward from the
// tile's lower edge. The file is these records one after another, record n at
// byte RecordSize * n, little-endian, no padding.

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstdint>

struct pattern_segment {
    int8_t x1 = 0;
    int8_t y1 = 0;
    int8_t x2 = 0;
    int8_t y2 = 0;

    bool IsDot() const { return x1 == x2 && y1 == y2; }
};

struct pattern_type {
    static constexpr int RecordSize = 206;
    static constexpr int MaxSegments = 50;

    uint16_t total_segments = 0;
    uint16_t width = 0;   // tile width in grid units
    uint16_t height = 0;  // tile height in grid units
    std::array<pattern_segment, MaxSegments> segment{};

    // The segments in use: a damaged count above the record's room reads as full.
    int UsedSegments() const { return std::min<int>(total_segments, MaxSegments); }

    // Exactly RecordSize bytes; a shorter view reads as an empty record.
    static pattern_type FromBytes(QByteArrayView bytes);
    QByteArray ToBytes() const;
};
