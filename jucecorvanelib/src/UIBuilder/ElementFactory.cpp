/*
 * Turns tags into creators through two hash tables, one for elements and one for actions, each
 * made from its rows on first use. CreateComponentByTag asks the element table first and then
 * falls back to sliders, instrument widgets and custom components. Lookups compare hashes only, so
 * the constructors refuse rows that share one.
 */
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The instruments whose slot views bring widgets of their own.
bool HasOwnComponents(const std::string& inInstrumentName)
{
    static constexpr std::array<InstrumentId, 9> kIds = {47, 71, 77, 78, 82, 84, 86, 96, 101};
    return std::find(kIds.begin(), kIds.end(), GetInstrumentIdFromName(inInstrumentName)) != kIds.end();
}
} // namespace

const ElementFactory& ElementFactory::Get()
{
    static const ElementFactory factory(BuiltInElementRows());
    return factory;
}

ElementFactory::ElementFactory(const std::vector<ElementRow>& inRows)
{
    // Kept only while the table is made, so that the error can name both tags. Different tags can
    // meet: "ab" and "bA" both hash to 5863208, since 97 * 33 + 98 equals 98 * 33 + 65.
    std::unordered_map<uint64_t, std::string_view> tags;
    for (const ElementRow& row : inRows)
    {
        const uint64_t hash = ElementTagHash(row.mTag);
        const auto [existing, added] = tags.emplace(hash, row.mTag);
        if (!added)
            throw std::logic_error("Element tags " + std::string(existing->second) + " and " + std::string(row.mTag) +
                                   " have the same hash");
        mCreators.emplace(hash, row.mCreator);
    }
}

ElementCreator ElementFactory::Find(uint64_t inHash) const
{
    const auto found = mCreators.find(inHash);
    return found == mCreators.end() ? nullptr : found->second;
}

const ActionFactory& ActionFactory::Get()
{
    static const ActionFactory factory(BuiltInActionRows());
    return factory;
}

// The same tag listed twice is refused as well, as its hash is already present.
ActionFactory::ActionFactory(const std::vector<ActionRow>& inRows)
{
    for (const ActionRow& row : inRows)
        if (!mCreators.emplace(ElementTagHash(row.mTag), row.mCreator).second)
            throw std::logic_error("Action tag " + std::string(row.mTag) + " has the hash of another one");
}

ActionCreator ActionFactory::Find(uint64_t inHash) const
{
    const auto found = mCreators.find(inHash);
    return found == mCreators.end() ? nullptr : found->second;
}

// The order of the attempts is the priority: a tag in the table never reaches the later steps, and
// an empty tag skips the table.
UIBuilder::SmartComponent* UIBuilder::CreateComponentByTag(const Node& inNode, const std::string& inTag,
                                                           const std::string& inTitle, bool& ioBuildChildren)
{
    if (!inTag.empty())
        if (const ElementCreator creator = ElementFactory::Get().Find(ElementTagHash(inTag)))
            return creator({inNode, inTitle, mShared, *this, ioBuildChildren});
    SmartComponent* component = nullptr;
    if (CreateSliderComponent(component, inNode, inTag, inTitle))
    {
        // The caller reads this flag after the call; false keeps it from building the slider's
        // child elements as components.
        ioBuildChildren = false;
        return component;
    }
    // For the listed instruments this result is final, and CreateCustomComponent is not tried
    // after it.
    if (!mInstrumentName.empty() && HasOwnComponents(mInstrumentName))
        return CreateInstrumentComponent(inNode, inTitle, ioBuildChildren);
    return CreateCustomComponent(inNode, inTitle);
}

} // namespace Corvane::JuceCorvaneLib
