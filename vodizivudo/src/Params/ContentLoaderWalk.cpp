// The walk of the "vst" and "internal" parameter lists: blocks, conditions, included files,
// the counting pass and the insertion of descriptors.

#include "vodizivudo/src/Params/ContentLoader.h"

#include "vodizivudo/src/Params/ContentLoaderUtils.h"
#include "vodizivudo/src/Params/ParamsLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Corvane::VodizivUdo
{
using namespace LoaderUtils;

namespace
{
// String constants are replaced in the text before it is evaluated as arithmetic. EvaluateInt
// truncates before the check, so 1.5 counts as 1. The counting pass and the reading pass both
// decide through this function.
int32_t EvaluateCondition(const XmlNode& inIf, ContentLoader::SPredefinedInfo& ioInfo)
{
    const XmlAttribute& constant = LOADER_REQUIRE(inIf, "constant", "if");
    const std::string text = ApplyStringConstants(Value(constant), ioInfo.mStringConstants);
    const int32_t value = EvaluateInt(text, ioInfo.mNumericConstants);
    if (value != 0 && value != 1)
        LOADER_THROW("<if>: constant must evaluate to 0 or 1.");
    return value;
}

// The largest instrument has a few thousand parameters: far larger counts are faults of the file,
// and reserving room for them would ask for gigabytes.
constexpr int32_t kMaxBlockCount = 65536;
// 64-bit, so that the sums and the limit plus one in CountParameters are computed without
// narrowing.
constexpr int64_t kMaxParameterCount = 1 << 20;

// A block without nbblock has one instance. Zero is accepted: the block then counts for nothing
// and ReadBlock's loop does not run. CountParameters and ReadBlock both use this function, so they
// work from the same rule.
int32_t EvaluateBlockCount(const XmlNode& inBlock, ContentLoader::SPredefinedInfo& ioInfo)
{
    const XmlAttribute* nbblock = Find(inBlock, "nbblock");
    if (nbblock == nullptr)
        return 1;
    const int32_t count = EvaluateInt(Value(*nbblock), ioInfo.mNumericConstants);
    if (count < 0 || count > kMaxBlockCount)
    {
        const XmlAttribute* name = Find(inBlock, "name");
        LOADER_THROW("Bad nbblock in block " + (name != nullptr ? ValueString(*name) : std::string()) + ": " +
                     std::to_string(count));
    }
    return count;
}

// The list's <reserved/> element: the loader's own parameters take their ids there, and the
// list's parameters after it the ids after theirs.
const XmlNode* LoaderPlace(const XmlNode& inList)
{
    // Looks at direct children only and returns null when there is none. ReadAndInsertParamsTags
    // later compares addresses with this result, which is how a reserved element nested deeper is
    // refused.
    const XmlNode* place = FirstChild(inList, "reserved");
    if (place != nullptr && NextSibling(*place, "reserved") != nullptr)
        LOADER_THROW("Only one reserved node is allowed in " + std::string(Name(inList)));
    return place;
}
} // namespace

ContentLoader::ParametersParsingHelper::ParametersParsingHelper(ParameterDescriptors* inDescriptors, bool inHostList,
                                                                bool inMidiHelpers, bool inAllowAssignableInternal,
                                                                bool inMidiAssignableByDefault)
    : mDescriptors(inDescriptors),
      mHostList(inHostList),
      mMidiHelpers(inMidiHelpers),
      mAllowAssignableInternal(inAllowAssignableInternal),
      mMidiAssignableByDefault(inMidiAssignableByDefault)
{
    mParameterCounts.reserve(100);
}

ContentLoader::ParametersParsingHelper::~ParametersParsingHelper() = default;

// Does nothing here. The walk calls it after a descriptor is read and before it is moved into its
// list, so a change made to the descriptor at this point reaches the stored one.
void ContentLoader::ParametersParsingHelper::OnParameterRead(ParamDescriptor&, const XmlNode&) {}

// Takes the next index of the current list, so the order of calls decides the order of parameters.
// In the host list the automatable ones must come first: automatable, hidden, automatable is
// accepted, while automatable, visible non-automatable, automatable throws at the third.
void ContentLoader::ParametersParsingHelper::InsertParameter(ParamDescriptor&& inDescriptor)
{
    if (inDescriptor.mDisplayName.empty())
        inDescriptor.mDisplayName = inDescriptor.mName;
    if (mHostList)
    {
        const bool automatable = inDescriptor.IsAutomatable();
        if (!mAllAutomatableSoFar && automatable)
            LOADER_THROW("Parameter " + inDescriptor.mName +
                         " can't be automatable because the previous parameter  is non automatable.");
        // A hidden parameter keeps its place among the automatable ones.
        if (!automatable && inDescriptor.mVstFlags != kVstHidden)
            mAllAutomatableSoFar = false;
        mDescriptors->AddDescriptor(ParameterDescriptors::List::kVst, std::move(inDescriptor),
                                    mDescriptors->NextIndex(ParameterDescriptors::List::kVst));
    }
    else
        mDescriptors->AddDescriptor(ParameterDescriptors::List::kInternal, std::move(inDescriptor),
                                    mDescriptors->NextIndex(ParameterDescriptors::List::kInternal));
}

void ContentLoader::ParametersParsingHelper::InsertParameter(const ParamDescriptor& inDescriptor)
{
    // The other overload may fill in the display name and then moves the descriptor away; working
    // on a copy leaves the caller's object as it was.
    ParamDescriptor copy = inDescriptor;
    InsertParameter(std::move(copy));
}

std::unique_ptr<ContentLoader::ParametersParsingHelper> ContentLoader::CreateParametersParsingHelper(
    ParameterDescriptors* inDescriptors, bool inHostList, bool inMidiHelpers, bool inAllowAssignableInternal,
    bool inMidiAssignableByDefault)
{
    return std::make_unique<ParametersParsingHelper>(inDescriptors, inHostList, inMidiHelpers,
                                                     inAllowAssignableInternal, inMidiAssignableByDefault);
}

// Runs in two passes with one helper: both lists are counted, room is reserved, then vst and
// internal are walked in that order. The helper's fields say which list is being filled, so they
// have to be switched between the two walks.
void ContentLoader::ReadParameters(const XmlNode& inRoot)
{
    const XmlNode* vst = FirstChild(inRoot, "vst");
    xml_tools::CheckRequiredNode(vst, __FILE__, __LINE__, "vst", "");
    if (NextSibling(*vst, "vst") != nullptr)
        LOADER_THROW("Only one vst node is allowed");
    const XmlNode* internal = FirstChild(inRoot, "internal");
    xml_tools::CheckRequiredNode(internal, __FILE__, __LINE__, "internal", "");
    if (NextSibling(*internal, "internal") != nullptr)
        LOADER_THROW("Only one internal node is allowed");

    std::unique_ptr<ParametersParsingHelper> helper = CreateParametersParsingHelper(
        mDescriptors, true, mIsMainInstrument, mAllowAssignableInternalParam, mMidiAssignableByDefault);
    helper->mDefaultProcessorInstance = mMainProcessorName;

    const size_t helpers = mIsMainInstrument ? kMidiHelperChannels * kMidiHelperControllers : 0;
    const size_t vstRoom = static_cast<size_t>(CountParameters(*vst, *helper, mInfo)) + kReservedVstParamCount + helpers;
    // Both counts come before any reading. Counting also parses the constants of the included
    // files it visits, so those found under internal are already known while vst is read.
    const size_t internalRoom =
        static_cast<size_t>(CountParameters(*internal, *helper, mInfo)) + kAutomaticInternalParamCount;
    mDescriptors->Reserve(vstRoom, internalRoom);

    // Null when the list has no reserved element; the call to AddLoaderParameters after the walk
    // then puts the loader's parameters at the end.
    helper->mLoaderPlace = LoaderPlace(*vst);
    ReadAndInsertParamsTags(*vst, mInfo, *helper, NamingContext{});
    if (mIsMainInstrument && ParamsLog::ShouldLog("parameters", 1))
    {
        std::string list = "VST Parameters:\n";
        const auto& descriptors = mDescriptors->GetVstDescriptors();
        // Ends at the first descriptor that is not automatable, so the printed number is also the
        // index in the vst list.
        for (size_t i = 0; i < descriptors.size() && descriptors[i].IsAutomatable(); ++i)
            list += std::to_string(i) + ": " + descriptors[i].mDisplayName + "\n";
        PARAMS_LOG("parameters", 1, list);
    }
    // Has an effect only if the walk met no reserved element, since the flag in the helper stops a
    // second insertion.
    AddLoaderParameters(*helper);

    // From here InsertParameter and AddLoaderParameters write to the internal list. The flag that
    // marks the loader's parameters as added must be cleared too, or the internal list would get
    // none.
    helper->mHostList = false;
    helper->mAllAutomatableSoFar = true;
    helper->mLoaderPlace = LoaderPlace(*internal);
    helper->mLoaderParametersAdded = false;
    ReadAndInsertParamsTags(*internal, mInfo, *helper, NamingContext{});
    AddLoaderParameters(*helper);
}

// Called from the walk at the reserved element and again after the walk. The first call for a list
// does the work and fixes where the loader's parameters go.
void ContentLoader::AddLoaderParameters(ParametersParsingHelper& ioHelper)
{
    if (ioHelper.mLoaderParametersAdded)
        return;
    ioHelper.mLoaderParametersAdded = true;
    const ParameterDescriptors::List list =
        ioHelper.mHostList ? ParameterDescriptors::List::kVst : ParameterDescriptors::List::kInternal;
    const uint32_t first = ioHelper.mDescriptors->NextIndex(list);
    if (ioHelper.mHostList)
    {
        // No host automates them and each keeps its id: parameters of the list after them follow
        // the list's rule as if they were not there.
        const bool automatableSoFar = ioHelper.mAllAutomatableSoFar;
        AddReservedVstParameters(ioHelper);
        ioHelper.mAllAutomatableSoFar = automatableSoFar;
    }
    else
        AddAutomaticInternalParameters(ioHelper);
    // The range runs from the first index to one past the last: if the list held 10 entries and 12
    // were added, it is recorded as 10 and 22.
    ioHelper.mDescriptors->SetLoaderRange(list, first, ioHelper.mDescriptors->NextIndex(list));
}

// Counts what the walk will insert for one instance of this node, calling itself for nested nodes.
// A block of 4 instances holding 3 params and an inner block of 2 instances with 5 params each
// counts (3 + 2 * 5) * 4 = 52.
int32_t ContentLoader::CountParameters(const XmlNode& inNode, ParametersParsingHelper& ioHelper,
                                       SPredefinedInfo& ioInfo)
{
    int64_t count = 0;
    // Includes directly under the node go first because the constants they define may appear in
    // the nbblock and constant expressions evaluated further down.
    for (const XmlNode* include = FirstChild(inNode, "xmlfile_parameters"); include != nullptr;
         include = NextSibling(*include, "xmlfile_parameters"))
    {
        std::string canonical;
        // Loaded before the scope is built, so the current path is still that of the including
        // file.
        const XmlNode& root = LoadIncludedXmlFile(*include, ioInfo, canonical);
        IncludeScope scope(ioInfo, canonical);
        // Constants of included parameter files exist before any parameter is read.
        ParseConstants(root, ioInfo);
        count += CountParameters(root, ioHelper, ioInfo);
    }
    for (const XmlNode* block = FirstChild(inNode, "block"); block != nullptr; block = NextSibling(*block, "block"))
    {
        const int32_t instances = EvaluateBlockCount(*block, ioInfo);
        // Each term is below 2^37 and the sum stops growing past the limit: no overflow.
        count += static_cast<int64_t>(CountParameters(*block, ioHelper, ioInfo)) * instances;
        // Capped at one above the limit, not at the limit, so that the check further down still
        // sees the excess and throws.
        count = std::min(count, kMaxParameterCount + 1);
    }
    for (const XmlNode* param = FirstChild(inNode, "param"); param != nullptr; param = NextSibling(*param, "param"))
        ++count;
    // A condition that gives 0 is neither counted nor searched for includes, which matches the
    // walk that skips it.
    for (const XmlNode* condition = FirstChild(inNode, "if"); condition != nullptr;
         condition = NextSibling(*condition, "if"))
        if (EvaluateCondition(*condition, ioInfo) == 1)
            count += CountParameters(*condition, ioHelper, ioInfo);
    if (count > kMaxParameterCount)
        LOADER_THROW("More than " + std::to_string(kMaxParameterCount) + " parameters in " + std::string(Name(inNode)));
    const auto result = static_cast<int32_t>(count);
    // For a block this is the count of a single instance; the multiplication by nbblock happens in
    // the caller.
    ioHelper.mParameterCounts[&inNode] = result;
    return result;
}

// Handles the children strictly in document order, since that order gives the parameters their
// indexes. Blocks change the naming context; conditions and included files pass it on unchanged,
// so they add nothing to names. An element of an unlisted name throws.
void ContentLoader::ReadAndInsertParamsTags(const XmlNode& inList, SPredefinedInfo& ioInfo,
                                            ParametersParsingHelper& ioHelper, const NamingContext& inContext)
{
    PARAMS_LOG("description", 1, "ReadAndInsertParamsTags ", Name(inList), ", inBlockNodeName:", inContext.mNamePrefix);
    for (const XmlNode* child = FirstChild(inList); child != nullptr; child = NextSibling(*child))
    {
        const std::string_view name = Name(*child);
        if (name == "param")
        {
            ParamDescriptor descriptor =
                ReadParam(*child, ioInfo, ioHelper.mHostList, inContext, ioHelper.mDefaultProcessorInstance,
                          ioHelper.mAllowAssignableInternal, ioHelper.mMidiAssignableByDefault);
            if (descriptor.mName == "PluginEnabled")
                PARAMS_LOG("description", 3,
                           "Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider "
                           "removing it.");
            ioHelper.OnParameterRead(descriptor, *child);
            ioHelper.InsertParameter(std::move(descriptor));
        }
        else if (name == "block")
            ReadBlock(*child, ioInfo, ioHelper, inContext);
        else if (name == "if")
        {
            if (EvaluateCondition(*child, ioInfo) == 1)
                ReadAndInsertParamsTags(*child, ioInfo, ioHelper, inContext);
        }
        else if (name == "xmlfile_parameters")
        {
            std::string canonical;
            const XmlNode& root = LoadIncludedXmlFile(*child, ioInfo, canonical);
            IncludeScope scope(ioInfo, canonical);
            // Item lists and mapping tables of the included file are read ahead of its parameters,
            // so a block in it can name a list defined further down. Its constants were already
            // parsed by the counting pass.
            ReadItemLists(root, ioInfo, false);
            ReadMappingTables(root, ioInfo);
            ReadAndInsertParamsTags(root, ioInfo, ioHelper, inContext);
        }
        else if (name == "reserved")
        {
            // Compared by address, so a reserved element inside a block, a condition or an
            // included file throws even if it is the only one.
            if (child != ioHelper.mLoaderPlace)
                LOADER_THROW("Node reserved is allowed once, directly under vst or internal");
            AddLoaderParameters(ioHelper);
        }
        else if (name == "constants" || name == "item_list" || name == "mapping-table")
            continue;
        else
            LOADER_THROW("Node not enabled " + std::string(name) + " under parent " + std::string(Name(inList)));
    }
}

// Builds a fresh naming context for each instance and walks the block's children with it, so
// prefixes grow with depth. With default settings, osc with 2 instances inside layer1 gives
// layer1_osc1 and layer1_osc2.
void ContentLoader::ReadBlock(const XmlNode& inBlock, SPredefinedInfo& ioInfo, ParametersParsingHelper& ioHelper,
                              const NamingContext& inContext)
{
    const std::string name = ValueString(LOADER_REQUIRE(inBlock, "name"));
    const int32_t count = EvaluateBlockCount(inBlock, ioInfo);
    const XmlAttribute* firstAttribute = Find(inBlock, "firstblock");
    const int32_t first = firstAttribute != nullptr ? EvaluateInt(Value(*firstAttribute), ioInfo.mNumericConstants) : 1;
    // Governs how names inside this block are joined to it. The block's own name is joined to its
    // parent by the parent's setting, which arrives in the inherited context.
    bool contentJoin = true;
    if (const XmlAttribute* underscore = Find(inBlock, "underscore"))
        contentJoin = xml_tools::ParseBool(Value(*underscore), name, "underscore");
    const XmlAttribute* groupName = Find(inBlock, "group_name");
    const XmlAttribute* parentGroupName = Find(inBlock, "parent_group_name");
    // An unnamed single block that only sets groups still adds the parent's underscore: osc1
    // becomes osc1_. Turning the join off for its content makes an inner env come out as osc1_env
    // instead of osc1__env.
    if (name.empty() && count == 1 && (groupName != nullptr || parentGroupName != nullptr))
        contentJoin = false;
    bool noProcessorPrefix = false;
    if (const XmlAttribute* noPrefix = Find(inBlock, "block_procname_no_prefix"))
        noProcessorPrefix = xml_tools::ParseBool(Value(*noPrefix), name, "block_procname_no_prefix");

    auto findList = [&](const char* inAttribute) -> const ItemList* {
        const XmlAttribute* attribute = Find(inBlock, inAttribute);
        if (attribute == nullptr)
            return nullptr;
        const std::string listName = ValueString(*attribute);
        auto found = ioInfo.mItemLists.find(listName);
        if (found == ioInfo.mItemLists.end())
            LOADER_THROW("can't find item_list " + listName + " for block " + name);
        // The loop below indexes the list by instance number, so the sizes must be equal.
        if (found->second->mTexts.size() != static_cast<size_t>(count))
            LOADER_THROW("item_list " + listName + " has " + std::to_string(found->second->mTexts.size()) +
                         " values but block " + name + " expects " + std::to_string(count));
        return found->second;
    };
    const ItemList* nameList = findList("name_list");
    const ItemList* displayNameList = findList("display_name_list");
    const XmlAttribute* displayName = Find(inBlock, "display_name");
    const XmlAttribute* procNameAttribute = Find(inBlock, "block_procname");
    const std::string procName = procNameAttribute != nullptr ? ValueString(*procNameAttribute) : std::string();

    // Short names for the inherited values. The loop reads them and writes to a new context, so
    // one instance does not affect the next.
    const std::string& P = inContext.mNamePrefix;
    const std::string& D = inContext.mDisplayPrefix;
    const std::string& R = inContext.mProcessorPrefix;
    const bool J = inContext.mJoin;
    const std::string& PG = inContext.mParentGroup;
    const std::string& G = inContext.mGroup;

    for (int32_t i = 0; i < count; ++i)
    {
        // With nbblock 3 and firstblock 5 the suffixes are 5, 6 and 7. A single instance gets no
        // suffix, even if firstblock is set. The sum is 64-bit because firstblock may be close to
        // the 32-bit limit.
        const std::string suffix = count == 1 ? std::string() : std::to_string(static_cast<int64_t>(first) + i);
        const std::string index = std::to_string(i);

        std::string instance;
        // The attribute number counts from 0 whatever firstblock says: block0_name names the first
        // instance. It wins over name_list, which wins over the name with its suffix.
        if (const XmlAttribute* own = Find(inBlock, "block" + index + "_name"))
            instance = ValueString(*own);
        else if (nameList != nullptr)
            instance = nameList->mTexts[static_cast<size_t>(i)];
        else
            instance = name + suffix;
        const std::string full = P.empty() ? instance : P + (J ? "_" : "") + instance;

        std::string display;
        if (const XmlAttribute* own = Find(inBlock, "block" + index + "_displayname"))
            display = ReplaceBlockIndexes(Value(*own), full, 0);
        else if (displayNameList != nullptr)
            display = displayNameList->mTexts[static_cast<size_t>(i)];
        else if (displayName != nullptr)
        {
            // Markers take their numbers from the full name, and the suffix is added after. For
            // instance layer2_osc1, "L IDX_layer Osc" becomes "L 2 Osc" and then "L 2 Osc1". An
            // empty result stays empty, without a bare number.
            display = ReplaceBlockIndexes(Value(*displayName), full, 0);
            if (!display.empty())
                display += suffix;
        }
        else
            display = instance;

        NamingContext context;
        context.mNamePrefix = full;
        // An empty display name leaves the inherited prefix untouched, with no trailing space.
        context.mDisplayPrefix = display.empty() ? D : D.empty() ? display : D + (J ? " " : "") + display;
        const std::string part = procName.empty() ? std::string() : procName + suffix;
        context.mProcessorPrefix = R.empty() ? part : R + (J ? "_" : "") + part;
        context.mJoin = contentJoin;
        context.mNoProcessorPrefix = noProcessorPrefix;

        const std::string label = display.empty() ? instance : display;
        const std::string groupText =
            groupName != nullptr ? ReplaceBlockIndexes(Value(*groupName), full, 0) : std::string();
        if (parentGroupName != nullptr)
        {
            context.mParentGroup = ValueString(*parentGroupName);
            context.mGroup = groupName != nullptr ? groupText : label;
            // An empty parent_group_name moves the group up one level: inside parent group Osc, a
            // group Env becomes parent group "Osc Env" with no group below it.
            if (context.mParentGroup.empty())
            {
                context.mParentGroup = (PG.empty() ? std::string() : PG + " ") + context.mGroup;
                context.mGroup.clear();
            }
        }
        else if (!PG.empty())
        {
            context.mParentGroup = PG;
            // Once a group is set, deeper blocks keep it unless they bring a group_name. With no
            // group attributes, layer1 holding osc1 holding env gives parent group layer1 and
            // group osc1 for the content of env.
            context.mGroup = groupName != nullptr ? groupText : !G.empty() ? G : label;
        }
        else
        {
            context.mParentGroup = groupName != nullptr ? groupText : label;
            context.mGroup = G;
        }
        // The same children are read again for each instance, which is why the counting pass
        // multiplies.
        ReadAndInsertParamsTags(inBlock, ioInfo, ioHelper, context);
    }
}

// Replaces each IDX_ marker and the block name after it with the number that follows that block
// name in the full name, plus the offset. Inserted numbers are not searched for markers again.
std::string ContentLoader::ReplaceBlockIndexes(std::string_view inTemplate, std::string_view inFullName,
                                               int32_t inOffset)
{
    constexpr std::string_view kMarker = "IDX_";
    std::string result;
    size_t position = 0;
    for (;;)
    {
        const size_t marker = inTemplate.find(kMarker, position);
        if (marker == std::string_view::npos)
        {
            result.append(inTemplate.substr(position));
            return result;
        }
        result.append(inTemplate.substr(position, marker - position));
        const size_t nameStart = marker + kMarker.size();
        // A block name ends at a space, an underscore or the next marker. In "IDX_layerIDX_osc"
        // the search for the marker is what ends the first name at layer instead of layerIDX; for
        // layer2_osc3 the result is 23.
        size_t nameEnd = std::min(inTemplate.find_first_of(" _", nameStart), inTemplate.find(kMarker, nameStart));
        nameEnd = std::min(nameEnd, inTemplate.size());
        const std::string_view block = inTemplate.substr(nameStart, nameEnd - nameStart);
        if (block.empty())
            LOADER_THROW("Empty block name in '" + std::string(inTemplate) + "' for parameter " +
                         std::string(inFullName));

        size_t digitsStart = std::string_view::npos;
        for (size_t found = inFullName.find(block); found != std::string_view::npos;
             found = inFullName.find(block, found + 1))
        {
            const size_t after = found + block.size();
            // Skips places where the block name is only the start of a longer word: in
            // oscillator_osc2, osc matches at the second place. A match at the very end is
            // accepted here but has no digits, so it is refused below as a bad index.
            if (after == inFullName.size() || std::isdigit(static_cast<unsigned char>(inFullName[after])))
            {
                digitsStart = after;
                break;
            }
        }
        if (digitsStart == std::string_view::npos)
            LOADER_THROW("Couldn't find idx in block " + std::string(block) + " for parameter " +
                         std::string(inFullName));
        size_t digitsEnd = digitsStart;
        while (digitsEnd < inFullName.size() && std::isdigit(static_cast<unsigned char>(inFullName[digitsEnd])))
            ++digitsEnd;
        const std::string digits(inFullName.substr(digitsStart, digitsEnd - digitsStart));
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure. The comparison with INT32_MAX is needed as well where long has 64
        // bits.
        errno = 0;
        char* end = nullptr;
        const long value = digits.empty() ? 0 : std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || errno == ERANGE || value > INT32_MAX)
            LOADER_THROW("Bad block index for parameter " + std::string(inFullName) + ": " + digits);
        // Going through a number drops leading zeros: osc07 gives 7.
        result += std::to_string(static_cast<int64_t>(value) + inOffset);
        position = nameEnd;
    }
}

} // namespace Corvane::VodizivUdo
