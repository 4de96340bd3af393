/*
 * Pins down the exact behaviour of the string helpers, mostly through tables of inputs and
 * expected results, with the odd cases (empty text, empty separator, overlong numbers, invalid
 * UTF-8) next to the ordinary ones. Each table loop names its case in the trace or the failure
 * message, so a failing row can be told apart. The functions are independent of one another, and
 * so are the tests.
 */
#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Corvane;

TEST(StringUtils, ReplaceAllGoesLeftToRightWithoutRescanning)
{
    struct Case
    {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
        bool found;
    };
    // The search goes on behind the inserted text: in "aaa" the pair at the front becomes "b" and
    // a single "a" is left, giving "ba", and replacing "a" by "aa" ends instead of growing
    // forever. An empty search text matches nothing.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba", true},
        {"aaa", "a", "aa", "aaaaaa", true},
        {"abc", "x", "y", "abc", false},
        {"a\"b\"", "\"", "\"\"", "a\"\"b\"\"", true},
        {"abc", "", "y", "abc", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(StringReplaceAll(text, c.search, c.replacement), c.found);
        EXPECT_EQ(text, c.result);
        // Starts as the opposite of the expected value, so the test fails if StringReplaced does
        // not set it in both outcomes.
        bool found = !c.found;
        EXPECT_EQ(StringReplaced(c.text, c.search, c.replacement, found), c.result);
        EXPECT_EQ(found, c.found);
    }
}

TEST(StringUtils, SplitInBothModes)
{
    using Parts = std::vector<std::string>;
    struct Case
    {
        std::string text;
        std::string separator;
        bool whole;
        size_t max;
        Parts parts;
    };
    // Without whole, each character of the separator splits and empty parts are dropped. With
    // whole, the separator counts as one string and empty parts are kept, except one at the very
    // front: ",a,,b," gives a, empty, b, empty. Past the maximum the rest of the text is dropped,
    // not joined to the last part.
    const Case cases[] = {
        {",a,,b,", ",", false, kNoSplitLimit, {"a", "b"}},
        {",a,,b,", ",", true, kNoSplitLimit, {"a", "", "b", ""}},
        {"a; b;;c", ";", false, kNoSplitLimit, {"a", " b", "c"}},
        {"a; b;;c", ";", false, 2, {"a", " b"}},
        {"x\ny\n", "\n", true, kNoSplitLimit, {"x", "y", ""}},
        {"\nx", "\n", true, kNoSplitLimit, {"x"}},
        {"", ",", false, kNoSplitLimit, {}},
        {"", ",", true, kNoSplitLimit, {""}},
        {"abc", "", false, kNoSplitLimit, {"abc"}},
        {"a::b::c", "::", true, 2, {"a", "b"}},
        {"  word \t other ", " \t", false, kNoSplitLimit, {"word", "other"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.text) + " whole=" + std::to_string(c.whole));
        // The entry already present shows that SplitString appends to the caller's container.
        Parts parts = {"kept"};
        SplitString(c.text, parts, c.separator, c.whole, c.max);
        Parts expected = {"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected);

        // The views point into c.text and own nothing, so they are copied into strings for the
        // comparison while that text is still alive.
        std::vector<std::string_view> views;
        SplitStringToVector(c.text, views, c.separator, c.whole, c.max);
        EXPECT_EQ(Parts(views.begin(), views.end()), c.parts);
    }
}

TEST(StringUtils, NumericTestsAndTrimming)
{
    for (const char* yes : {"12.5", "-3e2", "1e3", "0"})
        EXPECT_TRUE(IsNumeric(yes)) << yes;
    // The whole text has to be a number: blanks on either side, trailing letters and a decimal
    // comma are all refused.
    for (const char* no : {" 12", "12 ", "12a", "", "1,5"})
        EXPECT_FALSE(IsNumeric(no)) << no;

    EXPECT_EQ(TrimCharacters("  x  ", " "), "x");
    EXPECT_EQ(TrimCharacters("   ", " "), "");
    EXPECT_EQ(TrimCharacters("", " "), "");
    EXPECT_EQ(TrimCharacters(" x ", ""), " x ");
    // The second argument is a set of characters, not a prefix: both ends lose "-" and "_" in
    // whatever order they come, and the blank inside stays.
    EXPECT_EQ(TrimCharacters("-_a b_-", "_-"), "a b");
}

TEST(StringUtils, NaturalOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool less;
    };
    // Digit runs compare by value, so 2 comes before 10, and letters compare without case, so "A"
    // and "a" are neither less than the other. With equal values the run with the leading zero
    // goes first. The twenty nines exceed a 64-bit integer and must still rank above 1.
    const Case cases[] = {
        {"a2", "a10", true},     {"a10", "a2", false},    {"Pad 9", "Pad 10", true}, {"A", "a", false},
        {"a", "A", false},       {"bass", "BASS", false}, {"", "a", true},           {"a", "", false},
        {"ab", "abc", true},     {"abc", "ab", false},    {"a01", "a1", true},       {"a1", "a01", false},
        {"x99999999999999999999", "x1", false},           {"x1", "x99999999999999999999", true},
        {"apple", "Banana", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less);
    }
}

