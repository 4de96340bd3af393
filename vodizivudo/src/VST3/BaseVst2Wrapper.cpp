/*
 * Runs the plug-in's VST3 controller inside a VST2 host by overriding parts of the SDK's
 * Vst2Wrapper. CreateVst2Effect builds the wrapper and returns its AEffect, while init connects
 * the controller's NKS notifier to the host callback and decides whether there is an editor. Later
 * vendor-specific calls go to that same notifier, which also affects how parameter units are
 * shortened. The overrides look the controller up by dynamic_cast on each call and fall back to a
 * neutral result when it is not a BaseController.
 */
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <cstring>

namespace Corvane::VodizivUdo
{

bool BaseVst2Wrapper::init()
{
    if (!Vst2Wrapper::init())
        return false;
    auto* controller = dynamic_cast<BaseController*>(getController());
    if (controller != nullptr)
        controller->GetNKSHostNotifier().SetVst2(this, getAudioMaster());
    cEffect.numPrograms = getNumPrograms();
    if (getController() != nullptr)
    {
        // An editor is assumed unless the host reports the NKS capability; then a view is created
        // just to learn whether the controller can supply one.
        bool editor = true;
        if (canHostDo(NKSHostNotifier::kCapability))
        {
            Steinberg::IPlugView* view = getController()->createView("editor");
            editor = view != nullptr;
            // createView hands over a reference, so the probe view must be released or it would
            // leak.
            if (view != nullptr)
                view->release();
        }
        if (editor)
            createEditorWrapper();
        else
            setEditor(nullptr);
    }
    char product[64] = {};
    if (AudioEffectX::getHostProductString(product))
        setHostProductString(product);
    return true;
}

void BaseVst2Wrapper::getParameterLabel(VstInt32 index, char* label)
{
    if (label == nullptr)
        return;
    label[0] = '\0';
    Steinberg::Vst::ParameterInfo info{};
    // An index beyond the parameter table gets no label: nothing may throw back into the host's
    // C dispatcher.
    if (!getInfo(index, info))
        return;
    std::string units = Steinberg::Vst::StringConvert::convert(info.units, 128);
    auto* controller = dynamic_cast<BaseController*>(getController());
    if (controller != nullptr && controller->GetNKSHostNotifier().IsNKSHost() && units.find("semitone") != std::string::npos)
        units = "semi";
    // strncpy adds no terminator when the text fills all 8 characters, so the ninth byte is set by
    // hand and label must hold at least nine. For example, "semitones" is cut to "semitone" when
    // the host is not an NKS host.
    std::strncpy(label, units.c_str(), 8);
    label[8] = '\0';
}

VstIntPtr BaseVst2Wrapper::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float)
{
    auto* controller = dynamic_cast<BaseController*>(getController());
    return controller != nullptr ? controller->GetNKSHostNotifier().HandleVendorSpecific(lArg, lArg2, ptrArg) : 0;
}

bool BaseVst2Wrapper::processorHasEditedValue(Steinberg::Vst::ParamID id) const
{
    const auto* controller = dynamic_cast<const BaseController*>(getController());
    return controller != nullptr && controller->EngineHasValueFromBlock(id);
}

AEffect* CreateVst2Effect(Steinberg::IPluginFactory* inFactory, audioMasterCallback inAudioMaster)
{
    Steinberg::TUID classId{};
    std::memcpy(classId, BaseVst2Wrapper::kProcessorClassId, sizeof(classId));
    AudioEffect* effect =
        Steinberg::Vst::Vst2Wrapper::create<BaseVst2Wrapper>(inFactory, classId, BaseVst2Wrapper::kUniqueId, inAudioMaster);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

} // namespace Corvane::VodizivUdo
