/*
 * Splits the argument text of a slot call into tokens and turns each token into a binding: a
 * constant, or a reference to an argument of the signal. TokenizeAdapterArgs comes first and only
 * cuts the text; ParseAdapterArgs then matches the tokens by position with the slot's argument
 * types and hands each to the reader of its type. A binding's source is 0 for a constant and the
 * argument's position, counted from 1, for a reference. Failures are logged where they are found
 * and reported as false.
 */
#include "jucecorvanelib/src/DeclarativeUI/Signals/AdapterArgs.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalsLog.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr const char* kCategory = "description";

// The line comes from the caller so that the message points at the check that failed rather than
// at this helper.
void LogBadArgumentList(int inLine, std::string_view inSlotName, std::string_view inArgs, const char* inProblem,
                        std::string_view inDetail = {}, const char* inEnd = "")
{
    CLOG(kCategory, CLog::kError, "Signals:", inLine, " [TokenizeAdapterArgs] ", "Bad argument list: ", inSlotName,
         "(", inArgs, ")", inProblem, inDetail, inEnd);
}
} // namespace

// Appends to ioTokens without clearing it, and tokens found before an error stay there. The tokens
// are views into inArgs, whose characters must outlive them. Quotes are kept, since the string
// reader needs them: "$1, 'a,b'" gives the tokens $1 and 'a,b'.
bool SignalConnector::TokenizeAdapterArgs(std::string_view inArgs, std::vector<std::string_view>& ioTokens,
                                          std::string_view inSlotName)
{
    // Only the blank separates; a tab is an ordinary character.
    size_t length = inArgs.size();
    while (length > 0 && inArgs[length - 1] == ' ')
        --length;
    // An empty or blank text is a valid list of no arguments.
    if (length == 0)
        return true;
    const std::string_view text = inArgs.substr(0, length);
    // Refusing a final comma here is what lets the loop read the character after a comma without
    // testing for the end.
    if (text.back() == ',')
    {
        LogBadArgumentList(__LINE__, inSlotName, text, ": missing argument after last comma");
        return false;
    }
    // The text ends with neither a blank nor a comma, so every search below finds a character.
    size_t start = text.find_first_not_of(' ');
    for (;;)
    {
        const char first = text[start];
        size_t next = 0;
        if (first == '\'' || first == '`')
        {
            // Only the same quote character closes the token, so commas, blanks and the other kind
            // of quote may stand inside it.
            const size_t close = text.find(first, start + 1);
            if (close == std::string_view::npos)
            {
                LogBadArgumentList(__LINE__, inSlotName, text, ": mismatched ", std::string_view(&first, 1),
                                   " quote.");
                return false;
            }
            ioTokens.push_back(text.substr(start, close - start + 1));
            if (close == length - 1)
                return true;
            next = close + 1;
        }
        else if (first == ',')
        {
            // Reached by a leading comma or by two in a row, as in "1,,2".
            LogBadArgumentList(__LINE__, inSlotName, text, ": missing argument before comma.");
            return false;
        }
        else
        {
            // An unquoted token runs to the next blank or comma; a quote character inside it has
            // no special meaning.
            const size_t end = text.find_first_of(" ,", start);
            ioTokens.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos)
                return true;
            next = end;
        }
        // Blanks may come before the comma, but nothing else: "1 2" and "'a'b" are both refused
        // here.
        const size_t comma = text.find_first_not_of(' ', next);
        if (text[comma] != ',')
        {
            LogBadArgumentList(__LINE__, inSlotName, text, ": missing comma after ", ioTokens.back());
            return false;
        }
        start = text.find_first_not_of(' ', comma + 1);
    }
}

