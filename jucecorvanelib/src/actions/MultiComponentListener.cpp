/*
 * Reports which of several components is the first visible one, as an int signal carrying its
 * position. Create expands the child nodes, looks up each named component and registers the
 * listener with it, so document order fixes the positions. A visibility change in any of them
 * triggers a fresh scan of the whole list.
 */
#include "jucecorvanelib/src/actions/MultiComponentListener.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

MultiComponentListener* MultiComponentListener::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    // If a later child throws, the unique_ptr destroys the listener, whose destructor takes it off
    // the components already added.
    auto listener = std::make_unique<MultiComponentListener>(inName);
    // The array variables apply to this node's children only: the view's constants are given back.
    const auto saved = ioShared.mStringConstants;
    try
    {
        XMLUtils::ForEachReplacedChildNode(
            *const_cast<rapidxml::xml_node<char>*>(inNode), ioShared, "",
            [&](rapidxml::xml_node<char>& inChild) {
                const std::string element(inChild.name(), inChild.name_size());
                if (element != "smartcomponent")
                    throw CException("[MultiComponentListener] Unknown node " + element, "Create", __LINE__);
                const auto* title = XMLUtils::GetRequiredAttribute("title", &inChild, nullptr);
                const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
                const auto found = ioShared.mSharedComponents.find(name);
                if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
                    throw CException("The component " + name + " has not been found.", "Create", __LINE__);
                // The index in this list is the value sent later, so entries must stay in document
                // order.
                listener->mComponents.push_back(found->second);
                found->second->AddListener(listener.get());
            },
            false);
    }
    catch (...)
    {
        ioShared.mStringConstants = saved;
        throw;
    }
    ioShared.mStringConstants = saved;
    return listener.release();
}

MultiComponentListener::MultiComponentListener(const std::string& inName) : ISmartComponentListener(inName)
{
    RegisterSignal("sendfirstvisible", DeclarativeUI::e_void_int, &mSendFirstVisible);
}

MultiComponentListener::~MultiComponentListener()
{
    for (SmartComponent* component : mComponents)
        component->RemoveListener(this);
    mComponents.clear();
}

// Ignores which component changed and searches from the start: with the first of three hidden and
// the other two visible, it sends 1. The same position is sent again if a change leaves the first
// visible one as it was.
void MultiComponentListener::onSmartComponentShowingChanged(SmartComponent*, bool)
{
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i]->isVisible())
        {
            mSendFirstVisible(int(i));
            return;
        }
}

void MultiComponentListener::onSmartComponentDestroyed(SmartComponent*)
{
    mComponents.clear();
}

} // namespace Corvane::JuceCorvaneLib
