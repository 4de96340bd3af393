// The load sequence: result codes, version and root options, processor nodes, constants,
// included files and mapping tables.

#include "ParamsTestUtils.h"
#include "basictools/math/mapping/TablePotardMapping.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// A failed reading logs the error text after the file path.
void ExpectFailure(const LogCapture& inLog, const LoadResult& inResult, const std::string& inMessage)
{
    EXPECT_EQ(inResult.mCode, 2);
    // The path ties the message to the file that was loaded, and on a mismatch the whole log is
    // printed to show what was reported instead.
    EXPECT_TRUE(inLog.Contains("[XML] Error on parse file " + inResult.mPath + " : " + inMessage)) << inLog.All();
}

// Wraps constant nodes in their parent element, ready to be passed to LoadMain as root content.
std::string Constants(const std::string& inChildren)
{
    return "<constants>" + inChildren + "</constants>";
}
} // namespace

TEST(ContentLoader, MinimalMainDocumentLoads)
{
    ScratchFolder folder;
    // The second argument fills the VST list and the third the internal list, which are numbered
    // separately: Volume gets 0 and Hidden the first index with the top bit set.
    const LoadResult result = LoadMain(folder, "<param name=\"Volume\"/>", "<param name=\"Hidden\"/>");
    ASSERT_EQ(result.mCode, 1);
    ASSERT_NE(result.mTable, nullptr);
    EXPECT_EQ(result.IndexOf("Volume"), 0u);
    EXPECT_EQ(result.IndexOf("Hidden"), 0x80000000u);
    // Three declared VST parameters, 94 reserved ones and the 2080 MIDI CC helpers.
    EXPECT_EQ(result.mTable->GetVstParamCount(), 3u + 94u + 2080u);
    // One declared internal parameter plus 63 that the loader adds itself; the RootOptions test
    // shows 40 of them disappear with orvisk_params off.
    EXPECT_EQ(result.mTable->GetInternalParamCount(), 1u + 63u);
    const auto version = result.mTable->GetVersion();
    EXPECT_EQ(version[0], 1);
    EXPECT_EQ(version[1], 2);
    EXPECT_EQ(version[2], 3);
    // Without a processor_paramname the engine name falls back to the parameter's own name.
    EXPECT_EQ(result.Find("Volume")->mProcessorParamName, "Volume");
}

TEST(ContentLoader, SecondInstrumentReadsWithoutHelpersOrProcessors)
{
    ScratchFolder folder;
    const LoadResult main = LoadMain(folder, "<param name=\"Volume\"/>");
    ASSERT_EQ(main.mCode, 1);
    // Taken after the first load, so the main instrument's processor is already counted and any
    // growth would come from the second load.
    const size_t processors = ProcessorDescriptors::GetInstance()->GetCount();
    // The document reuses the processor name of the first one. A normal load would fail on the
    // duplicate, but with the last argument false its processor nodes are not registered and the
    // 2080 MIDI CC helpers are left out.
    const LoadResult other = Load(folder, "Other.xml", MainDocument(main.mProcessor, "<param name=\"Volume\"/>"), false);
    ASSERT_EQ(other.mCode, 1);
    EXPECT_EQ(other.mTable->GetVstParamCount(), 3u + 94u);
    EXPECT_EQ(ProcessorDescriptors::GetInstance()->GetCount(), processors);
}

TEST(ContentLoader, ReadsEachPathOnce)
{
    LogCapture log;
    ScratchFolder folder;
    const LoadResult first = LoadMain(folder, "<param name=\"Volume\"/>");
    ASSERT_EQ(first.mCode, 1);
    // The file is broken now, but a second instance gets the stored result without reading it.
    folder.Write("Main.xml", "not xml");
    // The instrument id is the one used for the first load, and the path below is the same too, so
    // the stored result code 1 comes back although the file on disk no longer parses.
    ContentLoader again(first.mInstrument, true, {});
    EXPECT_EQ(again.LoadOnce(first.mPath, "TestHost"), 1);
}

