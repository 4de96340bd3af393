/*
 * Builds a table of presets column by column and turns it into CSV text. FillComparisonSection is
 * called once per column, in ascending position, and adds one cell to each row the preset has a
 * value for; a row that lacks a value has an empty optional there or simply ends early. In
 * difference mode ReduceComparisonSection then removes the rows that tell nothing and, for two
 * presets, sets apart those found in one only. WriteComparisonSection comes last and only reads
 * the section. The row maps are the shared state, and their sorted keys give the order of the
 * lines.
 */
#include "jucecorvanelib/src/tools/SoundDesign/PresetComparison.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// The parameter-name prefixes of a multi's two parts, taken on first use.
const std::string& PartPrefix(int part)
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together.
    static const std::string prefixes[] = {GetPartLabel(1, kMultiInstrumentId).prefix,
                                           GetPartLabel(2, kMultiInstrumentId).prefix};
    return prefixes[part == 2 ? 1 : 0];
}

// An empty prefix matches nothing here. A plain compare of zero characters would succeed for every
// name and would hand all parameters to a part.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// The name a parameter has in the column of the part (0 the preset itself), nothing when it
// belongs to another part.
std::optional<std::string> ColumnName(const std::string& name, bool isMulti, int part)
{
    // The preset's own column in a multi leaves out what belongs to either part, while a single
    // preset keeps all its names.
    if (part == 0)
    {
        if (isMulti && (StartsWith(name, PartPrefix(1)) || StartsWith(name, PartPrefix(2))))
            return std::nullopt;
        return name;
    }
    if (!isMulti || !StartsWith(name, PartPrefix(part)))
        return std::nullopt;
    // The prefix is cut off because the display lookups in FillComparisonSection are made with the
    // bare parameter name.
    return name.substr(PartPrefix(part).size());
}

std::string InstrumentCell(int32_t instrument)
{
    const InstrumentId id = ToInstrumentId(instrument);
    // An instrument outside the table gives an empty cell instead of a lookup with a bad id.
    return id < kInstrumentCount ? GetInstrumentName(id, true) : std::string();
}

std::string VariationCell(const PresetDataId& id)
{
    const auto& table = GetVariationNameTable();
    const auto found = table.find(ToInstrumentId(id.mInstrument));
    // The negative index has to be ruled out before the cast, which would turn it into a huge
    // unsigned number.
    if (found == table.end() || id.mVariationIndex < 0 || std::size_t(id.mVariationIndex) >= found->second.size())
        return {};
    return found->second[std::size_t(id.mVariationIndex)];
}

// An absent cell leaves nothing between the commas, whereas a present but empty text is written as
// a pair of quotes, so the two can be told apart in the file. Inner quotes are doubled: say "hi"
// becomes "say ""hi""".
std::string Quoted(const std::optional<std::string>& cell)
{
    if (!cell)
        return {};
    std::string text = *cell;
    StringReplaceAll(text, "\"", "\"\"");
    return "\"" + text + "\"";
}

template <typename Key> std::string RowKey(const Key& key);
template <> std::string RowKey(const std::string& key) { return key; }
template <> std::string RowKey(const ComparisonKey& key) { return key.first; }

// The title is written even when the table has no rows. A row shorter than the number of presets
// ends after its last cell and gets no filling commas.
template <typename Key>
void WriteTable(std::ostringstream& out, const std::string& title, const std::map<Key, ComparisonCells>& rows)
{
    out << "\n" << title << "\n";
    for (const auto& [key, cells] : rows)
    {
        out << RowKey(key) << ",";
        for (std::size_t i = 0; i < cells.size(); ++i)
            out << (i > 0 ? "," : "") << Quoted(cells[i]);
        out << "\n";
    }
}

// A row goes when it has no value at all or the same value in all n columns.
template <typename Key> void DropEqualRows(std::map<Key, ComparisonCells>& rows, std::size_t n)
{
    for (auto it = rows.begin(); it != rows.end();)
    {
        const ComparisonCells& cells = it->second;
        bool anyPresent = false, allEqual = !cells.empty() && cells.front().has_value();
        for (const auto& cell : cells)
        {
            anyPresent = anyPresent || cell.has_value();
            allEqual = allEqual && cell.has_value() && *cell == *cells.front();
        }
        // The size test matters because SetComparisonCell does not pad rows at the end. With n =
        // 3, the cells {"A", "A"} are equal among themselves but the third preset lacks the
        // parameter, so the row stays; {"A", "A", "A"} goes.
        if (cells.empty() || !anyPresent || (allEqual && cells.size() == n))
            it = rows.erase(it);
        else
            ++it;
    }
}

