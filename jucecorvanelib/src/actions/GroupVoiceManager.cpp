/*
 * Assigns voices to groups and tracks which group is being edited. Each row pairs a combobox,
 * whose displayed index is the voice's group, with a button that selects that group for editing.
 * Clicking a combobox opens a menu, and its answer arrives later in AssignVoice, which writes the
 * combobox's parameter and makes the chosen group the edited one. Every change of edited group
 * passes through SetEditedGroup, which updates the buttons and emits the signal. Groups count from
 * 0 in the code and from 1 in the menu.
 */
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

// The component of a row attribute; CException when the view has none of that name or kind.
template <class T>
T* RowComponent(const rapidxml::xml_node<char>& inNode, const char* inAttribute, const char* inKind,
                const std::string& inManager, SShared& ioShared)
{
    // The attribute must be present; its text is resolved first and then used as the component's
    // name.
    const std::string name =
        ioShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute(inAttribute, &inNode, nullptr)));
    const auto found = ioShared.mSharedComponents.find(name);
    if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
        throw CException("Child component " + name + " not found for GroupVoiceManager " + inManager, __FILE__,
                         __LINE__);
    auto* component = dynamic_cast<T*>(found->second);
    if (component == nullptr)
        throw CException("Child component " + name + " should be a " + inKind + " for GroupVoiceManager " + inManager,
                         __FILE__, __LINE__);
    return component;
}
} // namespace

GroupVoiceManager* GroupVoiceManager::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, IPresetManager* inPresetManager)
{
    const auto* count = XMLUtils::GetRequiredAttribute("nb-voices", inNode, nullptr);
    // The count may be an expression over the view's constants, and its result is cut to a whole
    // number. It limits both the rows and the group numbers.
    const auto voices = int32_t(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(count),
                                                                            ioShared.mDoubleConstants));
    const std::vector<uint32_t> ids =
        ParametersAttributes::ListedParamIds(ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5));
    // Held by a unique_ptr until the end, so that a row which throws in AddVoice does not leak the
    // manager. Only the first listed parameter is bound.
    auto manager = std::make_unique<GroupVoiceManager>(inName, voices, inPresetManager, ioShared.mParamControllerGenerator,
                                                       ids.empty() ? kNoParam : ids.front());
    if (const auto* prefix = XMLUtils::FindAttribute("group-prefix", inNode, nullptr))
        manager->mGroupPrefix = std::string(XMLUtils::AttributeText(prefix));
    ForEachChildNode(*inNode, ioShared, "children",
                     [&](rapidxml::xml_node<char>& inChild) { manager->AddVoice(inChild, ioShared); }, 0);
    return manager.release();
}

