/*
 * Turns the preset browser's answers into a tree of menu nodes with a flat list of entries beside
 * it, then maps a chosen item id back to its entry. A build first settles the instrument and mode
 * filter from the current preset, then descends from packs to types to presets, appending to
 * mEntries as it makes the nodes. An id is a position in that list, so entries are only appended
 * during a build and the next build voids earlier ids. Ticks compare the listed data with
 * mSelectedPreset and the browser's filter state, so a choice made through TakeChoice can show
 * from the following build on.
 */
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"

#include "basictools/CTiming.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/PresetManager/PresetConstants.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// These go to the browser unchanged as its origin argument. kAnyOrigin is also what AddPresetItems
// tests to decide that no restriction on origin was asked for.
constexpr int32_t kFactoryOrigin = 0;
constexpr int32_t kUserOrigin = 1;
constexpr int32_t kAnyOrigin = 2;

PresetPopupMenu::Node SubMenu(std::string text, bool ticked, PresetPopupMenu::Node content)
{
    content.text = std::move(text);
    content.ticked = ticked;
    content.subMenu = true;
    return content;
}

PresetPopupMenu::Node Separator()
{
    PresetPopupMenu::Node node;
    node.separator = true;
    return node;
}

// Adds the sub-menu when it holds any item.
void AddIfItems(PresetPopupMenu::Node& parent, std::string text, bool ticked, PresetPopupMenu::Node content)
{
    // The content is already built when this check runs, so entries it appended stay in mEntries
    // even if the sub-menu is dropped. Later ids simply count on after them.
    if (content.HoldsItems())
        parent.children.push_back(SubMenu(std::move(text), ticked, std::move(content)));
}

std::string ReplacePlus(std::string text)
{
    std::replace(text.begin(), text.end(), '+', ' ');
    return text;
}

bool SameListed(const PresetDataId& a, const PresetDataId& b)
{
    return a.mType == b.mType && a.mName == b.mName && a.mBank == b.mBank;
}
} // namespace

bool PresetPopupMenu::IsListedAs(const PresetDataId& listed, const PresetDataId& selected)
{
    return SameListed(listed, selected);
}

