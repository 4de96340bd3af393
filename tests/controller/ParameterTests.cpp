// Parameter ids, reserved tables, host edits, normalized/plain conversions and value texts.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Fixture shared by the tests below. GoogleTest builds a new fixture object for each TEST_F, so
// each test starts with its own ControllerInstance, and edits, log entries and listeners on it do
// not carry over to the next test.
class ControllerParams : public ::testing::Test
{
protected:
    // ASSERT rather than EXPECT: a fatal failure in SetUp keeps the test body from running against
    // a controller that did not initialize.
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    BaseController& Controller() { return *mInstance.mController; }
    const ParameterDescriptors& Descriptors() { return *Controller().GetInstrumentDescriptors(); }

    ControllerInstance mInstance;
};

// Picks a list parameter with at least three items, so n - 1 is at least 2 and can be a divisor in
// the step calculations.
bool IsStepped(const VstParam& inParam)
{
    return DescriptorItemCount(inParam.GetDescriptor()) > 2 && inParam.GetDescriptor().IsAutomatable();
}

// Picks a parameter without an item list whose default is a float, since the tests compare its
// stored value with float literals.
bool IsContinuous(const VstParam& inParam)
{
    return DescriptorItemCount(inParam.GetDescriptor()) == 0 && inParam.GetDescriptor().IsAutomatable() &&
           inParam.GetDescriptor().mDefaultValue.IsFloat();
}
} // namespace

// Covers slot 0, where the slot part of the id is zero and the id equals the index. Internal
// parameters use the same numbering with the top bit set.
TEST_F(ControllerParams, IdsAreSlotTimesMillionPlusIndex)
{
    const auto& vst = Descriptors().GetVstDescriptors();
    // Equal sizes also make indexing vst with i valid in the loop below, so a mismatch has to stop
    // the test here.
    ASSERT_EQ(size_t(Controller().getParameterCount()), vst.size());
    for (Steinberg::int32 i = 0; i < Controller().getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(Controller().getParameterInfo(i, info), Steinberg::kResultOk);
        ASSERT_EQ(info.id, Steinberg::uint32(i));
        ASSERT_EQ(Controller().FindParameter(info.id)->GetDescriptor().mName, vst[size_t(i)].mName);
    }
    const auto& internal = Descriptors().GetInternalDescriptors();
    ASSERT_GT(internal.size(), 5u);
    // Top bit plus index 5: the internal list is counted from zero separately from the
    // host-visible one.
    BaseParameter* fifth = Controller().FindParameter(0x80000005u);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetDescriptor().mName, internal[5].mName);
    // Valid internal indices end at size - 1, so the id built from size itself must find nothing.
    EXPECT_EQ(Controller().FindParameter(0x80000000u + uint32_t(internal.size())), nullptr);
    EXPECT_EQ(Controller().FindParameter(1000000u), nullptr);   // slot 1 holds no instrument
    EXPECT_EQ(Controller().FindParameter(kNoParamId), nullptr);
    // Slot 3, index 999999. GetParamInterface throws for an id without a parameter, where
    // FindParameter returns null.
    EXPECT_THROW(Controller().GetParamInterface(3999999u), std::out_of_range);
}

