/*
 * Holds point rows as plain columns and fills a TPointData from them in CopyRow. Compact bits and
 * IDs stay in a short form, one shared value and a first ID, until a row differs or Permute
 * changes the order. An empty m_bits or m_ids marks that short form.
 */
#include "data/PointColumns.h"

#include "data/PointData.h"

bool TPointColumns::Append(const TFloatValue &depth, const TFloatValue &value)
{
    uint16_t depthBits = 0;
    uint16_t valueBits = 0;
    if (!depth.CompactBits(depthBits) || !value.CompactBits(valueBits))
        return false;
    Append(depth.Value(), depthBits, value.Value(), valueBits);
    return true;
}

void TPointColumns::Reserve(int count)
{
    if (count <= 0)
        return;
    m_depths.reserve(size_t(count));
    m_values.reserve(size_t(count));
}

void TPointColumns::keepBitsOfEachRow()
{
    // Append calls this before it adds the differing row, so the rows held so far all get the
    // shared bits.
    m_bits.reserve(m_depths.capacity());
    m_bits.assign(m_depths.size(), m_sameBits);
}

void TPointColumns::NumberFrom(int64_t firstId)
{
    m_firstId = firstId;
    m_ids.clear();
}

std::unique_ptr<TBaseData> TPointColumns::NewItem() const
{
    return std::make_unique<TPointData>();
}

void TPointColumns::CopyRow(int index, TBaseData &item) const
{
    const size_t row = size_t(index);
    auto &point = static_cast<TPointData &>(item);
    point.xID = idOf(row);
    const uint32_t bits = bitsOf(row);
    // The low half belongs to the depth, the high half to the value: 0x00050003 gives 3 and 5.
    point.Depth.SetCompact(m_depths[row], uint16_t(bits));
    point.Value.SetCompact(m_values[row], uint16_t(bits >> 16));
}

namespace {

template <class T>
std::vector<T> reordered(const std::vector<T> &column, const std::vector<int> &order)
{
    std::vector<T> result;
    result.reserve(order.size());
    for (int from : order)
        result.push_back(column[size_t(from)]);
    return result;
}

}  // namespace

void TPointColumns::Permute(const std::vector<int> &order)
{
    // Built aside because idOf still reads the old m_ids: first ID 10 with order {2, 0, 1} gives
    // 12, 10, 11.
    std::vector<int64_t> ids;
    ids.reserve(order.size());
    for (int from : order)
        ids.push_back(idOf(size_t(from)));
    m_depths = reordered(m_depths, order);
    m_values = reordered(m_values, order);
    if (!m_bits.empty())
        m_bits = reordered(m_bits, order);
    m_ids = std::move(ids);
}
