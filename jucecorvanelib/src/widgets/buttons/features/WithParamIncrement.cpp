/*
 * Turns clicks on a button into steps through the values of its discrete parameter. Setup checks
 * the binding, then fills the increment, the wrap flag and a table of landable indices;
 * GetNextValue later reads all three and converts value to index, index to next index, and back to
 * a value. The table belongs to the value count seen at setup, so each click compares the two
 * sizes before using it.
 */
#include "jucecorvanelib/src/widgets/buttons/features/WithParamIncrement.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonStepping.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kWithParamIncrementSource = "jucecorvanelib/src/widgets/buttons/features/WithParamIncrement";
}

void WithParamIncrement::SetFeatureAttributes(const rapidxml::xml_node<char>* inNode,
                                              const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    IButton& button = GetButton();
    const std::string name = button.getName().toStdString();
    // This check must come first: the controller fetched below is dereferenced without a null
    // test.
    if (!button.IsBound())
        throw CException("[WithParamIncrement] " + name + " doesn't control any parameter.", kWithParamIncrementSource, 18);
    auto* controller = button.GetParameterController(-1);
    if (!controller->IsDiscrete())
        throw CException("[WithParamIncrement] " + name + " doesn't control a discrete parameter.", kWithParamIncrementSource, 20);
    button.SetMonostable(true);
    const int32_t count = controller->GetDiscreteValueCount();
    mIncrement = XMLUtils::GetBoundedAttribute<int32_t>("increment", inNode, inStyle, mIncrement,
                                                        ioShared.mDoubleConstants, INT_MAX);
    // The remainder keeps the sign: with 5 values, 7 becomes 2 and -7 becomes -2. The guard
    // prevents a division by zero.
    if (count > 0)
        mIncrement %= count;
    mWrap = XMLUtils::GetBoolAttribute("wrap", inNode, inStyle, mWrap, ioShared.mDoubleConstants);
    std::vector<std::string> items;
    SplitString(XMLUtils::GetResolvedStringAttribute(ioShared, "skip-values", inNode, inStyle, ""), items, ",");
    // Without skipped values the table stays as it was, normally empty, and GetNextValue then
    // falls back to its empty kAllAllowed.
    if (items.empty())
        return;
    // One entry per discrete value, 1 for landable and 0 for skipped.
    mAllowedValues.resize(size_t(count), 1);
    for (const std::string& item : items)
    {
        // Each item may be an expression over the constants; the cast below cuts its fraction, so
        // 2.9 skips index 2. A repeated item just writes the same 0 again.
        const double value = VodizivUdo::ArithmeticExpression::Evaluate(item, ioShared.mDoubleConstants);
        // A negative entry wraps to a huge index, which the check refuses.
        const auto index = uint64_t(int64_t(value));
        if (index >= mAllowedValues.size())
            throw CException("[WithParamIncrement] " + name + ": invalid skipped value " + std::to_string(index) +
                                 ". Parameter only has " + std::to_string(mAllowedValues.size()) + " discrete values.",
                             kWithParamIncrementSource, 33);
        mAllowedValues[size_t(index)] = 0;
    }
    // At least one index must remain as a landing place; "0,1,2" on a three-value parameter is
    // refused here.
    if (std::find(mAllowedValues.begin(), mAllowedValues.end(), uint8_t(1)) == mAllowedValues.end())
        throw CException("[WithParamIncrement] " + name + ": all its values are skipped, wtf bro ?", kWithParamIncrementSource, 38);
}

float WithParamIncrement::GetNextValue(bool inState)
{
    IButton& button = GetButton();
    auto* controller = button.GetParameterController(-1);
    // Only one edge steps. With click-on-mouse-down false, a true state returns the present value
    // and a false state goes on to step; with it true, the roles swap.
    if (inState != button.GetClickOnMouseDown())
        return controller->GetValue();
    const int32_t count = controller->GetDiscreteValueCount();
    // A table made for another value count (a rebinding) is not used.
    static const std::vector<uint8_t> kAllAllowed;
    const auto& allowed = mAllowedValues.size() == size_t(count) ? mAllowedValues : kAllAllowed;
    // Reduced again because the count may differ from the one at setup and the "increment"
    // accessor stores its value unreduced. For instance, 7 with 4 values steps by 3.
    const int32_t increment = count > 0 ? mIncrement % count : 0;
    const int32_t current = ButtonStepping::IndexOf(controller->GetValue(), count);
    return ButtonStepping::ValueOf(ButtonStepping::IncrementNext(current, count, increment, mWrap, allowed), count);
}

DeclarativeUI::AttributesMap WithParamIncrement::AddAttributesToMap(DeclarativeUI::AttributesMap inMap)
{
    // These setters write the fields directly, without the checks of SetFeatureAttributes.
    inMap
        .DefAccessors(
            "increment", [](const WithParamIncrement& f) { return int64_t(f.mIncrement); },
            [](WithParamIncrement& f, int64_t v) { f.mIncrement = int32_t(v); }, int64_t(1))
        .DefAccessors(
            "wrap", [](const WithParamIncrement& f) { return f.mWrap; }, [](WithParamIncrement& f, bool v) { f.mWrap = v; },
            true);
    return inMap;
}

} // namespace Corvane::JuceCorvaneLib
