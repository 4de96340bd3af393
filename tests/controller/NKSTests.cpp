// What NKS hosts get from the controller: its two NKS interfaces, the parameter pages (the text
// export and the metadata stream) and the key colours. The key-colour tests add the keyboard
// parameters the shipped instrument lacks to its process-wide descriptor table: a binary of its own.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/NKSKeyColours.h"
#include "vodizivudo/src/VST3/NKSPages.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// A small instrument made of the cases the page rules name.
struct PagesFixture
{
    // The id is the list's size before the insert, so ids count up from 0 in call order. The
    // returned reference lets MakePages adjust the descriptor after it was listed.
    ParamDescriptor& Add(const std::string& inGroup, const std::string& inSection, const std::string& inDisplay)
    {
        ParamDescriptor& d = mDescriptors.emplace_back();
        d.mName = inDisplay;
        d.mDisplayName = inDisplay;
        d.mParentGroupName = inGroup;
        d.mGroupName = inSection;
        mParams.emplace_back(uint32_t(mParams.size()), &d);
        return d;
    }
    // A deque, because adding at its end leaves the earlier elements in place. A vector would move
    // them as it grows, and the addresses given to mParams and the references Add returned would
    // dangle.
    std::deque<ParamDescriptor> mDescriptors;
    std::deque<ItemList> mItems;
    NKSParamList mParams;
};

// The call order fixes the ids that kExpectedPages and the tests name by number. A new case
// belongs at the end, since one put in earlier shifts all ids after it.
PagesFixture MakePages()
{
    PagesFixture f;
    f.Add("Filter", "", "Filter Cutoff");             // 0: "Filter Main" does not match, "Filter" does
    f.Add("Osc", "", "Osc 2");                        // 1: would leave a number
    f.Add("Effects", "Delay", "Delay Time");          // 2
    f.Add("Effects", "", "Reverb On/Off");            // 3: "Main" goes before "Delay"
    f.Add("", "", "Volume");                          // 4: "Master" goes first
    f.Add("", "", "CC helper").mVstFlags = kVstMidiCCHelper;  // 5
    // Like the helper before it, this parameter uses up an id but appears on no page: the expected
    // text has neither 5 nor 6.
    f.Add("", "", "Unsaved").mFlags = 0;              // 6
    f.Add("Line 2", "Env", "Env Depth");              // 7: shortened by its section
    ParamDescriptor& wave = f.Add("Osc", "Osc Shape", "Osc1 Wave");   // 8: section shortened by its group
    // Here the name differs from the display name. The expected line "8 Osc1 Wave" shows that the
    // pages print the display name.
    wave.mName = "Osc1_Wave";
    wave.mItemList = &f.mItems.emplace_back();
    wave.mItemList->mTexts = {"Sine", "Saw Up", "Saw Down", "Square", "S&H"};
    wave.mHasItems = true;
    ParamDescriptor& pan = f.Add("", "", "Pan");     // 9: bipolar
    // Ends that mirror each other, -1 and 1, make the range bipolar. The -1 to 2 of the next
    // parameter also crosses zero but must not count.
    pan.mMapping.min = -1.0f;
    pan.mMapping.max = 1.0f;
    ParamDescriptor& tune = f.Add("", "", "Tune");   // 10: not symmetric
    tune.mMapping.min = -1.0f;
    tune.mMapping.max = 2.0f;
    f.Add("Line 2", "Env", "Line 2 Env Attack");      // 11: by group and section
    return f;
}

// Written from the page layout's rules by hand.
const char* const kExpectedPages = R"(# PERFORMANCE
--- 4 Volume
--- 0 Cutoff
# GROUPS
# Master
=== Main
----- 4 Volume
----- 9 Pan
----- 10 Tune
# Filter
=== Main
----- 0 Cutoff
# Osc
=== Main
----- 1 Osc 2
=== Shape
----- 8 Osc1 Wave
# Effects
=== Main
----- 3 Reverb On/Off
=== Delay
----- 2 Time
# Line 2
=== Env
----- 7 Depth
----- 11 Attack
)";
} // namespace

TEST(NKSPages, TextExportLaysOutThePagesOfTheFixture)
{
    const PagesFixture pages = MakePages();
    std::ostringstream text;
    WriteNKSPagesText(text, {"Main", {{4, "Volume"}, {0, "Cutoff"}}}, BuildNKSGroups(pages.mParams));
    EXPECT_EQ(text.str(), kExpectedPages);
}

