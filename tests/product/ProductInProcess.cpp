#include "ProductInProcess.h"

#include "ProductBundle.h"
#include "basictools/Resources.h"
#include "lumo/src/controller/LumoPluginFactory.h"

#include <gtest/gtest.h>

namespace ProductTest
{

ProductInProcess::ProductInProcess(double inRate, int32_t inMaxBlock)
{
    Corvane::Resources::GetInstance()->SetResourcesFolder(ProductBundle() + "/Contents/Resources");
    Steinberg::FUnknown* instance = Corvane::Lumo::CreateLumoControllerInstance(nullptr);
    if (instance == nullptr)
    {
        ADD_FAILURE() << "the product's controller cannot be created";
        return;
    }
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
    if (!mPlugin || !mPlugin->Prepare(inRate, inMaxBlock, &error))
    {
        ADD_FAILURE() << error;
        mPlugin.reset();
        mController = nullptr;
    }
}

std::string FactoryPresetPath(const std::string& inName)
{
    return ProductBundle() + "/Contents/preset/Lumo V/Factory/Lumo V Factory/" + inName;
}

} // namespace ProductTest
