// The output actions of a controller description: "action" elements (one action each, bound to
// a parameter, to the controller's start or to its release) and "actions" elements (one kind for
// several "param", "control", "init" and "on_close" children), and the "flags" elements.

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Midi/ActionSenders.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/Midi/ControllerDescriptionReader.h"

#include <array>
#include <map>
#include <cstring>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
// The position of a name is the numeric value of its ActionKind: ReadActionType casts the position
// found to the enum, and ActionKindName goes the other way. "rpn" at position 5 is kRpn = 5, so a
// name put in the middle without the same change in the enum shifts the kinds after it. The array
// is sized by kActionKindCount; with a larger count and no new name, the last entry would be a
// null pointer that ReadActionType compares with a string.
constexpr std::array<const char*, kActionKindCount> kKindNames = {
    "set_value", "set_led", "set_led_color", "lcd", "send_current_values", "rpn", "nrpn", "set_value_wide",
    "set_led_color_string", "connect", "set_property", "soft_connect"};

// ReadControllerActions walks this table, so a new flag needs its bit in ControllerFlag and a row
// here; the reading loop stays as it is. The array length is written out and must grow with the
// rows.
constexpr std::array<std::pair<const char*, uint64_t>, 10> kFlagAttributes = {{
    {"display_values", kFlagDisplayValues},
    {"can_select_filtering_mode", kFlagCanSelectFilteringMode},
    {"fix_browsing_params", kFlagFixBrowsingParams},
    {"lock_in_category", kFlagLockInCategory},
    {"add_back_button_in_category", kFlagAddBackButtonInCategory},
    {"select_first_preset_on_category_change", kFlagSelectFirstPresetOnCategoryChange},
    {"dont_display_like_animation", kFlagDontDisplayLikeAnimation},
    {"include_all_type_subtype", kFlagIncludeAllTypeSubtype},
    {"include_all_type_subtype_only_on_controller", kFlagIncludeAllTypeSubtypeOnlyOnController},
    {"singleinstance_link", kFlagSingleInstanceLink},
}};

// Being noreturn, it can end a branch with no return after it, as in the last else of ReadItems.
// The file and line given to the exception are those of this function, so the text alone has to
// tell which controller description is wrong; callers put its name in front.
[[noreturn]] void Fail(const std::string& inText)
{
    throw CException(inText, __FILE__, __LINE__);
}

// Callers pass the result straight on without a null test, so the check has to come before the
// return.
const xml_tools::Attribute* RequiredAttribute(const xml_tools::Node& inNode, const char* inName)
{
    const xml_tools::Attribute* attribute = inNode.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, "");
    return attribute;
}

