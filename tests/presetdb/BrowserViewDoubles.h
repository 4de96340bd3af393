/*
 * Replaces the collaborators of the browser controller with objects that keep the arguments they
 * get in public fields and return answers a test can set. ViewedBrowserTest ties them together:
 * its constructor writes presets, builds a TreeController over a HardwarePresetManager, indexes
 * and lists, and ShowView then binds the RecordingView, in which panels, strip and tabs are looked
 * up. The controller is given raw pointers to members of the fixture, so it has to be destroyed
 * before them. Flags such as hasStrip or withHardware turn a lookup into null, which lets a test
 * take the path without that collaborator.
 */
#pragma once

// Stand-ins for the views the browser controller talks to: a browser view with named filter
// panels, an "Active Filters" strip, page tabs and category components; a preset toolbar; a
// hardware manager; a playlist controller. Each records what it is asked.

#include "BrowserControllerFixture.h"
#include "FilterTestHost.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowseComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

// A button that latches: a press turns it on and no method turns it off again, so a caller that
// asks IsOn first presses it once.
class RecordingComponent : public IBrowseComponent
{
public:
    bool IsOn() const override { return on; }
    void PressAndRelease() override
    {
        // Counted even when the component is already on, so a needless second press shows up.
        ++presses;
        on = true;
    }
    void SetHighlighted(bool isHighlighted) override { highlighted = isHighlighted; }
    void Repaint() override {}

    bool on = false;
    int presses = 0;
    bool highlighted = false;
};

// Keeps the last names it was filled with. The count beside them tells a fill with the same names,
// or with none, from no fill at all.
class RecordingStrip : public IActiveFiltersPanel
{
public:
    // The two flags are dropped, so calls that differ only in them look alike here.
    void FillItems(const std::vector<std::string>& names, bool, bool) override
    {
        items = names;
        ++fills;
    }
    // Borrowed, not owned; a test compares the pointer with the address of the controller's own
    // list.
    void SetActiveFilterList(ActiveFilterList* activeList) override { list = activeList; }

    std::vector<std::string> items;
    int fills = 0;
    ActiveFilterList* list = nullptr;
};

class RecordingTabs : public IBrowserPageTabs
{
public:
    IBrowseComponent* GetTabButton() override { return &button; }
    void SetRequestedTabName(const std::string& name) override { requested = name; }
    bool HasSelector() const override { return selector; }
    // Counts the request and shows no tab; which tab was meant is read from requested.
    void PostShowRequestedTab() override { ++posts; }
    void SetHighlightedIndex(int32_t index) override { highlighted = index; }

    RecordingComponent button;
    std::string requested;
    bool selector = true;
    int posts = 0;
    // Starts at 0, so that a call with -1 leaves a trace.
    int32_t highlighted = 0;
};

// Owns its panels, strip, tabs and components and hands out raw pointers to them, so whoever keeps
// one must let go of it before the view is destroyed.
class RecordingView : public IPresetBrowserView
{
public:
    // Makes one panel per name. A name given twice ends with the panel made last, since the
    // assignment replaces and destroys the earlier one.
    explicit RecordingView(const std::vector<std::string>& panelNames, bool withStrip = true, bool withTabs = true)
    {
        for (const std::string& name : panelNames)
            panels[name] = std::make_unique<RecordingPanel>(name);
        hasStrip = withStrip;
        hasTabs = withTabs;
    }
    // A name not given to the constructor yields null. The lookup uses find because operator[]
    // would add an empty entry for it.
    IFilterPanel* FindFilterPanel(const std::string& name) override
    {
        const auto found = panels.find(name);
        return found != panels.end() ? found->second.get() : nullptr;
    }
    // Answers to one exact name; another name gets null even while the strip is there.
    IActiveFiltersPanel* FindActiveFiltersPanel(const std::string& name) override
    {
        return hasStrip && name == "Active Filters" ? &strip : nullptr;
    }
    // operator[] makes the component on first request, so the result is not null for a new kind.
    // Map nodes stay where they are, so pointers given out earlier hold when further kinds are
    // added.
    IBrowseComponent* GetCategoryComponent(BrowseNodeKind kind) override { return &components[kind]; }
    IBrowserPageTabs* GetPageTabs() override { return hasTabs ? &tabs : nullptr; }
    void EmitNotification() override { ++notifications; }

