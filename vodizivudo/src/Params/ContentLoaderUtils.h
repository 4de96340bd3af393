#pragma once
// Small readers shared by the content loader's source files.

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/Params/ContentLoader.h"

#include <string>
#include <string_view>

namespace Corvane::VodizivUdo::LoaderUtils
{

inline std::string_view Name(const XmlNode& inNode)
{
    return {inNode.name(), inNode.name_size()};
}

inline std::string_view Value(const XmlAttribute& inAttribute)
{
    return {inAttribute.value(), inAttribute.value_size()};
}

inline std::string ValueString(const XmlAttribute& inAttribute)
{
    return std::string(Value(inAttribute));
}

inline const XmlAttribute* Find(const XmlNode& inNode, std::string_view inName)
{
    return inNode.first_attribute(inName.data(), inName.size());
}

// The attribute, or a CException "Attribute (<name>) required not defined" naming the caller.
const XmlAttribute& Require(const XmlNode& inNode, std::string_view inName, const char* inFile, int inLine,
                            std::string_view inContext = {});

// First child element of that name (any element for an empty name), and the next sibling.
const XmlNode* FirstChild(const XmlNode& inNode, std::string_view inName = {});
const XmlNode* NextSibling(const XmlNode& inNode, std::string_view inName = {});
size_t CountChildren(const XmlNode& inNode);

// An arithmetic expression truncated toward zero; a value that is not a finite 32-bit integer
// is refused with a CException naming the text.
int32_t EvaluateInt(std::string_view inText, const NumericConstants& inConstants);

// Leading decimal integer, 0 when there is none (atoi).
int32_t WholeNumber(std::string_view inText);
// Leading decimal integer; std::invalid_argument when there is none (stoi).
int32_t Integer(std::string_view inText);
// Leading decimal number, 0 when there is none (atof).
double DecimalNumber(std::string_view inText);

// Saves the current file path and the include stack entry for the time an included file is
// read.
class IncludeScope
{
public:
    IncludeScope(ContentLoader::SPredefinedInfo& ioInfo, const std::string& inCanonicalPath);
    ~IncludeScope();
    IncludeScope(const IncludeScope&) = delete;
    IncludeScope& operator=(const IncludeScope&) = delete;

private:
    ContentLoader::SPredefinedInfo& mInfo;
    std::string mSavedPath;
};

} // namespace Corvane::VodizivUdo::LoaderUtils

#define LOADER_THROW(message) throw ::Corvane::CException((message), __FILE__, __LINE__)
#define LOADER_REQUIRE(node, name, ...) ::Corvane::VodizivUdo::LoaderUtils::Require((node), (name), __FILE__, __LINE__, ##__VA_ARGS__)
