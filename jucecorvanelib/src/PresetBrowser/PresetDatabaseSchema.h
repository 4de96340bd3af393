#pragma once

// The preset database's tables and indexes, in creation order, with their exact statement texts.
// Built once when the program loads; read-only afterwards (any thread).

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

constexpr int kPresetDatabaseVersion = 50;
constexpr int kDefaultVariationKey = 1;
constexpr int kDefaultFeaturedIndex = 10000;

struct SchemaTable
{
    std::string label;   // the name written in the creation log ("Songs" for the playlist songs)
    std::string statement;
};

const std::vector<SchemaTable>& GetSchemaTables();
const std::vector<std::string>& GetSchemaIndexes();

} // namespace Corvane::JuceCorvaneLib