void MoveAdded(std::map<ComparisonKey, ComparisonCells>& rows, std::map<ComparisonKey, ComparisonCells>& added,
               std::size_t n)
{
    for (auto it = rows.begin(); it != rows.end();)
    {
        // A value missing from the last column shows as a short row, one missing from an earlier
        // column as an empty optional, so both are tested. With n = 2, {"5"} and {none, "5"} both
        // move.
        bool missing = it->second.size() < n;
        for (const auto& cell : it->second)
            missing = missing || !cell.has_value();
        if (missing)
        {
            added.insert(*it);
            it = rows.erase(it);
        }
        else
            ++it;
    }
}
} // namespace

void SetComparisonCell(ComparisonCells& cells, std::size_t position, std::string text)
{
    // The resize also cuts: writing column 0 after column 1 would drop column 1. Columns must
    // therefore be filled from left to right. Skipped positions become empty optionals, and a
    // second write to the same position replaces the first.
    cells.resize(position + 1);
    cells[position] = std::move(text);
}

// The forms are tried in order: mapped parameter, sample, text, hexadecimal. A mapped parameter
// with fewer than 4 bytes falls through to the later ones.
std::string DataParameterValueText(IPresetManager* manager, const std::string& name, const std::string& bytes)
{
    const bool mapped = name.rfind("__Mapped", 0) == 0 || name.rfind("__HW_Mapped", 0) == 0 ||
                        (name.rfind("Macro", 0) == 0 && name.find("Mapped") != std::string::npos);
    if (mapped && bytes.size() >= 4)
    {
        // The id is stored with its lowest byte first, so the loop runs from byte 3 down to 0: the
        // bytes 01 02 00 00 give 0x201, which is 513.
        uint32_t id = 0;
        for (int i = 3; i >= 0; --i)
            id = (id << 8) | uint8_t(bytes[std::size_t(i)]);
        if (id == 0xFFFFFFFFu)
            return "None";
        const std::string display = manager != nullptr ? manager->GetParamDisplayName(id) : std::string();
        // Without a manager, or without a name for the id, the number itself is shown.
        return display.empty() ? std::to_string(id) : display;
    }
    if (name.find("SampleObject") != std::string::npos)
    {
        const AudioSample sample = AudioSample::Deserialize(bytes);
        const std::string text = sample.GetText();
        if (text.empty())
            return "AudioSample()";
        return "AudioSample(\"" + text + "\", " + std::to_string(sample.kind) + ", " + std::to_string(sample.rootIndex) + ")";
    }
    // One byte that is neither zero, printable nor white space sends the whole value to the
    // hexadecimal form. Empty data counts as readable and gives an empty text.
    bool readable = true;
    for (const char c : bytes)
    {
        const auto u = static_cast<unsigned char>(c);
        readable = readable && (u == 0 || std::isprint(u) || std::isspace(u));
    }
    if (readable)
    {
        std::string text;
        // A run of zero bytes becomes one space, written only when another character follows, so
        // zeros at the end leave no trace: "ab", two zeros, "c", zero gives "ab c".
        bool inZeros = false;
        for (const char c : bytes)
        {
            if (c == '\0')
                inZeros = true;
            else
            {
                if (inZeros)
                    text += ' ';
                inZeros = false;
                text += c;
            }
        }
        return text;
    }
    std::string hex = "(hexdump) ";
    // Two digits and the terminating null.
    char digits[3];
    for (const char c : bytes)
    {
        // Without the cast through unsigned char a negative char would be sign-extended, and byte
        // 80 would print as "ff" after truncation.
        std::snprintf(digits, sizeof digits, "%02x", unsigned(static_cast<unsigned char>(c)));
        hex += digits;
    }
    return hex;
}

