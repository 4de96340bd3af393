#pragma once
// The editor's parameter controllers: one widget parameter bound to the plug-in controller
// through its parameter manager. The controller registers with the manager for its id, passes the
// changes made by anyone else to its widget (ParameterValueChanged; ParameterValueReceived with
// the value for origin 6), writes the widget's values with its own change source, so that the
// host hears them as edits and the undo history records them, and brackets a gesture with the
// manager's begin and end of edit. Parameter objects are looked up at every read: a committed
// preset load exchanges them. The widget's MIDI-learn state follows the controller's learn mode,
// learn selection and assignments.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "vodizivudo/src/GUI/MidiLearnFollower.h"
#include "vodizivudo/src/VST3/GuiParamController.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

namespace Corvane::VodizivUdo
{

class VuvorGuiParamController : public GuiParamController, public JuceCorvaneLib::DeclarativeUI::IParameterController
{
public:
    VuvorGuiParamController(IParamManager* inManager, uint32_t inParamId,
                            JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener);

    uint32_t GetParamId() const override { return GuiParamController::GetParamId(); }
    float GetValue() const override;
    bool IsDiscrete() const override;
    int32_t GetDiscreteValueCount() const override;
    float GetDefaultValue() const override;
    int32_t GetIntAttribute() const override;
    std::string GetName() const override;
    std::string GetDisplayName() const override;
    std::string GetValueText() const override;
    std::string GetValueTextOf(float inNormalised) const override;
    // From the descriptor: a macro's own control, a mappable parameter, a transfer target.
    bool ShowsMapAssignMode() const override;
    bool IsMapAssignable() const override;
    bool IsTransferAssignable() const override;
    const std::string& GetDescription() const override;
    const std::vector<std::string>& GetValueNames() const override;
    std::string GetUnit() const override;
    uint32_t GetDataSize() const override;
    JuceCorvaneLib::DeclarativeUI::DataBlock GetData() const override;
    // A sample path's data: its text.
    bool IsTextData() const override;
    bool IsMidiAssignable() const override;
    bool IsMidiLearnModeOn() const override;
    bool IsSelectedForMidiAssignment() const override;
    void SelectForAssignment(bool inUnselect, bool inNotify) override;
    void SetData(const JuceCorvaneLib::DeclarativeUI::DataBlock& inData, bool inNotify) override;
    void SetValue(bool inNotify, float inValue) override;
    void BeginGesture() override;
    void EndGesture() override;
    float ToPlain(float inNormalised) const override;
    float ToNormalised(float inPlain) const override;
    MappingTools::MappingVariant GetMapping() const override;
    bool PassesFlagMaskTest() const override;
    bool GetOptionBit() const override;
    bool IsLoadingPreset() const override;

    void OnParamChanged(const ParamValue& inValue) override;
    void OnParamChangedFromSource6(const ParamValue& inValue) override;

protected:
    // The widget's MIDI-learn state follows the controller's learn from its first link on.
    void MidiAssignableLinked() override;

private:
    void NotifyListener();

    JuceCorvaneLib::DeclarativeUI::IViewControlled* mListener;   // null: none to tell
    MidiLearnFollower mLearnFollower;
};

// The controller's undo history as widgets group their edits: a named transaction is a group of
// the history, ended so that the next change starts a step of its own.
class UndoSystemTransactions : public JuceCorvaneLib::DeclarativeUI::IUndoTransactions
{
public:
    explicit UndoSystemTransactions(UndoSystem& inUndo) : mUndo(inUndo) {}
    bool IsTransactionOpen() const override { return mUndo.IsGroupOpen(); }
    void BeginTransaction(const std::string& inName, bool inReverse) override
    {
        mUndo.BeginNamedTransaction(inName, inReverse ? 1 : 0);
    }
    void SetReverseUndo(bool inReverse) override { mUndo.SetUndoOrder(inReverse ? 1 : 0); }
    void EndTransaction() override { mUndo.EndTransaction(false); }
    void AddFunctionChange(std::function<bool()> inRedo, std::function<bool()> inUndo,
                           const std::string& inName) override
    {
        mUndo.AddFunctionChange(std::move(inRedo), std::move(inUndo), inName);
    }
    bool IsRecording() const override { return mUndo.IsRecordingEnabled(); }
    void SetRecording(bool inRecording) override { mUndo.SetRecordingEnabled(inRecording); }
    bool IsApplyingChange() const override { return mUndo.IsApplying(); }

private:
    UndoSystem& mUndo;
};

// Makes the controllers of a view's widgets for one parameter manager (and gives its undo
// history when one is given).
class VuvorGuiParamControllerGenerator : public JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit VuvorGuiParamControllerGenerator(IParamManager* inManager, UndoSystem* inUndo = nullptr)
        : mManager(inManager)
    {
        if (inUndo != nullptr)
            mUndo = std::make_unique<UndoSystemTransactions>(*inUndo);
    }

    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController> CreateParameterController(
        uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
        JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override;
    // Controllers of this generator only; others are left as they are.
    void ReassignParameter(JuceCorvaneLib::DeclarativeUI::IParameterController& ioController,
                           uint32_t inParamId) override;
    JuceCorvaneLib::DeclarativeUI::IUndoTransactions* GetUndoTransactions() override { return mUndo.get(); }
    bool IsSettingParameter(uint32_t inParamId) override;
    std::string ParamNameOf(uint32_t inParamId) override;

private:
    IParamManager* mManager;
    std::unique_ptr<UndoSystemTransactions> mUndo;
};

} // namespace Corvane::VodizivUdo
