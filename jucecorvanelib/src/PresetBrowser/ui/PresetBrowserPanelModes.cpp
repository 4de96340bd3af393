// The preset browser page's browse modes (home, explore, liked, tags, the user's presets), the
// filter panels that open one at a time over the page (their open flags decide which panels the
// controller keeps matching names for), the current tag's title, and where the focus goes when a
// filter panel is left with Escape or the search is asked for.
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IsOn(const DeclarativeUI::SmartComponent* inButton)
{
    // FindChild results can be passed straight in: a null pointer, or an element that isn't a
    // Button, makes the cast give null and counts as off.
    const auto* button = dynamic_cast<const Button*>(inButton);
    return button != nullptr && button->GetToggleState();
}

// The buttons that open the filter panels, in the order the focus looks for one that is on.
constexpr const char* kFilterButtons[] = {"Types Filter Button", "Variations Filter Button", "Characteristics Filter Button",
                                          "Packs Filter Button", "Artists Filter Button"};

constexpr const char* kUserFilterOn =
    "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets.";
constexpr const char* kUserFilterOff =
    "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.";
} // namespace

// Each row ties a slot name to its filter through a lambda without captures, so the table holds no
// PresetFilters; callers pass in the controller's current one and get a reference whose flag they
// can change.
std::array<PresetBrowser::FilterCategory, 6> PresetBrowser::FilterCategories()
{
    // The categories whose panels open over the page, with the button that opened each (none for
    // variations and designers).
    return {{{"SetVariationsFilterVisible", [](PresetFilters& f) -> SmartFilledController& { return f.mVariations; }, nullptr},
             {"SetTypesFilterVisible", [](PresetFilters& f) -> SmartFilledController& { return f.mTypes; }, "Types Filter Button"},
             {"SetCharacteristicsFilterVisible",
              [](PresetFilters& f) -> SmartFilledController& { return f.mCharacteristics; }, "Characteristics Filter Button"},
             {"SetPacksFilterVisible", [](PresetFilters& f) -> SmartFilledController& { return f.mPacks; }, "Packs Filter Button"},
             {"SetDesignersFilterVisible", [](PresetFilters& f) -> SmartFilledController& { return f.mDesigners; }, nullptr},
             {"SetArtistsFilterVisible", [](PresetFilters& f) -> SmartFilledController& { return f.mArtists; },
              "Artists Filter Button"}}};
}

void PresetBrowser::RegisterModeSlots()
{
    RegisterSlot<void()>("SwitchToFilterModePreset", DeclarativeUI::e_void_void, [this] { ReturnToExplore(true); });
    RegisterSlot<void()>("SetHomeMode", DeclarativeUI::e_void_void, [this] {
        HideFilterPanels();
        mController.SetLibraryFilter(Library::All, true);
    });
    RegisterSlot<void()>("SetExploreMode", DeclarativeUI::e_void_void, [this] {
        HideFilterPanels();
        // With the home button on, only the panels are closed and the library filter stays as it
        // was.
        if (IsOn(FindChild("Home Page Button", true)))
            return;
        mController.SetLibraryFilter(Library::All, IsOn(FindChild("Browser Sound Banks Button", true)));
    });
    RegisterSlot<void()>("SetLikedMode", DeclarativeUI::e_void_void, [this] {
        HideFilterPanels();
        mController.SetLibraryFilter(Library::Liked, true);
    });
    RegisterSlot<void()>("SetTagsMode", DeclarativeUI::e_void_void, [this] {
        HideFilterPanels();
        mController.SetLibraryFilter(Library::Tag, true);
    });
    RegisterSlot<void(int)>("ToggleUserMode", DeclarativeUI::e_void_int, [this](int inOn) {
        HideFilterPanels();
        // Any non-zero value counts as on, and the same test picks the accessibility text below,
        // so the library and the spoken state agree.
        mController.SetLibraryFilter(inOn != 0 ? Library::User : Library::All, true);
        if (DeclarativeUI::SmartComponent* button = FindChild("User Filter Button", true))
            button->SetAccessibilityTexts(inOn != 0 ? kUserFilterOn : kUserFilterOff, "", "", true);
    });
    // The category is captured by value because the table is a temporary that is gone once the
    // loop ends, while the slots are called later.
    for (const FilterCategory& category : FilterCategories())
        RegisterSlot<void(int)>(category.slot, DeclarativeUI::e_void_int,
                                [this, category](int inVisible) { SetFilterPanelVisible(category, inVisible != 0); });
    RegisterSlot<void(const std::string&)>("SetCurrentTag", DeclarativeUI::e_void_string, [this](const std::string& inTag) {
        if (DeclarativeUI::SmartComponent* title = FindChild("Browse Panel Title Current Tag", true))
        {
            // "Liked" is shown as "Liked Presets"; another tag, say "Warm", is shown unchanged.
            title->SetText(inTag == "Liked" ? inTag + " Presets" : inTag);
            title->UpdateLayout();
        }
        // In the other libraries a new tag changes the title alone. A page without the title
        // element still gets the query.
        if (mController.GetLibraryFilter() == Library::Tag)
            mController.filterPresetList(true, true);
    });
}

