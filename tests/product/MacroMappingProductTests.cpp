// The product's macros driving parameters directly: Macro 1 assigned to three parameters of
// different ranges and curves moves each as its slot's amount, range and curve say, whether the
// musician or the host's automation moves it; the host's state and a preset carry the assignment
// in their parameter values (a preset without it leaves the macro without targets).

#include "ProductInProcess.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

using namespace Corvane::VodizivUdo;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 128;
// Three targets of different ranges and value curves: a percentage, a stepped tune in cents,
// a level on a cubic curve.
const char* const kTargets[] = {"Osc1_DCWBase", "MasterTuneCents", "NoiseGenerator_NoiseLevel"};

void Play(ProductInProcess& ioProduct, const std::vector<Corvane::Host::ParameterChange>& inChanges = {})
{
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    EXPECT_TRUE(ioProduct.mPlugin->Process({}, inChanges, outputs, kBlock));
    ioProduct.RunMessageTimers();
}

ParamMappingMgr& Manager(ProductInProcess& ioProduct)
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(ioProduct.mController->GetParamMappingMgr());
    if (manager == nullptr)
        throw std::runtime_error("the product has no mapping manager");
    return *manager;
}

float Value(ProductInProcess& ioProduct, const std::string& inName)
{
    return ioProduct.mController->GetParamValue(ioProduct.ParamId(inName));
}

void Edit(ProductInProcess& ioProduct, const std::string& inName, float inValue)
{
    ioProduct.mController->ForceParamValue(SourceKind::kGui, ioProduct.ParamId(inName), ParamValue(inValue));
}

// Macro 1's slots: 1 the whole range, 2 an inverted range from 0.8 down to 0.2, 3 a curve
// through (0.5, 0.1).
void AssignThree(ProductInProcess& ioProduct)
{
    ParamMappingMgr& manager = Manager(ioProduct);
    for (const char* name : kTargets)
        Edit(ioProduct, name, 0.0f);
    Edit(ioProduct, "Macro1", 0.0f);
    for (int32_t k = 0; k < 3; ++k)
        manager.SetMappedParameterModel(ioProduct.ParamId("Macro1"), int32_t(ioProduct.ParamId(kTargets[k])), k);
    Edit(ioProduct, "Macro1_Min2", 0.8f);
    Edit(ioProduct, "Macro1_Max2", 0.2f);
    Edit(ioProduct, "Macro1_Curve3_Points", 1.0f);   // both segments
    Edit(ioProduct, "Macro1_Curve3_X2", 0.5f);
    Edit(ioProduct, "Macro1_Curve3_Y2", 0.1f);
}

struct Step
{
    float mMacro;
    float mExpected[3];
};
// What each target's normalised value is at each macro position.
const Step kSteps[] = {{0.0f, {0.0f, 0.8f, 0.0f}},
                       {0.5f, {0.5f, 0.5f, 0.1f}},
                       {1.0f, {1.0f, 0.2f, 1.0f}},
                       {0.25f, {0.25f, 0.65f, 0.05f}}};

void ExpectTargets(ProductInProcess& ioProduct, const Step& inStep)
{
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(Value(ioProduct, kTargets[k]), inStep.mExpected[k], 1e-4f) << kTargets[k];
}

int32_t StoredTarget(ProductInProcess& ioProduct, const std::string& inSlotParam)
{
    const auto view = ioProduct.mController->GetParamValueView(ioProduct.ParamId(inSlotParam));
    int32_t target = -2;
    if (view && view->second >= sizeof(target))
        std::memcpy(&target, view->first, sizeof(target));
    return target;
}
} // namespace

TEST(ProductMacros, AMacroMovesItsThreeTargetsByTheirSlotsFromTheEditorAndFromTheHost)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Play(product);
    AssignThree(product);
    EXPECT_NEAR(Value(product, "Macro1_Amount2"), 0.2f, 1e-5f);   // (0.2 - 0.8) / 2 + 0.5
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE("editor " + std::to_string(step.mMacro));
        Edit(product, "Macro1", step.mMacro);
        ExpectTargets(product, step);
    }
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE("automation " + std::to_string(step.mMacro));
        Play(product, {{product.ParamId("Macro1"), 0, double(step.mMacro)}});
        Play(product);
        ExpectTargets(product, step);
    }
    // The host heard of the targets as of any change of the plug-in's own.
    const auto edits = product.mPlugin->GetHostContext()->TakeEdits();
    const uint32_t tune = product.ParamId("MasterTuneCents");
    EXPECT_TRUE(std::any_of(edits.begin(), edits.end(),
                            [tune](const auto& inEdit) { return inEdit.kind == 'p' && inEdit.id == tune; }));
}

// The engine hears of the targets in the block that carries the host's change of the macro: the
// audio thread expands it, before the controller has heard of the change (a live host tells the
// controller from its own thread, later).
TEST(ProductMacros, TheHostsAutomationOfAMacroMovesItsTargetsInTheSameBlock)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Play(product);
    AssignThree(product);
    Play(product);
    const Corvane::VodizivUdo::ProcessDataManager* engineSide = product.mController->GetProcessDataManager();
    ASSERT_NE(engineSide, nullptr);
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    Steinberg::Vst::ParameterChanges changes(4, 4);
    Steinberg::Vst::EventList events(4);
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE("block " + std::to_string(step.mMacro));
        changes.clear();
        Steinberg::int32 index = 0;
        changes.addParameterData(product.ParamId("Macro1"), index)->addPoint(0, double(step.mMacro), index);
        ASSERT_TRUE(product.mPlugin->ProcessBlock(changes, events, outputs, kBlock));
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(engineSide->GetCachedValue(product.ParamId(kTargets[k])), step.mExpected[k], 1e-4f) << kTargets[k];
    }
}

