// The product's own parameter rules ("Lumo V_actions.xml"), read at start-up and driven as a
// host drives the product: every rule of the file is available, the engine never gets more
// voices asked of it than it has, a preset load releases a held panic, and the locks keep what
// the musician set through a preset load while they are on.

#include "ProductInProcess.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/LogCapture.h"
#include "vodizivudo/src/actions/PolyLimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Corvane::VodizivUdo;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;

void Play(ProductInProcess& ioProduct, const std::vector<Corvane::Host::ParameterChange>& inChanges = {})
{
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    EXPECT_TRUE(ioProduct.mPlugin->Process({}, inChanges, outputs, kBlock));
    ioProduct.RunMessageTimers();
}

uint32_t Id(ProductInProcess& ioProduct, const std::string& inName)
{
    const auto id = ioProduct.mController->GetParamIdFromName(inName);
    EXPECT_TRUE(id.has_value()) << inName;
    return id.value_or(0);
}

void Edit(ProductInProcess& ioProduct, const std::string& inName, float inValue)
{
    ioProduct.mController->ForceParamValue(SourceKind::kGui, Id(ioProduct, inName), ParamValue(inValue));
}

// Loads a preset of the factory bank as the browser does, playing blocks until it is in.
void LoadFactoryPreset(ProductInProcess& ioProduct, const std::string& inName)
{
    Corvane::JuceCorvaneLib::PresetManager& manager = *ioProduct.mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetToLoadInfo request;
    request.mPath = ProductTest::FactoryPresetPath(inName);
    request.mAsync = 1;
    manager.RequestLoad(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((manager.GetCurrentPreset().mId.mName != inName || manager.IsRequestInProgress()) &&
           std::chrono::steady_clock::now() < deadline)
    {
        Play(ioProduct);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(manager.GetCurrentPreset().mId.mName, inName);
    Play(ioProduct);
}
} // namespace

TEST(ProductActions, TheActionsFileLoadsWithEveryRuleAvailable)
{
    Corvane::Test::LogCapture log({"description", "parameters"}, "product-actions-log", true);
    ProductInProcess product(kRate, kBlock);
    ASSERT_NE(product.mPlugin, nullptr);
    const SlotRules& rules = product.mController->GetSlotRules(0);
    EXPECT_NE(rules.mPolyLimiter, nullptr);
    EXPECT_EQ(rules.mParamActions.size(), 1u);
    EXPECT_EQ(rules.mPresetParametersLocks.size(), 2u);
    EXPECT_EQ(log.Find("Parameter action not available"), -1) << log.All();
    EXPECT_EQ(log.Find("Error on parse file"), -1) << log.All();
}

// 32 engine voices: poly voices x unison voices per note never ask for more. The host keeps the
// user's polyphony; the engine plays what fits, after an edit, a host change and a preset
// load.
TEST(ProductActions, TheEngineNeverPlaysMoreVoicesThanItHas)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_NE(product.mPlugin, nullptr);
    auto* controller = product.mPlugin->GetController();
    const uint32_t poly = Id(product, "PolyVoices");
    Play(product);
    Edit(product, "PolyVoices", 1.0f);   // 32 voices
    Play(product);
    EXPECT_FLOAT_EQ(product.EngineValue("PolyVoices"), 1.0f);

    Edit(product, "UnisonVoices", 1.0f);   // 8 per note: 4 notes fit
    Play(product);
    EXPECT_FLOAT_EQ(product.EngineValue("PolyVoices"), 3.0f / 9.0f);
    EXPECT_FLOAT_EQ(float(controller->getParamNormalized(poly)), 1.0f);

    // Unison off frees the polyphony again.
    Edit(product, "UnisonVoices", 0.0f);
    Play(product);
    EXPECT_FLOAT_EQ(float(controller->getParamNormalized(Id(product, "UnisonVoices"))), 0.0f);
    EXPECT_FLOAT_EQ(product.EngineValue("PolyVoices"), 1.0f);

    // The host's own change of the polyphony reaches the engine limited too.
    Edit(product, "UnisonVoices", 1.0f);
    Play(product, {{poly, 0, 8.0f / 9.0f}});   // 16 voices asked
    Play(product);
    EXPECT_FLOAT_EQ(product.EngineValue("PolyVoices"), 3.0f / 9.0f);

    // A preset whose unison asks for more than fits is played within the voices.
    Edit(product, "UnisonVoices", 1.0f);
    Edit(product, "PolyVoices", 1.0f);
    Corvane::JuceCorvaneLib::PresetManager& manager = *product.mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetData preset = manager.GetCurrentPresetData();
    preset.mId.mName = "Wide Unison";
    preset.mValues["UnisonVoices"] = 3.0f / 7.0f;   // 4 per note: 8 notes fit
    preset.mValues["PolyVoices"] = 1.0f;
    ASSERT_TRUE(product.mController->LoadPresetData(preset));
    Play(product);
    Play(product);
    EXPECT_FLOAT_EQ(float(controller->getParamNormalized(poly)), 1.0f);
    EXPECT_FLOAT_EQ(product.EngineValue("PolyVoices"), 7.0f / 9.0f);
}

TEST(ProductActions, APresetLoadReleasesAHeldPanic)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_NE(product.mPlugin, nullptr);
    const auto panic = product.mController->GetParamIdFromName("Panic");
    ASSERT_TRUE(panic.has_value());
    product.mController->ForceParamValue(SourceKind::kGui, *panic, ParamValue(1.0f));
    LoadFactoryPreset(product, "Bell Tower");
    EXPECT_EQ(product.mController->GetParamValue(*panic), 0.0f);
}

// Each lock keeps its parameters at what the musician set through a factory preset load while it
// is on, in the controller and in the engine; switched off, the next load brings the preset's
// values. A preset never brings the switch itself.
TEST(ProductActions, ALockKeepsItsParametersThroughAPresetLoad)
{
    struct Case
    {
        const char* mParam;
        const char* mLock;
        float mValue;   // away from what the presets hold
    };
    for (const Case& c : {Case{"MasterVolume", "MasterVolumeLock", 0.3137f}, Case{"ArpSeq_Swing", "ArpLock", 0.7137f}})
    {
        SCOPED_TRACE(c.mParam);
        ProductInProcess product(kRate, kBlock);
        ASSERT_NE(product.mPlugin, nullptr);
        const uint32_t param = Id(product, c.mParam);
        Edit(product, c.mLock, 1.0f);
        Edit(product, c.mParam, c.mValue);
        Play(product);
        LoadFactoryPreset(product, "Bell Tower");
        EXPECT_FLOAT_EQ(product.mController->GetParamValue(param), c.mValue);
        EXPECT_FLOAT_EQ(product.mController->GetParamValue(Id(product, c.mLock)), 1.0f);
        const float engineKept = product.EngineValue(c.mParam);

        Edit(product, c.mLock, 0.0f);
        LoadFactoryPreset(product, "Crystal EP");
        const float preset = product.mController->GetParamValue(param);
        EXPECT_NE(preset, c.mValue) << "the preset brings its own value once the lock is off";
        EXPECT_NE(product.EngineValue(c.mParam), engineKept);
    }
}
