// Reading one "param" element into a ParamDescriptor. The element's attributes are tested
// against each other in a fixed order; the first broken rule ends the reading.

#include "vodizivudo/src/Params/ContentLoader.h"

#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Params/ContentLoaderUtils.h"
#include "vodizivudo/src/Params/ParamsLog.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Corvane::VodizivUdo
{
using namespace LoaderUtils;

namespace
{
// The attribute vocabulary of a "param" element, in table order.
enum Slot : int
{
    // Each enumerator is an index into kSlotNames and into a Slots array, so a new attribute has
    // to take the same position here and in kSlotNames. kSlotCount has to stay last because it
    // sizes the arrays.
    kName, kDisplayName, kShortDisplayName, kGroupName, kParentGroupName, kTextDesc, kProcessorInstance,
    kProcessorParamName, kUnit, kResetable, kResetValNorm, kDefaultValNorm, kDefaultValNormEval,
    kDefaultValMapped, kDefaultItem, kMidiAssignable, kMidiPrefixName, kMappable, kMappingParam, kNbMapping,
    kMappedSlot, kMapAssignable, kIsMappingParam, kIsMappingAmountParam, kIsMappingAmountEnvParam,
    kIsMappingBaseValueParam, kIsMappingTotalValueParam, kIsMappingMinValueParam, kIsMappingMaxValueParam,
    kMappableParam, kMappingIndex, kIsMacroNameParam, kIgnoreOnLoad, kResetOnLoad, kNotSetModified,
    kSendAtEndLoading, kSingleId, kEngineListener, kCanLoseMessageFromProcessor, kStream, kOptimizeSave,
    kOptimizeLoad, kOptimizeSaveLoad, kHideOnMono, kDataSize, kVariableSize, kDataInitVal, kDataInitType,
    kVstNoFlag, kBypass, kAutomatable, kMidiCC, kIsMeterValue, kIsProgramChange, kSavedInState, kSavedInPreset,
    kSavedInPrefFile, kSavedInPresetIfUserChangeMacro, kTransmittedToProcessor, kUpdatePresetChangeFromEngine,
    kHistoryIgnoreFromUI, kHistoryIgnoreFromProcessor, kIsFileIndexer, kIndexerMaxPathsCount,
    kIsAudioSampleObject, kDefaultSamplePath, kIsAudioSamplePath, kRpnScaleFactor, kRealtimeMidi, kMapping,
    kMappingMin, kMappingMax, kMappingPrecision, kMappingPrecisionFinetune, kMappingFlipped, kMappingTable,
    kParamTransferTarget, kPreprocessor, kSharedByPreAndProcessor, kSendToPreproDuringTransition,
    kTriggerTransition, kHidden,
    kSlotCount
};

// The array size comes from kSlotCount. A name too many fails to compile, but a forgotten one
// compiles: the names behind the gap shift by one slot and the last entry is an empty string.
constexpr std::array<std::string_view, kSlotCount> kSlotNames = {
    "name", "display_name", "short_display_name", "group_name", "parent_group_name", "text_desc",
    "processor_instance", "processor_paramname", "unit", "resetable", "resetvalnorm", "defaultvalnorm",
    "defaultvalnormeval", "defaultvalmapped", "default_item", "midiassignable", "midiprefixname", "mappable",
    "mapping_param", "nb_mapping", "mapped_slot", "map_assignable", "is_mapping_param", "is_mapping_amount_param",
    "is_mapping_amount_env_param", "is_mapping_basevalue_param", "is_mapping_totalvalue_param",
    "is_mapping_minvalue_param", "is_mapping_maxvalue_param", "mappable_param", "mapping_index",
    "is_macro_name_param", "ignoreonload", "resetonload", "notsetmodified", "sendatendloading", "singleid",
    "enginelistener", "can-lose-message-from-processor", "stream", "optimizesave", "optimizeload",
    "optimizesaveload", "hide-on-mono", "datasize", "variablesize", "datainitval", "datainittype", "vstnoflag",
    "bypass", "automatable", "midicc", "ismetervalue", "isprogramchange", "savedinstate", "savedinpreset",
    "savedinpreffile", "savedinpresetifuserchangemacro", "transmittedtoprocessor", "updatepresetchangefromengine",
    "historyignorefromUI", "historyignorefromprocessor", "is_file_indexer", "indexer_max_paths_count",
    "is_audio_sample_object", "default_sample_path", "is_audio_sample_path", "rpnscalefactor", "realtimemidi",
    "mapping", "mapping-min", "mapping-max", "mapping-precision", "mapping-precision-finetune", "mapping-flipped",
    "mapping-table", "param-transfer-target", "preprocessor", "shared_by_pre_and_processor",
    "send_to_prepro_during_transition", "trigger_transition", "hidden"};

// Built once per process (thread-safe static initialisation), read-only afterwards.
const tsl::robin_map<std::string_view, int>& SlotTable()
{
    static const tsl::robin_map<std::string_view, int> sTable = [] {
        tsl::robin_map<std::string_view, int> table;
        for (int i = 0; i < kSlotCount; ++i)
            table.emplace(kSlotNames[static_cast<size_t>(i)], i);
        return table;
    }();
    return sTable;
}

using Slots = std::array<const XmlAttribute*, kSlotCount>;

// Goes over the attributes once and files each known one under its slot, so ReadParam can test any
// combination by index. Unknown names are dropped without a message. The pointers refer into the
// XML document, which must outlive the result.
Slots SortAttributes(const XmlNode& inElement)
{
    // The braces set every pointer to null; a null slot is how ReadParam recognises an absent
    // attribute.
    Slots slots{};
    const auto& table = SlotTable();
    for (const XmlAttribute* attribute = inElement.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        auto found = table.find(std::string_view(attribute->name(), attribute->name_size()));
        if (found != table.end())
            slots[static_cast<size_t>(found->second)] = attribute;   // a later occurrence counts
    }
    return slots;
}

// Compares part by part as numbers, so 1.9.0 is less than 1.10.0. Equal versions are not less, and
// therefore the ordering checks in ReadParam accept two neighbouring entries with the same
// version.
bool VersionLess(const ParamVersionEntry& inNew, const ParamVersionEntry& inLast)
{
    if (inNew.mMajor != inLast.mMajor)
        return inNew.mMajor < inLast.mMajor;
    if (inNew.mMinor != inLast.mMinor)
        return inNew.mMinor < inLast.mMinor;
    return inNew.mBugfix < inLast.mBugfix;
}

void ReadVersion(const XmlNode& inElement, const std::string& inContext, ContentLoader::SPredefinedInfo& ioInfo,
                 ParamVersionEntry& outEntry)
{
    const XmlAttribute& version = LOADER_REQUIRE(inElement, "version", inContext);
    std::array<int32_t, 3> numbers{};
    ParseVersionNumbers(ApplyStringConstants(Value(version), ioInfo.mStringConstants), numbers);
    outEntry.mMajor = numbers[0];
    outEntry.mMinor = numbers[1];
    outEntry.mBugfix = numbers[2];
}

// Clears as well as sets, so an attribute with a false value can remove a flag that the
// descriptor's defaults or an earlier rule turned on.
void SetBit(uint64_t& ioBits, uint64_t inBit, bool inOn)
{
    if (inOn)
        ioBits |= inBit;
    else
        ioBits &= ~inBit;
}
} // namespace

// Starts from the defaults of ParamDescriptor and lets the attributes change them. The order of
// the blocks matters: the name comes first because messages and block index replacement use it,
// transmission is settled before the rules that depend on it, the value kind and the mapping come
// before the default value, and later flag blocks overwrite earlier ones. The descriptor is
// returned by value, so a broken rule that throws leaves nothing half-read with the caller.
ParamDescriptor ContentLoader::ReadParam(const XmlNode& inElement, SPredefinedInfo& ioInfo, bool inHostParameter,
                                         const NamingContext& inContext,
                                         const std::string& inDefaultProcessorInstance,
                                         bool inAllowAssignableInternal, bool inMidiAssignableByDefault)
{
    const Slots a = SortAttributes(inElement);
    ParamDescriptor d;
    const NumericConstants& constants = ioInfo.mNumericConstants;
    // This helper and the next dereference the slot without a test, so the attribute must be known
    // to be present. boolConstOf is handed the numeric constants, boolOf is not. d is captured by
    // reference, so messages carry the name as soon as it is set.
    auto boolOf = [&](int inSlot) { return xml_tools::ParseBool(Value(*a[inSlot]), d.mName, kSlotNames[inSlot]); };
    auto boolConstOf = [&](int inSlot) {
        return ArithmeticExpression::ParseBool(Value(*a[inSlot]), d.mName, kSlotNames[inSlot], constants);
    };
    auto require = [&](int inSlot, std::string_view inContextText = {}) -> const XmlAttribute& {
        XMLUtils::CheckRequiredAttribute(a[inSlot], __FILE__, __LINE__, kSlotNames[inSlot], inContextText);
        return *a[inSlot];
    };
    const std::string separator = inContext.mJoin ? "_" : "";

    // Names.
    const std::string rawName = ValueString(require(kName));
    // The attribute must exist but may be empty, and then the prefix alone is the name. With the
    // prefix Osc1 and joining on, Level becomes Osc1_Level; with joining off, Osc1Level; an empty
    // name gives Osc1 without a trailing separator.
    if (inContext.mNamePrefix.empty())
        d.mName = rawName;
    else
        d.mName = rawName.empty() ? inContext.mNamePrefix : inContext.mNamePrefix + separator + rawName;
    // Falls back to the unprefixed name, because the display prefix is put in front next: Osc 1
    // and Level read as Osc 1 Level. The short name further down gets no prefix.
    d.mDisplayName = a[kDisplayName] != nullptr ? ReplaceBlockIndexes(Value(*a[kDisplayName]), d.mName, 0) : rawName;
    if (!inContext.mDisplayPrefix.empty())
        d.mDisplayName = d.mDisplayName.empty() ? inContext.mDisplayPrefix
                                                : inContext.mDisplayPrefix + " " + d.mDisplayName;
    if (a[kShortDisplayName] != nullptr)
        d.mShortDisplayName = ReplaceBlockIndexes(Value(*a[kShortDisplayName]), d.mName, 0);

    // Groups.
    if (a[kParentGroupName] != nullptr)
        d.mParentGroupName = ValueString(*a[kParentGroupName]);
    if (a[kGroupName] != nullptr)
        d.mGroupName = ValueString(*a[kGroupName]);
    if (d.mParentGroupName.empty())
        d.mParentGroupName = inContext.mParentGroup;
    if (d.mGroupName.empty())
        d.mGroupName = inContext.mGroup;
    if (a[kTextDesc] != nullptr)
        d.mTextDesc = ValueString(*a[kTextDesc]);

    // Processor.
    std::string instance = inDefaultProcessorInstance;
    // The element's own instance wins over the default. When neither exists, require is called
    // just for its check of the missing attribute.
    if (a[kProcessorInstance] != nullptr)
        instance = ValueString(*a[kProcessorInstance]);
    else if (inDefaultProcessorInstance.empty())
        require(kProcessorInstance);
    // The lookup signals an unknown instance by a descriptor with an empty name, so that has to be
    // tested before the id is used.
    const ProcessorDescriptor processor = ProcessorDescriptors::GetInstance()->FindByInstanceName(instance);
    if (processor.mProcessorInstanceName.empty())
        LOADER_THROW("Processor name not defined " + instance);
    d.mProcessorIndex = processor.mProcessorId;

    // Transmission and the engine-side name.
    if (a[kTransmittedToProcessor] != nullptr && !boolOf(kTransmittedToProcessor))
        d.mTransmission = kNotTransmitted;
    else
    {
        // Reached for transmitted parameters alone; the others get no engine-side name, and
        // updatepresetchangefromengine is not read for them.
        if (a[kProcessorParamName] == nullptr)
            d.mProcessorParamName = d.mName;
        else
        {
            const std::string value = ValueString(*a[kProcessorParamName]);
            // The separator belongs to the tail, so an empty value adds nothing to the prefix.
            // With joining on and the value gain, the processor prefix osc gives osc_gain; without
            // one, the name prefix Osc1 gives Osc1_gain; when mNoProcessorPrefix rules that out or
            // there is no name prefix, gain is used as it is.
            const std::string tail = value.empty() ? std::string() : separator + value;
            if (!inContext.mProcessorPrefix.empty())
                d.mProcessorParamName = inContext.mProcessorPrefix + tail;
            else if (!inContext.mNoProcessorPrefix && !inContext.mNamePrefix.empty())
                d.mProcessorParamName = inContext.mNamePrefix + tail;
            else
                d.mProcessorParamName = value;
        }
        if (a[kUpdatePresetChangeFromEngine] != nullptr)
            d.mUpdatePresetChangeFromEngine = boolOf(kUpdatePresetChangeFromEngine);
    }

    // Pre-processor routing.
    if (a[kPreprocessor] != nullptr)
    {
        // Tests the presence of the attribute, not its value: even preprocessor="0" is refused on
        // a parameter that is not transmitted.
        if (d.mTransmission == kNotTransmitted)
            LOADER_THROW(d.mName + ": `preprocessor` param MUST have transmittedtoprocessor=\"1\"");
        if (boolOf(kPreprocessor))
            d.mTransmission = kToPreProcessor;
    }
    if (a[kSharedByPreAndProcessor] != nullptr)
    {
        if (d.mTransmission == kNotTransmitted)
            LOADER_THROW(d.mName + ": `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\"");
        if (boolOf(kSharedByPreAndProcessor))
        {
            if (d.mTransmission == kToPreProcessor)
                LOADER_THROW(d.mName + ": `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive");
            d.mTransmission = kToBoth;
        }
    }
    if (a[kSendToPreproDuringTransition] != nullptr)
    {
        if (d.mTransmission != kToPreProcessor && d.mTransmission != kToBoth)
            LOADER_THROW(d.mName + ": `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` "
                                   "or `shared_by_pre_and_processor=\"1\"`");
        d.mSendToPreproDuringTransition = true;
    }
    if (a[kTriggerTransition] != nullptr)
    {
        if (d.mTransmission == kNotTransmitted)
            LOADER_THROW(d.mName + ": `trigger_transition=\"1\"` requires to be sent to processor or preprocessor");
        d.mTriggerTransition = true;
    }

    // Value kind.
    const XmlNode* firstItem = FirstChild(inElement, "item");
    const XmlNode* firstItemList = FirstChild(inElement, "item_list");
    const std::string dataType = a[kDataInitType] != nullptr ? ValueString(*a[kDataInitType]) : std::string("float");
    // Four kinds are tried in this order: text data, a block of datasize bytes, discrete items,
    // and otherwise a parameter that keeps the descriptor's default value. The first match wins,
    // so datasize is ignored for a string, and items are ignored beside datasize.
    bool dataParameter = false;
    if (a[kDataInitType] != nullptr && dataType == "string")
    {
        if (inHostParameter)
            LOADER_THROW("Param Data not allowed in vst params " + d.mName);
        // A string parameter without an initial text starts as an empty block.
        const std::string_view text = a[kDataInitVal] != nullptr ? Value(*a[kDataInitVal]) : std::string_view();
        d.mDefaultValue.SetData(text.data(), text.size());
        dataParameter = true;
    }
    else if (a[kDataSize] != nullptr)
    {
        if (inHostParameter)
            LOADER_THROW("Param Data not allowed in vst params " + d.mName);
        const int32_t size = EvaluateInt(Value(*a[kDataSize]), constants);
        // Has to precede the cast to size_t, which would turn -1 into an enormous block. A size of
        // 0 is accepted and gives an empty block.
        if (size < 0)
            LOADER_THROW(d.mName + ": datasize must not be negative: " + std::to_string(size));
        const auto bytes = static_cast<size_t>(size);
        std::vector<uint8_t> block(bytes, 0);
        // Without datainitval the block stays zeroed and datainittype is not compared with the
        // known types, so an unknown type is reported just when there is a value to interpret.
        if (a[kDataInitVal] != nullptr)
        {
            const std::string_view init = Value(*a[kDataInitVal]);
            if (dataType == "byte")
            {
                const int32_t value = WholeNumber(init);
                if (value < 0 || value > 255)
                    LOADER_THROW(d.mName + ": byte datainitval must be between 0 and 255.");
                std::fill(block.begin(), block.end(), static_cast<uint8_t>(value));
            }
            else if (dataType == "float")
            {
                if (bytes % 4 != 0)
                    LOADER_THROW(d.mName + ": When using datainitval, the datasize should be a multiple of " + "4");
                const auto value = static_cast<float>(DecimalNumber(init));
                // Repeats the four bytes of the value over the block, so a datasize of 16 holds
                // four copies. memcpy is used as the block is a byte buffer; the bytes are in the
                // machine's own order.
                for (size_t i = 0; i < bytes; i += 4)
                    std::memcpy(block.data() + i, &value, 4);
            }
            else if (dataType == "bytes")
            {
                std::vector<std::string_view> parts;
                SplitStringToVector(init, parts, ",", false);
                // The count must match exactly, since each part fills the byte at its own index; a
                // datasize of 4 with three values throws.
                if (parts.size() != bytes)
                    LOADER_THROW(d.mName +
                                 ": you need to provide as many values as there are bytes in the data. Expected `" +
                                 std::to_string(bytes) + "` but found `" + std::to_string(parts.size()) + "`");
                for (size_t i = 0; i < parts.size(); ++i)
                {
                    const int32_t value = WholeNumber(parts[i]);
                    if (value < 0 || value > 255)
                        LOADER_THROW(d.mName + ": bytes datainitval must be between 0 and 255.");
                    block[i] = static_cast<uint8_t>(value);
                }
            }
            else
                LOADER_THROW(d.mName + ": unknown value `" + dataType + "` for attribute `" + "datainittype" + "`");
        }
        d.mDefaultValue.SetData(block.data(), block.size());
        dataParameter = true;
    }
    else if (firstItem != nullptr || firstItemList != nullptr)
    {
        d.mHasItems = true;
        d.mItemList = nullptr;
        d.mVersionedItems.clear();
        // The children are scanned before any is read, because the two forms need different
        // handling. Whatever is not an item_list with a version counts as normal, a mapping child
        // included, so versioned lists and versioned mappings cannot meet in mVersionedItems.
        bool normalItems = false;
        bool versioned = false;
        for (const XmlNode* child = FirstChild(inElement); child != nullptr; child = NextSibling(*child))
        {
            if (Name(*child) == "item_list" && Find(*child, "version") != nullptr)
                versioned = true;
            else
                normalItems = true;
        }
        if (normalItems && versioned)
            LOADER_THROW(d.mName + ": can't have versionned item_list and normal items in the same param.");
        if (versioned)
        {
            for (const XmlNode* child = FirstChild(inElement); child != nullptr; child = NextSibling(*child))
            {
                const std::string listName = ValueString(LOADER_REQUIRE(*child, "name"));
                auto found = ioInfo.mItemLists.find(listName);
                if (found == ioInfo.mItemLists.end())
                    LOADER_THROW("Item List " + listName + " not existing");
                ParamVersionEntry entry;
                ReadVersion(*child, std::string(), ioInfo, entry);
                // Entries may repeat a version but not go back, as the last one is taken for the
                // newest.
                if (!d.mVersionedItems.empty() && VersionLess(entry, d.mVersionedItems.back()))
                    LOADER_THROW("Versionned item lists must be ordered by version number");
                entry.mItemList = found->second;
                d.mVersionedItems.push_back(std::move(entry));
                // Overwritten on each pass, so the list of the highest version remains and
                // default_item is checked against its length.
                d.mItemList = found->second;
            }
        }
        else
            d.mItemList = ReadUnversionnedItemList(inElement, ioInfo, d.mName, d.mTransmission != kNotTransmitted);

        const XmlAttribute* defaultItem = Find(inElement, "default_item");
        const size_t count = d.mItemList != nullptr ? d.mItemList->mTexts.size() : 0;
        // With no default_item the first item is the default and mResetValNorm keeps its value.
        // For an empty list default_item is not evaluated.
        if (defaultItem == nullptr || count == 0)
            d.mDefaultValue.SetFloat(0.0f);
        else
        {
            const int32_t index = EvaluateInt(Value(*defaultItem), constants);
            if (index < 0 || static_cast<size_t>(index) >= count)
                LOADER_THROW(d.mName + ": default_item " + std::to_string(index) + " invalid. Parameter has " +
                             std::to_string(count) + " discrete values.");
            // Spreads the zero-based index over 0 to 1: index 2 of five items gives 2 / 4 = 0.5
            // and the last one 1. A single item would divide by zero, hence the 0.
            const float normalized = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
            d.mDefaultValue.SetFloat(normalized);
            d.mResetValNorm = normalized;
        }
    }

    // Variable size (data parameters only).
    if (dataParameter && a[kVariableSize] != nullptr && boolOf(kVariableSize))
    {
        // Refused for every transmitted route, the pre-processor ones included. Parameters without
        // a data block do not get here, so the attribute has no effect on them.
        if (d.mTransmission != kNotTransmitted)
            LOADER_THROW(d.mName + ": variablesize param MUST have transmittedtoprocessor=\"0\"");
        d.mFlags |= kFlagVariableSize;
    }

    if (a[kSingleId] != nullptr)
        d.mSingleId = Integer(ReplaceBlockIndexes(Value(*a[kSingleId]), d.mName, -1));

    // MIDI assignment.
    if (inHostParameter || inAllowAssignableInternal)
    {
        // Three cases: the attribute decides if present; without it, a default of off clears the
        // flag; with a default of on, the flag stays as the descriptor initialised it.
        if (a[kMidiAssignable] != nullptr)
            SetBit(d.mFlags, kFlagMidiAssignable, boolOf(kMidiAssignable));
        else if (!inMidiAssignableByDefault)
            d.mFlags &= ~kFlagMidiAssignable;
    }
    else
    {
        if (a[kMidiAssignable] != nullptr)
            LOADER_THROW("An internal parameter cannot be midiassignable : " + d.mName);
        d.mFlags &= ~kFlagMidiAssignable;
    }
    if (a[kMidiPrefixName] != nullptr)
        d.mMidiPrefixName = ValueString(*a[kMidiPrefixName]);

    // Macro mapping roles.
    if (a[kMappable] != nullptr)
    {
        // The attribute opens the whole group, even with a false value: mapping_param is then
        // required, while nb_mapping, mapped_slot and map_assignable are not read without
        // mappable. One mapping, slot -1 and an assignable parameter are the defaults.
        SetBit(d.mMappingRoles, kRoleMappable, boolOf(kMappable));
        d.mMappingParam = ReplaceBlockIndexes(Value(require(kMappingParam)), d.mName, 0);
        d.mNbMapping = 1;
        if (a[kNbMapping] != nullptr)
        {
            const int32_t count = EvaluateInt(Value(*a[kNbMapping]), constants);
            if (count < 0)
                LOADER_THROW(d.mName + ": nb_mapping must not be negative: " + std::to_string(count));
            d.mNbMapping = static_cast<uint64_t>(count);
        }
        d.mMappedSlot = a[kMappedSlot] != nullptr ? Integer(ReplaceBlockIndexes(Value(*a[kMappedSlot]), d.mName, 0))
                                                  : -1;
        SetBit(d.mMappingRoles, kRoleMapAssignable, a[kMapAssignable] == nullptr || boolOf(kMapAssignable));
    }
    if (a[kIsMappingParam] != nullptr)
    {
        const bool on = boolOf(kIsMappingParam);
        SetBit(d.mMappingRoles, kRoleMappingParam, on);
        if (on)
        {
            // These flags are a starting point: savedinstate and savedinpreset are applied further
            // down and can clear them again. The default becomes a data block holding the integer
            // -1, which replaces what the value kind block stored.
            d.mFlags |= kFlagSavedInState | kFlagSavedInPreset;
            const int32_t none = -1;
            d.mDefaultValue.SetData(&none, sizeof(none));
        }
        d.mMappableParam = ReplaceBlockIndexes(Value(require(kMappableParam)), d.mName, 0);
    }
    static constexpr std::array<std::pair<int, MappingRole>, 6> kAmountRoles = {{
        {kIsMappingAmountParam, kRoleMappingAmount},
        {kIsMappingAmountEnvParam, kRoleMappingAmountEnv},
        {kIsMappingBaseValueParam, kRoleMappingBaseValue},
        {kIsMappingTotalValueParam, kRoleMappingTotalValue},
        {kIsMappingMinValueParam, kRoleMappingMinValue},
        {kIsMappingMaxValueParam, kRoleMappingMaxValue},
    }};
    for (const auto& [slot, role] : kAmountRoles)
    {
        if (a[slot] == nullptr)
            continue;
        const bool on = boolOf(slot);
        SetBit(d.mMappingRoles, role, on);
        // Works because is_mapping_param has been applied before the loop. The roles in the table
        // are not checked against each other; those on one parameter share its mappable_param and
        // mapping_index.
        if (on && (d.mMappingRoles & kRoleMappingParam) != 0)
            LOADER_THROW("Param " + d.mName + " can't have " + "is_mapping_param" + " and " +
                         std::string(kSlotNames[slot]) + " at the same time.");
        d.mMappableParam = ReplaceBlockIndexes(Value(require(kMappableParam)), d.mName, 0);
        d.mMappingIndex = EvaluateInt(ReplaceBlockIndexes(Value(require(kMappingIndex)), d.mName, 0), constants);
    }
    if (a[kIsMacroNameParam] != nullptr)
    {
        const bool on = boolOf(kIsMacroNameParam);
        // Covers the mapping and the amount role; the other roles of the table above do not stand
        // in the way of a macro name.
        const bool mappingOrAmount = (d.mMappingRoles & (kRoleMappingParam | kRoleMappingAmount)) != 0;
        SetBit(d.mMappingRoles, kRoleMacroName, on);
        if (on && mappingOrAmount)
            LOADER_THROW("Param " + d.mName + " can't have " + "is_macro_name_param" + " and " + "is_mapping_param" +
                         " or " + "is_mapping_amount_param" + " at the same time.");
        // The value kind is known by now: text data or a datasize block passes, while an item list
        // has stored a float and is refused.
        if (d.mDefaultValue.IsFloat())
            LOADER_THROW(std::string("Parameter with ") + "is_macro_name_param" + " must be a data parameter. " +
                         "(requires attribute " + "datasize" + ")");
    }

    // Mapping.
    MappingAttributes mappingAttributes;
    mappingAttributes.mTagName = Name(inElement);
    mappingAttributes.mMapping = a[kMapping];
    mappingAttributes.mMin = a[kMappingMin];
    mappingAttributes.mMax = a[kMappingMax];
    mappingAttributes.mPrecision = a[kMappingPrecision];
    mappingAttributes.mPrecisionFinetune = a[kMappingPrecisionFinetune];
    mappingAttributes.mFlipped = a[kMappingFlipped];
    mappingAttributes.mTable = a[kMappingTable];
    std::optional<ParamMapping> mapping;
    ReadMappingAttributes(mapping, mappingAttributes, d.mName, ioInfo);
    const XmlNode* firstMapping = FirstChild(inElement, "mapping");
    if (mapping)
    {
        if (firstMapping != nullptr)
            LOADER_THROW(d.mName + ": can't have <mapping> child node if the param already has mapping attributes");
        d.mMapping = *mapping;
    }
    else if (firstMapping != nullptr)
    {
        for (const XmlNode* child = firstMapping; child != nullptr; child = NextSibling(*child, "mapping"))
        {
            ParamVersionEntry entry;
            ReadVersion(*child, d.mName, ioInfo, entry);
            std::optional<ParamMapping> versioned;
            ReadAttributes(versioned, *child, d.mName, ioInfo);
            if (!versioned)
                LOADER_THROW(d.mName + ": missing mapping info in <mapping> child node.");
            if (!d.mVersionedItems.empty() && VersionLess(entry, d.mVersionedItems.back()))
                LOADER_THROW("Versionned mappings must be ordered by version number");
            entry.mMapping = *versioned;
            d.mVersionedItems.push_back(std::move(entry));
        }
        // The last child has the highest version and becomes the current mapping. back() has an
        // entry to return, as the loop ran at least once and each pass either adds one or throws.
        d.mMapping = d.mVersionedItems.back().mMapping;
    }

    // Default value.
    const bool norm = a[kDefaultValNorm] != nullptr;
    const bool normEval = a[kDefaultValNormEval] != nullptr;
    const bool mapped = a[kDefaultValMapped] != nullptr;
    if (norm && normEval)
        LOADER_THROW("Param " + d.mName + ": can't have both defaultvalnorm and defaultvalnormeval.");
    if ((norm || normEval) && mapped)
        LOADER_THROW("Param " + d.mName + ": can't have both defaultvalnorm and defaultvalmapped.");
    if (norm || normEval || mapped)
    {
        float normalized;
        // Read as a plain decimal and taken as written; the clamping to 0..1 below belongs to the
        // mapped form. The evaluated form differs in being given the numeric constants.
        if (norm)
            normalized = static_cast<float>(DecimalNumber(Value(*a[kDefaultValNorm])));
        else if (normEval)
            normalized = static_cast<float>(ArithmeticExpression::Evaluate(Value(*a[kDefaultValNormEval]), constants));
        else
        {
            auto value = static_cast<float>(DecimalNumber(Value(*a[kDefaultValMapped])));
            const ParamMapping& m = d.mMapping;
            if (!m.hasOwnRange)
            {
                // Brings the value to 0..1 before Unmap. With min 20 and max 220, 70 becomes 50 /
                // 200 = 0.25. The range may run backwards: with min 10 and max 0, 4 becomes -6 /
                // -10 = 0.6, and because std::clamp needs its lower bound first, the ends are
                // sorted. Equal ends would divide by zero and give 0 instead.
                const float span = m.max - m.min;
                if (span == 0.0f)
                    value = 0.0f;
                else
                    value = (std::clamp(value, std::min(m.min, m.max), std::max(m.min, m.max)) - m.min) / span;
            }
            normalized = m.mapping->Unmap(value);
            if (m.reversed)
                normalized = 1.0f - normalized;
            normalized = std::clamp(normalized, 0.0f, 1.0f);
        }
        // Replaces any default stored earlier, one from default_item included. The reset value
        // follows, until resetvalnorm below sets its own.
        d.mDefaultValue.SetFloat(normalized);
        d.mResetValNorm = normalized;
    }
    if (a[kResetable] != nullptr)
        d.mResetable = boolOf(kResetable);
    if (a[kResetValNorm] != nullptr)
        d.mResetValNorm = static_cast<float>(DecimalNumber(Value(*a[kResetValNorm])));

    // Host flags.
    int vstFlagCount = 0;
    // Counts attributes by presence, so even hidden with a false value takes the one place
    // available.
    for (int slot : {kVstNoFlag, kBypass, kMidiCC, kIsMeterValue, kIsProgramChange, kHidden})
        vstFlagCount += a[slot] != nullptr ? 1 : 0;
    // Unlike the others, automatable counts with the value 1 alone, so automatable="0" can stand
    // beside another flag.
    if (a[kAutomatable] != nullptr && WholeNumber(Value(*a[kAutomatable])) == 1)
        ++vstFlagCount;
    if (vstFlagCount > 1)
        LOADER_THROW("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.");
    if (!inHostParameter)
    {
        if (vstFlagCount > 0)
            LOADER_THROW("Internal parameter " + d.mName + " can't have vst flags.");
        d.mVstFlags = 0;
    }
    if (a[kVstNoFlag] != nullptr)
    {
        if (Value(*a[kVstNoFlag]) != "1")
            LOADER_THROW("Useless parameters vstnoflag");
        d.mVstFlags = 0;
    }
    if (a[kBypass] != nullptr)
    {
        if (Value(*a[kBypass]) != "1")
            LOADER_THROW("Useless parameters bypass");
        d.mVstFlags = kVstBypass;
    }
    if (a[kAutomatable] != nullptr)
    {
        // A nonzero value is just logged and changes no flag. Zero, depending on the host type,
        // either takes the automate bit away and keeps the rest, or replaces all flags with
        // read-only.
        if (ArithmeticExpression::Evaluate(Value(*a[kAutomatable]), constants) != 0.0)
            PARAMS_LOG("description", 2, "Useless parameters CanAutomate for param ", d.mName);
        else if (DetectHostType() == 38)
            d.mVstFlags &= ~kVstCanAutomate;
        else
            d.mVstFlags = kVstReadOnly;
    }
    if (a[kMidiCC] != nullptr)
    {
        if (Value(*a[kMidiCC]) == "0")
            LOADER_THROW("Useless parameters IsMidiCCHelper");
        d.mVstFlags = kVstMidiCCHelper;
    }
    if (a[kIsMeterValue] != nullptr)
    {
        if (Value(*a[kIsMeterValue]) == "0")
            LOADER_THROW("Useless parameters metervalue");
        // Assigns the whole flag set instead of adding a bit. Meter values are also taken out of
        // state and preset and marked as not modifying; savedinstate or savedinpreset further down
        // can still put them back.
        d.mVstFlags = kVstMeterValue;
        d.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset | kFlagNotSetModified);
        d.mFlags |= kFlagNotSetModified;
    }
    if (a[kIsProgramChange] != nullptr && boolOf(kIsProgramChange))
        d.mVstFlags = kVstProgramChange;
    // A host parameter kept only for its id (a removed parameter's place, a setting without
    // choices): the host neither lists nor automates it.
    if (a[kHidden] != nullptr && boolOf(kHidden))
        d.mVstFlags = kVstHidden;

    if (a[kUnit] != nullptr)
    {
        d.mUnit = ValueString(*a[kUnit]);
        // The keyword ends up as an empty unit, the same as an empty attribute.
        if (d.mUnit == "noUnit")
            d.mUnit.clear();
    }

    // Behaviour flags.
    if (a[kSavedInPrefFile] != nullptr)
    {
        if (boolConstOf(kSavedInPrefFile))
        {
            // Keeping a value in the preference file takes it out of state and preset. The flags
            // applied from the table below can set those bits again, so savedinstate="1" beside
            // savedinpreffile="1" results in both.
            d.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset | kFlagSavedInPrefFile | kFlagNotSetModified);
            d.mFlags |= kFlagSavedInPrefFile | kFlagNotSetModified;
        }
        else
            d.mFlags &= ~kFlagSavedInPrefFile;
    }
    if (a[kNotSetModified] != nullptr)
    {
        if (boolConstOf(kNotSetModified))
        {
            d.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset | kFlagNotSetModified);
            d.mFlags |= kFlagNotSetModified;
        }
        else
            d.mFlags &= ~kFlagNotSetModified;
    }
    static constexpr std::array<std::pair<int, ParamFlag>, 5> kConstantFlags = {{
        {kSavedInState, kFlagSavedInState},
        {kSavedInPreset, kFlagSavedInPreset},
        {kSavedInPresetIfUserChangeMacro, kFlagSavedInPresetIfUserChangeMacro},
        {kHistoryIgnoreFromUI, kFlagHistoryIgnoreFromUI},
        {kHistoryIgnoreFromProcessor, kFlagHistoryIgnoreFromProcessor},
    }};
    // Applied after the two rules above so that the explicit attributes have the last word.
    for (const auto& [slot, flag] : kConstantFlags)
        if (a[slot] != nullptr)
            SetBit(d.mFlags, flag, boolConstOf(slot));
    if (a[kIgnoreOnLoad] != nullptr)
        SetBit(d.mFlags, kFlagIgnoreOnLoad, boolOf(kIgnoreOnLoad));
    if (a[kResetOnLoad] != nullptr)
        SetBit(d.mFlags, kFlagResetOnLoad, boolOf(kResetOnLoad));
    if (a[kEngineListener] != nullptr)
        d.mEngineListener = boolOf(kEngineListener);
    if (a[kCanLoseMessageFromProcessor] != nullptr)
        d.mCanLoseMessageFromProcessor = boolOf(kCanLoseMessageFromProcessor);

    // Optimisation.
    const bool ignoreOnLoad = d.HasFlag(kFlagIgnoreOnLoad);
    if (a[kOptimizeSaveLoad] != nullptr)
    {
        if (a[kOptimizeSave] != nullptr || a[kOptimizeLoad] != nullptr)
            LOADER_THROW(d.mName + ": Can't have " + (a[kOptimizeSave] != nullptr ? "optimizesave" : "optimizeload") +
                         " if " + "optimizesaveload" + " is present.");
        // Tests the flag after ignoreonload was applied, not the presence of the attribute, so
        // ignoreonload="0" does not stand in the way.
        if (ignoreOnLoad)
            LOADER_THROW(d.mName + ": Can't have " + "optimizeload" + " and " + "ignoreonload" + " on a parameter.");
        const bool on = boolOf(kOptimizeSaveLoad);
        SetBit(d.mFlags, kFlagOptimizeSave, on);
        SetBit(d.mFlags, kFlagOptimizeLoad, on);
    }
    else
    {
        if (a[kOptimizeSave] != nullptr)
            SetBit(d.mFlags, kFlagOptimizeSave, boolOf(kOptimizeSave));
        if (a[kOptimizeLoad] != nullptr)
        {
            // Saving may be optimised for a parameter that is ignored on load; loading may not, so
            // the check sits here and not before both.
            if (ignoreOnLoad)
                LOADER_THROW(d.mName + ": Can't have " + "optimizeload" + " and " + "ignoreonload" + " on a parameter.");
            SetBit(d.mFlags, kFlagOptimizeLoad, boolOf(kOptimizeLoad));
        }
    }

    if (a[kStream] != nullptr)
    {
        d.mIsStream = true;
        // The presence of the attribute makes the parameter a stream and its value is the id, so
        // stream="0" means stream 0, not off.
        d.mStreamId = Integer(Value(*a[kStream]));
    }
    if (a[kHideOnMono] != nullptr)
        SetBit(d.mFlags, kFlagHideOnMono, boolOf(kHideOnMono));

    // Audio samples.
    if (a[kIsAudioSampleObject] != nullptr && boolOf(kIsAudioSampleObject))
    {
        // Sets the variable size bit itself, without variablesize, and so the rule against
        // transmission has to be checked here again.
        d.mFlags |= kFlagAudioSampleObject | kFlagVariableSize;
        if (d.mTransmission != kNotTransmitted)
            LOADER_THROW(d.mName + ": audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
        // The sample object's serialised form belongs to the sample code; until it exists the
        // default holds the sample path text.
        const std::string_view samplePath =
            a[kDefaultSamplePath] != nullptr ? Value(*a[kDefaultSamplePath]) : std::string_view();
        // Stores the path without a terminator and replaces any default set above; without a path
        // the block is empty.
        d.mDefaultValue.SetData(samplePath.data(), samplePath.size());
    }
    else if (a[kIsAudioSamplePath] != nullptr && boolOf(kIsAudioSamplePath))
    {
        // This branch is reached when the object attribute is missing or false, so the object wins
        // if both are on.
        if (a[kDefaultSamplePath] != nullptr)
            LOADER_THROW(d.mName + ": default_sample_path must be on the audio_sample_object, not on the "
                                   "audio_sample_path.");
        d.mFlags |= kFlagAudioSamplePath;
        d.mDefaultValue.SetData(nullptr, 260);
    }

    if (a[kRpnScaleFactor] != nullptr)
    {
        const auto factor = static_cast<float>(DecimalNumber(Value(*a[kRpnScaleFactor])));
        // A factor of 0 is ignored and the field keeps its initial value.
        if (factor != 0.0f)
            d.mRpnScaleFactor = factor;
    }
    if (a[kRealtimeMidi] != nullptr)
        SetBit(d.mFlags, kFlagRealtimeMidi, boolConstOf(kRealtimeMidi));
    if (a[kParamTransferTarget] != nullptr)
        SetBit(d.mFlags, kFlagParamTransferTarget, boolConstOf(kParamTransferTarget));
    return d;
}

} // namespace Corvane::VodizivUdo
