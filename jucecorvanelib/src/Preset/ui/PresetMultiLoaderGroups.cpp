// The groups of the multi-part preset loader: the group list, the active group's navigation, the
// group menu of a part's label and moving a part into a group.

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/Preset/ui/PresetMultiLoaderComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Part = PresetMultiLoaderComponent::Part;

// A group with a part whose Single button is on, or whose first part has no Single button.
bool IsEnabled(const Part& inEntry)
{
    return inEntry.groupId != -1 && (inEntry.singleButton == nullptr || inEntry.singleButton->GetToggleState());
}
// The name without a group suffix " (<digits>)" that an earlier split appended; a name the part
// received since then keeps all its characters.
std::string WithoutGroupSuffix(const std::string& inName)
{
    const size_t open = inName.rfind(" (");
    if (open == std::string::npos || inName.size() < open + 4 || inName.back() != ')')
        return inName;
    const std::string digits = inName.substr(open + 2, inName.size() - open - 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char inChar) { return inChar >= '0' && inChar <= '9'; }))
        return inName;
    return inName.substr(0, open);
}
} // namespace

std::vector<Part> PresetMultiLoaderComponent::BuildGroupList() const
{
    std::vector<Part> groups(mParts.size());
    for (const Part& part : mParts)
    {
        if (part.groupId < 0 || size_t(part.groupId) >= groups.size())
            continue;
        const bool known = std::any_of(groups.begin(), groups.end(),
                                       [&](const Part& inEntry) { return inEntry.groupId == part.groupId; });
        if (!known)
            groups[size_t(part.groupId)] = part;
        else if (part.singleButton != nullptr && part.singleButton->GetToggleState())
            groups[size_t(part.groupId)].singleButton = part.singleButton;
    }
    return groups;
}

void PresetMultiLoaderComponent::ChangeActiveGroup(int32_t inDirection)
{
    const std::vector<Part> groups = BuildGroupList();
    const auto sameGroup = [this](const Part& inEntry) {
        return inEntry.groupId != -1 && inEntry.groupId == mActiveGroup;
    };
    const auto first = std::find_if(groups.begin(), groups.end(), sameGroup);
    if (inDirection == 0)
    {
        if (first != groups.end() && IsEnabled(*first))
        {
            SendPartStates();
            return;
        }
        CLOG("gui", 2,
             "PresetMultiLoaderComponent : No enabled voice with current group id - we have to change the active one's");
        inDirection = +1;
    }
    const int32_t count = int32_t(groups.size());
    if (first == groups.end())
    {
        // No part in the active group yet: the first enabled group in the direction's order.
        for (int32_t k = 0; k < count; ++k)
        {
            const Part& entry = groups[size_t(inDirection < 0 ? count - 1 - k : k)];
            if (IsEnabled(entry))
            {
                mActiveGroup = entry.groupId;
                SendPartStates();
                return;
            }
        }
        CLOG("gui", 2, "PresetMultiLoaderComponent : No free group - dont change the active one's");
        return;
    }
    int32_t current = int32_t(first - groups.begin());
    if (inDirection < 0)
        current = int32_t(std::find_if(groups.rbegin(), groups.rend(), sameGroup).base() - groups.begin()) - 1;
    const int32_t currentGroup = groups[size_t(current)].groupId;
    // From the current entry to the end, then around from the other end back to it.
    for (int32_t k = 0; k <= count; ++k)
    {
        const int32_t index = ((current + (inDirection < 0 ? -k : k)) % count + count) % count;
        const Part& entry = groups[size_t(index)];
        if (IsEnabled(entry) && entry.groupId != currentGroup)
        {
            mActiveGroup = entry.groupId;
            SendPartStates();
            return;
        }
    }
    mActiveGroup = currentGroup;
    SendPartStates();
}

PresetMultiLoaderComponent::GroupMenu PresetMultiLoaderComponent::BuildGroupMenu() const
{
    GroupMenu menu;
    const std::vector<Part> groups = BuildGroupList();
    int32_t firstEmpty = -1;
    for (size_t j = 0; j < groups.size(); ++j)
    {
        if (groups[j].groupId == -1)
        {
            if (firstEmpty == -1)
                firstEmpty = int32_t(j);
            continue;
        }
        menu.items.emplace_back(int32_t(j) + 1, "G" + std::to_string(j + 1) + ": " + groups[j].presetId.mName);
    }
    menu.createResult = firstEmpty + 1;
    return menu;
}

