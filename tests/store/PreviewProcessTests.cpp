// The sound preview through the controller: made at initialisation when the product asks for it,
// prepared by the host's set-up, given its stream by the preset manager, played and stopped by
// its reserved parameter, mixed into the processor's output without a lock or an allocation on
// the audio thread, and released by the message timer after its fade-out.

#include "tests/controller/ControllerTestUtils.h"

#include "PresetDbTestUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tests/store/PreviewSoundFiles.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "vodizivudo/src/VST3/SoundPreviewService.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace Corvane::VodizivUdo;

namespace
{

constexpr Steinberg::int32 kBlock = 256;

class PreviewingController : public BaseController
{
public:
    bool IsSoundPreviewEnabled() const override { return true; }
};

struct HostBlock
{
    HostBlock()
    {
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mChannels;
        mData.numSamples = kBlock;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        mData.inputEvents = &mEvents;
        mData.inputParameterChanges = &mChanges;
    }
    std::vector<float> mLeft = std::vector<float>(kBlock, 0.0f);
    std::vector<float> mRight = std::vector<float>(kBlock, 0.0f);
    float* mChannels[2] = {mLeft.data(), mRight.data()};
    Steinberg::Vst::AudioBusBuffers mOutput{};
    Steinberg::Vst::EventList mEvents;
    Steinberg::Vst::ParameterChanges mChanges;
    Steinberg::Vst::ProcessData mData{};
};

// The product declares no play parameter for the preview (it has none): the table gets one, once.
struct PlayParameterDeclared
{
    PlayParameterDeclared()
    {
        static const bool declared = [] {
            ControllerTest::AddInstrumentParameters({"UrlAudioStreamerPlay"});
            return true;
        }();
        (void)declared;
    }
};

class PreviewThroughTheProcessor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallSoundPreviewPlayer();
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, 48000.0};
        mController.setupProcessing(setup);
        mController.setActive(true);
        // Trace lines are formatted on the audio thread; only errors remain.
        for (const char* category : {"midi", "process", "parameters", "internal"})
            CLog::GetInstance()->SetCategoryLevel(category, std::char_traits<char>::length(category), 4);
    }
    void TearDown() override
    {
        mController.setActive(false);
        GetControllerServiceFactories() = {};
    }

    std::string DataFolder()
    {
        auto& browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController&>(
            mController.GetPresetManager()->GetPresetBrowserController());
        return browser.GetModel().GetDatabaseFolder();
    }
    void SetPlay(float inValue)
    {
        const auto id = mController.GetReservedSlotParamId(ReservedSlot::kUrlAudioStreamerPlay, 0);
        ASSERT_TRUE(id.has_value());
        mController.SetParamValue(SourceKind::kGui, *id, ParamValue(inValue));
        mController.DispatchMessages();
    }
    // One block with neither note nor change: the engine is silent, what sounds is the preview.
    void Process()
    {
        std::fill(mBlock.mLeft.begin(), mBlock.mLeft.end(), 0.0f);
        std::fill(mBlock.mRight.begin(), mBlock.mRight.end(), 0.0f);
        mBlock.mOutput.silenceFlags = 0;
        ASSERT_EQ(mController.process(mBlock.mData), Steinberg::kResultOk);
    }

    PlayParameterDeclared mDeclared;
    ControllerTest::ControllerInstance mInstance{true, new PreviewingController()};
    BaseController& mController = *mInstance.mController;
    HostBlock mBlock;
};

TEST_F(PreviewThroughTheProcessor, PlaysAFileFromTheDataFolderWithoutLockOrAllocationAndIsReleasedAfterItsFade)
{
    ASSERT_NE(mController.GetSoundPreviewPlayer(), nullptr);
    const std::filesystem::path file = std::filesystem::path(DataFolder()) / ("demo-song-" + std::to_string(getpid()) + ".wav");
    mController.GetPresetManager()->SetSoundPreviewUrl(Corvane::Test::WriteLevelsFile(file.string(), 0.5f, 0.25f));
    SetPlay(1.0f);
    EXPECT_TRUE(mController.IsMessageTimerRunning(MessageTimer::kSoundPreview));

    Process();   // the first block takes the prepared stream in
    EXPECT_GT(mBlock.mLeft[0], 0.0f) << "the fade-in has begun";
    for (int i = 0; i < 30; ++i)
    {
        Corvane::Test::ScopedLockCounter locks;
        Corvane::Test::ScopedAllocationCounter allocations;
        Process();
        EXPECT_EQ(allocations.Count(), 0u) << "block " << i;
        if (Corvane::Test::ScopedLockCounter::Available())
        {
            EXPECT_EQ(locks.Count(), 0u) << "block " << i;
        }
    }
    EXPECT_NEAR(mBlock.mLeft[100], 0.5f, 1e-6f);
    EXPECT_NEAR(mBlock.mRight[100], 0.25f, 1e-6f);

    // The browser's stop puts the play parameter down: the preview fades out over 24 blocks.
    mController.GetPresetManager()->StopSoundPreview();
    mController.DispatchMessages();
    for (int i = 0; i < 24; ++i)
        Process();
    EXPECT_EQ(mBlock.mLeft[100], 0.0f);
    mController.GetMessageListener()->timerCallback(MessageTimer::kSoundPreview);
    EXPECT_FALSE(mController.IsMessageTimerRunning(MessageTimer::kSoundPreview));
    std::filesystem::remove(file);
}

TEST_F(PreviewThroughTheProcessor, AFileOutsideTheDataFolderIsNotPlayed)
{
    Corvane::JuceCorvaneLib::Test::TempFolder outside;
    mController.GetPresetManager()->SetSoundPreviewUrl(
        Corvane::Test::WriteLevelsFile(outside.File("elsewhere.wav"), 0.5f, 0.5f));
    SetPlay(1.0f);
    for (int i = 0; i < 30; ++i)
        Process();
    EXPECT_EQ(mBlock.mLeft[100], 0.0f);
}

} // namespace
