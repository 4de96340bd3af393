// The tutorial files read without a display: which files are read and in which order, what each
// element gives, and every refusal with its message.

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Tutorials;
namespace fs = std::filesystem;

namespace
{
// A next screen, the smallest step a tutorial may have.
constexpr const char* kStep = R"(<screen cond="next" title="Step"/>)";

// Gives each test its own folder under the system's temporary directory, with "tutorials",
// "resources" and "preset" side by side in it. A test calls Write for its files, then Load, then
// looks at mLoaded, mNews and the captured log. The process id keeps two runs of the program at
// the same time apart.
class TutorialFilesTest : public ::testing::Test
{
protected:
    TutorialFilesTest()
        : mFolder(fs::temp_directory_path() / ("tutorial-files-" + std::to_string(::getpid()))),
          mLog({"gui"}, "tutorial-files")
    {
        // Tests of one process share the folder's name, so whatever an earlier one left there has
        // to go before this one writes its files.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "resources");
        fs::create_directories(mFolder / "preset" / "Tutorials");
        // This one preset file makes "/Tutorials/Start" found. The "preset" case of the refusals
        // names "/Tutorials/Missing", for which there is no file here.
        std::ofstream(mFolder / "preset" / "Tutorials" / "Start") << "preset";
        // The folder is handed over with its closing slash, because paths are made by adding a
        // relative name straight to it.
        Corvane::Resources::GetInstance()->SetResourcesFolder((mFolder / "resources").string() + "/");
        // Parameters by name: "Cutoff" 12, "Mode" 40; any other name is unknown (-1).
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            static const std::map<std::string, int32_t> ids = {{"Cutoff", 12}, {"Mode", 40}};
            const auto found = ids.find(inName);
            return found == ids.end() ? -1 : found->second;
        };
        // Attribute texts that are a constant's name resolve to its value; raw texts stay.
        mShared.mStringConstants["LINE"] = "Line 1";
    }
    ~TutorialFilesTest() override { fs::remove_all(mFolder); }

    // The body becomes the children of <rootnode>, so a test that needs another root, or none, has
    // to write its file itself. The path may have sub-folders, which are made first. The stream is
    // a temporary and closes at the end of its statement, so the file is complete when Load reads
    // it.
    void Write(const std::string& inRelative, const std::string& inBody)
    {
        const fs::path path = mFolder / "tutorials" / inRelative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<rootnode>" << inBody << "</rootnode>\n";
    }

    void Load()
    {
        // The list and the result are emptied so that they hold this reading only. mNews and the
        // log are not reset and keep what earlier calls left in them.
        mFiles.clear();
        mLoaded = {};
        ListTutorialFiles((mFolder / "tutorials").string(), mFiles);
        GetTutosAndParams(mFiles, mLoaded, mNews, mShared, "Tutorial");
    }

    // Looks a tutorial up by its file name without folder and extension, as in "b" for
    // "other/b.xml", and gives the first match. A null pointer means that the file gave no
    // tutorial, which is how the tests see a refusal. The pointer goes into mLoaded and ends with
    // the next Load.
    const Tutorial* Named(const std::string& inName) const
    {
        for (const Tutorial& tutorial : mLoaded.tutorials)
            if (tutorial.name == inName)
                return &tutorial;
        return nullptr;
    }

    fs::path mFolder;
    Corvane::Test::LogCapture mLog;
    SShared mShared;
    std::vector<TutorialFile> mFiles;
    LoadedTutorials mLoaded;
    std::string mNews;
};
} // namespace

