// The element factory's rows of the preset browser page: they read the builder's preset manager,
// whose browser controller the page and its search bar serve.

#include "basictools/CException.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/DropPresetComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableSmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSavePopup.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SearchResultDialog.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledBank.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledPictures.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledTypes.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/UserPresets/ui/NewPlaylistButton.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistComponent.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistLivePanel.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistsMenu.h"
#include "jucecorvanelib/src/UserPresets/ui/TagsListComponent.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Shared gate for the creators below that need the browser: it turns the builder's manager
// pointer, which may be null, into a controller reference, or throws. Some creators pass that
// reference on. Others drop it and call this only so that their own dereference of
// GetPresetManager() further down cannot meet a null pointer.
PresetBrowserController& RequiredController(const ElementContext& inContext)
{
    IPresetManager* manager = inContext.mBuilder.GetPresetManager();
    // The condition tested is a missing preset manager, so the builder must have its manager
    // before any element that calls this is created. The callers reach this point before they
    // allocate their component, so the exception leaves nothing to free.
    if (manager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return PresetBrowser::RequiredController(*manager);
}

DeclarativeUI::SmartComponent* CreatePresetBrowser(const ElementContext& inContext)
{
    // The returned controller is dropped on purpose, as the call is made for its null check.
    // Without it, the next statement would dereference a null pointer on a builder that has no
    // manager.
    RequiredController(inContext);
    return new PresetBrowser(inContext.mTitle, *inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreateResultList(const ElementContext& inContext)
{
    // Comes first because the manager is dereferenced only after the list exists. The list is held
    // by a raw pointer, so nothing here would delete it if a missing manager were found at that
    // later point.
    RequiredController(inContext);
    PresetsResultList* list = PresetsResultList::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    // Set once Create has returned, so code running inside Create sees the list's initial
    // mMarkerMode and not the manager's answer.
    list->mMarkerMode = inContext.mBuilder.GetPresetManager()->SupportsPresetRecommendation();
    return list;
}

DeclarativeUI::SmartComponent* CreateInfoViewer(const ElementContext& inContext)
{
    // The controller is an argument of make_unique, so it is resolved before the viewer is
    // allocated. The viewer then stays in a unique_ptr because the attribute reading below may
    // throw, and would otherwise leave it undeleted.
    auto viewer = std::make_unique<PresetInfoViewer>(inContext.mTitle, RequiredController(inContext));
    // The viewer takes its editable characteristics from the same static reader that
    // SmartFilledComponent offers, so a change to that reader also changes what this element
    // accepts.
    viewer->mEditableCharacteristics = SmartFilledComponent::ReadEditableCharacteristics(&inContext.mNode, inContext.mShared);
    // Ownership passes to the caller as a raw pointer, so no statement that can throw should be
    // added after the release.
    return viewer.release();
}

DeclarativeUI::SmartComponent* CreateBrowserCombobox(const ElementContext& inContext)
{
    // Checks the manager that is dereferenced as the last argument of Create. The combobox is
    // given the manager itself, not the controller.
    RequiredController(inContext);
    return BrowserCombobox::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                   *inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreateSavePopup(const ElementContext& inContext)
{
    RequiredController(inContext);
    return PresetSavePopup::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                   *inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreateToolbar(const ElementContext& inContext)
{
    // The toolbar receives the whole builder instead of the manager. This check makes a missing
    // manager fail here, with a clear message, before the toolbar is created.
    RequiredController(inContext);
    return BrowserToolbarPreset::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, inContext.mBuilder);
}

DeclarativeUI::SmartComponent* CreateSimpleToolbar(const ElementContext& inContext)
{
    RequiredController(inContext);
    return SimpleBrowserToolbarPreset::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, inContext.mBuilder);
}

DeclarativeUI::SmartComponent* CreateSearchBar(const ElementContext& inContext)
{
    // The controller is evaluated as an argument, so a missing manager throws before Create is
    // entered and no separate check is needed.
    return SmartSearchBarPresetBrowser::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, RequiredController(inContext));
}
DeclarativeUI::SmartComponent* CreateSearchResultDialog(const ElementContext& inContext)
{
    return SearchResultDialog::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, RequiredController(inContext));
}

DeclarativeUI::SmartComponent* CreateTagsList(const ElementContext& inContext)
{
    // Create takes a pointer here, but it is the address of a reference, so it is never null. The
    // playlist menu and the playlist editor below pass their controller in the same way.
    return TagsListComponent::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, &RequiredController(inContext));
}
DeclarativeUI::SmartComponent* CreatePlaylistsMenu(const ElementContext& inContext)
{
    return PlaylistsMenu::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, &RequiredController(inContext));
}