std::vector<std::string> SplitDroppingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size())
    {
        // find gives npos, the largest size_t, when no separator is left; the minimum turns that
        // into the end of the text. For "a||b" the pieces are [0,1) and [3,4), the empty one at 2
        // is skipped, and start then becomes 5, which ends the loop.
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Separators have id 0 and are no sub-menus, so a menu made only of separators and empty sub-menus
// counts as empty and AddIfItems leaves it out.
bool PresetPopupMenu::Node::HoldsItems() const
{
    return std::any_of(children.begin(), children.end(),
                       [](const Node& child) { return child.itemId > 0 || (child.subMenu && child.HoldsItems()); });
}

PresetPopupMenu::PresetPopupMenu(IPresetManager& manager, int32_t mode, bool displayMultiChild)
    : mPresetManager(manager), mMode(mode), mDisplayMultiChild(displayMultiChild)
{
    // The manager keeps this pointer until the destructor removes it. The change notice itself
    // does nothing here, because each build reads the current preset afresh.
    mPresetManager.AddListener(this);
}

PresetPopupMenu::~PresetPopupMenu()
{
    mPresetManager.RemoveListener(this);
}

// For "Bass[Warm[Dark;Lead|Soft;Hard" the group Bass gets the items Warm and Dark, while Lead
// names none and takes the defaults Soft and Hard. Without the part after the bar, Lead would keep
// an empty item list, which BuildTypesMenu shows as a plain list of presets.
void PresetPopupMenu::SetPopupOptions(bool showSubtypes, const std::string& shownCharacteristics, bool preserveTypeOrder)
{
    mShownCharacteristics.clear();
    mShowSubtypes = showSubtypes;
    mPreserveTypeOrder = preserveTypeOrder;
    const std::vector<std::string> halves = SplitDroppingEmpty(shownCharacteristics, '|');
    if (halves.empty())
        return;
    const std::vector<std::string> defaults =
        halves.size() > 1 ? SplitDroppingEmpty(halves[1], ';') : std::vector<std::string>();
    for (const std::string& group : SplitDroppingEmpty(halves[0], ';'))
    {
        std::vector<std::string> pieces = SplitDroppingEmpty(group, '[');
        if (pieces.empty())
            continue;
        CharacteristicGroup entry{pieces.front(), {}};
        if (pieces.size() == 1)
            entry.items = defaults;
        else
            entry.items.assign(pieces.begin() + 1, pieces.end());
        mShownCharacteristics.push_back(std::move(entry));
    }
}

int32_t PresetPopupMenu::ShowPopupMenu(int32_t menuKind, bool show)
{
    Build(menuKind);
    if (!show)
        return -1;
    // A missing runner counts as a dismissed menu: TakeChoice gets 0 and hands it back without
    // touching the selection.
    return TakeChoice(mRunner ? mRunner(mMenu) : 0);
}

// Ids refer to the entries of the last build, so an answer must be taken before the menu is built
// again. Zero and negative ids come back as they are, and an id past the end gives 0; in these
// cases the selection stays as it was.
int32_t PresetPopupMenu::TakeChoice(int32_t itemId)
{
    if (itemId <= 0)
        return itemId;
    if (size_t(itemId) > mEntries.size())
    {
        CLOG("gui", CLog::kError, "[", CLogFileName(__FILE__), ":", __LINE__, " (ShowPopupMenu)] ",
             "could not find the preset from index ", itemId);
        return 0;
    }
    const Entry& entry = mEntries[size_t(itemId - 1)];
    mSelectedPreset = entry.id;
    mSelectedPartIndex = entry.partIndex;
    CLOG("gui", CLog::kNotice, "presetselected on popupmenu : Name [ ", entry.id.mName, " ] - Pack [ ", entry.id.mBank,
         " ] - Idx [ ", entry.partIndex, " ]");
    return itemId;
}

void PresetPopupMenu::ChooseInstrument()
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    int32_t instrument = current.mId.mInstrument;
    const int32_t part = mPresetManager.GetCurrentPart();
    // Parts count from 1 here, so part 1 reads mChildren[0]. Part 0, or one beyond the children,
    // keeps the container's own instrument.
    if (IsMultiContainer(instrument) && part >= 1 && size_t(part) <= current.mChildren.size())
        instrument = current.mChildren[size_t(part - 1)].mInstrument;
    mInstrumentId = instrument == 0 ? int32_t(kAnyInstrument) : instrument;
    mPresetModeFilter = mInstrumentId == 26 ? 1 : 2;
}

void PresetPopupMenu::Build(int32_t menuKind)
{
    mEntries.clear();
    mMenu = Node();
    // Throws when there is no browser controller, before anything is built.
    IPresetBrowserController& browser = mPresetManager.GetPresetBrowserController();
    // Must come before the queries below, which all use the instrument and mode filter it sets.
    ChooseInstrument();
    if (menuKind == kTypesMenu)
    {
        mMenu = BuildTypesMenu({}, kAnyOrigin);
        return;
    }
    if (menuKind != kPacksMenu)
        return;
    const CTiming timing("Popup Menu : Pack");
    const InstrumentId instrument = InstrumentId(mInstrumentId);
    const std::vector<std::string> factoryPacks = browser.GetInstrumentBankNames(kFactoryOrigin, mPresetModeFilter, instrument);
    const std::vector<std::string> userPacks = browser.GetInstrumentBankNames(kUserOrigin, mPresetModeFilter, instrument);
    AddIfItems(mMenu, PresetConstants::kAllPacks, false, BuildTypesMenu({}, kAnyOrigin));
    mMenu.children.push_back(Separator());
    // A factory pack and a user pack may share a name, so the tick also needs the selected
    // preset's factory flag to match the list being built.
    for (const std::string& pack : factoryPacks)
        AddIfItems(mMenu, pack, pack == mSelectedPreset.mBank && mSelectedPreset.mIsFactory,
                   BuildTypesMenu(pack, kFactoryOrigin));
    mMenu.children.push_back(Separator());
    for (const std::string& pack : userPacks)
        AddIfItems(mMenu, pack, pack == mSelectedPreset.mBank && !mSelectedPreset.mIsFactory,
                   BuildTypesMenu(pack, kUserOrigin));
}

