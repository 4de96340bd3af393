#pragma once
// The information of the preset selected in the browser's result list, element "preset-viewer":
// its name ("Preset Name Editor"), designer ("Preset Sound Designer Editor"), artist ("Preset
// Artist Editor", optional: edited only in the sound designer's mode), comment ("Preset Comments
// Editor"), type and subtype ("Preset Type Selector"), bank ("Preset Pack Selector") and
// characteristics ("preset_viewer_characteristics"), read from the preset's file. With no row or
// one row selected it shows the loaded preset (its database row found by its file), whichever row
// that is (a clicked row shows once it is loaded), and follows the preset manager's loads; only
// when the database has no loaded preset does the one selected row show. When the loaded entry of
// the current playlist is the shown preset, the optional "Preset Playlist Title" shows "<song>:
// <preset>"; an edit of a playlist's preset loaded marks the loaded preset changed, to be
// saved. Of several selected presets the database tells what they share (their files are not
// read): a field whose values differ is empty, and every empty field (the bank's and the type's
// comboboxes too) shows "Multiple Selection", the characteristics are those every one of them
// has. The slot "ShowSelectedPreset" (the browser page's "ResultListSelectionChanged") shows the
// selection anew.
// The name, designer and comment fields that are text boxes edit the selected user presets (the
// name only of one preset): Return or leaving a field writes what changed into the presets' files
// and rows (a new name renames the file); Return then, and Escape (which writes nothing), give the
// list the keys back. Of several presets a field that showed "Multiple Selection" and is left
// empty keeps each one's value (the artist's is taken from all only by Return in it); one typed
// is written to all, a shared value emptied is taken from all (the designer, the bank and the type
// stay when emptied); a new type takes the subtype from those whose type it changes; the liked
// marks stay each one's. A designer, artist, type or user bank that no preset has after a write
// leaves the database. A change the browser refuses (a name taken, a name no file may have) is
// told in the view's "MessagePopup" under "Operation canceled" and the fields show the presets
// again. Factory presets are shown, not edited, outside the sound designer's mode.
// Of an editable selection the characteristics are chosen: the sets "Characteristics Set Styles",
// "Characteristics Set Genres" and "Characteristics Set Characteristics" offer every name of their
// kind (" + " last types a new one, unless "editable-characteristics" is off) with the shown
// presets' own on, and "preset_viewer_characteristics" lists those; a press in a set turns a name on
// or off, a press in the list takes it away, and the presets' files and rows take the change at
// once (of several presets, each gains or loses that name and keeps its others).
// "UpdateInfo" and "component-event" (any text and number) show the selection anew as well,
// "ToggleEdit" (0 or 1) stops or allows the fields' editing (the signal "DisableEdit" tells each
// time it stops), "SaveAndLoadNextPreset" writes what the fields changed and loads the list's next
// preset. "SavePreset" (not 0) writes what the fields changed (while they edit; a refused write,
// or one that must wait for the last one's rows, stops there) and then tells "Save", which the
// document connects to its saver.
// "AddOrRemoveCharacteristicsView" (name, state) is a name turned on (state above 0) or off in a
// set, "AddOrRemoveCharacteristicsSet" (name, state) one in the list of the preset's own; either
// writes at once, as a press does.
// In the sound designer's mode, while the panel shows, the keys "d" (load the next preset), "z"
// (write what the fields changed and leave the edit mode: "SavePreset" then only tells "Save") and
// "q" (the edit mode again) serve the designer's walk through a bank.
// The slot "delete-preset" asks in the view's "MessagePopup" before the shown presets go (their
// files and database rows; the loaded one shown beside another selected row is selected first, one
// the list does not hold is not deleted from here); a factory preset among them is refused there
// (in the sound designer's mode they may go). In the edit mode what the fields were given and not
// yet written is dropped first, and the edit mode ends.
// The name takes 32 characters of the name set (13 while a preset of instrument 66 is loaded); after
// the preset manager announces a preset, one more and "*" (the modified mark, never stored).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoSource.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include <memory>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