// The name decides before the path: "sub/a.xml" comes ahead of "b.xml", and the two files named
// "b" are then ordered by their paths. The extension is compared with its case, so "c.XML" is left
// out just as "notes.txt" is.
TEST_F(TutorialFilesTest, FilesAreReadByNameThenPathAndOnlyXml)
{
    Write("b.xml", kStep);
    Write("sub/a.xml", kStep);
    Write("other/b.xml", kStep);
    Write("c.XML", kStep);
    Write("notes.txt", kStep);
    Write("empty.xml", "");
    // Write would add a root node, so these two are written directly: one file with nothing in it
    // and one whose root has another name. Neither gives a tutorial, and neither is logged as a
    // parsing error.
    std::ofstream(mFolder / "tutorials" / "blank.xml") << "";
    std::ofstream(mFolder / "tutorials" / "noroot.xml") << "<other/>";
    Load();
    // The relative path is joined to the name because the name alone could not tell the two "b"
    // tutorials apart.
    std::vector<std::string> order;
    for (const Tutorial& tutorial : mLoaded.tutorials)
        order.push_back(tutorial.name + "@" + fs::relative(tutorial.path, mFolder / "tutorials").string());
    // "empty" has a root without children: a tutorial of no steps.
    EXPECT_EQ(order, (std::vector<std::string>{"a@sub/a.xml", "b@b.xml", "b@other/b.xml", "empty@empty.xml"}));
    EXPECT_FALSE(mLog.Contains("Error parsing")) << mLog.All();

    // No folder at all: nothing, and the news name stays as it was.
    mFiles.clear();
    mNews = "before";
    ListTutorialFiles((mFolder / "missing").string(), mFiles);
    EXPECT_TRUE(mFiles.empty());
}

TEST_F(TutorialFilesTest, ScreensSetsAndTheirContent)
{
    // In a raw string the "\n" of the first tooltip is a backslash and a letter, not a line break.
    // The check on its text further down therefore shows that the reader turns the two characters
    // into a real line break.
    Write("01_Lines.xml", R"(
        <category title="Sound"/>
        <set>
          <multiple_params param="Cutoff" title="SetToMapped:3"/>
          <multiple_params param="Mode" title="SetNormalised:0.5"/>
          <multiple_params param="Cutoff" title="NoValue"/>
          <multiple_params param="Unknown" title="SetToMapped:1"/>
          <signal dest="Tabs" slot="Select" value="2|1"/>
        </set>
        <screen skip="1" cond="bad"/>
        <screen cond="next" title="LINE" text="LINE" components="Knob A;Knob B" preset="/Tutorials/Start">
          <body style="header" text="LINE"/>
          <body style="image" path="lines.png"/>
          <body style="tips" text="hidden" hide="1"/>
          <body style="body" text="kept" hide="-1"/>
          <signal dest="Panel" slot="Show"/>
          <zone id="1" x="10" y=" 20px" w="30" h="40"/>
          <zone x="1" y="2" w="3" h="4" hide="-1"/>
          <zone id="2" x="5" y="6" w="7" h="8" parent="Section" offset-y="-12"/>
          <zone id="3" x="5" y="6" w="7" h="8" offset-y="letters"/>
          <tooltip id="1" text="two\nlines" x="4" y="5" w="6" h="99"/>
          <tooltip id="1" text="placed by the overlay"/>
        </screen>
        <screen cond="next"/>)");
    Load();
    ASSERT_EQ(mLoaded.tutorials.size(), 1u) << mLog.All();
    const Tutorial& tutorial = mLoaded.tutorials[0];
    EXPECT_EQ(tutorial.category, "Sound");
    EXPECT_TRUE(mLoaded.hasCategories);
    // The unknown parameter (-1) adds nothing; a title without ":" adds its id but no value.
    EXPECT_EQ(mLoaded.paramIds, (std::vector<uint32_t>{12, 40, 12}));
    // Three screens are written and two come out. The one with skip="1" is dropped without its
    // unknown condition "bad" refusing the file, and the set written before it goes to the next
    // screen that is kept.
    ASSERT_EQ(tutorial.actions.size(), 2u);
    const Action& first = tutorial.actions[0];
    // The last member tells the two kinds apart: "SetToMapped:3" gives 3 with true,
    // "SetNormalised:0.5" gives 0.5 with false. "NoValue" has no colon, so Cutoff has one entry
    // here although its id is listed twice above.
    EXPECT_EQ(first.params, (std::vector<ParamValue>{{12, 3.0f, true}, {40, 0.5f, false}}));
    // The signals of the set come before the screen's own, and a signal without a "value"
    // attribute is sent with an empty text.
    EXPECT_EQ(first.signals, (std::vector<SignalSend>{{"Tabs", "Select", "2|1"}, {"Panel", "Show", ""}}));
    EXPECT_EQ(first.preset, "/Tutorials/Start");
    const Screen& screen = first.screen;
    EXPECT_EQ(screen.title, "Line 1");
    EXPECT_EQ(screen.condition, NextCondition::Next);
    EXPECT_EQ(screen.components, "Knob A;Knob B");
    // The title comes first, then the screen's "text" attribute, then the body elements in file
    // order. "LINE" is replaced by its constant in the title and in the header, but stays as
    // written in the screen's "text". The part with hide="1" is dropped and the one with hide="-1"
    // is kept.
    EXPECT_EQ(screen.texts, (std::vector<TextPart>{{TextKind::Title, "Line 1"},
                                                   {TextKind::Body, "LINE"},
                                                   {TextKind::Header, "Line 1"},
                                                   {TextKind::Image, "lines.png"},
                                                   {TextKind::Body, "kept"}}));
    // Four zones are written. The second, which has no id and has hide="-1", is not among the
    // three kept.
    ASSERT_EQ(screen.zones.size(), 3u);
    // The y was written as " 20px": the space before the number and the letters after it do no
    // harm.
    EXPECT_EQ(screen.zones[0].bounds, (Bounds{10, 20, 30, 40}));
    EXPECT_EQ(screen.zones[1].parent, "Section");
    EXPECT_EQ(screen.zones[1].offsetY, -12);
    // "offset-y" without a parent is not read.
    EXPECT_EQ(screen.zones[2].offsetY, 0);
    // Tooltips are kept by id, and those that share an id stay in the order of the file.
    const auto& tips = screen.tooltips.at("1");
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].text, "two\nlines");
    // The height in the file is 99 and the one kept is 1, while x, y and width are taken as given.
    EXPECT_EQ(tips[0].bounds, (Bounds{4, 5, 6, 1}));
    EXPECT_FALSE(tips[0].hasNoCoords);
    EXPECT_TRUE(tips[1].hasNoCoords);
    EXPECT_EQ(tips[1].bounds, Bounds{});
    // A screen without a title is titled by the tutorial and adds no title text.
    EXPECT_EQ(tutorial.actions[1].screen.title, "01_Lines");
    EXPECT_TRUE(tutorial.actions[1].screen.texts.empty());

    // Copies are deep.
    Tutorial copy = tutorial;
    // The copy is changed in a zone and in the tooltip map, the two nested containers, and the
    // original must still hold its values. A copy that shared either of them would show 99 or an
    // empty list below.
    copy.actions[0].screen.zones[0].bounds.x = 99;
    copy.actions[0].screen.tooltips["1"].clear();
    EXPECT_EQ(tutorial.actions[0].screen.zones[0].bounds.x, 10);
    EXPECT_EQ(tutorial.actions[0].screen.tooltips.at("1").size(), 2u);
}

