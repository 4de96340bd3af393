#include "jucecorvanelib/src/actions/ViewLinkedGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

ViewLinkedGroup* ViewLinkedGroup::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    auto group = std::make_unique<ViewLinkedGroup>(inName, ioShared.mParamControllerGenerator, ids);
    if (ParameterEdits::RawText(inNode, "mode").value_or("") == "offset")
    {
        group->mMode = 1;
        for (const Link& link : group->mLinks)
            group->mRecorded.emplace_back(link.mParamId, group->ValueOf(link.mParamId));
    }
    const std::string key = ParameterEdits::RawText(inNode, "suspend-link").value_or("");
    group->mSuspendKey = key == "alt" ? 1 : key == "ctrlcmd" ? 2 : key == "shift" ? 3 : 0;
    return group.release();
}

ViewLinkedGroup::ViewLinkedGroup(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inParamIds)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr)
{
    for (const uint32_t id : inParamIds)
        mLinks.push_back({id, 0});
    RegisterSlot<void(int, int)>("ChangeGroupValue", DeclarativeUI::e_void_int_int,
                                 [this](int inPosition, int inGroup) { ChangeGroupValue(inPosition, inGroup); });
    RegisterSlot<void(int)>("SuspendLinks", DeclarativeUI::e_void_int, [this](int inOn) { SuspendLinks(inOn); });
}

float ViewLinkedGroup::ValueOf(uint32_t inParamId) const
{
    const auto* controller = ParameterEdits::ControllerOf(*this, inParamId);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

float ViewLinkedGroup::RecordedValue(uint32_t inParamId) const
{
    for (const auto& [id, value] : mRecorded)
        if (id == inParamId)
            return value;
    return 0.0f;
}

bool ViewLinkedGroup::SuspendKeyHeld() const
{
    const juce::ModifierKeys keys = juce::ModifierKeys::currentModifiers;
    switch (mSuspendKey)
    {
        case 1: return keys.isAltDown();
        case 2: return keys.isCommandDown();
        case 3: return keys.isShiftDown();
        default: return false;
    }
}

void ViewLinkedGroup::ChangeGroupValue(int inPosition, int inGroup)
{
    if (inPosition >= 0 && size_t(inPosition) < mLinks.size())
        mLinks[size_t(inPosition)].mGroup = inGroup;
}

void ViewLinkedGroup::ParameterValueChanged(int32_t inParamId)
{
    if (mBusy)
        return;
    const uint32_t moved = uint32_t(inParamId);
    const auto link = std::find_if(mLinks.begin(), mLinks.end(), [moved](const Link& inLink) { return inLink.mParamId == moved; });
    if (link == mLinks.end())
        return;
    mBusy = true;
    const int32_t group = link->mGroup;
    const float value = ValueOf(moved);
    float change = 0.0f;
    if (mMode == 1)
        for (auto& [id, recorded] : mRecorded)
            if (id == moved)
            {
                if (recorded != value)
                {
                    change = value - recorded;
                    recorded = value;
                }
                break;
            }
    if (!mSuspended && !SuspendKeyHeld() && group != 0)
    {
        if (mMode == 0)
        {
            for (const Link& other : mLinks)
                if (other.mGroup == group && ValueOf(other.mParamId) != value)
                    ParameterEdits::WriteValue(*this, other.mParamId, true, value);
        }
        else if (change != 0.0f)
            for (const Link& other : mLinks)
                if (other.mGroup == group && other.mParamId != moved)
                    for (auto& [id, recorded] : mRecorded)
                        if (id == other.mParamId)
                        {
                            recorded += change;
                            ParameterEdits::WriteValue(*this, id, true, std::clamp(recorded, 0.0f, 1.0f));
                            break;
                        }
    }
    mBusy = false;
}

} // namespace Corvane::JuceCorvaneLib
