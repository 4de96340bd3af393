/*
 * Keeps the fixed catalogue of instruments and answers questions about them by number. The
 * position of a row in kRows is the instrument's id, so rows must keep their places and new ones
 * go at the end. Table() turns the rows once, on first use, into records with derived codes and
 * slugs, and most lookups read from it. Ids out of range give a null, empty, zero or default
 * answer instead of an error, and id 0 is the empty entry.
 */
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The hand-written part of an entry; code and slug are derived from it in Table(). Plain pointers
// to literals allow the array to be constexpr.
struct Row
{
    const char* name;
    uint32_t majorVersion;
    uint32_t kind;
    // Joined directly to the name, with the version number after it: "Jovan", " V" and 3 give
    // "Jovan V3".
    const char* suffix;
    // When false the slug stays empty, as for Sequel.
    bool hasSlug;
};

// Names of the family's products; a product of several generations repeats its name.
// Kind 9 marks effects; the other kinds only group instruments.
constexpr std::array<Row, kInstrumentCount> kRows = {{
    {"", 0, 0, "", false},                  // 0
    {"Orvisk", 4, 1, " ", true},            // 1 preset player, generation 4
    {"Brandel", 1, 3, " V", true},          // 2
    {"Pellin", 3, 3, " V", true},           // 3
    {"Valdorn", 3, 4, " V", true},          // 4
    {"Sorbane", 1, 3, " V", true},          // 5
    {"Oracin", 1, 3, " V", true},           // 6
    {"Jovan", 3, 3, " V", true},            // 7
    {"Tessavar", 2, 3, " V", true},         // 8
    {"Castem", 2, 5, " V", true},           // 9
    {"Ombrel", 1, 3, " V", true},           // 10
    {"Farfel Organ", 1, 6, " V", true},     // 11
    {"Solvane", 1, 7, " V", true},          // 12
    {"Gridon", 1, 3, " V", true},           // 13
    {"Zefrin", 1, 5, " V", true},           // 14
    {"Quartane", 2, 3, "", true},           // 15
    {"Ivoren", 1, 5, " V", true},           // 16
    {"Trelloc", 1, 5, " V", true},          // 17
    {"Hammel", 1, 6, " V", true},           // 18
    {"Sequel", 1, 8, "", false},            // 19
    {"Rivet Filter", 1, 9, "", false},      // 20
    {"Dromm", 1, 8, "", false},             // 21
    {"Velunt", 5, 3, "", true},             // 22
    {"Clavio", 1, 5, " V", true},           // 23
    {"Rivet Sequencer", 1, 9, "", true},    // 24
    {"Kestrane", 1, 3, " V", true},         // 25
    {"Marlixa", 1, 2, " V", true},          // 26
    {"Ruskade", 1, 3, " V", true},          // 27
    {"Ivoren", 2, 5, " V", true},           // 28
    {"Tiltor EQ", 1, 9, "", true},          // 29
    {"Banda EQ", 1, 9, "", true},           // 30
    {"Mosfin Filter", 1, 9, "", true},      // 31
    {"Stepa Filter", 1, 9, "", true},       // 32
    {"Pulta EQ", 1, 9, "", true},           // 33
    {"Nimbre", 1, 8, "", false},            // 34
    {"Orphane", 1, 3, " V", true},          // 35
    {"Sequoris", 1, 3, " V", true},         // 36
    {"Lumo", 1, 2, " V", true},             // 37 this product
    {"Hammel", 2, 6, " V", true},           // 38
    {"Pianet", 1, 5, " V", true},           // 39
    {"Optix Comp", 1, 9, "", true},         // 40
    {"Vario Comp", 1, 9, "", true},         // 41
    {"Fetta Comp", 1, 9, "", true},         // 42
    {"Roomer Reverb", 1, 9, "", true},      // 43
    {"Spool Delay", 1, 9, "", true},        // 44
    {"Digit Delay", 1, 9, "", true},        // 45
    {"Bucket Delay", 1, 9, "", true},       // 46
    {"Coil Reverb", 1, 9, "", true},        // 47
    {"Harmonda", 1, 3, "", true},           // 48
    {"Sheet Reverb", 1, 9, "", true},       // 49
    {"Twinset", 1, 1, " V", true},          // 50 multi-instrument
    {"Polarys", 1, 3, " V", true},          // 51
    {"Mentor", 1, 3, " V", true},           // 52
    {"Corvo", 1, 3, " V", true},            // 53
    {"Ensa Chorus", 1, 9, "", true},        // 54
    {"Flanga", 1, 9, "", true},             // 55
    {"Phasor Twelve", 1, 9, "", true},      // 56
    {"Wurlane", 1, 5, " V", true},          // 57
    {"Jovan", 4, 3, " V", true},            // 58
    {"Trelloc", 2, 5, " V", true},          // 59
    {"Orvisk", 5, 1, "", true},             // 60 preset player, generation 5
    {"Dimen Chorus", 1, 9, "", true},       // 61
    {"Tape Warmer", 1, 9, "", true},        // 62
    {"Crushor", 1, 9, "", true},            // 63
    {"Stereon", 1, 9, "", true},            // 64
    {"Bellora", 1, 3, " V", true},          // 65
    {"Quillet", 2, 3, "", true},            // 66
    {"Astrane", 1, 3, " V", true},          // 67
    {"Merovane", 2, 3, " V", true},         // 68
    {"Sampla", 1, 2, "", false},            // 69
    {"Moduvo", 1, 3, " V", true},           // 70
    {"Grandel Piano Collection", 1, 5, "", false},   // 71
    {"Valdorn", 4, 4, " V", true},          // 72
    {"Ivoren", 3, 5, " V", true},           // 73
    {"Gatefold", 1, 9, "", true},           // 74
    {"Tonaris", 1, 3, " V", true},          // 75
    {"Shifter", 1, 9, "", true},            // 76
    {"Stage Keys Collection", 1, 5, "", true},        // 77
    {"Tonewheel Organ Collection", 1, 6, "", true},   // 78
    {"Verbo Plate", 1, 9, "", true},        // 79
    {"Grit Drive", 1, 9, "", true},         // 80
    {"Fuzza", 1, 9, "", true},              // 81
    {"Electric Piano Collection", 1, 5, "", true},    // 82
    {"Echo Loop", 1, 9, "", true},          // 83
    {"Synth Brass Collection", 1, 7, "", true},       // 84
    {"Reso Box", 1, 9, "", true},           // 85
    {"String Machine Collection", 1, 7, "", true},    // 86
    {"Lyrena", 1, 3, " V", true},           // 87
    {"Castem", 3, 5, " V", true},           // 88
    {"Shimmera", 1, 9, "", true},           // 89
    {"Pitcha", 1, 9, "", true},             // 90
    {"Nebulon", 1, 3, " V", true},          // 91
    {"Drumbo", 1, 8, " V", true},           // 92
    {"Limita", 1, 9, "", true},             // 93
    {"Pellin", 4, 3, " V", true},           // 94
    {"Wahwa", 1, 9, "", true},              // 95
    {"Choir Collection", 1, 7, "", true},   // 96
    {"Bassline", 1, 3, " V", true},         // 97
    {"Combe", 1, 6, " V", true},            // 98
    {"Gatekeep", 1, 9, "", true},           // 99
    {"Rotora", 1, 9, "", true},             // 100
    {"Mellow Tape Collection", 1, 7, "", true},       // 101
    {"Fragmo", 1, 3, " V", true},           // 102
    {"Tessavar", 3, 3, " V", true},         // 103
    {"Multiband Split", 1, 9, "", true},    // 104
}};