namespace AdapterArgs
{

namespace
{
void LogMissingSignalArgument(std::string_view inToken, const SignalInfo& inSignal, size_t inArgument,
                              const SignalInfo& inSlot, uint32_t inSignalArgCount)
{
    CLOG(kCategory, CLog::kError, "Can't connect argument ", inToken, " of signal ", inSignal.name, " to argument ",
         inArgument, " of slot ", inSlot.name, ": signal has ", inSignalArgCount, " arguments.");
}

void LogArgumentTypeMismatch(std::string_view inToken, const SignalInfo& inSignal, size_t inArgument,
                             const SignalInfo& inSlot)
{
    CLOG(kCategory, CLog::kError, "Can't connect argument ", inToken, " of signal ", inSignal.name, " to argument ",
         inArgument, " of slot ", inSlot.name, ": not the same type");
}

void LogBadArgumentValue(std::string_view inToken, size_t inArgument, const SignalInfo& inSlot,
                         const char* inTypeName, const char* inError)
{
    CLOG(kCategory, CLog::kError, "Bad value '", inToken, "' for argument ", inArgument, " of slot ", inSlot.name,
         ". Expected a ", inTypeName, ".\n(exception: ", inError, ")");
}

void LogUnquotedString(std::string_view inToken, size_t inArgument, const SignalInfo& inSlot)
{
    CLOG(kCategory, CLog::kError, "Bad value ", inToken, " for argument ", inArgument, " of slot ", inSlot.name,
         ": Strings need to be between single quotes ' or back quotes `.");
}

// Decides a reference token ("$1" to "$3" exactly). Answers true when the token is one, with
// outAccepted telling whether it was accepted (outSource set) or refused (after a message).
bool ResolveReference(std::string_view inToken, SignalArgType inType, int32_t& outSource, size_t inArgument,
                      const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot,
                      bool& outAccepted)
{
    // Other texts with a dollar sign, such as "$4" or "$10", are not references and go on to the
    // constant readers, which refuse them. A quoted '$1' is longer than two characters and stays a
    // string constant.
    if (inToken.size() != 2 || inToken[0] != '$' || inToken[1] < '1' || inToken[1] > '3')
        return false;
    const uint32_t position = uint32_t(inToken[1] - '0');
    outAccepted = false;
    // The count is checked before the type, because the position indexes the type table. "$3" on a
    // signal of two arguments is refused here.
    if (position > inSignalArgs.mCount)
        LogMissingSignalArgument(inToken, inSignal, inArgument, inSlot, inSignalArgs.mCount);
    else if (inSignalArgs.mTypes[position - 1] != inType)
        LogArgumentTypeMismatch(inToken, inSignal, inArgument, inSlot);
    else
    {
        outSource = int32_t(position);
        outAccepted = true;
    }
    return true;
}

// The numeric readers: a reference, else the standard conversion of the token (leading blanks and a
// sign accepted, the rest after the number ignored).
template <class Value, class Convert>
bool ParseNumber(std::string_view inToken, SignalArgType inType, const char* inTypeName, Convert&& inConvert,
                 Value& outConstant, int32_t& outSource, size_t inArgument, const SignalInfo& inSignal,
                 const SignalArgs& inSignalArgs, const SignalInfo& inSlot)
{
    // Marks the value as a constant until a reference is accepted; a refused reference leaves 0
    // here as well.
    outSource = 0;
    bool accepted = false;
    // Once the token has the form of a reference the decision is final: a refused one has been
    // logged and must not be tried as a number. An accepted one leaves outConstant untouched.
    if (ResolveReference(inToken, inType, outSource, inArgument, inSignal, inSignalArgs, inSlot, accepted))
        return accepted;
    try
    {
        // The standard conversions take a std::string, hence the copy. For an int, "12abc" gives
        // 12 and "3.7" gives 3.
        outConstant = inConvert(std::string(inToken));
        return true;
    }
    catch (const std::logic_error& error)
    {
        LogBadArgumentValue(inToken, inArgument, inSlot, inTypeName, error.what());
        return false;
    }
}
} // namespace

bool ParseIntAdapterArg(std::string_view inToken, int& outConstant, int32_t& outSource, size_t inArgument,
                        const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot)
{
    return ParseNumber(
        inToken, SignalArgType::Int, "int", [](const std::string& inText) { return std::stoi(inText); },
        outConstant, outSource, inArgument, inSignal, inSignalArgs, inSlot);
}

bool ParseFloatAdapterArg(std::string_view inToken, float& outConstant, int32_t& outSource, size_t inArgument,
                          const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot)
{
    return ParseNumber(
        inToken, SignalArgType::Float, "float", [](const std::string& inText) { return std::stof(inText); },
        outConstant, outSource, inArgument, inSignal, inSignalArgs, inSlot);
}

bool ParseDoubleAdapterArg(std::string_view inToken, double& outConstant, int32_t& outSource, size_t inArgument,
                           const SignalInfo& inSignal, const SignalArgs& inSignalArgs, const SignalInfo& inSlot)
{
    return ParseNumber(
        inToken, SignalArgType::Double, "double", [](const std::string& inText) { return std::stod(inText); },
        outConstant, outSource, inArgument, inSignal, inSignalArgs, inSlot);
}

bool ParseStringAdapterArg(std::string_view inToken, std::string& outConstant, int32_t& outSource,
                           size_t inArgument, const SignalInfo& inSignal, const SignalArgs& inSignalArgs,
                           const SignalInfo& inSlot)
{
    outSource = 0;
    bool accepted = false;
    if (ResolveReference(inToken, SignalArgType::String, outSource, inArgument, inSignal, inSignalArgs, inSlot,
                         accepted))
        return accepted;
    // Quoted by ' or ` at both ends; the text between is taken as it is (no escapes).
    if (inToken.size() < 2 || (inToken.front() != '\'' && inToken.front() != '`') || inToken.back() != inToken.front())
    {
        LogUnquotedString(inToken, inArgument, inSlot);
        return false;
    }
    try
    {
        outConstant.assign(inToken.substr(1, inToken.size() - 2));
        return true;
    }
    catch (const std::logic_error& error)
    {
        LogBadArgumentValue(inToken, inArgument, inSlot, "string", error.what());
        return false;
    }
}

// Stops at the first argument that fails, with the earlier bindings already written, so
// outBindings is complete only when the result is true.
bool ParseAdapterArgs(const std::vector<std::string_view>& inTokens, const SignalInfo& inSignal,
                      const SignalArgs& inSignalArgs, const SignalInfo& inSlot, const SignalArgs& inSlotArgs,
                      Bindings& outBindings)
{
    // The count must match exactly, as there are no default arguments. The check also keeps the
    // index within the slot's declared types in the loop below.
    if (inTokens.size() != inSlotArgs.mCount)
    {
        SIGNALS_LOG_AT(kCategory, CLog::kError, "ParseAdapterArgs", "Bad number of arguments for slot ", inSlot.name,
                       ". Expected ", inSlotArgs.mCount, ", got ", inTokens.size(), ".");
        return false;
    }
    for (size_t i = 0; i < inTokens.size(); ++i)
    {
        Binding& binding = outBindings[i];
        // Messages count arguments from 1, as the reference tokens do.
        const size_t argument = i + 1;
        bool parsed = false;
        // The slot's type, not the look of the token, chooses the reader and the field that
        // receives a constant: the token 5 goes to mInt for an Int argument and to mDouble for a
        // Double one, and is refused as unquoted for a String.
        switch (inSlotArgs.mTypes[i])
        {
        case SignalArgType::Int:
            parsed = ParseIntAdapterArg(inTokens[i], binding.mInt, binding.mSource, argument, inSignal, inSignalArgs,
                                        inSlot);
            break;
        case SignalArgType::Float:
            parsed = ParseFloatAdapterArg(inTokens[i], binding.mFloat, binding.mSource, argument, inSignal,
                                          inSignalArgs, inSlot);
            break;
        case SignalArgType::Double:
            parsed = ParseDoubleAdapterArg(inTokens[i], binding.mDouble, binding.mSource, argument, inSignal,
                                           inSignalArgs, inSlot);
            break;
        case SignalArgType::String:
            parsed = ParseStringAdapterArg(inTokens[i], binding.mString, binding.mSource, argument, inSignal,
                                           inSignalArgs, inSlot);
            break;
        }
        // The readers have already logged the reason, so nothing is added here.
        if (!parsed)
            return false;
    }
    return true;
}

} // namespace AdapterArgs

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
