/*
 * Shows the name of one current file and, on a click, a menu of the files in its configured
 * folders along with save, save as, delete and open commands. Create turns the XML element into a
 * list of entries, and BuildMenu walks that list anew for each click. A choice from the menu, the
 * file dialog or the stepping slot goes to SelectFile, while SetCurrentFile stores the path, sends
 * the signals and updates the text. InitAfterAllGUILoaded must run before the commands are used,
 * because it finds the popups they open. Menus, dialogs and popups answer later, so their
 * callbacks hold a weak reference to mAlive and do nothing once the browser is gone.
 */
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowser.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowserControlled.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
constexpr const char* kSource = "jucecorvanelib/src/widgets/MiniFileBrowser";

// The shower is a function-local static, so it exists from its first use and is shared by all
// browsers. The reference returned lets SetMenuShower replace it. The default one returns at once,
// and the chosen item's action runs later.
MiniFileBrowser::MenuShower& Shower()
{
    static MiniFileBrowser::MenuShower shower = [](juce::PopupMenu&& inMenu, juce::Component& inTarget) {
        inMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&inTarget));
    };
    return shower;
}

MiniFileBrowser::FileChooser& Chooser()
{
    static MiniFileBrowser::FileChooser chooser = [](const std::string& inTitle, const std::string& inFilter,
                                                     std::function<void(std::string)> inChosen) {
        // The callback captures the shared pointer to its own dialog. Without that the chooser
        // would be destroyed when this function returns, while the dialog is still open.
        auto dialog = std::make_shared<juce::FileChooser>(inTitle, juce::File(), inFilter);
        dialog->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                            [dialog, chosen = std::move(inChosen)](const juce::FileChooser& inDialog) {
                                // A cancelled dialog gives an empty File, in which case the
                                // caller's function is not called.
                                if (inDialog.getResult() != juce::File())
                                    chosen(inDialog.getResult().getFullPathName().toStdString());
                            });
    };
    return chooser;
}

// One separator joins them unless the folder ends with one or the name begins with one.
std::string Join(const std::string& inFolder, const std::string& inName)
{
    if (inFolder.empty() || inFolder.back() == '/' || (!inName.empty() && inName.front() == '/'))
        return inFolder + inName;
    return inFolder + "/" + inName;
}

std::string FileName(const std::string& inPath)
{
    return fs::path(inPath).filename().string();
}

// Only the length of the lower-case extension is used, so the letters of the name keep their case:
// "Bass.WAV" gives "Bass".
std::string Stem(const std::string& inPath)
{
    const std::string name = FileName(inPath);
    const std::string extension = GetLowerCaseExtension(inPath);
    return name.substr(0, name.size() - extension.size());
}

// The error_code form makes a missing or unreadable path count as no folder instead of throwing.
bool IsFolder(const std::string& inPath)
{
    std::error_code error;
    return fs::is_directory(inPath, error);
}
} // namespace

// Takes effect for all browsers from their next click. The function must be callable, since
// mouseDown calls it without a test.
void MiniFileBrowser::SetMenuShower(MenuShower inShower)
{
    Shower() = std::move(inShower);
}

void MiniFileBrowser::SetFileChooser(FileChooser inChooser)
{
    Chooser() = std::move(inChooser);
}

