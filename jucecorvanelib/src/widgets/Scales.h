#pragma once
// Scales ("scales"): edits a musical scale, which of the twelve pitch classes C .. B belong to it
// and, with weight sliders, how often each is drawn (0 .. 5). It paints nothing itself: it keeps
// twelve note buttons of the XML inside it (named "<name>_C" .. "<name>_B") and, optionally, twelve
// bar sliders below it (depth first: the k-th found is note k's, each on a parameter of 6 values) in
// step with a 12-bit scale parameter ("user-scale-data", 4096 values, the value index is the mask,
// C = bit 0) and an optional choice of named scales ("scale-preset": the scales of "scales-to-use",
// else the choice's own value names, and then "Custom", the user scale). C always shows on. A click
// on a note writes the mask (and the choice "Custom" first when there is one); a drag from a note
// over the others paints its state onto them (without a choice).
// Differs from a weight-restoring design: a named scale's own weights are not written into the
// weight parameters (they would reach the host as edits of the user's weights, also while a preset
// loads); the sliders always show the user scale's weights.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ButtonBase;
class SoftBar;

class Scales : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlledWithParamList,
               public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::array<const char*, 12> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                               "F#", "G",  "G#", "A",  "A#", "B"};
    struct PresetScale
    {
        uint32_t mMask;
        std::array<uint8_t, 12> mWeights;   // 1 .. 6
    };

    // CException "[Scales] : ScaleData parameter has not a valid size." or "[Scales] : Scale <name>
    // does not exist".
    static Scales* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    Scales(const std::string& inName, DeclarativeUI::ParamListDescription inParams,
           const std::vector<std::string>& inScalesToUse);
    ~Scales() override;

    // Finds the note buttons and weight sliders; CException for a missing button, a count of
    // sliders other than 12 or a slider's parameter of other than 6 values.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    uint32_t GetMask() const;
    const std::array<uint8_t, 12>& GetWeights() const { return mWeights; }
    const std::vector<PresetScale>& GetPresetScales() const { return mPresetScales; }
    const std::vector<SoftBar*>& GetWeightSliders() const { return mSliders; }

private:
    int32_t NoteOf(const DeclarativeUI::SmartComponent* inComponent) const;
    int32_t SliderOf(const DeclarativeUI::SmartComponent* inComponent) const;
    bool HasPreset() const;
    int32_t ValueIndex(size_t inPosition) const;
    void ShowNotes(uint32_t inMask);
    // The mask of the note states, first the choice "Custom" with inCustom, as one undo step.
    void WriteMask(bool inCustom);
    static int32_t WeightOf(const SoftBar& inSlider);

    std::array<ButtonBase*, 12> mButtons{};
    std::vector<SoftBar*> mSliders;
    std::array<uint8_t, 12> mNotes;
    std::array<uint8_t, 12> mWeights{};
    std::vector<PresetScale> mPresetScales;
    std::vector<std::string> mPresetNames;
    bool mPaintStepOpen = false;   // a paint drag's undo step
};

} // namespace Corvane::JuceCorvaneLib