GroupVoiceManager::GroupVoiceManager(const std::string& inName, int32_t inVoiceCount, IPresetManager* inPresetManager,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : ISmartComponentListener(inName + "_Listener"),
      IViewControlled(inGenerator, inParamId == kNoParam ? std::vector<uint32_t>{} : std::vector<uint32_t>{inParamId},
                      nullptr),
      mPresetManager(inPresetManager), mVoiceCount(inVoiceCount)
{
    RegisterSignal("CurrentEditedGroupChanged", DeclarativeUI::SignatureIndexOf<void(int)>, &mEditedGroupChanged);
    RegisterSlot<void()>("EditGroup1", DeclarativeUI::SignatureIndexOf<void()>, [this] { EditFirstVoiceGroup(); });
}

// The ISmartComponentListener base detaches the manager from the rows.
GroupVoiceManager::~GroupVoiceManager()
{
    *mAlive = false;
}

void GroupVoiceManager::AddVoice(const rapidxml::xml_node<char>& inNode, SShared& ioShared)
{
    // Takes off the suffix the constructor added, so that error texts show the name from the view.
    const std::string manager = mName.substr(0, mName.size() - std::string("_Listener").size());
    auto* combobox = RowComponent<Combobox>(inNode, "group_component", "combobox", manager, ioShared);
    auto* button = RowComponent<Button>(inNode, "edit_component", "button", manager, ioShared);
    button->AddListener(this);
    combobox->AddListener(this);
    // The voice index is the row's position, starting at 0, and later serves as the index into
    // mVoices.
    mVoices.push_back({int32_t(mVoices.size()), button, combobox});
    if (int32_t(mVoices.size()) > mVoiceCount)
        throw CException("Too many children [" + std::to_string(mVoices.size()) + "] for component " + mName +
                             "[Max=" + std::to_string(mVoiceCount) + "]",
                         __FILE__, __LINE__);
}

// Answers a valid group in every case: an unknown voice or a group outside 0 to mVoiceCount - 1 is
// logged and becomes 0. The upper bound follows from there being no more groups than voices.
int32_t GroupVoiceManager::GetVoiceGroupIdx(int32_t inVoiceIndex) const
{
    if (inVoiceIndex < 0 || inVoiceIndex >= mVoiceCount || size_t(inVoiceIndex) >= mVoices.size())
    {
        CLOG("parameters", 4, CLogFileName(__FILE__), ":", __LINE__,
             " [GetVoiceGroupIdx] GroupVoiceManager : Invalid Voice Idx : ", inVoiceIndex);
        return 0;
    }
    const Combobox& combobox = *mVoices[size_t(inVoiceIndex)].mGroupCombobox;
    const int32_t group = combobox.GetParamIdxDisplayed();
    if (group >= 0 && group < mVoiceCount)
        return group;
    CLOG("parameters", 4, CLogFileName(__FILE__), ":", __LINE__,
         " [GetVoiceGroupIdx] GroupVoiceManager : Invalid Value for GroupID recorded for combobox ",
         combobox.getName().toStdString(), " : ", group);
    return 0;
}

std::vector<int32_t> GroupVoiceManager::GetGroupsInUse() const
{
    // The set drops duplicates and sorts: voices in groups 2, 0, 2 give {0, 2}. AssignVoice relies
    // on that order for its binary search.
    std::set<int32_t> groups;
    for (const VoiceEntry& voice : mVoices)
        groups.insert(GetVoiceGroupIdx(voice.mVoiceIndex));
    return {groups.begin(), groups.end()};
}

void GroupVoiceManager::SetEditedGroup(int32_t inGroup)
{
    mEditedGroup = inGroup;
    CLOG("gui", 2, "GroupVoiceManager : GroupChanged ");
    // Every voice in the edited group gets its button lit, so several can be on together. The
    // signal follows once the buttons are set.
    for (const VoiceEntry& voice : mVoices)
        voice.mEditButton->SetToggleState(voice.mGroupCombobox->GetParamIdxDisplayed() == mEditedGroup);
    mEditedGroupChanged(mEditedGroup);
}

void GroupVoiceManager::EditFirstVoiceGroup()
{
    // Without rows the current group is announced again, so the signal goes out either way.
    SetEditedGroup(mVoices.empty() ? mEditedGroup : GetVoiceGroupIdx(0));
}

void GroupVoiceManager::ParameterValueChanged(int32_t)
{
    // The manager may have been built without a parameter, in which case there is nothing to
    // follow.
    const auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr;
    if (controller == nullptr)
        return;
    const int32_t group = ParameterEdits::ValueIndex(*controller);
    // An unchanged group stops here, which avoids a needless signal when the parameter reports the
    // value already in force.
    if (group != mEditedGroup)
        SetEditedGroup(group);
}

juce::PopupMenu GroupVoiceManager::BuildAssignMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    const std::vector<int32_t> groups = GetGroupsInUse();
    for (int32_t group : groups)
        menu.addItem(group + 1, mGroupPrefix + std::to_string(group + 1));
    if (int32_t(groups.size()) != mVoiceCount)
    {
        menu.addSeparator();
        // This id lies above those of all groups. With 4 voices in groups 0 and 2 the menu has ids
        // 1, 3 and 5; once each voice has its own group, the entry is left out.
        menu.addItem(mVoiceCount + 1, "Create New group");
    }
    return menu;
}

