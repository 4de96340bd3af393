// What the panel shows after a preset load, on a private X server with the X server's pointer and
// keys: with the master's and the arpeggiator's locks on, the values under their knobs and the
// arpeggiator's order show what the engine plays, the values the locks kept, whichever way a preset
// loads (the preset bar's arrows, a program change, the console, the browser, undo and redo, the
// host restoring a state); with the locks off, the values each preset brings.

#include "BoundElements.h"
#include "PanelInProcess.h"
#include "PanelMenus.h"
#include "tests/common/OwnSocketFolder.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"
#include "vodizivudo/src/Remote/RemoteController.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unistd.h>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
namespace JCL = Corvane::JuceCorvaneLib;

namespace
{
constexpr int32_t kPanelLoadedValuesBlock = 256;

// A control of the panel and the parameter whose value it shows.
struct ShownValue
{
    const char* mTitle;
    const char* mParam;
};
// The values under two knobs (one of each lock) and a choice of the arpeggiator's lock.
const ShownValue kPanelLoadedValuesShown[] = {
    {"Master Volume Value", "MasterVolume"},
    {"Arp Swing Value", "ArpSeq_Swing"},
    {"Arp Order", "ArpSeq_ArpMode"},
};

class PanelLoadedValues : public ProductTest::PanelInProcess
{
protected:
    void SetUp() override
    {
        ProductTest::PanelInProcess::SetUp();
        // The preset bar and program changes step through the browser's list, filled in the
        // background at start-up.
        mBrowser = dynamic_cast<JCL::PresetBrowserController*>(&Manager().GetPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                mProduct.Play(1, kPanelLoadedValuesBlock);
                return !mBrowser->IsDatabaseBusy();
            },
            30s));
    }

    JCL::PresetManager& Manager() { return *mProduct.mController->GetPresetManager(); }
    Steinberg::Vst::IEditController& Host() { return *mProduct.mPlugin->GetController(); }
    std::string Current() { return Manager().GetCurrentPreset().mId.mName; }
    std::string Text(const std::string& inTitle)
    {
        auto* control = dynamic_cast<JCL::DeclarativeUI::SmartComponent*>(Find(inTitle));
        return control != nullptr ? control->GetText() : std::string();
    }
    // Plays blocks until a load has ended whose preset is another than inBefore.
    bool LoadedAfter(const std::string& inBefore)
    {
        return UiSession::RunUntil(
            [&] {
                mProduct.Play(1, kPanelLoadedValuesBlock);
                return Current() != inBefore && !Manager().IsRequestInProgress();
            },
            20s);
    }
    // What the control shows against what the engine plays: a value under a knob reads the
    // engine's value to its last digit; a choice names the engine's item as the host does. Empty
    // when they agree.
    std::string Disagreement(const ShownValue& inShown)
    {
        auto* control = dynamic_cast<JCL::DeclarativeUI::SmartComponent*>(Find(inShown.mTitle));
        if (control == nullptr)
            return std::string(inShown.mTitle) + " is not on the panel";
        const uint32_t id = Id(inShown.mParam);
        const float played = mProduct.EngineValue(inShown.mParam);
        const std::string text = control->GetText();
        Steinberg::Vst::String128 hostText{};
        Host().getParamStringByValue(id, played, hostText);
        const std::string playedText = Steinberg::Vst::StringConvert::convert(hostText, 128);
        const double plain = Host().normalizedParamToPlain(id, played);
        const bool agree = dynamic_cast<JCL::TextSlider*>(control) != nullptr
                               ? std::abs(std::strtod(text.c_str(), nullptr) - plain) < 0.006
                               : text == playedText;
        if (agree)
            return {};
        return std::string(inShown.mTitle) + " shows '" + text + "' while the engine plays " + playedText;
    }
    // Every watched control once they all show what the engine plays (they take a change at once
    // or at their next paint): what disagrees.
    std::string ShownAgainstPlayed()
    {
        std::string disagreements;
        UiSession::RunUntil(
            [&] {
                mProduct.Play(1, kPanelLoadedValuesBlock);
                disagreements.clear();
                for (const ShownValue& shown : kPanelLoadedValuesShown)
                    if (const std::string disagreement = Disagreement(shown); !disagreement.empty())
                        disagreements += disagreement + "\n";
                return disagreements.empty();
            },
            20s);
        return disagreements;
    }
    // A click on the knob and a typed value with Return.
    void Type(const std::string& inKnob, const std::string& inTyped)
    {
        auto* value = dynamic_cast<JCL::TextSlider*>(Find(inKnob + " Value"));
        ASSERT_NE(value, nullptr) << inKnob;
        Click(inKnob);
        ASSERT_TRUE(
            UiSession::RunUntil([&] { return value->mHasKeyboardFocus && value->hasKeyboardFocus(true); }, 20s));
        ASSERT_TRUE(XdoTool({"type", "--", inTyped}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return value->GetEditor().getText() == juce::String(inTyped); }, 20s))
            << value->GetEditor().getText();
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !value->mIsEditing; }, 20s));
    }
    // A click on a lock's switch, until the controller has it in the state asked.
    void SwitchLock(const std::string& inSwitch, const std::string& inLock, bool inOn)
    {
        Click(inSwitch);
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                mProduct.Play(1, kPanelLoadedValuesBlock);
                return (mProduct.mController->GetParamValue(Id(inLock)) > 0.5f) == inOn;
            },
            20s))
            << inSwitch;
    }
    // The host's parameter of program changes on the first channel.
    Steinberg::Vst::ParamID ProgramChange()
    {
        for (Steinberg::int32 i = 0; i < Host().getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            Host().getParameterInfo(i, info);
            if (Steinberg::Vst::StringConvert::convert(info.title).rfind("VST_ProgramChange_", 0) == 0)
                return info.id;
        }
        ADD_FAILURE() << "no program change parameter";
        return Steinberg::Vst::kNoParamId;
    }

    JCL::PresetBrowserController* mBrowser = nullptr;
};

} // namespace