    std::map<std::string, std::unique_ptr<RecordingPanel>> panels;
    std::map<BrowseNodeKind, RecordingComponent> components;
    RecordingStrip strip;
    RecordingTabs tabs;
    // Read on each lookup, so a test can also take the strip or the tabs away from a view that is
    // already bound.
    bool hasStrip = true;
    bool hasTabs = true;
    int notifications = 0;
};

class RecordingToolbar : public IPresetToolbar
{
public:
    IBrowseComponent* GetBrowserButton() override { return &browserButton; }
    void SetLikeState(bool liked) override { likeStates.push_back(liked); }
    // Keeps the requests in call order and reports success each time, so a caller's path for a
    // refused save is not reached with this double.
    bool RequestSave(bool flag, int32_t value) override
    {
        saves.emplace_back(flag, value);
        return true;
    }
    void RefreshAfterPresetLoaded() override {}
    void RefreshPresetDisplay() override {}
    void TakeSelectedPreset() override {}
    bool IsMenuShowing(int32_t) const override { return false; }

    RecordingComponent browserButton;
    std::vector<std::pair<bool, int32_t>> saves;
    std::vector<bool> likeStates;
};

class RecordingHardware : public IOutputHWManager
{
public:
    void ShowCurrentPreset(bool) override {}
    // Keeps the name alone, so two presets of the same name can't be told apart in shownPresets.
    void ShowPreset(const PresetData& preset) override { shownPresets.push_back(preset.mId.mName); }
    void ShowBrowseTexts(const BrowseDisplayTexts& texts) override { browseTexts.push_back(texts); }
    void NotifyPartAction(int32_t) override {}
    void NotifyPartsChanged() override {}
    void NotifyBrowserOpened() override {}
    void SetLikedMode(bool liked) override { likedModes.push_back(liked); }
    void SetFilterBrowsing(bool browsing) override { filterBrowsing.push_back(browsing); }
    bool IsTastra3() const override { return tastra3; }
    void NotifyFilterListsChanged() override { ++filterListChanges; }
    // Ends in a space, so that a name put after it stays apart from it, as in "F Beta".
    std::string GetFavoriteMark() const override { return "F "; }
    bool IsTastraEssentialMk3() const override { return entryLevel; }
    bool IsKibo3() const override { return kibo3; }
    bool IsShowingPlaylist() override { return showingPlaylist; }
    // Joins both texts, so that one comparison covers them: item text "Alpha" with context text
    // "Intro" is kept as "Alpha / Intro".
    void ShowPlaylistPreset(const BrowseDisplayTexts& texts) override
    {
        playlistPresets.push_back(texts.itemText + " / " + texts.contextText);
    }
    void UpdateBrowserState() override { ++browserStateUpdates; }

    int filterListChanges = 0;
    std::vector<std::string> shownPresets;
    std::vector<BrowseDisplayTexts> browseTexts;
    std::vector<bool> likedModes;
    std::vector<bool> filterBrowsing;
    // These flags start false and are independent: a test that sets two of them gets true from
    // both queries.
    bool tastra3 = false;
    bool entryLevel = false;
    bool kibo3 = false;
    bool showingPlaylist = false;
    std::vector<std::string> playlistPresets;
    int browserStateUpdates = 0;
};

