// A performance whose blocks move a parameter (a mapped MIDI controller, the host's automation
// written into the blocks only) renders the same samples however the message thread's follow-up
// falls between the blocks: beside them, or with the audio thread rendering the next block while
// the message thread is in the middle of following one; offline and in real time. The engine
// takes each move from its block at its offset; the controller and the host follow (the host as
// whole edits), and nothing hands the engine an older value afterwards, in either plug-in format.

#include "GestureChecks.h"
#include "ProductInProcess.h"
#include "ProductVst2InProcess.h"

#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

using namespace Corvane::VodizivUdo;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr int kBlocks = 40;
constexpr int16_t kController = 20;
constexpr const char* kMacroTarget = "Osc1_DCWBase";

// What moves in the blocks: a controller learned on a parameter, or the host's automation of it.
enum class Mover
{
    kController,
    kAutomation,
};

struct RenderCase
{
    const char* mName;
    const char* mParam;      // what moves
    bool mMacroWithTarget;   // Macro 1 drives kMacroTarget
    int32_t mHostFamily;     // 3: the family told of MIDI changes
    Mover mMover;
};

void PrintTo(const RenderCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

// The move of block i: its value (a sweep) at an offset inside the block, in two blocks of three
// (the third holds the value).
bool Moves(int inBlock)
{
    return inBlock % 3 != 0;
}
double MoveValue(int inBlock)
{
    return std::round(63.5 + 60.0 * std::sin(0.37 * inBlock)) / 127.0;
}
int32_t MoveOffset(int inBlock)
{
    return 37 + (inBlock * 53) % 180;
}

// The host family as if detected (a derived controller's correction).
struct HostFamilyAccess : Corvane::Lumo::LumoController
{
    using BaseController::SetPluginHostType;
};

// On the message thread, the work given while a parameter follows a change of the kind given
// (not again from inside it).
class FollowHook : public IControllerParamListener
{
public:
    FollowHook(int32_t inKind, std::function<void()> inWork) : mKind(inKind), mWork(std::move(inWork)) {}
    void OnParamChanged(uint32_t, const ParamValue&, int32_t inSourceKind) override
    {
        if (inSourceKind != mKind || mInside)
            return;
        mInside = true;
        mWork();
        mInside = false;
    }

private:
    int32_t mKind;
    std::function<void()> mWork;
    bool mInside = false;
};

class ControllerRenderPerformance
{
public:
    ControllerRenderPerformance(ProductInProcess& ioProduct, const RenderCase& inCase)
        : mProduct(ioProduct), mCase(inCase)
    {
        Corvane::Lumo::LumoController& controller = *ioProduct.mController;
        (controller.*&HostFamilyAccess::SetPluginHostType)(inCase.mHostFamily);
        mMoved = ioProduct.ParamId(inCase.mParam);
        mWritten = mMoved;
        if (inCase.mMover == Mover::kController)
        {
            EXPECT_TRUE(controller.AssignMidiController(mMoved, kController, 0, false));
            Steinberg::Vst::ParamID helper = 0;
            EXPECT_EQ(controller.getMidiControllerAssignment(0, 0, kController, helper), Steinberg::kResultOk);
            mWritten = helper;
        }
        if (inCase.mMacroWithTarget)
        {
            auto* manager = dynamic_cast<ParamMappingMgr*>(controller.GetParamMappingMgr());
            EXPECT_NE(manager, nullptr);
            if (manager != nullptr)
                manager->SetMappedParameterModel(ioProduct.ParamId("Macro1"), int32_t(ioProduct.ParamId(kMacroTarget)), 0);
        }
        Turn();
        ioProduct.mPlugin->GetHostContext()->TakeEdits();
    }

    // The blocks with the message thread's turn after each; with inInterleaved, while the message
    // thread follows a block's move the audio thread renders the next block.
    std::vector<float> Render(bool inInterleaved)
    {
        std::vector<float> rendered;
        int next = 0;
        const auto renderNext = [&] { Block(next++, rendered); };
        FollowHook hook(mCase.mMover == Mover::kController ? SourceKind::kMidi : SourceKind::kHost, [&] {
            if (inInterleaved && next < kBlocks)
                std::thread(renderNext).join();
        });
        Corvane::Lumo::LumoController& controller = *mProduct.mController;
        controller.AddParamListener(mMoved, &hook);
        while (next < kBlocks)
        {
            renderNext();
            Turn();
        }
        controller.RemoveParamListener(mMoved, &hook);
        return rendered;
    }

    // The parameter followed where the last move took it; the host heard of it (of a controller's
    // move as a whole edit), and of the macro's target, at the values the controller holds.
    void ExpectFollowed()
    {
        Corvane::Lumo::LumoController& controller = *mProduct.mController;
        int last = kBlocks - 1;
        while (!Moves(last))
            --last;
        EXPECT_NEAR(controller.GetParamValue(mMoved), MoveValue(last), 1e-6);
        const auto edits = mProduct.mPlugin->GetHostContext()->TakeEdits();
        const auto lastTold = [&](uint32_t inId) {
            double value = -1.0;
            for (const auto& edit : edits)
                if (edit.id == inId && edit.kind == 'p')
                    value = edit.value;
            return value;
        };
        if (mCase.mMover == Mover::kController)
        {
            EXPECT_NEAR(mCase.mHostFamily == 3 ? lastTold(mMoved) : ProductTest::LastWholeEdit(edits, mMoved),
                        MoveValue(last), 1e-6);
        }
        if (mCase.mMacroWithTarget)
        {
            const uint32_t target = mProduct.ParamId(kMacroTarget);
            EXPECT_NEAR(lastTold(target), controller.GetParamValue(target), 1e-6);
        }
    }

private:
    // The message thread's turn: the loop's cycle (values the blocks brought) and the drain.
    void Turn()
    {
        mProduct.mController->RunMessageLoopCycle();
        mProduct.RunMessageTimers();
    }

    // Block i as a host delivers it: the chord at the first, the move into the block only.
    void Block(int inBlock, std::vector<float>& ioRendered)
    {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[] = {left.data(), right.data()};
        Steinberg::Vst::EventList events(8);
        if (inBlock == 0)
            for (const int16_t pitch : {48, 55, 60, 64})
            {
                Steinberg::Vst::Event e{};
                e.type = Steinberg::Vst::Event::kNoteOnEvent;
                e.noteOn = {0, pitch, 0.0f, 0.8f, 0, -1};
                events.addEvent(e);
            }
        Steinberg::Vst::ParameterChanges changes(4, 4);
        if (Moves(inBlock))
        {
            Steinberg::int32 index = 0;
            changes.addParameterData(mWritten, index)->addPoint(MoveOffset(inBlock), MoveValue(inBlock), index);
        }
        EXPECT_TRUE(mProduct.mPlugin->ProcessBlock(changes, events, outputs, kBlock));
        ioRendered.insert(ioRendered.end(), left.begin(), left.end());
    }

    ProductInProcess& mProduct;
    RenderCase mCase;
    uint32_t mMoved = 0;     // the parameter that moves
    uint32_t mWritten = 0;   // the id the host writes into the blocks (the controller's helper)
};

// The first sample where two renders part, or -1.
long FirstDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    if (inA.size() != inB.size())
        return 0;
    for (size_t i = 0; i < inA.size(); ++i)
        if (inA[i] != inB[i])
            return long(i);
    return -1;
}

} // namespace

