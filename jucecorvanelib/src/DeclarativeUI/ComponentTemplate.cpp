/*
 * Turns "templates" elements into table records and builds instances by lending the build's
 * constant tables to a body walk. Parsing stores raw pointers to body elements and typed attribute
 * lists, which inheriting templates copy with new defaults. Instantiate gathers the instance's
 * values, writes them as double, string or colour constants, lets the caller walk the body, then
 * erases them and puts back what they hid. The shared mInsideTemplateInstance flag decides whether
 * a name clash is an error or a temporary replacement, so its timing around the apply step
 * matters.
 */
#include "jucecorvanelib/src/DeclarativeUI/ComponentTemplate.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr const char* kInstancePrefix = "template:";

using XMLUtils::NameOf;

// String constants are resolved in the required texts as well, so a template's id, type or name
// may be composed from constants already defined at that point.
std::string RequiredResolved(const XmlNode& inNode, std::string_view inName, const SShared& inShared)
{
    return inShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute(inName, &inNode, nullptr)));
}

TemplateAttributeType ParseType(const std::string& inType)
{
    static const std::map<std::string, TemplateAttributeType, std::less<>> kTypes{
        {"double", TemplateAttributeType::Double},
        {"string", TemplateAttributeType::String},
        {"color", TemplateAttributeType::Color},
        {"index", TemplateAttributeType::Index}};
    // The lookup is case-sensitive, so "Double" is rejected.
    const auto found = kTypes.find(inType);
    if (found == kTypes.end())
        throw CException("<attribute>: type " + inType + " is not supported. Supported types: 'double', 'string', "
                                                         "'color'",
                         __FILE__, __LINE__);
    return found->second;
}

// The key of a template attribute among the string constants: the name itself in macro mode,
// "${name}" otherwise, so that the body refers to it the same way in both modes.
std::string StringKey(const std::string& inName, const SShared& inShared)
{
    // For an attribute "label" the key is label in macro mode and ${label} otherwise. Apply and
    // remove both build the key here, so mMacroMode must not change while an instance's body is
    // being built, or the erase would miss its entry.
    return inShared.mMacroMode ? inName : "${" + inName + "}";
}

// Defines the constant; an existing one is an error outside an instance body and is saved and
// replaced inside one.
template <class Table, class Value>
void SetInstanceConstant(Table& ioTable, const std::string& inKey, Value inValue, bool inInsideInstance,
                         ComponentTemplate::Instance& ioInstance)
{
    const auto found = ioTable.find(inKey);
    if (found != ioTable.end())
    {
        // At the outermost level a clash may come from a constant of the description as well as
        // from a twice-declared attribute; both stop the build.
        if (!inInsideInstance)
            throw CException(std::string(kInstancePrefix) + ": attribute " + inKey +
                                 " is already defined in the map, probably declared twice in the definition node",
                             __FILE__, __LINE__);
        // The old value is copied before the assignment below overwrites it. Its type selects the
        // variant alternative, which later tells RemoveAttributes the table it belongs to.
        ioInstance.mSaved.push_back({inKey, found->second});
    }
    ioTable[inKey] = std::move(inValue);
}

void ParseOneTemplate(const XmlNode& inTemplate, const XmlNode& inTemplates, SShared& ioShared,
                      ComponentTemplateMap& ioTemplates)
{
    const std::string id = RequiredResolved(inTemplate, "id", ioShared);
    ComponentTemplate record;
    // The record keeps raw pointers into the parsed document, so that document must outlive the
    // table.
    record.mTemplatesNode = &inTemplates;
    std::string key = id;
    const size_t colon = id.find(':');
    // The first colon splits the id: "bigKnob:knob" is stored under "bigKnob" and inherits from
    // "knob". The base has to be in the table already, so it must be defined before the templates
    // that inherit from it.
    if (colon != std::string::npos)
    {
        key = id.substr(0, colon);
        const std::string base = id.substr(colon + 1);
        const auto found = ioTemplates.find(base);
        if (found == ioTemplates.end())
            throw CException("template: trying to inherit from undefined template \"" + base + "\"", __FILE__,
                             __LINE__);
        // The body element is shared with the base while the attribute list is a copy, so changing
        // defaults here leaves the base as it was.
        record.mBody = found->second.mBody;
        record.mAttributes = found->second.mAttributes;
        // The style's values go in first and the element's own attributes second, so an attribute
        // written on the template wins over its style.
        if (const XmlNode* style = GetStyleNode(ioShared, inTemplate.first_attribute("predefined-style")))
            ComponentTemplate::InheritDefaults(record.mAttributes, *style);
        ComponentTemplate::InheritDefaults(record.mAttributes, inTemplate);
        // Any child node counts, "attribute" elements included: an inheriting template can change
        // defaults but cannot declare new attributes.
        if (inTemplate.first_node() != nullptr)
            throw CException("Template: defining extra XML nodes is not supported when inheriting from a base "
                             "template.",
                             __FILE__, __LINE__);
    }
    else
    {
        // The body is the template element itself, so its "attribute" declarations are among the
        // body's children and the walker has to pass over them.
        record.mBody = &inTemplate;
        for (const XmlNode* child = inTemplate.first_node("attribute"); child != nullptr;
             child = child->next_sibling("attribute"))
        {
            TemplateAttribute attribute;
            attribute.mType = ParseType(RequiredResolved(*child, "type", ioShared));
            attribute.mName = RequiredResolved(*child, "name", ioShared);
            // The name is reserved: on an instance it selects a style, and EnterAttributes skips
            // it, so a value for it could not arrive.
            if (attribute.mName == "predefined-style")
                throw CException("Template: attribute name '" + attribute.mName + "' is not allowed.", __FILE__,
                                 __LINE__);
            attribute.mDefault = XMLUtils::GetResolvedStringAttribute(ioShared, "default", child, nullptr, {});
            record.mAttributes.push_back(std::move(attribute));
        }
    }
    // A repeated id is still parsed in full before emplace drops it, so an error in the second
    // definition stops the build even though its content would not be used.
    ioTemplates.emplace(key, std::move(record));
}

