// The title lookup of the widget inspector over a few GUI files that reference each other.
#include "jucecorvanelib/src/Utils/XMLTitleSearch.h"

#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Corvane::Test::ErrorOf;
using Corvane::Test::TestShared;

namespace
{

// Each test gets its own folder with a chain of files, a_gui.xml referring to b_gui.xml and that
// one to c_gui.xml, plus one malformed file. Find runs the search there with a shared context that
// persists between calls, so constants left by one search are visible to the next.
class TitleSearch : public ::testing::Test
{
protected:
    TitleSearch()
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder. The closing slash is needed because file names are appended directly.
        mFolder = (std::filesystem::temp_directory_path() /
                   ("lumo_title_search_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string() +
                  "/";
        std::filesystem::create_directories(mFolder);
        // The reference to b_gui.xml sits inside a group, so it is found only by a search that
        // goes below the section's direct children.
        Write("a_gui.xml", "<rootnode><components>"
                           "<knob title=\"Knob:main\"/>"
                           "<for src=\"i\" from=\"1\" to=\"4\"><label title=\"Label${i}\"/></for>"
                           "<for src=\"c\" in=\"x,y\"><label title=\"Item${c}\"/></for>"
                           "<group><xmlfile_component filename=\"b_gui.xml\"/></group>"
                           "</components>"
                           "<predefined-styles><style title=\"Round\"/></predefined-styles></rootnode>");
        Write("b_gui.xml", "<rootnode><components><panel title=\"InB\"/><knob title=\"Knob\"/>"
                           "<xmlfile_component filename=\"c_gui.xml\"/></components></rootnode>");
        Write("c_gui.xml", "<rootnode><components><slider title=\"Deep\"/></components></rootnode>");
        // Two elements are opened and one closing tag follows, so the text ends with an element
        // still open.
        Write("broken_gui.xml", "<rootnode><components></rootnode>");
        // The loop titles are written as ${i} and ${c}, the form that macro mode resolves.
        mShared.mMacroMode = true;
    }
    ~TitleSearch() override { std::filesystem::remove_all(mFolder); }

    void Write(const std::string& inName, const std::string& inText)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // search opens the file.
        std::ofstream(mFolder + inName) << inText;
    }

    XMLUtils::TitleSearchResult Find(std::string_view inTitle, std::string_view inSection = "components",
                                     const std::string& inFile = "a_gui.xml")
    {
        return XMLUtils::FindNodeByTitleInGuiFile(mFolder, inFile, inTitle, inSection, mHolder, mShared, false, true);
    }

    static std::string NameOf(const XMLUtils::TitleSearchResult& inResult)
    {
        return inResult.node == nullptr ? "none" : std::string(inResult.node->name(), inResult.node->name_size());
    }

    std::string mFolder;
    // A member, so that it outlives the results a test gets from Find.
    xml_tools::DocumentPtr mHolder;
    TestShared mShared;
};

TEST_F(TitleSearch, FindsTheElementTheFileAndTheLoopValues)
{
    struct Case
    {
        const char* mTitle;
        const char* mSection;
        const char* mNode;
        const char* mFile;
    };
    // An empty file name goes with "none": a search without a match names no file.
    const Case cases[] = {
        {"Knob", "components", "knob", "a_gui.xml"},   // cut at ':', found before b's "Knob"
        {"InB", "components", "panel", "b_gui.xml"},
        {"Deep", "components", "slider", "c_gui.xml"},   // two references deep
        {"Round", "predefined-styles", "style", "a_gui.xml"},
        // References come from the components section whatever section is searched.
        {"Deep", "predefined-styles", "slider", "c_gui.xml"},
        {"Knob", "", "knob", "a_gui.xml"},   // an empty section: the root's first child
        {"Missing", "components", "none", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mTitle) + " in " + c.mSection);
        const XMLUtils::TitleSearchResult result = Find(c.mTitle, c.mSection);
        EXPECT_EQ(NameOf(result), c.mNode);
        EXPECT_EQ(result.fileName, c.mFile);
        EXPECT_TRUE(result.loopConstants.empty());
    }

    // The title exists only while i is 3, so the search has to replay the loop and resolve the
    // title anew in each pass.
    const XMLUtils::TitleSearchResult looped = Find("Label3");
    EXPECT_EQ(NameOf(looped), "label");
    EXPECT_EQ(looped.loopConstants, (std::map<std::string, std::string>{{"i", "3"}}));
    // The match comes in the third of four passes, so the constants must be removed although the
    // loop has not run to its end. The value survives only in the result.
    EXPECT_EQ(mShared.mStringConstants.count("i"), 0u);
    EXPECT_EQ(mShared.mDoubleConstants.count("i"), 0u);

