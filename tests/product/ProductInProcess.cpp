/*
 * Builds the product's controller in the test's own process, hands it to the headless host and
 * plays blocks through it. The constructor passes the component's reference to mPlugin and keeps
 * mController as a plain pointer to the same object, so the controller is valid only as long as
 * mPlugin lives. A failed construction leaves both null, and the other methods use them unchecked,
 * so a test has to look at mPlugin first.
 */
#include "ProductInProcess.h"

#include "ProductBundle.h"
#include "basictools/Resources.h"
#include "tests/common/AudioTestUtils.h"
#include "lumo/src/controller/LumoPluginFactory.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include <gtest/gtest.h>

namespace ProductTest
{

ProductInProcess::ProductInProcess(double inRate, int32_t inMaxBlock, bool inRealtime, const std::string& inResources)
{
    Corvane::Resources::GetInstance()->SetResourcesFolder(inResources.empty() ? ProductBundle() + "/Contents/Resources"
                                                                              : inResources);
    Steinberg::FUnknown* instance = Corvane::Lumo::CreateLumoControllerInstance(nullptr);
    if (instance == nullptr)
    {
        ADD_FAILURE() << "the product's controller cannot be created";
        return;
    }
    // Takes over the factory's reference without adding one. It is released on every way out,
    // which leaves the object alive only if the host has kept the reference from queryInterface.
    Steinberg::IPtr<Steinberg::FUnknown> owner(instance, false);
    void* component = nullptr;
    if (instance->queryInterface(Steinberg::Vst::IComponent::iid, &component) != Steinberg::kResultOk)
    {
        ADD_FAILURE() << "the product's controller is no component";
        return;
    }
    auto* asComponent = static_cast<Steinberg::Vst::IComponent*>(component);
    mController = dynamic_cast<Corvane::Lumo::LumoController*>(asComponent);
    // In a test executable the module's name is not the product's.
    mController->LoadXMLFiles("Lumo V");
    std::string error;
    mPlugin = Corvane::Host::Vst3Plugin::Adopt(Steinberg::owned(asComponent), nullptr, {}, &error);
    if (mPlugin)
        mPlugin->SetRealtime(inRealtime);
    // A failed Adopt skips Prepare, so error holds the text of whichever step failed.
    if (!mPlugin || !mPlugin->Prepare(inRate, inMaxBlock, &error))
    {
        ADD_FAILURE() << error;
        mPlugin.reset();
        mController = nullptr;
    }
}

std::vector<float> ProductInProcess::Play(int inBlocks, int32_t inBlockSize,
                                          const std::vector<Corvane::Host::MidiMessage>& inMidi)
{
    const auto size = static_cast<size_t>(inBlockSize);
    std::vector<float> left(size), right(size), all;
    float* outputs[] = {left.data(), right.data()};
    for (int i = 0; i < inBlocks; ++i)
    {
        EXPECT_TRUE(mPlugin->Process(i == 0 ? inMidi : std::vector<Corvane::Host::MidiMessage>{}, {}, outputs,
                                     inBlockSize));
        RunMessageTimers();
        // Copied now because the next block overwrites left: 8 blocks of 512 frames return 4096
        // samples.
        all.insert(all.end(), left.begin(), left.end());
    }
    return all;
}

uint32_t ProductInProcess::ParamId(const std::string& inName) const
{
    const auto found = mController->GetParamIdFromName(inName);
    EXPECT_TRUE(found.has_value()) << inName;
    // 0 can be a real id, so the added failure tells a miss, not the value.
    return found.value_or(0);
}

float ProductInProcess::EngineValue(const std::string& inName) const
{
    Corvane::VodizivUdo::PlugInsManager* engines = mController->GetPlugInsManager();
    Corvane::VodizivUdo::PlugInHandler* engine =
        engines != nullptr ? engines->GetMainInstance(0).mHandler.get() : nullptr;
    const Corvane::VodizivUdo::ParamDescriptor* descriptor = mController->GetParamDescriptor(ParamId(inName));
    // Outside the normalised range, so a miss cannot pass for a played value.
    float value = -1.0f;
    if (engine == nullptr || descriptor == nullptr || !engine->GetParameterValue(descriptor->mEngineParamIndex, &value))
        ADD_FAILURE() << "the engine holds no " << inName;
    return value;
}

double ProductInProcess::NoteLevel(int32_t inBlockSize)
{
    // The first 4 blocks are thrown away; the level comes from the next 8, while the note is still
    // held. The last 8 give its release time to fade before another call.
    Play(4, inBlockSize, {{0, {0x90, 60, 100}}});
    const std::vector<float> held = Play(8, inBlockSize);
    Play(8, inBlockSize, {{0, {0x80, 60, 0}}});
    return Corvane::Test::Rms(held);
}

std::string FactoryPresetPath(const std::string& inName)
{
    return ProductBundle() + "/Contents/preset/Lumo V/Factory/Lumo V Factory/" + inName;
}

} // namespace ProductTest
