#pragma once
// MiniFileBrowser ("mini_file_browser"): a compact file picker drawn as a combobox. It shows the
// current file's name (its stem, or "empty-selection-text"); a press opens a menu of the files of
// the folders its element lists (sub-nodes "folder", in document order, each folder's "Default"
// first), interleaved with "separator", "save", "save_as", "delete" and "open" entries. It never
// reads or writes file contents: "FilePathChanged", "FileNameWithExtensionChanged" and
// "FileNameChanged" tell which file was chosen, "SaveFile" which path is to be written. It creates
// folders marked "create-if-doesnt-exist" when the menu opens and removes files itself (after the
// "MessagePopup" asked). Slots "ResetFileName", "SetFilePath" (string) and "SetFile" ("prev",
// "next" or a file name looked up in the folders). With "param" (or its "multiple_params" entries)
// the element makes a MiniFileBrowserControlled, whose choice lives in data parameters.
// The menu and the file chooser of Open... go through the chooser functions, which tests replace
// to drive them (the toolkit's pop-up menu and its native file chooser by default).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/ComboboxView.h"
#include "jucecorvanelib/src/widgets/ISaveAsMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class IMessagePopup;
class ITextInputPopup;

class MiniFileBrowser : public ComboboxView, public ISaveAsMenu
{
public:
    struct Entry
    {
        enum Kind : int
        {
            Folder = 0,
            Separator = 1,
            Save = 2,
            SaveAs = 3,
            Delete = 4,
            Open = 5,
        };
        enum Flags : int
        {
            ReadOnly = 1,
            CreateIfMissing = 2,
            Hidden = 4,
        };
        int mKind = Folder;
        std::string mText;        // the label; a folder's full path
        std::string mExtension;   // save as: appended to the typed name
        int mFlags = 0;
    };

    // Shows the menu attached to the component; the toolkit's asynchronous pop-up by default.
    using MenuShower = std::function<void(juce::PopupMenu&&, juce::Component&)>;
    // Asks for one file (title, filter such as "*.json;*.txt"); the path chosen, or nothing.
    using FileChooser = std::function<void(const std::string&, const std::string&, std::function<void(std::string)>)>;
    static void SetMenuShower(MenuShower inShower);
    static void SetFileChooser(FileChooser inChooser);

    // CException for a sub-node of another kind, a folder without "path", one that is not a
    // folder or missing without "create-if-doesnt-exist", a save_as without its extension.
    static MiniFileBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared);
    MiniFileBrowser(const std::string& inName, std::vector<Entry> inEntries, std::vector<std::string> inExtensions,
                    SShared& ioShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    // CException for a save_as without "TextInputPopup" or writable folder, a delete without
    // "MessagePopup".
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    void SetCurrentFile(const std::string& inPath);
    // The bound variant writes its parameters instead (MiniFileBrowserControlled).
    virtual void SelectFile(const std::string& inPath) { SetCurrentFile(inPath); }
    virtual void ShowFileName(const std::string& inName);
    void RefreshFileList();
    // The menu as the entries give it now (the folders listed anew).
    juce::PopupMenu BuildMenu();
    // The save-as entry, in this menu or in an owner's (a function editor's background menu).
    void CreateSaveAsMenu(juce::PopupMenu& ioMenu, const std::string& inLabel, const std::string& inExtension) override;
    void onSaveSelected();
    void onSaveAsSelected(const std::string& inExtension);
    void onDeleteSelected();
    void onOpenSelected();
    // The Save-as confirmation of a typed name: false keeps the name input open.
    bool ConfirmSaveAs(const std::string& inName, const std::string& inExtension);
    void Step(bool inNext);
    void SetFileByName(const std::string& inName);

    const std::string& GetCurrentFile() const { return mCurrentFile; }
    const std::set<std::string>& GetFiles() const { return mFiles; }
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    std::string mEmptySelectionText;
    static constexpr int kMaxNameLength = 32;

protected:
    void PaintMidiOverlay(juce::Graphics&) override {}

private:
    // The folder's accepted files in menu order, each added to the file set (and to the menu).
    void FillFilenames(const std::string& inFolder, juce::PopupMenu* ioMenu);
    bool IsInWritableFolder(const std::string& inPath) const;
    bool HasWritableFolder() const;

    std::vector<Entry> mEntries;
    std::set<std::string> mFiles;
    std::vector<std::string> mExtensions;
    ITextInputPopup* mTextInputPopup = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    std::string mCurrentFile;
    // Made when a connection first asks for them.
    using TextSignal = std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>>;
    TextSignal mSaveFile, mFilePathChanged, mFileNameWithExtensionChanged, mFileNameChanged;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