// A current playlist of songs and presets; names given as "#song" are song headers.
class FakePlaylists : public IPlaylistController
{
public:
    // Fills entries and songs in one pass and leaves the cursor at -1, before the first entry.
    // {"#Intro", "Alpha"} gives two entries, the header "Intro" and the preset "Alpha", and one
    // song, "Intro".
    explicit FakePlaylists(const std::vector<std::string>& flat = {})
    {
        for (const std::string& name : flat)
        {
            PlaylistEntry entry;
            // An empty name makes a preset entry with an empty name, not a header.
            entry.isSongHeader = !name.empty() && name[0] == '#';
            // The "#" is cut off here, so neither the header entry nor its item in songs carries
            // it.
            entry.preset.mName = entry.isSongHeader ? name.substr(1) : name;
            entries.push_back(entry);
            if (entry.isSongHeader)
                songs.push_back(entry.preset.mName);
        }
    }
    bool IsPlaylistMode() const override { return mode; }
    void SetPlaylistMode(bool on) override { mode = on; }
    const std::vector<PlaylistEntry>& GetEntries() const override { return entries; }
    int32_t GetLoadedIndex() const override { return -1; }
    int32_t GetCursorIndex() const override { return cursor; }
    // Stored unchecked, even past the last entry; GetCurrentSongName bounds its own walk and stays
    // within entries.
    void SetCursorIndex(int32_t index) override { cursor = index; }
    const std::vector<std::string>& GetSongs() const override { return songs; }
    int32_t GetSongCursor() const override { return songCursor; }
    void SetSongCursor(int32_t index) override { songCursor = index; }
    const std::vector<std::string>& GetPlaylistNames() const override { return names; }
    // Both notices go into one list with different prefixes, so a test can check their order, such
    // as "moving 2" before "moved 2". Neither changes the cursor.
    void NotifyCursorMoving(int32_t index) override { heard.push_back("moving " + std::to_string(index)); }
    void NotifyCursorMoved(int32_t index) override { heard.push_back("moved " + std::to_string(index)); }
    bool HasMenu() const override { return false; }
    void SetMenuHighlight(int32_t) override {}
    // The calls from here on that load, select or change songs do nothing, and those with a result
    // answer false. A test that wants to see a selection derives from this class and overrides the
    // call.
    void LoadEntry(int32_t, bool) override {}
    void SelectCurrentEntry() override {}
    bool SelectEntry(int32_t, bool) override { return false; }
    bool SelectEntryInSong(int32_t) override { return false; }
    void PreviousSong() override {}
    void NextSong() override {}
    void SetPlaylist(const std::string&) override {}
    std::string GetCurrentPlaylistName() const override { return {}; }
    std::string GetCurrentPresetUuid() const override { return {}; }
    bool PlaylistExists(const std::string&) const override { return false; }
    bool SelectElementByUuid(const std::string&) override { return false; }
    void MarkFirstPresetCurrent() override {}
    void RefreshViewsAsync() override {}
    // Marking appends a star, "Alpha" becoming "Alpha*", so the text shows which flag the caller
    // passed.
    std::string GetPresetDisplayName(const PlaylistEntry& entry, bool marking) const override
    {
        return entry.preset.mName + (marking ? "*" : "");
    }
    // The song whose header last precedes the cursor.
    std::string GetCurrentSongName() const override
    {
        std::string song;
        // Walks up to and including the cursor and keeps the last header met. With #Intro, Alpha,
        // #Outro, Gamma, cursor 1 gives "Intro" and cursor 2 gives "Outro". At -1 the loop does
        // not run and the name stays empty; the second condition ends the walk when the cursor
        // lies past the last entry.
        for (int32_t i = 0; i <= cursor && static_cast<size_t>(i) < entries.size(); ++i)
            if (entries[static_cast<size_t>(i)].isSongHeader)
                song = entries[static_cast<size_t>(i)].preset.mName;
        return song;
    }

    std::vector<PlaylistEntry> entries;
    std::vector<std::string> songs;
    std::vector<std::string> names;
    std::vector<std::string> heard;
    bool mode = true;
    int32_t cursor = -1;
    int32_t songCursor = -1;
};

