// The product factory in process: its records, the create function's failure path, the
// controller's convertor, and the compatibility class's JSON.

#include "basictools/Resources.h"
#include "lumo/src/controller/LumoController.h"
#include "lumo/src/controller/LumoPluginFactory.h"
#include "tests/common/LogCapture.h"
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"
#include "vodizivudo/src/VST3/GuiToolkitLifetime.h"
#include "vodizivudo/src/VST3/NKSInterfaces.h"
#include "vodizivudo/src/VST3/PluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

using namespace Steinberg;
using Corvane::Lumo::LumoController;

// Drives the plug-in's entry points the way a host would, but in the test's own process. The
// controller tests start from the FUnknown that the create function returns, ask it for
// IEditController and cast that to the concrete class, then release both references by hand. The
// factory and the list of live controllers are shared by the whole process, so their tests compare
// with a count read first and undo what they took. Failures are checked twice, by the returned
// value and by the captured log line.
TEST(LumoFactory, IsOneObjectWithACountedReference)
{
    IPluginFactory* factory = Corvane::Lumo::GetLumoPluginFactory();
    ASSERT_NE(factory, nullptr);
    const uint32 references = static_cast<CPluginFactory*>(factory)->getRefCount();
    IPluginFactory* again = Corvane::Lumo::GetLumoPluginFactory();
    EXPECT_EQ(again, factory);
    EXPECT_EQ(static_cast<CPluginFactory*>(factory)->getRefCount(), references + 1);
    again->release();
    factory->release();
    EXPECT_EQ(gPluginFactory, nullptr);
}

TEST(LumoFactory, AControllerThatCannotBeBuiltGivesNullAndOneErrorLine)
{
    Corvane::Test::LogCapture log({"internal"}, "product-factory");
    // The lambda needs its written return type: a body that only throws would be deduced as void.
    FUnknown* instance = Corvane::Lumo::CreateLumoControllerInstanceWith([]() -> LumoController* {
        throw std::runtime_error("construction failed");
    });
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(log.Count("could not create instance of controller"), 1u) << log.All();
    // An int is not a std::exception, so this passes only if the create function catches whatever
    // is thrown. The log count is cumulative and goes from 1 to 2.
    EXPECT_EQ(Corvane::Lumo::CreateLumoControllerInstanceWith([]() -> LumoController* { throw 42; }), nullptr);
    EXPECT_EQ(log.Count("could not create instance of controller"), 2u);
}

TEST(LumoFactory, TheControllerKeepsOneConvertor)
{
    FUnknown* instance = Corvane::Lumo::CreateLumoControllerInstance(nullptr);
    ASSERT_NE(instance, nullptr);
    void* edit = nullptr;
    ASSERT_EQ(instance->queryInterface(Vst::IEditController::iid, &edit), kResultOk);
    // A void* must first go back to the exact interface type that was asked for; only then can
    // dynamic_cast find the object behind it.
    auto* lumo = dynamic_cast<LumoController*>(static_cast<Vst::IEditController*>(edit));
    ASSERT_NE(lumo, nullptr);
    ISysexConvertor* convertor = lumo->GetSysexConvertor();
    EXPECT_NE(convertor, nullptr);
    // The same pointer twice shows that the convertor is kept between calls, not built for each
    // one.
    EXPECT_EQ(lumo->GetSysexConvertor(), convertor);
    EXPECT_EQ(convertor->GetPatchCount(), 0);
    static_cast<Vst::IEditController*>(edit)->release();
    instance->release();
}

TEST(LumoFactory, TheProductsInstanceAnswersTheNKSInterfaces)
{
    FUnknown* instance = Corvane::Lumo::CreateLumoControllerInstance(nullptr);
    ASSERT_NE(instance, nullptr);
    void* edit = nullptr;
    ASSERT_EQ(instance->queryInterface(Vst::IEditController::iid, &edit), kResultOk);
    auto* lumo = dynamic_cast<LumoController*>(static_cast<Vst::IEditController*>(edit));
    ASSERT_NE(lumo, nullptr);
    // The product's own interface, then the controller's: asked from the instance a host holds.
    for (const auto& [iid, expected] :
         {std::pair<const TUID*, void*>{&Corvane::Lumo::IStandaloneHostConnection::iid,
                                        static_cast<Corvane::Lumo::IStandaloneHostConnection*>(lumo)},
          {&nks::INKS1Plugin::iid, static_cast<nks::INKS1Plugin*>(lumo)},
          {&nks::INKSMetadataPlugin::iid, static_cast<nks::INKSMetadataPlugin*>(lumo)}})
    {
        void* answer = nullptr;
        ASSERT_EQ(instance->queryInterface(*iid, &answer), kResultOk);
        // Each base of the controller may sit at its own address inside the object, so the answer
        // must equal the pointer cast to that same interface, not just be non-null.
        EXPECT_EQ(answer, expected);
        instance->release();   // the answer's reference
    }
    static_cast<Vst::IEditController*>(edit)->release();
    instance->release();
}

