/*
 * Exercises helpers that edit XML as raw text, so that comments and spacing outside the edited
 * element survive. The string tests find an attribute, read its value or cut it out without
 * parsing. The node tests parse a document into a tree, then use a node's title to locate the same
 * element in the raw text. Tree and file are separate: a changed node reaches the disk only when
 * ReplaceNodeInFile writes it over the old element.
 */
#include "TempDir.h"

#include "basictools/xml_tools.h"

#include <gtest/gtest.h>

using namespace xml_tools;

TEST(XmlTextPatch, FindAttributeTriesThePatternsInOrder)
{
    // The result is the offset of the name itself, not of the value: '<', 'a' and a blank put x at
    // 3, whatever the spacing around the equals sign.
    EXPECT_EQ(FindAttributeInText("<a x = \"1\"/>", "x"), 3u);
    EXPECT_EQ(FindAttributeInText("<a x=\"1\"/>", "x"), 3u);
    // The first pattern wins even when a later pattern occurs earlier in the text.
    EXPECT_EQ(FindAttributeInText("<a x =\"1\" y=\"2\" x=\"3\"/>", "x"), 16u);
    // A plain substring: matches the end of a longer name.
    EXPECT_EQ(FindAttributeInText("<a tex=\"1\"/>", "x"), 5u);
    // Only double-quoted values are recognised, so a single-quoted attribute counts as absent.
    EXPECT_EQ(FindAttributeInText("<a y='1'/>", "y"), std::string::npos);
}

TEST(XmlTextPatch, AttributeValuesAndColons)
{
    // The last value has no closing quote on purpose; reading it yields the rest of the text, "x".
    const std::string text = "<step target=\"a:b\" title=\"t\" open=\"x";
    EXPECT_EQ(GetAttributeValueFromText(text, "target", false), "a:b");
    // With the flag set, the value is cut at its colon: "a:b" gives "a".
    EXPECT_EQ(GetAttributeValueFromText(text, "target", true), "a");
    EXPECT_EQ(GetAttributeValueFromText(text, "open", false), "x");
    // A missing attribute gives an empty string, so a caller cannot tell it from an empty value.
    EXPECT_EQ(GetAttributeValueFromText(text, "none", false), "");
    EXPECT_EQ(GetAttributeValueFromText("", "target", false), "");
    EXPECT_EQ(GetAttributeValueFromText(text, "", false), "");

    // Filled beforehand to show that a text without a colon clears both outputs instead of leaving
    // old contents.
    std::string before = "keep";
    std::string after = "keep";
    SplitAtColon("nocolon", before, after);
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "");
    // Only the first colon splits; later ones stay in the second part.
    SplitAtColon("a:b:c", before, after);
    EXPECT_EQ(before, "a");
    EXPECT_EQ(after, "b:c");
}

TEST(XmlTextPatch, EraseAttributeKeepsTheSurroundingBlanks)
{
    // The cut runs from the name through the closing quote, so the blanks on either side remain
    // and end up adjacent.
    std::string text = "<a first=\"1\" second=\"2\"/>";
    EraseAttributeInText(text, "first");
    EXPECT_EQ(text, "<a  second=\"2\"/>");
    // Without a closing quote, everything from the name to the end of the text goes.
    std::string unclosed = "<a x=\"1";
    EraseAttributeInText(unclosed, "x");
    EXPECT_EQ(unclosed, "<a ");
    std::string unchanged = "<a y=\"1\"/>";
    EraseAttributeInText(unchanged, "x");
    EXPECT_EQ(unchanged, "<a y=\"1\"/>");
}

namespace
{

// The uneven blanks, the comment and the nested element matter: printing the whole tree afresh
// would not reproduce them byte for byte.
const std::string kTutorial = "<?xml version=\"1.0\"?>\n"
                              "<!-- hand written, keep this comment -->\n"
                              "<rootnode>\n"
                              "  <step title=\"one\"   delay = \"2\"/>\n"
                              "  <step title=\"two\" kind=\"group\">\n"
                              "      <part title=\"inner\"/>\n"
                              "  </step>\n"
                              "  <step title=\"three\"/>\n"
                              "</rootnode>\n";

} // namespace