// Reads the element into entries first and picks the class last. A bad child node or folder throws
// a CException before any browser is made. The caller owns the returned object.
MiniFileBrowser* MiniFileBrowser::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Read before the children, because a save_as entry may take its extension from here. Empty
    // parts, as in "a;;b", are dropped. An empty list means that FillFilenames accepts files of
    // any extension.
    std::vector<std::string> extensions;
    for (const juce::String& part :
         juce::StringArray::fromTokens(XMLUtils::GetStringAttribute("extension", inNode, style, "").c_str(), ";", ""))
        if (part.isNotEmpty())
            extensions.push_back(GetLowerCaseExtension(part.toStdString()));

    std::vector<Entry> entries;
    const auto flag = [&](const rapidxml::xml_node<char>& inChild, const char* inAttribute) {
        return XMLUtils::GetBoolAttribute(inAttribute, &inChild, nullptr, false, ioShared.mDoubleConstants);
    };
    const auto label = [&](const rapidxml::xml_node<char>& inChild, const char* inDefault) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, "text", &inChild, nullptr, inDefault);
    };
    ForEachChildNode(*inNode, ioShared, {}, [&](rapidxml::xml_node<char>& inChild) {
        const std::string tag(inChild.name(), inChild.name_size());
        Entry entry;
        if (tag == "folder")
        {
            const auto* path = XMLUtils::GetRequiredAttribute("path", &inChild, nullptr, inName);
            // Sample folders are told by the samples manager; none here, so both lie under the resources.
            entry.mText = Join(ioShared.mResourcesFolder, ioShared.ApplyConstants(XMLUtils::AttributeText(path)));
            // The three options are independent bits, so a folder can be read-only and hidden at
            // once.
            entry.mFlags = (flag(inChild, "is-read-only") ? Entry::ReadOnly : 0) |
                           (flag(inChild, "create-if-doesnt-exist") ? Entry::CreateIfMissing : 0) |
                           (flag(inChild, "dont-show-in-list") ? Entry::Hidden : 0);
            std::error_code error;
            if (fs::exists(entry.mText, error) && !IsFolder(entry.mText))
                throw CException("MiniFileBrowser : folder path " + entry.mText + " is not a directory.", kSource,
                                 __LINE__);
            // A missing folder passes only with the create flag. It is not made here; BuildMenu
            // does that when it comes to list the folder.
            if (!fs::exists(entry.mText, error) && (entry.mFlags & Entry::CreateIfMissing) == 0)
                throw CException("MiniFileBrowser : folder path " + entry.mText +
                                     " doesn't exist. Add create-if-doesnt-exist=\"1\" to this node to force creating "
                                     "the folder at runtime.",
                                 kSource, __LINE__);
        }
        else if (tag == "separator")
            entry.mKind = Entry::Separator;
        else if (tag == "save")
            entry = {Entry::Save, label(inChild, "Save"), {}, 0};
        else if (tag == "save_as")
        {
            entry = {Entry::SaveAs, label(inChild, "Save as..."), {}, 0};
            // A browser with exactly one extension lends it to the entry. With none or several the
            // choice would be open, so the entry must name its own.
            entry.mExtension =
                extensions.size() == 1
                    ? extensions.front()
                    : GetLowerCaseExtension(ioShared.ApplyConstants(XMLUtils::AttributeText(
                          XMLUtils::GetRequiredAttribute("extension", &inChild, nullptr, inName))));
        }
        else if (tag == "delete")
            entry = {Entry::Delete, label(inChild, "Delete"), {}, 0};
        else if (tag == "open")
            entry = {Entry::Open, label(inChild, "Open..."), {}, 0};
        else if (tag == "multiple_params")
            return;
        else
            throw CException("MiniFileBrowser : invalid sub-node " + tag, kSource, __LINE__);
        // A multiple_params child returns before this line and so adds no entry. The order of the
        // list is the order of the menu, and it also decides which folder SetFileByName finds
        // first.
        entries.push_back(std::move(entry));
    }, 0);
    std::unique_ptr<MiniFileBrowser> browser;
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // Without any parameter id the plain browser is made; one id or a list of them calls for the
    // controlled one.
    if (params.mParamIds.empty() && params.mParamId == -1)
        browser = std::make_unique<MiniFileBrowser>(inName, std::move(entries), std::move(extensions), ioShared);
    else
    {
        // A single "param" is the path's.
        DeclarativeUI::ParamListDescription description =
            ParametersAttributes::ParamListDescriptionOf(params, MiniFileBrowserControlled::PlaceNames());
        // With a single id the description is filled in by hand as one place, "file-path".
        if (params.mParamIds.empty())
        {
            description.mTitles = {"file-path"};
            description.mIds = {params.mParamId};
        }
        browser = std::make_unique<MiniFileBrowserControlled>(inName, std::move(entries), std::move(extensions), ioShared,
                                                              std::move(description));
    }
    // Set after construction, so one line serves both classes. ShowFileName uses this text when
    // there is no name to show.
    browser->mEmptySelectionText = XMLUtils::GetResolvedStringAttribute(ioShared, "empty-selection-text", inNode, style, "");
    browser->SetUpDropDown(inNode, ioShared);
    return browser.release();
}