TEST(StringUtils, AsciiCaseOnlyTouchesLetters)
{
    // The two bytes of the accented letter lie outside ASCII and must come through both
    // conversions unchanged.
    const std::string mixed = "Kibo mkII 49 \xC3\xA9-_";
    EXPECT_EQ(ToUpperAscii(mixed), "KIBO MKII 49 \xC3\xA9-_");
    EXPECT_EQ(ToLowerAscii(mixed), "kibo mkii 49 \xC3\xA9-_");
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
        bool less;
    };
    // "_" is not less than "a", which shows that letters are compared as capitals: 0x5F lies above
    // "A" (0x41) but below "a" (0x61). Bytes outside ASCII are not folded, so the two accented
    // letters differ.
    const Case cases[] = {
        {"Factory", "FACTORY", true, false}, {"factory", "Factorz", false, true}, {"ab", "AB ", false, true},
        {"", "", true, false},               {"\xC3\xA9", "\xC3\x89", false, false}, {"_", "a", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal);
        EXPECT_EQ(LessIgnoreCase(c.a, c.b), c.less);
    }
}

// Each sequence with every number of ASCII bytes before and after it, so that it falls at every
// place of the eight-byte steps the ASCII runs are passed over in.
TEST(StringUtils, Utf8ValidityAtEveryOffset)
{
    // The NUL is built with an explicit length because a plain literal would end before it. The
    // literal with the "A" is split in two because the letter would otherwise be read as part of
    // the hex escape.
    const struct
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"\xC3\xA9", true},                 // U+00E9
        {"\xE2\x82\xAC", true},             // U+20AC
        {"\xF0\x9D\x84\x9E", true},         // U+1D11E
        {"\xC3\xA9\xE2\x82\xAC", true},     // two sequences in one run
        {std::string("\0", 1), true},
        {"\x80", false},                     // a continuation byte alone
        {"\xC3", false},                     // cut short
        {"\xE2\x82" "A", false},             // cut short by an ASCII byte
        {"\xC0\xAF", false},                 // overlong
        {"\xED\xA0\x80", false},             // a surrogate
        {"\xF4\x90\x80\x80", false},         // past U+10FFFF
        {"\xFF", false},
        {"\xC3\xA9\x80", false},             // a valid sequence, then a stray continuation byte
    };
    for (const auto& c : cases)
        for (size_t before = 0; before <= 9; ++before)
            for (size_t after = 0; after <= 9; ++after)
            {
                const std::string text = std::string(before, 'a') + c.bytes + std::string(after, 'z');
                SCOPED_TRACE(testing::PrintToString(text));
                EXPECT_EQ(IsValidUtf8(text), c.valid);
            }
    // Long runs on both sides of a sequence; the second text ends one byte short of its last
    // character, which must still be noticed after all that ASCII.
    EXPECT_TRUE(IsValidUtf8(std::string(1000, 'x') + "\xC3\xA9" + std::string(1000, 'y') + "\xE2\x82\xAC"));
    EXPECT_FALSE(IsValidUtf8(std::string(1000, 'x') + "\xC3\xA9" + std::string(1000, 'y') + "\xE2\x82"));
}