TEST(XmlTextPatch, NodeSpans)
{
    auto document = MakeDocumentFromText(kTutorial, false);
    Node* root = document->first_node("rootnode");
    Node* one = root->first_node("step");
    Node* two = one->next_sibling("step");
    size_t begin = 0;
    size_t end = 0;
    FindNodeSpanInText(kTutorial, one, 0, begin, end);
    EXPECT_EQ(kTutorial.substr(begin, end - begin), "<step title=\"one\"   delay = \"2\"/>");
    // The end is exclusive and lies past the step's own closing tag, not past the "/>" of the part
    // inside it.
    FindNodeSpanInText(kTutorial, two, 0, begin, end);
    EXPECT_EQ(kTutorial.substr(begin, end - begin),
              "<step title=\"two\" kind=\"group\">\n      <part title=\"inner\"/>\n  </step>");

    // Arbitrary distinct values, to show that a failed search leaves both outputs alone.
    size_t untouchedBegin = 77;
    size_t untouchedEnd = 78;
    FindNodeSpanInText(kTutorial, root, 0, untouchedBegin, untouchedEnd);   // no title
    EXPECT_EQ(untouchedBegin, 77u);
    EXPECT_EQ(untouchedEnd, 78u);
}

TEST(XmlTextPatch, ReplaceNodeRewritesOnlyThatElement)
{
    TempDir dir;
    const std::string path = dir.Write("tutorial.xml", kTutorial);
    auto document = MakeDocumentFromText(kTutorial, false);
    Node* two = document->first_node("rootnode")->first_node("step")->next_sibling("step");
    // The title is left as it was, because it is what finds the element in the file.
    two->first_attribute("kind")->value("solo");
    AddAttribute(*document, two, "extra", "a<b");

    ASSERT_TRUE(ReplaceNodeInFile(path, two));
    const std::string patched = TempDir::Read(path);
    const std::string head = kTutorial.substr(0, kTutorial.find("<step title=\"two\""));
    const std::string tail = kTutorial.substr(kTutorial.find("  <step title=\"three\""));
    // The new element is printed from column zero with tabs; the two blanks before it belong to
    // the head, which is kept. The "<" in the added value comes out escaped.
    EXPECT_EQ(patched, head +
                           "<step title=\"two\" kind=\"solo\" extra=\"a&lt;b\">\n"
                           "\t<part title=\"inner\"/>\n"
                           "</step>\n" +
                           tail);
}

TEST(XmlTextPatch, ReplaceNodeRefusesWhatItCannotPlace)
{
    TempDir dir;
    const std::string text = "<rootnode>\n<a title=\"x\"></a>\n<b title=\"y\"/>\n<c/>\n<d title=\"d\">text</d>\n"
                             "</rootnode>\n";
    const std::string path = dir.Write("f.xml", text);
    // Nodes from a separate document will do, as they are matched to the file by title.
    auto other = MakeDocumentFromText("<r><a title=\"x\"></a><n title=\"absent\"/><c/><d title=\"d\">text</d></r>",
                                      false);
    Node* r = other->first_node("r");
    EXPECT_FALSE(ReplaceNodeInFile(path, r->first_node("a")));   // childless with a closing tag
    EXPECT_FALSE(ReplaceNodeInFile(path, r->first_node("n")));   // title not in the file
    EXPECT_FALSE(ReplaceNodeInFile(path, r->first_node("c")));   // no title
    EXPECT_FALSE(ReplaceNodeInFile(path, r->first_node("d")));   // last child is text
    EXPECT_FALSE(ReplaceNodeInFile(path, nullptr));
    EXPECT_FALSE(ReplaceNodeInFile(dir / "missing.xml", r->first_node("a")));
    // One comparison after the refusals covers them together: a write by an earlier call would
    // show here.
    EXPECT_EQ(TempDir::Read(path), text);
}
