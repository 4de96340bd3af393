// Attribute values and attribute tables: conversions with their refusals, equality, the records the
// definition operations build, sub-tables, constants and the copy between holders.
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

// Turns the outcome of a conversion into text, so one table can hold successes and both kinds of
// refusal. The prefix tells them apart: "range" for a value that is too large or too small, "kind"
// for a type that does not convert. Neither exception derives from the other, so the order of the
// handlers is free. Any other exception leaves the function and fails the test.
template <typename T>
std::string RefusalOf(const AttributeValue& inValue)
{
    try
    {
        (void)ConvertAttributeValue<T>(inValue);
    }
    catch (const std::out_of_range& e)
    {
        return std::string("range: ") + e.what();
    }
    catch (const std::invalid_argument& e)
    {
        return std::string("kind: ") + e.what();
    }
    return "converted";
}

} // namespace

TEST(AttributeValue, ConversionsRefuseWhatDoesNotFitWithTheValueInTheText)
{
    // A named string, which the value refers to instead of copying, so it has to outlive the
    // table. The rows with std::string("12") cover the same refusal for a temporary.
    const std::string referenced = "12";
    const juce::Colour colour(0xFF1A2B3Cu);
    // The rows sit on both sides of each limit: 2147483647 converts to int and 2147483648 does
    // not. The texts also show that narrow targets go through 64 bits first: 2^63 is refused for
    // int as not fitting an int64. A negative fraction such as -0.5 is refused for unsigned
    // although cutting it off would give 0. The lowest int is written as -2147483647 - 1 because
    // the literal 2147483648 is wider than an int.
    const struct
    {
        AttributeValue value;
        // A std::function, so that rows with different target types fit in one array.
        std::function<std::string(const AttributeValue&)> convert;
        std::string expected;
    } cases[] = {
        {AttributeValue(true), RefusalOf<std::string>, "kind: Number attribute '1' can't implicitly convert to string. Use ToString()."},
        {AttributeValue(false), RefusalOf<juce::Colour>, "kind: Number attribute '0' can't convert to juce::Colour."},
        {AttributeValue(-1), RefusalOf<unsigned>, "range: Attribute value '-1' doesn't fit in an uint64."},
        {AttributeValue(uint64_t(1) << 63), RefusalOf<int>, "range: Attribute value '9223372036854775808' doesn't fit in an int64."},
        {AttributeValue(int64_t(2147483648LL)), RefusalOf<int>, "range: Attribute value '2147483648' doesn't fit in an int."},
        {AttributeValue(uint64_t(4294967296ULL)), RefusalOf<unsigned>, "range: Attribute value '4294967296' doesn't fit in an unsigned."},
        {AttributeValue(-0.5), RefusalOf<unsigned>, "range: Attribute value '-0.500000' doesn't fit in an uint64."},
        {AttributeValue(9223372036854775808.0), RefusalOf<int64_t>, "range: Attribute value '9223372036854775808.000000' doesn't fit in an int64."},
        {AttributeValue(3.5e38), RefusalOf<float>, "range: Attribute value '" + std::to_string(3.5e38) + "' doesn't fit in a float."},
        {AttributeValue(std::string("12")), RefusalOf<int>, "kind: std::string attribute '12' can't implicitly convert to int. Use ToInt()"},
        {AttributeValue(referenced), RefusalOf<int>, "kind: std::string attribute '12' can't implicitly convert to int. Use ToInt()"},
        {AttributeValue(referenced), RefusalOf<unsigned>, "kind: std::string attribute '12' can't implicitly convert to unsigned. Use ToUnsigned()"},
        {AttributeValue(referenced), RefusalOf<double>, "kind: std::string attribute '12' can't implicitly convert to double. Use ToDouble()"},
        {AttributeValue(referenced), RefusalOf<bool>, "kind: std::string attribute '12' can't convert to bool."},
        {AttributeValue(referenced), RefusalOf<juce::Colour>, "kind: std::string attribute '12' can't implicitly convert to Colour. Use ToColour()"},
        {AttributeValue(colour), RefusalOf<bool>, "kind: Colour attribute 'FF1A2B3C' can't convert to bool"},
        {AttributeValue(colour), RefusalOf<unsigned>, "kind: Colour attribute 'FF1A2B3C' can't convert to int"},
        {AttributeValue(colour), RefusalOf<double>, "kind: Colour attribute 'FF1A2B3C' can't convert to double"},
        {AttributeValue(colour), RefusalOf<std::string>, "kind: Colour attribute 'FF1A2B3C' can't implicitly convert to string. Use ToString()."},
        {AttributeValue(2147483647), RefusalOf<int>, "converted"},
        {AttributeValue(-2147483647 - 1), RefusalOf<int>, "converted"},
        {AttributeValue(4294967295u), RefusalOf<unsigned>, "converted"},
        {AttributeValue(0.0), RefusalOf<unsigned>, "converted"},
        {AttributeValue(-9223372036854775808.0), RefusalOf<int64_t>, "converted"},
        {AttributeValue(3.4028234663852886e38), RefusalOf<float>, "converted"},
    };
    for (const auto& c : cases)
    {
        // Names the failing row by its expected text, since all rows share the one assertion
        // below.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.convert(c.value), c.expected);
    }
}