// Ids that show no version number even if their major version is 2 or more: 60 stays "Orvisk"
// instead of "Orvisk5". Table() reads this set while building, so its first call must come after
// the static objects here are constructed.
const std::set<InstrumentId> kVersionless = {15, 22, 48, 60, 66, 71, 77, 78, 82, 84, 86, 96, 101};

// Short display texts, which GetInstrumentNameFromAlias turns back into base names.
const std::map<InstrumentId, std::string> kAliases = {
    {11, "Farfel Org."},      {60, "Multi"},          {69, "Sampler"},
    {77, "Stage K. Coll."},   {78, "Tonewheel O. Coll."}, {82, "Electric P. Coll."},
    {84, "Synth B. Coll."},   {86, "String M. Coll."}, {96, "Choir Coll."},
    {101, "Mellow T. Coll."},
};

// Swaps spaces for the given character and lowers the rest. The cast to unsigned char is needed
// because tolower is undefined for negative values.
std::string Lower(std::string text, char space)
{
    for (auto& c : text)
        c = (c == ' ') ? space : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The static local is built by the first caller, and the language makes that initialisation
// thread-safe. Afterwards it is only read, so references and pointers into it stay valid while the
// program runs.
const std::array<InstrumentInfo, kInstrumentCount>& Table()
{
    static const std::array<InstrumentInfo, kInstrumentCount> table = [] {
        std::array<InstrumentInfo, kInstrumentCount> t{};
        for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        {
            const Row& r = kRows[id];
            auto& info = t[id];
            info.name = r.name;
            info.majorVersion = r.majorVersion;
            info.kind = r.kind;
            info.suffix = r.suffix;
            // The null character only marks spaces for the erase that follows: "Farfel Organ"
            // becomes "farfelorgan".
            std::string code = Lower(r.name, '\0');
            code.erase(std::remove(code.begin(), code.end(), '\0'), code.end());
            info.code = code;
            if (r.hasSlug)
            {
                // Id 3 goes from "Pellin V" to "pellin-v" and, with its version, to "pellin-v-3".
                info.slug = Lower(std::string(r.name) + r.suffix, '-');
                // A suffix of one space leaves a dash at the end. Without this loop, id 1 would
                // become "orvisk--4" and not "orvisk-4".
                while (!info.slug.empty() && info.slug.back() == '-')
                    info.slug.pop_back();
                // Version 1 adds no number, so id 2 is "brandel-v"; the versionless ids add none
                // either.
                if (r.majorVersion >= 2 && kVersionless.count(id) == 0)
                    info.slug += "-" + std::to_string(r.majorVersion);
            }
        }
        return t;
    }();
    return table;
}
} // namespace