TEST(NKSPages, NamePrefixesAndHostNames)
{
    struct Case
    {
        std::string mName, mPrefix, mResult;
    };
    // "Osc 2" and "Osc" stay whole because stripping would leave a bare number or nothing. "Osc
    // \tLevel " shows that blanks and tabs go on both sides of what remains.
    for (const Case& c : {Case{"Filter Cutoff", "Filter", "Cutoff"}, Case{"Osc 2", "Osc", "Osc 2"},
                          Case{"Osc", "Osc", "Osc"}, Case{"Osc  \tLevel ", "Osc", "Level"},
                          Case{"Amp Level", "Filter", "Amp Level"}})
    {
        std::string name = c.mName;
        // The name is changed in place, hence the copy taken from the constant case.
        StripNamePrefix(name, c.mPrefix);
        EXPECT_EQ(name, c.mResult) << c.mName;
    }
    EXPECT_EQ(CleanNKSName("Reverb On/Off"), "Reverb");
    EXPECT_EQ(CleanNKSName("on/off"), "on/off");
    EXPECT_EQ(CleanNKSName("Cutoff"), "Cutoff");
}

TEST(NKSPages, SpecialParametersAreDescribed)
{
    const PagesFixture pages = MakePages();
    const NKSInfoMap info = DescribeNKSParams(pages.mParams);
    ASSERT_EQ(info.count(9), 1u);
    // Three kinds are told apart by mType: 1 for the bipolar range, 2 for the "On/Off" switch, 3
    // for the waveform list. Parameters of no such kind get no entry in the map.
    EXPECT_EQ(info.at(9).mType, 1);
    EXPECT_EQ(info.count(10), 0u);
    ASSERT_EQ(info.count(3), 1u);
    EXPECT_EQ(info.at(3).mType, 2);
    EXPECT_EQ(info.at(3).mDisplayValues, (std::vector<std::string>{"Off", "On"}));
    ASSERT_EQ(info.count(8), 1u);
    EXPECT_EQ(info.at(8).mType, 3);
    EXPECT_EQ(info.at(8).mStyle, 6);
    EXPECT_EQ(info.at(8).mValueCount, 5);
    // The display values keep the order of the item list: "Saw Up" becomes "saw" and "Saw Down"
    // becomes "saw2", while a plain "Saw" gives "saw3" in the loop below.
    EXPECT_EQ(info.at(8).mDisplayValues, (std::vector<std::string>{"sine", "saw", "saw2", "square", "S&H"}));
    EXPECT_EQ(info.size(), 3u) << "the helper and the unsaved parameter have none";
    for (const auto& [value, icon] : {std::pair{"Off", "default"}, std::pair{"Random", "Rand"},
                                      std::pair{"White Noise", "noise"}, std::pair{"Saw", "saw3"},
                                      std::pair{"Triangle", "triangle"}, std::pair{"SnH", "S&H"},
                                      std::pair{"Pulse", "default"}})
        EXPECT_EQ(NKSWaveformIcon(value), icon) << value;
}

// ---- the controller --------------------------------------------------------------------------

namespace
{
class NKSController : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
    // controller that failed to initialise.
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    BaseController& Controller() { return *mInstance.mController; }
    ControllerInstance mInstance;
};

// The host-visible parameters of slot 0 that a preset or the state keeps.
std::set<uint32_t> PageParamIds()
{
    std::set<uint32_t> ids;
    uint32_t id = 0;
    for (const ParamDescriptor& d :
         InstrumentParamDescArray::GetInstance()->GetDescriptors(BaseController::kInstrumentId).GetVstDescriptors())
    {
        if (IsNKSPageParam(d))
            ids.insert(id);
        // Counted for skipped descriptors too, since the id of a slot 0 parameter is its position
        // in the whole table and not among the kept ones.
        ++id;
    }
    return ids;
}
} // namespace

