/*
 * Evaluates a formula over named variables and passes the result on, through a signal and directly
 * to the expressions that refer to it. Create sorts the node's attributes into parameters,
 * references and fixed values, and the constructor turns them into one variable table, mTexts for
 * a text expression or mNumbers for a numeric one. Slots, parameter changes and other expressions
 * all write to that table through the Set methods, which tell whether the value changed. Links to
 * objects that may be built later are completed in onAllGUILoaded, which therefore has to run once
 * before the results can be complete.
 */
#include "jucecorvanelib/src/actions/Expression.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using DeclarativeUI::SignalConnector;
using DeclarativeUI::SignalSignature;

std::string AttributeText(const rapidxml::xml_attribute<char>& inAttribute)
{
    return {inAttribute.value(), inAttribute.value_size()};
}

std::string RequiredResolved(const SShared& inShared, const Node& inNode, const char* inName,
                             const std::string& inContext)
{
    // first_attribute gives null for an absent attribute, so the check has to come before the
    // dereference.
    const auto* attribute = inNode.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    return inShared.ResolveText(AttributeText(*attribute));
}

// The reference of a "<form>(<name>)" value: the text between the form's "(" and the next ")".
std::optional<std::string> Reference(const std::string& inValue, std::string_view inForm)
{
    // The form may stand anywhere in the value, not just at its start. For "normVal(12)" the form
    // is 8 characters long, so open is 8, close is 10 and the result is "12". Without a closing
    // bracket there is no reference, and Create goes on to treat the value as a fixed one.
    const size_t form = inValue.find(inForm);
    if (form == std::string::npos)
        return std::nullopt;
    const size_t open = form + inForm.size();
    const size_t close = inValue.find(')', open);
    if (close == std::string::npos)
        return std::nullopt;
    return inValue.substr(open, close - open);
}
} // namespace

Expression::ResultType Expression::ParseType(const std::string& inText)
{
    // The position in this table is cast to ResultType, so the order must match the enumerators:
    // "double" is found at position 2, which is kDouble.
    static constexpr std::array<std::string_view, 4> kTypes = {"bool", "int", "double", "string"};
    const auto found = std::find(kTypes.begin(), kTypes.end(), inText);
    if (found == kTypes.end())
        throw CException("[Expression] Invalid type " + inText, __FILE__, __LINE__);
    return ResultType(found - kTypes.begin());
}

void Expression::ReadArgumentDefinitions(const Node& inNode, ResultType inResultType, SShared& ioShared,
                                         Arguments& ioArguments)
{
    ForEachChildNode(inNode, ioShared, {}, [&](Node& inChild) {
        ArgumentDefinition definition;
        const auto* type = inChild.first_attribute("type");
        // A child without "type" takes its type from the expression: string in a text expression,
        // int in any numeric one, even when the result is a double.
        definition.mType = ParseType(type != nullptr ? ioShared.ResolveText(AttributeText(*type))
                                                     : std::string(inResultType == kString ? "string" : "int"));
        if (definition.mType == kString)
            definition.mText = XMLUtils::GetResolvedStringAttribute(ioShared, "default", &inChild, nullptr, "");
        else
            definition.mNumber = XMLUtils::GetDoubleAttribute("default", &inChild, nullptr, ioShared.mDoubleConstants, 0.0,
                                                              std::numeric_limits<double>::max());
        definition.mSource = XMLUtils::GetResolvedStringAttribute(ioShared, "src", &inChild, nullptr, "");
        definition.mSignal = XMLUtils::GetResolvedStringAttribute(ioShared, "signal", &inChild, nullptr, "");
        const std::string name(inChild.name(), inChild.name_size());
        // ioArguments already holds the fixed values from the node's attributes, so this catches a
        // child that repeats such an attribute as well as two children of the same name.
        if (!ioArguments.emplace(name, std::move(definition)).second)
            throw CException("Argument " + name + " is already defined. Remove it from the standard value attributes",
                             __FILE__, __LINE__);
    }, 0);
}