// Null only when the id is out of range; id 0 returns the empty entry.
const InstrumentInfo* GetInstrumentInfo(InstrumentId id)
{
    return id < kInstrumentCount ? &Table()[id] : nullptr;
}

// Id 3 gives "Pellin V3", or "Pellin V" without the version; id 2 has version 1 and is "Brandel V"
// both ways. The preset code uses the versioned form as a folder name, so changing a name or
// suffix changes where presets are looked for.
std::string GetInstrumentName(InstrumentId id, bool withVersion)
{
    if (id == 0 || id >= kInstrumentCount)
        return {};
    const auto& row = Table()[id];
    std::string name = row.name + row.suffix;
    if (!HasVersionlessName(id) && withVersion && row.majorVersion >= 2)
        name += std::to_string(row.majorVersion);
    return name;
}

// Compares with the versioned names, so "Pellin V3" gives 3 while "Pellin V" finds nothing. The
// result 0 means not found, and an empty name gives it as well.
InstrumentId GetInstrumentIdFromName(const std::string& name)
{
    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        if (GetInstrumentName(id, true) == name)
            return id;
    return 0;
}

// A text that is no alias comes back unchanged, so full names can be passed too. "Farfel Org."
// gives "Farfel Organ", and "Multi" gives "Orvisk".
std::string GetInstrumentNameFromAlias(const std::string& alias)
{
    for (const auto& [id, text] : kAliases)
        if (text == alias)
            return GetInstrumentBaseName(id);
    return alias;
}

