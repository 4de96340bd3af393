/*
 * Gives the content loader its shared XML reading steps: looking up attributes, stepping over
 * child elements and turning text into numbers. FirstChild and NextSibling pass over nodes that
 * are not elements and end with null, so together they drive a loop, as in CountChildren.
 * IncludeScope changes the shared SPredefinedInfo when built and puts it back when destroyed, so
 * nested scopes must end in reverse order.
 */
#include "vodizivudo/src/Params/ContentLoaderUtils.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::VodizivUdo::LoaderUtils
{

const XmlAttribute& Require(const XmlNode& inNode, std::string_view inName, const char* inFile, int inLine,
                            std::string_view inContext)
{
    const XmlAttribute* attribute = Find(inNode, inName);
    // The dereference below depends on this check not returning when the attribute is missing.
    XMLUtils::CheckRequiredAttribute(attribute, inFile, inLine, inName, inContext);
    return *attribute;
}

const XmlNode* FirstChild(const XmlNode& inNode, std::string_view inName)
{
    for (const XmlNode* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && (inName.empty() || Name(*child) == inName))
            return child;
    return nullptr;
}

const XmlNode* NextSibling(const XmlNode& inNode, std::string_view inName)
{
    for (const XmlNode* sibling = inNode.next_sibling(); sibling != nullptr; sibling = sibling->next_sibling())
        if (sibling->type() == rapidxml::node_element && (inName.empty() || Name(*sibling) == inName))
            return sibling;
    return nullptr;
}

size_t CountChildren(const XmlNode& inNode)
{
    size_t count = 0;
    for (const XmlNode* child = FirstChild(inNode); child != nullptr; child = NextSibling(*child))
        ++count;
    return count;
}

int32_t EvaluateInt(std::string_view inText, const NumericConstants& inConstants)
{
    const double value = ArithmeticExpression::Evaluate(inText, inConstants);
    // Truncating a value outside the 32-bit range is undefined: refuse it instead.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0)
        LOADER_THROW("Value out of range for an integer: " + std::string(inText));
    // The cast drops the fraction, which is why the lower bound sits one below the smallest
    // integer: -2147483648.5 passes and becomes -2147483648.
    return static_cast<int32_t>(value);
}

int32_t WholeNumber(std::string_view inText)
{
    return std::atoi(std::string(inText).c_str());
}

int32_t Integer(std::string_view inText)
{
    return std::stoi(std::string(inText));
}

double DecimalNumber(std::string_view inText)
{
    return std::atof(std::string(inText).c_str());
}

IncludeScope::IncludeScope(ContentLoader::SPredefinedInfo& ioInfo, const std::string& inCanonicalPath)
    : mInfo(ioInfo), mSavedPath(ioInfo.mCurrentFilePath)
{
    mInfo.mCurrentFilePath = inCanonicalPath;
    mInfo.mIncludeStack.push_back(inCanonicalPath);
}

IncludeScope::~IncludeScope()
{
    // Also runs when an exception leaves the included file, so the path and the stack still match
    // the including file.
    mInfo.mIncludeStack.pop_back();
    mInfo.mCurrentFilePath = mSavedPath;
}

} // namespace Corvane::VodizivUdo::LoaderUtils
