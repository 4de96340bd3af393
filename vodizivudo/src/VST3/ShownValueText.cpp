/*
 * Puts a plus sign before positive value texts when the parameter's range, or its list of names,
 * reaches both below and above zero. The range decides whether signs are used at all, and then the
 * number read from the text decides for the single value. Both entry points apply the same list
 * test, so a list parameter's current value and its menu entries read alike.
 */
#include "vodizivudo/src/VST3/ShownValueText.h"

#include "vodizivudo/src/VST3/ControllerParams.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace Corvane::VodizivUdo
{

namespace
{
// The number a text starts with; none for a text that does not start with one.
std::optional<double> LeadingNumber(const std::string& inText)
{
    // strtod skips leading blanks and stops at the first character that is not part of the number:
    // "20.00 dB" gives 20, while "Off" leaves end at begin and gives nothing.
    const char* begin = inText.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    return value;
}

std::string Signed(const std::string& inText)
{
    const std::optional<double> value = LeadingNumber(inText);
    // An empty text holds no number, so front() is never reached for it. "50" becomes "+50";
    // "+50", "0.00" and "-3" stay as they are.
    return value && *value > 0.0 && inText.front() != '+' ? "+" + inText : inText;
}

// Whether the list holds numbers below and above zero.
bool RunsThroughZero(const ItemList& inList)
{
    bool negative = false, positive = false;
    for (const std::string& text : inList.mTexts)
        if (const std::optional<double> value = LeadingNumber(text))
        {
            negative = negative || *value < 0.0;
            positive = positive || *value > 0.0;
        }
    return negative && positive;
}
} // namespace

std::string ShownValueText(const ParamDescriptor& inDescriptor, float inNormalized, const ParamMapping* inMapping,
                           const std::string* inUnit)
{
    const std::string text = DescriptorValueText(inDescriptor, inNormalized, inMapping, inUnit);
    // A non-zero item count is taken to mean that mItemList is set.
    if (DescriptorItemCount(inDescriptor) != 0)
        return RunsThroughZero(*inDescriptor.mItemList) ? Signed(text) : text;
    const ParamMapping& mapping = inMapping != nullptr ? *inMapping : inDescriptor.mMapping;
    // The ends are compared through min and max because a mapping may run downwards. A range of
    // -60 to 0 gets no signs, as both comparisons are strict.
    const double low = mapping.ToPlain(0.0f), high = mapping.ToPlain(1.0f);
    return std::min(low, high) < 0.0 && std::max(low, high) > 0.0 ? Signed(text) : text;
}

std::vector<std::string> ShownItemTexts(const ItemList& inList)
{
    if (!RunsThroughZero(inList))
        return inList.mTexts;
    std::vector<std::string> shown;
    shown.reserve(inList.mTexts.size());
    for (const std::string& text : inList.mTexts)
        shown.push_back(Signed(text));
    return shown;
}

} // namespace Corvane::VodizivUdo
