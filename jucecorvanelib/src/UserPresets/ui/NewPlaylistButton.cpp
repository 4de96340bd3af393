/*
 * Gathers preset paths from a click, a drop or a slot and passes them all to CreateNewPlaylist,
 * which asks for a name and builds the playlist once the name is confirmed. The button listens to
 * its own clicks and is itself the drop target. Work after the popup opens runs in a callback, so
 * it holds its own copy of the paths and a guarded pointer to the button.
 */
#include "jucecorvanelib/src/UserPresets/ui/NewPlaylistButton.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kNewIcon = "\xEE\xAC\xAB";   // U+EB2B of the icon font
} // namespace

NewPlaylistButton* NewPlaylistButton::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, IPresetManager& ioManager)
{
    // The cast below gives null when the controller is of another type. The button is still
    // created then, but CreateNewPlaylist returns at once.
    PresetBrowserController& controller = PresetBrowser::RequiredController(ioManager);
    auto button = std::make_unique<NewPlaylistButton>(inName, ioManager,
                                                      dynamic_cast<PlaylistController*>(controller.GetPlaylistController()));
    button->SetToggleAttributes(ReadToggleAttributes(inNode, ioShared));
    button->ReadIconAndSwitch(inNode, ioShared, XMLUtils::GetBoolAttribute("is-icon", inNode, nullptr, false, ioShared.mDoubleConstants));
    // The caller takes ownership. Until here the unique_ptr frees the button if reading an
    // attribute throws.
    return button.release();
}

NewPlaylistButton::NewPlaylistButton(const std::string& inName, IPresetManager& ioManager, PlaylistController* ioPlaylists)
    : Button(inName, false), mManager(ioManager), mPlaylists(ioPlaylists)
{
    AddListener(this);
    using namespace DeclarativeUI;
    RegisterSlot<void()>("DragEnded", e_void_void, [this] { ShowDragHover(false); });
    RegisterSlot<void()>("NewPlaylistFromToolbar", e_void_void, [this] {
        PresetBrowserController& controller = PresetBrowser::RequiredController(mManager);
        std::vector<DraggedPreset> presets;
        auto* browser = dynamic_cast<PresetBrowser*>(controller.GetBrowserView());
        PresetsResultList* list = browser != nullptr ? browser->GetPresetList() : nullptr;
        // One selected row is not enough to count as a choice: with 0 or 1 rows the current preset
        // is used instead. If that has no path either, the list stays empty and the playlist
        // starts with an empty song.
        if (list != nullptr && list->GetSelectedRows().size() > 1)
            presets = list->GetDraggedPresetsOf(list->GetSelectedRows());
        else if (const std::string path = controller.GetPresetPath(mManager.GetCurrentPreset().mId, true); !path.empty())
            presets.push_back({path});
        CreateNewPlaylist(std::move(presets));
    });
    // The result list's context menu acts on its selection.
    RegisterSlot<void()>("NewPlaylistFromResultList", e_void_void, [this] {
        auto* browser = dynamic_cast<PresetBrowser*>(PresetBrowser::RequiredController(mManager).GetBrowserView());
        PresetsResultList* list = browser != nullptr ? browser->GetPresetList() : nullptr;
        CreateNewPlaylist(list != nullptr ? list->GetDraggedPresetsOf(list->GetSelectedRows()) : std::vector<DraggedPreset>());
    });
}

NewPlaylistButton::~NewPlaylistButton()
{
    RemoveListener(this);
}

void NewPlaylistButton::InitAfterAllGUILoaded(SShared& ioShared)
{
    // Must run before the first CreateNewPlaylist, which does nothing while mTextInputPopup is
    // null.
    FindPopups(ioShared);
    setVisible(true);
}

void NewPlaylistButton::CreateNewPlaylist(std::vector<DraggedPreset> inPresets)
{
    if (mPlaylists == nullptr || mTextInputPopup == nullptr)
        return;
    std::vector<std::string> paths;
    for (DraggedPreset& preset : inPresets)
        paths.push_back(std::move(preset.mPath));
    // The popup can outlive the button, so the callback tests this pointer, which turns null when
    // the button is deleted. Paths are captured by value and not consumed, so a second try with
    // another name still has them.
    juce::Component::SafePointer<NewPlaylistButton> self(this);
    mTextInputPopup->Setup(
        [self, paths](const std::string& inText) {
            // Returning true lets the popup close; false keeps it open for another name.
            if (self == nullptr || self->mPlaylists == nullptr)
                return true;
            PlaylistController& model = *self->mPlaylists;
            std::string name = inText;
            std::string error;
            if (!model.CreatePlaylist(name, error, true, paths))
            {
                self->OpenMessagePopup("Error", error, false);
                // The popup stays for another name, unless the playlist was made (a preset whose
                // copy could not be written was left out).
                return model.PlaylistExists(name);
            }
            // Only a playlist made without presets gets a song here: if GetSongLabel gives "Song",
            // it is named "Song 1". When that fails the error is shown, but the playlist remains
            // and the popup still closes.
            if (paths.empty())
            {
                std::string song = PlaylistController::GetSongLabel(false) + " 1";
                if (!model.CreateSong(name, song, error, true))
                    self->OpenMessagePopup("Error", error, false);
            }
            return true;
        },
        "New " + PlaylistController::GetPlaylistLabel(false), kNewIcon, mPlaylists->MakeNewPlaylistName(), 32);
    // "Playlist n" is only a proposal: the name typed replaces it.
    mTextInputPopup->SelectProposedText();
    mTextInputPopup->Open();
}

void NewPlaylistButton::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == this)
        CreateNewPlaylist({});
}

void NewPlaylistButton::ShowDragHover(bool inHover)
{
    // The flag and the drawn state change together; itemDropped takes presets only while the flag
    // is set.
    mDragHover = inHover;
    SetHovered(inHover);
    repaint();
}

bool NewPlaylistButton::isInterestedInDragSource(const SourceDetails& inDetails)
{
    // The source is held weakly and may be gone. The cast of a null pointer gives null, so such a
    // drag is refused.
    return dynamic_cast<IPresetDragSource*>(inDetails.sourceComponent.get()) != nullptr;
}

void NewPlaylistButton::itemDragEnter(const SourceDetails&)
{
    ShowDragHover(true);
}

void NewPlaylistButton::itemDragMove(const SourceDetails& inDetails)
{
    // The "DragEnded" slot can clear the highlight while the pointer is still here; the next move
    // lights it again.
    if (!mDragHover)
        ShowDragHover(true);
    // The component where the drag began keeps the mouse until release, so its cursor is the one
    // to change. Leaving or dropping must set it back to normal.
    if (auto* source = inDetails.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void NewPlaylistButton::itemDragExit(const SourceDetails& inDetails)
{
    if (auto* source = inDetails.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // A drag that passed over the button leaves it unlit.
    ShowDragHover(false);
}

void NewPlaylistButton::itemDropped(const SourceDetails& inDetails)
{
    if (mPlaylists == nullptr)
        return;
    juce::Component* source = inDetails.sourceComponent.get();
    if (source != nullptr)
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The presets are taken from the source now, because the naming popup finishes later, when the
    // drag is long over.
    if (auto* presets = dynamic_cast<IPresetDragSource*>(source); mDragHover && presets != nullptr)
        CreateNewPlaylist(presets->TakeDraggedPresets());
    ShowDragHover(false);
}

} // namespace Corvane::JuceCorvaneLib
