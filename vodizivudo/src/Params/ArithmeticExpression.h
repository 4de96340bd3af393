#pragma once
// Evaluator of the formulas written in XML attributes and constants: numbers, named constants,
// arithmetic, comparisons and logic, to a double. One left-to-right pass over a view of the
// text; errors throw CException with the expression and a caret under the failing position.
//
// Any thread; one object must not be evaluated by two threads at once. The constants table is
// only read.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Corvane::VodizivUdo
{

class ArithmeticExpression
{
public:
    // The text is not copied: it must outlive the evaluation.
    explicit ArithmeticExpression(std::string_view inText) noexcept : mText(inText) {}

    // Works with any map from std::string to double (an ordered map or NumericConstants).
    template <class Table>
    double Evaluate(const Table& inConstants)
    {
        const TableLookup<Table> lookup(inConstants);
        return EvaluateWith(lookup);
    }

    template <class Table>
    static double Evaluate(std::string_view inText, const Table& inConstants)
    {
        ArithmeticExpression expression(inText);
        return expression.Evaluate(inConstants);
    }

    // The value truncated to a whole number, for attributes that count or select. Throws
    // CException with the expression when the value is not a number or does not fit an int32.
    template <class Table>
    static int32_t EvaluateInt(std::string_view inText, const Table& inConstants)
    {
        return ToInt(Evaluate(inText, inConstants), inText);
    }
    static int32_t ToInt(double inValue, std::string_view inText);

    // "${NAME}" or NAME of a constant reads the constant rounded to an integer; the result then
    // goes through xml_tools::ParseBool.
    template <class Table>
    static bool ParseBool(std::string_view inValue, std::string_view inNodeName, std::string_view inAttributeName,
                          const Table& inConstants)
    {
        const TableLookup<Table> lookup(inConstants);
        return ParseBoolWith(inValue, inNodeName, inAttributeName, lookup);
    }

    size_t GetPosition() const noexcept { return mPos; }

    struct ILookup
    {
        virtual ~ILookup() = default;
        virtual const double* Find(std::string_view inName) const = 0;
    };

private:
    template <class Table, class = void>
    struct HasViewFind : std::false_type
    {
    };
    template <class Table>
    struct HasViewFind<Table, std::void_t<decltype(std::declval<const Table&>().find(std::string_view{}))>>
        : std::true_type
    {
    };

    template <class Table>
    struct TableLookup final : ILookup
    {
        explicit TableLookup(const Table& inTable) : mTable(inTable) {}
        const double* Find(std::string_view inName) const override
        {
            auto found = [&] {
                if constexpr (HasViewFind<Table>::value)
                    return mTable.find(inName);
                else
                    return mTable.find(std::string(inName));
            }();
            return found == mTable.end() ? nullptr : &found->second;
        }
        const Table& mTable;
    };

    double EvaluateWith(const ILookup& inLookup);
    static bool ParseBoolWith(std::string_view inValue, std::string_view inNodeName, std::string_view inAttributeName,
                              const ILookup& inLookup);

    double ReadOr();
    double ReadAnd();
    double ReadEquality();
    double ReadRelation();
    double ReadSum();
    double ReadProduct();
    double ReadUnary();
    double ReadOperand();
    double ReadNumber();
    double ReadCount();
    double ReadConstant();

    void SkipSpaces() noexcept;
    bool AtEnd() const noexcept { return mPos >= mText.size(); }
    char Peek() const noexcept { return AtEnd() ? '\0' : mText[mPos]; }
    // Matches a word or two-character operator from its first character, spaces allowed
    // before each character.
    void MatchOperator(std::string_view inForm);
    [[noreturn]] void Fail(const std::string& inMessage, int inLine) const;

    std::string_view mText;
    static constexpr int kMaxDepth = 256;

    size_t mPos = 0;
    int mDepth = 0;
    const ILookup* mLookup = nullptr;
};

} // namespace Corvane::VodizivUdo