void PresetMultiLoaderComponent::OpenGroupMenu(int32_t inPart)
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return;
    const GroupMenu groups = BuildGroupMenu();
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    for (const auto& [result, text] : groups.items)
        menu.addItem(result, text);
    menu.addSeparator();
    // Every group holding a part leaves no new one to create: the item answers 0, as a dismissal.
    juce::PopupMenu::Item create("Create New group");
    create.itemID = groups.createResult;
    create.isEnabled = groups.createResult != 0;
    menu.addItem(std::move(create));
    juce::PopupMenu::Options options;
    if (DeclarativeUI::SmartComponent* label = mParts[size_t(inPart)].groupLabel)
        options = options.withTargetComponent(label);
    // The toolkit answers later; a menu that outlives the component changes nothing.
    menu.showMenuAsync(options, [alive = std::weak_ptr<bool>(mAlive), this, inPart](int inResult) {
        if (const auto living = alive.lock(); living && *living)
            ChooseGroup(inPart, inResult);
    });
}

void PresetMultiLoaderComponent::ChooseGroup(int32_t inPart, int32_t inResult)
{
    if (inResult != 0)
        AssignGroupId(inPart, inResult - 1);
}

void PresetMultiLoaderComponent::AssignGroupId(int32_t inPart, int32_t inGroup)
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return;
    const int32_t oldGroup = mParts[size_t(inPart)].groupId;
    if (IPresetUndoTransactions* undo = mPresetManager.GetUndoSystem())
        undo->AddLambdaChange(WhileAlive([this, inPart, inGroup] { AssignGroupId(inPart, inGroup); }),
                              WhileAlive([this, inPart, oldGroup] { AssignGroupId(inPart, oldGroup); }),
                              "Assign Voice " + std::to_string(inPart + 1) + " to Group : " +
                                  std::to_string(oldGroup + 1) + " --> " + std::to_string(inGroup + 1));
    const std::vector<Part> groups = BuildGroupList();
    if (inGroup < 0 || size_t(inGroup) >= groups.size())
        return;
    CLOG("gui", 2, "Assign Voice to group ", groups[size_t(inGroup)].groupId, " not yet assigned");
    const int32_t source = groups[size_t(inGroup)].index;
    Part& part = mParts[size_t(inPart)];
    part.groupId = inGroup;
    ShowGroupNumber(part);

    if (source != -1)
    {
        // The part takes the group's sound: its preset and its parameter values.
        CLOG("gui", 2, "Copy voice ", source, " to ", inPart, " onto group ", inGroup);
        part.presetId = mParts[size_t(source)].presetId;
        part.loader->SetPreset({part.presetId, 0}, false);
        SyncPartsToPresetManager();
        SendPartStates();
        const int32_t slot = mPresetManager.GetCurrentPart();
        mPresetManager.SetPresetLoading(true, slot != 0);
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        wrapper.SetTransferMode4();
        CopyPartParameters(wrapper, source, inPart, uint32_t(std::max(slot, 0)), 0);
        mPresetManager.SetPresetLoading(false, slot != 0);
        return;
    }

    // An empty group: a part that shares its name with another group is renamed apart, as groups
    // follow the names at the next refresh.
    const bool shared = std::any_of(mParts.begin(), mParts.end(), [&](const Part& inOther) {
        return inOther.presetId.mName == part.presetId.mName && inOther.groupId != part.groupId;
    });
    if (!shared)
        return;
    std::string name = part.presetId.mName;
    if (part.nameSuffixed)
        name = WithoutGroupSuffix(name);
    part.nameSuffixed = true;
    name += " (" + std::to_string(inGroup) + ")";
    part.presetId.mName = name;
    CLOG("gui", 2, "Update Preset Name on voice ", inPart, " to ", name);
    part.loader->SetPreset({part.presetId, 0}, false);
    SyncPartsToPresetManager();
}

} // namespace Corvane::JuceCorvaneLib
