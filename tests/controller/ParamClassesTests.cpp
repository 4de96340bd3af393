// The parameter objects on their own: conversions and texts of host-visible parameters, value
// changes and their notification, and the user-interface listener of one parameter.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/ParamListenerRegistry.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/GuiParamController.h"
#include "vodizivudo/src/VST3/IParamManager.h"
#include "vodizivudo/src/VST3/RecordValueMatch.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::ParamListenerRegistry;
namespace Vst = Steinberg::Vst;

namespace
{
// Parameters receive these lists by pointer, so they live at namespace scope, where they outlast
// every parameter made from them.
const std::vector<std::string> kFive = {"A", "B", "C", "D", "E"};
const std::vector<std::string> kFour = {"Saw", "Square", "Pulse", "Sine"};
const std::vector<std::string> kOne = {"Only"};

ParamMapping Linear(float inMin, float inMax, bool inFlipped = false)
{
    ParamMapping curve;
    curve.min = inMin;
    curve.max = inMax;
    curve.reversed = inFlipped;
    return curve;
}

// A null list of names is allowed and gives a list without items. The final false makes the smart
// pointer take over the reference that new created; adding another would keep the object alive for
// good.
Steinberg::IPtr<VstParam> MakeList(const std::vector<std::string>* inNames, ParamListenerRegistry* inRegistry = nullptr)
{
    return Steinberg::IPtr<VstParam>(
        new VstParam(7, true, "Wave", "", 1, 0.0, inNames, Vst::kRootUnitId, ParamMapping(), inRegistry), false);
}

Steinberg::IPtr<VstParam> MakeContinuous(const ParamMapping& inCurve, const std::string& inUnit = "",
                                         double inDefault = 0.5, ParamListenerRegistry* inRegistry = nullptr)
{
    return Steinberg::IPtr<VstParam>(
        new VstParam(3, false, "Cutoff", inUnit, 1, inDefault, nullptr, Vst::kRootUnitId, inCurve, inRegistry), false);
}

std::string Text(const VstParam& inParam, double inNormalized)
{
    // The question mark is put in first so that a toString that writes nothing is seen as a text
    // beginning with it, and not mistaken for a result.
    Vst::String128 text;
    text[0] = u'?';
    inParam.toString(inNormalized, text);
    return Vst::StringConvert::convert(text, 128);
}

struct Recorder : IParamListener
{
    // A value holding data is recorded as -1, because asking such a value for a float logs a
    // message and gives no usable number.
    void OnParamChanged(uint32_t inId, const ParamValue& inValue, int32_t inSource) override
    {
        mCalls.push_back({inId, inValue.IsFloat() ? inValue.GetFloat() : -1.0f, inSource});
    }
    struct Call
    {
        uint32_t mId;
        float mValue;
        int32_t mSource;
    };
    std::vector<Call> mCalls;
};
} // namespace

