// Parameter rules of a slot: the registry of action elements and where each rule is kept,
// includes of further actions files, the forcing and proxy rules, and the attribute readers the
// actions files use.

#include "ControllerTestUtils.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/actions/ParamForcer.h"
#include "vodizivudo/src/actions/ParamRuleCreators.h"
#include "vodizivudo/src/actions/ProxyParam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// All bits are set, so this value carries kInternalParamBit as well. An id has to be compared with
// it before that bit is taken to mean an internal parameter.
constexpr uint32_t kUnknown = 0xFFFFFFFFu;

// A rule of another library, counting how many of its kind are alive.
struct FakeRule : IParamAction
{
    // The count rises here and falls in the virtual destructor, so sAlive is the number of rules
    // that somebody still owns.
    explicit FakeRule(std::string inElement) : mElement(std::move(inElement)) { ++sAlive; }
    ~FakeRule() override { --sAlive; }
    void OnParamChanged(uint32_t, const ParamValue&, int32_t) override {}
    std::string mElement;
    // One counter serves the whole process. A test that compares it with an absolute number relies
    // on the rules of earlier tests having gone with their controllers.
    static inline int sAlive = 0;
};

struct Recorder : IControllerParamListener
{
    // Calls are kept in order of arrival. The value is read with GetFloat, so this recorder suits
    // parameters that hold floats.
    void OnParamChanged(uint32_t inId, const ParamValue& inValue, int32_t inSource) override
    {
        mCalls.push_back({inId, inValue.GetFloat(), inSource});
    }
    struct Call
    {
        uint32_t mId;
        float mValue;
        int32_t mSource;
    };
    std::vector<Call> mCalls;
};