// Only stores its arguments. The disk and the popups are first looked at in InitAfterAllGUILoaded.
MiniFileBrowser::MiniFileBrowser(const std::string& inName, std::vector<Entry> inEntries,
                                 std::vector<std::string> inExtensions, SShared&)
    : ComboboxView(inName), mEntries(std::move(inEntries)), mExtensions(std::move(inExtensions))
{
}

// A signal object exists only once its name has been registered, which is why the senders test the
// pointer before they call it. Other names go to the base class.
bool MiniFileBrowser::RegisterSignalImpl(const std::string& inName)
{
    TextSignal* signal = inName == "SaveFile"                       ? &mSaveFile
                         : inName == "FilePathChanged"              ? &mFilePathChanged
                         : inName == "FileNameWithExtensionChanged" ? &mFileNameWithExtensionChanged
                         : inName == "FileNameChanged"              ? &mFileNameChanged
                                                                    : nullptr;
    if (signal == nullptr)
        return ComboboxView::RegisterSignalImpl(inName);
    *signal = std::make_unique<DeclarativeUI::Signal<void(const std::string&)>>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(const std::string&)>, signal->get());
    return true;
}

bool MiniFileBrowser::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    if (inName == "ResetFileName")
        RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] {
            // Only the two name signals are sent. mCurrentFile and the path signal are left alone,
            // so Save still aims at the same file.
            for (TextSignal* signal : {&mFileNameWithExtensionChanged, &mFileNameChanged})
                if (*signal)
                    (**signal)(std::string());
            ShowFileName({});
        });
    else if (inName == "SetFilePath")
        RegisterSlot<void(Text)>(inName, DeclarativeUI::e_void_string, [this](Text inPath) {
            // A path that does not exist, the empty one included, is ignored and the current file
            // stays. An accepted path goes straight to SetCurrentFile, not through SelectFile.
            std::error_code error;
            if (fs::exists(inPath, error))
                SetCurrentFile(inPath);
        });
    else if (inName == "SetFile")
        RegisterSlot<void(Text)>(inName, DeclarativeUI::e_void_string, [this](Text inText) {
            // "prev" and "next" are commands here. Other text is taken as a file name with its
            // extension, relative to the folders.
            if (inText == "prev" || inText == "next")
                Step(inText == "next");
            else
                SetFileByName(inText);
        });
    else
        return ComboboxView::RegisterSlotImpl(inName);
    return true;
}

void MiniFileBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    ComboboxView::InitAfterAllGUILoaded(ioShared);
    const auto has = [this](int inKind) {
        return std::any_of(mEntries.begin(), mEntries.end(), [inKind](const Entry& e) { return e.mKind == inKind; });
    };
    // Gives null for an unknown name, and the dynamic_cast on the result also gives null for a
    // component of another type, so one null test covers both.
    const auto shared = [&](const char* inName) -> DeclarativeUI::SmartComponent* {
        const auto found = ioShared.mSharedComponents.find(inName);
        return found != ioShared.mSharedComponents.end() ? found->second : nullptr;
    };
    // An owner's menu may offer the save as too (CreateSaveAsMenu): the name input is taken when
    // the view has one, and required for a save_as entry.
    mTextInputPopup = dynamic_cast<ITextInputPopup*>(shared("TextInputPopup"));
    // Failing while the interface loads shows a wrong element at once, instead of at the user's
    // first attempt to save.
    if (has(Entry::SaveAs))
    {
        if (mTextInputPopup == nullptr)
            throw CException("Mandatory component TextInputPopup", kSource, __LINE__);
        if (!HasWritableFolder())
            throw CException("[MiniFileBrowser] You're adding a SaveAs option but all folders are read only.", kSource,
                             __LINE__);
    }
    // Mandatory only for a delete entry, which has to ask first. When it is absent, ConfirmSaveAs
    // saves without a question.
    mMessagePopup = dynamic_cast<IMessagePopup*>(shared("MessagePopup"));
    if (mMessagePopup == nullptr && has(Entry::Delete))
        throw CException("Mandatory component MessagePopup", kSource, __LINE__);
    RefreshFileList();
}