TEST(ContentLoader, EmptyPathFails)
{
    LogCapture log;
    ContentLoader loader(NextInstrumentId(), true, {});
    // Load is called without a path having been set, and must give the failure code rather than
    // throw.
    EXPECT_EQ(loader.Load("TestHost"), 2);
    EXPECT_TRUE(log.Contains("[XML] File not initialized, unlock and exit."));
}

TEST(ContentLoader, VersionAndRootErrors)
{
    struct Case
    {
        std::string mRoot;
        std::string mMessage;
    };
    // Each of the three version parts is checked by itself, with 128 as the first value refused. A
    // flag takes 0, 1, true or false, so "yes" is an error and not a silent default.
    const Case cases[] = {
        {"<rootnode version=\"128.0.0\">", "Version major should be inferior to 127"},
        {"<rootnode version=\"1.128.0\">", "Version minor should be inferior to 127"},
        {"<rootnode version=\"1.0.128\">", "Version bugfix should be inferior to 127"},
        {"<rootnode>", "Attribute (version) required not defined"},
        {"<rootnode version=\"1.2\">", "Version without 2 . : 1.2"},
        {"<rootnode version=\"1.0.0\" midi-assignable-by-default=\"yes\">",
         "Invalid argument for attribute midi-assignable-by-default in node rootnode"},
        {"<other version=\"1.0.0\">", "Node (rootnode) required not defined "},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRoot);
        ScratchFolder folder;
        // Takes the element name out of the opening tag. For "<rootnode version=..." the blank is
        // at 9, so 8 characters from position 1 give "rootnode". "<rootnode>" has no blank; the
        // length is then huge and the result "rootnode>" still ends in '>', which the next line
        // removes.
        const std::string element = c.mRoot.substr(1, c.mRoot.find(' ') - 1);
        const std::string name = element.back() == '>' ? element.substr(0, element.size() - 1) : element;
        // The closing tag matches the opening one, so the document is well formed and the failure
        // comes from the checks on the root, not from the XML parser.
        const LoadResult result = Load(folder, "Main.xml", c.mRoot + "<vst/><internal/></" + name + ">");
        ExpectFailure(log, result, c.mMessage);
    }
}

TEST(ContentLoader, HighestVersionAccepted)
{
    ScratchFolder folder;
    // Processor names are registered for the whole process, so each document needs a new one to
    // avoid the duplicate error.
    const std::string processor = NextProcessorName();
    std::string text = MainDocument(processor, "");
    // If MainDocument ever stopped using version 1.2.3, find would give npos and replace would
    // throw, so the test could not pass with an unchanged version. It proves that 127 is still
    // allowed in all three parts.
    text.replace(text.find("1.2.3"), 5, "127.127.127");
    EXPECT_EQ(Load(folder, "Main.xml", text).mCode, 1);
}

TEST(ContentLoader, RootOptions)
{
    ScratchFolder folder;
    // Without the options: MIDI-assignable by default, mapping parameters added.
    const LoadResult defaults = LoadMain(folder, "<param name=\"A\"/>", "<param name=\"B\"/>");
    ASSERT_EQ(defaults.mCode, 1);
    EXPECT_TRUE(defaults.Find("A")->HasFlag(kFlagMidiAssignable));
    EXPECT_NE(defaults.Find("__Mapped__0"), nullptr);

    ScratchFolder other;
    // The last argument adds attributes to the root node. Every option differs from its default,
    // and B asks for MIDI assignment as an internal parameter, which the allow option on the root
    // goes with.
    const LoadResult options = LoadMain(other, "<param name=\"A\"/>", "<param name=\"B\" midiassignable=\"1\"/>", "",
                                        "orvisk_params=\"false\" allow-assignable-internal-param=\"true\" "
                                        "midi-assignable-by-default=\"0\" instrument_version_generated=\"4.5\"");
    ASSERT_EQ(options.mCode, 1);
    EXPECT_FALSE(options.Find("A")->HasFlag(kFlagMidiAssignable));
    EXPECT_TRUE(options.Find("B")->HasFlag(kFlagMidiAssignable));
    EXPECT_EQ(options.Find("__Mapped__0"), nullptr);
    // One declared parameter plus 23 added ones, against 63 with the mapping parameters.
    EXPECT_EQ(options.mTable->GetInternalParamCount(), 1u + 23u);
    // The generated version is kept as free text: "4.5" has two parts, which the version attribute
    // would refuse.
    EXPECT_EQ(options.mTable->GetGeneratedVersion(), "4.5");
}

