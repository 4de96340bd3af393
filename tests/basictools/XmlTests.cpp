/*
 * Tests reading, loading and writing XML through the rapidxml helpers, down to the exact error
 * texts and output bytes. Texts are parsed in memory with MakeDocumentFromText or from files in a
 * TempDir, and documents are built with CreateDocument, AddElement and AddAttribute and compared
 * after DocumentToString or SaveDocument. Reading and writing treat invalid UTF-8 differently: the
 * reader replaces it, the writer throws. Several tests write, read and write again, so a change to
 * the printer usually needs a matching look at the parser.
 */
#include "TempDir.h"

#include "basictools/CException.h"
#include "basictools/XMLReader.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <gtest/gtest.h>

#include <utf8.h>

using namespace xml_tools;

namespace
{

// compare stops at the end of text, so a text shorter than start is simply unequal. Many error
// texts are checked by their beginning only, because they go on after an opening bracket with a
// part the tests do not fix.
bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Turns the outcome of body into a string, with a fixed text when nothing is thrown, so one
// comparison covers both outcomes. An exception not derived from std::exception passes through and
// fails the test.
std::string ErrorText(const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "(no exception)";
}

} // namespace

TEST(XmlRead, ParseBoolAcceptsExactlyFourWords)
{
    EXPECT_TRUE(ParseBool("true", "n", "a"));
    EXPECT_TRUE(ParseBool("1", "n", "a"));
    EXPECT_FALSE(ParseBool("false", "n", "a"));
    EXPECT_FALSE(ParseBool("0", "n", "a"));
    // Neither other capitals nor surrounding blanks are accepted, and an empty value is an error,
    // not false.
    for (const char* bad : {"True", "TRUE", "yes", " 1", ""})
    {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(StartsWith(ErrorText([&] { ParseBool(bad, "knob", "visible"); }),
                               std::string("Invalid argument for attribute visible in node knob: required one of 0, "
                                           "false, 1, true instead of : ") +
                                   bad + "("));
    }
}

TEST(XmlRead, RequiredNodeAndAttributeTexts)
{
    // The file name and line are plain arguments here, so the whole message can be compared. The
    // context and its colon disappear together when the context is empty.
    EXPECT_EQ(ErrorText([] { CheckRequiredNode(nullptr, "f.cpp", 12, "child", "Ctx"); }),
              "Ctx: Node (child) required not defined (f.cpp:12)");
    EXPECT_EQ(ErrorText([] { CheckRequiredNode(nullptr, "f.cpp", 12, "child", ""); }),
              "Node (child) required not defined (f.cpp:12)");
    EXPECT_EQ(ErrorText([] { XMLUtils::CheckRequiredAttribute(nullptr, "g.cpp", 3, "id", "Ctx"); }),
              "Ctx: Attribute (id) required not defined(g.cpp:3)");
    EXPECT_EQ(ErrorText([] { XMLUtils::CheckRequiredAttribute(nullptr, "g.cpp", 3, "id", ""); }),
              "Attribute (id) required not defined(g.cpp:3)");
}

