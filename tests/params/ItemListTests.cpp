// Item lists: explicit and automatic values, references, conditions and generated runs.

#include "ParamsTestUtils.h"

#include <gtest/gtest.h>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Rows are filled by position, so a new field belongs at the end, with a default, or the rows
// below would shift their values into the wrong members.
struct Case
{
    std::string mName;
    std::string mItems;   // children of a param element, or the root lists when mRoot is set
    std::vector<std::string> mTexts;
    std::vector<int32_t> mValues;
    // A non-empty text turns the row into a failure case. The expected texts and values are then
    // not looked at.
    std::string mError = "";
    std::string mRoot = "";
    // When false, the parameter is marked as not transmitted to the processor. That relaxes the
    // rule that explicit values must be given for the whole list.
    bool mTransmitted = false;
};

// Wraps the items of a row in a parameter named D, loads it from its own scratch folder and checks
// either the list or the logged error. The log is shared by the rows and cleared after each one,
// so a message from one row cannot satisfy the next.
void RunCases(const std::vector<Case>& inCases)
{
    LogCapture log;
    for (const Case& c : inCases)
    {
        SCOPED_TRACE(c.mName);
        ScratchFolder folder;
        const std::string transmission = c.mTransmitted ? "" : " transmittedtoprocessor=\"0\"";
        // N is 3 and ZERO is 0 for each row, and the root lists go in after the constants.
        const LoadResult r = LoadMain(folder, "<param name=\"D\"" + transmission + ">" + c.mItems + "</param>", "",
                                      "<constants><double name=\"N\" value=\"3\"/><double name=\"ZERO\" value=\"0\"/>"
                                      "</constants>" + c.mRoot);
        if (!c.mError.empty())
        {
            // The load code is 2 for a parse error and 1 for success.
            EXPECT_EQ(r.mCode, 2);
            EXPECT_TRUE(log.Contains("[XML] Error on parse file " + r.mPath + " : " + c.mError)) << log.All();
            log.Clear();
            continue;
        }
        // A failed assertion leaves the function, so the rows after it do not run.
        ASSERT_EQ(r.mCode, 1) << log.All();
        const ItemList* list = r.Find("D")->mItemList;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->mTexts, c.mTexts);
        EXPECT_EQ(list->mProcessorValues, c.mValues);
        log.Clear();
    }
}
} // namespace

// Rows that must load. An item without a processor value gets its position in the list, which the
// mixed row shows: after an explicit 5 the second item gets 1, not 6.
TEST(ItemList, Contents)
{
    // The longest text accepted. The error test uses 257 bytes to hit the other side of the limit.
    const std::string longText(256, 'x');
    // Positions count the items that end up in the list, so a false condition leaves no gap: b
    // gets 1 and c gets 2. A run from 4 to 1 counts its texts down while the values still go up
    // from 0. With nb the step applies, so 0, 0.5, 1 for three items, and first-processor-value
    // moves the start of the values to 100. Numbers are written in short form, hence 1e+06.
    RunCases({
        {"plain", "<item text=\"a\"/><item text=\"b\"/><item text=\"c\"/>", {"a", "b", "c"}, {0, 1, 2}},
        {"explicit", "<item text=\"a\" processorvalue=\"10\"/><item text=\"b\" processorvalue=\"20\"/>", {"a", "b"}, {10, 20}},
        {"integral forms", "<item text=\"a\" processorvalue=\"7.0\"/><item text=\"b\" processorvalue=\"1e1\"/>", {"a", "b"},
         {7, 10}},
        {"explicit then automatic", "<item text=\"a\" processorvalue=\"5\"/><item text=\"b\"/>", {"a", "b"}, {5, 1}},
        {"256 bytes", "<item text=\"" + longText + "\"/>", {longText}, {0}},
        {"reference appended", "<item text=\"z\"/><item_list name=\"Three\"/>", {"z", "a", "b", "c"}, {0, 1, 2, 3}, "",
         "<item_list name=\"Three\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></item_list>"},
        {"condition", "<item text=\"a\"/><if constant=\"ZERO\"><item text=\"no\"/></if><if constant=\"1\"><item "
                      "text=\"b\"/></if><item text=\"c\"/>",
         {"a", "b", "c"}, {0, 1, 2}},
        {"range up", "<item from=\"1\" to=\"4\" text=\"Voice\"/>", {"Voice1", "Voice2", "Voice3", "Voice4"}, {0, 1, 2, 3}},
        {"range down", "<item from=\"4\" to=\"1\" text=\"Voice\"/>", {"Voice4", "Voice3", "Voice2", "Voice1"}, {0, 1, 2, 3}},
        {"count with a step", "<item from=\"0\" nb=\"3\" step=\"0.5\"/>", {"0", "0.5", "1"}, {0, 1, 2}},
        {"count", "<item from=\"1\" nb=\"N\"/>", {"1", "2", "3"}, {0, 1, 2}},
        {"first value", "<item from=\"1\" to=\"3\" first-processor-value=\"100\"/>", {"1", "2", "3"}, {100, 101, 102}},
        {"run then item", "<item text=\"x\"/><item from=\"1\" to=\"2\"/><item text=\"y\"/>", {"x", "1", "2", "y"},
         {0, 1, 2, 3}},
        {"large numbers", "<item from=\"1000000\" nb=\"1\" step=\"0.5\"/>", {"1e+06"}, {0}},
    });
}