void EnterAttributes(const XmlNode& inNode, ComponentTemplate::Instance& ioInstance)
{
    for (const auto* attribute = inNode.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view name = NameOf(*attribute);
        if (name == "id" || name == "predefined-style")
            continue;
        const std::string_view value = XMLUtils::AttributeText(attribute);
        // An attribute written with an empty value is an error and does not fall back to the
        // default; to get the default, the instance leaves the attribute out.
        if (value.empty())
            throw CException(std::string(kInstancePrefix) + ": attribute has no value", __FILE__, __LINE__);
        // Assignment replaces an earlier value of the same name, which is what lets a later call
        // override an earlier one. Key and value are views, so the element's text must stay in
        // place while the instance is in use.
        ioInstance.mAttributes[name] = value;
    }
}
} // namespace

void ComponentTemplate::ParseTemplate(const XmlNode& inTemplates, SShared& ioShared,
                                      ComponentTemplateMap& ioTemplates,
                                      const std::function<void(const XmlNode&)>& inLoadTemplateFile)
{
    // Children are handled in document order, which decides the bases a later template can inherit
    // from. Text or comment nodes that the parser kept end in the error branch too.
    for (const XmlNode* child = inTemplates.first_node(); child != nullptr; child = child->next_sibling())
    {
        const bool isElement = child->type() == rapidxml::node_element;
        if (isElement && NameOf(*child) == "template-xml-file")
            inLoadTemplateFile(*child);
        else if (isElement && NameOf(*child) == "template")
            ParseOneTemplate(*child, inTemplates, ioShared, ioTemplates);
        else
            throw CException("templates can only have template children", __FILE__, __LINE__);
    }
}

void ComponentTemplate::InheritDefaults(std::vector<TemplateAttribute>& ioAttributes, const XmlNode& inElement)
{
    for (const auto* attribute = inElement.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view name = NameOf(*attribute);
        // These three are passed over silently, whereas other undeclared names are logged below.
        if (name == "id" || name == "predefined-style" || name == "title")
            continue;
        bool declared = false;
        for (TemplateAttribute& candidate : ioAttributes)
            if (candidate.mName == name)
            {
                // The text is stored unresolved; constants in it are looked up when an instance
                // applies it. An empty text takes the default away from a double, colour or index
                // attribute, so instances must then supply a value.
                candidate.mDefault = std::string(XMLUtils::AttributeText(attribute));
                declared = true;
            }
        if (!declared)
            CLOG("gui", CLog::kWarning, "Inherited template defines an attribute \"", name,
                 "\" but this attribute is not defined in the base template.");
    }
}

void ComponentTemplate::CollectInstanceAttributes(Instance& ioInstance, const XmlNode& inElement,
                                                  const SShared& inShared)
{
    ioInstance.mAttributes.clear();
    // The style is entered before the element, so a value written on the instance replaces the
    // style's value for the same name.
    if (const XmlNode* style = GetStyleNode(inShared, inElement.first_attribute("predefined-style")))
        EnterAttributes(*style, ioInstance);
    EnterAttributes(inElement, ioInstance);
}