// Documents from outside are nested at most 256 elements deep: deeper ones are refused before the
// parser's descent could run out of stack. Only elements count; what looks like a tag inside
// comments, CDATA, declarations and quoted attribute values does not.
TEST(XmlRead, NestingDepthIsBounded)
{
    // The attribute value holds a ">" inside its quotes, so a depth count that ends a tag at the
    // first ">" would go wrong on every level.
    auto nested = [](int inDepth, const std::string& inInner) {
        std::string text;
        for (int i = 0; i < inDepth; ++i)
            text += "<e a=\"x>y\">";
        text += inInner;
        for (int i = 0; i < inDepth; ++i)
            text += "</e>";
        return text;
    };
    // The leaf counts as a level: 255 around it make 256 and pass, 256 around it make 257 and
    // fail. The tags inside the comment, the CDATA section and the processing instruction add
    // nothing. The two huge texts must end in an ordinary exception, not in a stack overflow.
    const struct
    {
        std::string text;
        bool parsed;
    } cases[] = {
        {nested(256, "<leaf/>"), false},
        {nested(255, "<leaf/>"), true},
        {nested(256, "<!-- <a><b><c> --><![CDATA[<d><e>]]><?pi <f> ?>"), true},
        {"<!DOCTYPE r [<!ELEMENT r ANY>]>" + nested(256, ""), true},
        {nested(257, ""), false},
        {std::string(200000, '<'), false},
        {nested(40000, ""), false},
    };
    for (const auto& c : cases)
    {
        // Only the start and the size go into the trace, since some of these texts are hundreds of
        // thousands of characters long.
        SCOPED_TRACE(c.text.substr(0, 60) + " " + std::to_string(c.text.size()));
        // The limit has to hold in both parsing modes.
        for (bool full : {false, true})
        {
            bool parsed = true;
            try
            {
                MakeDocumentFromText(c.text, full);
            }
            catch (const Corvane::CException& error)
            {
                parsed = false;
                if (c.parsed)
                    ADD_FAILURE() << error.what();
            }
            EXPECT_EQ(parsed, c.parsed);
        }
    }
    // A text parsed from memory has no file name, so "<string>" stands in its place in the
    // message.
    EXPECT_TRUE(StartsWith(ErrorText([&] { MakeDocumentFromText(nested(300, ""), false); }),
                           "Failed to parse file: <string>\nwith message: \"elements nested too deeply\""));
}

// A character reference that names no character (no digits, a number that wraps past 64 bits to
// NUL or to another character, a surrogate, digits mixed with letters) is refused with the position
// of the reference, in text and in attribute values; a NUL named by its digits is kept as the
// printer writes it; comments and CDATA are not decoded and keep such text.
TEST(XmlRead, CharacterReferencesNameACharacter)
{
    // 18446744073709551616 is 2^64 and would wrap to 0; 18446744073709551681 is 65 more and would
    // wrap to "A". Both must be refused instead of yielding that character.
    const struct
    {
        std::string text;
        std::string value;   // of the text or attribute "a" of <r>; empty when refused
    } cases[] = {
        {"<r>&#65;&#x42;&#x1F3B9;</r>", "AB\xF0\x9F\x8E\xB9"},
        {"<r a=\"&#x10FFFF;\"/>", "\xF4\x8F\xBF\xBF"},
        {"<r><!-- &#; --><![CDATA[&#0;]]>x</r>", "x"},
        {"<r>&#;</r>", ""},
        {"<r>x&#0;&#x00;</r>", std::string("x\0\0", 3)},
        {"<r>&#x;</r>", ""},
        {"<r a=\"&#18446744073709551616;\"/>", ""},
        {"<r>&#18446744073709551681;</r>", ""},
        {"<r>&#x10000000000000000;</r>", ""},
        {"<r>&#x110000;</r>", ""},
        {"<r>&#xD800;</r>", ""},
        {"<r>&#1a;</r>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        for (bool full : {false, true})
        {
            const std::string error = ErrorText([&] {
                auto document = MakeDocumentFromText(c.text, full);
                const Node* root = document->first_node("r");
                const Attribute* a = root->first_attribute("a");
                // The last child is the text even when a comment and a CDATA section come before
                // it. It is read only when there is no attribute, because <r a="..."/> has no text
                // child.
                const Node* text = root->last_node();
                // Lengths are passed along because an expected value may contain NUL characters,
                // at which a plain C string would end.
                EXPECT_EQ(a != nullptr ? std::string(a->value(), a->value_size())
                                       : std::string(text->value(), text->value_size()),
                          c.value);
            });
            // For a refused text the parser throws before the checks inside the body run, so the
            // empty expected value is not compared with anything.
            if (c.value.empty())
                EXPECT_TRUE(StartsWith(error, "Failed to parse file: <string>\nwith message: \"invalid numeric "
                                              "character entity\"\nat location: &#"))
                    << error;
            else
                EXPECT_EQ(error, "(no exception)");
        }
    }
}

TEST(XmlRead, InvalidUtf8IsReadAsReplacementCharacters)
{
    // U+FFFD in UTF-8. Three stray FF bytes give three of them, while an overlong pair or a
    // three-byte surrogate gives one for the whole sequence.
    const std::string replacement = "\xEF\xBF\xBD";
    const struct
    {
        std::string bad;
        std::string read;
    } cases[] = {
        {"\xC3", replacement},                          // a lead byte at the value's end
        {"a\xFF\xFF\xFF" "b", "a" + replacement + replacement + replacement + "b"},
        {"\xC0\xAF", replacement},                     // an overlong '/'
        {"\xED\xA0\x80", replacement},                 // a surrogate
        {"\xC3\xA9", "\xC3\xA9"},                    // valid text is kept
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.bad));
        // The same bytes are put into an attribute and into text. The lone lead byte stands right
        // before the closing quote and before "<", neither of which may be swallowed as its second
        // byte.
        auto document = MakeDocumentFromText("<r a=\"" + c.bad + "\">" + c.bad + "</r>", false);
        const Node* root = document->first_node("r");
        const Attribute* a = root->first_attribute("a");
        EXPECT_EQ(std::string(a->value(), a->value_size()), c.read);
        EXPECT_EQ(std::string(root->value(), root->value_size()), c.read);
        EXPECT_TRUE(utf8::is_valid(c.read.begin(), c.read.end()));
    }
}

