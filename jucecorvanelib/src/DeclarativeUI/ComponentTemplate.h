#pragma once
// Component templates: a piece of the GUI description written once, with typed attributes and
// defaults, and built in the place of every element named "template:" + its id. While an
// instance's body is built, each declared attribute is a constant of the build with the
// instance's value or its default; a template may inherit another one's body and change its
// defaults ("id" of the form "new:base").
//
// The builder owns the table of templates and walks instances in this order: collect the
// instance's attributes, apply them, set the build's template-instance flag (saving it), walk the
// body's children except "attribute" elements, restore the flag, remove the attributes.
// Errors throw CException. Threads: the thread that builds the view.

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

enum class TemplateAttributeType
{
    Double,
    String,
    Color,
    Index   // both a double and a string constant, the value truncated to an integer
};

struct TemplateAttribute
{
    std::string mName;
    std::string mDefault;
    TemplateAttributeType mType = TemplateAttributeType::String;
};

class ComponentTemplate;
using ComponentTemplateMap = std::unordered_map<std::string, ComponentTemplate>;
using XmlNode = rapidxml::xml_node<char>;

class ComponentTemplate
{
public:
    // The state of one instance while its body is built.
    struct Instance
    {
        // The instance's attribute values (views into the description), its style's first.
        std::map<std::string_view, std::string_view> mAttributes;
        // Constants the instance replaced (only inside another instance's body), in order.
        struct Saved
        {
            std::string mName;
            std::variant<double, std::string, uint32_t> mValue;
        };
        std::vector<Saved> mSaved;
    };

    // Reads the "template" children of a "templates" element into the table (a second definition
    // of an id is ignored); a "template-xml-file" child goes to inLoadTemplateFile.
    static void ParseTemplate(const XmlNode& inTemplates, SShared& ioShared, ComponentTemplateMap& ioTemplates,
                              const std::function<void(const XmlNode&)>& inLoadTemplateFile);
    // The element's attributes (except "id", "predefined-style" and "title") become the defaults
    // of the declared attributes of the same name; others are logged and ignored.
    static void InheritDefaults(std::vector<TemplateAttribute>& ioAttributes, const XmlNode& inElement);
    static void CollectInstanceAttributes(Instance& ioInstance, const XmlNode& inElement, const SShared& inShared);
    static void ApplyAttributes(Instance& ioInstance, SShared& ioShared,
                                const std::vector<TemplateAttribute>& inAttributes);
    static void RemoveAttributes(Instance& ioInstance, SShared& ioShared,
                                 const std::vector<TemplateAttribute>& inAttributes);
    // Walks the body of the instance of the template inId in the table, as described above;
    // false (nothing walked) when the table has no template of that id.
    static bool Instantiate(const ComponentTemplateMap& inTemplates, const XmlNode& inInstance,
                            const std::string& inId, SShared& ioShared,
                            const std::function<void(const XmlNode&)>& inWalkBody);

    // The element whose children are built for every instance.
    const XmlNode* mBody = nullptr;
    std::vector<TemplateAttribute> mAttributes;
    // The "templates" element the template was read from.
    const XmlNode* mTemplatesNode = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
