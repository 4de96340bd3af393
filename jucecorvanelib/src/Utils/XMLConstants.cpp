// The constants of a declarative build: adding them, giving existing string constants new values,
// and reading them.
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"

namespace XMLUtils
{

namespace
{
std::string Resolve(std::string_view inText, const Corvane::StringConstants& inConstants, bool inMacroMode)
{
    return inMacroMode ? Corvane::ResolveStringMacros(inText, inConstants)
                       : Corvane::ApplyStringConstants(inText, inConstants);
}
} // namespace

// With inKeepExisting a name already present keeps its old value and the new one is dropped;
// without it a duplicate throws.
void SetStringConstant(BasicShared& ioShared, const std::string& inName, const std::string& inValue,
                       bool inKeepExisting)
{
    // The check works both ways: with "Volume" present, adding "Vol" throws, and so does the
    // reverse. inKeepExisting doesn't lift it.
    if (!ioShared.mMacroMode)
        // Names are replaced inside texts: one that holds another would be replaced ambiguously.
        for (const auto& [name, value] : ioShared.mStringConstants)
            if (name.find(inName) != std::string::npos || inName.find(name) != std::string::npos)
            {
                if (name != inName)
                    throw Corvane::CException("Conflict in constant names (one is a substring of the other): " +
                                                  inName + " vs " + name + " ",
                                              __FILE__, __LINE__);
                // Meeting the same name ends the search without a throw; the emplace below decides
                // whether the duplicate is accepted.
                break;
            }
    if (!ioShared.mStringConstants.emplace(inName, inValue).second && !inKeepExisting)
        throw Corvane::CException("String constant " + inName + " already exists !", __FILE__, __LINE__);
}

bool SetColourConstant(BasicShared& ioShared, const std::string& inName, uint32_t inArgb, bool inKeepExisting)
{
    const bool added = ioShared.mColourConstants.emplace(inName, inArgb).second;
    if (!added && !inKeepExisting)
        throw Corvane::CException("Color constant " + inName + " already exists !", __FILE__, __LINE__);
    // True only when the name is new, so a caller that keeps existing colours can tell whether its
    // own value was taken.
    return added;
}

void SetDoubleConstant(BasicShared& ioShared, const std::string& inName, double inValue, bool inKeepExisting)
{
    if (!ioShared.mDoubleConstants.emplace(inName, inValue).second && !inKeepExisting)
        throw Corvane::CException("Double constant " + inName + " already exists !", __FILE__, __LINE__);
}

// Changes only constants that exist: an unknown name throws instead of being added.
void ReplaceConstant(const std::string& inName, std::string_view inText, Corvane::StringConstants& ioConstants,
                     bool inMacroMode)
{
    const auto found = ioConstants.find(inName);
    if (found == ioConstants.end())
        throw Corvane::CException("Constant " + inName + " has not been defined in string constants", __FILE__,
                                  __LINE__);
    // The text is resolved before the assignment, so it still sees the constant's own old value.
    found->second = Resolve(inText, ioConstants, inMacroMode);
}

void ReplaceConstants(const std::map<std::string, std::string>& inValues, Corvane::StringConstants& ioConstants,
                      bool inMacroMode)
{
    // Runs in name order, each value stored before the next is resolved: with "a" and "b", the
    // text of "b" sees the new "a", but the text of "a" sees the old "b".
    for (const auto& [name, text] : inValues)
        ReplaceConstant(name, text, ioConstants, inMacroMode);
}

// A missing name throws, so an empty result means that the constant itself is empty.
std::string GetConstStringAlias(const BasicShared& inShared, const std::string& inName)
{
    const auto found = inShared.mStringConstants.find(inName);
    if (found == inShared.mStringConstants.end())
        throw Corvane::CException("String constant is missing : " + inName, "GetConstStringAlias", __LINE__);
    return found->second;
}

double GetDoubleConstantValue(const BasicShared& inShared, std::string_view inText)
{
    // String constants are put into the text first; the evaluator then works on the result with
    // the double constants.
    return Corvane::VodizivUdo::ArithmeticExpression::Evaluate(inShared.ResolveText(inText),
                                                               inShared.mDoubleConstants);
}

} // namespace XMLUtils