// Covers the conversions that lose nothing or only a fraction, and the case of a value that refers
// to a string held elsewhere.
TEST(AttributeValue, ConversionsThatFitKeepTheValue)
{
    EXPECT_EQ(AttributeValue(true).AsInt(), 1);
    EXPECT_EQ(AttributeValue(true).AsDouble(), 1.0);
    EXPECT_EQ(AttributeValue(3.7).AsInt(), 3);
    // The fraction is cut towards zero; rounding down would give -4.
    EXPECT_EQ(AttributeValue(-3.7).AsInt(), -3);
    EXPECT_EQ(AttributeValue(uint64_t(5)).AsBool(), true);
    EXPECT_EQ(AttributeValue(0.0).AsBool(), false);
    // This double is exactly the largest float, so the upper limit itself is accepted.
    EXPECT_FLOAT_EQ(AttributeValue(3.4028234663852886e38).AsFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(AttributeValue(juce::Colour(0x80102030u)).AsColour().getARGB(), 0x80102030u);

    std::string member = "abc";
    // Built from a named string, the value keeps a reference to member, so member must live at
    // least as long as it does.
    const AttributeValue reference(member);
    member = "changed";
    EXPECT_EQ(reference.AsString(), "changed");   // a reference shows later changes of its text
    EXPECT_EQ(&reference.AsString(), &member);
}

// Bool, signed, unsigned and floating values are separate kinds, so equal numbers of different
// kinds are unequal. For strings it makes no difference whether the text came from a temporary or
// a named string.
TEST(AttributeValue, EqualityNeedsTheSameKindAndPayload)
{
    const std::string abc = "abc";
    EXPECT_EQ(AttributeValue(std::string("abc")), AttributeValue(abc));
    EXPECT_NE(AttributeValue(std::string("abc")), AttributeValue(std::string("abd")));
    EXPECT_NE(AttributeValue(1.0), AttributeValue(1));
    EXPECT_NE(AttributeValue(true), AttributeValue(1));
    EXPECT_NE(AttributeValue(1), AttributeValue(1u));
    EXPECT_EQ(AttributeValue(juce::Colour(0x11223344u)), AttributeValue(juce::Colour(0x11223344u)));
    // A float is held as a double. 2.5 is exact in both types, so the two are equal; 0.1f and 0.1
    // would not be.
    EXPECT_EQ(AttributeValue(2.5f), AttributeValue(2.5));
}

namespace {

// The underlying type decides the record: an attribute bound to a Corner has the type Unsigned, is
// set from 1u and reads back as an unsigned 1.
enum class Corner : unsigned
{
    None = 0,
    Top = 1
};

// A holder whose own table mixes every kind of definition; it is also a toolkit component so
// that records written for juce::Component reach it.
struct Part : AttributesHolder
{
    float mSize = 0.0f;
    std::string mLabel;
    const AttributesMap& GetAttributesMap() const override
    {
        // Built at the first call and shared by all parts. It holds pointers to members and not to
        // one object, so the setters and getters are given the object each time.
        static const AttributesMap table = AttributesMap("part")
                                               .DefReadWrite("size", &Part::mSize, 0.0f)
                                               .DefReadWrite("label", &Part::mLabel, "");
        return table;
    }
};

// Combines a toolkit component with an attribute holder, so the "opaque" accessors, written for
// juce::Component, can be used on it. The members are public so that tests can change them behind
// the table's back.
struct Holder : juce::Component, AttributesHolder
{
    bool mFlag = false;
    int mCount = 0;
    std::string mText;
    std::string mTitle;
    juce::Colour mColour;
    Corner mCorner = Corner::None;
    Part mInner;
    // Counts the calls of OnAttributeMemberChanged, which is how the tests see whether a setter
    // really changed a member.
    int mRepaints = 0;
    int mLevel = 0;

    int GetLevel() const { return mLevel; }
    // Stores ten times its argument, so a value that came through the setter differs from one
    // stored directly: setting 3 reads back as 30, and setting that again would give 300.
    void SetLevel(int inLevel) { mLevel = inLevel * 10; }

    // Static so that Derived can build on this table without having a Holder.
    static const AttributesMap& BaseTable()
    {
        // The prefix goes in front of the part's own names, so its "size" becomes "inner-size"
        // here and its "label" becomes "inner-label". The holder's "label" is therefore a separate
        // record, and it shares its getter and setter with "level".
        static const AttributesMap table = AttributesMap("holder")
                                               .DefReadWrite("flag", &Holder::mFlag, false)
                                               .DefReadWrite("count", &Holder::mCount, 0)
                                               .DefReadWrite("text", &Holder::mText, "")
                                               .DefReadWrite("colour", &Holder::mColour, juce::Colour())
                                               .DefReadWrite("corner", &Holder::mCorner, Corner::None)
                                               .DefAccessors("level", &Holder::GetLevel, &Holder::SetLevel, 0)
                                               .DefAccessors("label", &Holder::GetLevel, &Holder::SetLevel, 0)
                                               .DefAccessors(
                                                   "opaque", [](const juce::Component& c) { return c.isOpaque(); },
                                                   [](juce::Component& c, bool v) { c.setOpaque(v); }, false)
                                               .DefSubMap("inner-", &Holder::mInner, mInner_table())
                                               .DefConstant("type", AttributeValue(TypeName()))
                                               .DefAccessors(
                                                   "title", [](const Holder& h) -> const std::string& { return h.mTitle; },
                                                   [](Holder& h, const std::string& v) { h.mTitle = v; }, std::string(),
                                                   AttributeFlags::NotCopied);
        return table;
    }
    // The temporary Part is only needed to call a virtual method. The reference stays valid after
    // it is gone, because the table is a static.
    static const AttributesMap& mInner_table() { return Part().GetAttributesMap(); }
    static const std::string& TypeName()
    {
        // Static because the constant's value refers to this string, and the table that holds the
        // value lasts until the program ends.
        static const std::string name = "holder-type";
        return name;
    }
    const AttributesMap& GetAttributesMap() const override { return BaseTable(); }
    void OnAttributeMemberChanged() override { ++mRepaints; }
};

// A derived class's table replaces an inherited record in its own table only.
struct Derived : Holder
{
    const AttributesMap& GetAttributesMap() const override
    {
        // Starts from the inherited records and then puts a bool record in the place of "count".
        // In this table "flag" and "count" both reach mFlag, while mCount has no record.
        static const AttributesMap table =
            AttributesMap("derived", Holder::BaseTable()).DefReadWrite("count", &Derived::mFlag, true);
        return table;
    }
};

// Offers Holder's table without being a Holder or a component, so a record that needs a
// juce::Component meets an object that is not one.
struct NotAComponent : AttributesHolder
{
    const AttributesMap& GetAttributesMap() const override { return Holder::BaseTable(); }
};

// Goes through the virtual GetAttributesMap, so a Derived gives its own "count" and not the
// inherited one. The record belongs to a static table and stays valid after the holder is gone; an
// unknown name throws.
const AttributesMap::Attribute& Record(const AttributesHolder& inHolder, const char* inName)
{
    return inHolder.GetAttributesMap().GetAttribute(inName);
}

} // namespace

// Checks each record's type and flags, then the number of records and the lookup of an unknown
// name. DefConstant adds both of its flags by itself, whereas "title" has only the one passed to
// it.
TEST(AttributesMap, DefinitionsBuildRecordsOfTheirTypeAndFlags)
{
    const AttributesMap& table = Holder::BaseTable();
    EXPECT_EQ(table.GetName(), "holder");
    const struct
    {
        const char* name;
        int32_t type;
        int32_t flags;
    } cases[] = {
        {"flag", AttributeType::Bool, 0},     {"count", AttributeType::Int, 0},
        {"text", AttributeType::String, 0},   {"colour", AttributeType::Colour, 0},
        {"corner", AttributeType::Unsigned, 0}, {"level", AttributeType::Int, 0},
        {"opaque", AttributeType::Bool, 0},   {"inner-size", AttributeType::Float, 0},
        {"inner-label", AttributeType::String, 0},
        {"type", AttributeType::String, AttributeFlags::ReadOnly | AttributeFlags::NotCopied},
        {"title", AttributeType::String, AttributeFlags::NotCopied},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AttributesMap::Attribute& record = table.GetAttribute(c.name);
        EXPECT_EQ(record.mType, c.type);
        EXPECT_EQ(record.mFlags, c.flags);
    }
    // "label" was defined on its own and not re-exported from the inner part: one record, the last.
    EXPECT_EQ(table.Size(), 12u);
    // FindAttribute answers null for an unknown name where GetAttribute throws, so only the
    // pointer form suits a name that may be absent.
    EXPECT_EQ(table.FindAttribute("missing"), nullptr);
    try
    {
        table.GetAttribute("missing");
        // Reached only if nothing was thrown. It returns from the test and throws nothing itself,
        // so the handler below cannot hide it.
        FAIL();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "attribute missing not found.");
    }
}

