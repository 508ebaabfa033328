#pragma once
// The record of a vector symbol library file (".sym"): up to 50 straight
// segments on a design grid centred on the symbol, x to the right and y
// upward, the design range -10 .. 10 on both axes. A segment whose start
// equals its end is a dot. The file is these records one after another,
// record k (symbol number k) at byte RecordSize * k, no header.

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstdint>

struct symbol_segment {
    int8_t x1 = 0;
    int8_t y1 = 0;
    int8_t x2 = 0;
    int8_t y2 = 0;

    bool IsDot() const { return x1 == x2 && y1 == y2; }
};

struct symbol_type {
    static constexpr int RecordSize = 202;
    static constexpr int MaxSegments = 50;

    // As stored; the segments beyond it are carried unchanged through load and save.
    uint16_t total_segments = 0;
    std::array<symbol_segment, MaxSegments> segment{};

    // The segments in use: a damaged count above the record's room reads as full.
    int UsedSegments() const { return std::min<int>(total_segments, MaxSegments); }

    // Exactly RecordSize bytes from the view (which must hold them).
    static symbol_type FromBytes(QByteArrayView bytes);
    void AppendTo(QByteArray &bytes) const;
};
