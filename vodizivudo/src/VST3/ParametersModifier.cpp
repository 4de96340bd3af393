/*
 * Finds and reads the default preset, and keeps the two banks of per-slot parameter ids. The
 * preset search goes from the bank's own default path to the featured list and then to the factory
 * folder, and the record is replaced only by a preset that was read completely. For the ids, a
 * slot's reserved tables and its sets move between the banks together, and lookups go to the bank
 * that GetLoadingBankIndex names.
 */
#include "vodizivudo/src/VST3/ParametersModifier.h"

#include "basictools/Log.h"
#include "basictools/SortedFolderEntries.h"
#include "basictools/XMLReader.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kProductName = "Lumo V";
// The instrument whose name, when it is the product's, makes any featured item the default.
constexpr JuceCorvaneLib::InstrumentId kFeaturedAnyInstrument = 60;

// Empty parts keep their place, so an index into the result is a folder depth: "a//b" gives "a",
// "" and "b". An empty text gives one empty part.
std::vector<std::string> SplitKeepingEmpty(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t at = inText.find(inSeparator, start);
        parts.push_back(inText.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

bool Exists(const std::string& inPath)
{
    std::error_code error;
    // The status of the link itself is asked first, so a link counts as existing even when its
    // target is gone. The error_code forms report failure as false instead of throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(inPath, error)) ||
           std::filesystem::exists(inPath, error);
}

// The "path" of the first featured item that is a default of the bank, empty when none is.
// A missing or unreadable list leaves outListRead false.
std::string FindFeaturedPreset(const std::string& inPresets, const std::string& inBank, bool& outListRead)
{
    outListRead = false;
    const std::string featured = JuceCorvaneLib::FindShippedPresetFile(inPresets + "/" + kProductName + "/presets.featured.xml");
    if (!Exists(featured))
        return {};
    std::unique_ptr<XMLReader> reader;
    try
    {
        reader = std::make_unique<XMLReader>(featured);
    }
    catch (const std::exception&)
    {
        return {};
    }
    if (!reader->loaded)
        return {};
    // Set before the search: a list that was read but holds no match still allows the folder scan
    // in InitDefaultPreset.
    outListRead = true;
    const bool anyItem = JuceCorvaneLib::GetInstrumentName(kFeaturedAnyInstrument, true) == kProductName;
    for (const xml_tools::Node* item = reader->root->first_node("item"); item != nullptr;
         item = item->next_sibling("item"))
    {
        const std::string path = xml_tools::GetAttribute(item, "path");
        const std::vector<std::string> parts = SplitKeepingEmpty(path, '/');
        // The third part of the path is the bank, as in product/Factory/Keys/file for bank "Keys".
        // Without a bank, the first item of the product will do; with anyItem set, neither product
        // nor bank is compared.
        if (anyItem || (parts.size() >= 2 && parts[0] == kProductName &&
                        (inBank.empty() || (parts.size() >= 3 && parts[2] == inBank))))
            return path;
    }
    return {};
}

// The first regular, visible file of the bank's factory folder by name, relative to the presets
// folder.
std::string FindFirstFactoryPreset(const std::string& inPresets, const std::string& inBank)
{
    // An empty bank reads the folder "Factory" inside the product's "Factory" folder.
    const std::string bank = inBank.empty() ? "Factory" : inBank;
    const std::string relative = std::string(kProductName) + "/Factory/" + bank + "/";
    std::error_code error;
    const auto entries =
        SortedFolderEntries<std::filesystem::directory_iterator>(JuceCorvaneLib::FindShippedPresetFile(inPresets + "/" + relative), error);
    if (error)
        return {};
    for (const auto& entry : entries)
    {
        const std::string name = entry.path().filename().string();
        // The result is built on the relative path, not on the entry's own, because
        // InitDefaultPreset resolves it against the presets folder again.
        if (!name.empty() && name[0] != '.' && entry.is_regular_file(error))
            return relative + name;
    }
    return {};
}
} // namespace

bool ParamIdSet::Contains(uint32_t inId) const noexcept
{
    // The used mark has to be checked too: unused entries hold id 0 and would otherwise match a
    // parameter with that id.
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [inId](const Entry& inEntry) { return inEntry.mUsed != 0 && inEntry.mId == inId; });
}