TEST_F(PanelLoadedValues, TheLockedValuesShowWhatTheEnginePlaysWhicheverWayAPresetLoads)
{
    JCL::PresetToLoadInfo request;
    request.mPath = ProductTest::FactoryPresetPath("Acid Bass");
    request.mAsync = 1;
    const std::string initial = Current();
    Manager().RequestLoad(request);
    ASSERT_TRUE(LoadedAfter(initial));
    ASSERT_EQ(Current(), "Acid Bass");
    EXPECT_EQ(ShownAgainstPlayed(), "");

    // The musician's values, then both locks on.
    Type("Master Volume", "0");
    Type("Arp Swing", "60");
    Click("Arp Order");
    ProductTest::ChooseMenuItemByText("Down");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Text("Arp Order") == "Down"; }, 20s)) << Text("Arp Order");
    EXPECT_EQ(ShownAgainstPlayed(), "");
    SwitchLock("Master Volume Lock", "MasterVolumeLock", true);
    SwitchLock("Arp Lock", "ArpLock", true);
    const float volume = mProduct.EngineValue("MasterVolume"), swing = mProduct.EngineValue("ArpSeq_Swing"),
                order = mProduct.EngineValue("ArpSeq_ArpMode");
    ASSERT_EQ(Text("Master Volume Value"), "0.00 dB");

    Corvane::Test::OwnSocketFolder folder("lumo-panel-console");
    Corvane::VodizivUdo::RemoteController console(mProduct.mController,
                                                  "panel loaded values " + std::to_string(::getpid()));
    auto& undo = mProduct.mController->GetUndoSystem();
    std::vector<uint8_t> state;
    const struct
    {
        const char* mWay;
        std::function<void()> mLoad;
        bool mLoadsAnother = true;   // false: the load waits for itself
    } ways[] = {
        {"the preset bar's Next", [&] { Click("Toolbar_Preset_Next"); }},
        {"the preset bar's Next again", [&] { Click("Toolbar_Preset_Next"); }},
        {"the preset bar's Next a third time", [&] { Click("Toolbar_Preset_Next"); }},
        {"the preset bar's Previous", [&] { Click("Toolbar_Preset_Previous"); }},
        {"a program change", [&] { Host().setParamNormalized(ProgramChange(), 20.0 / 127.0); }},
        {"the console", [&] { console.ExecuteCommand("load \"Bell Tower\""); }},
        {"the browser's next row", [&] { mBrowser->SelectNextPreset(true); }},
        {"undo", [&] { Click("Undo"); }},
        {"redo", [&] { Click("Redo"); }},
        {"the host restoring a state saved before a load",
         [&] {
             const std::string saved = Current();
             ASSERT_TRUE(mProduct.mPlugin->GetState(state));
             Click("Toolbar_Preset_Next");
             ASSERT_TRUE(LoadedAfter(saved));
             ASSERT_TRUE(mProduct.mPlugin->SetState(state));
             ASSERT_TRUE(UiSession::RunUntil(
                 [&] {
                     mProduct.Play(1, kPanelLoadedValuesBlock);
                     return Current() == saved && !Manager().IsRequestInProgress();
                 },
                 20s));
         },
         false},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.mWay);
        // Each load is a step of the history of its own, which undo and redo take back and again.
        ASSERT_TRUE(ProductTest::UndoHistoryOpen(undo));
        const std::string before = Current();
        way.mLoad();
        if (way.mLoadsAnother)
            ASSERT_TRUE(LoadedAfter(before)) << "nothing loaded";
        EXPECT_EQ(ShownAgainstPlayed(), "") << Current();
        EXPECT_EQ(mProduct.EngineValue("MasterVolume"), volume);
        EXPECT_EQ(mProduct.EngineValue("ArpSeq_Swing"), swing);
        EXPECT_EQ(mProduct.EngineValue("ArpSeq_ArpMode"), order);
    }

    // The locks off: each load brings its preset's values.
    SwitchLock("Master Volume Lock", "MasterVolumeLock", false);
    SwitchLock("Arp Lock", "ArpLock", false);
    for (int step = 0; step < 2; ++step)
    {
        const std::string before = Current();
        Click("Toolbar_Preset_Next");
        ASSERT_TRUE(LoadedAfter(before));
        EXPECT_EQ(ShownAgainstPlayed(), "") << Current();
    }
}
