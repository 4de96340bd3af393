// The information view's edit check and the "Copy To Bank" submenu with its new-bank popup.
// Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"

#include <boost/filesystem.hpp>

#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace fs = boost::filesystem;

namespace
{
constexpr const char* kPresetBrowserBankMenusFactoryBank = "Factory";
constexpr const char* kMultipleSelection = "Multiple Selection";
constexpr const char* kBankNotAllowed = "This bank name is not allowed.";
constexpr const char* kExistingPreset = "You are trying to update to an existing preset.\nOperation not permitted.";
constexpr const char* kMultipleConflict =
    "You are trying to move a multiple selection, but one of the preset is already existing.\nOperation not permitted.";
constexpr const char* kUserOverFactory = "You are trying to save a modified USER preset under a FACTORY preset with the "
                                         "SAME PRESET and BANK name.\nOperation not permitted.";
constexpr const char* kNewBankIcon = "\xEE\xA8\x92";   // U+EA12 of the icon font
constexpr int32_t kNewBankMaxLength = 256;
constexpr int32_t kErrorPopup = 4;
// Refusal code of a name the rules accept but that cannot be this bank (see GetNameValidityMessage).
constexpr int kNameNotAllowed = 6;

// Takes each column that is not null; the query used here selects just the name.
int CollectUserBankNames(void* out, int count, char** values, char**)
{
    auto& names = *static_cast<std::vector<std::string>*>(out);
    for (int i = 0; i < count; ++i)
        if (values[i] != nullptr)
            names.emplace_back(values[i]);
    return 0;
}
} // namespace

// Returns true when the edit may be saved, otherwise false with the reason in message. A multiple
// selection is decided on its own and returns early; the checks after it concern a single preset.
bool PresetBrowserController::CheckPresetEdit(const PresetInfoRecord& edited, const PresetInfoRecord& previous,
                                              std::string& message)
{
    const bool soundDesign = IsSoundDesignMode();
    // The preset as it would be after the edit. Its instrument comes from the previous record, so
    // the lookups ask whether the new name and bank are taken for the same instrument.
    PresetDataId identity;
    identity.mName = edited.name;
    identity.mBank = edited.bank;
    identity.mInstrument = static_cast<int32_t>(std::strtol(previous.instrument.c_str(), nullptr, 10));
    identity.mIsFactory = soundDesign;
    // More than one selected row counts only when there is a view.
    const bool multiple = mBrowserView != nullptr && mModel.mSelectedRows.size() > 1;

    // The preset manager's view of the database and the files; both false without one.
    IPresetBrowserController* browser =
        mPresetManager != nullptr && mPresetManager->HasPresetBrowserController() ? &mPresetManager->GetPresetBrowserController() : nullptr;
    auto inDatabase = [browser](const PresetDataId& id) { return browser != nullptr && browser->IsPresetInDatabase(id, true); };
    auto fileExists = [this](const PresetDataId& id) { return mPresetManager != nullptr && mPresetManager->PresetFileExists(id); };

    // Only a changed bank name is checked, so a preset in a bank whose name breaks the rules can
    // still be edited in other ways.
    if (!multiple && edited.bank != previous.bank)
    {
        if (const int code = CheckFileNameValidity(edited.bank, kMaxBankNameLength))
        {
            message = GetNameValidityMessage(code, "bank", kMaxBankNameLength);
            return false;
        }
        if (!soundDesign && edited.bank == kPresetBrowserBankMenusFactoryBank)
        {
            message = kBankNotAllowed;
            return false;
        }
    }
    if (multiple)
    {
        // The placeholder text or an unchanged bank means that no move is asked for, so there is
        // nothing to check.
        if (edited.bank == kMultipleSelection || edited.bank == previous.bank)
            return true;
        // Each selected preset is tried under the new bank. One conflict, in the database or on
        // disk, refuses the move as a whole.
        for (const std::string& key : previous.keyIds)
        {
            // A key without a row names no preset to move.
            const std::string path = GetPresetPathByKey(key);
            if (path.empty())
                continue;
            PresetDataId moved = ReadPresetIdByPath(path);
            moved.mBank = edited.bank;
            if (soundDesign)
                moved.mIsFactory = true;
            if (inDatabase(moved) || fileExists(moved))
            {
                message = kMultipleConflict;
                return false;
            }
        }
        return true;
    }
    if (edited.name != previous.name)
    {
        if (const int code = CheckFileNameValidity(edited.name, kMaxPresetNameLength))
        {
            message = GetNameValidityMessage(code, "preset", kMaxPresetNameLength);
            return false;
        }
    }
    const PresetDataId current = mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().mId : PresetDataId();
    const bool existing = inDatabase(identity);
    // A file the database does not know would be overwritten, so it blocks the edit unless the
    // bank is that of the current preset.
    if (!existing && fileExists(identity) && edited.bank != current.mBank)
    {
        message = kExistingPreset;
        return false;
    }
    if (soundDesign && !previous.factory && existing)
    {
        message = kUserOverFactory;
        return false;
    }
    // No row has this identity, so the edit does not meet another listed preset.
    if (!existing)
        return true;
    // The identity is taken, which is allowed only when name and bank are those of the current
    // preset: it is then saved over itself.
    if (edited.name == current.mName && edited.bank == current.mBank)
        return true;
    message = kExistingPreset;
    return false;
}