TEST(ContentLoader, ProcessorNodes)
{
    LogCapture log;
    ScratchFolder folder;
    const LoadResult result = LoadMain(folder, "");
    ASSERT_EQ(result.mCode, 1);
    // The registry is a singleton shared by all loads in the process, so the descriptor is found
    // by the instance name that this document used.
    const ProcessorDescriptor processor = ProcessorDescriptors::GetInstance()->FindByInstanceName(result.mProcessor);
    EXPECT_TRUE(processor.mIsMain);
    EXPECT_GE(processor.mProcessorId, 0);
    EXPECT_EQ(processor.mProcessorFullName, "/opt/lumo/libLumoProcessor.so");
    EXPECT_TRUE(log.Contains("Processor : id=" + result.mProcessor + ", name=/opt/lumo/libLumoProcessor.so"));

    const std::string name = NextProcessorName();
    // Only the two instance names are equal; library, path and main flag differ, which shows that
    // the name alone makes a duplicate.
    const std::string twice = "<?xml version=\"1.0\"?><rootnode version=\"1.0.0\">"
                              "<processor instance=\"" + name + "\" libname=\"a\" libpath=\"/x\" is_main=\"1\"/>"
                              "<processor instance=\"" + name + "\" libname=\"b\" libpath=\"/y\"/>"
                              "<vst/><internal/></rootnode>";
    ExpectFailure(log, Load(folder, "Twice.xml", twice), "Duplicate processor name " + name);
    // The first of the two nodes stays registered after the load has failed: registration takes
    // effect node by node and is not undone.
    EXPECT_TRUE(ProcessorDescriptors::GetInstance()->HasInstanceName(name));

    const std::string missing = "<rootnode version=\"1.0.0\"><processor instance=\"Q\" libname=\"a\"/>"
                                "<vst/><internal/></rootnode>";
    ExpectFailure(log, Load(folder, "Missing.xml", missing), "Attribute (libpath) required not defined");
}