// Adds the folder's files to mFiles and, when a menu is given, an item for each. A null menu only
// gathers the paths. Subfolders are not entered.
void MiniFileBrowser::FillFilenames(const std::string& inFolder, juce::PopupMenu* ioMenu)
{
    if (!IsFolder(inFolder))
        return;
    std::vector<std::string> found;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, so it adds no files.
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder, error))
    {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.path().filename() == ".DS_Store")
            continue;
        const std::string path = entry.path().string();
        if (mExtensions.empty() ||
            std::find(mExtensions.begin(), mExtensions.end(), GetLowerCaseExtension(path)) != mExtensions.end())
            found.push_back(path);
    }
    // "Default" first, then by the full path.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const bool da = Stem(a) == "Default", db = Stem(b) == "Default";
        return da != db ? da : a < b;
    });
    for (const std::string& path : found)
    {
        mFiles.insert(path);
        if (ioMenu != nullptr)
            ioMenu->addItem(Stem(path), [this, path, alive = std::weak_ptr<bool>(mAlive)] {
                if (!alive.expired())
                    SelectFile(path);
            });
    }
}

// Hidden folders are read here too, while BuildMenu skips them, so files kept out of the menu can
// still be reached by stepping.
void MiniFileBrowser::RefreshFileList()
{
    mFiles.clear();
    for (const Entry& entry : mEntries)
        if (entry.mKind == Entry::Folder)
            FillFilenames(entry.mText, nullptr);
}

// Goes by the read-only flag of the entries, not by the permissions on the disk.
bool MiniFileBrowser::HasWritableFolder() const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [](const Entry& inEntry) {
        return inEntry.mKind == Entry::Folder && (inEntry.mFlags & Entry::ReadOnly) == 0;
    });
}

// Compares the folders on disk rather than their text, so two spellings of one folder match. Only
// the direct parent counts, and a failed comparison counts as no match.
bool MiniFileBrowser::IsInWritableFolder(const std::string& inPath) const
{
    const fs::path parent = fs::path(inPath).parent_path();
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& inEntry) {
        std::error_code error;
        return inEntry.mKind == Entry::Folder && (inEntry.mFlags & Entry::ReadOnly) == 0 &&
               fs::equivalent(parent, inEntry.mText, error);
    });
}