Expression* Expression::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const std::string text = RequiredResolved(ioShared, *inNode, "evaluate", inName);
    const ResultType type = ParseType(RequiredResolved(ioShared, *inNode, "type", inName));
    // These attributes configure the expression itself. Any other attribute is taken as a
    // variable, so a new setting read from the node has to be added here too.
    static constexpr std::array<std::string_view, 6> kOwnAttributes = {"type", "evaluate-on-change", "evaluate",
                                                                      "title", "dest",  "slot"};
    ParamVariables params;
    Arguments values;
    References references;
    for (const auto* attribute = inNode->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string name(attribute->name(), attribute->name_size());
        if (std::find(kOwnAttributes.begin(), kOwnAttributes.end(), name) != kOwnAttributes.end())
            continue;
        const std::string value = ioShared.ResolveText(AttributeText(*attribute));
        std::optional<std::string> reference;
        ParamType paramType = kNormalizedValue;
        // The first form that matches wins, and each test overwrites reference, so it is empty
        // after the chain if none matched. "dataVal(" is tested for text expressions only; in a
        // numeric one such a value falls through to the arithmetic evaluation of a fixed value.
        if ((reference = Reference(value, "normVal(")))
            paramType = kNormalizedValue;
        else if ((reference = Reference(value, "mappedVal(")))
            paramType = kMappedValue;
        else if (type == kString && (reference = Reference(value, "dataVal(")))
            paramType = kDataValue;
        else if ((reference = Reference(value, "exprVal(")))
        {
            // Only the two names are kept here, as the other expression may not exist yet;
            // onAllGUILoaded looks it up.
            references.emplace_back(*reference, name);
            continue;
        }
        if (reference)
        {
            bool internal = false;
            // Without a resolver the id is -1, which is reported like an unknown parameter.
            const int32_t id = ioShared.mParamResolver ? ioShared.mParamResolver(inName, *reference, internal) : -1;
            if (id < 0)
                throw CException("[Expression] Unknown parameter in attribute" + value, __FILE__, __LINE__);
            params[name] = {id, paramType};
            continue;
        }
        if (values.count(name) != 0)
            throw CException("attribute " + name + " is defined several times", __FILE__, __LINE__);
        ArgumentDefinition& fixed = values[name];
        // A numeric fixed value is itself evaluated as a formula over the view's constants, once,
        // at creation. It cannot refer to the other variables of this expression.
        if (type == kString)
        {
            fixed.mText = value;
            fixed.mType = kString;
        }
        else
            fixed.mNumber = VodizivUdo::ArithmeticExpression::Evaluate(value, ioShared.mDoubleConstants);
    }
    // Runs after the attribute loop, so that a child colliding with a fixed value is found.
    ReadArgumentDefinitions(*inNode, type, ioShared, values);

    auto expression = std::make_unique<Expression>(inName, ioShared.mParamControllerGenerator, text, type,
                                                   std::move(params), std::move(values), std::move(references),
                                                   ioShared);
    // Set after construction, yet it still governs the slots registered there, because they read
    // the member at each call.
    expression->mEvaluateOnChange =
        XMLUtils::GetBoolAttribute("evaluate-on-change", inNode, nullptr, true, ioShared.mDoubleConstants);
    std::string slot, dest;
    if (DeclarativeUI::Slots* slots = XMLUtils::ConnectSlotAttribute(ioShared, *inNode, slot, dest))
        if (!SignalConnector(*expression, *slots).Connect("Result", slot))
            throw CException("Cannot connect expression (" + inName + ") to slot " + slot + " for component (" +
                                 dest + ")",
                             __FILE__, __LINE__);
    return expression.release();
}

