#pragma once

// A curve through a table of plain values (parameter descriptions give the table).

#include "basictools/math/mapping/IPotardMapping.h"

#include <vector>

namespace Corvane::MappingTools
{

class IPotardMappingCustom : public IPotardMapping
{
public:
    virtual float GetFirstValue() const = 0;
    virtual float GetLastValue() const = 0;
};

// Linear interpolation through N strictly increasing values at positions i/(N-1).
class TablePotardMapping : public IPotardMappingCustom
{
public:
    // Throws std::invalid_argument for an empty or not strictly increasing table.
    explicit TablePotardMapping(std::vector<float>&& table);

    // Positions outside 0..1 continue the first or last segment's line.
    float Map(float x) const override;
    // Values above the last one give 1.
    float Unmap(float y) const override;
    void MapBlock(float* values, uint32_t count) const override;
    bool HasOwnRange() const override { return true; }
    float GetFirstValue() const override { return mTable.front(); }
    float GetLastValue() const override { return mTable[mTable.size() - 2]; }

private:
    std::vector<float> mTable;   // the N values and a copy of the last one
};

} // namespace Corvane::MappingTools
