/*
 * Exercises the registration map a listener carries, and the preference store with its XML file
 * and Base64 data. The listener test fills the map by hand and lets the destructor call back into
 * a host that records the removals. The preference tests save through one object and load through
 * a fresh one, or load files written by hand, so the values compared have passed through the file.
 * Save is called only once the tmp folder exists under the test's own ScratchFolder.
 */
#include "ParamsTestUtils.h"
#include "vodizivudo/src/Params/IParamListener.h"
#include "vodizivudo/src/Params/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
class Listener : public IParamListener
{
public:
    void OnParamChanged(uint32_t, const ParamValue&, int32_t) override {}
};

// A parameter that records the removals it is asked for.
class Parameter : public IParamListenerHost
{
public:
    void RemoveListener(uint32_t inParamId, IParamListener* inListener) override
    {
        // Recorded before the mDead test, so removals asked for by a dying listener are counted
        // too.
        mRemoved.push_back(inParamId);
        // The model leaves a dead listener's map alone.
        if (!inListener->mDead)
            inListener->mRegistrations.erase(inParamId);
    }
    std::vector<uint32_t> mRemoved;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(ParamListener, UnregistersFromEveryParameterWhenDestroyed)
{
    // Declared outside the block so that it outlives the listener, whose destructor calls
    // RemoveListener on it.
    Parameter parameter;
    {
        auto listener = std::make_unique<Listener>();
        listener->mRegistrations.emplace(1u, &parameter);
        listener->mRegistrations.emplace(2u, &parameter);
        listener->mRegistrations.emplace(3u, &parameter);
        // A null host must be skipped on destruction: id 4 is missing from the expected removals.
        listener->mRegistrations.emplace(4u, nullptr);
        EXPECT_EQ(listener->GetRegisteredParameter(2), &parameter);
        EXPECT_EQ(listener->GetRegisteredParameter(9), nullptr);
    }
    // Sorted because the order in which the destructor walks its map is not part of the rule.
    std::sort(parameter.mRemoved.begin(), parameter.mRemoved.end());
    EXPECT_EQ(parameter.mRemoved, (std::vector<uint32_t>{1, 2, 3}));
    {
        Listener unregistered;
    }
    EXPECT_EQ(parameter.mRemoved.size(), 3u);
}

TEST(Preferences, SaveAndLoadRoundTrip)
{
    ScratchFolder folder;
    Preferences preferences;
    preferences.SetPath(folder.Path() + "/resources");
    // The file goes into a tmp folder beside the folder given to SetPath, not inside it.
    EXPECT_EQ(preferences.GetPath(), folder.Path() + "/tmp/plugin.pref.xml");
    std::filesystem::create_directories(folder.Path() + "/tmp");
    preferences.SetParamPref("Volume", 0.5f);
    // Setting a name again replaces its value: one Volume entry of 0.75 is expected after loading.
    preferences.SetParamPref("Volume", 0.75f);
    preferences.SetGuiPref("zoom", 0.25f);
    preferences.SetGuiStrPref("skin", "dark & \"bright\"");
    // The length is given because the NUL in second place would otherwise cut the blob to one
    // byte.
    const std::string bytes("\x01\x00\xFFxyz", 6);
    preferences.SetDataPref("Blob", bytes.data(), bytes.size());
    // A null pointer with size 0 is a valid empty blob; it is written as an empty data attribute
    // and still comes back as an entry.
    preferences.SetDataPref("Empty", nullptr, 0);
    ASSERT_TRUE(preferences.Save());
    const std::string text = ReadFile(preferences.GetPath());
    EXPECT_NE(text.find("<gui name=\"zoom\" value=\"0.250000\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<param name=\"Volume\" value=\"0.750000\"/>"), std::string::npos);
    EXPECT_NE(text.find("<param name=\"Empty\" data=\"\"/>"), std::string::npos);

    Preferences loaded;
    loaded.SetPath(folder.Path() + "/resources");
    ASSERT_TRUE(loaded.Load());
    float zoom = 0.0f;
    ASSERT_TRUE(loaded.GetGuiPref("zoom", zoom));
    EXPECT_FLOAT_EQ(zoom, 0.25f);
    std::string skin;
    ASSERT_TRUE(loaded.GetGuiStrPref("skin", skin));
    EXPECT_EQ(skin, "dark & \"bright\"");
    // Blob and Empty are param elements too, but their data attribute puts them in the data
    // entries, so only Volume counts here.
    ASSERT_EQ(loaded.GetParamEntries().size(), 1u);
    EXPECT_FLOAT_EQ(loaded.GetParamEntries()[0].second, 0.75f);
    ASSERT_EQ(loaded.GetDataEntries().size(), 2u);
    EXPECT_EQ(loaded.GetDataEntries()[0].second, bytes);
    EXPECT_EQ(loaded.GetDataEntries()[1].second, "");
    EXPECT_FALSE(loaded.GetGuiPref("missing", zoom));
}

// Control characters in names and texts (a NUL above all, which used to end the file for its
// reader and lose every preference) are written as character references and read back.
TEST(Preferences, ControlCharactersRoundTrip)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() + "/tmp");
    Preferences preferences;
    preferences.SetPath(folder.Path() + "/resources");
    // An XML reader turns raw tabs and line ends in attribute values into spaces, so these must be
    // escaped as well as the NUL.
    const std::string texts[] = {std::string("a\0b", 3), "\x01\x1f", "tab\tand\r\n", std::string(1, '\0')};
    for (size_t i = 0; i < std::size(texts); ++i)
        preferences.SetGuiStrPref("text" + std::to_string(i), texts[i]);
    preferences.SetGuiStrPref(std::string("na\0me", 5), "x");
    preferences.SetGuiPref("zoom", 0.5f);
    ASSERT_TRUE(preferences.Save());
    EXPECT_EQ(ReadFile(preferences.GetPath()).find('\0'), std::string::npos);

    Preferences loaded;
    loaded.SetPath(folder.Path() + "/resources");
    ASSERT_TRUE(loaded.Load());
    for (size_t i = 0; i < std::size(texts); ++i)
    {
        std::string text;
        EXPECT_TRUE(loaded.GetGuiStrPref("text" + std::to_string(i), text));
        EXPECT_EQ(text, texts[i]) << i;
    }
    std::string text;
    EXPECT_TRUE(loaded.GetGuiStrPref(std::string("na\0me", 5), text));
    float zoom = 0.0f;
    EXPECT_TRUE(loaded.GetGuiPref("zoom", zoom));
    EXPECT_FLOAT_EQ(zoom, 0.5f);
}

