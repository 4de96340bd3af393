// The pack's description file (YAML), its preset list (CSV) and the default-preset import.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// An instrument without a table entry gives an empty slug, and Version gives 0, so the description
// still gets its lines for it.
std::string Slug(int32_t key)
{
    const InstrumentInfo* info = GetInstrumentInfo(ToInstrumentId(key));
    return info != nullptr ? info->slug : std::string();
}

uint32_t Version(int32_t key)
{
    const InstrumentInfo* info = GetInstrumentInfo(ToInstrumentId(key));
    return info != nullptr ? info->majorVersion : 0;
}

// True for an empty list as well, so an empty pack passes for every key asked.
bool AllHaveKey(const std::vector<PresetDataId>& presets, int32_t key)
{
    return std::all_of(presets.begin(), presets.end(), [key](const PresetDataId& id) { return id.mInstrument == key; });
}

// Key 60 is in every result; the other keys join only when the whole pack belongs to that one
// instrument. A pack made only of 22 gives {60, 22}, and one preset of another instrument brings
// it back to {60}. An empty pack gives all four.
std::vector<int32_t> HostKeys(const std::vector<PresetDataId>& presets)
{
    std::vector<int32_t> hosts = {60};
    if (AllHaveKey(presets, 22))
        hosts.push_back(22);
    if (AllHaveKey(presets, 66))
        hosts.push_back(66);
    if (AllHaveKey(presets, 48))
        hosts.push_back(48);
    return hosts;
}

// One preset of an excluded instrument is enough to return false; an empty pack returns true. The
// list is static, so the lambda can use it without a capture.
bool HasPlayer(const std::vector<PresetDataId>& presets)
{
    static const std::vector<int32_t> excluded = {4, 6, 7, 16, 17, 18, 28, 35, 92};
    return std::none_of(presets.begin(), presets.end(), [](const PresetDataId& id) {
        return std::find(excluded.begin(), excluded.end(), id.mInstrument) != excluded.end();
    });
}
} // namespace

// Gathers the designers before the file is opened, then writes the YAML from top to bottom with
// one pass over the presets for each list or count. The indentation inside the string literals is
// the structure of the document, so it must be kept when a line is changed.
void SoundDesignerModeController::ExportPackDescription()
{
    SetMessage("Exporting to .Yaml", eMessage_Warning);
    const std::vector<PresetDataId> presets = GetPresets();
    const double n = double(std::max<std::size_t>(presets.size(), 1));
    const std::string folder = ResolveExportFolder();
    if (!IsFileNamePart(mPackName))
    {
        SetMessage("Invalid pack name " + mPackName, eMessage_Error);
        return;
    }
    std::string designers;
    for (const PresetDataId& id : presets)
    {
        if (!id.mSoundDesigner.empty() && designers.find(id.mSoundDesigner) == std::string::npos)
            designers += id.mSoundDesigner + " , ";
        // Four passes over the presets each account for a quarter of the progress: with 10 presets
        // every step adds 0.025.
        AddProgress(0.25 / n);
    }
    std::ofstream out(folder + "/" + mPackName + "_info.yml", std::ios::binary | std::ios::trunc);
    if (!out.is_open())
    {
        mProgress = 1.0;
        SetMessage("Error when trying to open file", eMessage_Error);
        return;
    }
    // Values such as TBD, the price and the colours are fixed text; only the name, the designers
    // and the preset count come from the pack here.
    out << "---\n"
        << "  product_id: TBD\n"
        << "  slug: TBD\n"
        << "  is_inapp: true\n"
        << "  name: " << mPackName << "\n"
        << "  baseline: TBD\n"
        << "  intro_phrase: TBD\n"
        << "  sound_designer: " << designers << "\n"
        << "  preset_count: " << presets.size() << "\n"
        << "  price: 500\n"
        << "  title_color: 0xFFFF0000\n"
        << "  bg_color: 0xFFFF0000\n"
        << "  description: TBD\n"
        << "\n"
        << "  previewable: \n";
    for (int i = 0; i < 5; ++i)
        out << "    - \n";
    out << "\n"
        << "  subgenres: \n"
        << "    - genre: TBD\n"
        << "      subgenre: TBD\n"
        << "\n"
        << "  all_presets: \n";
    for (const PresetDataId& id : presets)
    {
        out << "    - " << id.mName << "\n";
        AddProgress(0.25 / n);
    }
    // The map sorts by type, so the output does not depend on the order of the pack. Pad, Bass,
    // Pad gives bass with 1, then pad with 2.
    std::map<std::string, int> types;
    for (const PresetDataId& id : presets)
    {
        ++types[id.mType];
        AddProgress(0.25 / n);
    }
    out << "\n"
        << "  sounds_distribution: \n";
    for (const auto& [type, count] : types)
        out << "    - type: " << ToLowerAscii(type) << "\n"
            << "      nb: " << count << "\n";
    // Counted by instrument key and therefore written in ascending key order; slug and version are
    // looked up only on output.
    std::map<int32_t, int> instruments;
    for (const PresetDataId& id : presets)
    {
        ++instruments[id.mInstrument];
        AddProgress(0.25 / n);
    }
    out << "\n"
        << "  plugins_distribution: \n";
    for (const auto& [key, count] : instruments)
        out << "    - slug: " << Slug(key) << "\n"
            << "      version: " << Version(key) << "\n"
            << "      nb: " << count << "\n";
    out << "\n"
        << "  hosts: \n";
    const std::vector<int32_t> hosts = HostKeys(presets);
    for (const int32_t key : hosts)
        out << "    - slug: " << Slug(key) << "\n"
            << "      version: " << Version(key) << "\n";
    // HostKeys starts its list with key 60, so these two entries are written for every pack.
    if (std::find(hosts.begin(), hosts.end(), 60) != hosts.end())
        out << "    - slug: orvisk-intro\n"
            << "      version: 5\n"
            << "    - slug: orvisk-play\n"
            << "      version: 5\n";
    if (HasPlayer(presets))
        out << "    - slug: selvyn-61\n"
            << "      version: 5\n";
    out << "\n"
        << "  demo_songs: \n"
        << "    - title:\n"
        << "      file:\n";
    // Closed before the status is chosen: buffered text may fail to reach the disk only at this
    // point. The stream keeps its error state, so a failure in an earlier write is also seen by
    // fail().
    out.close();
    mProgress = 1.0;
    if (out.fail())
        SetMessage("Error when trying to open file", eMessage_Error);
    else
        SetMessage("Successfully exported " + mPackName + " to .YAML", eMessage_Success);
}