TEST_F(NKSController, InterfaceQueriesAnswerFromEveryBase)
{
    BaseController& c = Controller();
    // Reads the reference count without changing it: release returns the count left after undoing
    // the addRef.
    const auto count = [&c] {
        c.addRef();
        return c.release();
    };
    // With several interface bases this pointer can differ from &c, and the call goes in through
    // another base. Both routes have to give the same answer.
    auto* editController = static_cast<Steinberg::Vst::IEditController*>(&c);
    void* viaPrimary = nullptr;
    void* viaEditController = nullptr;
    const auto before = count();
    ASSERT_EQ(c.queryInterface(Steinberg::Vst::IMidiMapping::iid, &viaPrimary), Steinberg::kResultOk);
    ASSERT_EQ(editController->queryInterface(Steinberg::Vst::IMidiMapping::iid, &viaEditController), Steinberg::kResultOk);
    EXPECT_EQ(viaPrimary, viaEditController);
    EXPECT_EQ(viaPrimary, static_cast<Steinberg::Vst::IMidiMapping*>(&c));
    // Each successful query hands out one reference, so two queries raise the count by two. The
    // two releases below give them back.
    EXPECT_EQ(count(), before + 2);
    c.release();
    c.release();

    // The first pair spells out its type so that the braces after it can convert. Each expected
    // pointer is cast to its interface before it becomes void*, because a base's address may
    // differ from the object's.
    for (const auto& [iid, expected] :
         {std::pair<const Steinberg::TUID*, void*>{&nks::INKS1Plugin::iid, static_cast<nks::INKS1Plugin*>(&c)},
          {&nks::INKSMetadataPlugin::iid, static_cast<nks::INKSMetadataPlugin*>(&c)},
          {&Steinberg::Vst::IComponent::iid, static_cast<Steinberg::Vst::IComponent*>(&c)}})
    {
        void* answer = nullptr;
        ASSERT_EQ(static_cast<nks::INKSMetadataPlugin*>(&c)->queryInterface(*iid, &answer), Steinberg::kResultOk);
        EXPECT_EQ(answer, expected);
        c.release();
    }

    // The presentation latency is refused, the out pointer left as it was; an unknown id too.
    void* untouched = &c;
    static constexpr Steinberg::TUID kLatency = V3_ID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
    // The out pointer starts as a non-null value here, so that even a null written by a refused
    // query would show.
    EXPECT_EQ(c.queryInterface(kLatency, &untouched), Steinberg::kNoInterface);
    EXPECT_EQ(untouched, &c);
    static constexpr Steinberg::TUID kUnknown = V3_ID(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
    void* none = nullptr;
    EXPECT_EQ(c.queryInterface(kUnknown, &none), Steinberg::kNoInterface);
    EXPECT_EQ(none, nullptr);
    // Back at the starting count: the references handed out were released, and the refused queries
    // took none.
    EXPECT_EQ(count(), before);
}

TEST_F(NKSController, ExportWritesThePagesOfEveryKeptParameterToTheDesktop)
{
    // The process id keeps test processes running side by side out of each other's directory.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("nks-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "Desktop");
    // The knobs of the small keyboard, from the shipped controller configurations.
    const auto toId = [this](const std::string& inName) {
        const auto id = Controller().GetParamIdFromName(inName, 0);
        return id ? int32_t(*id) : -1;
    };
    // Has to come before the knobs are asked for, as they are taken from this configuration. toId
    // turns parameter names into slot 0 ids and gives -1 for an unknown name.
    Controller().GetMidiConfigs().LoadFallbackMIDIConfigs(
        std::string(LUMO_SOURCE_DIR) + "/data/resources/controllers/controllers.prefmidi.xml", toId, false);
    const std::vector<NKSParamEntry> knobs = Controller().GetSmallControllerKnobParams();
    ASSERT_EQ(knobs.size(), 4u);
    EXPECT_EQ(knobs[0].mId, *Controller().GetParamIdFromName("ModAmount", 0));
    EXPECT_EQ(knobs[3].mId, *Controller().GetParamIdFromName("MasterVolume", 0));

    const char* previous = std::getenv("HOME");
    // Copied before HOME changes, because setenv may invalidate the pointer getenv returned. The
    // null check is needed since a string cannot be built from null.
    const std::string oldHome = previous != nullptr ? previous : "";
    ::setenv("HOME", home.c_str(), 1);
    Controller().ExportNKSPages();
    ::setenv("HOME", oldHome.c_str(), 1);

    std::ifstream file(home / "Desktop" / "Lumo V_NKS2.txt");
    ASSERT_TRUE(file.is_open());
    std::stringstream written;
    written << file.rdbuf();
    std::ostringstream expected;
    // The expected text comes from the same writer, so this compares the file's contents with the
    // controller's groups and knobs. The layout itself is checked against handwritten text in the
    // fixture test.
    WriteNKSPagesText(expected, {"Main", knobs}, Controller().BuildNKSGroups());
    EXPECT_EQ(written.str(), expected.str());
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(written.str().rfind("# PERFORMANCE\n--- " + std::to_string(knobs[0].mId) + " " + knobs[0].mName + "\n", 0), 0u);

    // Every kept parameter is on exactly one page.
    std::multiset<uint32_t> listed;
    // Group lines start with five dashes and a blank, six characters, so "----- 4 Volume" yields
    // 4. The three-dash performance lines do not match; otherwise the knobs would be counted
    // twice.
    std::string line;
    std::istringstream lines(written.str());
    while (std::getline(lines, line))
        if (line.rfind("----- ", 0) == 0)
            listed.insert(uint32_t(std::stoul(line.substr(6))));
    const std::set<uint32_t> kept = PageParamIds();
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(std::set<uint32_t>(listed.begin(), listed.end()), kept);
    // The sets agree even if an id is listed twice, so the sizes are compared as well: a duplicate
    // makes the multiset larger by one.
    EXPECT_EQ(listed.size(), kept.size());
    std::filesystem::remove_all(home);
}

TEST_F(NKSController, MetadataGoesToTheHostStreamWithCleanedNames)
{
    auto* metadata = static_cast<nks::INKSMetadataPlugin*>(&Controller());
    EXPECT_EQ(metadata->WriteNKSMetadata(nullptr), Steinberg::kResultFalse);

    // The false makes the pointer take over the reference the new stream starts with. Adding
    // another would leave the stream alive after the test.
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream(), false);
    ASSERT_EQ(metadata->WriteNKSMetadata(stream.get()), Steinberg::kResultOk);
    const nlohmann::json document = nlohmann::json::parse(stream->toString());
    ASSERT_EQ(document["performance"].size(), 1u);
    EXPECT_EQ(document["performance"][0]["name"], "Main");

    size_t entries = 0;
    for (const auto& group : document["groups"])
        for (const auto& section : group["sections"])
            for (const auto& param : section["params"])
            {
                ++entries;
                EXPECT_EQ(param["name"].get<std::string>().find("On/Off"), std::string::npos) << param["name"];
            }
    EXPECT_EQ(entries, PageParamIds().size());
    // The product's bipolar knobs are described as such.
    bool bipolar = false;
    // The stream carries the same type number as DescribeNKSParams, where 1 stands for a bipolar
    // range.
    for (const auto& info : document["info"])
        bipolar = bipolar || info["type"] == 1;
    EXPECT_TRUE(bipolar);
}

