/*
 * Keeps two index maps for a combobox menu, from text index to menu position and back, and
 * converts between text indices and normalised parameter values. Reset sizes the maps and the
 * disabled bits, SetDisplayOrder lays out the top level, and AddSubMenu appends entries behind it.
 * That order matters: the maps are not resized after Reset, and the count of positions in use
 * decides where the next sub-menu starts. ParseDisplayOrder turns attribute text into the index
 * lists that both layout calls take.
 */
#include "jucecorvanelib/src/widgets/ComboboxItemOrder.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint32_t kHidden = 0xFFFFFFFFu;

// Keeps empty parts: "1_" gives "1" and "", and an empty text gives one empty part, so the result
// is never empty.
std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = inText.find(inSeparator, start);
        parts.push_back(inText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}
} // namespace

void ComboboxItemOrder::Reset(int32_t inCount)
{
    const int32_t count = std::max(inCount, 0);
    mParamToDisplay.resize(size_t(count));
    mDisplayToParam.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        mParamToDisplay[size_t(i)] = i;
        mDisplayToParam[size_t(i)] = uint32_t(i);
    }
    mItemCount = uint32_t(count);
    mMainCount = uint64_t(count);
    mDisabled.assign(size_t(count), false);
    mSubMenus.clear();
}

// With 4 texts, the list 2, 0 puts text 2 at position 0 and text 0 at position 1, and hides texts
// 1 and 3. Call it before AddSubMenu, because the count of used positions restarts here while the
// sub-menu list stays as it is.
void ComboboxItemOrder::SetDisplayOrder(const std::vector<int32_t>& inTextIndices, const std::string& inComponentName)
{
    const auto count = uint32_t(mParamToDisplay.size());
    std::fill(mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill(mDisplayToParam.begin(), mDisplayToParam.end(), kHidden);
    mItemCount = 0;
    for (size_t position = 0; position < inTextIndices.size(); ++position)
    {
        // A negative index turns into a huge unsigned number here, so the one comparison below
        // rejects it too.
        const auto textIndex = uint32_t(inTextIndices[position]);
        if (textIndex >= count)
            throw CException("display-order attribute on component " + inComponentName +
                                 " out of order for indexParam " + std::to_string(textIndex),
                             __FILE__, __LINE__);
        if (position == count)
            throw CException("display-order attribute on component " + inComponentName +
                                 " out of order for indexDisplay " + std::to_string(count),
                             __FILE__, __LINE__);
        mParamToDisplay[textIndex] = int32_t(position);
        mDisplayToParam[position] = textIndex;
        ++mItemCount;
    }
    // AddSubMenu raises mItemCount but not this, so the positions from mMainCount on belong to
    // sub-menus.
    mMainCount = mItemCount;
}

void ComboboxItemOrder::AddSubMenu(const std::string& inTitle, const std::vector<int32_t>& inTextIndices,
                                   const std::string& inValue, const std::string& inComponentName)
{
    const auto count = int32_t(mParamToDisplay.size());
    // Every entry is checked before a map is written.
    for (const int32_t textIndex : inTextIndices)
        if (textIndex < 0 || textIndex >= count)
            throw CException("submenu display-order " + inValue + " attribute on component " + inComponentName +
                                 " names no text of the parameter: " + std::to_string(textIndex),
                             __FILE__, __LINE__);
    SubMenu menu{inTitle, {}, true};
    for (const int32_t textIndex : inTextIndices)
    {
        // The main order must leave room: with 5 texts and main order 0, 1, a sub-menu of 3, 4
        // gets positions 2 and 3, while after Reset alone all 5 positions are taken and its first
        // entry throws.
        if (mItemCount >= uint32_t(count))
            throw CException("display-order " + inValue + " attribute on component " + inComponentName +
                                 " out of order for indexParam " + std::to_string(mItemCount),
                             __FILE__, __LINE__);
        mParamToDisplay[size_t(textIndex)] = int32_t(mItemCount);
        mDisplayToParam[mItemCount] = uint32_t(textIndex);
        menu.mPositions.push_back(mItemCount);
        ++mItemCount;
    }
    mSubMenus.push_back(std::move(menu));
}

std::vector<int32_t> ComboboxItemOrder::ParseDisplayOrder(const std::string& inValue, int32_t inCount,
                                                          const std::string& inComponentName)
{
    const std::string malformed = "display-order " + inValue + " attribute on component " + inComponentName +
                                  " not well formed";
    std::vector<std::string> tokens = Split(inValue, '_');
    // Ranges are collected first and expanded afterwards, because expanding changes tokens and
    // would invalidate the iterators of this loop.
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (const std::string& token : tokens)
    {
        const size_t dash = token.find('-');
        if (dash != std::string::npos)
            ranges.emplace_back(std::stoi(token.substr(0, dash)), std::stoi(token.substr(dash + 1)));
    }
    for (const auto& [from, to] : ranges)
    {
        // Writing the range out again both finds its token and checks its form: "03-5" reads as 3
        // and 5, "3-5" is not among the tokens, and the value is refused.
        const std::string rebuilt = std::to_string(from) + "-" + std::to_string(to);
        const auto found = std::find(tokens.begin(), tokens.end(), rebuilt);
        if (from < 0 || to < 0 || found == tokens.end())
            throw CException(malformed, __FILE__, __LINE__);
        std::vector<std::string> expanded;
        for (int32_t i = from; i <= to; ++i)
            expanded.push_back(std::to_string(i));
        const auto at = tokens.erase(found);
        tokens.insert(at, expanded.begin(), expanded.end());
    }
    // Counted after expansion, so "0-3" is four entries. Whether each index names a text is left
    // to SetDisplayOrder and AddSubMenu.
    if (int64_t(tokens.size()) > int64_t(inCount))
        throw CException(malformed + " (idxVstX_idxVstY_...)", __FILE__, __LINE__);
    std::vector<int32_t> indices;
    indices.reserve(tokens.size());
    for (const std::string& token : tokens)
        indices.push_back(std::stoi(token));
    return indices;
}

int32_t ComboboxItemOrder::DisplayOf(int32_t inTextIndex) const
{
    if (inTextIndex < 0 || size_t(inTextIndex) >= mParamToDisplay.size())
        return -1;
    return mParamToDisplay[size_t(inTextIndex)];
}

int32_t ComboboxItemOrder::TextIndexOf(int32_t inPosition) const
{
    if (inPosition < 0 || size_t(inPosition) >= mDisplayToParam.size())
        return -1;
    return int32_t(mDisplayToParam[size_t(inPosition)]);
}

void ComboboxItemOrder::SetDisabled(int32_t inIndex, bool inDisabled)
{
    if (inIndex >= 0 && size_t(inIndex) < mDisabled.size())
        mDisabled[size_t(inIndex)] = inDisabled;
}

void ComboboxItemOrder::SetAllDisabled(bool inDisabled)
{
    std::fill(mDisabled.begin(), mDisabled.end(), inDisabled);
}

bool ComboboxItemOrder::IsDisabled(int32_t inIndex) const
{
    return inIndex >= 0 && size_t(inIndex) < mDisabled.size() && mDisabled[size_t(inIndex)];
}

int32_t ComboboxItemOrder::Next(int32_t inPosition) const
{
    if (mItemCount == 0)
        return inPosition;
    return int32_t((uint32_t(inPosition) + 1u) % mItemCount);
}

int32_t ComboboxItemOrder::Previous(int32_t inPosition) const
{
    if (mItemCount == 0)
        return inPosition;
    const auto count = int64_t(mItemCount);
    // The remainder keeps the sign of the dividend: from position 0 of 5 it is -1, and adding 5
    // gives 4.
    int64_t previous = (int64_t(inPosition) - 1) % count;
    if (previous < 0)
        previous += count;
    return int32_t(previous);
}

int32_t ComboboxItemOrder::TextIndexOfValue(float inValue, int32_t inCount)
{
    if (inCount < 1)
        return 0;
    // With 5 entries, 0.5 gives 2.5 and so 2, while 1.0 gives 5, which the clamp brings back to 4.
    const auto index = int32_t(std::trunc(inValue * float(inCount)));
    return std::max(0, std::min(inCount - 1, index));
}

float ComboboxItemOrder::ValueOfTextIndex(int32_t inTextIndex, int32_t inCount)
{
    // A single entry would otherwise divide by zero. With 5 entries index 2 gives 0.5, which
    // TextIndexOfValue turns back into 2.
    if (inCount - 1 == 0)
        return 0.0f;
    return float(inTextIndex) / float(inCount - 1);
}

} // namespace Corvane::JuceCorvaneLib
