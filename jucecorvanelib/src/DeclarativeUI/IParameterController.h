#pragma once
// How a widget reaches one plug-in parameter: an IParameterController per bound parameter, made
// and rebound by an IParameterControllerGenerator (the view's builder). The widget owns its
// controllers through its IViewControlled; a controller calls the IViewControlled back when its
// parameter changes (ParameterValueChanged, or ParameterValueReceived for values of origin 6).
// Threads: the message thread.

#include "basictools/math/mapping/MappingVariant.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IViewControlled;
class MidiAssignable;
class SmartComponent;

// The bytes of a data parameter (not owned).
struct DataBlock
{
    const uint8_t* mData = nullptr;
    uint32_t mSize = 0;
};

class IParameterController
{
public:
    virtual ~IParameterController() = default;

    virtual uint32_t GetParamId() const = 0;
    // Normalised 0..1; 0 for a data parameter or a parameter that does not exist.
    virtual float GetValue() const = 0;
    virtual bool IsDiscrete() const = 0;
    // The number of value names; 0 for a continuous parameter.
    virtual int32_t GetDiscreteValueCount() const = 0;
    virtual float GetDefaultValue() const = 0;
    // The parameter's VST flags word (automation, read-only, meter, ...).
    virtual int32_t GetIntAttribute() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetDisplayName() const = 0;
    // The current value as the host shows it: item name, or the value with its unit.
    virtual std::string GetValueText() const = 0;
    // Another normalised value as the host would show it (the plain value with two decimals for
    // a controller that cannot say).
    virtual std::string GetValueTextOf(float inNormalised) const
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.2f", double(ToPlain(inNormalised)));
        return text;
    }
    virtual const std::string& GetDescription() const = 0;
    virtual const std::vector<std::string>& GetValueNames() const = 0;
    // The unit the parameter's values are given in ("ms", "cents"), also where its value names
    // leave it out; empty for none.
    virtual std::string GetUnit() const { return {}; }
    // Byte size of a data parameter; 0 for a float parameter.
    virtual uint32_t GetDataSize() const = 0;
    // The bytes of a data parameter, valid until its next change; none for a float parameter.
    virtual DataBlock GetData() const { return {}; }
    virtual bool IsMidiAssignable() const = 0;
    // The macros' map-assign mode shows on the widget (a macro's own control), the parameter can
    // be a macro's mapping target, it can receive a parameter transfer, and it is the transfer's
    // current target (false each without those modes).
    virtual bool ShowsMapAssignMode() const { return false; }
    virtual bool IsMapAssignable() const { return false; }
    virtual bool IsTransferAssignable() const { return false; }
    virtual bool IsTransferTarget() const { return false; }
    // MIDI learn as the controller has it: learn mode on, and this parameter the one chosen for
    // learning (false each without MIDI learn).
    virtual bool IsMidiLearnModeOn() const { return false; }
    virtual bool IsSelectedForMidiAssignment() const { return false; }
    // Chooses (or, with inUnselect, forgets) the parameter for MIDI learn.
    virtual void SelectForAssignment(bool inUnselect, bool inNotify) = 0;
    virtual void SetData(const DataBlock& inData, bool inNotify) = 0;
    // Writes the value; with inNotify the listener's ParameterValueChanged follows the write.
    virtual void SetValue(bool inNotify, float inValue) = 0;
    // An edit gesture (a drag, a wheel turn): the writes between the two calls reach the host as
    // one edit and the undo history as one step.
    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    // The parameter's plain value (seconds, percent ...) of a normalised value, and back; a
    // controller without a value curve answers with the value itself.
    virtual float ToPlain(float inNormalised) const { return inNormalised; }
    virtual float ToNormalised(float inPlain) const { return inPlain; }
    // The parameter's value curve with its range and display precisions (linear 0..1 for a
    // controller without one).
    virtual MappingTools::MappingVariant GetMapping() const { return {}; }
    // False for a parameter that is part of no setting: neither the state nor a preset keeps it and
    // a change of it marks nothing modified (also false for an id with no parameter).
    virtual bool PassesFlagMaskTest() const { return true; }
    // True for a parameter that only carries messages (the host's MIDI helpers) or shows an output.
    virtual bool GetOptionBit() const { return false; }
    bool IsDataParameter() const { return GetDataSize() > 0; }
    // The data block holds a text (a file path) rather than bytes.
    virtual bool IsTextData() const { return false; }
    // True while the controller applies a preset or the plug-in's state.
    virtual bool IsLoadingPreset() const { return false; }

    // The MIDI-learn state that shows this parameter's assignment (null when none).
    void SetMidiAssignable(MidiAssignable* inAssignable)
    {
        mMidiAssignable = inAssignable;
        MidiAssignableLinked();
    }
    MidiAssignable* GetMidiAssignable() const { return mMidiAssignable; }