// Walks the reserved tables and compares each id lookup with a search of the descriptors by name.
// An entry has an id exactly when the instrument has a parameter of that name.
TEST_F(ControllerParams, ReservedTablesResolveByName)
{
    for (ReservedTable table : {ReservedTable::kSlot, ReservedTable::kHost, ReservedTable::kInternal})
        for (uint32_t i = 0; i < GetReservedCount(table); ++i)
        {
            const std::string name(GetReservedName(table, i));
            SCOPED_TRACE(name);
            // An entry without a name counts as absent without searching for it.
            const auto index = name.empty() ? std::nullopt : Descriptors().FindParamIndexByName(name);
            const auto id = table == ReservedTable::kSlot   ? Controller().GetReservedSlotParamId(i, 0)
                            : table == ReservedTable::kHost ? Controller().GetReservedHostParamId(i, 0)
                                                            : Controller().GetReservedInternalParamId(i, 0);
            // Fatal on mismatch, because the next step dereferences both optionals after testing
            // only id.
            ASSERT_EQ(id.has_value(), index.has_value());
            if (id)
                EXPECT_EQ(*id, *index);
            else if (table == ReservedTable::kSlot)
                EXPECT_EQ(Controller().GetReservedSlotParamInterface(i, 0), nullptr);
            else
            {
                // The host and internal tables must have their parameter: the lookup throws.
                const bool host = table == ReservedTable::kHost;
                try
                {
                    host ? Controller().GetReservedHostParamInterface(i, 0)
                         : Controller().GetReservedInternalParamInterface(i, 0);
                    // Records a failure without leaving the loop, so the remaining entries are
                    // still checked.
                    ADD_FAILURE() << "no exception";
                }
                catch (const std::out_of_range& error)
                {
                    // The message calls the host table "vst". Comparing with a std::string
                    // compares the characters, not the pointers.
                    EXPECT_EQ(error.what(),
                              std::string("ParamInterface for reserved ") + (host ? "vst " : "internal ") + name + " not found");
                }
            }
            // Slots without an instrument have no reserved parameters.
            EXPECT_FALSE(Controller().GetReservedSlotParamId(i, 1).has_value());
        }
    // Pins one name to its position, so inserting or reordering entries ahead of it shows up here.
    EXPECT_EQ(GetReservedName(ReservedTable::kInternal, 20), "EnableAccessibility");
    EXPECT_FALSE(Controller().GetReservedInternalParamId(25, 0));
    EXPECT_FALSE(Controller().GetReservedInternalParamId(0, 3));
    EXPECT_EQ(Controller().GetReservedSlotParamInterface(69, 0), nullptr);
    try
    {
        Controller().GetReservedInternalParamInterface(10, 0);   // the unnamed entry
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& error)
    {
        // The name is empty, so the spaces on either side of it meet and the message has two in a
        // row.
        EXPECT_STREQ(error.what(), "ParamInterface for reserved internal  not found");
    }
}