// Needs the files to be read in name order, since a category passes from one file to those after
// it. "0" sorts ahead of the letters and so is read before any category is set.
TEST_F(TutorialFilesTest, CategoriesCarryToTheFilesAfter)
{
    // a sets a category and is refused; b inherits it; c is abandoned by an error and does not
    // pass its category on; d inherits b's; with no category before, "Main Panel".
    Write("0.xml", kStep);
    // The screen has no condition, which refuses the file, but its category has been taken by then
    // and still goes on to "b".
    Write("a.xml", std::string(R"(<category title="Effects"/><screen/>)"));
    Write("b.xml", kStep);
    // "maybe" is no truth value, and reading it ends the file with an error. "Lost" must therefore
    // not reach "d".
    Write("c.xml", std::string(R"(<category title="Lost"/><screen cond="next" is-news-tuto="maybe"/>)"));
    Write("d.xml", kStep);
    Load();
    ASSERT_EQ(mLoaded.tutorials.size(), 3u) << mLog.All();
    EXPECT_EQ(Named("0")->category, "Main Panel");
    EXPECT_EQ(Named("b")->category, "Effects");
    EXPECT_EQ(Named("d")->category, "Effects");
    EXPECT_TRUE(mLoaded.hasCategories);
}

// Each file is refused whole, with its message; the others are still read.
TEST_F(TutorialFilesTest, MalformedFilesAreRefusedWithTheirMessage)
{
    // The name is the file name without extension and also ends many of the messages. The message
    // is looked for as a part of the log, so it need not be the whole line.
    struct Case
    {
        const char* name;
        std::string body;
        const char* message;
    };
    // Each body has one fault. Where the fault lies inside a set, a good screen follows, or the
    // file would be refused for the set without a screen instead. "capital" shows that conditions
    // are compared with their case. "nocond" is reported by its screen title, "emptycond", which
    // has none, by the tutorial's name.
    const std::vector<Case> cases = {
        {"setcategory", R"(<set/><category title="X"/>)" + std::string(kStep),
         "Tutorials - The node 'Set' isn't followed by a node 'Screen'setcategory"},
        {"setlast", std::string(kStep) + "<set/>", "Tutorials - The node 'Set' isn't followed by a node 'Screen'setlast"},
        {"capital", R"(<screen cond="Next"/>)", "Tutorials - The specified condition is unknownNext capital"},
        {"nocond", R"(<screen title="First"/>)",
         "Tutorials - No condition has been specified to go to the next step : First nocond"},
        {"emptycond", R"(<screen cond=""/>)",
         "Tutorials - No condition has been specified to go to the next step : emptycond emptycond"},
        {"preset", R"(<screen cond="next" preset="/Tutorials/Missing"/>)",
         "Tutorials - Preset not found  : /Tutorials/Missing preset"},
        {"style", R"(<screen cond="next"><body style="bold" text="x"/></screen>)",
         "Tutorials - Style doesn't exists  : bold style"},
        {"zone", R"(<screen cond="next" title="Z"><zone x="1" y="1" w="1" hide="1"/></screen>)",
         "Tutorials - A zone is missing a mandatory argument for step Z zone"},
        {"tooltip", R"(<screen cond="next" title="T"><tooltip id="1"/><tooltip/></screen>)",
         "Tutorials - A tooltip is missing a mandatory argument for step T tooltip"},
        {"twice", R"(<screen cond="next" title="T"><tooltip id="1" text="a"/><tooltip id="1" text="b"/></screen>)",
         "Tutorials - This tooltip already has empty coords T twice"},
        {"syntax", "<screen cond=\"next\">", "Tutorials - Error parsing the XML document syntax\n"},
        {"noparam", R"(<set><multiple_params title="a:1"/></set>)" + std::string(kStep),
         "Tutorials - Error parsing the XML document noparam\nNo parameter attribute for node Tutorial"},
        {"notitle", R"(<set><multiple_params param="Cutoff"/></set>)" + std::string(kStep),
         "Attribute (title) required not defined"},
        {"nodest", R"(<set><signal slot="S"/></set>)" + std::string(kStep), "set: Attribute (dest) required not defined"},
        {"nobodytext", R"(<screen cond="next"><body style="body"/></screen>)", "Attribute (text) required not defined"},
        {"offset", R"(<screen cond="next"><zone x="1" y="1" w="1" h="1" parent="P" offset-y="up"/></screen>)",
         "Tutorials - Error parsing the XML document offset"},
        {"news", R"(<screen cond="next" is-news-tuto="yes"/>)", "Tutorials - Error parsing the XML document news"},
    };
    for (const Case& c : cases)
        Write(std::string(c.name) + ".xml", c.body);
    // The same unpositioned tooltip in two screens is allowed.
    Write("zz_fine.xml", R"(<screen cond="next"><tooltip id="1" text="a"/></screen>
                            <screen cond="next"><tooltip id="1" text="b"/></screen>)");
    // All files are read in one go, so one refusal must not stop the reading of the files after
    // it.
    Load();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Named(c.name), nullptr);
        EXPECT_TRUE(mLog.Contains(c.message)) << mLog.All();
    }
    ASSERT_EQ(mLoaded.tutorials.size(), 1u);
    EXPECT_EQ(mLoaded.tutorials[0].name, "zz_fine");
    // A tooltip listing stops at its first bad tooltip; an empty-coords tooltip is still stored.
    EXPECT_EQ(mLog.Count("A tooltip is missing"), 1u);
    EXPECT_EQ(mLog.Count("already has empty coords"), 1u);
}

// The screen has no condition, so the file is refused, but its news mark has been read by then and
// the tutorial's name is handed out all the same.
TEST_F(TutorialFilesTest, NewsTutorialIsNamedEvenWhenRefused)
{
    Write("news.xml", R"(<screen is-news-tuto="true"/>)");
    Load();
    EXPECT_TRUE(mLoaded.tutorials.empty());
    EXPECT_EQ(mNews, "news");
}
