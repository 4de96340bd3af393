// The console's preset commands: step through the browser's list, load a preset by name, bank
// and instrument, and name the current preset.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include <filesystem>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
using JuceCorvaneLib::InstrumentId;
using JuceCorvaneLib::PresetBrowserController;

// An instrument by its table name, else by its versioned name; 0 when none.
InstrumentId InstrumentByName(const std::string& inName)
{
    const InstrumentId id = RemoteController::InstrumentOfTableName(inName);
    return id != 0 ? id : JuceCorvaneLib::GetInstrumentIdFromName(inName);
}

} // namespace

PresetBrowserController& RemoteController::PresetBrowserOf(BaseController& inController)
{
    PresetBrowserController* browser = FindBrowser(inController.GetPresetManager());
    if (!browser)
        throw std::runtime_error(inController.GetPresetsUnavailableNotice());
    return *browser;
}

uint32_t RemoteController::InstrumentOfTableName(const std::string& inName)
{
    for (InstrumentId id = 1; id < JuceCorvaneLib::kInstrumentCount; ++id)
        if (const auto* info = JuceCorvaneLib::GetInstrumentInfo(id); info && info->name == inName)
            return id;
    return 0;
}

std::string RemoteController::NextPrev(const Tokens& inTokens)
{
    PresetBrowserController& browser = PresetBrowserOf(*mController);
    const int32_t step = inTokens.front() == "next" ? 1 : -1;
    // Without the browser page shown no query has filled the list yet: the one it would show.
    if (browser.GetResultListPresets().empty())
        browser.filterPresetList(true, true);
    const auto count = static_cast<int32_t>(browser.GetResultListPresets().size());
    if (count == 0)
        return "Error: failed to load preset";
    const int32_t current = browser.GetModel().mCurrentIndex;
    const int32_t index = ((step + current + count) % count + count) % count;
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    const uint64_t before = manager ? manager->GetLoadEnds()->GetLastTicket() : 0;
    if (!browser.LoadPresetAtIndex(index))
        return "Error: failed to load preset";
    return AwaitLoad(manager, before, "the preset at row " + std::to_string(index) + " of the browser's list", true,
                     browser.GetCurrentPresetId().mName);
}

std::string RemoteController::Load(const Tokens& inTokens)
{
    const std::string& word = inTokens.front();
    if (inTokens.size() < 2 || inTokens.size() > 4)
        return "Error: incorrect number of arguments in command '" + word + "'.\nusage: " + word +
               " preset [bank] [instrument]";
    PresetBrowserController& browser = PresetBrowserOf(*mController);
    const std::string& name = TokenAt(inTokens, 1);
    const std::string& bank = TokenAt(inTokens, 2);
    const std::string& instrumentName = TokenAt(inTokens, 3);
    InstrumentId instrument = 0;
    if (!instrumentName.empty())
    {
        instrument = InstrumentByName(instrumentName);
        if (instrument == 0)
            return "Error: unknown instrument " + instrumentName;
    }
    if (!bank.empty() && !browser.GetFilters().BankExists(bank))
        return "Error: unknown bank " + bank;
    const uint32_t part = SlotOfWord(word);
    // The browser loads into the main slot only: a part's load would land there instead.
    if (part != 0)
        return "Error: loading a preset into Part " + std::to_string(part) + " is not available.";
    std::vector<JuceCorvaneLib::PresetFileMatch> matches;
    browser.GetFilters().FindPresetFiles(matches, name, bank, static_cast<int32_t>(instrument));
    if (matches.empty())
        return "Error: preset not found.";
    if (matches.size() > 1)
    {
        std::vector<std::string> paths;
        for (const auto& match : matches)
            paths.push_back(match.filePath);
        return "Error: ambiguous preset. Could be:\n" + Join(paths, "\n");
    }
    const std::string& path = matches.front().filePath;
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (manager && manager->IsPresetInfoEdited())
        return "Error: failed to load preset: the current preset's details are being edited in the browser";
    if (!browser.IsPresetFileAvailable(path))
        return "Error: failed to load preset: its file " + path + " is not available";
    // (A shipped preset's row may name its file relative to the shipped folder.)
    std::error_code error;
    if (std::filesystem::path(path).is_absolute() && !std::filesystem::exists(path, error))
        return "Error: failed to load preset: its file " + path + " does not exist" + (error ? " (" + error.message() + ")" : "");
    const uint64_t before = manager ? manager->GetLoadEnds()->GetLastTicket() : 0;
    if (!browser.LoadPresetFromPath(0, 0, path, 3))
        return "Error: failed to load preset";
    return AwaitLoad(manager, before, path, false, {});
}