// Writes one semicolon-separated row per readable preset and flushes after each, so the rows
// written so far are on disk if the export is cancelled.
void SoundDesignerModeController::ExportPackToCSV()
{
    SetMessage("Exporting " + mPackName + " to CSV", eMessage_Success);
    const std::vector<PresetDataId> presets = GetPresets();
    const std::string folder = ResolveExportFolder();
    // An unusable pack name leaves the stream closed, so it ends in the same error branch as a
    // file that cannot be opened.
    std::ofstream out;
    if (IsFileNamePart(mPackName))
        out.open(folder + "/" + mPackName + ".csv", std::ios::binary | std::ios::trunc);
    if (!out.is_open())
    {
        SetMessage("Error when trying to open file", eMessage_Error);
        return;
    }
    out << "Preset";
    for (const char* column : {"Designer", "Bank", "Instrument", "Type", "Subtype", "Artist", "Comment"})
        out << ";" << column;
    out << ";\n" << std::flush;
    const double n = double(presets.size());
    for (const PresetDataId& id : presets)
    {
        PresetData preset;
        // The read serves only as a test that the file is usable; the columns below come from id.
        // A preset that fails it gets no row and adds no progress.
        if (!ReadPresetFile(GetBrowser().GetPresetPath(id, true), preset, eReadPreset_Upgrade))
            continue;
        if (IsCancelRequested())
        {
            // The file is kept on a cancel, with the header and the rows written up to then.
            mProgress = 1.0;
            SetMessage("Export cancelled", eMessage_Warning);
            return;
        }
        const InstrumentInfo* info = GetInstrumentInfo(ToInstrumentId(id.mInstrument));
        out << id.mName << ";" << id.mSoundDesigner << ";" << id.mBank << ";" << (info != nullptr ? info->name : "")
            << ";" << id.mType << ";" << id.mSubtype << ";" << id.mArtist << ";" << CsvText(id.mComment) << "\n"
            << std::flush;
        AddProgress(1.0 / n);
    }
    out.close();
    SetMessage("Successfully exported to CSV", eMessage_Success);
}

// Installs the one preset of the selected file as the default of its own instrument. The
// instrument is the part of the identity that decides which default is replaced, as name and bank
// are fixed below.
void SoundDesignerModeController::ImportAsDefaultBank()
{
    SetMessage("Importing as default bank " + mSelectedBankName, eMessage_Info);
    std::vector<PresetData> presets;
    if (!ReadSelectedFile(presets))
        return;
    // Name and bank are the same for every default, so several presets in one file could not be
    // told apart by them.
    if (presets.size() != 1)
    {
        SetMessage("Should have only one preset", eMessage_Error);
        return;
    }
    PresetData preset = presets.front();
    PresetDataId& id = preset.mId;
    // These fields are set before the path is built, since GetPresetPath derives it from the id;
    // the same id is then recorded after the write.
    id.mIsFactory = true;
    id.mName = "Default";
    id.mBank = "Factory";
    id.mType = "Template";
    id.mSubtype.clear();
    id.mCharacteristics.clear();
    const std::string target =
        GetPresetPath(id, GetPresetsRoot() + "/" + GetInstrumentName(ToInstrumentId(id.mInstrument), true), true);
    // The file is replaced through a temporary file: a failed write keeps the previous default.
    if (WritePresetFile(target, preset))
    {
        // The database learns the default preset as written (not a user copy of the file read).
        RecordWrittenPreset(id, target);
        SetMessage("Successfully imported as Default preset", eMessage_Success);
    }
    else
        SetMessage("Cannot write Default preset", eMessage_Error);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