class BrowserCombobox;
class IPresetManager;
class PresetBrowserController;
class ShowingWatcher;
class SmartFilledComponent;
class TextBox;

class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener,
                         public PopupsHelper
{
public:
    static constexpr const char* kMultipleSelection = "Multiple Selection";
    static constexpr const char* kDeleteRefused = "You are not allowed to delete the selected presets";
    static constexpr const char* kEditRefusedTitle = "Operation canceled";

    PresetInfoViewer(const std::string& inName, PresetBrowserController& ioController);
    ~PresetInfoViewer() override;

    void UpdateAfterChildrenLoading() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    bool GetShouldSaveBounds() const override { return false; }
    // The fields of the rows selected in the result list (none selected: the fields are emptied).
    // inKeepTyping: a field with the keyboard focus keeps its text while the same presets stay
    // selected (the texts it is compared with on leaving are the new ones all the same).
    void ShowSelectedPreset(bool inKeepTyping = false);
    // What a field shows now ("" for a field the viewer has not; an empty text box its placeholder).
    std::string GetFieldText(const std::string& inChild) const;
    // Whether the selection's text fields may be edited now.
    bool IsEditable() const { return mEditable; }
    // Whether "SavePreset" writes the fields' changes before it tells "Save" (on after every
    // showing of presets that may be edited).
    bool IsInEditMode() const { return mEditMode; }
    void SetEditMode(bool inOn);
    // Between a write and the arrival of the rows it asked for.
    bool IsWriting() const { return mRefilling; }
    // Writes what the text fields changed into the selected presets; false when nothing was
    // written (nothing changed, nothing editable selected, or the browser refused).
    bool SaveChanges();
    // The question before the shown presets are deleted, or the refusal; nothing while the
    // browser is closed, nothing shown, no message popup, or a shown preset the list lacks.
    void DeletePreset();

    // The set of a kind of characteristics, null without one.
    SmartFilledComponent* GetCharacteristicSet(const std::string& inKind);
    SmartFilledComponent* GetCharacteristicsList()
    {
        ApplyDeferredCharacteristics();
        return mCharacteristics;
    }
    bool mEditableCharacteristics = true;

    // ISmartComponentListener: the end of an edit in a text field.
    void onSmartComponentTextEdited(DeclarativeUI::SmartComponent* inComponent, bool inAccepted) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent) override;
    // IPresetManager::IListener: with no row or one row selected, the loaded preset is shown anew.
    void OnCurrentPresetChanged() override;
    void OnPresetSelected(const PresetDataId& inId, int32_t inSlot, int32_t inChild) override;