TEST(Preferences, ReadingRules)
{
    LogCapture log;
    ScratchFolder folder;
    Preferences preferences;
    preferences.SetPath(folder.Path() + "/resources");
    EXPECT_FALSE(preferences.Load());
    EXPECT_TRUE(log.Contains(" xml pref file not found : " + preferences.GetPath()));

    folder.Write("tmp/plugin.pref.xml", "<other/>");
    EXPECT_FALSE(preferences.Load());
    EXPECT_TRUE(log.Contains(" Error on opening preferences XML file : "));

    // The repeated A keeps both entries. The element name "other" is accepted for data (D) but its
    // plain value (O) is not kept. Bad is logged yet still counted as a data entry. Reading ends
    // before "late", which follows a gui element without a name.
    folder.Write("tmp/plugin.pref.xml",
                 "<rootnode><param name=\"A\" value=\"0.5\"/><param name=\"A\" value=\"0.25\"/>"
                 "<other name=\"O\" value=\"1\"/><other name=\"D\" data=\"AQI=\"/><param name=\"Bad\" data=\"A*==\"/>"
                 "<gui value=\"1\"/><gui name=\"late\" value=\"1\"/></rootnode>");
    EXPECT_FALSE(preferences.Load());
    EXPECT_TRUE(log.Contains("[XML] Error on parse preferences file "));
    EXPECT_TRUE(log.Contains(" Error while reading preference (bad data for data pref Bad)"));
    // A failed Load keeps what it read before the error.
    ASSERT_EQ(preferences.GetParamEntries().size(), 2u);
    ASSERT_EQ(preferences.GetDataEntries().size(), 2u);
    EXPECT_EQ(preferences.GetDataEntries()[0].second, std::string("\x01\x02", 2));
    float late = 0.0f;
    EXPECT_FALSE(preferences.GetGuiPref("late", late));
    // With duplicates in the list, only the first A is changed.
    preferences.SetParamPref("A", 1.0f);
    EXPECT_FLOAT_EQ(preferences.GetParamEntries()[0].second, 1.0f);
    EXPECT_FLOAT_EQ(preferences.GetParamEntries()[1].second, 0.25f);

    // The data entry under another element name is written back as a param element.
    std::filesystem::create_directories(folder.Path() + "/tmp");
    ASSERT_TRUE(preferences.Save());
    EXPECT_NE(ReadFile(preferences.GetPath()).find("<param name=\"D\" data=\"AQI=\"/>"), std::string::npos);
}

TEST(Preferences, Base64)
{
    for (const std::string& text : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                    std::string("foob"), std::string("\0\xFF\x10", 3)})
    {
        std::string decoded;
        EXPECT_TRUE(DecodeBase64(EncodeBase64(text), decoded));
        EXPECT_EQ(decoded, text);
    }
    // The bytes "foo" fill one group, Zm9v; the single byte left over gives Yg and two padding
    // signs.
    EXPECT_EQ(EncodeBase64("foob"), "Zm9vYg==");
    std::string partial;
    // Decoding stops at the bad character, and the groups finished before it stay in the output.
    EXPECT_FALSE(DecodeBase64("Zm9v!", partial));
    EXPECT_EQ(partial, "foo");
}