// Refills mFiles while it builds the menu, so both reflect the disk at the moment of the click.
juce::PopupMenu MiniFileBrowser::BuildMenu()
{
    mFiles.clear();
    juce::PopupMenu menu;
    // Wraps an action so that it runs only while the browser exists. The actions capture a plain
    // this, which would dangle if the browser were deleted with its menu open.
    const auto act = [this, alive = std::weak_ptr<bool>(mAlive)](std::function<void()> inAction) {
        return [alive, action = std::move(inAction)] {
            if (!alive.expired())
                action();
        };
    };
    bool deleteAdded = false;
    for (const Entry& entry : mEntries)
        switch (entry.mKind)
        {
        case Entry::Folder:
            if ((entry.mFlags & Entry::Hidden) != 0)
                break;
            // The folder is made just before it is listed. If that fails, the IsFolder test below
            // is false and the path is logged while the rest of the menu is still built.
            if (std::error_code error; !fs::exists(entry.mText, error) && (entry.mFlags & Entry::CreateIfMissing) != 0)
                fs::create_directories(entry.mText, error);
            if (IsFolder(entry.mText))
                FillFilenames(entry.mText, &menu);
            else
                CLOG("gui", 4, "[MiniFileBroswer] Trying to read in an invalid path ", entry.mText);
            break;
        case Entry::Separator: menu.addSeparator(); break;
        // Without a current file there is no path to save to, so the item is left out rather than
        // shown disabled.
        case Entry::Save:
            if (!mCurrentFile.empty())
                menu.addItem(entry.mText, act([this] { onSaveSelected(); }));
            break;
        case Entry::SaveAs: CreateSaveAsMenu(menu, entry.mText, entry.mExtension); break;
        case Entry::Delete:
            // Offered once at most, and only for a current file that lies directly in a writable
            // folder. A file opened from elsewhere gets no delete item.
            if (!deleteAdded && !mCurrentFile.empty() && IsInWritableFolder(mCurrentFile))
            {
                menu.addItem(entry.mText, act([this] { onDeleteSelected(); }));
                deleteAdded = true;
            }
            break;
        case Entry::Open: menu.addItem(entry.mText, act([this] { onOpenSelected(); })); break;
        default: break;
        }
    return menu;
}

// Works on whatever menu it is given. Whether a name can be asked for is checked in
// onSaveAsSelected, when the item is chosen.
void MiniFileBrowser::CreateSaveAsMenu(juce::PopupMenu& ioMenu, const std::string& inLabel,
                                       const std::string& inExtension)
{
    ioMenu.addItem(inLabel, [this, inExtension, alive = std::weak_ptr<bool>(mAlive)] {
        if (!alive.expired())
            onSaveAsSelected(inExtension);
    });
}

void MiniFileBrowser::mouseDown(const juce::MouseEvent& inEvent)
{
    juce::PopupMenu menu = BuildMenu();
    menu.setLookAndFeel(&getLookAndFeel());
    // The default shower returns before anything is chosen, so the lines after it run with the
    // menu still open.
    Shower()(std::move(menu), *this);
    mouseExit(inEvent);
}

// The path is stored before the signals go out, so a listener that asks for the current file gets
// the new one. "/a/Bass.wav" sends the full path, then "Bass.wav", then "Bass", and shows "Bass".
// An empty path sends three empty strings and shows the empty-selection text.
void MiniFileBrowser::SetCurrentFile(const std::string& inPath)
{
    mCurrentFile = inPath;
    const std::string name = inPath.empty() ? std::string() : FileName(inPath);
    const std::string stem = inPath.empty() ? std::string() : Stem(inPath);
    if (mFilePathChanged)
        (*mFilePathChanged)(inPath);
    if (mFileNameWithExtensionChanged)
        (*mFileNameWithExtensionChanged)(name);
    if (mFileNameChanged)
        (*mFileNameChanged)(stem);
    ShowFileName(stem);
}

void MiniFileBrowser::ShowFileName(const std::string& inName)
{
    SetDisplayedText(inName.empty() ? mEmptySelectionText : inName);
}

void MiniFileBrowser::Step(bool inNext)
{
    // Read again because files may have come or gone, and because a menu built since then has left
    // the hidden folders out.
    RefreshFileList();
    if (mFiles.size() < 2)
        return;
    auto found = mFiles.find(mCurrentFile);
    std::string chosen;
    // Both directions wrap around: with A, B and C, next from C gives A and prev from A gives C. A
    // current file that is not in the list starts at the first for next and at the last for prev.
    if (inNext)
        chosen = found == mFiles.end() || std::next(found) == mFiles.end() ? *mFiles.begin() : *std::next(found);
    else
        chosen = found == mFiles.end() || found == mFiles.begin() ? *mFiles.rbegin() : *std::prev(found);
    SelectFile(chosen);
}

// The first folder in entry order that holds the name wins. If none does, the selection stays as
// it is.
void MiniFileBrowser::SetFileByName(const std::string& inName)
{
    for (const Entry& entry : mEntries)
        if (std::error_code error; entry.mKind == Entry::Folder && fs::exists(Join(entry.mText, inName), error))
        {
            SelectFile(Join(entry.mText, inName));
            return;
        }
}