// Without suffix and version the generations can't be told apart: 3 and 94 both give "Pellin".
std::string GetInstrumentBaseName(InstrumentId id)
{
    return id < kInstrumentCount ? Table()[id].name : std::string();
}

uint32_t GetInstrumentMajorVersion(InstrumentId id)
{
    return id < kInstrumentCount ? Table()[id].majorVersion : 0;
}

bool IsEffectInstrument(InstrumentId id)
{
    // The range test must come first, because the table access isn't checked.
    return id < kInstrumentCount && Table()[id].kind == 9;
}

bool HasVersionlessName(InstrumentId id)
{
    // Needs no range test: an id out of range is simply absent from the set.
    return kVersionless.count(id) != 0;
}

std::vector<std::string> GetEffectInstrumentIds()
{
    std::vector<std::string> ids;
    // Only a capacity hint; the list may grow past it.
    ids.reserve(50);
    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
        if (Table()[id].kind == 9)
            ids.push_back(std::to_string(id));
    return ids;
}

// Returns a prefix and a label for one part. Both are empty for instruments without named parts.
PartLabel GetPartLabel(uint32_t partIndex, InstrumentId id)
{
    const std::string n = std::to_string(partIndex);
    // Widened before adding, so the largest 32-bit index doesn't wrap to 0.
    const std::string n1 = std::to_string(uint64_t(partIndex) + 1);
    switch (id)
    {
    case 1:
    case 50:
    case 60:
        // In these three instruments index 0 has no label and the numbers are used as they are:
        // index 2 gives "_Slot2_" and "Part 2".
        if (partIndex == 0)
            return {};
        return {"_Slot" + n + "_", "Part " + n};
    case 4:
        // Here the prefix counts from 0 and the label from 1: index 0 gives "Patch0_" and "Patch
        // 1".
        return {"Patch" + n + "_", "Patch " + n1};
    case 7:
        // Every index except 0 is labelled "Lower".
        return {"PROG" + n + "_", partIndex == 0 ? "Upper" : "Lower"};
    case 13:
    case 26:
        return {"Voice" + n + "_", "Voice " + n1};
    default:
        return {};
    }
}

// Ids that no case names, including those out of range, get {5, 7}.
std::pair<int32_t, int32_t> GetDefaultFxSelectors(InstrumentId id)
{
    switch (id)
    {
    case 0:
        return {0, 0};
    case 9: case 12: case 23: case 88:
        return {6, 4};
    case 11: case 14: case 18: case 38: case 57: case 87: case 98: case 103:
        return {4, 7};
    case 13: case 27: case 36:
        return {5, 4};
    case 17: case 59:
        return {5, 6};
    default:
        return {5, 7};
    }
}

// An instrument without variations has no entry. The map is const, so callers look ids up with
// find or at, not with the index operator.
const InstrumentVariationMap& GetInstrumentVariationTable()
{
    // Instruments that come in variations: the parameter that selects one and the names.
    static const InstrumentVariationMap table = [] {
        InstrumentVariationMap t;
        const std::vector<std::string> two = {"Standard", "Alternate"};
        for (InstrumentId id : {0u, 20u, 29u, 30u, 33u, 40u, 41u, 42u, 44u, 45u, 46u, 54u, 55u, 56u, 61u, 63u,
                                64u, 79u, 90u, 95u, 99u, 100u, 104u})
            t[id] = {"Model", two};
        // The only entry with its own parameter name and four choices; the ids in the loop share
        // "Model" and the same two names.
        t[26] = {"Variation", {"Studio", "Vintage", "Lofi", "Clean"}};
        return t;
    }();
    return table;
}

} // namespace Corvane::JuceCorvaneLib