// Rows that must stop the load with an exact message. Most have a near twin in the test above that
// loads, so the pair marks where the rule begins.
TEST(ItemList, Errors)
{
    const std::string tooLong(257, 'x');
    // The strict row has the same items as the mixed row above and fails because its parameter is
    // transmitted. A processor value may be written as 7.0 or 1e1 but not 2.5. Lists with explicit
    // values cannot be combined with other nodes, whichever side holds the values. The count is an
    // expression: 0-2 evaluates to -2, and the message quotes the text as written.
    RunCases({
        {"fractional value", "<item text=\"a\" processorvalue=\"2.5\"/>", {}, {},
         "D uses a non int discrete value, the items should be mapped to int values for the processor"},
        {"too long", "<item text=\"" + tooLong + "\"/>", {}, {}, "Item too long " + tooLong},
        {"no text", "<item processorvalue=\"1\"/><item text=\"b\"/>", {}, {}, "Attribute (text) required not defined"},
        {"strict list", "<item text=\"a\" processorvalue=\"5\"/><item text=\"b\"/>", {}, {},
         "Attribute (processorvalue) required not defined", "", true},
        {"versioned reference inside", "<item_list name=\"Outer\"/>", {}, {},
         "Outer: can't have versionned item_list inside another item_list.",
         "<item_list name=\"Three\"><item text=\"a\"/></item_list>"
         "<item_list name=\"Outer\"><item text=\"a\"/><item_list name=\"Three\" version=\"1.0.0\"/></item_list>"},
        {"unknown reference", "<item text=\"a\"/><item_list name=\"Nope\"/>", {}, {}, "Item List Nope not existing"},
        {"reference to explicit values", "<item text=\"a\"/><item_list name=\"Valued\"/>", {}, {},
         "Can't use item_list with processor_value attributes when it's not the only node.",
         "<item_list name=\"Valued\"><item text=\"a\" processorvalue=\"3\"/></item_list>"},
        {"append to explicit values", "<item text=\"a\" processorvalue=\"4\"/><item_list name=\"Three\"/>", {}, {},
         "Can't use item_list with processor_value attributes when it's not the only node.",
         "<item_list name=\"Three\"><item text=\"a\"/></item_list>"},
        {"bad condition", "<item text=\"a\"/><if constant=\"2\"><item text=\"b\"/></if>", {}, {},
         "<if>: constant must evaluate to 0 or 1."},
        {"condition without constant", "<item text=\"a\"/><if><item text=\"b\"/></if>", {}, {},
         "if: Attribute (constant) required not defined"},
        {"to and nb", "<item from=\"1\" to=\"2\" nb=\"2\"/>", {}, {}, "D: 'to' and 'nb' are mutually exclusive."},
        {"to and step", "<item from=\"1\" to=\"2\" step=\"2\"/>", {}, {},
         "D: 'to' and 'step' can't be used together. Use 'step' and 'nb' instead."},
        {"from alone", "<item from=\"1\"/>", {}, {}, "D: 'from' requires 'to' or 'nb'."},
        {"negative count", "<item from=\"1\" nb=\"0-2\"/>", {}, {}, "D: 'nb' must not be negative: 0-2"},
    });
}

TEST(ItemList, GeneratedListsAreShared)
{
    LogCapture log;
    ScratchFolder folder;
    // None of these parameters switches transmission off, yet they load without explicit values,
    // so a generated run meets the strict rule by itself.
    const LoadResult r = LoadMain(folder,
                                  "<param name=\"A\"><item from=\"1\" to=\"8\"/></param>"
                                  "<param name=\"B\"><item from=\"1\" to=\"8\"/></param>"
                                  "<param name=\"C\"><item from=\"1\" to=\"8\" text=\"V\"/></param>"
                                  "<param name=\"E\"><item from=\"0\" nb=\"0\"/></param>"
                                  "<param name=\"F\"><item from=\"0\" nb=\"0\"/></param>",
                                  "");
    ASSERT_EQ(r.mCode, 1) << log.All();
    // Pointers are compared, not contents: equal runs give one shared list, so changing it through
    // one parameter would change it for the other. A different text makes a separate list, even
    // with the same numbers.
    EXPECT_EQ(r.Find("A")->mItemList, r.Find("B")->mItemList);
    EXPECT_NE(r.Find("A")->mItemList, r.Find("C")->mItemList);
    EXPECT_EQ(r.Find("E")->mItemList, r.Find("F")->mItemList);
    // A count of 0 is valid and gives an empty list rather than a null pointer, while a negative
    // count is an error.
    EXPECT_TRUE(r.Find("E")->mItemList->mTexts.empty());
}
