/*
 * Interpolates linearly in a strictly increasing table and inverts it by binary search. The
 * constructor checks the order first and then appends a copy of the last value. The other methods
 * therefore take N as the size minus 1 and must not treat the copy as a point of the curve.
 */
#include "basictools/math/mapping/TablePotardMapping.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::MappingTools
{

TablePotardMapping::TablePotardMapping(std::vector<float>&& table) : mTable(std::move(table))
{
    if (mTable.empty())
        throw std::invalid_argument("TablePotardMapping: empty table.");
    // Equal neighbours are refused because Unmap divides by their difference; the negated
    // comparison stops a NaN among several values too.
    for (size_t i = 1; i < mTable.size(); ++i)
        if (!(mTable[i - 1] < mTable[i]))
            throw std::invalid_argument("TablePotardMapping: table is not striclty increasing.");
    mTable.push_back(mTable.back());
}

float TablePotardMapping::Map(float x) const
{
    const size_t n = mTable.size() - 1;
    const float t = static_cast<float>(n - 1) * x;
    // The segment index stays inside the table for any position.
    const float segment = t > 0.0f ? std::min(t, static_cast<float>(n - 1)) : 0.0f;
    const size_t i = static_cast<size_t>(segment);
    // At x 1 the index is the last value's; the appended copy makes i + 1 readable and adds a
    // difference of 0.
    return mTable[i] + (mTable[i + 1] - mTable[i]) * (t - static_cast<float>(i));
}

float TablePotardMapping::Unmap(float y) const
{
    const size_t n = mTable.size() - 1;
    const auto last = mTable.begin() + static_cast<std::ptrdiff_t>(n);
    const auto found = std::lower_bound(mTable.begin(), last, y);
    if (found == mTable.begin())
        return 0.0f;
    if (found == last)
        return 1.0f;
    const size_t j = static_cast<size_t>(found - mTable.begin());
    // For the table 0, 1, 3 and y 2, j is 2 and the fraction 0.5, giving 1.5 / 2 = 0.75.
    const float fraction = (y - mTable[j - 1]) / (mTable[j] - mTable[j - 1]);
    return (static_cast<float>(j - 1) + fraction) / static_cast<float>(n - 1);
}

void TablePotardMapping::MapBlock(float* values, uint32_t count) const
{
    // Whole groups of four only: a remainder of count mod 4 values stays as it was.
    const uint32_t whole = count - count % 4;
    for (uint32_t i = 0; i < whole; ++i)
        values[i] = Map(values[i]);
}

} // namespace Corvane::MappingTools
