#pragma once
// The rows of a point value table held as columns. A logging tool's curve has
// a million samples or more, and as item objects (a table entry, an object
// header, an ID and two cells) they take three times the memory of the data
// file they were read from; as columns of numbers and the 16-bit form of
// each cell they take about what the file does. The table turns them into
// items as soon as anyone asks for the items themselves (TCompactRows).

#include "data/DataLists.h"

#include <cstdint>
#include <vector>

class TPointData;

class TPointColumns final : public TCompactRows {
public:
    // Appends a row of the two cells; false, with nothing appended, when a
    // cell has a text of its own, which the columns do not keep.
    bool Append(const TFloatValue &depth, const TFloatValue &value);
    // Appends a row of two cells given by their numbers and compact bits
    // (TFloatValue::CompactBits).
    void Append(double depth, uint16_t depthBits, double value, uint16_t valueBits)
    {
        const uint32_t bits = uint32_t(depthBits) | uint32_t(valueBits) << 16;
        if (m_depths.empty())
            m_sameBits = bits;
        else if (m_bits.empty() && bits != m_sameBits)
            keepBitsOfEachRow();
        if (!m_bits.empty())
            m_bits.push_back(bits);
        if (!m_ids.empty())
            m_ids.push_back(m_firstId + int64_t(m_depths.size()));
        m_depths.push_back(depth);
        m_values.push_back(value);
    }
    void Reserve(int count);

    int Count() const override { return int(m_depths.size()); }
    void NumberFrom(int64_t firstId) override;
    std::unique_ptr<TBaseData> NewItem() const override;
    void CopyRow(int index, TBaseData &item) const override;
    void Permute(const std::vector<int> &order) override;

private:
    int64_t idOf(size_t row) const { return m_ids.empty() ? m_firstId + int64_t(row) : m_ids[row]; }
    uint32_t bitsOf(size_t row) const { return m_bits.empty() ? m_sameBits : m_bits[row]; }
    void keepBitsOfEachRow();

    std::vector<double> m_depths;
    std::vector<double> m_values;
    // The compact bits of a row's depth (low half) and value (high half):
    // one for every row as long as all rows have the same (cells written
    // alike, as a table usually has them), then each row's own.
    uint32_t m_sameBits = 0;
    std::vector<uint32_t> m_bits;
    // IDs run on from the first until a sort changes the order; then each
    // row keeps its own.
    int64_t m_firstId = 0;
    std::vector<int64_t> m_ids;
};