void ComponentTemplate::ApplyAttributes(Instance& ioInstance, SShared& ioShared,
                                        const std::vector<TemplateAttribute>& inAttributes)
{
    const bool inside = ioShared.mInsideTemplateInstance;
    // Attributes are applied in declaration order, so an index expression can use numbers declared
    // before it: with a double n of 3, an index given as "n+1" becomes 4.
    for (const TemplateAttribute& attribute : inAttributes)
    {
        std::string value;
        // The instance's value comes first, then the default. An empty default is a valid empty
        // text for a string, but means "no default" for the other types, which need something to
        // evaluate.
        if (const auto given = ioInstance.mAttributes.find(attribute.mName); given != ioInstance.mAttributes.end())
            value = std::string(given->second);
        else if (attribute.mType == TemplateAttributeType::String || !attribute.mDefault.empty())
            value = attribute.mDefault;
        else
            throw CException(std::string(kInstancePrefix) + ": attribute " + attribute.mName +
                                 " must be defined or have a default value",
                             __FILE__, __LINE__);

        switch (attribute.mType)
        {
        case TemplateAttributeType::Double:
            SetInstanceConstant(ioShared.mDoubleConstants, attribute.mName,
                                XMLUtils::GetDoubleConstantValue(ioShared, value), inside, ioInstance);
            break;
        case TemplateAttributeType::String:
            SetInstanceConstant(ioShared.mStringConstants, StringKey(attribute.mName, ioShared),
                                   ioShared.ResolveText(value), inside, ioInstance);
            break;
        case TemplateAttributeType::Color:
            SetInstanceConstant(ioShared.mColourConstants, attribute.mName,
                                   uint32_t(AColour::GetColourFromString(ioShared, value).getARGB()), inside,
                                   ioInstance);
            break;
        case TemplateAttributeType::Index:
        {
            // The expression is evaluated before the constant of the same name is replaced. Inside
            // an outer instance where i is 2, an inner i="i+1" therefore gives 3, and the saved 2
            // returns when the inner instance ends.
            const int64_t index = XMLUtils::ConvertNumber<int64_t>(
                VodizivUdo::ArithmeticExpression::Evaluate(value, ioShared.mDoubleConstants));
            SetInstanceConstant(ioShared.mDoubleConstants, attribute.mName, double(index), inside, ioInstance);
            // The text comes from the integer, so 4 reads "4" in the body and not "4.000000". A
            // clash inside another instance saves two entries here, one number and one text.
            SetInstanceConstant(ioShared.mStringConstants, StringKey(attribute.mName, ioShared),
                                   std::to_string(index), inside, ioInstance);
            break;
        }
        }
    }
}

void ComponentTemplate::RemoveAttributes(Instance& ioInstance, SShared& ioShared,
                                         const std::vector<TemplateAttribute>& inAttributes)
{
    // All the instance's constants are erased before anything is restored, because emplace does
    // not overwrite: a constant still in place would keep the instance's value.
    for (const TemplateAttribute& attribute : inAttributes)
    {
        const bool isIndex = attribute.mType == TemplateAttributeType::Index;
        if (attribute.mType == TemplateAttributeType::Double || isIndex)
            ioShared.mDoubleConstants.erase(attribute.mName);
        if (attribute.mType == TemplateAttributeType::String || isIndex)
            ioShared.mStringConstants.erase(StringKey(attribute.mName, ioShared));
        if (attribute.mType == TemplateAttributeType::Color)
            ioShared.mColourConstants.erase(attribute.mName);
    }
    // The first saved value of a name is the one from before the instance.
    for (const Instance::Saved& saved : ioInstance.mSaved)
    {
        // The stored alternative identifies the table: double for numbers, string for texts, the
        // remaining uint32_t for colours. If a name was saved twice, the later entry holds the
        // instance's own value and emplace ignores it.
        if (const double* number = std::get_if<double>(&saved.mValue))
            ioShared.mDoubleConstants.emplace(saved.mName, *number);
        else if (const std::string* text = std::get_if<std::string>(&saved.mValue))
            ioShared.mStringConstants.emplace(saved.mName, *text);
        else
            ioShared.mColourConstants.emplace(saved.mName, std::get<uint32_t>(saved.mValue));
    }
    ioInstance.mSaved.clear();
}

bool ComponentTemplate::Instantiate(const ComponentTemplateMap& inTemplates, const XmlNode& inInstance,
                                    const std::string& inId, SShared& ioShared,
                                    const std::function<void(const XmlNode&)>& inWalkBody)
{
    const auto found = inTemplates.find(inId);
    // Nothing has been changed yet at this point, so the caller can go on to treat the element
    // differently.
    if (found == inTemplates.end())
        return false;
    const ComponentTemplate& instanceOf = found->second;
    // The state is local to the call, so nested instances each keep their own saved constants and
    // unwind from the innermost outwards.
    Instance instance;
    CollectInstanceAttributes(instance, inInstance, ioShared);
    ApplyAttributes(instance, ioShared, instanceOf.mAttributes);
    // The flag is raised after ApplyAttributes, which must see the surrounding state: raised
    // earlier, a clash at the outermost level would be replaced silently. The previous value is
    // restored instead of false, since the instance may itself stand in another one's body.
    const bool inside = ioShared.mInsideTemplateInstance;
    ioShared.mInsideTemplateInstance = true;
    inWalkBody(*instanceOf.mBody);
    ioShared.mInsideTemplateInstance = inside;
    RemoveAttributes(instance, ioShared, instanceOf.mAttributes);
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