TEST(ContentLoader, Constants)
{
    struct Case
    {
        std::string mConstants;
        std::string mError;   // empty: the document loads
        std::string mName;
        double mValue;
    };
    // Constants are evaluated in document order, so B may use A only when A comes first. String
    // names may not contain one another, in either order, and the message names the newcomer
    // first. An existing constant is kept when the new one has ignore-if-exists="1"; the value
    // "true" does not count there, so the collision is still reported.
    const Case cases[] = {
        {"<double name=\"A\" value=\"2*3\"/><double name=\"B\" value=\"A+1\"/>", "", "B", 7},
        {"<double name=\"B\" value=\"A+1\"/><double name=\"A\" value=\"2*3\"/>", "Unknown constant: A", "", 0},
        {"<double name=\"Gain-2\" value=\"1\"/>",
         "Invalid arithmetic constant name \"Gain-2\": contains reserved characters ( ()*/\\%+-<>=!&|)", "", 0},
        {"<double name=\"2x\" value=\"1\"/>", "Constants can't begin with a '-' or a number: 2x", "", 0},
        {"<double name=\"-x\" value=\"1\"/>", "Constants can't begin with a '-' or a number: -x", "", 0},
        {"<double name=\"X\" value=\"1\"/><double name=\"X\" value=\"2\" ignore-if-exists=\"1\"/>", "", "X", 1},
        {"<double name=\"X\" value=\"1\"/><double name=\"X\" value=\"2\" ignore-if-exists=\"true\"/>",
         "Arithmetic constant \"X\" already exists !", "", 0},
        {"<double name=\"X\" value=\"1\"/><double name=\"X\" value=\"2\"/>", "Arithmetic constant \"X\" already exists !",
         "", 0},
        {"<string name=\"Osc\" value=\"a\"/><string name=\"Osc1\" value=\"b\"/>",
         "Conflict in constant names (one is a substring of the other): Osc1 vs Osc ", "", 0},
        {"<string name=\"Osc1\" value=\"a\"/><string name=\"Osc\" value=\"b\"/>",
         "Conflict in constant names (one is a substring of the other): Osc vs Osc1 ", "", 0},
        {"<string name=\"S\" value=\"a\"/><string name=\"S\" value=\"b\" ignore-if-exists=\"1\"/>", "", "", 0},
        {"<double value=\"1\"/>", "Attribute (name) required not defined", "", 0},
        {"<double name=\"N\"/>", "Attribute (value) required not defined", "", 0},
        {"<integer name=\"N\" value=\"1\"/>", "[Param XML] Couldn't parse constants node.", "", 0},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mConstants);
        ScratchFolder folder;
        // A parameter whose count depends on the constant shows its value.
        const std::string vst = c.mName.empty() ? "" : "<block name=\"R\" nbblock=\"" + c.mName + "\"><param name=\"P\"/></block>";
        const LoadResult result = LoadMain(folder, vst, "", Constants(c.mConstants));
        if (c.mError.empty())
        {
            EXPECT_EQ(result.mCode, 1) << log.All();
            // The block yields as many parameters as the constant's value, next to 2 mandatory, 94
            // reserved and 2080 helper ones. For A = 6 and B = 7 that makes 2183. In the ignore
            // case X must give 2177, since 2178 would mean that the second definition had won.
            if (!c.mName.empty())
                EXPECT_EQ(result.mTable->GetVstParamCount(), static_cast<size_t>(c.mValue) + 2 + 94 + 2080);
        }
        else
            ExpectFailure(log, result, c.mError);
    }
    // An unsupported node is logged with its tag and name in a line of its own, in addition to the
    // general error that ends the load.
    EXPECT_TRUE(log.Contains("[XML] Constants Node not supported in param xml: integer title = N"));
}

TEST(ContentLoader, ConstantFilesAndIncludeErrors)
{
    LogCapture log;
    {
        ScratchFolder folder;
        // COUNT is defined in a subfolder file but used in the main document's VST list, so R3_P
        // exists only if included constants reach the including document.
        folder.Write("sub/consts.xml", "<rootnode><constants><double name=\"COUNT\" value=\"3\"/>"
                                       "<string name=\"WHICH\" value=\"COUNT\"/></constants></rootnode>");
        const LoadResult result =
            LoadMain(folder, "<block name=\"R\" nbblock=\"COUNT\"><param name=\"P\"/></block>",
                     "", Constants("<xmlfile filename=\"sub/consts.xml\"/>"));
        ASSERT_EQ(result.mCode, 1) << log.All();
        EXPECT_NE(result.Find("R3_P"), nullptr);
    }
    {
        // Included twice: loaded once, but its constants are read again and collide.
        ScratchFolder folder;
        // Constants have no scope per file: both reads of consts.xml write to the same table,
        // where K may appear once.
        folder.Write("consts.xml", "<rootnode><constants><double name=\"K\" value=\"1\"/></constants></rootnode>");
        const LoadResult result = LoadMain(
            folder, "", "", Constants("<xmlfile filename=\"consts.xml\"/><xmlfile filename=\"consts.xml\"/>"));
        // The failure stays inside the included file's reading; the main file goes on.
        EXPECT_EQ(result.mCode, 2);
        EXPECT_TRUE(log.Contains("Arithmetic constant \"K\" already exists !"));
    }
    {
        ScratchFolder folder;
        const LoadResult result = LoadMain(folder, "", "", Constants("<xmlfile filename=\"nowhere.xml\"/>"));
        // A relative file name is resolved against the folder of the main document, and the
        // message shows the joined path.
        ExpectFailure(log, result, "xml file '" + folder.Path() + "/nowhere.xml' not found.");
    }
    {
        ScratchFolder folder;
        // A file without content has its own message, separate from the one for malformed XML
        // below.
        folder.Write("empty.xml", "");
        const LoadResult result = LoadMain(folder, "", "", Constants("<xmlfile filename=\"empty.xml\"/>"));
        ExpectFailure(log, result, "Failed to parse xml file '" + folder.Path() + "/empty.xml'");
    }
    {
        ScratchFolder folder;
        // The element a is never closed. Just the fixed start of the message is compared, because
        // the rest is the parser's own description.
        folder.Write("broken.xml", "<rootnode><a></rootnode>");
        const LoadResult result = LoadMain(folder, "", "", Constants("<xmlfile filename=\"broken.xml\"/>"));
        ExpectFailure(log, result, "Failed to parse file: ");
    }
    {
        ScratchFolder folder;
        const LoadResult result = LoadMain(folder, "", "", Constants("<xmlfile/>"));
        ExpectFailure(log, result, "Attribute (filename) required not defined");
    }
}

