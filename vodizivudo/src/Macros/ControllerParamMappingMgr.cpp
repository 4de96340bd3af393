// The manager's host over the plug-in controller, and its installation.

#include "vodizivudo/src/Macros/ControllerParamMappingMgr.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/ControllerServices.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

namespace Corvane::VodizivUdo
{
namespace
{
// Answers the mapping manager's questions from the plug-in controller and passes its writes, edit
// gestures and undo steps on to it. It keeps no state besides the controller reference, so every
// answer is as current as the controller's own, and the controller must outlive it.
class ControllerMappingHost : public IMappingHost
{
public:
    explicit ControllerMappingHost(BaseController& inController) : mController(inController) {}

    const ParameterDescriptors* GetInstrumentDescriptors(int32_t inInstrumentId) const override
    {
        // Zero and negative ids mean no instrument here. The test comes before the cast, which
        // would turn -1 into a huge unsigned id.
        return inInstrumentId > 0 ? InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(inInstrumentId))
                                  : nullptr;
    }
    int32_t GetSlotInstrumentId(uint32_t inSlot) const override { return mController.GetSlotInstrumentId(inSlot); }
    const ParamDescriptor* GetDescriptor(uint32_t inId) const override
    {
        // The parameter's existence in bank 0 is checked before its descriptor is asked for, so an
        // unknown id gives null.
        return mController.GetParameterInBank(inId, 0) != nullptr ? mController.GetSlotParamDescriptor(inId) : nullptr;
    }
    ParamValue GetValue(uint32_t inId) const override
    {
        // An unknown id reads as 0.0, which looks the same as a real value of zero. GetDescriptor
        // tells the two apart.
        return mController.GetParameterInBank(inId, 0) != nullptr ? mController.GetParamCurrentValue(inId)
                                                                    : ParamValue(0.0f);
    }
    void WriteValue(int32_t inOrigin, uint32_t inId, const ParamValue& inValue) override
    {
        mController.ForceParamValue(inOrigin, inId, inValue);
    }
    // A gesture is opened and closed under the same origin, so each BeginEdit needs an EndEdit
    // with the same id.
    void BeginEdit(uint32_t inId) override { mController.BeginEdit(ParamMappingMgr::kOriginGesture, inId); }
    void EndEdit(uint32_t inId) override { mController.EndEdit(ParamMappingMgr::kOriginGesture, inId); }
    // True while any parameter is being edited, not just one whose gesture was begun through this
    // host.
    bool IsEditing() const override { return mController.GetEditedParamId() != kNoParamId; }
    bool Listen(uint32_t inId, IParamListener& inListener) override
    {
        if (mController.GetParameterInBank(inId, 0) == nullptr)
            return false;
        // The downcast is unchecked: the listener passed in must be a ParamMappingMgr, as it is
        // when the manager registers itself. Going through that type is what reaches its
        // IParamAction base.
        mController.AttachParamAction(inId, static_cast<IParamAction*>(&static_cast<ParamMappingMgr&>(inListener)));
        return true;
    }
    void BeginUndoStep(const std::string& inName) override { mController.GetUndoSystem().BeginNamedTransaction(inName, 1); }
    void EndUndoStep() override { mController.GetUndoSystem().EndTransaction(false); }
    void AddUndoableChange(std::function<void()> inRedo, std::function<void()> inUndo, const std::string& inLabel) override
    {
        // The undo system takes functions that return a result. The manager's functions return
        // nothing, so the wrappers always report true. Both are moved into the change, which may
        // run them long after this call.
        mController.GetUndoSystem().AddFunctionChange([redo = std::move(inRedo)] { redo(); return true; },
                                                      [undo = std::move(inUndo)] { undo(); return true; }, inLabel);
    }
    bool IsUndoReplaying() const override { return mController.GetUndoSystem().IsApplying(); }
    std::optional<uint32_t> FindReservedParam(const std::string& inName) const override
    {
        return mController.GetParamIdFromName(inName, 0);
    }
    void SetDisplayedName(uint32_t inId, const std::string& inText) override
    {
        // The host is told of a new title only when the title changes.
        const BaseParameter* param = mController.FindParameter(inId);
        if (param == nullptr)
            return;
        const ParamDescriptor& descriptor = param->GetDescriptor();
        // The parameter's own name is its display name, or its plain name when that is empty. An
        // empty inText asks for this name back, so it is compared with the current title: a
        // parameter already titled "Cutoff" by its descriptor causes no call when the text is
        // cleared.
        const std::string& own = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
        if (param->GetName() != (inText.empty() ? own : inText))
            mController.SetParamTitle(inId, inText);
    }
    std::optional<PresetVersion> GetEditedPresetVersion() const override
    {
        JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager();
        if (presets == nullptr)
            return std::nullopt;
        const JuceCorvaneLib::PresetDataId& id = presets->GetCurrentPreset().mId;
        return PresetVersion{id.mMode == JuceCorvaneLib::eMode_Multi, id.GetFirstMultiFlag(), id.mQvoVersionLast,
                             id.mInstrumentPart1, id.mInstrumentPart2};
    }
    bool IsStarting() const override { return !mController.IsControllerInitialised(); }
    const JuceCorvaneLib::PresetData* GetEditedPreset() const override
    {
        JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager();
        // Points at the preset manager's own current preset, which the caller does not own. Null
        // when there is no preset manager.
        return presets != nullptr ? &presets->GetCurrentPreset() : nullptr;
    }
    bool RestoresEditedSlot() const override
    {
        JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager();
        return presets != nullptr && presets->RestoresEditedSlot();
    }
    bool IsApplyingState() const override { return mController.IsApplyingState(); }
    bool KeepsHardwareValues() const override
    {
        // Both output managers must exist and the controller must have finished initialising;
        // KeepHardwareValue by itself checks only for the hardware manager.
        return mController.GetOutputMidiManager() != nullptr && mController.GetOutputHWManager() != nullptr &&
               mController.IsControllerInitialised();
    }
    void SetEditedPart(uint32_t inPart) override
    {
        if (JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager())
            presets->SetCurrentPart(int32_t(inPart));
    }
    void KeepHardwareValue(uint32_t inSource, float inValue) override
    {
        if (IOutputHWManager* hardware = mController.GetOutputHWManager())
            hardware->KeepSourceValue(inSource, inValue);
    }
    std::optional<bool> AskBrowserToSelectSlot(uint32_t inCurrent, uint32_t inRequested) override
    {
        JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager();
        if (presets == nullptr)
            return std::nullopt;
        JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*presets);
        // Three answers are possible: no value without a preset manager, false when there is no
        // browser or it declines the slot, and true when it accepts.
        return browser != nullptr && browser->SelectSlotFromHardware(inCurrent, inRequested);
    }
    void MarkPresetModified() override
    {
        if (JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager())
            presets->MarkPresetModified(~0u, 0, -1);
    }

