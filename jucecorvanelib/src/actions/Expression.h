#pragma once
// Expression ("expression"): a formula over named variables whose result goes out through its
// "Result" signal, and to the slot named by "dest" and "slot" when given.
//
// A numeric expression (type "bool", "int" or "double") is evaluated arithmetically over the
// view's numeric constants and its variables; a text expression (type "string") replaces the
// "${name}" references of its text with the view's string constants and its variables. The
// variables come from the node's other attributes (a fixed value, "normVal(<param>)",
// "mappedVal(<param>)", "dataVal(<param>)" of a text expression, or "exprVal(<expression>)", the
// result of another expression) and from its child elements (a value fed through the slots
// "SetInt_<name>", "SetDouble_<name>" and, in a text expression, "SetString_<name>", by the signal
// "signal" of the component or action "src" when given). The slot "Evaluate" evaluates; with
// "evaluate-on-change" (on unless set to false) every change of a variable does too.
// A failed evaluation is logged and sends nothing.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Params/NumericConstants.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Expression : public DeclarativeUI::Signals,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled
{
public:
    enum ResultType : int32_t
    {
        kBool = 0,
        kInt = 1,
        kDouble = 2,
        kString = 3,
    };
    enum ParamType : int32_t
    {
        kNormalizedValue = 0,
        kMappedValue = 1,
        kDataValue = 2,
    };
    // A variable of a fixed value or fed by a signal.
    struct ArgumentDefinition
    {
        double mNumber = 0.0;
        std::string mText;
        std::string mSource;
        std::string mSignal;
        int32_t mType = kInt;
    };
    using Arguments = std::unordered_map<std::string, ArgumentDefinition>;
    // A parameter variable: the parameter's id, then its place in the parameter list (-1: none).
    struct ParamVariable
    {
        int64_t mIndex = -1;
        ParamType mType = kNormalizedValue;
    };
    using ParamVariables = std::unordered_map<std::string, ParamVariable>;
    // (expression name, variable name) of an "exprVal(" attribute; (expression, variable) of a
    // dependent.
    using References = std::vector<std::pair<std::string, std::string>>;

    // Throws CException for an invalid declaration.
    static Expression* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    // "bool" 0, "int" 1, "double" 2, "string" 3; CException "[Expression] Invalid type <text>".
    static ResultType ParseType(const std::string& inText);
    // The variables of the node's child elements, each named by its element name, into ioArguments;
    // CException for an invalid type or a name already defined.
    static void ReadArgumentDefinitions(const rapidxml::xml_node<char>& inNode, ResultType inResultType,
                                        SShared& ioShared, Arguments& ioArguments);

    Expression(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::string inText,
               ResultType inType, ParamVariables inParams, Arguments inValues, References inReferences,
               SShared& ioShared);
    ~Expression() override;

    // Computes the result and sends it (to the "Result" signal and the dependent expressions).
    void Evaluate();
    // Stores a variable's value; whether it changed. A text expression stores numbers as text.
    bool SetText(const std::string& inName, const std::string& inText);
    bool SetNumber(const std::string& inName, double inValue);
    bool SetInteger(const std::string& inName, int32_t inValue);
    // Connects the signal-fed variables to their sources: at creation (a source not built yet is
    // kept for later) and once the view exists (inRetry: a source still missing throws).
    void CreateSignalConnection(bool inRetry);

    void onAllGUILoaded() override;
    void ParameterValueChanged(int32_t inParamId) override;

    ResultType GetResultType() const { return mResultType; }
    bool EvaluatesOnChange() const { return mEvaluateOnChange; }
    void SetEvaluateOnChange(bool inOn) { mEvaluateOnChange = inOn; }
    const Arguments& GetArguments() const { return mValues; }
    const StringConstants& GetTexts() const { return mTexts; }
    const VodizivUdo::NumericConstants& GetNumbers() const { return mNumbers; }

private:
    void UpdateParamVariables(int32_t inParamId);
    // The new value of a dependent's variable; evaluates it when changed and it asks.
    void Deliver(Expression& ioDependent, const std::string& inVariable, double inValue);

    std::string mText;
    ResultType mResultType;
    bool mEvaluateOnChange = true;
    ParamVariables mParams;
    Arguments mValues;
    Arguments mPendingValues;
    bool mTextMode;
    VodizivUdo::NumericConstants mNumbers;
    StringConstants mTexts;
    DeclarativeUI::Signal<void(int)> mResultInt;
    DeclarativeUI::Signal<void(double)> mResultDouble;
    DeclarativeUI::Signal<void(const std::string&)> mResultString;
    References mReferences;
    SShared& mShared;
    std::vector<std::pair<Expression*, std::string>> mDependents;
};

} // namespace Corvane::JuceCorvaneLib
