// Instrument changes of the parts and the commit of a load into the standby bank.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
class SlotLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        CLog::GetInstance()->SetCategoryLevel("timing", 6, 0);
    }
    BaseController& Controller() { return *mInstance.mController; }
    const ParameterDescriptors& Descriptors() { return *Controller().GetInstrumentDescriptors(); }

    // The first float parameter of the instrument at or after an index.
    uint32_t FloatIndexFrom(uint32_t inIndex)
    {
        const auto& vst = Descriptors().GetVstDescriptors();
        while (inIndex < vst.size() && !vst[inIndex].mDefaultValue.IsFloat())
            ++inIndex;
        EXPECT_LT(inIndex, vst.size());
        return inIndex;
    }

    ControllerInstance mInstance;
};
} // namespace

TEST_F(SlotLoad, InstrumentChangeOfAPart)
{
    const int32_t instrument = Controller().GetInstrumentId();
    Controller().ChangeSlotInstrument(1, instrument);
    const SlotData& slot = Controller().GetSlotData(0, 1);
    EXPECT_EQ(slot.mInstrumentId, instrument);
    EXPECT_TRUE(slot.mMappingUpdatePending);
    EXPECT_TRUE(slot.mEngineUpdatePending);
    const uint32_t vstCount = uint32_t(Descriptors().GetVstParamCount());
    EXPECT_NE(Controller().GetParameterById(1000000u + vstCount - 1), nullptr);
    EXPECT_EQ(Controller().GetParameterById(1000000u + vstCount), nullptr);
    EXPECT_NE(Controller().GetParameterById(1000000u | kInternalParamBit), nullptr);
    EXPECT_EQ(Controller().GetParamIdFromName(Descriptors().GetVstDescriptors()[3].mName, 1), 1000003u);
    EXPECT_EQ(mInstance.mLog.Count("Reload params "), 1u);

    // The instrument it already holds: flags written, nothing reloaded.
    BaseParameter* kept = Controller().GetParameterById(1000000u | kInternalParamBit);
    Controller().ChangeSlotInstrument(1, instrument);
    EXPECT_FALSE(slot.mMappingUpdatePending);
    EXPECT_EQ(slot.mEngineUpdatePending, Controller().IsEngineRunning());
    EXPECT_EQ(Controller().GetParameterById(1000000u | kInternalParamBit), kept);
    EXPECT_EQ(mInstance.mLog.Count("Reload params "), 1u);

    // Emptied, an instrument nobody describes, and a slot the controller does not have.
    Controller().ChangeSlotInstrument(1, 0);
    EXPECT_FALSE(Controller().IsSlotUsed(1));
    EXPECT_EQ(Controller().GetParameterById(1000000u), nullptr);
    Controller().ChangeSlotInstrument(2, 999);
    EXPECT_FALSE(Controller().IsSlotUsed(2));
    EXPECT_GE(mInstance.mLog.Find("no parameters for instrument 999"), 0);
    Controller().ChangeSlotInstrument(3, instrument);
    EXPECT_EQ(Controller().GetParameterById(3000000u), nullptr);
    // Slot 0 keeps the instrument itself.
    Controller().ChangeSlotInstrument(0, 0);
    EXPECT_EQ(Controller().GetSlotInstrumentId(0), instrument);
}

TEST_F(SlotLoad, CommitOfAStandbyLoadOfAPart)
{
    const int32_t instrument = Controller().GetInstrumentId();
    Controller().ChangeSlotInstrument(1, instrument);
    Controller().RegisterSlotParameters(1, instrument, 1);
    const uint32_t same = 1000000u + FloatIndexFrom(0);
    const uint32_t moving = 1000000u + FloatIndexFrom(same - 1000000u + 1);
    const uint32_t edited = 1000000u + FloatIndexFrom(moving - 1000000u + 1);
    // The loader wrote every value of bank 1 and marked it as changing.
    for (uint32_t id : {same, moving, edited})
        Controller().GetParameterInBank(id, 1)->SetChanging(true);
    const float before = Controller().GetParameterInBank(moving, 0)->GetValue().GetFloat();
    const float loaded = before > 0.5f ? 0.125f : 0.875f;
    ParamValue loadedValue(loaded);
    Controller().GetParameterInBank(moving, 1)->SetValue(loadedValue, SourceKind::kSilent, ParamNotifyMode::kNever);
    Controller().GetParameterInBank(edited, 0)->SetChanging(true);   // being applied in bank 0

    Controller().MarkUnchangedParams(1);
    EXPECT_FALSE(Controller().GetParameterInBank(same, 1)->IsChanging());
    EXPECT_TRUE(Controller().GetParameterInBank(moving, 1)->IsChanging());
    EXPECT_TRUE(Controller().GetParameterInBank(edited, 1)->IsChanging());

    Controller().CommitSlotLoad(1, 1);
    EXPECT_EQ(Controller().GetParamValue(moving), loaded);
    EXPECT_EQ(Controller().GetParameterInBank(moving, 1)->GetValue().GetFloat(), before);
    EXPECT_EQ(Controller().GetSlotData(0, 1).mInstrumentId, instrument);
    EXPECT_FALSE(Controller().GetSlotData(0, 1).mMappingUpdatePending);
    EXPECT_FALSE(Controller().GetSlotData(0, 1).mEngineUpdatePending);
    if (const auto active = Controller().GetReservedSlotParamId(ReservedSlot::kSlotActive1, 0))
        EXPECT_EQ(Controller().GetParamValue(*active), 1.0f);

    // A direct load (mode 0) exchanges nothing.
    Controller().CommitSlotLoad(1, 0);
    EXPECT_EQ(Controller().GetParamValue(moving), loaded);
    Controller().CommitSlotLoad(7, 1);
}

TEST_F(SlotLoad, CommitOfSlotZeroGivesTheHostTheLoadedParameters)
{
    const Steinberg::int32 count = Controller().getParameterCount();
    const uint32_t id = FloatIndexFrom(0);
    const double before = Controller().getParamNormalized(id);
    // Nothing built in bank 1: the host keeps its parameters.
    Controller().CommitSlotLoad(0, 1);
    EXPECT_EQ(Controller().getParameterCount(), count);
    EXPECT_EQ(Controller().getParamNormalized(id), before);

    Controller().RegisterSlotParameters(0, Controller().GetInstrumentId(), 1);
    const float loaded = before > 0.5 ? 0.125f : 0.875f;
    ParamValue loadedValue(loaded);
    Controller().GetParameterInBank(id, 1)->SetValue(loadedValue, SourceKind::kSilent, ParamNotifyMode::kNever);
    EXPECT_EQ(Controller().getParamNormalized(id), before);   // bank 0 untouched until the commit
    Controller().CommitSlotLoad(0, 1);
    EXPECT_EQ(Controller().getParameterCount(), count);
    EXPECT_EQ(Controller().getParamNormalized(id), double(loaded));
    Steinberg::Vst::ParameterInfo info{};
    ASSERT_EQ(Controller().getParameterInfo(Steinberg::int32(id), info), Steinberg::kResultOk);
    EXPECT_EQ(info.id, id);
    EXPECT_EQ(Controller().GetParameterInBank(id, 1)->GetValue().GetFloat(), float(before));
}