    const XMLUtils::TitleSearchResult listed = Find("Itemx");
    EXPECT_EQ(listed.loopConstants, (std::map<std::string, std::string>{{"c", "x"}}));
    EXPECT_TRUE(mShared.mStringConstants.empty());
}

TEST_F(TitleSearch, MissingFilesFindNothingAndMalformedOnesThrow)
{
    EXPECT_EQ(NameOf(Find("Knob", "components", "absent_gui.xml")), "none");
    // Only the fact of a CException is checked, not its text; another exception type would pass
    // through ErrorOf and fail the test.
    EXPECT_NE(ErrorOf([&] { Find("Knob", "components", "broken_gui.xml"); }), "no exception");
}

TEST_F(TitleSearch, FilesReferencingEachOtherAreSearchedOnce)
{
    Write("self_gui.xml", "<rootnode><components><xmlfile_component filename=\"self_gui.xml\"/>"
                          "<xmlfile_component filename=\"ring_gui.xml\"/></components></rootnode>");
    // Each file refers to itself and to the other, and the knob comes after both references. A
    // search that followed references without remembering the files would never return.
    Write("ring_gui.xml", "<rootnode><components><xmlfile_component filename=\"self_gui.xml\"/>"
                          "<xmlfile_component filename=\"ring_gui.xml\"/><knob title=\"Ring\"/></components>"
                          "</rootnode>");
    // A title that is nowhere forces the search through the complete ring.
    EXPECT_EQ(NameOf(Find("Missing", "components", "self_gui.xml")), "none");
    const XMLUtils::TitleSearchResult found = Find("Ring", "components", "self_gui.xml");
    EXPECT_EQ(NameOf(found), "knob");
    EXPECT_EQ(found.fileName, "ring_gui.xml");
}

TEST_F(TitleSearch, ReplayingLoopsCountsEverySearchAgainstTheDocumentsLimit)
{
    // 10000 passes over a section of a thousand elements.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "<label/>";
    Write("many_gui.xml", "<rootnode><components><for src=\"i\" from=\"1\" to=\"10000\"><label title=\"L${i}\"/>"
                          "</for>" + many + "</components></rootnode>");
    // Each pass covers about 1000 elements, so 10000 passes would come to some 10 million, and the
    // limit stops the search after roughly 1000 passes.
    EXPECT_EQ(ErrorOf([&] { Find("Missing", "components", "many_gui.xml"); }),
              "<for src=\"i\" from=\"1\" to=\"10000\"> in " + mFolder +
                  "many_gui.xml expands the document past 1000000 elements.");
    // The search within the limit finds what the loop writes (the refusal left the loop's
    // constants defined).
    mShared.mStringConstants.clear();
    // With i still defined, the loop would be refused because its variable's name is taken.
    mShared.mDoubleConstants.clear();
    // L900 appears in pass 900, at about 900 times 1000 = 900000 elements, just under the limit. A
    // much later title would run into it.
    EXPECT_EQ(NameOf(Find("L900", "components", "many_gui.xml")), "label");
}

TEST(TitleLookup, TitlesAreResolvedAndCutBeforeTheColon)
{
    Corvane::Test::XmlDocs docs;
    TestShared shared;
    shared.mStringConstants["NAME"] = "Cutoff";
    // The constant is resolved and the rest cut off: "NAME:Filter 1" is found as "Cutoff".
    auto* root = docs.Parse("<a><b title=\"NAME:Filter 1\"><c/></b><d title=\"\"/></a>");
    EXPECT_EQ(std::string(XMLUtils::FindNodeByTitle(root, "Cutoff", shared)->name()), "b");
    // An element without a title has the empty title.
    EXPECT_EQ(std::string(XMLUtils::FindNodeByTitle(root, "", shared)->name()), "a");
    // A null root gives a null result, even for the empty title that would match an element
    // without one.
    EXPECT_EQ(XMLUtils::FindNodeByTitle(nullptr, "", shared), nullptr);
    EXPECT_EQ(XMLUtils::FindNodesByName(root, "c").size(), 1u);
    EXPECT_TRUE(XMLUtils::FindNodesByName(nullptr, "c").empty());
}

} // namespace