protected:
    // A MIDI-learn state was linked or unlinked (GetMidiAssignable tells which): a controller
    // that keeps the state up to date starts following the controller's MIDI learn here.
    virtual void MidiAssignableLinked() {}

private:
    MidiAssignable* mMidiAssignable = nullptr;
};

// The controller's undo history as a widget groups several edits into one named step.
class IUndoTransactions
{
public:
    virtual ~IUndoTransactions() = default;
    virtual bool IsTransactionOpen() const = 0;
    // The changes until EndTransaction form one step of that name. inReverse: its undo takes the
    // changes back from the last to the first (the history's default), else from the first on.
    virtual void BeginTransaction(const std::string& inName, bool inReverse) = 0;
    void BeginTransaction(const std::string& inName) { BeginTransaction(inName, true); }
    // The undo order of the open step or, when none is open, of the last recorded one; nothing
    // while the history does not record.
    virtual void SetReverseUndo(bool /*inReverse*/) {}
    virtual void EndTransaction() = 0;
    // A step of its own whose redo and undo run the functions (false: try again later).
    virtual void AddFunctionChange(std::function<bool()> inRedo, std::function<bool()> inUndo,
                                   const std::string& inName) = 0;
    // Whether changes are recorded now; an action that writes many parameters as one step of its
    // own suspends the recording meanwhile.
    virtual bool IsRecording() const { return true; }
    virtual void SetRecording(bool /*inRecording*/) {}
    // True while an undo or redo is being applied.
    virtual bool IsApplyingChange() const { return false; }
};

class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;
    // A controller of the parameter whose listener is inListener; the caller owns it.
    virtual std::unique_ptr<IParameterController> CreateParameterController(uint32_t inParamId,
                                                                             SmartComponent* inComponent,
                                                                             IViewControlled* inListener) = 0;
    // Binds the controller to another parameter; -1 detaches it from any.
    virtual void ReassignParameter(IParameterController& ioController, uint32_t inParamId) = 0;
    // The parameters the generator knows, one line each (diagnostics).
    virtual std::string DescribeParameters() const { return {}; }
    // The undo history of the controller behind the parameters; null when there is none.
    virtual IUndoTransactions* GetUndoTransactions() { return nullptr; }
    // The parameter's own name, as the descriptions name it (a controller's name may be the one
    // shown to the host); generators that know the descriptors answer without making a controller.
    virtual std::string ParamNameOf(uint32_t inParamId)
    {
        const std::unique_ptr<IParameterController> controller = CreateParameterController(inParamId, nullptr, nullptr);
        return controller != nullptr ? controller->GetName() : std::string();
    }
    // Whether the parameter is part of a setting (what the A/B comparison exchanges): its
    // controller passes the flag test and carries more than messages. Generators that know the
    // descriptors answer without making a controller.
    virtual bool IsSettingParameter(uint32_t inParamId)
    {
        const std::unique_ptr<IParameterController> controller = CreateParameterController(inParamId, nullptr, nullptr);
        return controller != nullptr && controller->PassesFlagMaskTest() && !controller->GetOptionBit();
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
