// Engine output streams reach the display parameters that declare a "stream" attribute: each
// such parameter of an occupied slot holds the address of its stream, through which a widget
// reads what the engine writes.

#include "ControllerTestUtils.h"

#include "basictools/CException.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{

struct StreamParam
{
    const char* name;
    int32_t streamId;   // -1: not a stream parameter
};

// A descriptor table of internal parameters under an instrument id of the tests' own, and the
// parameters of that instrument placed in slot 1 of the playing bank.
void PlaceInstrumentInSlot1(BaseController& ioController, uint32_t inInstrumentId,
                            std::initializer_list<StreamParam> inParams)
{
    ParameterDescriptors& table = InstrumentParamDescArray::GetInstance()->CreateDescriptors(inInstrumentId);
    for (const StreamParam& param : inParams)
    {
        ParamDescriptor descriptor;
        descriptor.mName = param.name;
        descriptor.mIsStream = param.streamId >= 0;
        descriptor.mStreamId = param.streamId;
        // A stream parameter holds an address, eight zero bytes until connected.
        if (descriptor.mIsStream)
        {
            const uint64_t none = 0;
            descriptor.mDefaultValue.SetData(&none, sizeof(none));
        }
        else
            descriptor.mDefaultValue = ParamValue(0.25f);
        table.AddDescriptor(ParameterDescriptors::List::kInternal, descriptor,
                            table.NextIndex(ParameterDescriptors::List::kInternal));
    }
    SlotData& slot = ioController.GetSlotData(0, 1);
    slot.mInstrumentId = int32_t(inInstrumentId);
    slot.mInternalParameters.clear();
    const auto& internal = table.GetInternalDescriptors();
    for (size_t i = 0; i < internal.size(); ++i)
    {
        auto param = std::make_unique<InternalParam>((kParamIdSlotFactor + uint32_t(i)) | kInternalParamBit, internal[i]);
        slot.mInternalParameters.push_back(std::move(param));
    }
}

uint32_t Slot1InternalId(uint32_t inIndex)
{
    return (kParamIdSlotFactor + inIndex) | kInternalParamBit;
}

// The stream whose address the parameter holds; null for a float value or another size.
FeedbackStream* StreamOf(BaseController& inController, uint32_t inId)
{
    const ParamValue& value = inController.GetParamInterface(inId).GetValue();
    if (value.IsFloat() || value.GetSize() != sizeof(void*))
        return nullptr;
    FeedbackStream* stream = nullptr;
    std::memcpy(&stream, value.GetData(), sizeof(stream));
    return stream;
}

} // namespace

TEST(EngineOutputStreams, StreamParametersOfAnOccupiedSlotReachTheirStreams)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    ProcessDataManager* streams = controller.GetProcessDataManager();
    ASSERT_NE(streams, nullptr);
    streams->ResizeFeedbackStreams(1, 2);
    PlaceInstrumentInSlot1(controller, 901,
                           {{"Scope", 1}, {"Level", -1}, {"Beyond", 2}, {"Meter", 0}, {"LateBeyond", 7}});

    // Set-up connects every occupied slot, after giving the streams the rate.
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 256, 48000.0};
    controller.setupProcessing(setup);

    ProcessDataManager::SlotQueues& queues = streams->Queues(1);
    EXPECT_EQ(StreamOf(controller, Slot1InternalId(0)), &queues.mFeedback[1]);
    EXPECT_EQ(StreamOf(controller, Slot1InternalId(3)), &queues.mFeedback[0]);
    // Not a stream parameter, or a stream beyond the slot's two: the value stays.
    EXPECT_EQ(controller.GetParamValue(Slot1InternalId(1)), 0.25f);
    EXPECT_EQ(StreamOf(controller, Slot1InternalId(2)), nullptr);
    EXPECT_EQ(StreamOf(controller, Slot1InternalId(4)), nullptr);

    // What the engine writes into a stream is read through the parameter.
    const float written[4] = {0.5f, -0.25f, 0.125f, 1.0f};
    queues.mFeedback[1].AddReader();
    ASSERT_EQ(queues.mFeedback[1].Write(written, 4), 4u);
    FeedbackStream* scope = StreamOf(controller, Slot1InternalId(0));
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->GetSampleRate(), 48000.0f);
    float read[4] = {};
    ASSERT_EQ(scope->Read(read, 4), 4u);
    EXPECT_EQ(std::memcmp(read, written, sizeof(read)), 0);

    // Withdrawing the addresses leaves eight zero bytes in every internal stream parameter.
    controller.ClearSlotInternalParams(901, 1);
    for (uint32_t index : {0u, 3u})
    {
        SCOPED_TRACE(index);
        const ParamValue& value = controller.GetParamInterface(Slot1InternalId(index)).GetValue();
        ASSERT_FALSE(value.IsFloat());
        ASSERT_EQ(value.GetSize(), 8u);
        const uint8_t zeros[8] = {};
        EXPECT_EQ(std::memcmp(value.GetData(), zeros, 8), 0);
    }
}

TEST(EngineOutputStreams, DuplicateStreamIdThrowsAtTheSecondParameter)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    controller.GetProcessDataManager()->ResizeFeedbackStreams(1, 2);
    PlaceInstrumentInSlot1(controller, 902, {{"First", 0}, {"Second", 0}, {"Third", 1}});
    try
    {
        controller.ConnectEngineOutputStreams(902, 1);
        FAIL() << "no exception";
    }
    catch (const Corvane::CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("Multiple streams define the same id for their \"stream\" attribute."),
                  std::string::npos);
    }
    EXPECT_EQ(StreamOf(controller, Slot1InternalId(0)), &controller.GetProcessDataManager()->Queues(1).mFeedback[0]);
    EXPECT_EQ(StreamOf(controller, Slot1InternalId(2)), nullptr);

    // An instrument without stream parameters, or without any table, changes nothing.
    PlaceInstrumentInSlot1(controller, 903, {{"Plain", -1}});
    controller.ConnectEngineOutputStreams(903, 1);
    controller.ConnectEngineOutputStreams(904, 1);
    EXPECT_EQ(controller.GetParamValue(Slot1InternalId(0)), 0.25f);
}
