#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <algorithm>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

MultiEnvAutoZoom* MultiEnvAutoZoom::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    auto action = std::make_unique<MultiEnvAutoZoom>(inName);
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

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& inName) : ISmartComponentListener(inName)
{
    RegisterSignal("SendLastPtPosition", DeclarativeUI::SignatureIndexOf<void(double)>, &mSendLastPtPosition);
    RegisterSlot<void()>("LastPtPositionAsked", DeclarativeUI::SignatureIndexOf<void()>,
                         [this] { LastPtPositionAsked(); });
}

MultiEnvAutoZoom::~MultiEnvAutoZoom()
{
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
    float last = 0.0f;
    for (DraggablePoint::Owner* owner : mOwners)
        if (owner != nullptr)
            last = std::max(last, owner->GetLastPointPosition());
    mSendLastPtPosition(double(last));
}

} // namespace Corvane::JuceCorvaneLib
