#pragma once

// The pop-up menu of packs, types and presets embedded by the preset loader components and the
// preset toolbar. On each call it asks the preset browser controller for the presets of the
// current preset's instrument and builds a tree of sub-menus: "All Packs", then one per factory
// pack and one per user pack (the packs menu), each holding "All Presets", "Filter" (the
// browser's result list) and one sub-menu per type, subtype or characteristic group. Items
// that stand for a preset have the id of their entry's position in mEntries plus one.
//
// The menu never loads a preset: a chosen item becomes mSelectedPreset and its id is returned,
// and the owner acts on it. Showing is the owner's: ShowPopupMenu runs the tree through a
// runner (none: nothing is shown); an owner that shows the menu asynchronously builds it without
// showing, shows GetMenu and hands the answer to TakeChoice.
// It listens to the preset manager from construction to destruction; the manager must outlive
// it. Message thread.

#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetPopupMenu : public IPresetManager::IListener
{
public:
    enum Mode : int32_t
    {
        kSingle = 0,
        kMulti = 1,
        kAll = 2,
    };
    enum MenuKind : int32_t
    {
        kPacksMenu = 0,
        kTypesMenu = 1,
    };
    static constexpr int32_t kFilterPartIndex = -1;
    static constexpr InstrumentId kAnyInstrument = 105;

    struct Entry
    {
        PresetDataId id;
        int32_t partIndex = 0;   // the part of a multi preset; -1 for an item of "Filter"
    };

    // One item of the built menu: a separator, a sub-menu (children) or an item (id > 0).
    struct Node
    {
        std::string text;
        int32_t itemId = 0;
        bool ticked = false;
        bool separator = false;
        bool subMenu = false;
        std::vector<Node> children;

        // An item with an id somewhere below (sub-menus count through their own items).
        bool HoldsItems() const;
    };

    struct CharacteristicGroup
    {
        std::string name;
        std::vector<std::string> items;
    };

    // Runs the menu and answers the chosen item id (0: dismissed).
    using Runner = std::function<int32_t(const Node& menu)>;

    PresetPopupMenu(IPresetManager& manager, int32_t mode, bool displayMultiChild);
    ~PresetPopupMenu() override;
    PresetPopupMenu(const PresetPopupMenu&) = delete;
    PresetPopupMenu& operator=(const PresetPopupMenu&) = delete;

    void OnCurrentPresetChanged() override {}

    // Empties the groups, stores the switches and reads the groups from the text:
    // "Group[Item[Item;Group|Default;Default" (empty pieces are dropped everywhere).
    void SetPopupOptions(bool showSubtypes, const std::string& shownCharacteristics, bool preserveTypeOrder);
    // Builds the menu of the kind (0 packs, 1 types; any other kind builds nothing) and, with
    // inShow, runs it with the runner. -1 without showing (the entries are built all the same),
    // 0 when dismissed or for an id without entry, else the chosen id (the selection follows it).
    // Throws std::runtime_error when the manager has no preset browser controller.
    int32_t ShowPopupMenu(int32_t menuKind, bool show);
    // What ShowPopupMenu answers for an id the menu gave back.
    int32_t TakeChoice(int32_t itemId);
    void SetRunner(Runner runner) { mRunner = std::move(runner); }
    // The menu of the last build.
    const Node& GetMenu() const { return mMenu; }
    // Whether a listed preset is the selected one as the menu ticks it (type, name and bank: ids
    // of the edited preset carry stamps that the listed ones lack).
    static bool IsListedAs(const PresetDataId& listed, const PresetDataId& selected);

    IPresetManager& mPresetManager;
    int32_t mMode;
    bool mDisplayMultiChild;
    int32_t mInstrumentId = 60;
    int32_t mPresetModeFilter = 2;
    bool mShowFilterMenu = true;
    bool mShowSubtypes = false;
    std::vector<CharacteristicGroup> mShownCharacteristics;
    std::vector<std::string> mSubtypeTypes;
    bool mPreserveTypeOrder = false;
    PresetDataId mSelectedPreset;
    int32_t mSelectedPartIndex = 0;
    std::vector<Entry> mEntries;
    int32_t mFilterEntryCount = 0;
    int32_t mAllPresetsEntryCount = 0;
    // The component the owner's runner opens the menu at; null: at the mouse.
    void* mTargetComponent = nullptr;

private:
    void Build(int32_t menuKind);
    void ChooseInstrument();
    Node BuildTypesMenu(const std::string& pack, int32_t origin);
    Node AddPresetItems(const std::string& pack, int32_t origin, const std::string& type, const std::string& subtype,
                        const std::vector<std::string>& characteristics);
    bool IsSelected(const PresetDataId& id) const;

    Node mMenu;
    Runner mRunner;
};

// Splits at any of the separator's characters, dropping empty pieces.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, char separator);

} // namespace Corvane::JuceCorvaneLib