TEST(XmlRead, AttributesVersionsAndStyles)
{
    auto document = MakeDocumentFromText(
        "<rootnode><a version=\"2.10.3\" b=\"x\" c=\"\"/><v version=\"1.2\"/><w version=\"12\"/>"
        "<x version=\"1.2.3.4\"/><y version=\"1.2.x\"/><z/><predefined-style title=\"big\"/>"
        "<k predefined-style=\"small\" on=\"maybe\"/></rootnode>",
        false);
    Node* root = document->first_node("rootnode");
    Node* a = root->first_node("a");
    EXPECT_EQ(GetAttribute(a, "b"), "x");
    EXPECT_EQ(GetAttribute(a, "c"), "");
    // An empty name picks the element's first attribute, which is the version here.
    EXPECT_EQ(GetAttribute(a, ""), "2.10.3");
    EXPECT_TRUE(StartsWith(ErrorText([&] { GetAttribute(a, "missing"); }), "Attribute (missing) required not defined("));

    int32_t major = 0, minor = 0, patch = 0;
    EXPECT_TRUE(GetVersionAttribute(a, major, minor, patch));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 10);
    EXPECT_EQ(patch, 3);
    EXPECT_TRUE(GetVersionAttribute(root->first_node("x"), major, minor, patch));
    EXPECT_EQ(patch, 3);
    EXPECT_TRUE(StartsWith(ErrorText([&] { GetVersionAttribute(root->first_node("v"), major, minor, patch); }),
                           "Version without 2 . : 1.2("));
    EXPECT_TRUE(StartsWith(ErrorText([&] { GetVersionAttribute(root->first_node("w"), major, minor, patch); }),
                           "Version without . : 12("));
    // A part that is no number surfaces as std::invalid_argument, unlike the missing dots above,
    // which have messages of their own; a caller has to expect both.
    EXPECT_THROW(GetVersionAttribute(root->first_node("y"), major, minor, patch), std::invalid_argument);
    EXPECT_TRUE(StartsWith(ErrorText([&] { GetVersionAttribute(root->first_node("z"), major, minor, patch); }),
                           "Attribute (version) required not defined("));

    // The name comes from the title if the element itself is a predefined-style, otherwise from
    // its predefined-style attribute. No node, or neither of the two, gives an empty name and no
    // error.
    EXPECT_EQ(GetPredefinedStyleName(nullptr), "");
    EXPECT_EQ(GetPredefinedStyleName(root->first_node("predefined-style")), "big");
    EXPECT_EQ(GetPredefinedStyleName(root->first_node("k")), "small");
    EXPECT_EQ(GetPredefinedStyleName(a), "");
    EXPECT_TRUE(StartsWith(ErrorText([&] { GetBoolAttribute(nullptr, "k"); }), "Attribute empty for node k("));
    EXPECT_TRUE(StartsWith(ErrorText([&] { GetBoolAttribute(root->first_node("k")->first_attribute("on"), "k"); }),
                           "Invalid argument for attribute on in node k:"));
}

