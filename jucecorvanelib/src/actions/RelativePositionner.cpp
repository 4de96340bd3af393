/*
 * Turns XML placements into bounds for one component, set relative to others. Create looks names
 * up in the shared component map and collects one info per "condition" child, or a single one from
 * the element itself. The constructor then listens to the reference and condition components of
 * those infos. Their move, resize and showing callbacks, like the "reposition" slot, lead to
 * Reposition, which tries the infos in order until ApplyInfo returns true. The component pointers
 * are borrowed: nothing here deletes them.
 */
#include "jucecorvanelib/src/actions/RelativePositionner.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{

SmartComponent* FindComponent(const std::string& inComponent, const std::string& inAction, const SShared& inShared,
                              const char* inOrigin, int inLine)
{
    const auto found = inShared.mSharedComponents.find(inComponent);
    // A name mapped to a null pointer counts as not found, so callers can use the result without a
    // null check.
    if (found == inShared.mSharedComponents.end() || found->second == nullptr)
        throw CException("Component " + inComponent + " not found for Positionner " + inAction, inOrigin, inLine);
    return found->second;
}

// Rounds to the nearest pixel, with halves going up, also for negative offsets: size 30 with
// offset 0.25 gives 7.5 and so 8, with offset -0.25 it gives -7.5 and so -7.
int OffsetPixels(int inSize, float inOffset)
{
    return int(std::floor(float(inSize) * inOffset + 0.5f));
}
} // namespace

RelativePositionner* RelativePositionner::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    const auto* comp = XMLUtils::GetRequiredAttribute("comp", inNode, nullptr);
    SmartComponent* component =
        FindComponent(ioShared.ResolveText(XMLUtils::AttributeText(comp)), inName, ioShared, "Create", __LINE__);
    // All parsing that can throw happens before the object exists, so a bad declaration leaves no
    // listener registered on a component.
    std::vector<SRelativePositionnerInfo> infos;
    for (const auto* child = inNode->first_node("condition"); child != nullptr; child = child->next_sibling("condition"))
        infos.push_back(GetInfo(child, inName, ioShared));
    // Without "condition" children the element is its own single placement. When there are such
    // children, placement attributes on the element itself are not read.
    if (infos.empty())
        infos.push_back(GetInfo(inNode, inName, ioShared));
    return new RelativePositionner(inName, component, std::move(infos));
}

SRelativePositionnerInfo RelativePositionner::GetInfo(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                      SShared& ioShared)
{
    SRelativePositionnerInfo info;
    const auto resolved = [&](const rapidxml::xml_attribute<char>* inAttribute) {
        return ioShared.ResolveText(XMLUtils::AttributeText(inAttribute));
    };
    const auto* reference = inNode->first_attribute("reference_comp");
    if (reference != nullptr)
        info.mReference = FindComponent(resolved(reference), inName, ioShared, "GetInfo", __LINE__);
    if (const auto* condition = inNode->first_attribute("if_comp"))
        info.mCondition = FindComponent(resolved(condition), inName, ioShared, "GetInfo", __LINE__);
    const auto* direction = inNode->first_attribute("direction");
    if (direction != nullptr)
    {
        const std::string text = resolved(direction);
        const char* const names[] = {"top", "bottom", "left", "right"};
        // The -1 marks a text that matched no name, since the default of 0 already means "top".
        // Past this block the direction is within 0 to 3, which ApplyInfo relies on.
        info.mDirection = -1;
        for (int32_t d = 0; d < 4; ++d)
            if (text == names[d])
                info.mDirection = d;
        if (info.mDirection < 0)
            throw CException("Direction " + text + " unknown for Positionner " + inName, "GetInfo", __LINE__);
    }
    const auto* offset = inNode->first_attribute("offset");
    // The offset is a fraction of the component's size, not pixels. The copy gives atof a
    // terminated string; text that is no number yields 0.
    if (offset != nullptr)
        info.mOffset = float(std::atof(std::string(XMLUtils::AttributeText(offset)).c_str()));
    const auto* adaptSize = inNode->first_attribute("adapt_size");
    if (adaptSize != nullptr)
        info.mAdaptSize = xml_tools::ParseBool(XMLUtils::AttributeText(adaptSize), inName, "adapt_size");
    const auto* adaptVisibility = inNode->first_attribute("adapt_visibility");
    if (adaptVisibility != nullptr)
        info.mAdaptVisibility = xml_tools::ParseBool(XMLUtils::AttributeText(adaptVisibility), inName, "adapt_visibility");
    // The test is on the attributes being present, not on their values, so even
    // adapt_visibility="false" needs a reference. "if_comp" is left out because a condition alone
    // is a valid placement.
    if (reference == nullptr &&
        (direction != nullptr || offset != nullptr || adaptSize != nullptr || adaptVisibility != nullptr))
        throw CException("reference_comp is mandatory for repositionner " + inName, "GetInfo", __LINE__);
    return info;
}

