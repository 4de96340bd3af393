// The product's panel as the bundle ships it, built by the product's builder over the product's
// controller on a private X server: what a parameter chooses to show. A slot whose effect is the
// compressor shows the compressor screen beside it; an envelope shows the editor of its mode
// (eight stages, ADSR, or a note for the multi-point mode) and its mode tabs, clicked with the X
// server's pointer, write the mode; the buttons over a line's right envelope show its DCW or its
// pitch envelope.

#include "PanelInProcess.h"

#include "lumo/src/controller/gui/CompressorScreen.h"
#include "lumo/src/controller/gui/LumoMultiSegmentEnvelope.h"

#include <gtest/gtest.h>

#include <chrono>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PanelSwitchedViews : public ProductTest::PanelInProcess
{
protected:
    // The host sets a discrete parameter to its item.
    void SetItem(const std::string& inName, int inItem, int inItems)
    {
        ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id(inName), double(inItem) / (inItems - 1)),
                  Steinberg::kResultOk);
    }
};

} // namespace

TEST_F(PanelSwitchedViews, ACompressorScreenShowsBesideEachSlotThatHoldsTheCompressor)
{
    constexpr int kTypes = 10, kCompressor = 8, kDelay = 2;
    const std::vector<std::string> screens = {"FX 1 Compressor", "FX 2 Compressor", "FX 3 Compressor", "FX 4 Compressor"};
    for (int slot = 1; slot <= 4; ++slot)
    {
        auto* screen = dynamic_cast<Corvane::JuceCorvaneLib::Lumo::CompressorScreen*>(Find(screens[size_t(slot - 1)]));
        ASSERT_NE(screen, nullptr) << "slot " << slot;
        const std::string prefix = "FX" + std::to_string(slot) + "_Compressor_";
        EXPECT_EQ(screen->GetParamIdFromIdx(0), Id(prefix + "Threshold"));
        EXPECT_EQ(screen->GetParamIdFromIdx(2), Id(prefix + "Ratio"));
        EXPECT_EQ(screen->GetParamIdFromIdx(4), Id(prefix + "Makeup"));
    }
    EXPECT_EQ(Shown(screens, {}), std::vector<std::string>{});
    SetItem("FX2_ModuleType", kCompressor, kTypes);
    EXPECT_EQ(Shown(screens, {"FX 2 Compressor"}), std::vector<std::string>{"FX 2 Compressor"});
    SetItem("FX4_ModuleType", kCompressor, kTypes);
    SetItem("FX2_ModuleType", kDelay, kTypes);
    EXPECT_EQ(Shown(screens, {"FX 4 Compressor"}), std::vector<std::string>{"FX 4 Compressor"});
    SetItem("FX1_ModuleType", kCompressor, kTypes);
    SetItem("FX4_ModuleType", 0, kTypes);
    EXPECT_EQ(Shown(screens, {"FX 1 Compressor"}), std::vector<std::string>{"FX 1 Compressor"});
}

TEST_F(PanelSwitchedViews, AnEnvelopeShowsTheEditorOfItsModeAndItsTabsChooseTheMode)
{
    constexpr int kModes = 3;
    const struct
    {
        std::string mEnvelope;   // as the panel titles it
        std::string mMode;       // the mode parameter
        std::string mFirstRate;  // the stage editor's first parameter
    } envelopes[] = {
        {"Line 1 Amp", "Osc1_AMPEGMode", "Osc1_MSEGAMPStage1_Rate"},
        {"Line 1 DCW", "Osc1_DCWEGMode", "Osc1_MSEGDCWStage1_Rate"},
        {"Line 2 Amp", "Osc2_AMPEGMode", "Osc2_MSEGAMPStage1_Rate"},
        {"Line 2 DCW", "Osc2_DCWEGMode", "Osc2_MSEGDCWStage1_Rate"},
        {"Line 1 Pitch", "Osc1_PitchEGMode", "Osc1_MSEGPitchStage1_Rate"},
        {"Line 2 Pitch", "Osc2_PitchEGMode", "Osc2_MSEGPitchStage1_Rate"},
    };
    for (const auto& e : envelopes)
    {
        SCOPED_TRACE(e.mEnvelope);
        const std::vector<std::string> editors = {e.mEnvelope + " Stages", e.mEnvelope + " Envelope",
                                                  e.mEnvelope + " Multi Point"};
        auto* stages = dynamic_cast<Corvane::Lumo::LumoMultiSegmentEnvelope*>(Find(editors[0]));
        ASSERT_NE(stages, nullptr);
        EXPECT_EQ(stages->GetParamIdFromIdx(0), Id(e.mFirstRate));
        // The default sound's envelopes are ADSR.
        EXPECT_EQ(Shown(editors, {editors[1]}), std::vector<std::string>{editors[1]});
        for (int mode : {0, 2, 1})
        {
            SetItem(e.mMode, mode, kModes);
            EXPECT_EQ(Shown(editors, {editors[size_t(mode)]}), std::vector<std::string>{editors[size_t(mode)]})
                << "mode " << mode;
        }
    }

    // Clicks with the X server's pointer: a Stages tab is one edit of the mode and shows the stage
    // editor; the buttons over the right envelope choose the DCW or the pitch envelope.
    const auto modeIsStages = [&](const std::string& inMode) {
        return UiSession::RunUntil(
            [&] { return mProduct.mPlugin->GetController()->getParamNormalized(Id(inMode)) == 0.0; }, 20s);
    };
    const std::vector<std::string> panels = {"Line 2 DCW Env Panel", "Line 2 Pitch Env Panel"};
    EXPECT_EQ(Shown(panels, {panels[0]}), std::vector<std::string>{panels[0]});
    Click("Line 2 DCW Env Stages");
    EXPECT_TRUE(modeIsStages("Osc2_DCWEGMode"));
    EXPECT_EQ(Shown({"Line 2 DCW Stages", "Line 2 DCW Envelope"}, {"Line 2 DCW Stages"}),
              std::vector<std::string>{"Line 2 DCW Stages"});
    SetItem("Osc2_PitchEGMode", 1, kModes);
    Click("Line 2 Env Pitch");
    EXPECT_EQ(Shown(panels, {panels[1]}), std::vector<std::string>{panels[1]});
    Click("Line 2 Pitch Env Stages");
    EXPECT_TRUE(modeIsStages("Osc2_PitchEGMode"));
    EXPECT_EQ(Shown({"Line 2 Pitch Stages", "Line 2 Pitch Envelope"}, {"Line 2 Pitch Stages"}),
              std::vector<std::string>{"Line 2 Pitch Stages"});
    Click("Line 2 Env DCW");
    EXPECT_EQ(Shown(panels, {panels[0]}), std::vector<std::string>{panels[0]});
}