// Follows one holder through accepted, repeated and refused values, with mRepaints adding up from
// the first line to the last.
TEST(AttributesMap, MemberRecordsStoreOnlyChangesAndStringsReadAsReferences)
{
    Holder holder;
    Record(holder, "count").mSetter(holder, AttributeValue(7));
    Record(holder, "count").mSetter(holder, AttributeValue(7.9));   // truncates to the same 7
    EXPECT_EQ(holder.mCount, 7);
    EXPECT_EQ(holder.mRepaints, 1);

    Record(holder, "text").mSetter(holder, AttributeValue(std::string("abc")));
    // The value read refers to holder.mText itself, so the direct assignment on the next line
    // shows through it.
    const AttributeValue read = Record(holder, "text").mGetter(holder);
    holder.mText = "later";
    EXPECT_EQ(read.AsString(), "later");

    Record(holder, "corner").mSetter(holder, AttributeValue(1u));
    EXPECT_EQ(holder.mCorner, Corner::Top);
    // The expected value has to be unsigned, since a signed 1 would be another kind and so
    // unequal.
    EXPECT_EQ(Record(holder, "corner").mGetter(holder), AttributeValue(uint64_t(1)));

    // A refused conversion leaves the object as it was.
    EXPECT_THROW(Record(holder, "count").mSetter(holder, AttributeValue(std::string("8"))), std::invalid_argument);
    EXPECT_THROW(Record(holder, "text").mSetter(holder, AttributeValue(8)), std::invalid_argument);
    EXPECT_EQ(holder.mCount, 7);
    // One each for "count", "text" and "corner". The repeated 7, the direct assignment to mText
    // and the two refused values add nothing.
    EXPECT_EQ(holder.mRepaints, 3);
}

