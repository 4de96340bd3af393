#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

MultiEnvAutoZoom* MultiEnvAutoZoom::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared, IPresetManager* inPresetManager)
{
    auto action = std::make_unique<MultiEnvAutoZoom>(inName, inPresetManager);
    for (const auto* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string element(child->name(), child->name_size());
        const auto* name = child->first_attribute("name");
        if (element != "comp" || name == nullptr)
            throw CException("[MultiEnvAutoZoom] Unknown node " + element + ", or missing name attribute", "Create",
                             __LINE__);
        const std::string componentName = ioShared.ResolveText(std::string_view(name->value(), name->value_size()));
        const auto found = ioShared.mSharedComponents.find(componentName);
        if (found == ioShared.mSharedComponents.end())
            throw CException("The component " + componentName + " has not been found.", "Create", __LINE__);
        auto* owner = dynamic_cast<DraggablePoint::Owner*>(found->second);
        if (owner == nullptr)
            throw CException("[MultiEnvAutoZoom] Node " + element + " is not a DraggablePoint::Owner", "Create",
                             __LINE__);
        // An editor that goes before the action is dropped from the list (see onSmartComponentDestroyed);
        // its releases ask for the scale again.
        found->second->AddListener(action.get());
        action->mOwners.push_back(owner);
        action->mComponents.push_back(found->second);
    }
    return action.release();
}

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& inName, IPresetManager* inPresetManager)
    : ISmartComponentListener(inName), mPresetManager(inPresetManager)
{
    RegisterSignal("SendLastPtPosition", DeclarativeUI::SignatureIndexOf<void(double)>, &mSendLastPtPosition);
    RegisterSlot<void()>("LastPtPositionAsked", DeclarativeUI::SignatureIndexOf<void()>,
                         [this] { LastPtPositionAsked(); });
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
}

MultiEnvAutoZoom::~MultiEnvAutoZoom()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    cancelPendingUpdate();
    DisconnectIncoming();
}

void MultiEnvAutoZoom::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i] == inComponent)
        {
            mOwners[i] = nullptr;
            mComponents[i] = nullptr;
        }
}

void MultiEnvAutoZoom::LastPtPositionAsked()
{
    // The editors' points keep their size in pixels while a zoom box widens the editors, so one
    // fit leaves the last point a little short of the box's edge, by how much depending on the
    // scale before. A few rounds settle it, so the same envelopes always get the same scale.
    constexpr int kRounds = 4;
    float sent = -1.0f;
    for (int round = 0; round < kRounds; ++round)
    {
        float last = 0.0f;
        for (DraggablePoint::Owner* owner : mOwners)
            if (owner != nullptr)
                last = std::max(last, owner->GetLastPointPosition());
        if (std::abs(last - sent) < 1e-4f)
            break;
        mSendLastPtPosition(double(last));
        sent = last;
    }
}

} // namespace Corvane::JuceCorvaneLib