// Writes nothing itself; the listener of SaveFile gets the path and does the saving.
void MiniFileBrowser::onSaveSelected()
{
    if (mSaveFile)
        (*mSaveFile)(mCurrentFile);
}

// False means that the name was refused. True means that the file was saved or that the question
// about replacing it is open.
bool MiniFileBrowser::ConfirmSaveAs(const std::string& inName, const std::string& inExtension)
{
    if (CheckFileNameValidity(inName, kMaxNameLength) != 0)
        return false;
    std::string folder;
    // The loop runs to the end, so with several writable folders the last one is used. Callers
    // check HasWritableFolder first, as the folder would otherwise stay empty.
    for (const Entry& entry : mEntries)
        if (entry.mKind == Entry::Folder && (entry.mFlags & Entry::ReadOnly) == 0)
            folder = entry.mText;
    const std::string path = Join(folder, inName + inExtension);
    // Runs at once or later from the popup's button, so it holds its own copy of the path. The
    // signal goes before the selection, so that a listener which writes immediately has the file
    // in place when it is selected.
    const auto save = [this, path, alive = std::weak_ptr<bool>(mAlive)] {
        if (alive.expired())
            return true;
        if (mSaveFile)
            (*mSaveFile)(path);
        SelectFile(path);
        return true;
    };
    std::error_code error;
    if (fs::exists(path, error) && mMessagePopup != nullptr)
    {
        mMessagePopup->SetType(0);
        mMessagePopup->SetTitle("Save As");
        mMessagePopup->SetMessage("File '" + inName + "' already exists. Do you want to replace it?");
        mMessagePopup->SetButton(0, "Ok", save, true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
        return true;
    }
    save();
    return true;
}

void MiniFileBrowser::onSaveAsSelected(const std::string& inExtension)
{
    // Without a writable folder the name would have nowhere to go.
    if (mTextInputPopup == nullptr || !HasWritableFolder())
        return;
    // The input starts with the stem of the current file, or empty without one. If the browser is
    // gone when the name arrives, the answer is false and nothing is saved.
    mTextInputPopup->Setup(
        [this, inExtension, alive = std::weak_ptr<bool>(mAlive)](const std::string& inName) {
            return !alive.expired() && ConfirmSaveAs(inName, inExtension);
        },
        "Save As", "", mCurrentFile.empty() ? std::string() : Stem(mCurrentFile), kMaxNameLength);
    mTextInputPopup->Open();
}

void MiniFileBrowser::onDeleteSelected()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(1);
    mMessagePopup->SetMessage("Are you sure you want to remove this file?");
    mMessagePopup->SetButton(
        0, "Ok",
        [this, alive = std::weak_ptr<bool>(mAlive)] {
            if (alive.expired())
                return true;
            std::error_code error;
            // The path is read when the button is pressed, not when the popup opened. remove also
            // returns false, with no error set, for a file that no longer exists. The selection is
            // emptied in either case.
            if (!fs::remove(mCurrentFile, error))
                CLOG("MiniFileBrowser", 4, "Failed to remove file", mCurrentFile, "Error code:", error.message());
            SetCurrentFile({});
            return true;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void MiniFileBrowser::onOpenSelected()
{
    // Extensions ".a" and ".b" give "*.a;*.b"; an empty list leaves the filter empty.
    std::string filter;
    for (const std::string& extension : mExtensions)
        filter += (filter.empty() ? "*" : ";*") + extension;
    // The chosen file may lie outside the configured folders. It is then not in mFiles, and the
    // next Step starts from one end of the list.
    Chooser()("Find a file", filter, [this, alive = std::weak_ptr<bool>(mAlive)](std::string inPath) {
        if (!alive.expired())
            SelectFile(inPath);
    });
}

} // namespace Corvane::JuceCorvaneLib
