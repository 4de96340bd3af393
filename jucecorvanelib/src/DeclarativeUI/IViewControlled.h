#pragma once
// IViewControlled: the mix-in that binds a widget to one or more plug-in parameters.
//
// A parameter-bound widget derives from SmartComponent and from IViewControlled. It holds one
// entry per parameter id, each with the IParameterController made by the builder's generator,
// and reads and writes values only through those controllers; the controllers call
// ParameterValueChanged back when a value changes. The "notified" entries are those a write of the
// widget goes to. Once a current entry is chosen (SwitchToParamIdx, or a rebinding from XML),
// every lookup answers for it whatever id is asked for.
//
// It is also the component's IRegisterSignalSlotListener: the parameter signals and slots are
// created only when a connection asks for them by name.
//
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SParameterAttribute;
struct SShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class ParamTooltipManager;

// One record of the parameter tooltip.
struct ParamDisplayInfo
{
    int32_t mParamId = -1;
    std::string mTitle;
    std::string mText;   // value text or description
    juce::Colour mColour;
    bool mShown = false;   // the entry the tooltip shows
    std::string mValueNumber;
    std::string mParamName;
};

class IViewControlled : public IRegisterSignalSlotListener
{
public:
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    // The colour that stands for "not set": transparent white.
    static const juce::Colour kUnsetColour;

    struct ParamControllerEntry
    {
        bool mNotified = false;
        std::unique_ptr<IParameterController> mController;
        MidiAssignable mMidiAssignable;
        uint32_t mParamId = kNoParam;
    };

    // Binds the ids at once unless the list is empty (an exception aborts the construction).
    IViewControlled(IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds,
                    SmartComponent* inComponent);
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;
    ~IViewControlled() override;

    bool onSmartComponentSignalRegistered(SmartComponent* inComponent, const std::string& inName) override;
    bool onSmartComponentSlotRegistered(SmartComponent* inComponent, const std::string& inName) override;

    // A parameter id argument of -1 asks for the default parameter (the first entry).
    virtual void ParameterValueChanged(int32_t inParamId) = 0;
    // A value of origin 6, passed instead of ParameterValueChanged.
    virtual void ParameterValueReceived(int32_t /*inParamId*/, float /*inValue*/) {}
    virtual int32_t GetParamIntAttribute(int32_t inParamId);
    virtual std::string GetParamName(int32_t inParamId);
    virtual std::string GetParamDisplayName(int32_t inParamId);
    virtual std::string GetParamValueText(int32_t inParamId);
    virtual const std::string& GetParamDescription(int32_t inParamId);
    virtual const std::vector<std::string>& GetParamValueNames(int32_t inParamId);
    // The value as std::to_string prints a float.
    virtual std::string GetParamValueAsString(int32_t inParamId);
    virtual float GetParamDefaultValue(int32_t inParamId);
    virtual bool IsParamDiscrete(int32_t inParamId);
    virtual int32_t GetParamValueCount(int32_t inParamId);
    // Of the notified entries that own a controller, in list order.
    virtual std::vector<std::string> GetNotifiedParamNames();
    virtual std::vector<std::string> GetNotifiedParamValueTexts();
    virtual std::vector<float> GetNotifiedParamValues();
    virtual std::string GetParamTooltipName(int32_t inParamId);
    virtual int32_t GetDisplayedParamId() { return -1; }
    virtual void GetParamsToDisplay(std::vector<ParamDisplayInfo>& ioInfos);
    virtual void GetParamDescriptionsToDisplay(std::vector<ParamDisplayInfo>& ioInfos);
    // Appends the bar's line of a bound parameter (its tooltip name and value text); nothing for
    // a parameter without a controller here.
    void AppendParamToDisplay(int32_t inParamId, std::vector<ParamDisplayInfo>& ioInfos);
    // Told after the id of an entry was replaced.
    virtual void ParamIdChangedAtIndex(size_t /*inIndex*/, uint32_t /*inParamId*/) {}
    virtual void SetNotifiedParamsValue(bool inNotify, float inValue);
    virtual void SetNotifiedParamsData(const DataBlock& inData, bool inNotify);
    virtual void SetParamValue(int32_t inParamId, bool inNotify, float inValue);
    virtual void SetParamData(int32_t inParamId, const DataBlock& inData, bool inNotify);
    // The text's bytes, cut or padded with zeros to the parameter's data size.
    virtual void SetParamDataFromString(int32_t inParamId, const std::string& inText, bool inNotify);
    // Index of a value name, written as index / (count - 1).
    virtual void SetParamDiscreteValue(int32_t inParamId, int32_t inIndex, bool inNotify);
    // Every entry that owns a controller, notified or not, takes its default value.
    virtual void ResetParamsToDefault(bool inNotify);