// An unsigned decimal number; false when the text does not start with one or it is too large.
bool ReadUnsigned(const std::string& inText, uint64_t& outValue)
{
    try
    {
        // std::stoull accepts a minus sign and wraps the result, so "-1" would come back as
        // 18446744073709551615; a minus anywhere in the text is refused first.
        if (inText.empty() || inText.find('-') != std::string::npos)
            return false;
        // Base 10 is fixed, unlike the base 0 used for "onvalue" and "subcommandid": the reading
        // stops at the first character that is not a digit, so "0x10" gives 0 here. When
        // std::stoull throws, outValue keeps its former value.
        outValue = std::stoull(inText, nullptr, 10);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// ReadActionAttributes refuses both "onvalue" and a true "senddiscreteval" for these kinds. The
// list differs from HasNoItems by kSetLedColorString, which takes its data from "value" children
// but still has to address items.
bool HasNoOnValue(ActionKind inKind)
{
    return inKind == ActionKind::kLcd || inKind == ActionKind::kSendCurrentValues ||
           inKind == ActionKind::kSetLedColorString || inKind == ActionKind::kSoftConnect;
}

bool HasNoItems(ActionKind inKind)
{
    return inKind == ActionKind::kLcd || inKind == ActionKind::kSendCurrentValues ||
           inKind == ActionKind::kSoftConnect;
}

// For these kinds ReadActionVersion returns 1 without looking at the "version" attribute, so it
// may be absent and whatever it holds is not checked.
bool VersionNotRead(ActionKind inKind)
{
    return inKind == ActionKind::kSendCurrentValues || inKind == ActionKind::kRpn || inKind == ActionKind::kNrpn;
}

// One action element being read: where the kind came from and the description it belongs to.
struct ActionContext
{
    // Both members are references, so a context must not outlive the call that built it.
    // mDescription is the very description being filled, seen as const; it serves for the name in
    // error texts.
    const ControllerFileReading& mReading;
    const ControllerDescription& mDescription;
    ActionKind mKind;
    int32_t mSubCommand;
    uint64_t mVersion;
    std::string mType;   // the "type" text of the element read, empty for children of "actions"
};

// Finds the kind by a linear search through kKindNames, where the position reached is the enum
// value. The comparison is exact, so case and surrounding spaces count. outSubCommand is -1 when
// the element has no "subcommandid".
ActionKind ReadActionType(const xml_tools::Node& inNode, const ControllerDescription& inDescription,
                          int32_t& outSubCommand)
{
    const std::string type = xml_tools::AttributeValue(RequiredAttribute(inNode, "type"));
    size_t kind = 0;
    while (kind < kKindNames.size() && type != kKindNames[kind])
        ++kind;
    if (kind == kKindNames.size())
        Fail(inDescription.name + ": Unknown midi message type '" + type + "'");
    const xml_tools::Attribute* sub = inNode.first_attribute("subcommandid");
    // Base 0 lets the prefix choose the notation: "0x10" gives 16, "010" gives 8 and "10" gives
    // 10.
    outSubCommand = sub == nullptr ? -1 : std::stoi(xml_tools::AttributeValue(sub), nullptr, 0);
    return ActionKind(kind);
}

// Checks in three steps: the text is a number, it lies in 1 to kMaxProtocolVersion, and this kind
// has a sender for it. With a maximum of 3, "0" and "4" both stop at the second step.
uint64_t ReadActionVersion(const xml_tools::Node& inNode, ActionKind inKind, const ControllerDescription& inDescription)
{
    if (VersionNotRead(inKind))
        return 1;
    const std::string text = xml_tools::AttributeValue(RequiredAttribute(inNode, "version"));
    uint64_t version = 0;
    if (!ReadUnsigned(text, version))
        Fail(inDescription.name + ": Bad version for action node: '" + text + "'");
    if (version < 1 || version > kMaxProtocolVersion)
        Fail(inDescription.name + ": Bad version for action node: '" + text + "'. Max version is " +
             std::to_string(kMaxProtocolVersion));
    // A version inside the range can still be one that this kind has no sender for. Refusing the
    // pair here reports it while the description is read, with the type text still at hand.
    if (!HasActionSender(inKind, version))
        Fail(inDescription.name + ": Action '" + xml_tools::AttributeValue(inNode.first_attribute("type")) +
             "' not supported by protocol version " + std::to_string(version));
    return version;
}

// Parameters are named in the description but stored by id. The resolver answers kUnknownParamName
// for a name it does not know, and that value must not get through as a key of paramActions.
uint32_t ReadActionParamId(const xml_tools::Node& inNode, const ActionContext& inContext)
{
    const std::string name = xml_tools::AttributeValue(RequiredAttribute(inNode, "param"));
    const uint32_t id = inContext.mReading.mResolver(name);
    if (id == kUnknownParamName)
        Fail(inContext.mDescription.name + ": bad parameter name: " + name);
    return id;
}

// A result of 0 means either that no mDiscreteCount callback was given or that the parameter has
// no discrete values. ReadItems and ReadValues skip their length check in both cases;
// ReadActionAttributes tests the callback itself first, because there the two cases differ.
int32_t DiscreteCount(const ActionContext& inContext, int32_t inParamId)
{
    return inContext.mReading.mDiscreteCount ? inContext.mReading.mDiscreteCount(uint32_t(inParamId)) : 0;
}

// Appends exactly one entry to itemIds or throws, so the list ends up as long as the number of
// elements read and in their order. It serves both "item" and "multiple_item" elements.
void ReadActionItem(const xml_tools::Node& inItem, const std::string& inName, ControllerAction& ioAction)
{
    const xml_tools::Attribute* id = inItem.first_attribute("itemid");
    const xml_tools::Attribute* off = inItem.first_attribute("all_items_off");
    // The two null tests are equal when both attributes are present or both are missing, so one
    // comparison refuses both cases.
    if ((id == nullptr) == (off == nullptr))
        Fail(inName + ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)");
    if (off != nullptr)
    {
        if (xml_tools::AttributeValue(off) != "1")
            Fail(inName + ": noitem=1 is the only syntax enabled with attribute all_items_off");
        ioAction.itemIds.push_back(0);
        return;
    }
    uint64_t value = 0;
    if (!ReadUnsigned(xml_tools::AttributeValue(id), value))
        Fail(inName + ": Bad itemid: " + xml_tools::AttributeValue(id));
    // In itemIds a 0 already means that all items are off, so a written itemid of 0 could not be
    // told from it.
    if (uint32_t(value) == 0)
        Fail(inName + ": cannot have itemid=0. You must use all_items_off='1' (all others items are off)");
    ioAction.itemIds.push_back(int32_t(uint32_t(value)));
}

// Fills either itemId or itemIds, not both: with an "itemid" attribute the list stays empty, and
// with a list itemId keeps its default of -1, which marks the action as addressing the list. A
// kind that takes items must give one of these forms, and a kind in HasNoItems must give none.
void ReadItems(const xml_tools::Node& inNode, const ActionContext& inContext, ControllerAction& ioAction)
{
    const std::string& name = inContext.mDescription.name;
    const xml_tools::Attribute* itemId = inNode.first_attribute("itemid");
    const xml_tools::Node* list = inNode.first_node("item");
    const xml_tools::Node* multiple = inNode.first_node("multiple_item");
    // onParam and param only choose the wording of the errors below; they have no effect on what
    // is stored.
    const bool onParam = std::strcmp(inNode.name(), "param") == 0;
    const std::string param = xml_tools::AttributeValue(inNode.first_attribute("param"));
    if (HasNoItems(inContext.mKind))
    {
        if (itemId != nullptr || list != nullptr || multiple != nullptr)
            Fail(name + ": " + inContext.mType + " action can't have an itemid attribute or a list of items.'");
        return;
    }
    if (itemId != nullptr)
    {
        if (list != nullptr || multiple != nullptr)
            Fail(onParam ? name + ": action on param " + param + ": can't have an itemid attribute and a list of items'"
                         : name + ": action on init : can't have an itemid attribute and a list of items'");
        uint64_t value = 0;
        if (!ReadUnsigned(xml_tools::AttributeValue(itemId), value))
            Fail(name + ": Bad itemid: " + xml_tools::AttributeValue(itemId));
        ioAction.itemId = int32_t(uint32_t(value));
    }
    else if (list != nullptr)
    {
        for (const xml_tools::Node* item = list; item != nullptr; item = item->next_sibling("item"))
            ReadActionItem(*item, name, ioAction);
        // An "item" list holds one item per discrete value of the parameter, so a parameter with 4
        // values needs 4 items and a list of 3 throws. paramId must be set before this call; at
        // -1, as for init, close and control actions, or with an unknown count, any length passes.
        const int32_t count = ioAction.paramId != -1 ? DiscreteCount(inContext, ioAction.paramId) : 0;
        if (count > 0 && int32_t(ioAction.itemIds.size()) != count)
            Fail(name + ": nb items (" + std::to_string(ioAction.itemIds.size()) + ") MUST BE EQUAL to param nb items (" +
                 std::to_string(count) + ")");
    }
    else if (multiple != nullptr)
    {
        // The flag tells this list from an "item" list, since both fill itemIds. These entries are
        // not tied to the parameter's discrete values, so their number is not compared with it.
        ioAction.mUseMultipleItems = true;
        for (const xml_tools::Node* item = multiple; item != nullptr; item = item->next_sibling("multiple_item"))
            ReadActionItem(*item, name, ioAction);
    }
    else
        Fail(onParam ? name + ": action on param " + param + ": must have either an itemid attribute or a list of items'"
                     : name + ": action on init : must have either an itemid attribute or a list of items'");
}

// Reads the texts of a set_led_color_string action, one per discrete value. An element without
// "value" children returns at once and leaves values empty, which is not an error for any kind.
void ReadValues(const xml_tools::Node& inNode, const ActionContext& inContext, ControllerAction& ioAction)
{
    const xml_tools::Node* first = inNode.first_node("value");
    if (first == nullptr)
        return;
    const std::string& name = inContext.mDescription.name;
    if (inNode.first_attribute("param") == nullptr)
        Fail(name + ": action " + inContext.mType + " on param - missing parameter attribute.");
    if (inContext.mKind != ActionKind::kSetLedColorString)
        Fail(name + ": action " + inContext.mType + " don't support group values.");
    for (const xml_tools::Node* value = first; value != nullptr; value = value->next_sibling("value"))
    {
        const xml_tools::Attribute* string = value->first_attribute("string");
        if (string == nullptr)
            Fail(name + ": action " + inContext.mType + "value node only support string values for now.'");
        std::string text = xml_tools::AttributeValue(string);
        // The prefix decides how the text is stored: for "0x7F01" the part "7F01" goes through
        // HexTextToBytes, and any other text is kept as written. Only a lower-case x counts.
        // compare with a length of 2 also copes with texts shorter than that, which simply do not
        // match.
        if (text.compare(0, 2, "0x") == 0)
            text = HexTextToBytes(text.substr(2));
        ioAction.values.push_back(std::move(text));
    }
    // The same rule as for an "item" list: one text per discrete value, checked only when the
    // count is known and above 0.
    const int32_t count = ioAction.paramId != -1 ? DiscreteCount(inContext, ioAction.paramId) : 0;
    if (count > 0 && int32_t(ioAction.values.size()) != count)
        Fail(name + ": Param values nb items (" + std::to_string(ioAction.values.size()) +
             ") MUST BE EQUAL to param (id=" + std::to_string(uint32_t(ioAction.paramId)) +
             ", itemid=" + std::to_string(uint32_t(ioAction.itemId)) + ") nb items (" + std::to_string(count) + ")");
}

// Fills one action that the caller has already put into the description. The caller must set
// paramId first, because the discrete value checks use it, and may preset index and onlyIfChanged,
// which stay unless the element overrides them. When a check throws, the half-filled action
// remains in its container, so the description must not be used as complete after an exception.
void ReadActionAttributes(const xml_tools::Node& inNode, const ActionContext& inContext, ControllerAction& ioAction)
{
    const std::string& name = inContext.mDescription.name;
    ioAction.kind = inContext.mKind;
    ioAction.subCommandId = inContext.mSubCommand;
    ioAction.version = inContext.mVersion;

    if (const xml_tools::Attribute* on = inNode.first_attribute("onvalue"))
    {
        if (HasNoOnValue(inContext.mKind))
            Fail(name + ": " + inContext.mType + ": can't have 'onvalue' attribute.");
        int32_t value = 0;
        try
        {
            // With base 0 hexadecimal is accepted too: "0x7F" gives 127, the highest value that
            // passes, while "0x80" gives 128 and fails the range check.
            value = std::stoi(xml_tools::AttributeValue(on), nullptr, 0);
        }
        catch (const std::exception&)
        {
            Fail(name + ": Bad onvalue: " + xml_tools::AttributeValue(on));
        }
        // 0 to 127 is the range of one MIDI data byte. Keeping negatives out also leaves -1 free
        // to mean that there is no fixed value.
        if (value < 0 || value > 127)
            Fail(name + ": onvalue must be between 0 and 127.");
        ioAction.onValue = value;
    }
    else
        ioAction.onValue = -1;

    // A false value counts the same as a missing attribute, so none of the checks below apply to
    // it.
    if (const xml_tools::Attribute* discrete = inNode.first_attribute("senddiscreteval");
        discrete != nullptr && xml_tools::ParseBool(xml_tools::AttributeValue(discrete), "senddiscreteval", "senddiscreteval"))
    {
        if (HasNoOnValue(inContext.mKind))
            Fail(name + ": " + inContext.mType + ": can't have 'onvalue' attribute.");
        // This relies on onValue having been settled just above, where -1 stands for no attribute;
        // an "onvalue" of 0 therefore conflicts as well.
        if (ioAction.onValue >= 0)
            Fail(name + ": can't have both 'onvalue' and 'senddiscreteval'.");
        if (ioAction.paramId == -1)
            Fail(name + ": 'senddiscreteval' needs a param.");
        // Without the callback the number of values cannot be known, so discreteValueCount stays 0
        // and no error is raised. With it, a count of 0 means the parameter has no index to send.
        if (inContext.mReading.mDiscreteCount)
        {
            ioAction.discreteValueCount = DiscreteCount(inContext, ioAction.paramId);
            if (ioAction.discreteValueCount == 0)
                Fail(name + ": 'senddiscreteval' on param " + xml_tools::AttributeValue(inNode.first_attribute("param")) +
                     " which has no discrete values.");
        }
    }

    // A missing attribute leaves the field untouched, so the defaults of ControllerAction hold
    // (transmitFromOther is true), as does a value the caller has preset.
    const auto optionalBool = [&inNode](const char* inName, bool& ioField) {
        if (const xml_tools::Attribute* attribute = inNode.first_attribute(inName))
            ioField = xml_tools::ParseBool(xml_tools::AttributeValue(attribute), inName, inName);
    };
    // A shorthand that fixes all three sources at once. Naming any of them beside it is refused
    // even when the values would agree; a false "onlyfromcc" falls through to the separate
    // attributes.
    if (const xml_tools::Attribute* only = inNode.first_attribute("onlyfromcc");
        only != nullptr && xml_tools::ParseBool(xml_tools::AttributeValue(only), "onlyfromcc", "onlyfromcc"))
    {
        if (inNode.first_attribute("transmitfromcc") != nullptr || inNode.first_attribute("transmitfromrpn") != nullptr ||
            inNode.first_attribute("transmitfromother") != nullptr)
            Fail(name + ": onlyfromcc can't be used with transmitfromcc, transmitfromrpn or transmitfromother.");
        ioAction.transmitFromCC = true;
        ioAction.transmitFromRPN = false;
        ioAction.transmitFromOther = false;
    }
    else
    {
        optionalBool("transmitfromcc", ioAction.transmitFromCC);
        optionalBool("transmitfromrpn", ioAction.transmitFromRPN);
        optionalBool("transmitfromother", ioAction.transmitFromOther);
    }
    optionalBool("onlyifchanged", ioAction.onlyIfChanged);
    optionalBool("async", ioAction.async);

    // Items are read before values because the length error in ReadValues reports the itemId
    // stored here.
    ReadItems(inNode, inContext, ioAction);

    if (const xml_tools::Attribute* index = inNode.first_attribute("index"))
    {
        // Only an "index" written on this element reaches the check. A child of "actions" without
        // one keeps the index its group has preset.
        if (inContext.mKind != ActionKind::kSetProperty)
            Fail(name + ": action " + inContext.mType + " does not support 'index' attribute");
        ioAction.index = uint8_t(std::stoi(xml_tools::AttributeValue(index), nullptr, 10));
    }
    ReadValues(inNode, inContext, ioAction);
}

// The kind has to be known before the version, since it decides whether "version" is read at all
// and which versions have a sender.
ActionContext MakeContext(const xml_tools::Node& inNode, const ControllerFileReading& inReading,
                          const ControllerDescription& inDescription)
{
    int32_t sub = -1;
    const ActionKind kind = ReadActionType(inNode, inDescription, sub);
    const uint64_t version = ReadActionVersion(inNode, kind, inDescription);
    return ActionContext{inReading, inDescription, kind, sub, version, xml_tools::AttributeValue(inNode.first_attribute("type"))};
}

// Single actions and groups share paramActions, so a parameter bound once by "action" and again by
// "actions" is caught here too. emplace leaves an existing entry as it was. The returned reference
// stays valid when later actions are added, because std::unordered_map does not move its elements.
ControllerAction& InsertParamAction(ControllerDescription& ioDescription, uint32_t inId, const std::string& inTwice)
{
    const auto inserted = ioDescription.paramActions.emplace(inId, ControllerAction());
    if (!inserted.second)
        Fail(inTwice);
    inserted.first->second.paramId = int32_t(inId);
    return inserted.first->second;
}

// The first attribute found among "init", "on_close" and "param" decides where the action goes, in
// that order. Only the presence of "init" and "on_close" counts: init="0" still makes an init
// action.
void ReadSingleAction(const xml_tools::Node& inNode, const ControllerFileReading& inReading,
                      ControllerDescription& ioDescription)
{
    const ActionContext context = MakeContext(inNode, inReading, ioDescription);
    const std::string& name = ioDescription.name;
    if (inNode.first_attribute("init") != nullptr)
    {
        if (context.mKind == ActionKind::kLcd || context.mKind == ActionKind::kSoftConnect)
            Fail(name + ": lcd or soft_connect action can't be done at init.");
        // The action is filled in place through back(). Such a reference must not be kept past the
        // next emplace_back, which may move the vector's elements.
        ioDescription.initActions.emplace_back();
        ReadActionAttributes(inNode, context, ioDescription.initActions.back());
    }
    else if (inNode.first_attribute("on_close") != nullptr)
    {
        ioDescription.closeActions.emplace_back();
        ReadActionAttributes(inNode, context, ioDescription.closeActions.back());
    }
    else if (inNode.first_attribute("param") != nullptr)
    {
        const uint32_t id = ReadActionParamId(inNode, context);
        ControllerAction& action = InsertParamAction(
            ioDescription, id, name + ": param " + xml_tools::AttributeValue(inNode.first_attribute("param")) + " has been assigned twice.");
        ReadActionAttributes(inNode, context, action);
    }
    else
        Fail("  " + name +
             ": single action node requires \"init\" \"on_close\" or \"param\" attribute.\n  Did you mean \"actions\" "
             "instead of \"action\" ?\n");
}

// Kind, sub command and version are read once from the group and shared by its children. The
// children are taken by element name, not in document order: first "param", then "control", "init"
// and "on_close".
void ReadActionGroup(const xml_tools::Node& inNode, const ControllerFileReading& inReading,
                     ControllerDescription& ioDescription)
{
    ActionContext context = MakeContext(inNode, inReading, ioDescription);
    const std::string& name = ioDescription.name;
    const xml_tools::Attribute* indexAttribute = inNode.first_attribute("index");
    // A group without "index" gives 255 to its param and control actions, whereas a single action
    // without one keeps the default of 0.
    const uint8_t index = indexAttribute == nullptr ? 255 : uint8_t(std::stoi(xml_tools::AttributeValue(indexAttribute), nullptr, 10));
    if (inNode.first_attribute("init") != nullptr || inNode.first_attribute("param") != nullptr ||
        inNode.first_attribute("on_close") != nullptr)
        Fail("  " + name +
             ": actions node can't have \"init\" \"on_close\" or \"param\" attribute (must be child nodes).\n  Did "
             "you mean \"action\" instead of \"actions\" ?\n");
    // The children carry no "type": their messages name none.
    context.mType.clear();
    for (const xml_tools::Node* child = inNode.first_node("param"); child != nullptr; child = child->next_sibling("param"))
    {
        // The parameter is resolved and inserted before its attributes are read, so paramId is in
        // place when the discrete value checks need it.
        const uint32_t id = ReadActionParamId(*child, context);
        ControllerAction& action = InsertParamAction(ioDescription, id,
                                                     name + ": paramid " + std::to_string(int32_t(id)) +
                                                         " have been assigned two times.");
        action.index = index;
        ReadActionAttributes(*child, context, action);
    }
    for (const xml_tools::Node* child = inNode.first_node("control"); child != nullptr;
         child = child->next_sibling("control"))
    {
        const xml_tools::Attribute* control = RequiredAttribute(*child, "control");
        // The control number may be an arithmetic expression. The map of variables is empty, so it
        // has to be made of numbers alone, and the cast drops any fraction: a result of 20.7
        // becomes 20.
        const int32_t number = int32_t(ArithmeticExpression::Evaluate(xml_tools::AttributeValue(control), std::map<std::string, double>()));
        // Control numbers are unique over all groups of the description, not just within this one.
        const auto inserted = ioDescription.controlActions.emplace(number, ControllerAction());
        if (!inserted.second)
            Fail(name + ": cc " + std::to_string(number) + " has been assigned twice.");
        ControllerAction& action = inserted.first->second;
        action.index = index;
        action.paramId = -1;
        action.cc = number;
        // Control actions are sent only on a change unless the child says otherwise. This must
        // stay ahead of ReadActionAttributes, which overwrites the field when the child has its
        // own "onlyifchanged".
        action.onlyIfChanged = true;
        ReadActionAttributes(*child, context, action);
    }
    // One test before the loop is enough because the kind belongs to the whole group; it throws
    // before any init child has been added.
    if (inNode.first_node("init") != nullptr &&
        (context.mKind == ActionKind::kLcd || context.mKind == ActionKind::kSoftConnect))
        Fail(name + ": lcd, display_value or soft_connect action can't be done at init.");
    for (const xml_tools::Node* child = inNode.first_node("init"); child != nullptr; child = child->next_sibling("init"))
    {
        ioDescription.initActions.emplace_back();
        ReadActionAttributes(*child, context, ioDescription.initActions.back());
    }
    for (const xml_tools::Node* child = inNode.first_node("on_close"); child != nullptr;
         child = child->next_sibling("on_close"))
    {
        ioDescription.closeActions.emplace_back();
        ReadActionAttributes(*child, context, ioDescription.closeActions.back());
    }
}
} // namespace

// The inverse of the search in ReadActionType. The bound check is needed because the enum type can
// hold numbers beyond its last name; the result is then an empty text, not a null pointer.
const char* ActionKindName(ActionKind inKind)
{
    const auto index = size_t(inKind);
    return index < kKindNames.size() ? kKindNames[index] : "";
}

// All "action" elements are read before any "actions" element, wherever they stand in the file.
// initActions and closeActions therefore hold the single actions first and then those of the
// groups, each in document order.
void ReadControllerActions(const xml_tools::Node& inController, const ControllerFileReading& inReading,
                           ControllerDescription& ioDescription)
{
    for (const xml_tools::Node* node = inController.first_node("action"); node != nullptr;
         node = node->next_sibling("action"))
        ReadSingleAction(*node, inReading, ioDescription);
    for (const xml_tools::Node* node = inController.first_node("actions"); node != nullptr;
         node = node->next_sibling("actions"))
        ReadActionGroup(*node, inReading, ioDescription);
    // Bits add up over all "flags" elements: display_values and lock_in_category set to true give
    // 1 + 8 = 9. A missing attribute leaves its bit alone.
    for (const xml_tools::Node* node = inController.first_node("flags"); node != nullptr;
         node = node->next_sibling("flags"))
        for (const auto& [attributeName, bit] : kFlagAttributes)
            if (const xml_tools::Attribute* attribute = node->first_attribute(attributeName))
            {
                // A false value clears the bit, so a later "flags" element can undo an earlier
                // one: with only lock_in_category set, flags goes from 8 back to 0.
                if (xml_tools::ParseBool(xml_tools::AttributeValue(attribute), attributeName, attributeName))
                    ioDescription.flags |= bit;
                else
                    ioDescription.flags &= ~bit;
            }
}

} // namespace Corvane::VodizivUdo
