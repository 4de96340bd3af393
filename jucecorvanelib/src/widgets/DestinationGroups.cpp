// The destination editor's groups: "dest-group" nodes of a "content" node name groups of
// destinations ("dests", inclusive "dest-from"/"dest-to" ranges, a "parent" group that gets the
// same members); while the editor shows a destination, "GrouptIsEdited" tells its groups.
#include "jucecorvanelib/src/widgets/DestinationEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

// Adds one "content" node's groups to mGroups and mDestGroups. The counter for default ids starts
// at 0 again for each such node, and a repeated id replaces the group's name while adding to its
// members.
void DestinationEditorBase::BuildDestGroups(const rapidxml::xml_node<char>& inContent, SShared& ioShared)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const auto& constants = ioShared.mDoubleConstants;
    uint32_t counter = 0;
    ForEachChildNode(
        inContent, ioShared, "dest-group",
        [&](rapidxml::xml_node<char>& inGroup) {
            // Without an "id", a group takes the one after the previous group's: after id 3 comes
            // 4, and after 255 the mask brings it back to 0.
            const auto id = uint8_t(
                XMLUtils::GetBoundedAttribute<uint32_t>("id", &inGroup, nullptr, counter & 0xff, constants, 255u));
            std::vector<int32_t> members;
            for (const std::string& item : GetAttributeStringList(ioShared, "dests", &inGroup, nullptr, ","))
                members.push_back(int32_t(int64_t(Corvane::VodizivUdo::ArithmeticExpression::Evaluate(item, constants))));
            mGroups[id] = XMLUtils::GetResolvedStringAttribute(ioShared, "name", &inGroup, nullptr, "");
            int32_t from = XMLUtils::GetBoundedAttribute<int32_t>("dest-from", &inGroup, nullptr, -1, constants, kMax);
            int32_t to = XMLUtils::GetBoundedAttribute<int32_t>("dest-to", &inGroup, nullptr, -1, constants, kMax);
            // Reads "dest-from"/"dest-to", then the pairs with suffix 2, 3 and so on, until a pair
            // is missing or its start is not below its end. From 2 to 4 adds 2, 3 and 4; a single
            // destination belongs in "dests".
            for (int k = 2; from >= 0 && from < to; ++k)
            {
                for (int32_t d = from; d <= to; ++d)
                    members.push_back(d);
                const std::string n = std::to_string(k);
                from = XMLUtils::GetBoundedAttribute<int32_t>("dest-from" + n, &inGroup, nullptr, -1, constants, kMax);
                to = XMLUtils::GetBoundedAttribute<int32_t>("dest-to" + n, &inGroup, nullptr, -1, constants, kMax);
            }
            const int32_t parent = XMLUtils::GetBoundedAttribute<int32_t>("parent", &inGroup, nullptr, -1, constants, kMax);
            for (const int32_t member : members)
            {
                // The members are sets, so a destination named both in "dests" and in a range is
                // entered once. Parent 0 is a valid group; -1 means none.
                mDestGroups[uint32_t(member)].insert(id);
                if (parent >= 0)
                    mDestGroups[uint32_t(member)].insert(uint8_t(parent & 0xff));
            }
            counter = uint32_t(id) + 1;
        },
        0);
}

void DestinationEditorBase::HighlightDestinationGroups(uint32_t inDest)
{
    // A destination that belongs to no group sends nothing.
    const auto found = mDestGroups.find(inDest);
    if (found != mDestGroups.end())
        for (const uint8_t group : found->second)
            mGroupIsEditedSignal(1, group);
}

void DestinationEditorBase::ClearGroupHighlights()
{
    // Sends 0 to each declared group, highlighted or not, so no record of the lit groups is
    // needed.
    for (const auto& [group, name] : mGroups)
        mGroupIsEditedSignal(0, group);
}

} // namespace Corvane::JuceCorvaneLib