Expression::Expression(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::string inText, ResultType inType, ParamVariables inParams, Arguments inValues,
                       References inReferences, SShared& ioShared)
    : ISmartComponentListener(inName),
      IViewControlled(inGenerator, {}, nullptr),
      mText(std::move(inText)),
      mResultType(inType),
      mParams(std::move(inParams)),
      mValues(std::move(inValues)),
      mTextMode(inType == kString),
      mReferences(std::move(inReferences)),
      mShared(ioShared)
{
    // Several variables may read the same parameter, for example one normalized and one mapped,
    // but its id is listed once. mParams is unordered, so the order of the ids is not fixed, and
    // the loop below has to search for each parameter's place.
    std::vector<uint32_t> ids;
    for (const auto& [name, param] : mParams)
        if (std::find(ids.begin(), ids.end(), uint32_t(param.mIndex)) == ids.end())
            ids.push_back(uint32_t(param.mIndex));
    if (!ids.empty())
        Init(ids);
    // "Result" has the C++ type of the result; a bool expression shares the int signal and sends 0
    // or 1.
    if (mResultType == kString)
        RegisterSignal("Result", DeclarativeUI::e_void_string, &mResultString);
    else if (mResultType == kDouble)
        RegisterSignal("Result", DeclarativeUI::e_void_double, &mResultDouble);
    else
        RegisterSignal("Result", DeclarativeUI::e_void_int, &mResultInt);

    // From here on mIndex changes its meaning: it comes in as a parameter id and leaves as a
    // position in GetEntries(). A parameter without an entry or a controller counts as not being
    // data, so a "dataVal(" variable on it throws, while the other kinds continue; with no entry
    // they are logged and get -1, which UpdateParamVariables skips.
    for (auto& [name, param] : mParams)
    {
        const uint32_t id = uint32_t(param.mIndex);
        const auto& entries = GetEntries();
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const ParamControllerEntry& inEntry) { return inEntry.mParamId == id; });
        const bool isData = entry != entries.end() && entry->mController != nullptr &&
                            entry->mController->GetDataSize() > 0;
        if (param.mType == kDataValue && !isData)
            throw CException("[Expression] Parameter " + name + " has been defined as a data but is not actually a data.",
                             __FILE__, __LINE__);
        if (param.mType != kDataValue && isData)
            throw CException("[Expression] Parameter " + name + " has been not defined as a data but is actually a data.",
                             __FILE__, __LINE__);
        if (entry == entries.end())
            CLOG("gui", 4, "[Expression] ", mName, " parameter id ", id, " cannot be found on the parameter controller list");
        param.mIndex = entry == entries.end() ? -1 : int64_t(entry - entries.begin());
    }

    // The constants are copied in first, so a variable of the same name replaces the constant for
    // this expression alone.
    if (mTextMode)
        mTexts = ioShared.mStringConstants;
    else
        mNumbers = ioShared.mDoubleConstants;
    for (const auto& entry : mValues)
    {
        // A named copy, not a structured binding: lambdas may not capture those before C++20.
        const std::string& name = entry.first;
        const auto& value = entry.second;
        if (mTextMode)
            mTexts[name] = value.mText;
        else
            mNumbers[name] = value.mNumber;
        // Slots evaluate only when the stored value really changed, and only if evaluation on
        // change is on at that moment.
        const auto changed = [this] {
            if (mEvaluateOnChange)
                Evaluate();
        };
        // The name is captured by value because the slot is called long after this loop has ended.
        RegisterSlot<void(int)>("SetInt_" + name, DeclarativeUI::e_void_int, [this, name, changed](int inValue) {
            if (SetInteger(name, inValue))
                changed();
        });
        RegisterSlot<void(double)>("SetDouble_" + name, DeclarativeUI::e_void_double,
                                   [this, name, changed](double inValue) {
                                       if (SetNumber(name, inValue))
                                           changed();
                                   });
        if (mTextMode)
            RegisterSlot<void(const std::string&)>("SetString_" + name, DeclarativeUI::e_void_string,
                                                   [this, name, changed](const std::string& inValue) {
                                                       if (SetText(name, inValue))
                                                           changed();
                                                   });
    }
    // An explicit request evaluates whatever mEvaluateOnChange says and whether or not a variable
    // changed.
    RegisterSlot<void()>("Evaluate", DeclarativeUI::e_void_void, [this] { Evaluate(); });
    // Gives each parameter variable an entry before its parameter is first read, so the formula
    // does not meet an undefined name. A text expression starts with "0.000000" here.
    for (const auto& [name, param] : mParams)
        SetNumber(name, 0.0);
    // Has to come last, because connecting looks for the "Set..." slots registered above.
    CreateSignalConnection(false);
}

Expression::~Expression()
{
    // The slots reach into the variables: no signal may call them once these go.
    DisconnectIncoming();
}

bool Expression::SetText(const std::string& inName, const std::string& inText)
{
    // The lookup creates a missing entry, so setting an empty text on a new name defines the
    // variable but returns false. The returned flag also stops a chain of dependent expressions
    // where a value repeats.
    std::string& stored = mTexts[inName];
    if (stored == inText)
        return false;
    stored = inText;
    return true;
}