class ParamActions : public ::testing::Test
{
protected:
    // A failed Initialize ends SetUp at once and the test body is skipped, but TearDown still
    // runs. Its clean-up therefore has to cope with creators that were never registered.
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        std::filesystem::create_directories(mFolder);
        for (const char* element : {"samplesmanager", "engine_cache", "poly_limiter", "param_linked"})
            ParamRuleCreators::Register(element, [](const RuleCreation& inCreation) -> std::unique_ptr<IParamAction> {
                // A creator may refuse by returning null. No FakeRule is made then, and the build
                // goes on without an error.
                if (inCreation.mElementName == "param_linked")
                    return nullptr;
                return std::make_unique<FakeRule>(inCreation.mElementName);
            });
    }
    void TearDown() override
    {
        // The registry is static and outlives the fixture, so creators left in it would serve
        // later tests. One test has already removed "samplesmanager" by now, so Unregister must
        // accept an element that is not there.
        for (const char* element : {"samplesmanager", "engine_cache", "poly_limiter", "param_linked"})
            ParamRuleCreators::Unregister(element);
        // The overload taking an error code does not report a failed removal by throwing, so
        // left-over files cannot fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    BaseController& Controller() { return *mInstance.mController; }
    uint32_t Id(const std::string& inName) { return Controller().GetFunParamNameToId(0)(inName); }

    // The body is wrapped in a root element of syntax version 2. The stream is a temporary that
    // closes at the end of its statement, so the file is complete on disk before the path is
    // returned.
    std::string Write(const std::string& inFile, const std::string& inBody)
    {
        const std::string path = mFolder + "/" + inFile;
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<rootnode syntax_version=\"2\">" << inBody << "</rootnode>\n";
        return path;
    }
    // Reads the actions into slot 0; the exception's text, empty when none.
    std::string Build(const std::string& inBody)
    {
        // Turning the exception into text lets one comparison cover both outcomes: "" means the
        // file was read to its end, anything else is the refusal. Each call overwrites the same
        // file and builds slot 0 anew.
        try
        {
            Controller().CreateAndAddAllParamActions(0, Write("Lumo V_actions.xml", inBody));
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    // The reference leads into the controller's own rules. A further Build replaces them, so
    // pointers to single rules must be fetched again afterwards.
    const SlotRules& Rules(uint32_t inSlot = 0) { return Controller().GetSlotRules(inSlot); }

    ControllerInstance mInstance;
    // The process id in the name keeps test processes that run at the same time from overwriting
    // or deleting each other's files.
    std::string mFolder = std::string(LUMO_BINARY_DIR) + "/actions-test-" + std::to_string(::getpid());
    // The tests need both kinds of parameter: this one is visible to the host, while the next two
    // carry kInternalParamBit. A proxy group accepts one host parameter at most, so its other
    // members come from the internal pair.
    const std::string mHost = "ModAmount";
    const std::string mInternal1 = "Osc1_PitchEGFeedbackCurrentPhase";
    const std::string mInternal2 = "Osc1_DCWEGFeedbackCurrentPhase";
};
} // namespace

TEST_F(ParamActions, NameToIdGivesSlotIdsAndAllOnesForUnknownNames)
{
    EXPECT_EQ(Id("no such parameter"), kUnknown);
    EXPECT_LT(Id(mHost), 1'000'000u);
    EXPECT_EQ(Id(mInternal1) & kInternalParamBit, kInternalParamBit);
    EXPECT_EQ(Controller().GetFunParamNameToId(2)(mHost), kUnknown);   // slot 2 holds no instrument
}

TEST_F(ParamActions, RegistryKeepsEachRuleWhereItsElementSays)
{
    // Constants alone are valid content and leave no rule behind.
    EXPECT_EQ(Build("<constants><double name=\"N\" value=\"2\"/></constants>"), "");
    EXPECT_TRUE(Rules().mParamActions.empty());

    // Eight elements make seven rules, because param_linked is refused. The second samplesmanager,
    // engine_cache and poly_limiter each replace the one before, which leaves 7 - 3 = 4: one
    // samples manager, one engine cache and a poly limiter in each of slots 0 and 1.
    EXPECT_EQ(Build("<samplesmanager/><samplesmanager/><engine_cache/><engine_cache/><param_linked/>"
                    "<poly_limiter/><poly_limiter/><poly_limiter slot_id=\"1\"/>"),
              "");
    EXPECT_EQ(FakeRule::sAlive, 4);   // the replaced and refused ones are gone
    ASSERT_TRUE(Rules().mSamplesManager);
    // The creator is handed "SamplesManager" although the file and the registration spell the
    // element in lower case. The static_cast holds because the fixture's creator made this rule.
    EXPECT_EQ(static_cast<const FakeRule&>(*Rules().mSamplesManager).mElement, "SamplesManager");
    EXPECT_TRUE(Rules().mEngineCache);
    EXPECT_TRUE(Rules().mPolyLimiter);
    // The slot_id attribute moves a poly limiter to another slot than the one the file is read
    // for. Without it the rule lands in slot 0, the slot being built.
    EXPECT_TRUE(Rules(1).mPolyLimiter);
    EXPECT_TRUE(Rules().mLinkedParams.empty());

    // Rules of a library that is not there are skipped with a note.
    ParamRuleCreators::Unregister("samplesmanager");
    // Clearing the log first ties the note to the next build.
    mInstance.mLog.Clear();
    EXPECT_EQ(Build("<samplesmanager/>"), "");
    EXPECT_GE(mInstance.mLog.Find("[XML] Parameter action not available: samplesmanager"), 0);
}

// Every rule of a file sees the file's syntax version (1 when the file names none; 2 and above
// the newer syntax) and the slot it is built for; a file without its root element is refused.
TEST_F(ParamActions, BuildContextOfAFile)
{
    struct Seen
    {
        int version;
        bool newer;
        int32_t slot;
        std::string resources;
    };
    std::vector<Seen> seen;
    // This takes the place of the fixture's creator for the same element. The lambda refers to the
    // local vector, so no file with an engine_cache may be built once this test has returned;
    // TearDown removes the creator.
    ParamRuleCreators::Register("engine_cache", [&seen](const RuleCreation& inCreation) -> std::unique_ptr<IParamAction> {
        const Corvane::JuceCorvaneLib::SShared& shared = inCreation.mShared;
        seen.push_back({shared.mSyntaxVersion, shared.mNewerSyntax, shared.mSlotIndex, shared.mResourcesFolder});
        return std::make_unique<FakeRule>("engine_cache");
    });
    const std::string path = mFolder + "/versions.xml";
    // The rows with versions 2 and 7 both expect the newer syntax, so the flag stands for a lower
    // limit and not for one exact version. The number itself is passed on unchanged.
    struct Case
    {
        const char* root;
        int version;
        bool newer;
    } cases[] = {
        {"<rootnode>", 1, false},
        {"<rootnode syntax_version=\"1\">", 1, false},
        {"<rootnode syntax_version=\"2\">", 2, true},
        {"<rootnode syntax_version=\"7\">", 7, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.root);
        // The file is written directly because Write would always put syntax_version 2 into the
        // root element.
        std::ofstream(path) << c.root << "<engine_cache/></rootnode>";
        seen.clear();
        Controller().CreateAndAddAllParamActions(0, path);
        // The fatal check guards the element accesses below, and the exact count shows that the
        // replaced creator did not run alongside this one.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].version, c.version);
        EXPECT_EQ(seen[0].newer, c.newer);
        EXPECT_EQ(seen[0].slot, 0);
        EXPECT_EQ(seen[0].resources, Corvane::Resources::GetInstance()->GetResourcesFolder());
    }
    std::ofstream(path) << "<actions><engine_cache/></actions>";
    try
    {
        Controller().CreateAndAddAllParamActions(0, path);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_NE(std::string(error.what()).find("Node (rootnode) required not defined"), std::string::npos)
            << error.what();
    }
    EXPECT_GE(mInstance.mLog.Find("[XML] Error on parse file " + path + " : "), 0);
    // The last round of the loop had left an engine cache in the slot. It is gone now, so the old
    // rules are dropped even when the new file is refused.
    EXPECT_FALSE(Rules().mEngineCache);
}

TEST_F(ParamActions, UnknownElementStopsTheFileAndKeepsWhatWasBuilt)
{
    // Element names are case-sensitive, so the second element is unknown. The first forcer is
    // already kept by then and the third is never reached, which gives one rule. A forcer without
    // any multiple_params is valid.
    const std::string error = Build("<param_forcer val=\"1\"/><Param_Forcer val=\"1\"/><param_forcer val=\"0\"/>");
    EXPECT_NE(error.find("Unknown action: Param_Forcer"), std::string::npos) << error;
    EXPECT_EQ(Rules().mParamActions.size(), 1u);
    EXPECT_GE(mInstance.mLog.Find("Lumo V_actions.xml : Unknown action: Param_Forcer"), 0);
    EXPECT_GE(mInstance.mLog.Find("[XML] Error on parse file /"), 0);
    // An array element gets a message of its own that points to the for element, instead of the
    // general one about unknown actions.
    EXPECT_NE(Build("<array/>").find("<array> and <replace> nodes are not supported in this context. Use <for> instead."),
              std::string::npos);
}

TEST_F(ParamActions, ANodeRepeatingTooOftenIsRefusedNamingItsFile)
{
    // Both ends of the range count, so 0 to 2000000000 is 2000000001 repetitions. That still fits
    // a signed 32-bit integer, whose largest value is 2147483647.
    const std::string loop = R"(<for src="i" from="0" to="2000000000"><param_forcer val="0"/></for>)";
    const std::string refusal = R"(<for src="i" from="0" to="2000000000"> in )";
    const std::string limit = " would repeat 2000000001 times: a node may repeat at most 10000 times.";
    const std::string included = Write("many.xml", loop);
    // The same loop is tried in the main file and in an included one. In the second case the
    // message has to name many.xml, where the loop stands, and not the file that includes it.
    for (const auto& [body, file] : {std::pair{loop, mFolder + "/Lumo V_actions.xml"},
                                     std::pair{std::string(R"(<xmlfile_actions filename="many.xml"/>)"), included}})
    {
        const std::string error = Build(body);
        EXPECT_NE(error.find(refusal + file + limit), std::string::npos) << error;
        // No forcer exists afterwards, so the limit is checked before the first repetition builds
        // anything.
        EXPECT_TRUE(Rules().mParamActions.empty());
    }
}

TEST_F(ParamActions, IncludesAreReadOnceAndMissingOnesSkipped)
{
    Write("b.xml", "<constants><string name=\"PARAM\" value=\"" + mHost +
                       "\"/></constants><xmlfile_actions filename=\"a.xml\"/>"
                       "<param_forcer val=\"1\"><multiple_params param=\"${PARAM}\"/></param_forcer>");
    // The include stands before a's own forcer, so the rules of b come first in the list although
    // a is opened first.
    Write("a.xml", "<xmlfile_actions filename=\"b.xml\"/><param_forcer val=\"0\"/>");
    EXPECT_EQ(Build("<xmlfile_actions filename=\"missing.xml\"/><xmlfile_actions filename=\"a.xml\"/>"
                    "<proxy_param/>"),
              "");
    EXPECT_GE(mInstance.mLog.Find("[XML] Could not get file: missing.xml"), 0);
    // a, b, then a again from b: refused, so b's rule and a's rule once each, and the proxy.
    EXPECT_GE(mInstance.mLog.Find("[XML] Actions file already being read, not included again: a.xml"), 0);
    // The order is b's forcer, a's forcer, then the proxy from the main file. A second pass
    // through a.xml would have added more entries.
    ASSERT_EQ(Rules().mParamActions.size(), 3u);
    const auto* forcer = dynamic_cast<const ParamForcer*>(Rules().mParamActions[0].get());
    ASSERT_NE(forcer, nullptr);
    EXPECT_EQ(forcer->GetParamIds(), std::vector<uint32_t>{Id(mHost)});   // the included file's constant
    // Rules take consecutive source ids (from 13 on, the product's own rules first).
    EXPECT_GE(Rules().mParamActions[0]->GetActionId(), 13u);
    // If the first rule takes id 13, a's forcer takes 14 and the proxy 15. The difference of 2
    // also shows that the missing and the repeated include used up no ids.
    EXPECT_EQ(Rules().mParamActions[2]->GetActionId(), Rules().mParamActions[0]->GetActionId() + 2);
}

TEST_F(ParamActions, ForcerWritesItsValueBackWithItsSource)
{
    ASSERT_EQ(Build("<param_forcer val=\"1\"><multiple_params param=\"" + mHost + "\"/></param_forcer>"), "");
    const uint32_t id = Id(mHost);
    // A rule's action id is also the source it writes with, so listeners can tell its writes from
    // those of the user interface.
    const uint32_t source = Rules().mParamActions[0]->GetActionId();
    Recorder recorder;
    Controller().AddParamListener(id, &recorder);
    Controller().ForceParamValue(SourceKind::kGui, id, ParamValue(0.3f));
    EXPECT_EQ(Controller().GetParamValue(id), 1.0f);
    // The forcer answers from inside the notification of the change it undoes.
    ASSERT_EQ(recorder.mCalls.size(), 2u);
    // The forcer hears 0.3 before the recorder does and writes 1.0 at once, and that inner
    // notification finishes first. The newest value thus arrives before the older one, so a
    // listener that needs the current value must ask the controller. Exactly two calls also mean
    // that the forcer does not answer its own write.
    EXPECT_EQ(recorder.mCalls[0].mValue, 1.0f);
    EXPECT_EQ(uint32_t(recorder.mCalls[0].mSource), source);
    EXPECT_EQ(recorder.mCalls[1].mValue, 0.3f);
    EXPECT_EQ(recorder.mCalls[1].mSource, SourceKind::kGui);

    // Reading the slot's actions again replaces its rules.
    ASSERT_EQ(Build(""), "");
    // The same write now stays at 0.3, so the forcer's listening ended together with the rule.
    Controller().ForceParamValue(SourceKind::kGui, id, ParamValue(0.3f));
    EXPECT_EQ(Controller().GetParamValue(id), 0.3f);
    // The recorder is a local object and the controller outlives it, so it must be taken off the
    // list before the test returns.
    Controller().RemoveParamListener(id, &recorder);
}

TEST_F(ParamActions, CreationErrors)
{
    struct Case
    {
        std::string mBody;
        std::string mMessage;
    };
    const std::string member = "<multiple_params param=\"" + mHost + "\"/>";
    // Numbers appear in the messages with six decimals, so 1.5 is reported as 1.500000. The
    // proxy's messages begin with ParamForcer too, so the text alone does not tell which of the
    // two rules refused.
    const Case cases[] = {
        {"<param_forcer val=\"1.5\">" + member + "</param_forcer>",
         "ParamForcer: val attribute's value must be 0 <= x <= 1, but is 1.500000"},
        {"<param_forcer val=\"-0.1\">" + member + "</param_forcer>",
         "ParamForcer: val attribute's value must be 0 <= x <= 1, but is -0.100000"},
        {"<param_forcer>" + member + "</param_forcer>", "ParamForcer: you must specify a val "},
        // Unknown names are reported before the missing value.
        {"<param_forcer><multiple_params param=\"Nothing\"/></param_forcer>", "ParamForcer: unknown param "},
        {"<proxy_param><multiple_params param=\"Nothing\"/></proxy_param>", "ParamForcer: unknown param "},
        {"<param_forcer val=\"1\"><multiple_params/></param_forcer>", "Attribute (param) required not defined"},
        {"<proxy_param>" + member + "<multiple_params param=\"MasterVolume\"/></proxy_param>",
         "ParamForcer: Only one param should be vst(usualy the param used by engine) , others should be internal "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        const std::string error = Build(c.mBody);
        EXPECT_NE(error.find(c.mMessage), std::string::npos) << error;
        // A rule that throws while it is being created is not added, and nothing from the previous
        // row is left either.
        EXPECT_TRUE(Rules().mParamActions.empty());
    }
    // The proxy refused on its second host parameter let go of the first.
    const float volume = Controller().GetParamValue(Id("MasterVolume"));
    Controller().ForceParamValue(SourceKind::kGui, Id(mHost), ParamValue(0.5f));
    EXPECT_EQ(Controller().GetParamValue(Id("MasterVolume")), volume);
}

TEST_F(ParamActions, ProxyKeepsItsGroupEqual)
{
    ASSERT_EQ(Build("<proxy_param><multiple_params param=\"" + mHost + "\"/><multiple_params param=\"" + mInternal1 +
                    "\"/><multiple_params param=\"" + mInternal2 + "\"/></proxy_param>"),
              "");
    const uint32_t host = Id(mHost), first = Id(mInternal1), second = Id(mInternal2);
    // The group has no leading member: first the host parameter changes and the internal ones
    // follow, then an internal one changes and the other two follow. The values 0.25 and 0.75 are
    // exact in binary, so they can be compared without a tolerance.
    Controller().ForceParamValue(SourceKind::kGui, host, ParamValue(0.25f));
    EXPECT_EQ(Controller().GetParamValue(first), 0.25f);
    EXPECT_EQ(Controller().GetParamValue(second), 0.25f);
    Controller().ForceParamValue(SourceKind::kGui, first, ParamValue(0.75f));
    EXPECT_EQ(Controller().GetParamValue(host), 0.75f);
    EXPECT_EQ(Controller().GetParamValue(second), 0.75f);

    // Members that already hold the value are not written.
    Recorder recorder;
    // The recorder listens to the two internal members and not to the host parameter, so it would
    // catch the proxy's writes and not the write that sets the proxy off.
    Controller().AddParamListener(first, &recorder);
    Controller().AddParamListener(second, &recorder);
    Controller().ForceParamValue(SourceKind::kGui, host, ParamValue(0.75f));
    EXPECT_TRUE(recorder.mCalls.empty());
    Controller().RemoveParamListener(first, &recorder);
    Controller().RemoveParamListener(second, &recorder);
}

TEST_F(ParamActions, RulesThatAnswerEachOtherAreStopped)
{
    const std::string member = "<multiple_params param=\"" + mHost + "\"/>";
    ASSERT_EQ(Build("<param_forcer val=\"1\">" + member + "</param_forcer><param_forcer val=\"0\">" + member +
                    "</param_forcer>"),
              "");
    const uint32_t id = Id(mHost);
    // Writing 0.3 makes the first forcer write 1, the second answers with 0, the first with 1
    // again, and so on until the controller cuts the chain.
    Controller().ForceParamValue(SourceKind::kGui, id, ParamValue(0.3f));   // returns: no endless recursion
    const float value = Controller().GetParamValue(id);
    // Which forcer had the last word depends on where the chain was cut, so both values are
    // accepted. The written 0.3 must not survive.
    EXPECT_TRUE(value == 0.0f || value == 1.0f) << value;
    EXPECT_GE(mInstance.mLog.Find("keep answering each other on param " + std::to_string(id)), 0);
}

TEST(ActionAttributes, BoundedIntegerAttribute)
{
    // The parser works inside this buffer and its nodes point into it, so the text has to be a
    // modifiable string that lives as long as the document.
    std::string text = "<e a=\"30+2\" b=\"-7\"/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    const auto* node = document.first_node();
    // The attribute is evaluated as an expression: 30+2 gives 32, which equals the limit and is
    // still accepted.
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("a", node, nullptr, 0, 32), 32);
    // The bound works upwards only, so a negative value passes through unchanged.
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("b", node, nullptr, 0, 32), -7);
    EXPECT_EQ(XMLUtils::GetBoundedAttribute<int>("c", node, nullptr, 99, 32), 99);   // the default is not bounded
    try
    {
        // With a limit of 31 the same attribute is refused, and the message shows the evaluated 32
        // instead of the text 30+2.
        XMLUtils::GetBoundedAttribute<int>("a", node, nullptr, 0, 31);
        ADD_FAILURE() << "no exception";
    }
    catch (const Corvane::CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("attribute a too big: 32 (max 31)"), std::string::npos);
    }
}