DeclarativeUI::SmartComponent* CreatePlaylistEditor(const ElementContext& inContext)
{
    return PlaylistComponent::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, &RequiredController(inContext));
}

DeclarativeUI::SmartComponent* CreateNewPlaylistButton(const ElementContext& inContext)
{
    RequiredController(inContext);
    return NewPlaylistButton::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                     *inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreateStagePanel(const ElementContext& inContext)
{
    RequiredController(inContext);
    return PlaylistLivePanel::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                     *inContext.mBuilder.GetPresetManager());
}

DeclarativeUI::SmartComponent* CreateStagePresetColumn(const ElementContext& inContext)
{
    // Nothing of the manager or controller is handed to the column. The call only makes this
    // element fail like its neighbours when the builder has no manager.
    RequiredController(inContext);
    return PlaylistLiveComponent::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
} // namespace

// Pairs each element tag with the function that builds it. The rows with a named creator go
// through RequiredController and so need a preset manager. The CreateFromXml rows make no such
// check here: "smartsearchbar" is built without it, while "smartsearchbarpresetbrowser" throws if
// the manager is missing. "smartfilledcomponent" and "simplefilledcomponent" are two tags for one
// class, so a change to SmartFilledComponent affects both.
std::vector<ElementRow> BrowserElementRows()
{
    return {
        {"presetbrowser", &CreatePresetBrowser},
        {"presetbrowserresultlist", &CreateResultList},
        {"presetbrowserresultlistheader", &CreateFromXml<PresetsResultListHeader>},
        {"smartfilledcomponent", &CreateFromXml<SmartFilledComponent>},
        {"simplefilledcomponent", &CreateFromXml<SmartFilledComponent>},
        {"editablesmartfilledcomponent", &CreateFromXml<EditableSmartFilledComponent>},
        {"smartfilledwithimage", &CreateFromXml<SmartFilledWithImage>},
        {"smartfilledicon", &CreateFromXml<SmartFilledIcon>},
        {"smartfilledtypes", &CreateFromXml<SmartFilledTypes>},
        {"smartfilledbanklist", &CreateFromXml<SmartFilledBankList>},
        {"smartfilledbankimage", &CreateFromXml<SmartFilledBankImage>},
        {"activefilterscomponent", &CreateFromXml<ActiveFiltersComponent>},
        {"editablebutton", &CreateFromXml<EditableButton>},
        {"droppresetcomponent", &CreateFromXml<DropPresetComponent>},
        {"smartsearchbar", &CreateFromXml<SmartSearchBar>},
        {"smartsearchbarpresetbrowser", &CreateSearchBar},
        {"search-result-dialog", &CreateSearchResultDialog},
        {"preset-viewer", &CreateInfoViewer},
        {"browsercombobox", &CreateBrowserCombobox},
        {"preset-save-popup", &CreateSavePopup},
        {"browser_toolbar_preset", &CreateToolbar},
        {"simple_browser_toolbar_preset", &CreateSimpleToolbar},
        {"tagslistcomponent", &CreateTagsList},
        {"playlistsmenu", &CreatePlaylistsMenu},
        {"newplaylistbutton", &CreateNewPlaylistButton},
        {"playlistcomponent", &CreatePlaylistEditor},
        {"liveplaylistpanel", &CreateStagePanel},
        {"liveplaylistcomponent", &CreateStagePresetColumn},
    };
}

} // namespace Corvane::JuceCorvaneLib
