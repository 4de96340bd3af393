// The product's panel as the bundle ships it, against the factory bank the bundle carries: every
// parameter a factory preset sets away from its default has a control of the panel bound to it
// (on the panel or on a page one click away), or stands on the short list below with its reason.

#include "PanelInProcess.h"

#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace
{

using Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled;

// Parameters presets set that the panel leaves without a control of their own, each with why.
const std::map<std::string, std::string> kWithoutControl = {
    {"LineMode", "the line switches and \"Copy of line 1\" write it (line manager)"},
    {"Osc1_AMPEGMode", "the envelope's Stages, ADSR and Multi tabs write it"},
    {"Osc1_DCWEGMode", "the envelope's Stages, ADSR and Multi tabs write it"},
    {"ArpSeq_OctaveDev1", "the arpeggiator draws it (Redraw on the step page); a preset sets where it starts"},
    {"ArpSeq_VelocityDev1", "the arpeggiator draws it (Redraw on the step page); a preset sets where it starts"},
    {"NoiseGenerator_NoiseColor", "no control yet: White Noise Wash sets white noise, the winds a lighter breath than the default brown"},
    {"SampleAndHold_KeyRetrig", "no control yet: Sample Hold Blips takes a new value on every note of its arpeggio"},
    {"SampleAndHold_UseWhiteNoise", "no control yet: the rain, the wind and the blips draw white noise instead of line 1's output"},
    // The voices drive the output stage as hot as it allows; an overdrive or a bit crusher after it
    // takes its input back by as much, so that it bites as it did on the quieter voice.
    {"FX1_TS808_InGainCompensated", "no control yet: the overdriven presets trim the hotter voice back at the overdrive's input"},
    {"FX1_BitCrusher_InGainCompensated", "no control yet: the crushed presets trim the hotter voice back at the bit crusher's input"},
    // Every preset's fourth slot is a limiter (docs/factory-bank.md): its compressor page
    // shows threshold, ratio, attack, release and gains; these shape the limiter only.
    {"FX4_Compressor_KneeWidth", "the struck presets' limiter: a soft knee, not on the compressor page"},
    {"FX4_Compressor_LookaheadEnable", "the struck presets' limiter looks ahead, not on the compressor page"},
    {"FX4_Compressor_LookaheadTimeMs", "the struck presets' limiter looks 3 ms ahead, not on the compressor page"},
    {"FX4_Compressor_StereoMode", "the struck presets' limiter links its channels, not on the compressor page"},
};

// Filter parameters of the effect slots' core, which the slot's own filter parameters drive.
bool IsFilterCore(const std::string& inName)
{
    return inName.rfind("FX", 0) == 0 && inName.find("_MultiModeFilter_MultiModeFilter_") != std::string::npos;
}

class PanelCoverage : public ProductTest::PanelInProcess
{
protected:
    // The names of the parameters bound to a component of the panel.
    std::set<std::string> BoundNames()
    {
        std::set<std::string> names;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (auto* controlled = dynamic_cast<IViewControlled*>(&inComponent))
                for (const auto& entry : controlled->GetEntries())
                    names.insert(mProduct.mController->GetParamName(entry.mParamId));
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(mRoot);
        // The LFO view edits the LFO its tabs choose.
        if (auto* selector = dynamic_cast<Corvane::JuceCorvaneLib::ParamBlockSelector*>(mBuilder.GetAction("LFO View Selector")))
            for (const uint32_t id : selector->GetReachableParamIds())
                names.insert(mProduct.mController->GetParamName(id));
        return names;
    }
};

} // namespace

TEST_F(PanelCoverage, EveryParameterAFactoryPresetSetsHasAControlOrAReason)
{
    const std::set<std::string> bound = BoundNames();
    const std::string folder = ProductTest::FactoryPresetPath("");
    std::map<std::string, std::set<std::string>> missing;   // parameter -> presets
    size_t presets = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        Corvane::JuceCorvaneLib::PresetData preset;
        ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(file.path().string(), preset, 0)) << file.path();
        ++presets;
        for (const auto& [name, value] : preset.mValues)
        {
            float fallback = 0.0f;
            ASSERT_TRUE(mProduct.mController->IsSavedInPreset(name, &fallback,
                                                               Corvane::VodizivUdo::BaseController::kInstrumentId))
                << name;
            if (std::fabs(value - fallback) < 1e-6f || bound.count(name) != 0 || IsFilterCore(name))
                continue;
            missing[name].insert(preset.mId.mName);
        }
    }
    EXPECT_GE(presets, 60u);
    for (const auto& [name, names] : missing)
        if (kWithoutControl.count(name) == 0)
            ADD_FAILURE() << name << " is set by " << names.size() << " presets (" << *names.begin()
                          << " …) and has no control";
    // The list holds only what presets set and the panel leaves out.
    for (const auto& [name, reason] : kWithoutControl)
    {
        EXPECT_EQ(bound.count(name), 0u) << name << " has a control now: take it off the list";
        EXPECT_EQ(missing.count(name), 1u) << name << " is set by no preset: take it off the list";
    }
}
