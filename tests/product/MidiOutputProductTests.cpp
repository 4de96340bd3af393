// MIDI output to a hardware controller through the product, its ports a recording double: the
// shipped descriptions are read against the product's parameters, choosing a controller by name
// opens its port and sends its start-up messages, a parameter change sends the controller's
// message, a port that goes is reported and nothing breaks, and the blocks that queue notes for a
// controller that plays them allocate nothing and take no lock.

#include "ProductInProcess.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tests/common/LogCapture.h"
#include "tests/common/WaitFor.h"
#include "tests/midi_output/MidiOutputDoubles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/ControllerOutputMidi.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kMidiOutputProductTestsRate = 48000.0;
constexpr int32_t kMidiOutputProductTestsBlock = 256;

class ProductMidiOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = GetControllerServiceFactories();
        mRecord.mDevices = {"Midi Through Port-0", "Tastra mk3", "Pipit"};
        GetControllerServiceFactories().mOutputMidiManager = [this](BaseController& ioController) {
            return MakeControllerOutputMidiManager(ioController, std::make_unique<RecordingFactory>(mRecord));
        };
        mProduct = std::make_unique<ProductInProcess>(kMidiOutputProductTestsRate, kMidiOutputProductTestsBlock);
        ASSERT_TRUE(mProduct->mPlugin);
        mManager = dynamic_cast<OutputMidiManager*>(mProduct->mController->GetOutputMidiManager());
        ASSERT_NE(mManager, nullptr);
    }
    void TearDown() override
    {
        mProduct.reset();
        GetControllerServiceFactories() = mSaved;
    }
    // Runs the message thread's work until the port received that message.
    bool Received(const Bytes& inMessage)
    {
        return Corvane::Test::WaitFor([&] {
            mProduct->RunMessageTimers();
            const std::vector<Bytes> sent = mRecord.Sent();
            return std::find(sent.begin(), sent.end(), inMessage) != sent.end();
        });
    }
    void Choose(const std::string& inName)
    {
        mProduct->mController->SelectMidiControllerByName(inName);
        ASSERT_EQ(mManager->GetCurrentControllerName(), inName);
    }

    ControllerServiceFactories mSaved;
    PortRecord mRecord;
    std::unique_ptr<ProductInProcess> mProduct;
    OutputMidiManager* mManager = nullptr;
};
} // namespace

TEST_F(ProductMidiOutput, ChoosingAControllerOpensItsPortAndAChangeSendsItsMessage)
{
    const ControllerDescription& tastra = mManager->FindController("Tastra mk3");
    // Its knobs, lights and order encoder, its display and its soft connection.
    EXPECT_EQ(tastra.paramActions.size(), 12u);
    EXPECT_EQ(tastra.paramActions.at(*mProduct->mController->GetParamIdFromName("ArpSeq_ArpMode")).discreteValueCount, 7);
    EXPECT_EQ(mManager->FindController("Kibo 3").paramActions.size(), 8u);

    Choose("Tastra mk3");
    ASSERT_NE(mManager->GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mManager->GetOutputPortName(), "Tastra mk3");
    // Its start: the connection, then the values its knobs show, one a tick.
    EXPECT_TRUE(Received(Sysex({0x7F, 0x42, 0x00, 0x40, 0x02, 0x01})));
    const uint32_t volume = *mProduct->mController->GetParamIdFromName("MasterVolume");
    const auto volumeShown = uint8_t(StepOf(mProduct->mController->GetParamValue(volume), 128));
    EXPECT_TRUE(Received(Sysex({0x7F, 0x42, 0x02, 0x21, 0x01, 21, volumeShown})));

    mRecord.Clear();
    mProduct->mController->SetParamValue(SourceKind::kGui, volume, ParamValue(1.0f));
    EXPECT_TRUE(Received(Sysex({0x7F, 0x42, 0x02, 0x21, 0x01, 21, 127})));
    const uint32_t arp = *mProduct->mController->GetParamIdFromName("ArpSeq_ArpSeqMode");
    mProduct->mController->SetParamValue(SourceKind::kGui, arp, ParamValue(1.0f));
    EXPECT_TRUE(Received(Sysex({0x7F, 0x42, 0x02, 0x40, 0x10, 40, 127})));

    // Another controller: the first one's release goes out on its port, which then closes.
    mRecord.Clear();
    Choose("Generic MIDI Controller");
    EXPECT_TRUE(Received(Sysex({0x7F, 0x42, 0x00, 0x40, 0x02, 0x00})));
    EXPECT_EQ(mManager->GetCurrentOutputPort(), nullptr);
}