class ProductMidiRender : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(ProductMidiRender, TheSamePerformanceRendersTheSameSamplesWhereverTheMessageThreadFollows)
{
    for (const bool realtime : {false, true})
    {
        SCOPED_TRACE(realtime ? "in real time" : "offline");
        std::vector<float> renders[2];
        for (const bool interleaved : {false, true})
        {
            ProductInProcess product(kRate, kBlock, realtime);
            ASSERT_TRUE(product.mPlugin);
            ControllerRenderPerformance performance(product, GetParam());
            renders[interleaved ? 1 : 0] = performance.Render(interleaved);
            performance.ExpectFollowed();
        }
        ASSERT_EQ(renders[0].size(), size_t(kBlocks * kBlock));
        EXPECT_GT(*std::max_element(renders[0].begin(), renders[0].end()), 0.01f) << "the chord is not heard";
        const long first = FirstDifference(renders[0], renders[1]);
        EXPECT_EQ(first, -1) << "the renders part at sample " << first << " (block " << first / kBlock << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ProductMidiRender,
    ::testing::Values(RenderCase{"ControllerOnAParameter", kMacroTarget, false, 0, Mover::kController},
                      RenderCase{"ControllerOnAMacro", "Macro1", true, 0, Mover::kController},
                      RenderCase{"ControllerOnAParameterForTheHostToldOfMidi", kMacroTarget, false, 3, Mover::kController},
                      RenderCase{"ControllerOnAMacroForTheHostToldOfMidi", "Macro1", true, 3, Mover::kController},
                      RenderCase{"AutomationOfAMacroInTheBlocksOnly", "Macro1", true, 0, Mover::kAutomation}),
    [](const ::testing::TestParamInfo<RenderCase>& inInfo) { return std::string(inInfo.param.mName); });

// The VST2 wrapper hands the processor every edit the controller makes; the controller's report
// of a controller's move, which the processor took from its block, goes to the host alone. Its
// return would come in the next block after that block's own move, and undo it.
TEST(ProductMidiRenderVst2, AControllersMoveIsToldToTheHostAndNotHandedBackToTheEngine)
{
    ProductTest::ProductVst2InProcess product(kRate, kBlock, false);
    ASSERT_TRUE(product.mPlugin);
    Corvane::Host::Vst2Plugin* plugin = product.mPlugin.get();
    Corvane::Lumo::LumoController& controller = *product.mController;
    const uint32_t volume = controller.GetParamIdFromName("MasterVolume").value_or(0);
    ASSERT_TRUE(controller.AssignMidiController(volume, kController, 0, false));
    // Every move takes the parameter where the controller stands.
    controller.GetMidiConfigs().SetGlobalTakeoverMode(Corvane::JuceCorvaneLib::kTakeoverNone);
    AEffect* effect = plugin->GetEffect();
    const int32_t index = plugin->FindParameter("MstVol");
    ASSERT_GE(index, 0) << "no master volume among the VST2 parameters";

    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    const auto block = [&](uint8_t inValue) {
        EXPECT_TRUE(plugin->Process({{0, {0xB0, uint8_t(kController), inValue}}}, {}, outputs, kBlock));
    };
    block(100);
    Corvane::Host::Vst2Plugin::TakeEdits();
    controller.RunMessageTimers();
    bool told = false;
    for (const auto& edit : Corvane::Host::Vst2Plugin::TakeEdits())
        told = told || (edit.index == index && edit.kind == 'p' && std::fabs(edit.value - 100 / 127.0f) < 1e-6f);
    EXPECT_TRUE(told) << "the host was not told of the move";
    EXPECT_NEAR(effect->getParameter(effect, index), 100 / 127.0f, 1e-6f);
    // The next move, at the same offset as what a return of the first would bring.
    block(30);
    const ProcessDataManager* engineSide = controller.GetProcessDataManager();
    ASSERT_NE(engineSide, nullptr);
    EXPECT_NEAR(engineSide->GetCachedValue(volume), 30 / 127.0f, 1e-6f);
    controller.RunMessageTimers();
    EXPECT_NEAR(effect->getParameter(effect, index), 30 / 127.0f, 1e-6f);
}