TEST(ProductMacros, TheHostStateKeepsTheAssignmentAndAPresetBringsItsOwn)
{
    std::vector<uint8_t> state;
    {
        ProductInProcess product(kRate, kBlock);
        ASSERT_TRUE(product.mPlugin);
        Play(product);
        // A fresh instance's macros rest where they are declared (the centre of their travel).
        for (const char* macro : {"Macro1", "Macro4"})
            EXPECT_FLOAT_EQ(Value(product, macro),
                            product.mController->GetSlotParamDescriptor(product.ParamId(macro))->mDefaultValue.GetFloat())
                << macro;
        AssignThree(product);
        Edit(product, "Macro1", 0.5f);
        ASSERT_TRUE(product.mPlugin->GetState(state));
    }
    ProductInProcess restored(kRate, kBlock);
    ASSERT_TRUE(restored.mPlugin);
    Play(restored);
    ASSERT_TRUE(restored.mPlugin->SetState(state));
    Play(restored);
    EXPECT_EQ(StoredTarget(restored, "Macro1_Mapped2"), int32_t(restored.ParamId(kTargets[1])));
    ExpectTargets(restored, kSteps[1]);
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE("restored " + std::to_string(step.mMacro));
        Play(restored, {{restored.ParamId("Macro1"), 0, double(step.mMacro)}});
        Play(restored);
        ExpectTargets(restored, step);
    }

    // A factory preset holds no mapping: its values leave Macro 1 without targets.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lumo-macro-preset-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Corvane::JuceCorvaneLib::PresetData record;
    ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(ProductTest::FactoryPresetPath("Bell Tower"), record, 0));
    auto load = [&](Corvane::JuceCorvaneLib::PresetData inRecord, const std::string& inName) {
        const std::filesystem::path path = folder / inName;
        {
            std::ofstream out(path, std::ios::binary);
            Corvane::JuceCorvaneLib::WritePresetArchive(out, inRecord);
        }
        Corvane::JuceCorvaneLib::PresetManager& presets = *restored.mController->GetPresetManager();
        Corvane::JuceCorvaneLib::PresetToLoadInfo request;
        request.mPath = path.string();
        request.mAsync = 1;
        presets.RequestLoad(request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((presets.GetCurrentPreset().mId.mName != inRecord.mId.mName || presets.IsRequestInProgress() ||
                presets.IsPresetLoading()) &&
               std::chrono::steady_clock::now() < deadline)
        {
            Play(restored);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(presets.GetCurrentPreset().mId.mName, inRecord.mId.mName);
        Play(restored);
    };
    record.mId.mName = "Without Macros";
    for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
        record.mValues[macro] = 0.0f;   // no macro moved either: the preset holds none of its own
    load(record, "Without Macros");
    EXPECT_EQ(StoredTarget(restored, "Macro1_Mapped1"), -1);
    const float before = Value(restored, kTargets[0]);
    Play(restored, {{restored.ParamId("Macro1"), 0, 0.9}});
    Play(restored);
    EXPECT_FLOAT_EQ(Value(restored, kTargets[0]), before);
    // The edited preset told changed without a load (its comment edited, a save) rebuilds
    // nothing from its record: a macro assigned after the load keeps its target.
    ParamMappingMgr& manager = Manager(restored);
    const int32_t assigned = int32_t(restored.ParamId(kTargets[2]));
    manager.SetMappedParameterModel(restored.ParamId("Macro1"), assigned, 0);
    restored.mController->GetPresetManager()->NotifyCurrentPresetChanged();
    Play(restored);
    EXPECT_EQ(StoredTarget(restored, "Macro1_Mapped1"), assigned);
    int32_t found = -1;
    EXPECT_TRUE(manager.FindTargetAt(restored.ParamId("Macro1"), 0, found));
    EXPECT_EQ(found, assigned);

    // A preset that stores the assignment brings it into force.
    const int32_t target = int32_t(restored.ParamId(kTargets[0]));
    record.mDataValues["Macro1_Mapped1"] = std::string(reinterpret_cast<const char*>(&target), sizeof(target));
    record.mValues["Macro1_Amount1"] = 1.0f;
    record.mValues["Macro1"] = 0.0f;
    record.mValues[kTargets[0]] = 0.25f;
    record.mId.mName = "With Macro";
    load(record, "With Macro");
    EXPECT_EQ(StoredTarget(restored, "Macro1_Mapped1"), target);
    Play(restored, {{restored.ParamId("Macro1"), 0, 0.5}});
    Play(restored);
    EXPECT_NEAR(Value(restored, kTargets[0]), 0.75f, 1e-4f);   // the preset's 0.25 as base, + 0.5
    std::filesystem::remove_all(folder);
}