// Writes through the host's entry point, setParamNormalized. Ignored values return kResultOk and
// refused ones kResultFalse; in both cases the stored value stays as it was.
TEST_F(ControllerParams, HostEdits)
{
    VstParam* param = FindVstParam(Controller(), IsContinuous);
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    struct Case
    {
        const char* mName;
        uint32_t mId;
        double mValue;
        Steinberg::tresult mResult;
        float mExpected;   // the stored value afterwards
    };
    // The rows run in order on one parameter and build on each other: the four ignored or refused
    // rows after "lower bound" expect the 0.0f it left, and "unknown id" expects the 0.3f from the
    // row before. Moving a row means recalculating mExpected.
    const Case cases[] = {
        {"plain write", id, 0.25, Steinberg::kResultOk, 0.25f},
        {"upper bound", id, 1.0, Steinberg::kResultOk, 1.0f},
        {"lower bound", id, 0.0, Steinberg::kResultOk, 0.0f},
        {"minus one is ignored", id, -1.0, Steinberg::kResultOk, 0.0f},
        {"NaN is ignored", id, std::nan(""), Steinberg::kResultOk, 0.0f},
        {"above one is refused", id, 1.5, Steinberg::kResultFalse, 0.0f},
        {"below zero is refused", id, -0.5, Steinberg::kResultFalse, 0.0f},
        {"0.3 differs from 0.3f", id, 0.3, Steinberg::kResultOk, 0.3f},
        {"unknown id", 999999u, 0.5, Steinberg::kResultFalse, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The write goes to the row's id while the reads below use the chosen parameter, so the
        // unknown id row also shows that this parameter was not touched.
        EXPECT_EQ(Controller().setParamNormalized(c.mId, c.mValue), c.mResult);
        EXPECT_EQ(Controller().GetParamValue(id), c.mExpected);
        // The value is stored as a float and widened on reading. After writing 0.3 the host reads
        // about 0.300000012, so the expectation is widened from the float as well.
        EXPECT_DOUBLE_EQ(Controller().getParamNormalized(id), double(c.mExpected));
    }
    EXPECT_EQ(Controller().getParamNormalized(999999u), 0.0);

    // A write equal to the stored float is ignored; one for the parameter being edited too.
    mInstance.mLog.Clear();
    // Widening 0.3f to double and narrowing it again loses nothing, so this write matches the
    // stored float exactly.
    EXPECT_EQ(Controller().setParamNormalized(id, double(0.3f)), Steinberg::kResultOk);
    EXPECT_GE(mInstance.mLog.Find("IGNORED (equal value)"), 0);
    // Between BeginEdit and EndEdit the host's write reports success but leaves 0.3f in place.
    Controller().BeginEdit(SourceKind::kGui, id);
    EXPECT_EQ(Controller().setParamNormalized(id, 0.9), Steinberg::kResultOk);
    EXPECT_EQ(Controller().GetParamValue(id), 0.3f);
    Controller().EndEdit(SourceKind::kGui, id);

    // While a preset loads its values win: the host's write is refused and changes nothing.
    Controller().GetPresetManager()->SetPresetLoading(true, false);
    mInstance.mLog.Clear();
    EXPECT_EQ(Controller().setParamNormalized(id, 0.6), Steinberg::kResultFalse);
    EXPECT_GE(mInstance.mLog.Find("Preset is loading : do not process host event."), 0);
    // Loading has to end before the listener case below, or its write would be refused for this
    // reason and prove nothing about the exception.
    Controller().GetPresetManager()->SetPresetLoading(false, false);
    EXPECT_EQ(Controller().GetParamValue(id), 0.3f);

    // Whatever a listener throws ends as a refusal, never in the host.
    struct Throwing : IControllerParamListener
    {
        // An int is not derived from std::exception, so a handler for that type alone would let it
        // through.
        void OnParamChanged(uint32_t, const ParamValue&, int32_t) override { throw 42; }
    } throwing;
    Controller().AddParamListener(id, &throwing);
    // 0.7 differs from the stored 0.3f; an equal value would be ignored before reaching the
    // listener.
    EXPECT_EQ(Controller().setParamNormalized(id, 0.7), Steinberg::kResultFalse);
    // The listener is a local object and the controller outlives it, so it must be removed before
    // the test returns.
    Controller().RemoveParamListener(id, &throwing);
}

// Takes each item of a list parameter from index to normalized value to text and back, then checks
// the step boundaries and texts that match no item.
TEST_F(ControllerParams, SteppedConversionsAndTexts)
{
    VstParam* param = FindVstParam(Controller(), IsStepped);
    ASSERT_NE(param, nullptr);
    const auto& texts = param->GetDescriptor().mItemList->mTexts;
    const uint32_t n = uint32_t(texts.size());
    // Steps are the gaps between items: 4 items give a stepCount of 3.
    EXPECT_EQ(param->getInfo().stepCount, Steinberg::int32(n - 1));
    for (uint32_t i = 0; i < n; ++i)
    {
        SCOPED_TRACE(texts[i]);
        // Spreads the items evenly over 0 to 1. With 4 items the values are 0, 1/3, 2/3 and 1;
        // times 4 and truncated they give 0, 1, 2 and 4, and the clamp turns 4 into 3, so each
        // item lands on its own step.
        const double normalized = double(i) / double(n - 1);
        EXPECT_DOUBLE_EQ(Controller().normalizedParamToPlain(param->GetId(), normalized), double(i));
        // The tolerance admits a result rounded to float, such as 0.33333334 for 1/3.
        EXPECT_NEAR(Controller().plainParamToNormalized(param->GetId(), double(i)), normalized, 1e-7);
        Steinberg::Vst::String128 text{};
        ASSERT_EQ(Controller().getParamStringByValue(param->GetId(), normalized, text), Steinberg::kResultOk);
        EXPECT_EQ(Steinberg::Vst::StringConvert::convert(text, 128), texts[i]);
        std::u16string wide = Steinberg::Vst::StringConvert::toUtf16(texts[i]);
        // -1 lies outside the normalized range, so an output that was never written cannot pass
        // for a result.
        Steinberg::Vst::ParamValue back = -1;
        ASSERT_EQ(Controller().getParamValueByString(param->GetId(), wide.data(), back), Steinberg::kResultOk);
        EXPECT_NEAR(back, normalized, 1e-7);
    }
    // Step index = trunc(v x n), clamped to the last step.
    EXPECT_EQ(DescriptorValueText(param->GetDescriptor(), 1.0f), texts[n - 1]);
    // Tells truncation from rounding. With 4 items v is 0.24975: times 4 that is 0.999, truncated
    // to 0, whereas rounding v x 3 = 0.749 would give 1.
    EXPECT_EQ(DescriptorValueText(param->GetDescriptor(), 0.999f / float(n)), texts[0]);
    // A text that is no item name is read as an index: none gives index 0, one past the last step
    // is refused.
    std::u16string unknown = u"no such value";
    Steinberg::Vst::ParamValue back = -1;
    EXPECT_EQ(Controller().getParamValueByString(param->GetId(), unknown.data(), back), Steinberg::kResultOk);
    EXPECT_EQ(back, 0.0);
    // Valid indices run from 0 to n - 1, so with 4 items the text "4" is the first one out of
    // range.
    std::u16string past = Steinberg::Vst::StringConvert::toUtf16(std::to_string(n));
    EXPECT_NE(Controller().getParamValueByString(param->GetId(), past.data(), back), Steinberg::kResultOk);
}

TEST_F(ControllerParams, ContinuousConversionsFollowTheMapping)
{
    VstParam* param = FindVstParam(Controller(), IsContinuous);
    ASSERT_NE(param, nullptr);
    const ParamDescriptor& descriptor = param->GetDescriptor();
    // Both ends of the range and three points between them.
    for (double v : {0.0, 0.1, 0.5, 0.9, 1.0})
    {
        SCOPED_TRACE(v);
        const double plain = Controller().normalizedParamToPlain(param->GetId(), v);
        // Compared as floats, because the mapping itself takes and returns float.
        EXPECT_FLOAT_EQ(float(plain), descriptor.mMapping.ToPlain(float(v)));
        EXPECT_NEAR(Controller().plainParamToNormalized(param->GetId(), plain), v, 1e-4);
        Steinberg::Vst::String128 text{};
        Controller().getParamStringByValue(param->GetId(), v, text);
        Steinberg::Vst::ParamValue back = -1;
        ASSERT_EQ(Controller().getParamValueByString(param->GetId(), text, back), Steinberg::kResultOk);
        // The text keeps 0 to 3 decimals of the plain value, fewer as it grows.
        const double magnitude = std::fabs(plain);
        const double step = magnitude >= 100 ? 1.0 : magnitude >= 10 ? 0.1 : magnitude >= 1 ? 0.01 : 0.001;
        // The comparison is made on plain values because that is where the text was rounded. For
        // 12.34 the step is 0.1, so the text may be off by 0.05; the limit is 0.051 plus about
        // 0.0001 for float error.
        EXPECT_NEAR(descriptor.mMapping.ToPlain(float(back)), plain, step * 0.51 + std::fabs(plain) * 1e-5);
    }
}

// A change made on another thread is queued and reaches listeners only when DispatchMessages runs,
// here on the test's own thread.
TEST_F(ControllerParams, ListenersAndOffThreadWrites)
{
    struct Recorder : IControllerParamListener
    {
        void OnParamChanged(uint32_t inId, const ParamValue& inValue, int32_t inKind) override
        {
            mCalls.push_back({inId, inValue.GetFloat(), inKind});
        }
        std::vector<std::tuple<uint32_t, float, int32_t>> mCalls;
    } recorder;
    VstParam* param = FindVstParam(Controller(), IsContinuous);
    ASSERT_NE(param, nullptr);
    Controller().AddParamListener(param->GetId(), &recorder);
    // Emptying the queue first makes the count of 1 below belong to the worker's write alone.
    Controller().DispatchMessages();   // what start-up posted
    std::thread worker([&] { Controller().ForceParamValue(SourceKind::kFramework, param->GetId(), ParamValue(0.75f)); });
    // Joining first means the write has finished, so the empty list below shows deferral and not a
    // thread that has yet to run.
    worker.join();
    EXPECT_TRUE(recorder.mCalls.empty());   // waits for the message thread
    EXPECT_EQ(Controller().DispatchMessages(), 1u);
    ASSERT_EQ(recorder.mCalls.size(), 1u);
    EXPECT_EQ(std::get<1>(recorder.mCalls[0]), 0.75f);
    EXPECT_EQ(std::get<2>(recorder.mCalls[0]), SourceKind::kFramework);
    // A framework change of a host-visible parameter is told to the host.
    bool performed = false;
    // Other edits may be in the list, so one match is enough. 0.75 is exact in both float and
    // double, which allows the == comparison.
    for (const auto& edit : mInstance.mHost->TakeEdits())
        performed = performed || (edit.kind == 'p' && edit.id == param->GetId() && edit.value == 0.75);
    EXPECT_TRUE(performed);
    Controller().RemoveParamListener(param->GetId(), &recorder);
}

TEST_F(ControllerParams, SetParamValueAppliesOnlyChangedValuesOfTheRightKind)
{
    VstParam* param = FindVstParam(Controller(), IsContinuous);
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    struct Counter : IControllerParamListener
    {
        void OnParamChanged(uint32_t, const ParamValue&, int32_t) override { ++mCalls; }
        int mCalls = 0;
    } counter;
    Controller().AddParamListener(id, &counter);
    ASSERT_TRUE(Controller().SetParamValue(SourceKind::kFramework, id, ParamValue(0.4f)));
    // The listener has been called by the time SetParamValue returns, without DispatchMessages.
    // The count of 1 needs a starting value other than 0.4f, since an equal write calls no
    // listener.
    EXPECT_EQ(counter.mCalls, 1);
    EXPECT_TRUE(Controller().SetParamValue(SourceKind::kFramework, id, ParamValue(0.4f)));   // equal: nothing applied
    EXPECT_EQ(counter.mCalls, 1);
    // A data value offered to a float parameter is the wrong kind and is refused.
    ParamValue data;
    data.SetData("ab", 2);
    EXPECT_FALSE(Controller().SetParamValue(SourceKind::kFramework, id, data));
    // Slot 3, index 5: refused because of its slot, as the log entry checked next shows.
    EXPECT_FALSE(Controller().SetParamValue(SourceKind::kFramework, 3'000'005u, ParamValue(0.5f)));
    EXPECT_GE(mInstance.mLog.Find("out of range slot id"), 0);
    EXPECT_EQ(counter.mCalls, 1);
    Controller().RemoveParamListener(id, &counter);
}

// A part receives the instrument's parameters under its own ids, beside the host's list; the
// same instrument again keeps them and their listeners; instrument 0 empties the part, its
// reserved rows and the listeners of its ids, and leaves slot 0's listeners alone.
TEST_F(ControllerParams, PartsRegisterTheirParametersUnderTheirOwnIds)
{
    const int32_t instrument = Controller().GetInstrumentId();
    // Taken before any part is registered; the later comparisons show that parts do not change
    // what the host counts.
    const Steinberg::int32 hostCount = Controller().getParameterCount();
    const auto& vst = Descriptors().GetVstDescriptors();
    const auto& internal = Descriptors().GetInternalDescriptors();
    ASSERT_GT(internal.size(), 5u);
    for (uint32_t slot : {1u, 2u})
    {
        SCOPED_TRACE(slot);
        Controller().RegisterSlotParameters(slot, instrument);
        const uint32_t base = slot * 1'000'000u;
        // The three pieces add up without overlapping: top bit, slot times a million, index. For
        // slot 1 this is the top bit plus 1000005.
        const BaseParameter* fifth = Controller().FindParameter(0x80000000u + base + 5u);
        ASSERT_NE(fifth, nullptr);
        EXPECT_EQ(fifth->GetDescriptor().mName, internal[5].mName);
        const BaseParameter* last = Controller().FindParameter(base + uint32_t(vst.size()) - 1u);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetDescriptor().mName, vst.back().mName);
        EXPECT_EQ(Controller().FindParameter(base + uint32_t(vst.size())), nullptr);
        for (uint32_t i = 0; i < GetReservedCount(ReservedTable::kSlot); ++i)
        {
            const auto index = Descriptors().FindParamIndexByName(GetReservedName(ReservedTable::kSlot, i));
            // A reserved id in a part is the slot's base plus the index found by name, so index 7
            // in slot 2 gives 2000007. A name the instrument lacks gives no id.
            ASSERT_EQ(Controller().GetReservedSlotParamId(i, slot), index ? std::optional(base + *index) : std::nullopt);
        }
    }
    EXPECT_EQ(Controller().getParameterCount(), hostCount);

    struct Listener : IParamListener
    {
        // Empty because this test looks only at whether the listener stays registered, not at its
        // calls.
        void OnParamChanged(uint32_t, const ParamValue&, int32_t) override {}
    } part, instrumentItself;
    // Index 3 in slot 1, paired with id 3 below, the same parameter in slot 0, so clearing one
    // slot can be told apart from clearing both.
    const uint32_t partId = 1'000'003u;
    Controller().RegisterController(partId, &part);
    Controller().RegisterController(3u, &instrumentItself);
    const BaseParameter* kept = Controller().FindParameter(partId);
    Controller().RegisterSlotParameters(1, instrument);
    // The same address shows that the parameter object was kept, not replaced by an equal one.
    EXPECT_EQ(Controller().FindParameter(partId), kept);
    EXPECT_NE(part.GetRegisteredParameter(partId), nullptr);

    Controller().RegisterSlotParameters(1, 0);
    // The first internal parameter of slot 1. The slot part does not reach the top bit, so OR
    // gives the same id as addition.
    EXPECT_EQ(Controller().GetParameterInBank(1'000'000u | kInternalParamBit, 0), nullptr);
    EXPECT_EQ(Controller().GetParameterInBank(partId, 0), nullptr);
    // The part's listener loses its parameter although it never unregistered itself, while the
    // slot 0 listener checked next keeps its own.
    EXPECT_EQ(part.GetRegisteredParameter(partId), nullptr);
    EXPECT_NE(instrumentItself.GetRegisteredParameter(3u), nullptr);
    for (ReservedTable table : {ReservedTable::kSlot, ReservedTable::kHost, ReservedTable::kInternal})
        for (uint32_t i = 0; i < GetReservedCount(table); ++i)
            EXPECT_FALSE(Controller().GetParamIdBank(0).Get(table, i, 1).has_value());
    EXPECT_EQ(Controller().getParameterCount(), hostCount);
}