// Covers the records that do not simply store into a member of the holder: accessor pairs, the
// inner part's table, constants and a record without functions.
TEST(AttributesMap, AccessorsSubTablesAndConstantsForwardToTheirTargets)
{
    Holder holder;
    Record(holder, "level").mSetter(holder, AttributeValue(3));
    EXPECT_EQ(Record(holder, "level").mGetter(holder), AttributeValue(30));

    Record(holder, "opaque").mSetter(holder, AttributeValue(true));
    EXPECT_TRUE(holder.isOpaque());
    NotAComponent other;
    // The record is found, since both classes share the table, but the object behind it is no
    // juce::Component and the cast inside the record throws.
    EXPECT_THROW(Record(other, "opaque").mGetter(other), std::bad_cast);

    Record(holder, "inner-size").mSetter(holder, AttributeValue(2.5));
    EXPECT_FLOAT_EQ(holder.mInner.mSize, 2.5f);
    EXPECT_EQ(Record(holder, "inner-size").mGetter(holder), AttributeValue(2.5));

    // A constant's setter does nothing, not even refuse: a number given to this string attribute
    // passes silently and the text stays.
    Record(holder, "type").mSetter(holder, AttributeValue(1));
    EXPECT_EQ(Record(holder, "type").mGetter(holder).AsString(), "holder-type");

    // FindOrAdd creates a record whose setter is still an empty std::function, and calling that
    // throws bad_function_call.
    EXPECT_THROW(AttributesMap("empty").FindOrAdd("x").mSetter(holder, AttributeValue(1)), std::bad_function_call);

    Derived derived;
    EXPECT_EQ(Record(derived, "count").mType, AttributeType::Bool);
    EXPECT_EQ(Holder::BaseTable().GetAttribute("count").mType, AttributeType::Int);
}