TEST(ActionAttributes, IfElementsExpandByTheirCondition)
{
    std::string text = "<n><if constant=\"ONE\"><a/></if><if constant=\"TWO\"><b/></if>"
                       "<if constant=\"TWO\" positive_or_negative=\"\"><c/></if><d/></n>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    Corvane::JuceCorvaneLib::SShared shared;
    shared.mDoubleConstants = {{"ONE", 1.0}, {"TWO", 2.0}};
    std::string visited;
    Corvane::JuceCorvaneLib::ForEachChildNode(*document.first_node(), shared, {},
                                              [&](rapidxml::xml_node<char>& inChild) { visited += inChild.name(); }, 5);
    // ONE is 1.0, so a is visited. TWO is 2.0, which fails the plain condition and drops b, but
    // passes once positive_or_negative is present, so c is visited. The if elements never show up
    // themselves; their children stand in their place, in document order.
    EXPECT_EQ(visited, "acd");
}

TEST_F(ParamActions, ListenerRegistration)
{
    struct Listener : IParamListener
    {
        void OnParamChanged(uint32_t inId, const ParamValue&, int32_t) override { mIds.push_back(inId); }
        std::vector<uint32_t> mIds;
    } listener;
    const uint32_t host = Id(mHost), internal = Id(mInternal1);
    // A number is handed out even though the unknown id takes no listener, which is why the next
    // registration returns first + 1.
    const int32_t first = Controller().RegisterController(kUnknown, &listener);   // nothing registered
    EXPECT_EQ(Controller().RegisterController(host, &listener), first + 1);
    Controller().RegisterController(host, &listener);   // kept once
    Controller().ForceParamValue(SourceKind::kGui, host, ParamValue(0.5f));
    // One entry after two registrations of the same pair: the second added no further notice.
    EXPECT_EQ(listener.mIds, std::vector<uint32_t>{host});

    Controller().ChangeRegisteredController(&listener, host, internal);
    Controller().ForceParamValue(SourceKind::kGui, host, ParamValue(0.25f));
    Controller().ForceParamValue(SourceKind::kGui, internal, ParamValue(0.25f));
    // The leading host entry comes from the write of 0.5 before the move. The host's later 0.25 is
    // missing and the internal parameter's 0.25 is there, so the move ended the old registration
    // and began the new one.
    EXPECT_EQ(listener.mIds, (std::vector<uint32_t>{host, internal}));

    Controller().UnregisterController(2'999'999u, &listener);
    EXPECT_GE(mInstance.mLog.Find("[LOG] ## inParamId = 2999999"), 0);
    // This removes the listener's last registration, so the local object can go before the
    // controller does.
    Controller().UnregisterController(internal, &listener);
    Controller().ForceParamValue(SourceKind::kGui, internal, ParamValue(0.75f));
    EXPECT_EQ(listener.mIds.size(), 2u);
}