PresetPopupMenu::Node PresetPopupMenu::BuildTypesMenu(const std::string& pack, int32_t origin)
{
    const CTiming timing("Popup Menu : Types");
    IPresetBrowserController& browser = mPresetManager.GetPresetBrowserController();
    std::vector<std::string> types = browser.GetPresetTypes(mPresetModeFilter, pack, origin, InstrumentId(mInstrumentId));
    const PresetMenuFilterState filters = browser.GetMenuFilterState();
    // While this is set, "Filter" carries the tick in place of "All Presets" and the type or
    // subtype sections.
    bool busy = filters.busy;

    Node menu;
    AddIfItems(menu, PresetConstants::kAllPresets, !filters.typesSelected && !busy,
               AddPresetItems(pack, origin, {}, {}, {}));
    menu.children.push_back(Separator());
    // Counts the entries made so far in the whole build; the filter count further down is the
    // growth since this point.
    mAllPresetsEntryCount = int32_t(mEntries.size());

    if (mShowFilterMenu)
    {
        Node filtered;
        const std::vector<PresetDataId> rows = browser.GetResultListPresets();
        if (mEntries.empty())
            mEntries.reserve(rows.size());
        for (const PresetDataId& row : rows)
        {
            // A row without a name still takes an entry but gets no item, so the filter entries
            // stay in step with the browser's result list, row for row.
            const int32_t id = int32_t(mEntries.size()) + 1;
            mEntries.push_back({row, kFilterPartIndex});
            if (row.mName.empty())
                continue;
            Node item;
            item.text = row.mName;
            item.itemId = id;
            item.ticked = SameListed(row, mSelectedPreset);
            filtered.children.push_back(std::move(item));
        }
        AddIfItems(menu, PresetConstants::kFilter, busy, std::move(filtered));
    }
    menu.children.push_back(Separator());
    mFilterEntryCount = int32_t(mEntries.size()) - mAllPresetsEntryCount;

    // Characteristic groups replace the type sections altogether. A plus sign joins several
    // characteristics: a group "Warm+Pad" is queried with Warm and Pad and shown as "Warm Pad",
    // and the query for one of its items adds the item's own pieces to these.
    if (!mShownCharacteristics.empty())
    {
        for (const CharacteristicGroup& group : mShownCharacteristics)
        {
            const std::vector<std::string> characs = SplitDroppingEmpty(group.name, '+');
            Node groupMenu;
            if (group.items.empty())
                groupMenu = AddPresetItems(pack, origin, {}, {}, characs);
            else
            {
                AddIfItems(groupMenu, PresetConstants::kAllPresets, !filters.typesSelected,
                           AddPresetItems(pack, origin, {}, {}, characs));
                for (const std::string& item : group.items)
                {
                    std::vector<std::string> own = SplitDroppingEmpty(item, '+');
                    own.insert(own.end(), characs.begin(), characs.end());
                    AddIfItems(groupMenu, ReplacePlus(item), false, AddPresetItems(pack, origin, {}, {}, own));
                }
            }
            AddIfItems(menu, ReplacePlus(group.name), false, std::move(groupMenu));
        }
        return menu;
    }

    struct Section
    {
        std::string label, type, subtype;
        bool ticked = false;
    };
    const AllowedTypeMap& table = GetAllowedTypeMap(IsEffectInstrument(InstrumentId(mInstrumentId)));
    std::vector<Section> sections;
    // Adds one section per subtype the table knows for the type, and nothing for a type missing
    // from the table.
    auto addSubtypes = [&](const std::string& type, bool noTick) {
        const auto known = table.find(type);
        if (known == table.end())
            return;
        for (const std::string& subtype : known->second)
            sections.push_back({subtype, type, subtype, !noTick && subtype == mSelectedPreset.mSubtype});
    };
    if (mShowSubtypes)
    {
        busy = busy || !filters.subtypesSelected;
        for (const std::string& type : types)
            addSubtypes(type, busy);
    }
    else
    {
        const bool noTick = busy || !filters.typesSelected;
        // Types named in mSubtypeTypes are shown through their subtypes and removed from the list,
        // so they don't appear again as plain types. With types A, B, C and B named, the sections
        // are B's subtypes, then A and C, before sorting.
        for (const std::string& listed : mSubtypeTypes)
        {
            const auto found = std::find(types.begin(), types.end(), listed);
            if (found == types.end())
                continue;
            addSubtypes(listed, noTick);
            types.erase(found);
        }
        for (const std::string& type : types)
            sections.push_back({type, type, {}, !noTick && type == mSelectedPreset.mType});
    }
    // Sorting happens before the presets are queried, so ids rise from top to bottom of the
    // finished menu. Sections with equal labels, such as one subtype under two types, keep their
    // order.
    if (!mPreserveTypeOrder)
        std::stable_sort(sections.begin(), sections.end(),
                         [](const Section& a, const Section& b) { return a.label < b.label; });
    for (const Section& section : sections)
        AddIfItems(menu, section.label, section.ticked, AddPresetItems(pack, origin, section.type, section.subtype, {}));
    return menu;
}