TEST(VstParamConversions, PlainAndNormalizedValues)
{
    const auto five = MakeList(&kFive);
    const auto one = MakeList(&kOne);
    const auto none = MakeList(nullptr);
    const auto flipped = MakeContinuous(Linear(0.0f, 100.0f, true));
    const auto linear = MakeContinuous(Linear(0.0f, 100.0f));
    // Minimum and maximum are equal here, so a plain division by the width of the range would
    // divide by zero. The expected answer is 0.
    const auto flat = MakeContinuous(Linear(5.0f, 5.0f));
    struct Case
    {
        const char* mName;
        const VstParam* mParam;
        bool mToPlain;
        double mIn;
        double mExpected;
    };
    // The two directions of a list use different steps. Five items split 0 to 1 into five equal
    // parts, so 0.99 * 5 = 4.95 is index 4, and 1.0 is held at the last index. Backwards the index
    // is divided by 4, so index 2 gives 0.5. Every index still survives the round trip: index 1
    // gives 0.25, and 0.25 * 5 = 1.25 is index 1 again.
    const Case cases[] = {
        {"list of 5: 0.99 is the last index", five.get(), true, 0.99, 4.0},
        {"list of 5: 0.1 is index 0", five.get(), true, 0.1, 0.0},
        {"list of 5: 0.2 is index 1", five.get(), true, 0.2, 1.0},
        {"list of 5: 1.0 stays on the last index", five.get(), true, 1.0, 4.0},
        {"list of 5: below 0 is index 0", five.get(), true, -0.5, 0.0},
        {"list of 5: index 2 is 0.5", five.get(), false, 2.0, 0.5},
        {"list of 5: index 2.9 counts as 2", five.get(), false, 2.9, 0.5},
        {"list of 5: an index past the end is the end", five.get(), false, 7.0, 1.0},
        {"list of 5: a negative index is the start", five.get(), false, -1.0, 0.0},
        {"list of 1: any index is 0", one.get(), false, 3.0, 0.0},
        {"list of 1: any value is index 0", one.get(), true, 0.7, 0.0},
        {"list without names: index 0", none.get(), true, 0.7, 0.0},
        {"flipped 0..100: 0.25 is 75", flipped.get(), true, 0.25, 75.0},
        {"flipped 0..100: 75 is 0.25", flipped.get(), false, 75.0, 0.25},
        {"linear 0..100: 0.25 is 25", linear.get(), true, 0.25, 25.0},
        {"linear 0..100: above the range is 1", linear.get(), false, 150.0, 1.0},
        {"linear 0..100: below the range is 0", linear.get(), false, -5.0, 0.0},
        {"linear 0..100: normalized values are clamped", linear.get(), true, 1.5, 100.0},
        {"empty range: always 0", flat.get(), false, 5.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const double result = c.mToPlain ? c.mParam->toPlain(c.mIn) : c.mParam->toNormalized(c.mIn);
        // The limits of the range are floats, so results are compared with a tolerance instead of
        // exactly.
        EXPECT_NEAR(result, c.mExpected, 1e-5);
    }
}

TEST(VstParamConversions, TextsOfValues)
{
    const auto wide = MakeContinuous(Linear(0.0f, 1000.0f));
    const auto bipolar = MakeContinuous(Linear(-100.0f, 100.0f));
    const auto five = MakeList(&kFive);
    struct Case
    {
        const VstParam* mParam;
        double mNormalized;
        const char* mExpected;
    };
    // Values below 1000 are shown with three significant digits: 123.4 becomes 123, 12.34 becomes
    // 12.3 and 1.234 becomes 1.23. The minus sign does not use up a digit: -100 + 200 * 0.4383 =
    // -12.34 is shown as -12.3. A list shows its item's name, and 0.5 of five items is index 2, C.
    const Case cases[] = {
        {wide.get(), 0.1234, "123"},   {wide.get(), 0.01234, "12.3"},   {wide.get(), 0.001234, "1.23"},
        {wide.get(), 0.0001234, "0.123"}, {wide.get(), 1.0, "1000"},     {wide.get(), 0.0, "0.000"},
        {bipolar.get(), 0.4383, "-12.3"}, {five.get(), 0.5, "C"},        {five.get(), 1.0, "E"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mExpected);
        EXPECT_EQ(Text(*c.mParam, c.mNormalized), c.mExpected);
    }
    wide->toString(0.5, nullptr);   // no buffer: nothing happens
}

TEST(VstParamConversions, ValuesFromTexts)
{
    const auto four = MakeList(&kFour);
    const auto linear = MakeContinuous(Linear(0.0f, 100.0f));
    struct Case
    {
        const VstParam* mParam;
        std::u16string mText;
        bool mAccepted;
        double mExpected;
    };
    // A list looks for an exact name first and then reads the text as an index, which is divided
    // by the step count: index 2 of four items gives 2/3. A continuous parameter reads the leading
    // number and ignores what follows, so "12.5 Hz" gives 12.5 / 100 = 0.125.
    const Case cases[] = {
        {four.get(), u"Pulse", true, 2.0 / 3.0},
        {four.get(), u"2", true, 2.0 / 3.0},
        {four.get(), u" 3", true, 1.0},
        {four.get(), u"7", false, 0.0},     // above the step count of 3
        {four.get(), u"-1", false, 0.0},    // no item either
        {four.get(), u"", false, 0.0},
        {four.get(), u"pulse", true, 0.0},  // no name and no number: index 0
        {linear.get(), u"75", true, 0.75},
        {linear.get(), u"12.5 Hz", true, 0.125},
        {linear.get(), u"none", false, 0.0},
        {linear.get(), u"nan", false, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Vst::StringConvert::convert(c.mText.c_str()));
        // The start value lies outside 0 to 1, so an output that was left alone cannot be confused
        // with a converted one.
        Vst::ParamValue out = -7.0;
        EXPECT_EQ(c.mParam->fromString(c.mText.c_str(), out), c.mAccepted);
        EXPECT_NEAR(out, c.mAccepted ? c.mExpected : -7.0, 1e-6);   // a refusal leaves the value alone
    }
    Vst::ParamValue out = -7.0;
    EXPECT_FALSE(four->fromString(nullptr, out));
    EXPECT_FALSE(linear->fromString(nullptr, out));
}

TEST(VstParamInfo, ConstructionUnitsNamesAndDefaults)
{
    struct UnitCase
    {
        const char* mUnit;
        const char* mShown;
    };
    // The host is shown the unit up to its first dash, while GetUnit keeps the whole text:
    // "s-ms-fine" is shown as "s" and returned in full.
    for (const UnitCase& c : {UnitCase{"s-ms", "s"}, UnitCase{"ms-s", "ms"}, UnitCase{"ms", "ms"},
                              UnitCase{"s-ms-fine", "s"}, UnitCase{"Hz", "Hz"}})
    {
        SCOPED_TRACE(c.mUnit);
        const auto param = MakeContinuous(Linear(0.0f, 1.0f), c.mUnit);
        EXPECT_EQ(Vst::StringConvert::convert(param->getInfo().units, 128), c.mShown);
        EXPECT_EQ(param->GetUnit(), c.mUnit);
        // Setting the unit later must shorten it for the host in the same way as the constructor
        // does.
        param->SetUnit(c.mUnit);
        EXPECT_EQ(Vst::StringConvert::convert(param->getInfo().units, 128), c.mShown);
    }

    const auto four = MakeList(&kFour);
    // The step count is one less than the number of items, so four names give 3.
    EXPECT_EQ(four->getInfo().stepCount, 3);
    EXPECT_EQ(four->GetItemCount(), 4u);
    EXPECT_TRUE(four->IsList());
    // A list of one item and a list without names both report 0, which the host reads as a
    // continuous parameter. IsList tells them apart from real ones, and the empty list must not
    // come out as -1.
    EXPECT_EQ(MakeList(&kOne)->getInfo().stepCount, 0);
    EXPECT_EQ(MakeList(nullptr)->getInfo().stepCount, 0);

    const auto param = MakeContinuous(Linear(0.0f, 1.0f), "", 0.3);
    EXPECT_EQ(Vst::StringConvert::convert(param->getInfo().title, 128), "Cutoff");
    EXPECT_EQ(Vst::StringConvert::convert(param->getInfo().shortTitle, 128), "Cutoff");
    EXPECT_DOUBLE_EQ(param->getInfo().defaultNormalizedValue, 0.3);
    // The host side keeps the default in double precision; a detour through float would miss 0.3
    // by more than this comparison allows. The held value below is the float nearest to it.
    EXPECT_DOUBLE_EQ(param->getNormalized(), 0.3);
    EXPECT_EQ(param->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(param->GetDefaultValue(), 0.3f);

    // An empty name is replaced by a placeholder, in the parameter's own name and in the title the
    // host reads alike.
    param->SetName("");
    EXPECT_EQ(param->GetName(), "Undefined");
    EXPECT_EQ(Vst::StringConvert::convert(param->getInfo().title, 128), "Undefined");
    // Renaming through the interface must reach the same code, so the host's titles follow there
    // too.
    ParamInterface& asInterface = *param;
    asInterface.SetName("Resonance");
    EXPECT_EQ(param->GetName(), "Resonance");
    EXPECT_EQ(Vst::StringConvert::convert(param->getInfo().shortTitle, 128), "Resonance");
}

TEST(VstParamValues, NormalizedValueIsClampedAndAppliedBySource)
{
    Corvane::Test::LogCapture log({"internal"}, "param_classes_values");
    const auto param = MakeContinuous(Linear(0.0f, 1.0f), "", 0.5);
    // The result tells whether the stored value changed after clamping. 1.5 becomes 1.0 and
    // replaces 0.5, so it is true; writing 1.0 again is false. NaN counts as 0 and is a change
    // from 1.0, after which -0.5 is clamped to the same 0 and reports none.
    EXPECT_TRUE(param->setNormalized(1.5));
    EXPECT_EQ(param->getNormalized(), 1.0);
    EXPECT_FALSE(param->setNormalized(1.0));
    EXPECT_TRUE(param->setNormalized(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(param->getNormalized(), 0.0);
    EXPECT_FALSE(param->setNormalized(-0.5));
    // setNormalized alone leaves the held value; the host's write stores both.
    EXPECT_EQ(param->GetValue(), 0.5f);
    param->SetNormalizedFromHost(2.0);
    EXPECT_EQ(param->getNormalized(), 1.0);
    EXPECT_EQ(param->GetValue(), 1.0f);

    // Sources below 2 store the value as given; the others through setNormalized.
    param->ApplyValue(ParamValue(1.25f), ParamChangeSource::kHostState);
    EXPECT_EQ(param->getNormalized(), 1.25);
    param->ApplyValue(ParamValue(1.25f), ParamChangeSource::kControllerEntry);
    EXPECT_EQ(param->getNormalized(), 1.0);
    ParamValue data;
    data.SetData("abcd", 4);
    // Data has no numeric value. GetFloat logs that and yields 0, so the parameter moves to 0.
    param->ApplyValue(data, ParamChangeSource::kPresetLoad);
    EXPECT_EQ(param->getNormalized(), 0.0);
    EXPECT_TRUE(log.Contains("GetFloat called on a ParamValue containing data."));
}

TEST(ParamSetValue, NotifyModesAndTheChangedFlag)
{
    // Both parameters below notify through a pointer to this registry, so it is declared first and
    // destroyed last.
    ParamListenerRegistry registry;
    Recorder recorder;
    ASSERT_TRUE(registry.AddListener(5 | 0x80000000u, &recorder));
    InternalParam param(5 | 0x80000000u, "Blob", false, nullptr, "", 0.0f, &registry);
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(param.GetValue().GetSize(), 4u);

    struct Step
    {
        float mValue;
        int32_t mMode;
        size_t mCallsAfter;
    };
    // A change sets a flag that a notice clears. 0.4 sent with kNever sets it silently, so the
    // equal 0.4 that follows with kIfChanged still tells, and the one after that does not. Mode 3
    // takes over 0.6 without a notice, and 0.7 then brings the third call.
    const Step steps[] = {
        {0.0f, ParamNotifyMode::kIfChanged, 0},   // unchanged float: nothing to tell
        {0.0f, ParamNotifyMode::kAlways, 1},      // mode 1 always tells
        {0.4f, ParamNotifyMode::kNever, 1},       // the change waits in the flag
        {0.4f, ParamNotifyMode::kIfChanged, 2},   // same value, but changed since the last notice
        {0.4f, ParamNotifyMode::kIfChanged, 2},
        {0.6f, 3, 2},                             // any other mode never tells
        {0.7f, ParamNotifyMode::kIfChanged, 3},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::to_string(s.mValue) + " mode " + std::to_string(s.mMode));
        // SetValue takes its argument over and leaves it at 0, so each step needs a value object
        // of its own that can be modified.
        ParamValue value(s.mValue);
        param.SetValue(value, ParamChangeSource::kPresetLoad, s.mMode);
        EXPECT_EQ(value, 0.0f);   // taken over
        EXPECT_EQ(param.GetValue(), s.mValue);
        ASSERT_EQ(recorder.mCalls.size(), s.mCallsAfter);
    }
    EXPECT_EQ(recorder.mCalls.back().mValue, 0.7f);
    EXPECT_EQ(recorder.mCalls.back().mSource, ParamChangeSource::kPresetLoad);
    // The last notice cleared the flag.
    EXPECT_FALSE(param.IsChanging());

    // A data value always counts as a change; a parameter marked changed tells even an equal value.
    ParamValue data;
    data.SetData("xy", 2);
    // The copy must be made before the first SetValue empties the original. Both hold the same two
    // bytes and both are announced, which takes the count from 3 to 5.
    ParamValue same(data);
    param.SetValue(data, 2, ParamNotifyMode::kIfChanged);
    param.SetValue(same, 2, ParamNotifyMode::kIfChanged);
    EXPECT_EQ(recorder.mCalls.size(), 5u);
    ParamValue equal(param.GetValue());
    param.SetChanging(true);
    param.SetValue(equal, 2, ParamNotifyMode::kIfChanged);
    EXPECT_EQ(recorder.mCalls.size(), 6u);

    // Host-visible parameters apply the value to the host side too.
    const auto vst = MakeContinuous(Linear(0.0f, 1.0f), "", 0.5, &registry);
    // This parameter has id 3, and the recorder listens to another id, so the call count above is
    // not affected.
    ParamValue half(0.25f);
    vst->SetValue(half, ParamChangeSource::kControllerEntry, ParamNotifyMode::kAlways);
    EXPECT_EQ(vst->getNormalized(), 0.25);
    EXPECT_EQ(vst->GetValue(), 0.25f);
}

namespace
{
// Registers with a registry of its own, numbering registrations as the controller does.
struct TestParamManager : IParamManager
{
    void BeginEdit(int32_t, uint32_t) override {}
    void EndEdit(int32_t, uint32_t) override {}
    bool ForceParamValue(int32_t, uint32_t, const ParamValue&) override { return false; }
    void ChangeRegisteredController(IParamListener*, uint32_t, uint32_t) override {}
    int32_t RegisterController(uint32_t inParamId, IParamListener* inListener) override
    {
        // The number is handed out whatever AddListener answers. The first caller gets 13 and uses
        // it as the source of its own edits.
        mRegistry.AddListener(inParamId, inListener);
        return mNext++;
    }
    void UnregisterController(uint32_t inParamId, IParamListener* inListener) override
    {
        // Noting the id before the removal lets a test see which registrations came back through
        // the manager and which were ended directly in the registry.
        mUnregistered.push_back(inParamId);
        mRegistry.RemoveListener(inParamId, inListener);
    }
    ParamListenerRegistry mRegistry;
    int32_t mNext = 13;
    std::vector<uint32_t> mUnregistered;
};

struct TestControl : GuiParamController
{
    using GuiParamController::GuiParamController;
    // The two handlers fill separate lists, so a test can tell which one a notice was sent to.
    // Both read the value as a float.
    void OnParamChanged(const ParamValue& inValue) override { mChanges.push_back(inValue.GetFloat()); }
    void OnParamChangedFromSource6(const ParamValue& inValue) override { mFromSource6.push_back(inValue.GetFloat()); }
    std::vector<float> mChanges;
    std::vector<float> mFromSource6;
};
} // namespace

TEST(GuiParamControllerTest, IgnoresItsOwnEchoAndUnregistersWhenDestroyed)
{
    Corvane::Test::LogCapture log({"internal"}, "param_classes_gui");
    // The controls unregister through this manager when they are destroyed, so it is declared
    // before them and outlives them.
    TestParamManager manager;
    auto control = std::make_unique<TestControl>(&manager, 42u, 99u);
    EXPECT_EQ(control->GetOwnSource(), 13);
    EXPECT_EQ(control->GetUserData(), 99u);
    EXPECT_EQ(manager.mRegistry.GetListenerCount(42, ParamListenerRegistry::Map::Active), 1u);
    TestControl other(&manager, 42u);
    EXPECT_EQ(other.GetOwnSource(), 14);

    // Source 13 is the first control's own number, so that control drops the notice. The other
    // control has number 14 and hears it.
    manager.mRegistry.Notify(42, ParamValue(0.1f), 13);   // its own edit
    manager.mRegistry.Notify(42, ParamValue(0.2f), 2);
    // This source is led to the separate handler, so 0.3 appears in mFromSource6 and not in
    // mChanges, for the other control as well.
    manager.mRegistry.Notify(42, ParamValue(0.3f), ParamChangeSource::kOwnHandler);
    // The control compares the id itself, so even a direct call for another parameter is dropped.
    control->ParameterChanged(43, ParamValue(0.4f), 2);    // not its parameter
    EXPECT_EQ(control->mChanges, std::vector<float>{0.2f});
    EXPECT_EQ(control->mFromSource6, std::vector<float>{0.3f});
    EXPECT_EQ(other.mChanges, (std::vector<float>{0.1f, 0.2f}));   // the first control's edit is news here

    // A registration made elsewhere goes with the control too, without a warning.
    manager.mRegistry.AddListener(1000007, control.get());
    // Only 42 goes back through the manager. The registration added directly to the registry
    // vanishes as well, so the listener also withdraws from the registry by itself. The one
    // listener left on 42 is the other control.
    control.reset();
    EXPECT_EQ(manager.mUnregistered, std::vector<uint32_t>{42});
    EXPECT_EQ(manager.mRegistry.GetListenerCount(42, ParamListenerRegistry::Map::Active), 1u);
    EXPECT_EQ(manager.mRegistry.GetListenerCount(1000007, ParamListenerRegistry::Map::Active), 0u);
    EXPECT_FALSE(log.Contains("could not find listener"));
}

TEST(GuiParamControllerTest, HearsTheControllersChangesButNotItsOwnEdits)
{
    ControllerTest::ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    // A continuous parameter holding a float is needed: a list would deal in steps, and data could
    // not be compared as a number.
    VstParam* param = ControllerTest::FindVstParam(
        controller, [](const VstParam& p) { return !p.IsList() && p.GetValue().IsFloat(); });
    ASSERT_NE(param, nullptr);
    {
        // The inner block ends the control's life before the last write, while the controller and
        // the parameter live on.
        TestControl control(&controller, param->GetId());
        controller.ForceParamValue(SourceKind::kGui, param->GetId(), ParamValue(0.25f));
        // A write with the control's own source still takes effect in the controller; just the
        // control that made it is not told.
        controller.ForceParamValue(control.GetOwnSource(), param->GetId(), ParamValue(0.75f));
        EXPECT_EQ(control.mChanges, std::vector<float>{0.25f});
        EXPECT_EQ(param->GetValue(), 0.75f);
        EXPECT_EQ(param->getNormalized(), 0.75);
    }
    // Gone: later changes reach nobody, and nothing is logged about it.
    instance.mLog.Clear();
    controller.ForceParamValue(SourceKind::kGui, param->GetId(), ParamValue(0.5f));
    EXPECT_FALSE(instance.mLog.Contains("could not find listener"));
}

// A record's values found for the parameters of a walk, by position: parameters of one name share
// its value, names the record lacks find none, and a walk of other parameters (or of the same in
// another order) is matched by its own names, not by the order kept from the walk before.
TEST(RecordValueMatch, FindsEachParametersValueByName)
{
    // The vector gets its full size before any parameter is made from its elements. Growing it
    // later would move the descriptors, and the parameters look up their names there.
    std::vector<ParamDescriptor> descriptors(6);
    const char* names[] = {"Lfo_Rate", "Env_Attack", "Lfo_Depth", "Env_Attack", "Unsaved", "Env_Decay"};
    for (size_t i = 0; i < descriptors.size(); ++i)
        descriptors[i].mName = names[i];
    std::vector<std::unique_ptr<InternalParam>> params;
    for (size_t i = 0; i < descriptors.size(); ++i)
        params.push_back(std::make_unique<InternalParam>(uint32_t(i) | 0x80000000u, descriptors[i]));
    // "A" and "Zz" belong to no parameter. They sort before and after the other names, so the
    // search has to step over record entries that nobody asks for.
    const std::map<std::string, float> first = {{"A", 0.5f}, {"Env_Attack", 0.1f}, {"Env_Decay", 0.6f},
                                                {"Lfo_Depth", 0.3f}, {"Lfo_Rate", 0.2f}, {"Zz", 0.9f}};
    const std::map<std::string, float> second = {{"Env_Attack", 0.7f}, {"Lfo_Rate", 0.8f}};
    // A missing value becomes -1, which neither record contains. The pointers lead into the
    // record, so they hold only as long as it does.
    auto valuesOf = [](const std::vector<const float*>& inFound) {
        std::vector<float> values;
        for (const float* found : inFound)
            values.push_back(found != nullptr ? *found : -1.0f);
        return values;
    };

    // One object serves all the cases, so each walk meets the order kept from the one before.
    RecordValueMatch match;
    // Rows one and two repeat a walk with another record, row three turns the order round, row
    // four is shorter and the last one is empty. In row three the walk begins with Env_Decay (0.6)
    // and Unsaved (none), and both Env_Attack entries find 0.1.
    const struct
    {
        std::vector<size_t> walk;
        const std::map<std::string, float>* record;
        std::vector<float> values;
    } cases[] = {
        {{0, 1, 2, 3, 4}, &first, {0.2f, 0.1f, 0.3f, 0.1f, -1.0f}},
        {{0, 1, 2, 3, 4}, &second, {0.8f, 0.7f, -1.0f, 0.7f, -1.0f}},
        {{5, 4, 3, 2, 1, 0}, &first, {0.6f, -1.0f, 0.1f, 0.3f, 0.1f, 0.2f}},
        {{0, 5}, &first, {0.2f, 0.6f}},
        {{}, &first, {}},
    };
    for (const auto& c : cases)
    {
        // The walk is the match's own list and keeps its contents between calls, so it is emptied
        // before it is filled again.
        std::vector<BaseParameter*>& walk = match.Parameters();
        walk.clear();
        for (const size_t index : c.walk)
            walk.push_back(params[index].get());
        EXPECT_EQ(valuesOf(match.Match(*c.record)), c.values);
    }
}

// A walk of many parameters (the match reads some names ahead of the one it compares): every
// parameter finds the value of its own name, whatever the walk's order and the record's gaps.
TEST(RecordValueMatch, ALongWalkFindsEachValueOfItsOwnName)
{
    constexpr size_t kCount = 40;
    std::vector<ParamDescriptor> descriptors(kCount);
    std::vector<std::unique_ptr<InternalParam>> params;
    std::map<std::string, float> record;
    for (size_t i = 0; i < kCount; ++i)
    {
        // Starting at 100 gives every name three digits, from Param_100 to Param_139, so that
        // sorting by text and by number agree.
        descriptors[i].mName = "Param_" + std::to_string(100 + i);
        params.push_back(std::make_unique<InternalParam>(uint32_t(i) | 0x80000000u, descriptors[i]));
        // Every third parameter has no value, beginning with the first. That leaves 14 gaps and 26
        // values, so the record and the walk never run in step for long.
        if (i % 3 != 0)
            record[descriptors[i].mName] = float(i);
    }
    // These two names sort before and after all the others and belong to no parameter. Their
    // negative values would stand out if a search stopped one entry too early or too late.
    record["Param_0"] = -2.0f;
    record["Param_999"] = -3.0f;
    for (const bool reversed : {false, true})
    {
        RecordValueMatch match;
        for (size_t i = 0; i < kCount; ++i)
            match.Parameters().push_back(params[reversed ? kCount - 1 - i : i].get());
        const std::vector<const float*>& found = match.Match(record);
        // The result has one entry for each position of the walk, with null for a missing value,
        // so positions can be compared directly.
        ASSERT_EQ(found.size(), kCount);
        for (size_t k = 0; k < kCount; ++k)
        {
            // The position is turned back into the parameter's number: in the reversed walk,
            // position 0 is parameter 39, which is a multiple of 3 and finds nothing.
            const size_t i = reversed ? kCount - 1 - k : k;
            if (i % 3 == 0)
                EXPECT_EQ(found[k], nullptr) << i;
            else
                EXPECT_EQ(found[k] != nullptr ? *found[k] : -1.0f, float(i)) << i;
        }
    }
}

// A fresh match takes the order the process made last only while it still fits the names: the
// descriptors at the same addresses renamed (a table made again) are ordered by their new names.
TEST(RecordValueMatch, AnOrderKeptForOtherNamesIsMadeAgain)
{
    std::vector<ParamDescriptor> descriptors(4);
    std::vector<std::unique_ptr<InternalParam>> params;
    for (size_t i = 0; i < descriptors.size(); ++i)
        params.push_back(std::make_unique<InternalParam>(uint32_t(i) | 0x80000000u, descriptors[i]));
    // The order lists positions sorted by name, and equal names keep the order of the walk. In the
    // first row Osc_A stands at 1 and 3, Osc_B at 0 and Osc_C at 2, which gives 1, 3, 0, 2. The
    // second row repeats it, so a kept order fits; the third must be sorted anew; in the last all
    // names are equal and the positions stay as they are.
    const struct
    {
        std::vector<const char*> names;
        std::vector<uint32_t> order;
    } cases[] = {
        {{"Osc_B", "Osc_A", "Osc_C", "Osc_A"}, {1, 3, 0, 2}},
        {{"Osc_B", "Osc_A", "Osc_C", "Osc_A"}, {1, 3, 0, 2}},
        {{"Osc_C", "Osc_B", "Osc_A", "Osc_D"}, {2, 1, 0, 3}},
        {{"Osc_A", "Osc_A", "Osc_A", "Osc_A"}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        // The names change in place while the parameters and the descriptors' addresses stay the
        // same, so addresses alone cannot show that a kept order is out of date.
        for (size_t i = 0; i < descriptors.size(); ++i)
            descriptors[i].mName = c.names[i];
        // A new object is made for each row, so an order taken over from the row before can only
        // come from outside it.
        RecordValueMatch match;
        for (const auto& param : params)
            match.Parameters().push_back(param.get());
        EXPECT_EQ(match.NameOrder(), c.order);
        // The record holds just the first parameter's name, so a wrong order would lead the search
        // to another name and find nothing.
        const std::map<std::string, float> record = {{c.names[0], 0.25f}};
        const float* found = match.Match(record)[0];
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, 0.25f);
    }
}