void PresetBrowser::SetFilterPanelVisible(const FilterCategory& inCategory, bool inVisible)
{
    PresetFilters& filters = mController.GetFilters();
    SmartFilledController& controller = inCategory.controller(filters);
    if (!inVisible)
    {
        // Closing clears this category's flag alone and asks for no new matching names.
        controller.mFilterVisible = false;
        // Categories without a button leave the focus where it is, and so does a button that isn't
        // on screen, since JUCE expects a component to be showing when it takes the focus.
        if (inCategory.button != nullptr)
            if (DeclarativeUI::SmartComponent* button = FindChild(inCategory.button, true); button != nullptr && button->isShowing())
                button->grabKeyboardFocus();
        return;
    }
    // Read before CloseFilterPanelFlags, which clears this category's flag too; read later it
    // would be false every time.
    const bool wasOpen = controller.mFilterVisible;
    CloseFilterPanelFlags();
    // This pass runs with all the flags off. If types was open and packs opens, both are off here,
    // then packs alone is on for the second pass; a panel that was already open gets this first
    // pass only.
    mController.UpdateSmartFilledMatchingNames();
    controller.mFilterVisible = true;
    // The panel just opened gets its matching names.
    if (!wasOpen)
        mController.UpdateSmartFilledMatchingNames();
}

void PresetBrowser::CloseFilterPanelFlags()
{
    PresetFilters& filters = mController.GetFilters();
    // Only the flags change here; no signal is sent, unlike in HideFilterPanels.
    for (const FilterCategory& category : FilterCategories())
        category.controller(filters).mFilterVisible = false;
}

bool PresetBrowser::HasFilterPanelButtons() const
{
    // One button that exists is enough, whether or not it is on or showing.
    for (const char* name : kFilterButtons)
        if (FindChild(name, true) != nullptr)
            return true;
    return false;
}

bool PresetBrowser::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* inComponent)
{
    // The null test has to come first: on a page without one of these panels FindChild gives null,
    // and a null component would compare equal to it.
    if (inComponent == nullptr || (inComponent != FindChild("Grid Filter Panel", true) &&
                                   inComponent != FindChild("Animated Filter Panel", true)))
        return false;
    // The first button that is on ends the search, even if it is hidden and can't take the focus.
    // This happens before HideFilterPanels sends its signals, so nothing they set off can affect
    // the choice.
    for (const char* name : kFilterButtons)
        if (DeclarativeUI::SmartComponent* button = FindChild(name, true); IsOn(button))
        {
            if (button->isShowing())
                button->grabKeyboardFocus();
            break;
        }
    HideFilterPanels();
    return true;
}

bool PresetBrowser::IsHomePageShown() const
{
    const DeclarativeUI::SmartComponent* home = FindChild("Home Panel", true);
    // The button being on isn't enough: a page without the home panel, or with the panel hidden,
    // gives false.
    return home != nullptr && home->isShowing() && IsOn(FindChild("Home Page Button", true));
}

void PresetBrowser::ShowExplorePage()
{
    // Taken before the signal, which may change what is showing. Being a plain assignment, it also
    // drops a leftover true when the call comes from another page.
    mOpenedFromHomePage = IsHomePageShown();
    EmitSignal("OpenGuiPageExplore");
}

void PresetBrowser::ReturnToExplore(bool inNotifyPanel)
{
    // With false the whole call does nothing, so the panels stay open too.
    if (!inNotifyPanel)
        return;
    HideFilterPanels();
    // Stricter than IsOn: a button that is on but hidden doesn't keep the user on its page.
    const auto shownAndOn = [this](const char* inName) {
        const DeclarativeUI::SmartComponent* button = FindChild(inName, true);
        return button != nullptr && button->isShowing() && IsOn(button);
    };
    // SelectPack comes through here first, so a bank chosen while the banks button is showing and
    // on doesn't trigger the explore page.
    if (shownAndOn("Browser Sound Banks Button") || shownAndOn("All Sounds Button"))
        return;
    ShowExplorePage();
}

void PresetBrowser::FocusSearchBar(int inMode)
{
    // Right after the home page opened the explore page, its own search keeps the focus once.
    if (mOpenedFromHomePage || IsOn(FindChild("Home Page Button", true)))
    {
        // Used up by one call: after ShowExplorePage from the home page the first request returns
        // here and the second goes on, provided the home button is off by then.
        mOpenedFromHomePage = false;
        return;
    }
    // The panels close even when the search bar is missing or hidden and nothing takes the focus.
    HideFilterPanels();
    if (mSearchBar == nullptr || !mSearchBar->isShowing())
        return;
    if (inMode != 0)
        mSearchBar->FocusEditor();
    else
        mSearchBar->grabKeyboardFocus();
}

} // namespace Corvane::JuceCorvaneLib