PresetPopupMenu::Node PresetPopupMenu::AddPresetItems(const std::string& pack, int32_t origin, const std::string& type,
                                                      const std::string& subtype,
                                                      const std::vector<std::string>& characteristics)
{
    IPresetBrowserController& browser = mPresetManager.GetPresetBrowserController();
    const InstrumentId instrument = InstrumentId(mInstrumentId);
    // The unrestricted query is used only when the origin is open and pack, type, subtype and
    // characteristics are all empty; one restriction is enough for the other.
    std::vector<PresetDataId> presets =
        origin != kAnyOrigin || !pack.empty() || !type.empty() || !subtype.empty() || !characteristics.empty()
            ? browser.GetPresetsByTypesAndPacks(mPresetModeFilter, pack, origin, type, instrument, subtype, characteristics)
            : browser.GetPresets(mPresetModeFilter, instrument);
    presets.erase(std::remove_if(presets.begin(), presets.end(),
                                 [](const PresetDataId& id) { return id.mPlaylistPreset != 0; }),
                  presets.end());
    const int32_t partCount = int32_t(GetMultiPartCount(mInstrumentId));
    // An upper bound for this batch, as a preset adds at most one entry or one per part. Later
    // batches may reallocate, which is harmless because nodes hold ids, not pointers to entries.
    if (mEntries.empty())
        mEntries.reserve(presets.size() * size_t(std::max(partCount, 1)));

    Node menu;
    for (const PresetDataId& preset : presets)
    {
        if (preset.mName.empty())
        {
            mEntries.push_back({preset, 0});
            continue;
        }
        // In single mode a multi preset can't be chosen as a whole: it becomes a sub-menu with one
        // item per part, or is left out without an entry when mDisplayMultiChild is off. In the
        // other modes it is listed as an ordinary item.
        if (mMode == kSingle && preset.mMode == eMode_Multi)
        {
            if (!mDisplayMultiChild)
                continue;
            const bool sameName = preset.mName == mSelectedPreset.mName;
            Node parts;
            for (int32_t part = 0; part < partCount; ++part)
            {
                Node item;
                item.text = GetPartLabel(uint32_t(part), instrument).caption;
                // The id has to be taken before the entry is appended. With 7 entries the item
                // gets id 8, its entry lands at index 7, and TakeChoice(8) reads index 7 again.
                item.itemId = int32_t(mEntries.size()) + 1;
                item.ticked = sameName && part == mSelectedPartIndex;
                mEntries.push_back({preset, part});
                parts.children.push_back(std::move(item));
            }
            menu.children.push_back(SubMenu(preset.mName, sameName, std::move(parts)));
            continue;
        }
        Node item;
        item.text = preset.mName;
        item.itemId = int32_t(mEntries.size()) + 1;
        item.ticked = SameListed(preset, mSelectedPreset);
        mEntries.push_back({preset, 0});
        menu.children.push_back(std::move(item));
    }
    return menu;
}

} // namespace Corvane::JuceCorvaneLib