TEST(StringUtils, VariablesIdsBytesAndVersions)
{
    const std::map<std::string, double> values = {{"PW", 100}, {"W", 0.5}, {"BIG", 1234567}};
    // PW is named in the third argument and so keeps its value out of the result, but the W inside
    // it is still replaced, which leaves "P0.5". Numbers are written with six significant digits.
    EXPECT_EQ(SubstituteVariableValues("W*2+BIG+PW", values, {"PW"}), "0.5*2+1.23457e+06+P0.5");

    const std::string id = MakeRandomHexId("%%%%-%%%%-%%%%-%%%%");
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}"))) << id;
    // Two ids of sixteen random hex digits agree by chance about once in 2^64 times.
    EXPECT_NE(MakeRandomHexId("%%%%%%%%%%%%%%%%"), MakeRandomHexId("%%%%%%%%%%%%%%%%"));
    EXPECT_EQ(MakeRandomHexId("no digits"), "no digits");

    EXPECT_EQ(HexTextToBytes("F07e"), std::string("\xF0\x7E"));
    EXPECT_EQ(HexTextToBytes("00ff"), std::string("\x00\xFF", 2));
    // An odd number of digits gives an empty result. In the next case a pair without any hex digit
    // counts as 0, and "3g" as 3.
    EXPECT_EQ(HexTextToBytes("abc"), "");
    EXPECT_EQ(HexTextToBytes("zz3g"), std::string("\x00\x03", 2));

    struct Case
    {
        const char* text;
        std::array<int32_t, 3> numbers;
    };
    // Empty parts are skipped, so "1..3" fills the first two numbers, while a part that is no
    // number takes its place as 0. Numbers after the third are ignored.
    const Case cases[] = {{"1.9.4.6366", {1, 9, 4}}, {"2", {2, 0, 0}}, {"1..3", {1, 3, 0}},
                          {".5", {5, 0, 0}},          {"", {0, 0, 0}},  {"3.x.-2", {3, 0, -2}}};
    for (const Case& c : cases)
    {
        // The nines show that numbers absent from the text are set to 0, not left as they were.
        std::array<int32_t, 3> numbers = {9, 9, 9};
        ParseVersionNumbers(c.text, numbers);
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
}

TEST(StringUtils, StringConstants)
{
    const StringConstants constants = {{"size", "40"}, {"big", "size"}, {"A", "1"}, {"B", "2"}, {"X2", "wide"},
                                       {"half", "${A}"}};
    // "big" stands for "size", which is itself a constant, but the result is not looked up again.
    EXPECT_EQ(ApplyStringConstants("big", constants), "size");
    EXPECT_EQ(ApplyStringConstants("2*size", constants), "2*40");
    EXPECT_EQ(ApplyStringConstants("none", constants), "none");

    struct Case
    {
        const char* text;
        const char* result;
    };
    // Inner references are resolved first: ${B} gives 2, which makes the outer name X2 and the
    // result "wide". A constant's own value is not resolved, so ${half} stays "${A}". Without "${"
    // the characters are plain text.
    const Case cases[] = {{"w${A}h${B}", "w1h2"}, {"${X${B}}", "wide"}, {"${A}${A}", "11"},
                          {"$A}", "$A}"},         {"a}b$c", "a}b$c"}, {"${half}", "${A}"}};
    for (const Case& c : cases)
        EXPECT_EQ(ResolveStringMacros(c.text, constants), c.result) << c.text;

    try
    {
        ResolveStringMacros("${A", constants);
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        // rfind with position 0 tests for a prefix; what follows the opening bracket is not
        // compared.
        EXPECT_EQ(std::string(error.what()).rfind("Brackets mismatch in string: ${A(", 0), 0u) << error.what();
    }
    try
    {
        ResolveStringMacros("${C}", constants);
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("In string \"${C}\", constant not found: C(", 0), 0u)
            << error.what();
    }
    // The only closing bracket belongs to the inner reference, so the outer one stays open.
    EXPECT_THROW(ResolveStringMacros("${X${B}", constants), CException);
}

TEST(StringUtils, NameCharacterSetsAndNoteNames)
{
    EXPECT_EQ(kAllowedNameCharacters.size(), 74u);
    EXPECT_EQ(kForbiddenNameCharacters, "+,;:!?=<>#/\\\"");
    EXPECT_EQ(kMidiNoteNames[0], "C-2");
    // Twelve notes to an octave, starting at -2: 13 is 1 * 12 + 1, so C# in octave -1, and 127 is
    // 10 * 12 + 7, so G in octave 8.
    EXPECT_EQ(kMidiNoteNames[13], "C#-1");
    EXPECT_EQ(kMidiNoteNames[60], "C3");
    EXPECT_EQ(kMidiNoteNames[127], "G8");
}