    BaseController& mController;
};

// Holds the host in a base class because bases are constructed before members. ParamMappingMgr
// receives a reference to the host in its constructor, so the host has to exist by then; it is
// also destroyed after the manager.
struct HostHolder
{
    explicit HostHolder(BaseController& inController) : mHostImpl(inController) {}
    ControllerMappingHost mHostImpl;
};

// The manager as the controller uses it, together with its host and its preset listener.
// HostHolder must stay the first base: bases are built in the order listed here, whatever the
// order of the constructor's initialisers.
class ControllerParamMappingMgr : private HostHolder,
                                  public ParamMappingMgr,
                                  public JuceCorvaneLib::IPresetManager::IListener
{
public:
    explicit ControllerParamMappingMgr(BaseController& inController)
        : HostHolder(inController), ParamMappingMgr(mHostImpl)
    {
    }
    ~ControllerParamMappingMgr() override
    {
        // Removed only if it was added, which a manager whose Init never succeeded has not done.
        // This happens while the object is still whole, before its bases are destroyed.
        if (mListening)
            mHostImpl.mController.RemovePresetListener(this);
    }

    bool AcceptsSlotInstrument(uint32_t inSlot, int32_t inInstrumentId) override
    {
        // Only slot 0 initialises the mappings; an instrument in another slot is accepted without
        // any work.
        if (inSlot != 0)
            return true;
        try
        {
            // Runs before the listener is added, so preset changes do not reach a manager that has
            // never been initialised. A std::exception thrown here is logged and becomes a refusal
            // of the instrument.
            Init(inInstrumentId, Resources::GetInstance()->GetResourcesFolder());
        }
        catch (const std::exception& error)
        {
            CLOG("parameters", 4, "[ParamMappingMgr] ", error.what());
            return false;
        }
        // Init runs again for each instrument offered to slot 0, but the listener is added once,
        // so a preset change does not reload the slots twice.
        if (!mListening)
            mHostImpl.mController.AddPresetListener(this);
        mListening = true;
        return true;
    }
    // A load or a state reloads the slots itself once its values are in; the edited preset
    // changed otherwise (saved, converted, put back by an undo) keeps what the slots store.
    void OnCurrentPresetChanged() override
    {
        if (!mHostImpl.mController.IsLoadingPreset())
            ReloadStoredSlots();
    }

private:
    // Set by the first successful Init and kept until destruction, even if a later Init fails.
    bool mListening = false;
};
} // namespace

void InstallParamMappingManager()
{
    // Registers only the way to make a manager; none is built here. Each call of the factory
    // returns a new manager bound to the controller given, owned by the caller and holding a
    // reference to that controller.
    GetControllerServiceFactories().mParamMappingMgr =
        [](BaseController& inController) -> std::unique_ptr<IParamMappingManager> {
        return std::make_unique<ControllerParamMappingMgr>(inController);
    };
}

} // namespace Corvane::VodizivUdo