// ---- key colours -----------------------------------------------------------------------------

namespace
{
// Ids 1..9 for the keyboard parameters, 100.. for the per-key colours.
struct Keyboard
{
    std::map<uint32_t, NKSKeyParamValue> mValues;
    // The first number is the base of the per-key colours, so id 105 belongs to key 5.
    NKSKeyParamIds mIds{100, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::pair<int, int>> Colours(int64_t inId) const
    {
        std::vector<std::pair<int, int>> sent;
        // The lookup's own inId hides the method's: inside it is the parameter being read, while
        // the argument after it is the one that changed. An id without a stored value reads as a
        // default value.
        ComputeNKSKeyColours(
            mIds, [this](uint32_t inId) { return mValues.count(inId) ? mValues.at(inId) : NKSKeyParamValue{}; }, inId,
            [&sent](uint8_t inKey, uint8_t inColour) { sent.emplace_back(inKey, inColour); });
        return sent;
    }
};

// The sent keys as runs "first..last:colour".
std::string Runs(const std::vector<std::pair<int, int>>& inSent)
{
    std::string text;
    for (size_t i = 0; i < inSent.size();)
    {
        size_t j = i;
        // A run goes on while the key rises by exactly one and the colour stays. A key sent twice
        // starts a new run, so (64,1) (64,6) (65,6) reads "64..64:1 64..65:6" and overlaps stay
        // visible.
        while (j + 1 < inSent.size() && inSent[j + 1].first == inSent[j].first + 1 && inSent[j + 1].second == inSent[i].second)
            ++j;
        text += (text.empty() ? "" : " ") + std::to_string(inSent[i].first) + ".." + std::to_string(inSent[j].first) +
                ":" + std::to_string(inSent[i].second);
        i = j + 1;
    }
    return text;
}
} // namespace

TEST(NKSKeyColours, RulesColourTheirKeys)
{
    struct Case
    {
        const char* mWhat;
        std::map<uint32_t, NKSKeyParamValue> mValues;
        // The id of the parameter that changed; -1 asks for a full refresh.
        int64_t mId;
        bool mWithFirstPlayable;
        // Empty when nothing may be sent. In the zone modes all keys are first set to 17 and the
        // zones are sent over them: in mode 1, 40/129 and 70/129 start the second and third zone
        // at keys 39 and 69.
        std::string mRuns;
    };
    // A split at 0.5 falls on key 64 and one at 0.25 on key 32. That key is sent twice, first with
    // colour 1 and then with 6, so the later one holds. The bass rows keep 17 outside keys 21 to
    // 108, and the grey keys move the border from 48 to 60. Mode values go in steps of 0.25, from
    // 0.25 for mode 1 to 1.0 for mode 4.
    const std::vector<Case> cases = {
        {"first playable note", {{1, {0.5f, false, 40}}}, -1, true, "0..19:17"},
        {"a key's own colour", {{105, {9.7f, false, 0}}}, 105, false, "5..5:9"},
        {"split at the top", {{2, {1.0f}}, {3, {1.0f}}}, 3, false, "0..127:1"},
        {"split in the middle", {{2, {1.0f}}, {3, {0.5f}}}, 3, false, "0..64:1 64..127:6"},
        {"split off", {{2, {0.0f}}, {3, {0.5f}}}, 2, false, "0..127:16"},
        {"full refresh colours the split", {{2, {1.0f}}, {3, {0.25f}}}, -1, false, "0..32:1 32..127:6"},
        {"bass with grey keys", {{4, {1.0f}}, {5, {1.0f}}}, 5, false, "0..20:17 21..59:1 60..108:6 109..127:17"},
        {"bass without grey keys", {{4, {1.0f}}}, 4, false, "0..20:17 21..47:1 48..108:6 109..127:17"},
        {"bass off", {{4, {0.0f}}}, 4, false, "0..20:17 21..108:16 109..127:17"},
        {"bass as data", {{4, {0.0f, true}}}, 4, false, "0..20:17 21..108:16 109..127:17"},
        {"mode 1 zones", {{8, {0.25f}}, {6, {40.0f / 129}}, {7, {70.0f / 129}}}, 6, false,
         "0..127:17 36..38:10 39..68:1 69..84:6"},
        {"mode 2 from the mode", {{8, {0.5f}}}, 8, false, "0..127:17 36..48:10"},
        {"lower split in mode 2", {{8, {0.5f}}}, 6, false, ""},
        {"mode 3", {{8, {0.75f}}}, 8, false, "0..127:17 36..84:1"},
        {"mode 4", {{8, {1.0f}}}, 8, false, "0..127:17 36..84:6"},
        {"mode out of range", {{8, {2.0f}}}, 8, false, "0..127:17 0..127:16"},
        {"unrelated id", {}, 42, false, ""},
    };
    for (const Case& c : cases)
    {
        Keyboard keyboard;
        keyboard.mValues = c.mValues;
        // An unset id stands for an instrument that lacks the parameter.
        if (!c.mWithFirstPlayable)
            keyboard.mIds.mFirstPlayableNote.reset();
        EXPECT_EQ(Runs(keyboard.Colours(c.mId)), c.mRuns) << c.mWhat;
    }
    // Without a split point a full refresh colours every key as playable.
    Keyboard plain;
    plain.mIds.mFirstPlayableNote.reset();
    plain.mIds.mSplitPoint.reset();
    EXPECT_EQ(Runs(plain.Colours(-1)), "0..127:16");
}

TEST(NKSKeyColours, ChangesOfTheKeyboardParametersReachTheHost)
{
    // The table has to hold these parameters before the instance is initialised, so that the
    // controller is set up with them.
    AddInstrumentParameters({"Split Mode", "Split Point"});
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& c = *instance.mController;
    std::vector<std::pair<int, int>> sent;
    c.GetNKSHostNotifier().SetHostInterface([&sent](int32_t inIndex, intptr_t inSize, void* inPayload) -> intptr_t {
        // The index packs the tag into the upper 16 bits and the message number 20 into the lower
        // ones. The payload is two bytes, key then colour.
        EXPECT_EQ(inIndex, int32_t((NKSHostNotifier::kTagKI << 16) | 20));
        EXPECT_EQ(inSize, 2);
        const auto* bytes = static_cast<const uint8_t*>(inPayload);
        sent.emplace_back(bytes[0], bytes[1]);
        return 1;
    });
    const auto mode = c.GetReservedSlotParamId(21, 0);
    const auto point = c.GetReservedSlotParamId(22, 0);
    ASSERT_TRUE(mode && point);
    c.ForceParamValue(0, *mode, ParamValue(1.0f));
    // Drops what the mode change sent, so that the runs below come from the split point alone.
    sent.clear();
    c.ForceParamValue(0, *point, ParamValue(0.5f));
    EXPECT_EQ(Runs(sent), "0..64:1 64..127:6");

    sent.clear();
    // The timer sends the colours again although no parameter has changed since.
    c.GetNKSColorUpdaterTimer().timerCallback();
    EXPECT_EQ(Runs(sent), "0..64:1 64..127:6");
    // The callback refers to sent, which is destroyed before the instance because it was declared
    // later. Without this, a message sent during teardown would write to a dead vector.
    c.GetNKSHostNotifier().SetHostInterface({});
}