bool Expression::SetNumber(const std::string& inName, double inValue)
{
    // std::to_string writes six decimals: 0.5 becomes "0.500000", and two numbers that differ only
    // beyond the sixth decimal count as unchanged in a text expression.
    if (mTextMode)
        return SetText(inName, std::to_string(inValue));
    double& stored = mNumbers[inName];
    // NaN on either side compares as equal: nothing is stored.
    if (!(stored != inValue) || std::isnan(stored) || std::isnan(inValue))
        return false;
    stored = inValue;
    return true;
}

bool Expression::SetInteger(const std::string& inName, int32_t inValue)
{
    // Converted as an integer so that 3 is stored as "3"; through SetNumber it would become
    // "3.000000".
    if (mTextMode)
        return SetText(inName, std::to_string(inValue));
    return SetNumber(inName, double(inValue));
}

void Expression::CreateSignalConnection(bool inRetry)
{
    // The first pass walks all declared values and copies the unresolved ones to mPendingValues;
    // the retry walks only those. mValues keeps its full content in both cases.
    Arguments& entries = inRetry ? mPendingValues : mValues;
    for (const auto& [name, value] : entries)
    {
        if (value.mSource.empty() || value.mSignal.empty())
            continue;
        DeclarativeUI::Signals* source = nullptr;
        // A component takes precedence over an action of the same name. A name known to neither is
        // postponed in the first pass and throws in the retry. A known action with no entry in
        // mSignalSources leaves source null, which throws in either pass.
        if (const auto component = mShared.mSharedComponents.find(value.mSource);
            component != mShared.mSharedComponents.end())
            source = component->second;
        else if (mShared.mActionNames.count(value.mSource) == 0)
        {
            if (!inRetry)
            {
                mPendingValues.emplace(name, value);
                continue;
            }
            throw CException("[Expression] no component nor action found under the name " + value.mSource, __FILE__,
                             __LINE__);
        }
        else if (const auto action = mShared.mSignalSources.find(value.mSource);
                 action != mShared.mSignalSources.end())
            source = action->second;
        if (source == nullptr)
            throw CException("[Expression] Action  " + value.mSource + " does not send signals", __FILE__, __LINE__);
        std::string slot;
        if (value.mType == kInt)
            slot = "SetInt_" + name;
        else if (value.mType == kDouble)
            slot = "SetDouble_" + name;
        else if (value.mType == kString)
            slot = "SetString_" + name;
        else
            continue;   // a bool variable is not connected
        if (!SignalConnector(*source, *this).Connect(value.mSignal, slot))
            throw CException("[Expression] Cannot connect signal " + value.mSignal + " from source " + value.mSource,
                             __FILE__, __LINE__);
    }
    // entries refers to mPendingValues in a retry, so clearing has to wait until the loop is over.
    if (inRetry)
        mPendingValues.clear();
}

void Expression::onAllGUILoaded()
{
    // Reads the current value of each parameter without evaluating; the single Evaluate at the end
    // covers them together.
    for (const auto& entry : GetEntries())
        UpdateParamVariables(int32_t(entry.mParamId));
    for (const auto& [expressionName, variable] : mReferences)
    {
        if (mShared.mActionNames.count(expressionName) == 0)
            throw CException("[Expression] Expression " + expressionName + " not found", __FILE__, __LINE__);
        const auto found = mShared.mSignalSources.find(expressionName);
        auto* other = found == mShared.mSignalSources.end() ? nullptr : dynamic_cast<Expression*>(found->second);
        if (other == nullptr)
            throw CException("[Expression] ISmartComponentListener " + expressionName + " is not an expression",
                             __FILE__, __LINE__);
        // From now on each result of the other expression is written to the variable here. It is
        // evaluated at once so that the variable gets a first value, since nothing else defines
        // it. A first result of 0 may count as unchanged and trigger nothing, which the closing
        // Evaluate makes up for.
        other->mDependents.emplace_back(this, variable);
        if (other->mEvaluateOnChange)
            other->Evaluate();
    }
    CreateSignalConnection(true);
    if (mEvaluateOnChange)
        Evaluate();
}

void Expression::ParameterValueChanged(int32_t inParamId)
{
    // All variables of the parameter are updated before the one evaluation, so a formula using
    // both its normalized and mapped value never sees an old one beside a new one. Unlike the
    // slots, this evaluates even if no stored value changed.
    UpdateParamVariables(inParamId);
    if (mEvaluateOnChange)
        Evaluate();
}