TEST(ContentLoader, SelfIncludingFilesFailInsteadOfRecursing)
{
    LogCapture log;
    {
        ScratchFolder folder;
        // The file includes itself directly. Only the log is checked here, since the point is that
        // the loop ends with a message and not with an exhausted stack.
        folder.Write("loop.xml", "<rootnode><constants><xmlfile filename=\"loop.xml\"/></constants></rootnode>");
        const LoadResult result = LoadMain(folder, "", "", Constants("<xmlfile filename=\"loop.xml\"/>"));
        EXPECT_TRUE(log.Contains("includes itself.")) << log.All();
        (void)result;
    }
    {
        ScratchFolder folder;
        folder.Write("a.xml", "<rootnode><xmlfile_parameters filename=\"b.xml\"/></rootnode>");
        // An indirect loop: a.xml includes b.xml, which includes a.xml again while it is still
        // being read. The check must therefore know every file on the current include path, not
        // just the innermost one.
        folder.Write("b.xml", "<rootnode><param name=\"X\"/><xmlfile_parameters filename=\"a.xml\"/></rootnode>");
        const LoadResult result = LoadMain(folder, "<xmlfile_parameters filename=\"a.xml\"/>");
        // The message names the file by its canonical path, so symbolic links in the scratch
        // folder's path must be resolved here too or the texts would differ.
        const std::string canonical = std::filesystem::canonical(folder.Path() + "/a.xml").string();
        ExpectFailure(log, result, "xml file '" + canonical + "' includes itself.");
    }
    {
        // The main file including itself.
        ScratchFolder folder;
        // The main document counts as being read as well, so naming it in an include is caught
        // like any other loop.
        const LoadResult result = LoadMain(folder, "<xmlfile_parameters filename=\"Main.xml\"/>");
        EXPECT_EQ(result.mCode, 2);
        EXPECT_TRUE(log.Contains("includes itself."));
    }
}

