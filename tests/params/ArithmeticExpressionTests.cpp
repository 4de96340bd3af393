/*
 * Checks how arithmetic formulas written as text turn into numbers, truth values and whole
 * numbers, and how failures are reported. Tables of formulas run through the evaluator with a
 * small constant table that is built anew for each call. Error cases go through ErrorOf, which
 * reduces the exception to its message, and Positioned, which builds the expected text with a
 * caret under the offending column. The remaining tests cover the nesting limit, reuse of one
 * object after a failure, and conversion to bool and int32.
 */
#include "basictools/CException.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/Params/NumericConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using Corvane::VodizivUdo::ArithmeticExpression;
using Corvane::VodizivUdo::NumericConstants;

namespace
{
// The name "x{a b}" holds braces and a blank, so a formula using it shows that a name is matched
// whole and not cut at the blank.
NumericConstants Constants()
{
    NumericConstants constants;
    constants.emplace("WIDTH", 100.0);
    constants.emplace("SHOW", 1.0);
    constants.emplace("TWO", 2.0);
    constants.emplace("x{a b}", 3.0);
    return constants;
}

// The message of an evaluation error, without the location that CException appends.
std::string ErrorOf(const std::string& inText)
{
    try
    {
        ArithmeticExpression::Evaluate(inText, Constants());
    }
    catch (const Corvane::CException& error)
    {
        const std::string what = error.what();
        // Cutting at the last '(' removes only the appended location, even when the message itself
        // has parentheses, as in "count().". The location is dropped because its line number would
        // tie the tests to the evaluator's source layout.
        return what.substr(0, what.rfind('('));
    }
    return "no error";
}

// The caret offset counts from zero: for "2 +" and 3 the caret stands one column past the '+', at
// the end of the text.
std::string Positioned(const std::string& inMessage, const std::string& inText, size_t inCaret)
{
    return inMessage + " in expression:\n" + inText + "\n" + std::string(inCaret, ' ') + "^\n";
}
} // namespace

