// The browser controller is created from the user-interface XML's "database" node.

#include "BrowserControllerFixture.h"
#include "PresetDbTestUtils.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <utility>
#include <mutex>
#include <vector>

using namespace Corvane;
using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::Test::RecordingPresetManager;
using Corvane::JuceCorvaneLib::Test::TempFolder;

namespace
{
// Each call in the same folder writes the same gui.xml, so a path returned earlier names the
// newest text. The stream is a temporary, which flushes and closes the file before the path is
// handed back.
std::string WriteXml(const TempFolder& folder, const std::string& text)
{
    const std::string path = folder.File("gui.xml");
    std::ofstream(path) << text;
    return path;
}
} // namespace

TEST(PresetBrowserSetup, ShippedXmlNamesTheProduct)
{
    const PresetBrowserConfig config =
        ReadPresetBrowserConfig(std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V_gui.xml", "/presets");
    EXPECT_TRUE(config.found);
    EXPECT_EQ(config.databasePath, "/presets/db.db3");
    EXPECT_EQ(config.instrumentNames, std::vector<std::string>{"Lumo V"});
}

TEST(PresetBrowserSetup, InstrumentListsOfTheDatabaseNode)
{
    TempFolder folder;
    struct Case
    {
        const char* xml;
        std::vector<std::string> names;
    };
    // Names are split at the comma and trimmed, so " Lumo V , Lumo" gives "Lumo V" and "Lumo". A
    // node without the attribute gives "Lumo", and a root without the node gives the name of the
    // own instrument. All three still count as found.
    const Case cases[] = {
        {"<rootnode><database instruments=\" Lumo V , Lumo\"/></rootnode>", {"Lumo V", "Lumo"}},
        {"<rootnode><database/></rootnode>", {"Lumo"}},
        {"<rootnode><other/></rootnode>", {JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::kOwnInstrumentId, true)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        const PresetBrowserConfig config = ReadPresetBrowserConfig(WriteXml(folder, c.xml), folder.Path().string());
        EXPECT_TRUE(config.found);
        EXPECT_EQ(config.instrumentNames, c.names);
    }
    // Caught by hand rather than with a throw macro, because the text of the exception is checked
    // too.
    try
    {
        ReadPresetBrowserConfig(WriteXml(folder, "<rootnode><database instruments=\"Lumo V,No Such Synth\"/></rootnode>"),
                                folder.Path().string());
        ADD_FAILURE() << "an unknown instrument is refused";
    }
    catch (const CException& error)
    {
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(std::string(error.what()).rfind("Error: Unknown instrument name 'No Such Synth' in gui xml. ", 0), 0u);
    }
}

TEST(PresetBrowserSetup, MissingXmlCreatesNoController)
{
    TempFolder folder;
    RecordingPresetManager manager;
    // The first path is never written; the second file exists but has another root element. Both
    // must end the same way: a false result and a manager without a controller.
    for (const std::string& xml : {folder.File("absent.xml"), WriteXml(folder, "<notroot/>")})
    {
        EXPECT_FALSE(CreatePresetBrowserController(xml, folder.Path().string(), manager, false));
        EXPECT_THROW(manager.GetPresetBrowserController(), std::runtime_error);
    }
    EXPECT_FALSE(boost::filesystem::exists(folder.File("db.db3")));
}

TEST(PresetBrowserSetup, CreatesAndPopulatesTheDatabase)
{
    TempFolder folder;
    RecordingPresetManager manager;
    const std::string xml = WriteXml(folder, "<rootnode><database instruments=\"Lumo V\"/></rootnode>");
    ASSERT_TRUE(CreatePresetBrowserController(xml, folder.Path().string(), manager, false));
    EXPECT_NO_THROW(manager.GetPresetBrowserController());
    const std::string database = folder.File("db.db3");
    // The rows are read back from the database file, and the trimmed output is compared whole, so
    // exactly one instrument may be stored.
    EXPECT_EQ(JuceCorvaneLib::Test::TrimLines(JuceCorvaneLib::Test::RunSqlite3(database, "SELECT key_id FROM Instruments")),
              "37");
    EXPECT_EQ(JuceCorvaneLib::Test::TrimLines(
                  JuceCorvaneLib::Test::RunSqlite3(database, "SELECT value FROM Status WHERE name = 'DBUpdate'")),
              "0");
}

// Ticks posted for a browser that has since been replaced never reach it.
TEST(PresetBrowserSetup, TimerTicksOfAReplacedBrowserAreDropped)
{
    TempFolder folder;
    // The tasks handed over from the browser's workers (no delay, from their threads, whenever they
    // end) are no ticks; kept until the browsers and their workers are gone.
    std::mutex handedOverLock;
    std::vector<std::function<void()>> handedOver;
    // Declared after the lock and the list of handed-over tasks, so it is destroyed before them,
    // and a worker that ends late still finds both.
    RecordingPresetManager manager;
    const std::string xml = WriteXml(folder, "<rootnode><database instruments=\"Lumo V\"/></rootnode>");
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> posted;
    const DelayedTaskPoster post = [&](std::chrono::milliseconds delay, std::function<void()> task) {
        if (delay.count() == 0)
        {
            const std::lock_guard<std::mutex> lock(handedOverLock);
            handedOver.push_back(std::move(task));
            return;
        }
        posted.emplace_back(delay, std::move(task));
    };
    ASSERT_TRUE(CreatePresetBrowserController(xml, folder.Path().string(), manager, true, post));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, std::chrono::milliseconds(1000));
    // A tick of the live browser re-arms its timer with the next interval.
    auto first = std::move(posted[0].second);
    // Emptied before the tick runs, so that the next size counts only what the tick itself posts.
    posted.clear();
    first();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, std::chrono::milliseconds(5000));

    ASSERT_TRUE(CreatePresetBrowserController(xml, folder.Path().string(), manager, true, post));
    // Entry 0 is the 5000 ms tick of the first browser, still waiting; entry 1 was posted by the
    // browser that has just replaced it.
    ASSERT_EQ(posted.size(), 2u);
    posted[0].second();   // the replaced browser's tick: nothing happens
    EXPECT_EQ(posted.size(), 2u);
    // The tick of the live browser does re-arm, from 2 entries to 3, which shows that the
    // unchanged count above comes from the replacement and not from a poster that stopped working.
    posted[1].second();
    EXPECT_EQ(posted.size(), 3u);
}