// Copies between two holders of one class, then into a class whose table differs, then between two
// equal holders.
TEST(AttributesMap, CopyAttributesCopiesDifferingValuesButNotTheFlaggedOnes)
{
    Holder source;
    source.mCount = 4;
    source.mText = "copied";
    source.mLevel = 60;   // read through "level", written as 6 x 10 again
    source.mInner.mLabel = "inner";
    source.mTitle = "source";
    Holder target;
    target.mLevel = 1;
    AttributesMap::CopyAttributes(target, source);
    EXPECT_EQ(target.mCount, 4);
    EXPECT_EQ(target.mText, "copied");
    EXPECT_EQ(target.mInner.mLabel, "inner");
    // The getter reads 60 from the source and the setter stores 600. "label" uses the same pair,
    // so it writes 60 again and also ends at 600, whichever of the two is copied first.
    EXPECT_EQ(target.mLevel, 600);
    EXPECT_EQ(target.mTitle, "");   // not copied

    // Between different classes only names of the same type are copied: "count" is a bool here.
    Derived derived;
    // This is the member behind Derived's "count", a bool, while the source's "count" is an int.
    // The types differ, so the 4 is not carried over.
    derived.mFlag = false;
    derived.mCount = 0;
    AttributesMap::CopyAttributes(derived, source);
    EXPECT_EQ(derived.mCount, 0);
    EXPECT_EQ(derived.mText, "copied");

    // Equal values call no setter.
    Holder same;
    Holder again;
    AttributesMap::CopyAttributes(again, same);
    EXPECT_EQ(again.mRepaints, 0);
}