TEST(XmlLoad, MissingEmptyAndMalformedFiles)
{
    TempDir dir;
    DocumentPtr document = std::make_unique<Document>();
    std::string buffer;
    // A missing file and an empty one are reported by false, with no exception; only content that
    // cannot be parsed throws.
    EXPECT_FALSE(LoadDocument(dir / "missing.xml", document, buffer, false));
    EXPECT_FALSE(LoadDocument(dir.Write("empty.xml", ""), document, buffer, false));
    EXPECT_EQ(LoadRootNode(dir / "missing.xml", document, buffer, false), nullptr);

    // <b> is still open when </rootnode> comes, so the parser meets a closing tag with the wrong
    // name.
    const std::string broken = dir.Write("broken.xml", "<rootnode>\n<a/>\n<b>\n<c/>\n</rootnode>\n");
    const std::string text = ErrorText([&] { LoadDocument(broken, document, buffer, false); });
    EXPECT_TRUE(StartsWith(text, "Failed to parse file: " + broken + "\nwith message: \"")) << text;
    EXPECT_NE(text.find("\"\nat location: "), std::string::npos) << text;

    // The excerpt ends at the first ">" or line feed, and holds at most 100 characters.
    const std::string longLine = dir.Write("long.xml", "<rootnode><a " + std::string(300, 'x') + "</rootnode>");
    const std::string longText = ErrorText([&] { LoadDocument(longLine, document, buffer, false); });
    const auto at = longText.find("at location: ");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of "at location: ". The excerpt runs from there to the last opening
    // bracket, where the closing part of the message starts.
    const std::string excerpt = longText.substr(at + 13, longText.rfind('(') - at - 13);
    EXPECT_LE(excerpt.size(), 100u);
    EXPECT_EQ(excerpt.find('\n'), std::string::npos);
}

TEST(XmlLoad, RootNodeAndReader)
{
    TempDir dir;
    const std::string good = dir.Write("good.xml", "<?xml version=\"1.0\"?>\n<rootnode><a b=\"c\"/></rootnode>\n");
    const std::string other = dir.Write("other.xml", "<other/>\n");

    DocumentPtr document = std::make_unique<Document>();
    std::string buffer;
    Node* root = LoadRootNode(good, document, buffer, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GetAttribute(root->first_node("a"), "b"), "c");

    Corvane::XMLReader reader(good);
    EXPECT_TRUE(reader.loaded);
    ASSERT_NE(reader.root, nullptr);
    EXPECT_STREQ(reader.root->name(), "rootnode");

    // The file parses, but its root is not called rootnode, so the reader counts as not loaded and
    // offers no root. For a missing file the document is null as well.
    Corvane::XMLReader wrongRoot(other);
    EXPECT_FALSE(wrongRoot.loaded);
    EXPECT_EQ(wrongRoot.root, nullptr);

    Corvane::XMLReader missing(dir / "none.xml");
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(missing.document, nullptr);

    const std::string broken = dir.Write("broken.xml", "<rootnode><a></rootnode>");
    // Braces are needed: with parentheses the statement would declare a variable called broken
    // instead of constructing a reader from the path.
    EXPECT_THROW(Corvane::XMLReader{broken}, Corvane::CException);
}

