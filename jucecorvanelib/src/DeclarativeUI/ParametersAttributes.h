#pragma once
// The parameters a widget's XML node names: "param", a "multi-param" template over an index
// range, "multiple_params" children (also from the node's predefined style and from nested
// "params" groups), and the tooltip switches. The widget factory reads them into one
// SParameterAttribute and hands it to the widget, whose IViewControlled binds the ids.
// Parameter names become ids through the build context's resolver; attribute texts go through
// its string constants first.
// Threads: the thread that runs the build (the message thread).

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
struct ParamListDescription;
}

struct SParameterAttribute
{
    std::string mName;
    int32_t mParamId = -1;
    bool mInternal = false;
    std::vector<uint32_t> mParamIds;
    std::vector<std::string> mParamNames;
    bool mTooltip = true;
    int32_t mTooltipPopup = 2;   // 1 true, 0 false, 2 not given
    bool mTooltipDescription = true;
    DeclarativeUI::IParameterControllerGenerator* mGenerator = nullptr;
};

struct ParamNameAndId
{
    std::string mName;
    int32_t mParamId = -1;
    bool mInternal = false;
};

namespace ParametersAttributes
{

// The element's "param" and multiple-parameter nodes as the parameter list of a widget whose
// roles are inSupportedNames (IViewControlledWithParamList).
// The parameters already read as the parameter list of a widget whose roles are inSupportedNames,
// bound through the record's generator.
DeclarativeUI::ParamListDescription ParamListDescriptionOf(const SParameterAttribute& inParams,
                                                           std::vector<std::string> inSupportedNames);
DeclarativeUI::ParamListDescription ReadParamListDescription(const rapidxml::xml_node<char>* inNode,
                                                             const std::string& inComponentName, SShared& ioShared,
                                                             std::vector<std::string> inSupportedNames);
// Every caller names the attribute "param".
SParameterAttribute ReadParamAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                                        SShared& ioShared, const char* inAttributeName, size_t inAttributeNameLength);
// The ids of the record's list, else its single parameter (an internal one too, whose id reads
// negative as a signed number), else none.
std::vector<uint32_t> ListedParamIds(const SParameterAttribute& inAttributes);
// The resolved name of the attribute and its id; CException "No parameter attribute for node
// <component>" without the attribute.
ParamNameAndId GetParamNode(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                            const rapidxml::xml_attribute<char>* inAttribute, SShared& ioShared);
// The resolver's id; for a name it does not know, CException "Param id not found <name>" when the
// build is strict, else the name read as a decimal number, else -1.
int32_t GetParamIdFromName(const std::string& inComponentName, SShared& ioShared, const std::string& inParamName,
                           bool& ioInternal);

} // namespace ParametersAttributes

// Appends the node's "multiple_params" entries (its style's first, then its own, nested
// "params" groups read the same way). A titled entry replaces the style's entry of that title.
void AddMultipleParameterNodes(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                               SShared& ioShared, std::vector<uint32_t>& ioIds, std::vector<std::string>& ioNames);

} // namespace Corvane::JuceCorvaneLib