// The identity comes apart from the preset, so the column of a part can show that part's own name
// and bank while its values are picked from the multi's data by prefix.
void FillComparisonSection(PresetComparisonSection& section, std::size_t p, const PresetData& preset, bool isMulti,
                           const PresetDataId& I, int part, IPresetManager* manager)
{
    section.mPresetNames.push_back(I.mName);
    std::string productIds;
    for (std::size_t i = 0; i < I.mProductIds.size(); ++i)
        productIds += (i > 0 ? ", " : "") + std::to_string(I.mProductIds[i]);
    const std::pair<const char*, std::string> info[] = {
        {"Bank", I.mBank},
        {"Comment", I.mComment},
        {"Factory", I.mIsFactory ? "Yes" : "No"},
        {"Favorite", I.mIsFavorite ? "Yes" : "No"},
        {"Instrument", InstrumentCell(I.mInstrument)},
        {"Mode", I.mMode != 0 ? "Multi" : "Single"},
        {"Sound Designer", I.mSoundDesigner},
        {"Store Product Id", productIds},
        {"Timestamp", std::to_string(I.mStoredNumber)},
        {"Variation", VariationCell(I)},
        {"Version", I.mInstrumentVersion},
    };
    // Each of these rows gets a cell for every preset, even with an empty text, so equal rows can
    // be recognised as such later.
    for (const auto& [key, text] : info)
        SetComparisonCell(section.mInfo[key], p, text);
    for (const auto& [key, value] : I.mMetadata)
    {
        if (key != "Characteristics")
        {
            SetComparisonCell(section.mMetadata[key], p, value);
            continue;
        }
        // Each characteristic becomes a row of its own, split at its first comma: "A,B;C" gives
        // row A with "B" and row C with an empty text.
        std::vector<std::string> items;
        SplitString(value, items, ";", true, -1);
        for (const std::string& item : items)
        {
            const auto comma = item.find(',');
            if (comma == std::string::npos)
                SetComparisonCell(section.mMetadata[item], p, "");
            else
                SetComparisonCell(section.mMetadata[item.substr(0, comma)], p, item.substr(comma + 1));
        }
    }
    const InstrumentId instrument = ToInstrumentId(I.mInstrument);
    for (const auto& [name, value] : preset.mValues)
        if (const std::optional<std::string> shown = ColumnName(name, isMulti, part))
        {
            const auto [displayName, displayValue] =
                manager != nullptr ? manager->GetParamDisplayTexts(instrument, *shown, value)
                                   : std::pair<std::string, std::string>{*shown, std::to_string(value)};
            // The key holds the name without prefix, so the same parameter of parts 1 and 2 shares
            // a row as long as its display name is the same.
            SetComparisonCell(section.mParameters[{displayName, *shown}], p, displayValue);
        }
    for (const auto& [name, bytes] : preset.mDataValues)
        if (const std::optional<std::string> shown = ColumnName(name, isMulti, part))
        {
            const std::string displayName =
                manager != nullptr ? manager->GetParamDisplayNameByName(instrument, *shown) : *shown;
            SetComparisonCell(section.mDataParameters[{displayName, name}], p,
                              DataParameterValueText(manager, *shown, bytes));
        }
}

// presetCount must be the number of columns filled, since rows are judged complete by it.
void ReduceComparisonSection(PresetComparisonSection& section, std::size_t n, bool twoPresets)
{
    DropEqualRows(section.mInfo, n);
    DropEqualRows(section.mMetadata, n);
    DropEqualRows(section.mParameters, n);
    DropEqualRows(section.mDataParameters, n);
    if (!twoPresets)
        return;
    // Runs after the dropping, so that rows without any value do not end up among the added ones.
    MoveAdded(section.mParameters, section.mAddedParameters, n);
    MoveAdded(section.mDataParameters, section.mAddedDataParameters, n);
}

std::string WriteComparisonSection(const PresetComparisonSection& section, const std::string& title, bool twoPresets,
                                   bool difference)
{
    std::ostringstream out;
    out << title << ",";
    for (std::size_t i = 0; i < section.mPresetNames.size(); ++i)
        out << (i > 0 ? "," : "") << Quoted(section.mPresetNames[i]);
    out << "\n";
    // The added tables are written only in this case. The flags must match the earlier reduction,
    // or rows that ReduceComparisonSection moved away would be missing from the text.
    const bool split = difference && twoPresets;
    WriteTable(out, "Info", section.mInfo);
    WriteTable(out, "Metadata", section.mMetadata);
    WriteTable(out, split ? "Modified Parameters" : "Parameters", section.mParameters);
    if (split)
        WriteTable(out, "Added Parameters", section.mAddedParameters);
    WriteTable(out, split ? "Modified Data Parameters" : "Data Parameters", section.mDataParameters);
    if (split)
        WriteTable(out, "Added Data Parameters", section.mAddedDataParameters);
    return out.str();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