TEST(XmlWrite, EmptyDocumentIsTwoLines)
{
    TempDir dir;
    DocumentPtr document = std::make_unique<Document>();
    ASSERT_NE(CreateDocument(document), nullptr);
    ASSERT_TRUE(SaveDocument(dir / "out.xml", document));
    EXPECT_EQ(TempDir::Read(dir / "out.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n");

    // A null document is answered with a null node or false, without a crash. The next save fails
    // because its folder does not exist, and SaveDocument does not create it.
    DocumentPtr none;
    EXPECT_EQ(CreateDocument(none), nullptr);
    EXPECT_FALSE(SaveDocument(dir / "none.xml", none));
    EXPECT_FALSE(SaveDocument(dir / "no/such/folder.xml", document));
}

TEST(XmlWrite, PrintFormatAndEscapingByteForByte)
{
    DocumentPtr document = std::make_unique<Document>();
    Node* root = CreateDocument(document);
    Node* panel = AddElement(*document, "panel", root);
    AddAttribute(*document, panel, "name", "a<b>&c's");
    AddAttribute(*document, panel, "quote", "say \"hi\"");
    AddAttribute(*document, panel, "both", "it's \"x\"");
    AddElement(*document, "child", panel);
    Node* text = AddElement(*document, "label", panel);
    // In rapidxml, value stores the pointer and copies nothing. String literals live as long as
    // the program, so they can be passed directly.
    text->value("line1\nline2 \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9\ttab\r");
    Node* quoted = AddElement(*document, "q", root);
    quoted->value("\"'");

    // The quote character depends on the value: double quotes by default, single ones if the value
    // contains a double quote, and then an apostrophe becomes &apos;. In text both kinds are
    // escaped. A line feed and characters outside ASCII become numeric references, while tab and
    // carriage return are written as they are.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<rootnode>\n"
        "\t<panel name=\"a&lt;b&gt;&amp;c's\" quote='say \"hi\"' both='it&apos;s \"x\"'>\n"
        "\t\t<child/>\n"
        "\t\t<label>line1&#10;line2 &#xe9; &#x20ac; &#x1f3b9;\ttab\r</label>\n"
        "\t</panel>\n"
        "\t<q>&quot;&apos;</q>\n"
        "</rootnode>\n";
    EXPECT_EQ(DocumentToString(*document), expected);

    std::string single;
    PrintNode(single, panel->first_node("child"), 0, 0);
    // Printed by itself the element has no indentation, although it sits two levels deep in the
    // document.
    EXPECT_EQ(single, "<child/>\n");
}

TEST(XmlWrite, ParsedTextChildrenCommentsAndCdata)
{
    auto document = MakeDocumentFromText(
        "<?xml version=\"1.0\"?><!DOCTYPE x><rootnode><!--note--><t a=\"1\">v</t><d><![CDATA[<raw>]]></d>"
        "<?pi go?><?empty?><?xml?></rootnode>",
        true);
    // An element with only text stays on one line, but one holding CDATA is spread over three.
    // Instructions without content are closed directly after their name, with no blank.
    EXPECT_EQ(DocumentToString(*document),
              "<?xml version=\"1.0\"?>\n"
              "<!DOCTYPE x>\n"
              "<rootnode>\n"
              "\t<!--note-->\n"
              "\t<t a=\"1\">v</t>\n"
              "\t<d>\n"
              "\t\t<![CDATA[<raw>]]>\n"
              "\t</d>\n"
              "\t<?pi go?>\n"
              "\t<?empty?>\n"
              "\t<?xml?>\n"
              "</rootnode>\n");
}

TEST(XmlWrite, TextBesideElementsIsSavedAsItStandsEachTime)
{
    // Indenting the children of such an element added white space to its text at every save.
    const std::string source = "<rootnode><p>Hold <b>Shift</b> to drag finely.<br/><i>Tip:\n</i> double-click</p></rootnode>";
    // p has text beside its elements, so everything inside it stays on one line, while rootnode
    // holds elements only and is indented. The line feed after "Tip:" is kept as a reference.
    const std::string once = DocumentToString(*MakeDocumentFromText(source, false));
    EXPECT_EQ(once, "<rootnode>\n\t<p>Hold <b>Shift</b> to drag finely.<br/><i>Tip:&#10;</i> double-click</p>\n</rootnode>\n");
    // Reading and saving the output again must give the same bytes, so repeated saves cannot let
    // the text grow.
    EXPECT_EQ(DocumentToString(*MakeDocumentFromText(once, false)), once);
    auto document = MakeDocumentFromText(once, false);
    const Node* text = document->first_node("rootnode")->first_node("p")->first_node();
    // The blank before <b> belongs to the text and must survive parsing.
    EXPECT_EQ(std::string(text->value(), text->value_size()), "Hold ");
}

TEST(XmlWrite, InvalidUtf8ThrowsAndLeavesAnExistingFileAlone)
{
    TempDir dir;
    const std::string path = dir.Write("keep.xml", "old contents");
    // In turn a lead byte cut short, a lone continuation byte, an overlong form, a surrogate and a
    // value past U+10FFFF.
    for (const char* bad : {"\xC3", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
    {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        DocumentPtr document = std::make_unique<Document>();
        Node* root = CreateDocument(document);
        AddAttribute(*document, root, "v", bad);
        EXPECT_THROW(SaveDocument(path, document), utf8::exception);
        // Opening a file for writing empties it, so the old contents survive only if the whole
        // text is produced before the file is touched.
        EXPECT_EQ(TempDir::Read(path), "old contents");
    }
}

TEST(XmlWrite, CopyElementTreeReproducesElementsAndAttributes)
{
    auto source = MakeDocumentFromText("<s a=\"1\" b=\"2\"><x/><y c=\"3\"><z/></y></s>", false);
    DocumentPtr document = std::make_unique<Document>();
    Node* root = CreateDocument(document);
    // The copied root takes the name given here in place of "s"; the elements below keep their
    // names, and attributes and children keep their order.
    CopyElementTree(*document, "copy", root, source->first_node("s"));
    EXPECT_EQ(DocumentToString(*document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<copy a=\"1\" b=\"2\">\n\t\t<x/>\n"
              "\t\t<y c=\"3\">\n\t\t\t<z/>\n\t\t</y>\n\t</copy>\n</rootnode>\n");
}

TEST(XmlWrite, AnotherParserReadsBackWhatWasWritten)
{
    // Holds the markup characters, both quotes, a blank followed by a line feed, and sequences of
    // two, three and four bytes. XML parsers turn a bare line feed in an attribute into a blank,
    // so it returns intact only when written as a reference.
    const std::string nasty = "<&>\"' \n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9 end";
    const std::string mixed = "it's \"x\"";
    DocumentPtr document = std::make_unique<Document>();
    Node* root = CreateDocument(document);
    Node* item = AddElement(*document, "item", root);
    AddAttribute(*document, item, "nasty", nasty);
    AddAttribute(*document, item, "mixed", mixed);
    Node* body = AddElement(*document, "body", item);
    // allocate_string copies the text into the document's own memory, so the node does not depend
    // on the local string.
    body->value(document->allocate_string(nasty.c_str()));

    Poco::XML::DOMParser parser;
    // The AutoPtr releases the parsed document at the end of the test; element below belongs to
    // that document and must not be used after it.
    Poco::AutoPtr<Poco::XML::Document> parsed = parser.parseString(DocumentToString(*document));
    Poco::XML::Element* element = parsed->documentElement()->getChildElement("item");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getAttribute("nasty"), nasty);
    EXPECT_EQ(element->getAttribute("mixed"), mixed);
    EXPECT_EQ(element->getChildElement("body")->innerText(), nasty);

    // And rapidxml reads its own output back too.
    auto again = MakeDocumentFromText(DocumentToString(*document), false);
    Node* reread = again->first_node("rootnode")->first_node("item");
    EXPECT_EQ(GetAttribute(reread, "nasty"), nasty);
    EXPECT_EQ(std::string(reread->first_node("body")->value()), nasty);
}
