/*
 * Makes the product's VST2 plug-in from a class factory built on the spot. The constructor sets
 * gOnMessageLoop, Vst2Plugin::Create enters through ProductVst2Main, and the class registered
 * there runs CreateProduct, which leaves the controller in gMade for the constructor to collect.
 * Both globals are shared by all instances, so two constructions must not overlap.
 */
#include "ProductVst2InProcess.h"

#include "ProductBundle.h"

#include "basictools/Resources.h"
#include "lumo/src/controller/LumoPluginFactory.h"
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ProductTest
{

namespace
{
// What the factory's class makes, and what it made last: VSTPluginMain has no context.
bool gOnMessageLoop = false;
Corvane::Lumo::LumoController* gMade = nullptr;

Steinberg::FUnknown* CreateProduct(void*)
{
    Corvane::Resources::GetInstance()->SetResourcesFolder(ProductBundle() + "/Contents/Resources");
    Steinberg::FUnknown* instance = gOnMessageLoop ? Corvane::Lumo::CreateLumoControllerOnMessageLoop(nullptr)
                                                   : Corvane::Lumo::CreateLumoControllerInstance(nullptr);
    void* component = nullptr;
    // An object that is no component is returned as it is with gMade still null, which the
    // constructor reports as a failure.
    if (instance == nullptr || instance->queryInterface(Steinberg::Vst::IComponent::iid, &component) != Steinberg::kResultOk)
        return instance;
    auto* asComponent = static_cast<Steinberg::Vst::IComponent*>(component);
    gMade = dynamic_cast<Corvane::Lumo::LumoController*>(asComponent);
    // Gives back the reference queryInterface added; the one from the factory goes to the caller,
    // and gMade owns nothing.
    asComponent->release();
    // In a test executable the module's name is not the product's.
    if (gMade != nullptr)
        gMade->LoadXMLFiles("Lumo V");
    return instance;
}

AEffect* ProductVst2Main(audioMasterCallback inAudioMaster)
{
    Steinberg::PFactoryInfo info{};
    Steinberg::IPtr<Steinberg::CPluginFactory> factory = Steinberg::owned(new Steinberg::CPluginFactory(info));
    Steinberg::PClassInfo audioModule{};
    std::memcpy(audioModule.cid, Corvane::VodizivUdo::BaseVst2Wrapper::kProcessorClassId, sizeof(audioModule.cid));
    audioModule.cardinality = Steinberg::PClassInfo::kManyInstances;
    // Copies one byte less than the field holds: the zeroed struct keeps the last byte as
    // terminator.
    std::strncpy(audioModule.category, "Audio Module Class", sizeof(audioModule.category) - 1);
    std::strncpy(audioModule.name, "Lumo V", sizeof(audioModule.name) - 1);
    factory->registerClass(&audioModule, CreateProduct);
    return Corvane::VodizivUdo::CreateVst2Effect(factory.get(), inAudioMaster);
}
} // namespace

ProductVst2InProcess::ProductVst2InProcess(double inRate, int32_t inMaxBlock, bool inOnMessageLoop)
{
    gOnMessageLoop = inOnMessageLoop;
    // Cleared first, so that a Create that never reaches CreateProduct cannot pick up an earlier
    // controller.
    gMade = nullptr;
    std::string error;
    mPlugin = Corvane::Host::Vst2Plugin::Create(ProductVst2Main, &error);
    mController = gMade;
    gMade = nullptr;
    if (!mPlugin || mController == nullptr || !mPlugin->Prepare(inRate, inMaxBlock, &error))
    {
        // error is still empty when only the controller is lacking, hence the text of its own.
        ADD_FAILURE() << (error.empty() ? "the product's VST2 wrapper cannot be made" : error);
        mPlugin.reset();
        mController = nullptr;
    }
}

} // namespace ProductTest