bool ParamIdSet::Add(uint32_t inId) noexcept
{
    // Takes the first unused entry and does not look for the id, so adding one twice uses up two
    // of the 17 entries.
    for (Entry& entry : mEntries)
        if (entry.mUsed == 0)
        {
            entry = Entry{inId, 1};
            return true;
        }
    return false;
}

void ParamIdBank::SwapSlot(ParamIdBank& ioOther, uint32_t inSlot) noexcept
{
    if (inSlot >= kControllerSlotCount)
        return;
    // The qualified name is needed: an unqualified call would find this very method and recurse
    // without end. The tables and the sets are exchanged together so that both describe the same
    // preset's slot.
    ReservedIdSet::SwapSlot(ioOther, inSlot);
    std::swap(mSets[inSlot], ioOther.mSets[inSlot]);
}

bool ParametersModifier::InitDefaultPreset(const std::string& inBank)
{
    const std::string presets = JuceCorvaneLib::GetPresetsFolderPath();
    const std::string candidate = JuceCorvaneLib::GetDefaultPresetPath(inBank);
    std::string initial;
    if (Exists(candidate))
        initial = candidate;
    else
    {
        bool listRead = false;
        initial = FindFeaturedPreset(presets, inBank, listRead);
        // A missing or unreadable featured list means no folder scan either.
        if (initial.empty() && listRead)
            initial = FindFirstFactoryPreset(presets, inBank);
    }
    CLOG("state", 1, "[InitDefaultPreset] Bank:", inBank, " Preset:", initial);
    if (initial.empty())
    {
        CLOG("init", 4, "Load default preset failed - init preset path empty");
        return false;
    }
    // The path may be complete or relative to the presets folder, as the featured and factory ones
    // are. It is tried as it stands first, and under the presets folder only when that does not
    // open.
    std::string path = initial;
    if (!std::ifstream(path).is_open() && !presets.empty())
        path = JuceCorvaneLib::FindShippedPresetFile(presets + "/" + initial);
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
    {
        CLOG("init", 4, "Load preset failed [File not found] \n[LOG] ## initPresetPath = ", initial,
             "\n[LOG] ## path = ", path, "\n[LOG] ## presetDBFolder = ", presets);
        return false;
    }
    try
    {
        // Assigned only after the reader has returned, so an exception while reading leaves the
        // previous record in place.
        mDefaultPreset = JuceCorvaneLib::ReadPresetDataFromStream(file);
    }
    catch (const std::exception& error)
    {
        // A damaged default preset must not stop the plug-in from starting.
        CLOG("init", 4, "Load default preset failed - cannot read ", path, " : ", error.what());
        return false;
    }
    return true;
}

JuceCorvaneLib::VersionnedPresetConverter* ParametersModifier::GetPresetConverter() const
{
    // Built on the first call, which the language makes thread-safe, and shared by all instances:
    // a change made through the pointer shows everywhere.
    static JuceCorvaneLib::VersionnedPresetConverter converter;
    return &converter;
}

void ParametersModifier::SwapSlotBanks(uint32_t inSlot, bool inFlag)
{
    if (inFlag)
        mParamIdBanks[0].SwapSlot(mParamIdBanks[1], inSlot);
}

bool ParametersModifier::IsParamInSlotIdSets(uint32_t inParamId) const noexcept
{
    // Asked once, so that all sets below come from the same bank even if an override changes its
    // answer meanwhile.
    const uint32_t bank = GetLoadingBankIndex();
    // The internal bit is masked out only to find the slot; the sets are searched for the full id,
    // so an internal parameter and its host-visible counterpart do not match each other.
    const uint32_t slot = (inParamId & ~kInternalParamBit) / kParamIdSlotFactor;
    // Must come before GetSet, whose at() throws on a bad index; an exception leaving this
    // noexcept method would end the process.
    if (bank >= mParamIdBanks.size() || slot >= kControllerSlotCount)
        return false;
    for (uint32_t set = 0; set < ParamIdBank::kSetsPerSlot; ++set)
        if (mParamIdBanks[bank].GetSet(slot, set).Contains(inParamId))
            return true;
    return false;
}

} // namespace Corvane::VodizivUdo