RelativePositionner::RelativePositionner(const std::string& inName, SmartComponent* inComponent,
                                         std::vector<SRelativePositionnerInfo> inInfos)
    : ISmartComponentListener(inName), mComponent(inComponent), mInfos(std::move(inInfos))
{
    RegisterSlot<void()>("reposition", DeclarativeUI::e_void_void, [this] { Reposition(); });
    for (const SRelativePositionnerInfo& info : mInfos)
        for (SmartComponent* watched : {info.mReference, info.mCondition})
            if (watched != nullptr)
                watched->AddListener(this);
}

RelativePositionner::~RelativePositionner()
{
    // With a null component ApplyInfo returns false, so a callback arriving during the teardown
    // moves nothing.
    mComponent = nullptr;
    for (const SRelativePositionnerInfo& info : mInfos)
        for (SmartComponent* watched : {info.mReference, info.mCondition})
            if (watched != nullptr)
                watched->RemoveListener(this);
    DisconnectIncoming();
}

void RelativePositionner::onSmartComponentDestroyed(SmartComponent* /*inComponent*/)
{
    // One lost component ends all placements, even those that do not use it. Clearing the list
    // drops the pointers, and the flag also stops a direct call to ApplyInfo.
    mDisabled = true;
    mInfos.clear();
}

void RelativePositionner::Reposition()
{
    for (const SRelativePositionnerInfo& info : mInfos)
        if (ApplyInfo(info))
            return;
}

bool RelativePositionner::ApplyInfo(const SRelativePositionnerInfo& inInfo)
{
    if (mDisabled || mComponent == nullptr)
        return false;
    // False lets Reposition go on to the next placement. The later exits return true, because this
    // placement has then been chosen even if nothing moves.
    if (inInfo.mCondition != nullptr && !inInfo.mCondition->GetRequestedVisibility())
        return false;
    // A placement without a reference (a condition alone) only guards: it keeps the component
    // where it is.
    const SmartComponent* reference = inInfo.mReference;
    if (reference == nullptr)
        return true;
    // Visibility is copied before it is tested, so the check below sees the new state and a
    // component just hidden keeps its old bounds.
    if (inInfo.mAdaptVisibility)
        mComponent->setVisible(reference->GetRequestedVisibility());
    if (!mComponent->GetRequestedVisibility())
        return true;
    // Values that the chosen direction does not set keep the current bounds: placed above without
    // "adapt_size", x and width stay as they are.
    int width = mComponent->getWidth();
    int height = mComponent->getHeight();
    int x = mComponent->getX();
    int y = mComponent->getY();
    const bool vertical = inInfo.mDirection == 0 || inInfo.mDirection == 1;
    if (vertical)
    {
        if (inInfo.mAdaptSize)
        {
            width = reference->getWidth();
            x = reference->getX();
        }
        const int shift = OffsetPixels(mComponent->getHeight(), inInfo.mOffset);
        // With the reference's top at 100, a height of 40 and an offset of -0.5, the shift is -20
        // and y is 100 - 40 - 20 = 40, a gap of 20. A positive offset moves down in both cases, so
        // above the reference it makes an overlap.
        y = inInfo.mDirection == 0 ? reference->getY() - height + shift : reference->getBottom() + shift;
    }
    else
    {
        if (inInfo.mAdaptSize)
        {
            height = reference->getHeight();
            y = reference->getY();
        }
        const int shift = OffsetPixels(mComponent->getWidth(), inInfo.mOffset);
        x = inInfo.mDirection == 2 ? reference->getX() - width + shift : reference->getRight() + shift;
    }
    // The reference's coordinates are used without conversion, so both components are expected to
    // share a parent.
    mComponent->setBounds(x, y, width, height);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