void GroupVoiceManager::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    for (const VoiceEntry& voice : mVoices)
    {
        if (inComponent == voice.mEditButton)
            SetEditedGroup(GetVoiceGroupIdx(voice.mVoiceIndex));
        else if (inComponent == voice.mGroupCombobox)
        {
            // The choice comes back once the menu closes.
            const int32_t index = voice.mVoiceIndex;
            // The menu can outlive the manager, so the callback touches it only while the weak
            // pointer locks and the flag is still true. It carries the index, not the entry, since
            // mVoices may be emptied in the meantime.
            BuildAssignMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(voice.mGroupCombobox),
                                            [this, alive = std::weak_ptr<bool>(mAlive), index](int inResult) {
                                                if (const auto living = alive.lock(); living && *living)
                                                    AssignVoice(index, inResult);
                                            });
            return;
        }
    }
}

void GroupVoiceManager::AssignVoice(int32_t inVoiceIndex, int inResult)
{
    // Tested again here because the rows may have gone while the menu was open.
    if (inVoiceIndex < 0 || size_t(inVoiceIndex) >= mVoices.size())
        return;
    int32_t group = inResult - 1;
    if (group == mVoiceCount)
    {
        const std::vector<int32_t> used = GetGroupsInUse();
        // Finds the lowest free group: with 0 and 2 in use, the search stops at 1.
        group = 0;
        while (std::binary_search(used.begin(), used.end(), group))
            ++group;
        CLOG("gui", 2, "Assign Voice ", inVoiceIndex, " to NEW group ", group);
        // Has to come before SetEditedGroup below, as the group edited until now is the source of
        // the copy.
        CopyEditedGroupInto(group);
    }
    else
        CLOG("gui", 2, "Assign Voice ", inVoiceIndex, " to group ", group);
    // A dismissed menu gives 0 - 1 = -1 and ends here, with nothing written.
    if (group < 0)
        return;
    Combobox& combobox = *mVoices[size_t(inVoiceIndex)].mGroupCombobox;
    const int32_t items = combobox.GetParameterController(-1)->GetDiscreteValueCount();
    // Spreads the index over 0 to 1: group 2 of 5 items gives 2 / 4 = 0.5. A list of one item
    // would divide by zero, hence the test.
    const float value = items <= 1 ? 0.0f : float(group) / float(items - 1);
    combobox.BeginNotifiedParamsGesture();
    combobox.SetNotifiedParamsValue(true, value);
    combobox.EndNotifiedParamsGesture();
    combobox.EmitValueWritten(value);
    // Left to the end, because it compares the group each combobox displays with the new one.
    SetEditedGroup(group);
}

void GroupVoiceManager::CopyEditedGroupInto(int32_t inGroup)
{
    // A group copied onto itself, or nothing to copy from, changes nothing.
    if (mPresetManager == nullptr || mEditedGroup < 0 || mEditedGroup == inGroup)
        return;
    // The same slot test is passed when loading is switched on and off, so the two calls stay a
    // pair around the copy. The wrapper is checked before it is fetched and dereferenced.
    const int32_t slot = mPresetManager->GetCurrentPart();
    mPresetManager->SetPresetLoading(true, slot != 0);
    mPresetManager->CheckPresetParamWrapper();
    IPresetParamWrapper& wrapper = *mPresetManager->GetPresetParamWrapper();
    wrapper.SetTransferMode4();
    CopyPartParameters(wrapper, mEditedGroup, inGroup, uint32_t(std::max(slot, 0)), 0);
    mPresetManager->SetPresetLoading(false, slot != 0);
}

// The loss of a single watched component empties the whole table, since its entries are raw
// pointers. A menu answer that arrives afterwards fails the bounds test in AssignVoice.
void GroupVoiceManager::onSmartComponentDestroyed(SmartComponent*)
{
    // The rows go with the view: later clicks do nothing.
    mVoices.clear();
}

} // namespace Corvane::JuceCorvaneLib