// Every filter panel the browser view can hold.
inline const std::vector<std::string>& AllPanelNames()
{
    // FindFilterPanel compares names exactly, so a spelling changed here makes the lookup of that
    // panel return null.
    static const std::vector<std::string> names = {
        "List Packs Filter", "Grid Packs Filter", "List Types Filter", "Grid Types Filter", "List Subtypes Filter",
        "List Designers Filter", "Grid Designers Filter", "List Artists Filter", "List Characteristics Styles Filter",
        "Grid Characteristics Styles Filter", "List Characteristics Genres Filter", "Grid Characteristics Genres Filter",
        "List Characteristics Characteristics Filter", "Grid Characteristics Characteristics Filter",
        "Browser Sound Banks Filter", "Home Instruments Filter", "Home Types Filter", "Home Designers Filter",
        "Home Banks Filter"};
    return names;
}

// A preset manager that may report a hardware controller.
class HardwarePresetManager : public RecordingPresetManager
{
public:
    // withHardware is read on each call, so a test can connect the hardware midway; what was
    // recorded is kept when it is switched off again.
    IOutputHWManager* GetOutputHWManager() override { return withHardware ? &hardware : nullptr; }
    void SetBrowseState(float state) override { browseStates.push_back(state); }
    void OnTypeCategorySelected(float category) override { typeCategories.push_back(category); }
    // For a key not in preferences it returns false and leaves value untouched, so the caller
    // keeps what it had there.
    bool GetPreferenceValue(const std::string& key, float& value, int32_t) override
    {
        const auto found = preferences.find(key);
        if (found == preferences.end())
            return false;
        value = found->second;
        return true;
    }

    RecordingHardware hardware;
    bool withHardware = false;
    std::vector<float> browseStates;
    std::vector<float> typeCategories;
    std::map<std::string, float> preferences;
};

// A controller whose current browse node the tests place.
class TreeController : public CountingController
{
public:
    using CountingController::CountingController;
    // Sets the inherited member directly, so none of the controller's own navigation runs.
    void SetCurrentBrowseNode(BrowseNode* node) { mCurrentBrowseNode = node; }
};

// Five user presets in two banks ("Mine": Alpha Bass, Beta Lead (liked), Gamma Pad; "Other":
// Delta Bass, Epsilon Lead), indexed by a synchronous population and listed by name.
class ViewedBrowserTest : public BrowserControllerTest
{
protected:
    // The order counts: the presets are written before Initialize indexes them, the UPDATE needs
    // the row of Beta that indexing made, and the list is read last, over the finished database.
    ViewedBrowserTest()
    {
        const char* presets[][3] = {{"Mine", "Alpha", "Bass"},  {"Mine", "Beta", "Lead"},   {"Mine", "Gamma", "Pad"},
                                    {"Other", "Delta", "Bass"}, {"Other", "Epsilon", "Lead"}};
        for (const auto& preset : presets)
            paths[preset[1]] = WriteOwnPreset(false, preset[0], preset[1], preset[2]);
        browser = new TreeController(DatabasePath(), &hardwareManager,
                                     std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
        // controller owns the object; browser is the same object under its derived type and
        // dangles once controller is reset.
        controller.reset(browser);
        browser->Initialize(true, false, false);
        Sql("UPDATE Preset_Id SET favorite = 1 WHERE name = 'Beta'");
        browser->filterPresetList(true, true);
    }
    // The controller goes before the manager and the view it points to.
    ~ViewedBrowserTest() override { controller.reset(); }
    // Binds the view and shows it, which fills the panels.
    void ShowView()
    {
        // The view is bound before the browser is shown, because the panels to fill are looked up
        // in it.
        browser->setBrowserComponent(&view);
        browser->SetBrowserVisible(true);
    }
    std::vector<std::string> ListedNames() const
    {
        // Reads the rows the controller holds now and runs no query, so a test can see that a list
        // was not refreshed.
        std::vector<std::string> names;
        for (const PresetRow& row : browser->GetFilters().mPresetList)
            names.push_back(row.id.mName);
        return names;
    }
    PresetFilters& Filters() { return browser->GetFilters(); }

    // Members of a derived class are destroyed before those of its base, so without the reset in
    // the destructor the manager and the view would go before the inherited controller.
    HardwarePresetManager hardwareManager;
    RecordingView view{AllPanelNames()};
    TreeController* browser = nullptr;
    std::map<std::string, std::string> paths;
};

} // namespace Corvane::JuceCorvaneLib::Test