void Expression::UpdateParamVariables(int32_t inParamId)
{
    const auto& entries = GetEntries();
    // The loop goes on after a match, because more than one variable may read the parameter.
    for (const auto& [name, param] : mParams)
    {
        if (param.mIndex < 0 || size_t(param.mIndex) >= entries.size())
        {
            CLOG("gui", 4, "[Expression] ", mName, " index ", param.mIndex,
                 " cannot be found on the parameter controller list");
            continue;
        }
        const ParamControllerEntry& entry = entries[size_t(param.mIndex)];
        if (int32_t(entry.mParamId) != inParamId || entry.mController == nullptr)
            continue;
        const DeclarativeUI::IParameterController& controller = *entry.mController;
        if (param.mType == kNormalizedValue)
            SetNumber(name, double(controller.GetValue()));
        else if (param.mType == kDataValue)
        {
            const DeclarativeUI::DataBlock data = controller.GetData();
            const auto* bytes = reinterpret_cast<const char*>(data.mData);
            // The text stops at its first zero byte.
            SetText(name, bytes == nullptr ? std::string() : std::string(bytes, strnlen(bytes, data.mSize)));
        }
        else if (mTextMode)
            SetText(name, controller.GetValueText());
        else if (controller.IsDiscrete())
        {
            const int32_t count = controller.GetDiscreteValueCount();
            // Splits 0 to 1 into count equal steps: with 4 items, 0.5 gives step 2, and 1.0 gives
            // 4, which is clamped to 3. A count below 1 is handled apart because std::clamp needs
            // a lower bound that is not above the upper one.
            const int32_t step = count < 1 ? 0 : std::clamp(int32_t(controller.GetValue() * float(count)), 0, count - 1);
            SetInteger(name, step);
        }
        else
            SetNumber(name, double(controller.ToPlain(std::clamp(controller.GetValue(), 0.0f, 1.0f))));
    }
}

void Expression::Deliver(Expression& ioDependent, const std::string& inVariable, double inValue)
{
    if (ioDependent.SetNumber(inVariable, inValue) && ioDependent.mEvaluateOnChange)
        ioDependent.Evaluate();
}

void Expression::Evaluate()
{
    // A failure reaches neither the signal nor the dependents if it occurs while computing, so
    // receivers keep their last value. Only CException is caught here; other exceptions pass to
    // the caller.
    try
    {
        if (mResultType == kString)
        {
            const std::string result = ResolveStringMacros(mText, mTexts);
            mResultString(result);
            for (auto& [dependent, variable] : mDependents)
                if (dependent->SetText(variable, result) && dependent->mEvaluateOnChange)
                    dependent->Evaluate();
            return;
        }
        const double x = VodizivUdo::ArithmeticExpression::Evaluate(mText, mNumbers);
        // Any result above 0 is true: 0.5 sends 1, while 0 and -1 send 0.
        if (mResultType == kBool)
            mResultInt(x > 0.0 ? 1 : 0);
        else if (mResultType == kInt)
            mResultInt(VodizivUdo::ArithmeticExpression::ToInt(x, mText));   // throws beyond 32 bits
        else
            mResultDouble(x);
        for (auto& [dependent, variable] : mDependents)
        {
            // A double goes on unchanged, while an int result of 2.7 reaches a numeric dependent
            // as 2.
            if (mResultType == kDouble)
                Deliver(*dependent, variable, x);
            else if (dependent->mTextMode)
            {
                char whole[64];
                // Written without decimals, so a text dependent gets "2" and not the "2.000000"
                // that Deliver would store. For -0.4, trunc gives -0.0, and adding 0.0 turns it
                // into plain 0.
                std::snprintf(whole, sizeof whole, "%.0f", std::trunc(x) + 0.0);   // no "-0"
                if (dependent->SetText(variable, whole) && dependent->mEvaluateOnChange)
                    dependent->Evaluate();
            }
            else
                Deliver(*dependent, variable, std::trunc(x));
        }
    }
    catch (const CException& error)
    {
        CLOG("gui", 4, "[Expression]", mName, "Failed to evaluate expression ", mText, ". Error returned: ",
             error.what());
    }
}

} // namespace Corvane::JuceCorvaneLib