PresetMenuRecord PresetBrowserController::GetBanksSubMenu(const std::vector<std::string>& paths, IMessagePopup& messagePopup,
                                                           ITextInputPopup& textInputPopup)
{
    std::vector<std::string> banks;
    mModel.GetDatabase().execute("SELECT name FROM Packs WHERE factory = 0", &CollectUserBankNames, &banks);
    PresetMenu menu;
    // Bank and paths are captured by value, because the action runs after this function and its
    // arguments are gone.
    for (const std::string& bank : banks)
        menu.items.push_back({bank, [this, bank, paths] { CopyPresetsToBank(bank, paths); }});
    // The popups are captured as pointers, so both must outlive the menu.
    IMessagePopup* messages = &messagePopup;
    ITextInputPopup* input = &textInputPopup;
    menu.items.push_back({"+ New Bank", [this, paths, messages, input] {
                              input->Setup([this, paths, messages](const std::string& name) { return CreateBankFromPopup(name, paths, *messages); },
                                           "New bank", kNewBankIcon, "New bank", kNewBankMaxLength);
                              input->Open();
                          }});
    PresetMenuRecord record;
    record.subMenus.emplace("Copy To Bank", std::move(menu));
    return record;
}

// Refuses with a popup and false, or makes the folder and the bank's row and then copies the
// presets. The paths may lead into a bank that already exists, since a folder or row found in
// place is used again.
bool PresetBrowserController::CreateBankFromPopup(const std::string& name, const std::vector<std::string>& paths,
                                                  IMessagePopup& messagePopup)
{
    // Gives back false, so that each refusal below can show its text and leave in one statement.
    auto refuse = [&messagePopup](const std::string& text) {
        messagePopup.SetType(kErrorPopup);
        messagePopup.SetTitle("Cannot create bank");
        messagePopup.SetMessage(text);
        messagePopup.Open();
        return false;
    };
    // A code of 0 means the rules accept the name; only then is the reserved name tested, which
    // sound design mode allows.
    int code = CheckFileNameValidity(name, kMaxBankNameLength);
    // The name becomes a folder, never the factory bank's.
    if (code == 0 && name == kPresetBrowserBankMenusFactoryBank && !IsSoundDesignMode())
        code = kNameNotAllowed;
    if (code != 0)
        return refuse(GetNameValidityMessage(code, "bank", kMaxBankNameLength));

    // A bank "Pads" gets the folder "User/Pads" below the instrument's folder.
    const fs::path folder = fs::path(mModel.GetDatabaseFolder()) / GetInstrumentName(kOwnInstrumentId, true) / "User" / name;
    boost::system::error_code error;
    // A plain file of that name would make it impossible to create the folder, so it gets a
    // message of its own.
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
    {
        CLOG_ERROR("preset", "[PresetBrowserController::CreateBankFromPopup] Cannot create pack: Path already exists and is not a directory ",
                   folder.string());
        return refuse("Cannot create pack: Path already exists and is not a directory");
    }
    if (!fs::exists(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
        {
            CLOG_ERROR("preset", "[PresetBrowserController::CreateBankFromPopup] ", folder.string(), " : ", error.message());
            return refuse(error.message());
        }
    }
    // A folder found in place without its user bank row gets the row too: the copies decide
    // between the user and the factory tree by the user banks, and belong in this folder.
    if (mModel.GetPackKey(name, false).empty())
    {
        mModel.GetOrAddPack(name, false);
        // The new bank has to show up in the filter lists, so they are refreshed and the query is
        // run again before the copying starts.
        UpdateSmartFilledControllers(true);
        RebuildActiveFilters();
        RunPresetQueryAgain();
    }
    CopyPresetsToBank(name, paths);
    // True tells the popup that the bank is there; it does not report how the copying went.
    return true;
}

} // namespace Corvane::JuceCorvaneLib