TEST(ArithmeticExpression, Values)
{
    struct Case
    {
        const char* mText;
        double mValue;
    };
    const Case cases[] = {
        {"1 + 2 * 3", 7},       {"(1 + 2) * 3", 9},      {"7 \\ 2", 3},          {"7 % 2", 1},
        {"-7 \\ 2", -4},        {"-7 % 2", -1},          {"2 M 5", 5},           {"2 m 5", 2},
        {"3 < 4 and 5 ge 5", 1}, {"1 or 0 and 0", 1},    {"!0", 1},              {"!5", 0},
        {"- -3", 3},            {"+4", 4},               {"1 2", 12},            {"1 . 5", 1.5},
        {".5", 0.5},            {"count(x, y)", 2},      {"count()", 0},         {"count(,)", 2},
        {"2^3^2", 64},          {"2*3^2", 36},           {"-2^2", 4},            {"WIDTH/2", 50},
        {"${WIDTH}/4", 25},     {"1 < 2", 1},            {"2 <= 2", 1},          {"3 > 4", 0},
        {"3 >= 3", 1},          {"1 lt 2", 1},           {"2 le 1", 0},          {"2 gt 1", 1},
        {"1 == 1", 1},          {"1 eq 2", 0},           {"1 != 2", 1},          {"1 ne 1", 0},
        {"1 && 0", 0},          {"1 || 0", 1},           {"1 & & 1", 1},         {"x{a b} + 1", 4},
        {"10 - 2 - 3", 5},      {"8 / 4 / 2", 1},        {"  7  ", 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        EXPECT_DOUBLE_EQ(ArithmeticExpression::Evaluate(c.mText, Constants()), c.mValue);
    }
}

TEST(ArithmeticExpression, WorksWithAnOrderedMap)
{
    const std::map<std::string, double> constants = {{"X", 4.0}};
    EXPECT_DOUBLE_EQ(ArithmeticExpression::Evaluate("X * X", constants), 16.0);
}

TEST(ArithmeticExpression, PositionedErrors)
{
    struct Case
    {
        const char* mText;
        std::string mMessage;
        size_t mCaret;
    };
    // The caret marks where reading stopped, which may lie past the bad token: in "1 & 2" the
    // blank after '&' is already consumed, hence column 4 and the quoted "& ". '^' does not end a
    // name, so "WIDTH^2" is looked up as one constant. "1e3" fails because exponents are not part
    // of a number.
    const Case cases[] = {
        {"", "Unexpected end", 0},
        {"   ", "Unexpected end", 3},
        {"2 +", "Unexpected end", 3},
        {"2 + )", "Missing operand", 4},
        {"(2", "Mismatched parentheses", 2},
        {"2 )", "Unknown character or missing operator", 2},
        {"count(1,2", "Mismatched parentheses for count().", 6},
        {"1 & 2", "Unknown operator '& ', did you mean '&&' ?", 4},
        {"1 &2", "Unknown operator '&', did you mean '&&' ?", 3},
        {"1 l= 2", "Unknown operator 'l=', did you mean 'lt' or 'le' ?", 3},
        {"1 gx 2", "Unknown operator 'gx', did you mean 'gt' or 'ge' ?", 3},
        {"1e3", "Unknown operator 'e', did you mean 'eq' ?", 2},
        {"1 an 2", "Unknown operator 'an ', did you mean 'and' ?", 5},
        {"WIDTH^2", "Unknown constant: WIDTH^2", 0},
        {"1 + NOPE", "Unknown constant: NOPE", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(ErrorOf(c.mText), Positioned(c.mMessage, c.mText, c.mCaret));
    }
}

// Parentheses and unary operators nest at most 256 deep: formulas come from files and states,
// and a deeper one would run the evaluator out of stack.
TEST(ArithmeticExpression, NestingDepthIsBounded)
{
    const std::string within = std::string(255, '(') + "1" + std::string(255, ')');
    EXPECT_DOUBLE_EQ(ArithmeticExpression::Evaluate(within, Constants()), 1.0);
    // An odd number of minus signs leaves -1. The same 255 limit holds for signs as for
    // parentheses; 256 is the first depth refused.
    EXPECT_DOUBLE_EQ(ArithmeticExpression::Evaluate(std::string(255, '-') + "1", Constants()), -1.0);
    for (const std::string& deep : {std::string(256, '(') + "1" + std::string(256, ')'), std::string(100000, '('),
                                    std::string(100000, '!') + "0", std::string(50000, '-') + "(" + "1)"})
    {
        SCOPED_TRACE(deep.size());
        const std::string error = ErrorOf(deep);
        // Searching backwards from position 0 tests for a prefix only, and the printed text is cut
        // to 200 characters since the message repeats a formula of up to 100000 characters.
        EXPECT_EQ(error.rfind("Expression nested too deeply in expression:", 0), 0u) << error.substr(0, 200);
    }
}

TEST(ArithmeticExpression, ErrorsNameTheSourceFile)
{
    try
    {
        ArithmeticExpression::Evaluate("2 +", Constants());
        FAIL();
    }
    catch (const Corvane::CException& error)
    {
        // The parenthesis directly before the name shows that the location carries the bare file
        // name without its directory.
        EXPECT_NE(std::string(error.what()).find("(ArithmeticExpression.cpp:"), std::string::npos);
    }
}

TEST(ArithmeticExpression, EvaluatesAgainAfterAnError)
{
    ArithmeticExpression expression("WIDTH + 1");
    const NumericConstants empty;
    // The failed lookup of WIDTH must leave no reading position behind: the second call on the
    // same object starts over and gives 100 + 1.
    EXPECT_THROW(expression.Evaluate(empty), Corvane::CException);
    EXPECT_DOUBLE_EQ(expression.Evaluate(Constants()), 101.0);
}

TEST(ArithmeticExpression, ParseBool)
{
    NumericConstants constants = Constants();
    EXPECT_TRUE(ArithmeticExpression::ParseBool("${SHOW}", "node", "attr", constants));
    EXPECT_TRUE(ArithmeticExpression::ParseBool("SHOW", "node", "attr", constants));
    EXPECT_TRUE(ArithmeticExpression::ParseBool("true", "node", "attr", constants));
    EXPECT_FALSE(ArithmeticExpression::ParseBool("0", "node", "attr", constants));
    // A fraction below one counts as false, whereas 2 is refused rather than taken as true.
    constants["HALF"] = 0.4;
    EXPECT_FALSE(ArithmeticExpression::ParseBool("HALF", "node", "attr", constants));
    for (const char* text : {"${TWO}", "TWO"})
        EXPECT_THROW(ArithmeticExpression::ParseBool(text, "node", "attr", constants), Corvane::CException);
    try
    {
        ArithmeticExpression::ParseBool("${MISSING}", "node", "attr", constants);
        FAIL();
    }
    catch (const Corvane::CException& error)
    {
        EXPECT_NE(std::string(error.what())
                      .find("Invalid argument for attribute attr in node node: required one of 0, false, 1, true "
                            "instead of : ${MISSING}"),
                  std::string::npos);
    }
}

// Counts and selectors read as whole numbers: truncated toward zero, and refused with the
// expression when the value does not fit an int32 (converting it would be undefined).
TEST(ArithmeticExpression, WholeNumbersRefuseValuesThatDoNotFit)
{
    EXPECT_EQ(ArithmeticExpression::EvaluateInt("WIDTH / 3", Constants()), 33);
    EXPECT_EQ(ArithmeticExpression::EvaluateInt("-7 / 2", Constants()), -3);
    EXPECT_EQ(ArithmeticExpression::EvaluateInt("2147483647", Constants()), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the direct literal would
    // have a wider type.
    EXPECT_EQ(ArithmeticExpression::EvaluateInt("-2147483648", Constants()), -2147483647 - 1);
    for (const char* text : {"2147483648", "-2147483649", "WIDTH * 100000000", "0 - WIDTH * 100000000"})
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(ArithmeticExpression::EvaluateInt(text, Constants()), Corvane::CException);
    }
    // NaN compares false with every bound, so a check that only looks for values below the minimum
    // or above the maximum would let it through.
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_THROW(ArithmeticExpression::ToInt(value, "x"), Corvane::CException);
}
