// Item lists of discrete parameters: items, references to named lists, conditions and
// generated runs of numbered items (cached by their attributes so identical runs share a list).

#include "vodizivudo/src/Params/ContentLoader.h"

#include "vodizivudo/src/Params/ContentLoaderUtils.h"
#include "vodizivudo/src/Params/ParamsLog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Corvane::VodizivUdo
{
using namespace LoaderUtils;

namespace
{
constexpr size_t kMaxItemTextLength = 256;
// A run longer than this cannot be a value list of a parameter; refusing it keeps a typo from
// exhausting memory.
constexpr int64_t kMaxGeneratedItems = 1 << 20;

// Continues from the last entry, not from the largest one: values 0, 1, 2 give 3, values 7, 4 give
// 5, and an empty list starts at 0.
int32_t NextValueAfter(const ItemList& inList)
{
    return inList.mProcessorValues.empty() ? 0 : inList.mProcessorValues.back() + 1;
}
} // namespace

// Appends in document order, so the position of an element decides its number. ioNextValue goes by
// reference through numbered runs and nested "if" elements, which keeps one counter for the whole
// list. Elements with other names are skipped without a message. A throw leaves the entries read
// so far in ioList.
void ContentLoader::ReadItemListContent(const XmlNode& inElement, ItemList& ioList, std::string_view inListName,
                                        int32_t& ioNextValue, bool inStrict, SPredefinedInfo& ioInfo)
{
    const std::string listName(inListName);
    for (const XmlNode* child = FirstChild(inElement); child != nullptr; child = NextSibling(*child))
    {
        const std::string_view element = Name(*child);
        if (element == "item_list")
        {
            if (Find(*child, "version") != nullptr)
                LOADER_THROW(listName + ": can't have versionned item_list inside another item_list.");
            const std::string name = ValueString(LOADER_REQUIRE(*child, "name"));
            auto found = ioInfo.mItemLists.find(name);
            if (found == ioInfo.mItemLists.end())
                LOADER_THROW("Item List " + name + " not existing");
            AppendItemList(ioList, *found->second);
            // The appended values were shifted, so the counter is taken from the result. Two plain
            // items (0, 1) followed by a list of three (0, 1, 2) give 2, 3, 4 for the new entries
            // and a next value of 5.
            ioNextValue = NextValueAfter(ioList);
        }
        else if (element == "item" && Find(*child, "from") != nullptr)
            GetPrecomputedFromToList(&ioList, *child, inListName, ioInfo, ioNextValue);
        else if (element == "item")
        {
            const std::string text = ValueString(LOADER_REQUIRE(*child, "text"));
            if (text.size() > kMaxItemTextLength)
                LOADER_THROW("Item too long " + text);
            ioList.mTexts.push_back(text);
            const XmlAttribute* processorValue = Find(*child, "processorvalue");
            int32_t value = ioNextValue;
            if (processorValue != nullptr)
            {
                // One explicit value marks the whole list as non-automatic, and nothing here sets
                // the mark back. From then on AppendItemList refuses the list both as target and
                // as source.
                ioList.mAutomaticValues = false;
                const double number = DecimalNumber(Value(*processorValue));
                // The range test has to precede the cast, because converting NaN or an
                // out-of-range double to int32_t is undefined. The bounds lie just outside the
                // int32_t limits, so -2147483648 and 2147483647 still pass this test.
                const bool inRange = std::isfinite(number) && number > -2147483649.0 && number < 2147483648.0;
                const auto truncated = inRange ? static_cast<int32_t>(number) : 0;
                // A value must survive both truncation and a round trip through float. 2.5
                // truncates to 2 and is refused; 16777217 is whole, but its nearest float is
                // 16777216, so it is refused too.
                if (!inRange || static_cast<double>(static_cast<float>(truncated)) != number)
                {
                    PARAMS_LOG("description", 4, "Node ", element, " in ", listName,
                               " uses a non int discrete value, the items should be mapped to int values for the "
                               "processor");
                    throw CException(listName + " uses a non int discrete value, the items should be mapped to int "
                                                "values for the processor",
                                     "operator()", __LINE__);
                }
                value = truncated;
            }
            else if (!ioList.mAutomaticValues)
                PARAMS_LOG("description", 4, "Node ", element, " in ", listName,
                           " uses item without specifying the value for the processor\nIf you prefer to have "
                           "automatic values use just never set the processor value for any of the items and values "
                           "will be starting at zero like an enumeration ");
            ioList.mProcessorValues.push_back(value);
            // Strict reading demands a value once an earlier item of the list has given one. Plain
            // items before the first explicit value pass, since the list still counts as automatic
            // at that point.
            if (inStrict && !ioList.mAutomaticValues && processorValue == nullptr)
                XMLUtils::CheckRequiredAttribute(nullptr, __FILE__, __LINE__, "processorvalue", "");
            ++ioNextValue;
        }
        else if (element == "if")
        {
            const XmlAttribute& constant = LOADER_REQUIRE(*child, "constant", "if");
            const int32_t value = EvaluateInt(ApplyStringConstants(Value(constant), ioInfo.mStringConstants),
                                              ioInfo.mNumericConstants);
            if (value == 1)
                ReadItemListContent(*child, ioList, inListName, ioNextValue, inStrict, ioInfo);
            else if (value != 0)
                LOADER_THROW("<if>: constant must evaluate to 0 or 1.");
        }
    }
}

// Copies the entries of inSource behind those of ioTarget and shifts their values by the target's
// size: three entries in the target turn source values 0, 1 into 3, 4. The shift would alter
// explicitly chosen values, so both lists must be automatic; the check throws before either list
// is touched.
void ContentLoader::AppendItemList(ItemList& ioTarget, const ItemList& inSource)
{
    if (!ioTarget.mAutomaticValues || !inSource.mAutomaticValues)
        LOADER_THROW("Can't use item_list with processor_value attributes when it's not the only node.");
    const auto offset = static_cast<int32_t>(ioTarget.mProcessorValues.size());
    // Reading the source while appending to it must not read moved storage.
    const std::vector<std::string> texts = inSource.mTexts;
    const std::vector<int32_t> values = inSource.mProcessorValues;
    ioTarget.mTexts.insert(ioTarget.mTexts.end(), texts.begin(), texts.end());
    for (int32_t value : values)
        ioTarget.mProcessorValues.push_back(value + offset);
}

// Turns an item with 'from' into a run of texts plus a key that describes it. With inTarget set,
// the run is added to that list. With null it becomes a list of its own, registered under the key,
// and later calls with null and the same key return the same pointer, so a change to that list
// reaches its other users as well.
ItemList* ContentLoader::GetPrecomputedFromToList(ItemList* inTarget, const XmlNode& inItem,
                                                  std::string_view inListName, SPredefinedInfo& ioInfo,
                                                  int32_t& ioNextValue)
{
    const std::string listName(inListName);
    const XmlAttribute* from = Find(inItem, "from");
    const XmlAttribute* to = Find(inItem, "to");
    const XmlAttribute* text = Find(inItem, "text");
    const XmlAttribute* nb = Find(inItem, "nb");
    const XmlAttribute* step = Find(inItem, "step");
    if (from == nullptr)
        LOADER_THROW("Internal error in GetPrecomputedFromToList.");
    if (to != nullptr && nb != nullptr)
        LOADER_THROW(listName + ": 'to' and 'nb' are mutually exclusive.");
    if (to != nullptr && step != nullptr)
        LOADER_THROW(listName + ": 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.");
    if (to == nullptr && nb == nullptr)
        LOADER_THROW(listName + ": 'from' requires 'to' or 'nb'.");

    const NumericConstants& constants = ioInfo.mNumericConstants;
    const std::string prefix = text != nullptr ? ValueString(*text) : std::string();
    std::vector<std::string> texts;
    std::string key;
    if (to != nullptr)
    {
        const int32_t first = EvaluateInt(Value(*from), constants);
        const int32_t last = EvaluateInt(Value(*to), constants);
        // The subtraction runs in 64 bits because two int32_t ends can lie further apart than
        // int32_t holds. The distance is one less than the number of items, so 0 to 1048575 passes
        // and yields 1048576 items.
        if (std::llabs(static_cast<int64_t>(last) - first) >= kMaxGeneratedItems)
            LOADER_THROW(listName + ": too many generated items from " + std::to_string(first) + " to " +
                         std::to_string(last));
        const int32_t direction = last >= first ? 1 : -1;
        // Both ends are included and the run may go down: 3 to 1 gives 3, 2, 1, and equal ends
        // give one item. The end test stands before the step, so the loop stops on last itself.
        for (int64_t value = first;; value += direction)
        {
            texts.push_back(prefix + std::to_string(value));
            if (value == last)
                break;
        }
        key = "__From" + std::to_string(first) + "_To" + std::to_string(last);
    }
    else
    {
        const auto first = static_cast<float>(ArithmeticExpression::Evaluate(Value(*from), constants));
        const double stride = step != nullptr ? ArithmeticExpression::Evaluate(Value(*step), constants) : 1.0;
        const double countValue = ArithmeticExpression::Evaluate(Value(*nb), constants);
        // The finite test is needed for NaN, which would slip through both comparisons. A fraction
        // is cut off further down, so an nb of 3.7 makes three items, and 0 makes an empty run.
        if (!std::isfinite(countValue) || countValue < 0.0)
            LOADER_THROW(listName + ": 'nb' must not be negative: " + ValueString(*nb));
        if (countValue >= static_cast<double>(kMaxGeneratedItems))
            LOADER_THROW(listName + ": too many generated items: " + ValueString(*nb));
        const auto count = static_cast<uint64_t>(countValue);
        const bool integral = stride == std::floor(stride) && first == std::floor(first);
        // The running value is kept in double and narrowed to float just for the text. From 0.5
        // with step 0.25 and nb 3 the texts are 0.5, 0.75 and 1.
        double current = first;
        for (uint64_t k = 0; k < count; ++k)
        {
            const float shown = integral ? static_cast<float>(static_cast<int32_t>(current)) : static_cast<float>(current);
            std::ostringstream stream;
            stream << shown;
            texts.push_back(prefix + stream.str());
            current += stride;
        }
        if (integral)
            key = "__From" + std::to_string(static_cast<int64_t>(first)) + "_Step" +
                  std::to_string(static_cast<int64_t>(stride)) + "_Nb" + std::to_string(static_cast<int32_t>(count));
        else
        {
            char buffer[128];
            std::snprintf(buffer, sizeof(buffer), "__From%f_Step%f_Nb%llu", static_cast<double>(first), stride,
                          static_cast<unsigned long long>(count));
            key = buffer;
        }
    }
    if (!prefix.empty())
        key += "_" + prefix;

    auto cached = ioInfo.mItemLists.find(key);
    if (cached != ioInfo.mItemLists.end())
    {
        ItemList* result = cached->second;
        if (inTarget != nullptr)
        {
            AppendItemList(*inTarget, *result);
            result = inTarget;
        }
        ioNextValue = NextValueAfter(*result);
        return result;
    }

    ItemList* result = inTarget;
    if (result == nullptr)
    {
        result = ioInfo.mDescriptors->CreateItemList();
        ioInfo.mItemLists.emplace(key, result);
    }
    const XmlAttribute* firstValueAttribute = Find(inItem, "first-processor-value");
    // An explicit first value takes precedence over the running counter: 10 with three texts gives
    // 10, 11, 12 and leaves ioNextValue at 13.
    const int32_t firstValue = firstValueAttribute != nullptr ? WholeNumber(Value(*firstValueAttribute)) : ioNextValue;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        result->mTexts.push_back(std::move(texts[i]));
        result->mProcessorValues.push_back(firstValue + static_cast<int32_t>(i));
    }
    ioNextValue = firstValue + static_cast<int32_t>(texts.size());
    return result;
}

} // namespace Corvane::VodizivUdo