    // Edit gestures of the notified entries' parameters (a drag, a wheel turn).
    void BeginNotifiedParamsGesture();
    void EndNotifiedParamsGesture();

    // Appends one entry per id; the first bound entry starts notified. CException without a
    // generator or ids.
    void Init(const std::vector<uint32_t>& inParamIds);
    // The id of an entry; -1 (logged) outside the list.
    uint32_t GetParamIdFromIdx(int32_t inIndex) const;
    // CException when no entry owns a controller for the id.
    IParameterController* GetParameterController(int32_t inParamId) const;
    IParameterController* GetParameterControllerAtIndex(size_t inIndex) const;
    // The entry of the id, else the first entry's. CException on an empty list.
    MidiAssignable& GetMidiAssignable(int32_t inParamId);
    // The same for a widget that may have no controller (null then); -1 is the current parameter.
    MidiAssignable* FindMidiAssignable(int32_t inParamId);
    // True when the parameter's MIDI-learn state painted its overlay (MidiAssignable::
    // PaintAssignOverlay); its colour is then the current colour.
    bool PaintMidiOverlay(juce::Graphics& g, int32_t inParamId);
    void SwitchToParamIdx(int32_t inIndex);
    void SetParamNotifiedAtIdx(int32_t inIndex, int32_t inNotify);
    // CException when the parameter has no value names, or not inExpected of them.
    void CheckParamIsDiscrete(int32_t inParamId) const;
    void CheckParamValueCount(int32_t inParamId, int32_t inExpected) const;
    void ReplaceParameterController(size_t inIndex, uint32_t inParamId, bool inNotify);
    // Moves every bound id by the offset (32-bit unsigned arithmetic), then tells the changes.
    void OffsetParamIds(int32_t inOffset);
    void OffsetParamIdsPerIndex(const std::function<int32_t(size_t)>& inOffsetOfIndex);
    void NotifyParamIdsChanged();
    // Initialises the MIDI-learn state of every entry that owns a controller.
    void InitMidiAssignables(const IMidiAssignmentLookup* inLookup);

    // Reads the binding attributes of the widget's node (macro parameter, tooltip name and
    // colour) and, with inRebind and ids in the record, binds the record's ids instead of the
    // current ones, keeping the former default parameter current when it is among them.
    static void ResetParamIds(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                              SShared& ioShared, const SParameterAttribute& inAttributes,
                              IViewControlled& ioControlled, bool inRebind);
    // Hands the widget to the parameter-tooltip manager (once per component).
    static void RegisterParamTooltip(SmartComponent* inComponent, IViewControlled& ioControlled,
                                     ParamTooltipManager* inManager, const SParameterAttribute& inAttributes);

    const std::deque<ParamControllerEntry>& GetEntries() const { return mParamControllers; }
    int32_t GetCurrentParamIdx() const { return mCurrentParamIdx; }
    bool HasParameterController() const { return mHasParameterController; }
    IParameterController* GetMacroParamController() const { return mMacroParamController.get(); }
    SmartComponent* GetControlledComponent() const { return mComponent; }

    std::string mTooltipName;
    bool mTooltipEnabled = true;
    bool mTooltipPopup = false;
    bool mTooltipDescription = true;
    juce::Colour mTooltipColour = kUnsetColour;

protected:
    // Created when a connection asks for them; widgets fire them when they exist.
    std::unique_ptr<Signal<void(double)>> mParameterValueChangedSignal;
    std::unique_ptr<Signal<void(int, float)>> mParameterValueChangedWithParamIdSignal;
    std::unique_ptr<Signal<void(int)>> mDiscreteParameterValueChangedSignal;

    int32_t mCurrentParamIdx = -1;
    // A deque: each entry's MIDI-learn state stays where its controller links to it.
    std::deque<ParamControllerEntry> mParamControllers;
    std::unique_ptr<IParameterController> mMacroParamController;
    bool mHasParameterController = false;
    IParameterControllerGenerator* mParameterControllerGenerator;
    SmartComponent* mComponent;

private:
    void UpdateHasParameterController();
    void LogIndexNotFound(int64_t inIndex) const;
    void Rebind(ParamControllerEntry& ioEntry, uint32_t inParamId);
    void ForEachNotifiedController(const std::function<void(IParameterController&)>& inCall) const;
    std::string ComponentName(const char* inWithout) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