TEST(ContentLoader, MappingTables)
{
    LogCapture log;
    {
        ScratchFolder folder;
        // Blanks around a value and a trailing "f" are accepted, so "0.25f" reads as 0.25.
        const LoadResult result = LoadMain(folder, "<param name=\"T\" mapping-table=\"curve\"/>", "",
                                           "<mapping-table name=\"curve\" values=\"0, 0.25f,0.5 ,1\"/>");
        ASSERT_EQ(result.mCode, 1) << log.All();
        const ParamDescriptor* t = result.Find("T");
        EXPECT_EQ(t->mMapping.kind, Corvane::MappingTools::MappingKind::Reference);
        // The range of the parameter comes from the table itself, its first and last value, and is
        // marked as its own range.
        EXPECT_FLOAT_EQ(t->mMapping.min, 0.0f);
        EXPECT_FLOAT_EQ(t->mMapping.max, 1.0f);
        EXPECT_TRUE(t->mMapping.hasOwnRange);
        // Four values at positions 0, 1/3, 2/3 and 1.
        EXPECT_NEAR(t->GetDisplayValue(1.0f / 3.0f), 0.25f, 1e-6f);
        // The curve can also be looked up by name in the loaded table, apart from the parameter
        // that uses it.
        EXPECT_NE(result.mTable->FindCustomMapping("curve"), nullptr);
    }
    struct Case
    {
        std::string mRoot;
        std::string mVst;
        std::string mError;
    };
    // A line break written as a character reference survives XML attribute normalisation; the 1
    // before it is read and the leftover break is what the error quotes. Equal neighbours such as
    // 1, 1 are refused because values must rise strictly. An empty values attribute and an absent
    // one give different errors. A table already fixes curve and range, so it excludes the mapping
    // attributes.
    const Case cases[] = {
        {"<mapping-table name=\"c\" values=\"0, x\"/>", "", "mapping-table 'c': Can't convert value to float: x"},
        {"<mapping-table name=\"c\" values=\"0, 1&#10;\"/>", "", "mapping-table 'c': Can't convert value to float: \n"},
        {"<mapping-table name=\"c\" values=\"1\"/><mapping-table name=\"c\" values=\"2\"/>", "",
         "Custom mapping 'c' already defined"},
        {"<mapping-table name=\"c\" values=\"1, 1, 2\"/>", "", "TablePotardMapping: table is not striclty increasing."},
        {"<mapping-table name=\"c\" values=\"\"/>", "", "TablePotardMapping: empty table."},
        {"<mapping-table name=\"c\"/>", "", "Attribute (values) required not defined"},
        {"", "<param name=\"T\" mapping-table=\"none\"/>", "mapping-table 'none' not found."},
        {"<mapping-table name=\"c\" values=\"1,2\"/>", "<param name=\"T\" mapping-table=\"c\" mapping=\"Exp\"/>",
         "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRoot + c.mVst);
        ScratchFolder folder;
        ExpectFailure(log, LoadMain(folder, c.mVst, "", c.mRoot), c.mError);
    }
}

TEST(ContentLoader, RootItemLists)
{
    LogCapture log;
    {
        ScratchFolder folder;
        // Shared has no items of its own and takes over those of Waves, and the parameter then
        // refers to Shared: the names resolve through two steps to Sine and Saw.
        const LoadResult result =
            LoadMain(folder, "<param name=\"W\"><item_list name=\"Shared\"/></param>", "",
                     "<item_list name=\"Waves\"><item text=\"Sine\"/><item text=\"Saw\"/></item_list>"
                     "<item_list name=\"Shared\"><item_list name=\"Waves\"/></item_list>");
        ASSERT_EQ(result.mCode, 1) << log.All();
        const ParamDescriptor* w = result.Find("W");
        // Asserted before the pointer is followed further down, so a missing list fails the test
        // without a crash.
        ASSERT_NE(w->mItemList, nullptr);
        EXPECT_TRUE(w->mHasItems);
        EXPECT_EQ(w->mItemList->mTexts, (std::vector<std::string>{"Sine", "Saw"}));
    }
    struct Case
    {
        std::string mRoot;
        std::string mError;
    };
    // A list can only refer to one defined before it; Other exists in the document but comes too
    // late. A second list named L is refused even though its items differ.
    const Case cases[] = {
        {"<item_list name=\"Shared\"><item_list name=\"Other\"/></item_list><item_list name=\"Other\"><item "
         "text=\"a\"/></item_list>",
         "Item List Other not existing"},
        {"<item_list name=\"L\"><item text=\"a\"/></item_list><item_list name=\"L\"><item text=\"b\"/></item_list>",
         "Duplicated Item List name L"},
        {"<item_list><item text=\"a\"/></item_list>", "Attribute (name) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRoot);
        ScratchFolder folder;
        // The lists are checked while the root is read: no parameter uses them, as both parameter
        // lists are empty, and the load still fails.
        ExpectFailure(log, LoadMain(folder, "", "", c.mRoot), c.mError);
    }
}