TEST(PluginCompatibility, MapsTheVst2IdToTheAudioModule)
{
    // The text is 16 bytes in hex: 3 for the prefix, 4 for the id, 6 for the name in lower case
    // ("Lumo V" gives "lumo v") and 3 of padding, so 32 digits.
    const std::string old = Corvane::VodizivUdo::PluginCompatibility::Vst2ClassIdText(Corvane::VodizivUdo::BaseVst2Wrapper::kUniqueId, "Lumo V");
    // "VST", 'VxLm', then "lumo v" and three zero bytes.
    EXPECT_EQ(old, "56535456784C6D6C756D6F2076000000");
    const std::string json = Corvane::VodizivUdo::PluginCompatibility::CompatibilityJSON();
    // Compared as exact text, not parsed, so spacing and the commas before the closing brackets
    // count too.
    EXPECT_EQ(json, "[{\"New\": \"436F72764156495356784C6D50726F63\",\"Old\": [\"" + old + "\"],},]");

    // The false makes the pointer adopt the reference the create function returned instead of
    // adding one, so the object goes away with the pointer.
    IPtr<IPluginCompatibility> compatibility(
        static_cast<IPluginCompatibility*>(Corvane::VodizivUdo::CreatePluginCompatibilityInstance(nullptr)), false);
    IPtr<MemoryStream> stream(new MemoryStream, false);
    ASSERT_EQ(compatibility->getCompatibilityJSON(stream.get()), kResultOk);
    EXPECT_EQ(stream->toString(), json);

    Corvane::Test::LogCapture log({"parameters"}, "product-compatibility");
    // Without a stream the call must report failure and log it, not write through the null
    // pointer.
    EXPECT_EQ(compatibility->getCompatibilityJSON(nullptr), kResultFalse);
    EXPECT_TRUE(log.Contains("[VST2 -> VST3] Failed to open the stream")) << log.All();

    void* other = nullptr;
    EXPECT_EQ(compatibility->queryInterface(Vst::IEditController::iid, &other), kNoInterface);
    EXPECT_EQ(other, nullptr);
}

// The addresses of three local ints stand for controllers, as the list needs only distinct
// pointers here.
TEST(GuiToolkitLifetime, TheLastTerminatedControllerShutsTheToolkitDown)
{
    using namespace Corvane::VodizivUdo;
    Corvane::Test::LogCapture log({"gui"}, "product-toolkit");
    int first = 0, second = 0, stranger = 0;
    // Controllers may already be listed when this test starts, so every expected count is relative
    // to this one.
    const size_t before = GetLiveControllerCount();
    AddLiveController(&first);
    AddLiveController(&second);
    AddLiveController(&second);   // initialised again by a wrapper: listed once
    EXPECT_EQ(GetLiveControllerCount(), before + 2);
    EXPECT_TRUE(log.Contains("JUCE already initialized, " + std::to_string(before + 1) + " running.")) << log.All();

    ShutdownGuiToolkit(&first);
    // The number logged is what remains after the removal: with before at 0, two were listed, one
    // left, and the text says 1.
    EXPECT_TRUE(log.Contains("JUCE shutdowned asked, still " + std::to_string(before + 1) + " running.")) << log.All();
    ShutdownGuiToolkit(&stranger);   // never initialised: only logged
    EXPECT_EQ(GetLiveControllerCount(), before + 1);
    ShutdownGuiToolkit(&second);
    // The toolkit goes down only when the list becomes empty, so the shutdown line can be expected
    // only if nothing was listed at the start.
    if (before == 0)
    {
        EXPECT_TRUE(log.Contains("JUCE SHUTDOWN GUI 0 instance")) << log.All();
    }
    EXPECT_EQ(GetLiveControllerCount(), before);
}
