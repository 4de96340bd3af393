/*
 * Evaluates a text expression straight to a double, without building a tree. The readers call each
 * other from the loosest binding to the tightest: or, and, equality, relation, sum, product,
 * unary, operand; a parenthesis starts again at or. They share one position in the text, and each
 * leaves it behind what it has read. Comparisons and logic give 1.0 or 0.0, and names are resolved
 * through the lookup passed in for the run. Errors throw with the text and a caret at the current
 * position.
 */
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"

#include <cmath>
#include <cstring>

namespace Corvane::VodizivUdo
{
namespace
{
// The file name the errors carry: the last path component of this source.
const char* SourceName()
{
    const char* slash = std::strrchr(__FILE__, '/');
    return slash != nullptr ? slash + 1 : __FILE__;
}

// These characters end a bare name. Letters do not, so a word operator needs a blank after a bare
// name: "a or b" is an operation, while "aor b" starts with the name "aor".
bool IsDelimiter(char inChar) noexcept
{
    switch (inChar)
    {
    case ' ': case '!': case '$': case '%': case '&': case '(': case ')': case '*': case '+':
    case '-': case '/': case '<': case '=': case '>': case '\\': case '{': case '|':
        return true;
    default:
        return false;
    }
}

bool IsDigit(char inChar) noexcept
{
    return inChar >= '0' && inChar <= '9';
}
} // namespace

// The fraction is cut off toward zero, which is why the limits lie one beyond the int32_t range
// and are excluded: 2147483647.9 still gives 2147483647. inText is used only for the error
// message.
int32_t ArithmeticExpression::ToInt(double inValue, std::string_view inText)
{
    // Written so that NaN fails too.
    if (!(inValue > -2147483649.0 && inValue < 2147483648.0))
    {
        std::string text = "value ";
        text += std::to_string(inValue);
        text += " does not fit a whole number in expression:\n";
        text.append(inText.data(), inText.size());
        throw CException(text, SourceName(), __LINE__);
    }
    return int32_t(inValue);
}

// Always throws, and the readers rely on that by going on without a return. For "1 # 2" the
// position is 2, so two blanks put the caret under the '#'.
void ArithmeticExpression::Fail(const std::string& inMessage, int inLine) const
{
    std::string text = inMessage;
    text += " in expression:\n";
    text.append(mText.data(), mText.size());
    text += "\n";
    text.append(mPos, ' ');
    text += "^\n";
    throw CException(text, SourceName(), inLine);
}

void ArithmeticExpression::SkipSpaces() noexcept
{
    while (mPos < mText.size() && mText[mPos] == ' ')
        ++mPos;
}

// Blanks between the characters of an operator are accepted, so "| |" reads as "||". For "1 = 2"
// the scan stops at the 2, and the message quotes the part read so far and suggests "==".
void ArithmeticExpression::MatchOperator(std::string_view inForm)
{
    const size_t start = mPos;
    for (size_t i = 0; i < inForm.size(); ++i)
    {
        if (i > 0)
            SkipSpaces();
        if (AtEnd() || mText[mPos] != inForm[i])
        {
            std::string message = "Unknown operator '";
            message.append(mText.substr(start, mPos - start));
            message += "', did you mean '";
            message.append(inForm);
            message += "' ?";
            Fail(message, __LINE__);
        }
        ++mPos;
    }
}

double ArithmeticExpression::EvaluateWith(const ILookup& inLookup)
{
    mLookup = &inLookup;
    mPos = 0;
    // The reset matters after an error: an exception skips the decrement in ReadUnary and leaves
    // the depth raised.
    mDepth = 0;
    const double value = ReadOr();
    SkipSpaces();
    // The readers stop at the first character they cannot use, so leftover text such as the x in
    // "2 x" is caught here.
    if (!AtEnd())
        Fail("Unknown character or missing operator", __LINE__);
    return value;
}

// Any nonzero operand counts as true. A character that does not start this operator is left unread
// for the caller, and the other binary readers do the same.
double ArithmeticExpression::ReadOr()
{
    double left = ReadAnd();
    for (;;)
    {
        SkipSpaces();
        const char c = Peek();
        if (c != '|' && c != 'o')
            return left;
        MatchOperator(c == '|' ? "||" : "or");
        // Both operands are always evaluated.
        const double right = ReadAnd();
        left = (left != 0.0 || right != 0.0) ? 1.0 : 0.0;
    }
}

// Binds tighter than or: "1 or 0 and 0" gives 1, because the right side is reduced to 0 first.
double ArithmeticExpression::ReadAnd()
{
    double left = ReadEquality();
    for (;;)
    {
        SkipSpaces();
        const char c = Peek();
        if (c != '&' && c != 'a')
            return left;
        MatchOperator(c == '&' ? "&&" : "and");
        const double right = ReadEquality();
        left = (left != 0.0 && right != 0.0) ? 1.0 : 0.0;
    }
}

// Compares the doubles exactly, with no tolerance. Chains run from the left on the 0 or 1 of the
// previous step: "3 == 3 == 1" becomes 1 == 1 and gives 1.
double ArithmeticExpression::ReadEquality()
{
    double left = ReadRelation();
    for (;;)
    {
        SkipSpaces();
        const char c = Peek();
        bool equal;
        switch (c)
        {
        case '=': MatchOperator("=="); equal = true; break;
        case 'e': MatchOperator("eq"); equal = true; break;
        case '!': MatchOperator("!="); equal = false; break;
        case 'n': MatchOperator("ne"); equal = false; break;
        default: return left;
        }
        const double right = ReadRelation();
        left = ((left == right) == equal) ? 1.0 : 0.0;
    }
}

// Chains compare the previous result, not the middle operand: "5 > 3 > 1" becomes 1 > 1 and gives
// 0.
double ArithmeticExpression::ReadRelation()
{
    double left = ReadSum();
    for (;;)
    {
        SkipSpaces();
        const char c = Peek();
        bool less;
        bool orEqual = false;
        if (c == '<' || c == '>')
        {
            less = c == '<';
            ++mPos;
            SkipSpaces();
            // Blanks may stand before the '=', so "< =" is read as "<=".
            if (Peek() == '=')
            {
                orEqual = true;
                ++mPos;
            }
        }
        else if (c == 'l' || c == 'g')
        {
            less = c == 'l';
            ++mPos;
            SkipSpaces();
            const char next = Peek();
            if (next == 't')
                orEqual = false;
            else if (next == 'e')
                orEqual = true;
            else
            {
                std::string message = "Unknown operator '";
                message += c;
                if (next != '\0')
                    message += next;
                message += "', did you mean ";
                message += less ? "'lt' or 'le'" : "'gt' or 'ge'";
                message += " ?";
                Fail(message, __LINE__);
            }
            ++mPos;
        }
        else
            return left;
        const double right = ReadSum();
        bool holds;
        if (less)
            holds = orEqual ? left <= right : left < right;
        else
            holds = orEqual ? left >= right : left > right;
        left = holds ? 1.0 : 0.0;
    }
}

// Works from left to right, so "10 - 4 - 3" is 3.
double ArithmeticExpression::ReadSum()
{
    double left = ReadProduct();
    for (;;)
    {
        SkipSpaces();
        const char c = Peek();
        if (c != '+' && c != '-')
            return left;
        ++mPos;
        const double right = ReadProduct();
        left = c == '+' ? left + right : left - right;
    }
}

// All these operators share one rank and run from left to right, the power included: "2 * 3 ^ 2"
// is 36. A sign binds tighter still, so "-2 ^ 2" is 4.
double ArithmeticExpression::ReadProduct()
{
    double left = ReadUnary();
    for (;;)
    {
        SkipSpaces();
        const char c = Peek();
        switch (c)
        {
        case '*': case '/': case '%': case '\\': case '^': case 'M': case 'm': break;
        default: return left;
        }
        ++mPos;
        const double right = ReadUnary();
        switch (c)
        {
        case '*': left = left * right; break;
        // Division by zero raises no error here; it gives an infinity or NaN, which ToInt refuses
        // later.
        case '/': left = left / right; break;
        case '%': left = std::fmod(left, right); break;
        case '\\': left = std::floor(left / right); break;
        case '^': left = std::pow(left, right); break;
        case 'M': left = left > right ? left : right; break;
        default: left = left < right ? left : right; break;
        }
    }
}

// The depth counts nesting only, since it is lowered again after each operand: a long sum such as
// "1+1+1" never gets past 1, while "((1))" reaches 3.
double ArithmeticExpression::ReadUnary()
{
    // Each unary operator and parenthesis descends one call: texts from files and states are
    // bounded before the stack is.
    if (mDepth >= kMaxDepth)
        Fail("Expression nested too deeply", __LINE__);
    ++mDepth;
    const double value = ReadOperand();
    --mDepth;
    return value;
}

double ArithmeticExpression::ReadOperand()
{
    SkipSpaces();
    if (AtEnd())
        Fail("Unexpected end", __LINE__);
    const char c = mText[mPos];
    switch (c)
    {
    case '+':
        ++mPos;
        return ReadUnary();
    // Negates just the next operand: "!0 == 0" is read as (!0) == 0 and gives 0.
    case '!':
        ++mPos;
        return ReadUnary() == 0.0 ? 1.0 : 0.0;
    case '-':
        ++mPos;
        return -ReadUnary();
    case '(':
    {
        ++mPos;
        const double value = ReadOr();
        SkipSpaces();
        if (Peek() != ')')
            Fail("Mismatched parentheses", __LINE__);
        ++mPos;
        return value;
    }
    default: break;
    }
    if (IsDigit(c) || c == '.')
        return ReadNumber();
    // Tested before names, because '(' is a delimiter and would end the name at "count". No blank
    // may stand before the parenthesis.
    if (mText.size() - mPos >= 6 && mText.compare(mPos, 6, "count(") == 0)
        return ReadCount();
    return ReadConstant();
}

// There is no exponent form: "1e3" reads 1, and the 'e' is then taken as the start of "eq" and
// fails. A second point also ends the number.
double ArithmeticExpression::ReadNumber()
{
    double value = 0.0;
    double fraction = 0.1;
    bool inFraction = false;
    for (;;)
    {
        // Blanks inside a number are skipped: "1 2 . 5" reads 12.5.
        const size_t before = mPos;
        SkipSpaces();
        const char c = Peek();
        if (IsDigit(c))
        {
            const double digit = c - '0';
            if (inFraction)
            {
                value += digit * fraction;
                fraction *= 0.1;
            }
            else
                value = 10.0 * value + digit;
            ++mPos;
        }
        else if (c == '.' && !inFraction)
        {
            inFraction = true;
            ++mPos;
        }
        else
        {
            // Trailing blanks are given back; the callers skip them on their own.
            mPos = before;
            return value;
        }
    }
}

// Counts the commas up to the first ')' and adds one, without evaluating the items: "count(a,b,c)"
// is 3 and "count()" is 0, but "count( )" is 1 because a blank is not empty.
double ArithmeticExpression::ReadCount()
{
    mPos += 6;
    const size_t close = mText.find(')', mPos);
    if (close == std::string_view::npos)
        Fail("Mismatched parentheses for count().", __LINE__);
    const std::string_view inner = mText.substr(mPos, close - mPos);
    mPos = close + 1;
    if (inner.empty())
        return 0.0;
    double count = 1.0;
    for (char c : inner)
        if (c == ',')
            count += 1.0;
    return count;
}

// Reads either "${name}", where the lookup gets the text between the braces, or a bare name up to
// a delimiter. A bare name keeps the braces inside it: "a${b c}d" is looked up as a whole.
double ArithmeticExpression::ReadConstant()
{
    SkipSpaces();
    size_t end;
    std::string_view name;
    if (mText.compare(mPos, 2, "${") == 0)
    {
        const size_t close = mText.find('}', mPos + 2);
        // A reference that is never closed is reported rather than read again as operators.
        if (close == std::string_view::npos)
            Fail("Missing '}' after '${'", __LINE__);
        name = mText.substr(mPos + 2, close - mPos - 2);
        end = close + 1;
    }
    else
    {
        end = mPos;
        while (end < mText.size())
        {
            const char c = mText[end];
            if (!IsDelimiter(c))
            {
                ++end;
                continue;
            }
            if (c != '{' && c != '$')
                break;
            // Braces may enclose delimiters inside a name.
            const size_t close = mText.find('}', end);
            end = close == std::string_view::npos ? end + 1 : close + 1;
        }
        if (end == mPos)
            Fail("Missing operand", __LINE__);
        name = mText.substr(mPos, end - mPos);
    }
    const double* value = mLookup->Find(name);
    if (value == nullptr)
        Fail("Unknown constant: " + std::string(name), __LINE__);
    // The position moves on only after the lookup succeeded, so the caret of an unknown constant
    // points at the start of its name.
    mPos = end;
    return *value;
}

// Looks up the value as one single name and does not evaluate it as an expression. Without a
// match, the text goes to ParseBool as it was written, braces included.
bool ArithmeticExpression::ParseBoolWith(std::string_view inValue, std::string_view inNodeName,
                                         std::string_view inAttributeName, const ILookup& inLookup)
{
    std::string_view key = inValue;
    // The text "${" alone ends in '{', so a match has at least three characters and size() - 3
    // cannot wrap. "${on}" has five, which leaves the two of "on".
    if (inValue.size() > 1 && inValue.compare(0, 2, "${") == 0 && inValue.back() == '}')
        key = inValue.substr(2, inValue.size() - 3);
    std::string text(inValue);
    // The constant is rounded to a whole number first, so 0.6 is passed on as "1" and 0.4 as "0".
    if (const double* value = inLookup.Find(key))
        text = std::to_string(std::llround(*value));
    return xml_tools::ParseBool(text, inNodeName, inAttributeName);
}

} // namespace Corvane::VodizivUdo