std::string RemoteController::CompleteLoad(const Tokens& inTokens, uint64_t inIndex)
{
    // Without a browser there is nothing to offer.
    if (inIndex < 1 || inIndex > 3 || FindBrowser(mController->GetPresetManager()) == nullptr)
        return {};
    PresetBrowserController& browser = PresetBrowserOf(*mController);
    auto& filters = browser.GetFilters();
    const std::string& name = TokenAt(inTokens, 1);
    const std::string& bank = TokenAt(inTokens, 2);
    const std::string& instrumentName = TokenAt(inTokens, 3);
    const auto instrument = static_cast<int32_t>(instrumentName.empty() ? 0 : InstrumentByName(instrumentName));
    const std::string knownBank = !bank.empty() && filters.BankExists(bank) ? bank : std::string();
    const std::string knownName = !name.empty() && browser.PresetNameExists(name) ? name : std::string();
    std::vector<std::string> names;
    if (inIndex == 1)
        filters.SuggestPresetNames(names, name, knownBank, instrument);
    else if (inIndex == 2)
        filters.SuggestBankNames(names, bank, knownName, instrument);
    else
        filters.SuggestInstrumentNames(names, instrumentName, knownName, knownBank);
    return Join(names, "\n");
}

std::string RemoteController::GetPreset(const Tokens& inTokens)
{
    if (inTokens.size() > 1)
        return "Error: You don't need to provide arguments to this command.\n";
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    const JuceCorvaneLib::PresetData& preset = manager->GetCurrentPreset();
    const uint32_t part = SlotOfWord(inTokens.front());
    // A line each: a line break or another control character in a name is shown escaped.
    using JuceCorvaneLib::EscapedName;
    if (part == 0)
        return EscapedName(preset.mId.mName) + "\n" + EscapedName(preset.mId.mBank);
    // A part's preset is the part's child of a multi preset; a single preset has none.
    if (preset.mChildren.size() < part)
        return {};
    const JuceCorvaneLib::PresetDataId& child = preset.mChildren[part - 1];
    return EscapedName(child.mName) + "\n" + EscapedName(child.mBank);
}

std::string RemoteController::DeleteBank(const Tokens& inTokens)
{
    if (inTokens.size() != 2)
        return "Error: incorrect number of arguments in command 'deletebank'.\n";
    // A user bank goes with its presets and its image; the factory banks stay. A name the save
    // dialog would refuse names no bank this version made, but maybe one an earlier version made,
    // which goes as any other.
    const std::string& bank = inTokens[1];
    PresetBrowserController& browser = PresetBrowserOf(*mController);
    using JuceCorvaneLib::kMaxBankNameLength;
    if (const int code = JuceCorvaneLib::CheckFileNameValidity(bank, kMaxBankNameLength); code != 0 && !browser.GetFilters().BankExists(bank))
        return "Error: " + JuceCorvaneLib::GetNameValidityMessage(code, "bank", kMaxBankNameLength) + " Nothing was deleted.";
    std::string left;
    if (!browser.DeletePack(bank, &left))
        return "Error: " + bank + " is not a user bank: nothing was deleted.";
    if (!left.empty())
        return "Error: the bank " + bank + " was not wholly deleted: " + left;
    return "Deleted bank " + bank;
}

} // namespace Corvane::VodizivUdo