private:
    struct Shown
    {
        PresetDataId id;
        int32_t key = 0;
        std::string path;
        bool playlistCopy = false;
    };
    std::vector<Shown> ReadSelection() const;
    // The loaded preset, when the database has it.
    std::optional<Shown> ReadCurrentPreset() const;
    // The id the preset file gives (none when it cannot be read), parsed again only when the file's
    // bytes changed: every load and every first edit after one shows the loaded preset.
    std::optional<PresetDataId> ReadFileId(const std::string& inPath) const;
    // "<song>: <preset>" of the playlist's loaded entry when that is the one shown preset.
    std::string PlaylistTitle() const;
    // A name turned on or off in the sets (inFromSets) or in the list of the preset's own.
    void OnCharacteristicSlot(const std::string& inName, bool inChosen, bool inFromSets);
    bool IsBeingTyped(const std::string& inChild) const;
    // The field texts and characteristics several presets share, from the database.
    void ReadSharedInfo(std::string (&outTexts)[6], CharacteristicNames& outCharacteristics);
    void ShowCharacteristics(const CharacteristicNames& inShown);
    // What the list and the sets show: the list's names, each set's items and own names (by the
    // sets' order; none: nothing chosen anew), whether they take presses.
    struct CharacteristicsView
    {
        std::vector<std::string> listed;
        std::vector<std::pair<std::vector<std::string>, std::optional<std::vector<std::string>>>> sets;
        bool enabled = false;
    };
    void ApplyCharacteristics(const CharacteristicsView& inView);
    // Hidden, the viewer fills the list and the sets (a tile each) once it shows again or they
    // are read or pressed: a host restoring state after state behind the closed browser fills none.
    void ApplyDeferredCharacteristics();
    // A name turned on or off in a set (inKind) or taken away in the list (inKind empty).
    void OnCharacteristicChosen(const std::string& inKind, const std::string& inName, bool inChosen);
    // Writes the chosen characteristics; false when there was nothing to write.
    bool SaveCharacteristics();
    void SetField(const std::string& inChild, const std::string& inText);
    void EnableEditing(bool inEditable, bool inOnePreset);
    // The name field's length: shorter while a preset of the short-named instrument is loaded.
    int NameLength() const;
    void ShowRefusal(const std::string& inMessage);
    // After a written edit of the field, the result list takes the keys the field still has.
    void GiveKeysToListAfter(DeclarativeUI::SmartComponent* inField);

    PresetBrowserController& mController;
    PresetInfoSource mInfoSource;
    SmartFilledComponent* mCharacteristics = nullptr;
    TextBox* mNameBox = nullptr;
    TextBox* mDesignerBox = nullptr;
    TextBox* mCommentBox = nullptr;
    TextBox* mArtistBox = nullptr;
    DeclarativeUI::SmartComponent* mPlaylistTitle = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    // The file ReadFileId read last.
    struct FileId
    {
        std::string path;
        std::string bytes;
        std::optional<PresetDataId> id;
    };
    mutable std::optional<FileId> mFileId;
    // What the fields showed before the user typed, and of which presets.
    std::vector<Shown> mShown;
    std::string mShownName, mShownDesigner, mShownComment, mShownArtist, mShownBank, mShownType, mShownSubtype;
    bool mEditable = false;
    // The shown presets may be edited (the selection's rights); the edit mode on.
    bool mPermitted = false;
    bool mEditMode = false;
    // The last committed edit emptied the artist field: several presets lose their artists too.
    bool mArtistCleared = false;
    // The artist field of presets whose artists differ was committed empty: Return clears them.
    bool mArtistReturnPending = false;
    // The fields that showed "Multiple Selection" (bits of PresetInfoField).
    uint64_t mShownMixed = 0;
    std::vector<std::pair<std::string, SmartFilledComponent*>> mCharacteristicSets;
    std::optional<CharacteristicsView> mDeferredCharacteristics;
    std::unique_ptr<ShowingWatcher> mShowingWatcher;
    CharacteristicNames mCatalogue;
    // The name last turned on or off, of which kind (none: taken away in the list), until written.
    struct Choice
    {
        std::string kind, name;
        bool chosen = false;
    };
    std::optional<Choice> mChoice;
    // Told whenever the fields stop editing.
    DeclarativeUI::Signal<void()> mDisableEdit;
    DeclarativeUI::Signal<void()> mSave, mSaveAs;
    // Set while the viewer fills its fields or writes the presets, whose echoes it ignores.
    bool mBusy = false;
    // Between an edit and the arrival of the rows it asked for; an edit committed then is saved
    // once they came.
    bool mRefilling = false;
    bool mSaveWhenRefilled = false;
    // The last SaveChanges found the fields as the presets are: nothing to write, nothing refused.
    bool mNothingChanged = false;
    std::vector<std::pair<TextBox*, juce::String>> mCommittedMeanwhile;   // the fields' texts then
    std::vector<int32_t> mCommittedKeys;                                  // of the presets shown then
    // The rows selected when the last write was made, and the keys of a selection made since.
    std::vector<int32_t> mRowsAtWrite;
    std::optional<std::vector<std::string>> mSelectedDuringWrite;
    void ShowRefilledPreset();
};

} // namespace Corvane::JuceCorvaneLib
