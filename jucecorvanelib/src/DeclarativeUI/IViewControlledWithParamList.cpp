/*
 * Turns the titles and ids of a widget's nodes into one parameter id per slot and binds the widget
 * to the result. The constructor computes the ids while building the ParamList base, and the
 * IViewControlled base then reads them from mParamIds. This depends on ParamList being declared
 * first among the bases.
 */
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Keeps length and order, so position i is still slot i; an empty slot's -1 becomes 4294967295.
std::vector<uint32_t> AsBindingIds(const std::vector<int32_t>& inIds)
{
    return std::vector<uint32_t>(inIds.begin(), inIds.end());
}
} // namespace

IViewControlledWithParamList::IViewControlledWithParamList(SmartComponent* inComponent,
                                                           ParamListDescription inDescription,
                                                           uint32_t inExpectedCount)
    : ParamList{GetParamIdsFromNames(inComponent, inExpectedCount, inDescription.mSupportedNames,
                                     inDescription.mIds, inDescription.mTitles)},
      IViewControlled(inDescription.mGenerator, AsBindingIds(mParamIds), inComponent)
{
}

std::vector<int32_t> IViewControlledWithParamList::GetParamIdsFromNames(
    const SmartComponent* inComponent, uint32_t inExpectedCount, const std::vector<std::string>& inSupportedNames,
    const std::vector<int32_t>& inIds, const std::vector<std::string>& inTitles)
{
    const std::string owner =
        inComponent != nullptr ? inComponent->getName().toStdString() : "IViewControlledWithParamList";
    if (inSupportedNames.size() != inExpectedCount)
        throw CException(owner + " : param count and param name incompatible", __FILE__, __LINE__);
    // Slots start unbound and only titled ones are filled: names attack, decay, sustain with title
    // decay and id 7 give -1, 7, -1. If a title occurs twice, the later id replaces the earlier.
    std::vector<int32_t> ids(inExpectedCount, -1);
    for (size_t i = 0; i < inTitles.size(); ++i)
    {
        const auto slot = std::find(inSupportedNames.begin(), inSupportedNames.end(), inTitles[i]);
        if (slot == inSupportedNames.end())
            throw CException(owner + " : unsupported parameter " + inTitles[i], __FILE__, __LINE__);
        // Titled nodes come first, so every title has its id.
        ids[size_t(slot - inSupportedNames.begin())] = i < inIds.size() ? inIds[i] : -1;
    }
    return ids;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
