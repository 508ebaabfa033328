#pragma once
// The kinds of borehole data tables and the small enumerations the data model
// shares with the grids, importers and the compiler.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// The 23 data kinds. The ordinal indexes every per-kind table of the program
// (item and list classes, file element names, readers, editor pages...), so no
// member may ever be inserted, removed or moved.
enum TQDData : uint8_t {
    qdBase,
    qdNote,
    qdText,
    qdPoint,
    qdInterval,
    qdTmInterval,
    qdLithology,
    qdWaterLevel,
    qdWellConstruction,
    qdIntervalText,
    qdSymbol,
    qdPtSymbol,
    qdPercentage,
    qdOrientation,
    qdScales,
    qdTadpole,
    qdFracture,
    qdFill,
    qdHorzLine,
    qdBitmap,
    qdPointText,
    qdInterbed,
    qdVerticalText,
};

constexpr int QDDataCount = qdVerticalText + 1;
static_assert(QDDataCount == 23);

// A table indexed by the data kind.
template <class T>
using TQDDataArray = std::array<T, QDDataCount>;

// Every kind in ordinal order, for range-for loops over the kinds.
constexpr std::array<TQDData, QDDataCount> AllQDData = [] {
    std::array<TQDData, QDDataCount> kinds{};
    for (int i = 0; i < QDDataCount; ++i)
        kinds[std::size_t(i)] = TQDData(i);
    return kinds;
}();

constexpr bool IsValidQDData(int ordinal)
{
    return ordinal >= 0 && ordinal < QDDataCount;
}

// A set of data kinds.
class TQDDataSet {
public:
    constexpr TQDDataSet() = default;
    constexpr TQDDataSet(std::initializer_list<TQDData> kinds)
    {
        for (TQDData kind : kinds)
            m_bits |= bit(kind);
    }

    constexpr bool Contains(TQDData kind) const { return (m_bits & bit(kind)) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr TQDDataSet operator|(TQDDataSet other) const { return fromBits(m_bits | other.m_bits); }
    constexpr TQDDataSet operator|(TQDData kind) const { return fromBits(m_bits | bit(kind)); }
    constexpr bool operator==(const TQDDataSet &other) const = default;

private:
    static constexpr uint32_t bit(TQDData kind) { return uint32_t(1) << unsigned(kind); }
    static constexpr TQDDataSet fromBits(uint32_t bits)
    {
        TQDDataSet set;
        set.m_bits = bits;
        return set;
    }
    uint32_t m_bits = 0;
};

// Name/text entity kinds: the entries carry their own group and name.
inline constexpr TQDDataSet EntityDataTypes{qdNote, qdText};
// Grouped kinds keyed by one depth column.
inline constexpr TQDDataSet PointDataTypes{qdPoint, qdPointText};
// Kinds whose tables carry a group name; the tables of one group are edited together.
inline constexpr TQDDataSet GroupedDataTypes{qdPoint,        qdInterval,  qdTmInterval,
                                             qdIntervalText, qdPointText, qdVerticalText};
// Grouped kinds keyed by a Top and a Base column.
inline constexpr TQDDataSet IntervalDataTypes{qdInterval, qdTmInterval, qdIntervalText, qdVerticalText};

enum TSortField : uint8_t { sfIndex, sfDepth, sfValue, sfDate };

// What a numeric cell holds.
enum TFloatKind : uint8_t { fkReal, fkString, fkEmpty, fkBelowDetection };