// The browser page's choice reaches the plug-in through its preset manager: the "MIDI Controller"
// choice, the port and the browser's controller name follow; a name no controller has leaves the
// choice at its first item.
TEST_F(ProductMidiOutput, AControllerChosenThroughThePresetManagerIsTheOneThePluginUses)
{
    Corvane::JuceCorvaneLib::PresetManager* presets = mProduct->mController->GetPresetManager();
    ASSERT_NE(presets, nullptr);
    const auto choice = mProduct->mController->GetReservedInternalParamId(ReservedInternal::kMidiController, 0);
    ASSERT_TRUE(choice);
    const BaseParameter* param = mProduct->mController->FindParameter(*choice);
    ASSERT_NE(param, nullptr);
    ASSERT_NE(param->GetItemNames(), nullptr);
    const std::vector<std::string>& names = *param->GetItemNames();
    const auto tastra = std::find(names.begin(), names.end(), "Tastra mk3");
    ASSERT_NE(tastra, names.end());

    presets->SendPresetNameToController("Tastra mk3");
    EXPECT_EQ(mManager->GetCurrentControllerName(), "Tastra mk3");
    EXPECT_EQ(mManager->GetOutputPortName(), "Tastra mk3");
    EXPECT_FLOAT_EQ(mProduct->mController->GetParamValue(*choice), float(tastra - names.begin()) / float(names.size() - 1));
    Corvane::JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*presets);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetMidiControllerName(), "Tastra mk3");

    presets->SendPresetNameToController("No Such Keys");
    EXPECT_FLOAT_EQ(mProduct->mController->GetParamValue(*choice), 0.0f);
    EXPECT_EQ(browser->GetMidiControllerName(), "No Such Keys");
}

TEST_F(ProductMidiOutput, TheControllerLeftIsToldSoOnlyWhenItAsksForIt)
{
    // What the screen parameter is set to, in order.
    struct Screen : IControllerParamListener
    {
        void OnParamChanged(uint32_t, const ParamValue& inValue, int32_t) override
        {
            if (!inValue.IsFloat())
            {
                const char* text = reinterpret_cast<const char*>(inValue.GetData());
                mTexts.emplace_back(text, strnlen(text, size_t(inValue.GetSize())));
            }
        }
        std::vector<std::string> mTexts;
    } screen;
    constexpr uint32_t kHardwareDisplay = 9;   // "Hardware Display" among the reserved internal parameters
    const auto display = mProduct->mController->GetReservedInternalParamId(kHardwareDisplay, 0);
    ASSERT_TRUE(display.has_value());
    // The small keyboard leaves the plug-in's screens when another controller is chosen; the
    // others have no such message.
    for (const auto& [controller, told] : {std::pair<const char*, bool>{"Kibo 3", true}, {"Tastra mk3", false}})
    {
        SCOPED_TRACE(controller);
        Choose(controller);
        mProduct->mController->AddParamListener(*display, &screen);
        Choose("Generic MIDI Controller");
        mProduct->mController->RemoveParamListener(*display, &screen);
        EXPECT_EQ(std::count(screen.mTexts.begin(), screen.mTexts.end(), "_Q"), told ? 1 : 0);
        screen.mTexts.clear();
    }
}

TEST_F(ProductMidiOutput, APortThatGoesIsReportedAndNothingBreaks)
{
    Corvane::Test::LogCapture log({"midi"}, "product-midi-output", true);
    Choose("Tastra mk3");
    ASSERT_NE(mManager->GetCurrentOutputPort(), nullptr);
    mRecord.mDevices = {"Midi Through Port-0"};
    // The device list is looked at again within a second.
    EXPECT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return mManager->GetCurrentOutputPort() == nullptr;
    }));
    EXPECT_TRUE(log.Contains("the output port Tastra mk3 of Tastra mk3 went away")) << log.All();
    mRecord.Clear();
    const uint32_t volume = *mProduct->mController->GetParamIdFromName("MasterVolume");
    mProduct->mController->SetParamValue(SourceKind::kGui, volume, ParamValue(0.2f));
    const std::vector<float> played = mProduct->Play(8, kMidiOutputProductTestsBlock, {{0, {0x90, 60, 100}}});
    EXPECT_EQ(played.size(), size_t(8 * kMidiOutputProductTestsBlock));
    EXPECT_TRUE(mRecord.Sent().empty());
}

TEST_F(ProductMidiOutput, APortThatCannotBeOpenedLeavesItsNoticeForTheEditor)
{
    mRecord.mRefuseOpen = true;
    const size_t before = mProduct->mController->GetDeferredPopupCount();
    Choose("Tastra mk3");
    EXPECT_EQ(mManager->GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mProduct->mController->GetDeferredPopupCount(), before + 1);
    // The controller without a port of its own asks for nothing.
    Choose("Generic MIDI Controller");
    EXPECT_EQ(mProduct->mController->GetDeferredPopupCount(), before + 1);
}

TEST_F(ProductMidiOutput, NotesQueuedForAControllerThatPlaysThemAllocateNothingOnTheAudioThread)
{
    Choose("Pipit");
    ASSERT_TRUE(mManager->IsActive());
    const std::vector<Corvane::Host::MidiMessage> notes = {{0, {0x90, 60, 127}}, {128, {0x80, 60, 0}}};
    std::vector<float> left(kMidiOutputProductTestsBlock), right(kMidiOutputProductTestsBlock);
    float* outputs[] = {left.data(), right.data()};
    // Whatever is set up on first use (the first note) happens outside the count.
    mProduct->Play(2, kMidiOutputProductTestsBlock, notes);
    mRecord.Clear();
    size_t allocations = 0, locks = 0;
    {
        const Corvane::Test::ScopedAllocationCounter allocationCounter;
        const Corvane::Test::ScopedLockCounter lockCounter;
        EXPECT_TRUE(mProduct->mPlugin->Process(notes, {}, outputs, kMidiOutputProductTestsBlock));
        locks = lockCounter.Count();
        allocations = allocationCounter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
        EXPECT_EQ(locks, 0u);
    EXPECT_TRUE(Received({0x90, 60, 127}));
    EXPECT_TRUE(Received({0x80, 60, 0}));
}
