/*
 * Turns one element into a finished rule. Create gathers the limits, the bounds for each processor
 * and the transition kind in local variables, and constructs the rule only at the end, so an
 * element that fails a check throws before a rule exists. It takes no action id and attaches to no
 * parameter.
 */
#include "vodizivudo/src/actions/EngineCache.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <limits>

namespace Corvane::VodizivUdo
{

using namespace RuleSupport;

std::unique_ptr<EngineCache> EngineCache::Create(const RuleCreation& inCreation)
{
    const rapidxml::xml_node<char>& node = inCreation.mNode;
    const auto& constants = inCreation.mShared.mDoubleConstants;
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    const uint32_t total = XMLUtils::GetRequiredBoundedAttribute<uint32_t>("max_count", &node, nullptr, constants,
                                                                           kMax, "engine_cache");
    BoundsMap bounds;
    bounds.max_load_factor(1.0f);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, "instrument",
        [&](rapidxml::xml_node<char>& inChild) {
            const std::string name = RequiredResolved(inChild, "name", inCreation.mShared);
            // The instrument's name leads to a processor index, which becomes the key of the
            // bounds; -1 stands for a name without a processor.
            const int32_t index = ProcessorDescriptors::GetInstance()->FindByInstanceName(name).mProcessorId;
            if (index == -1)
                throw CException("Instrument name '" + name + "' not linked to an audio processor.", __FILE__,
                                 __LINE__);
            // The first access adds an entry with the defaults 0 and 4, and the entry's present
            // values are passed as fallbacks for absent attributes. Two names on the same
            // processor share one entry: min_count 2 from the first and max_count 6 from the
            // second give 2 and 6.
            EngineCountBounds& entry = bounds[index];
            entry.mMinCount = XMLUtils::GetBoundedAttribute<uint32_t>("min_count", &inChild, nullptr, entry.mMinCount,
                                                                      constants, kMax);
            entry.mMaxCount = XMLUtils::GetBoundedAttribute<uint32_t>("max_count", &inChild, nullptr, entry.mMaxCount,
                                                                      constants, kMax);
        },
        0);
    PresetTransitionKind kind = PresetTransitionKind::kOff;
    // transition_kind is read only when smooth_transition is on; if it is absent then, the kind is
    // kAuto. Words are compared exactly, case included.
    if (BoolAttribute(node, "smooth_transition", inCreation.mShared, false))
    {
        const rapidxml::xml_attribute<char>* text = node.first_attribute("transition_kind");
        const std::string word = text != nullptr ? std::string(text->value(), text->value_size()) : "auto";
        if (word == "switch_at_first_note")
            kind = PresetTransitionKind::kSwitchAtFirstNote;
        else if (word == "play_both")
            kind = PresetTransitionKind::kPlayBoth;
        else if (word == "auto")
            kind = PresetTransitionKind::kAuto;
        else
            throw CException("EngineCache: unknown preset transition kind: \"" + word + "\"", __FILE__, __LINE__);
    }
    const bool wait = BoolAttribute(node, "wait_for_async_load", inCreation.mShared, false);
    return std::make_unique<EngineCache>(std::move(bounds), total, kind, wait);
}

} // namespace Corvane::VodizivUdo
