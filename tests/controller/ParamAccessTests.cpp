// Single-parameter services: the MPE settings cache, values with their changing flag, internal
// data, per-instance titles, units, defaults and mappings, flag queries by name, edit-id redirect
// through the mapping manager, and data parameters handed to the engine.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
class ParamAccess : public ::testing::Test
{
protected:
    // A fatal failure here keeps the framework from running the test body on a controller that is
    // not initialised.
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    BaseController& Controller() { return *mInstance.mController; }

    // A host-visible float parameter of slot 0 that the host can automate, stepless.
    VstParam& ContinuousParam()
    {
        // An item count of zero means stepless, so a value such as 0.25 is not snapped to a step.
        // The tests work with whichever parameter matches, not with a fixed id.
        VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
            return DescriptorItemCount(inParam.GetDescriptor()) == 0 && inParam.GetDescriptor().IsAutomatable() &&
                   inParam.GetValue().IsFloat();
        });
        EXPECT_NE(param, nullptr);
        return *param;
    }

    ControllerInstance mInstance;
};

// Records what the host hears.
struct RecordingHandler : Steinberg::Vst::IComponentHandler
{
    Steinberg::tresult queryInterface(const Steinberg::TUID, void**) override { return Steinberg::kNoInterface; }
    // The handler lives on a test's stack, so the counts are constants and nothing deletes it. A
    // test therefore has to detach it with setComponentHandler(nullptr) before it goes out of
    // scope.
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override
    {
        mBegun.push_back(id);
        return Steinberg::kResultOk;
    }
    // Accepted but not recorded, as the tests look at where gestures begin and end and not at the
    // values between.
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override
    {
        mEnded.push_back(id);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult restartComponent(Steinberg::int32 flags) override
    {
        mRestarts.push_back(flags);
        return Steinberg::kResultOk;
    }
    std::vector<uint32_t> mBegun, mEnded;
    std::vector<int32_t> mRestarts;
};
} // namespace

TEST_F(ParamAccess, MpeSettingsFollowTheirReservedParameters)
{
    // The shipped instrument has no MPE parameters: four of its float parameters stand in.
    std::vector<uint32_t> floats;
    // Takes the first four host-visible parameters with a float value; data parameters are passed
    // over because the settings are computed from floats.
    for (Steinberg::int32 i = 0; i < Controller().getParameterCount() && floats.size() < 4; ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        Controller().getParameterInfo(i, info);
        if (Controller().FindParameter(info.id)->GetValue().IsFloat())
            floats.push_back(info.id);
    }
    ASSERT_EQ(floats.size(), 4u);
    // The order matters: position i here, in floats, in Case::mParam and in the fields array below
    // all mean the same setting.
    const uint32_t reserved[] = {ReservedSlot::kMpeEnabled, ReservedSlot::kMpeGlobalChannel, ReservedSlot::kMpeSlideCC,
                                 ReservedSlot::kMpeNoteChannelsNb};
    for (size_t i = 0; i < 4; ++i)
        Controller().GetParamIdBank(0).Set(ReservedTable::kSlot, reserved[i], 0, floats[i]);

    struct Case
    {
        size_t mParam;
        float mValue;
        // For the slide, 0.999 * 120 = 119.88 is cut to 119, while 1.0 gives 120 and is held at
        // 119. For the note channels, 13.5 is cut to 13 and gives 14, while 1.0 gives 15 + 1 and
        // is held at 15.
        int32_t mExpected;
    };
    // Closed forms: enabled = v >= 0.5; channel = 0 when v <= 0.5 else 15;
    // slide n = (int)(v*120) kept in 0..119; note channels m = (int)(v*15) -> 1, m + 1 or 15.
    const Case cases[] = {
        {0, 0.49f, 0},         {0, 0.5f, 1},          {0, 1.0f, 1},           {1, 0.5f, 0},
        {1, 0.51f, 15},        {1, 0.0f, 0},          {2, 0.0f, 0},           {2, 0.005f, 0},
        {2, 74.0f / 120.0f + 0.001f, 74}, {2, 118.5f / 120.0f, 118}, {2, 0.999f, 119}, {2, 1.0f, 119},
        {3, 0.0f, 1},          {3, 1.0f / 15.0f + 0.001f, 2}, {3, 13.5f / 15.0f, 14}, {3, 14.0f / 15.0f + 0.001f, 15},
        {3, 1.0f, 15},
    };
    // Where a case adds 0.001 to a fraction, it lifts the product just above the whole number:
    // 74/120 + 0.001 gives 74.12. Without it, float rounding could leave 73.99 and the cut would
    // yield 73.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mParam) + " at " + std::to_string(c.mValue));
        Controller().ForceParamValue(SourceKind::kFramework, floats[c.mParam], ParamValue(c.mValue));
        const auto settings = Controller().GetMpeSettings();
        // The flag is turned into 0 or 1 so that the four settings fit one array and can be picked
        // by mParam.
        const int32_t fields[] = {settings.mEnabled ? 1 : 0, settings.mGlobalChannel, settings.mSlideController,
                                  settings.mNoteChannels};
        EXPECT_EQ(fields[c.mParam], c.mExpected);
    }
    // Only a change of a cached value is reported.
    Controller().ForceParamValue(SourceKind::kFramework, floats[3], ParamValue(0.0f));
    // Forcing the value has already brought the cache from 15 to 1 channel, so a second update
    // finds nothing new.
    EXPECT_FALSE(Controller().UpdateMpeSetting(floats[3]));
    ParamValue one(1.0f);
    // Set silently and without notification, the parameter moves to 1.0 while the cache still
    // holds 1 channel. The explicit update then sees 15 and reports the change.
    Controller().FindParameter(floats[3])->SetValue(one, SourceKind::kSilent, ParamNotifyMode::kNever);
    EXPECT_TRUE(Controller().UpdateMpeSetting(floats[3]));
    EXPECT_FALSE(Controller().UpdateMpeSetting(kNoParamId));
}

TEST_F(ParamAccess, ValuesTitlesUnitsAndDefaults)
{
    VstParam& param = ContinuousParam();
    const uint32_t id = param.GetId();
    bool changing = false;
    EXPECT_EQ(Controller().GetParamValueAndChangingFlag(id, changing), param.GetValue().GetFloat());
    EXPECT_FALSE(changing);
    param.SetChanging(true);
    EXPECT_EQ(Controller().GetParamValueAndChangingFlag(id, changing), param.GetValue().GetFloat());
    EXPECT_TRUE(changing);
    param.SetChanging(false);
    // Starts as true so that a write by the failing calls would show. For an unknown id the result
    // is -1, which no normalised value between 0 and 1 can be mistaken for.
    bool untouched = true;
    EXPECT_EQ(Controller().GetParamValueAndChangingFlag(kNoParamId, untouched), -1.0f);
    EXPECT_EQ(Controller().GetParamValueAndChangingFlag(2000005u, untouched), -1.0f);
    EXPECT_TRUE(untouched);

    RecordingHandler handler;
    Controller().setComponentHandler(&handler);
    const std::string displayName = param.GetName();
    Controller().SetParamTitle(id, "Renamed");
    EXPECT_EQ(param.GetName(), "Renamed");
    // The host reads the title from the parameter info, a UTF-16 text of 128 units, so it is
    // checked apart from GetName.
    EXPECT_EQ(Steinberg::Vst::StringConvert::convert(param.getInfo().title, 128), "Renamed");
    // 16 is the VST3 restart flag for changed parameter titles.
    EXPECT_EQ(handler.mRestarts, std::vector<int32_t>{16});
    Controller().SetParamTitle(id, "Renamed");   // unchanged: the host is not told again
    // An empty title brings back the name the parameter started with.
    Controller().SetParamTitle(id, "");
    EXPECT_EQ(param.GetName(), displayName);
    // One restart for the new title and one for going back; the repeated title added none.
    EXPECT_EQ(handler.mRestarts.size(), 2u);
    // Internal parameters are not the host's.
    Controller().SetParamTitle(0x80000000u, "Hidden");
    EXPECT_EQ(Controller().FindParameter(0x80000000u)->GetName(), "Hidden");
    EXPECT_EQ(handler.mRestarts.size(), 2u);
    Controller().SetParamTitle(kNoParamId, "Nothing");

    Controller().SetParamUnit(id, "zz");
    EXPECT_EQ(Steinberg::Vst::StringConvert::convert(param.getInfo().units, 128), "zz");
    Steinberg::Vst::String128 text{};
    param.toString(0.5, text);
    const std::string shown = Steinberg::Vst::StringConvert::convert(text, 128);
    // The host shows the unit beside the value text, which is the number alone.
    EXPECT_EQ(shown.find("zz"), std::string::npos);
    // The descriptor is shared with every other instance: it keeps its unit.
    EXPECT_NE(param.GetDescriptor().mUnit, "zz");

    Controller().SetParamDefaultValue(id, 0.25f);
    EXPECT_EQ(param.GetDefaultValue(), 0.25f);
    // 0.25 is exact both as float and as double, so the two can be compared without a tolerance.
    EXPECT_EQ(param.getInfo().defaultNormalizedValue, 0.25);
    // The handler is about to leave the stack, so the controller must not keep its address.
    Controller().setComponentHandler(nullptr);
}

TEST_F(ParamAccess, MappingOfThisInstance)
{
    VstParam& param = ContinuousParam();
    // Taken before the mapping is replaced, as the last check compares the shared descriptor with
    // it.
    const double before = param.toPlain(0.5);
    Controller().SetParamMapping(param.GetId(), ParamMapping());
    const ParamMapping identity;
    EXPECT_FLOAT_EQ(float(param.toPlain(0.5)), identity.ToPlain(0.5f));
    // A round trip: 0.25 is turned into a plain value by the reference mapping and back by the
    // parameter, so both directions have to use the new mapping.
    EXPECT_FLOAT_EQ(float(param.toNormalized(identity.ToPlain(0.25f))), 0.25f);
    // The descriptor still shows the old value for 0.5, since the new mapping belongs to this
    // instance and not to the shared table.
    EXPECT_FLOAT_EQ(param.GetDescriptor().GetDisplayValue(0.5f), float(before));
}

TEST_F(ParamAccess, InternalDataAndFlagQueries)
{
    const BaseParameter* internal = Controller().FindParameter(0x80000000u);
    ASSERT_NE(internal, nullptr);
    // The start values differ from the expected results, so an output that was left alone would be
    // noticed.
    int32_t size = -1;
    const void* data = nullptr;
    bool changing = true;
    // The false does not mean that nothing was found: the checks below see the address and size
    // filled in. A float counts as a block of 4 bytes.
    EXPECT_FALSE(Controller().GetInternalParamData(0x80000000u, size, data, changing));
    EXPECT_FALSE(changing);
    EXPECT_EQ(data, static_cast<const void*>(internal->GetValue().GetData()));
    EXPECT_EQ(size, internal->GetValue().IsFloat() ? 4 : int32_t(internal->GetValue().GetSize()));
    // Host-visible ids and unknown ids have no internal data.
    EXPECT_FALSE(Controller().GetInternalParamData(0u, size, data, changing));
    // A failed lookup resets size and pointer, so the results of the call before do not linger.
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(Controller().GetInternalParamData(0x80000000u + 3999999u, size, data, changing));

    const int32_t instrument = Controller().GetInstrumentId();
    const ParameterDescriptors& descriptors = *Controller().GetInstrumentDescriptors();
    size_t checked = 0;
    for (const ParamDescriptor& descriptor : descriptors.GetVstDescriptors())
    {
        // The count is compared before it is raised, so 201 descriptors are checked before the
        // loop ends.
        if (checked++ > 200)
            break;
        SCOPED_TRACE(descriptor.mName);
        // Lies outside the normalised range, so a default that was not written cannot pass for a
        // real one.
        float defaultValue = -7.0f;
        EXPECT_EQ(Controller().IsSavedInState(descriptor.mName, &defaultValue, instrument),
                  descriptor.HasFlag(kFlagSavedInState));
        if (descriptor.mDefaultValue.IsFloat())
            EXPECT_EQ(defaultValue, descriptor.mDefaultValue.GetFloat());
        // The second flag overrides the first: a parameter saved just when the user changes a
        // macro does not count as saved in the preset. Passing null for the default value is
        // allowed.
        EXPECT_EQ(Controller().IsSavedInPreset(descriptor.mName, nullptr, instrument),
                  descriptor.HasFlag(kFlagSavedInPreset) && !descriptor.HasFlag(kFlagSavedInPresetIfUserChangeMacro));
        EXPECT_EQ(Controller().IsOptimizedSaveParam(descriptor.mName, nullptr, instrument),
                  descriptor.HasFlag(kFlagOptimizeSave));
        EXPECT_EQ(Controller().IsResetOnLoad(descriptor.mName, instrument), descriptor.HasFlag(kFlagResetOnLoad));
    }
    float untouched = -7.0f;
    EXPECT_FALSE(Controller().IsSavedInState("No Such Parameter", &untouched, instrument));
    EXPECT_FALSE(Controller().IsSavedInPreset("No Such Parameter", &untouched, instrument));
    EXPECT_FALSE(Controller().IsResetOnLoad("No Such Parameter", instrument));
    // None of the lookups by an unknown name wrote a default value.
    EXPECT_EQ(untouched, -7.0f);
    EXPECT_FALSE(Controller().IsAAXWrapper());

    uint64_t flags = 0;
    float defaultValue = 0.0f;
    std::string name;
    ASSERT_TRUE(Controller().GetParamInfo(0u, flags, defaultValue, name));
    EXPECT_EQ(name, descriptors.GetVstDescriptors()[0].mName);
    EXPECT_EQ(flags, descriptors.GetVstDescriptors()[0].mFlags);
    EXPECT_FALSE(Controller().GetParamInfo(3999999u, flags, defaultValue, name));
}

TEST_F(ParamAccess, LookupsOfUnknownIdsAreReported)
{
    // Empties the log first, so that messages from initialisation cannot satisfy or spoil the
    // checks. The "no parameter" lookup has to come before the wrong id, which does leave a
    // message.
    mInstance.mLog.Clear();
    EXPECT_EQ(Controller().FindParameter(kNoParamId), nullptr);   // "no parameter" is not a wrong id
    EXPECT_FALSE(mInstance.mLog.Contains("Param not found"));
    EXPECT_EQ(Controller().FindParameter(2000005u), nullptr);      // slot 2 holds nothing
    // Ids are spaced a million per slot, which makes 2000005 number 5 of slot 2. The message still
    // prints the index as the full id.
    EXPECT_TRUE(mInstance.mLog.Contains("Param not found (wrong id) \n[LOG] ## inParamId = 2000005\n"
                                        "[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 2000005\n"
                                        "[LOG] ## inSlotData.mSlot->mInternalParameters.size() = 0\n"))
        << mInstance.mLog.All();
    EXPECT_TRUE(mInstance.mLog.Contains("[LOG] ## inSlotData.mSlotId = 2"));

    const VstParam& param = ContinuousParam();
    EXPECT_EQ(Controller().TryGetParamFloat(param.GetId()), param.GetValue().GetFloat());
    EXPECT_EQ(Controller().GetParamValuePair(param.GetId()), param.GetValue().GetFloat());
    // The same unknown id is answered in two ways: no value from one call, -1 from the other.
    EXPECT_EQ(Controller().TryGetParamFloat(3999999u), std::nullopt);
    EXPECT_EQ(Controller().GetParamValuePair(3999999u), -1.0f);

    int32_t size = -1;
    const void* data = nullptr;
    Controller().GetInternalParamDataNoFlag(0x80000000u, size, data);
    EXPECT_EQ(data, static_cast<const void*>(Controller().FindParameter(0x80000000u)->GetValue().GetData()));

    // Every slot's lookups share slot 0's host container of the playing bank.
    ASSERT_NE(Controller().GetSlotParameterContainer(2), nullptr);
    // A container does not mean that the slot is occupied: slot 2 has one although it holds no
    // instrument. Slot 3 has none.
    EXPECT_EQ(Controller().GetSlotParameterContainer(2)->getParameterCount(), Controller().getParameterCount());
    EXPECT_EQ(Controller().GetSlotParameterContainer(3), nullptr);
    EXPECT_TRUE(Controller().HasSlotInstrument(0));
    EXPECT_FALSE(Controller().HasSlotInstrument(1));
    EXPECT_FALSE(Controller().HasSlotInstrument(3));
}

TEST_F(ParamAccess, InternalDataWithoutEngineIsLoggedNotSent)
{
    // Without an engine library the process data manager refuses the block.
    const std::string name = Controller().FindParameter(0x80000000u)->GetDescriptor().mName;
    Controller().ProcessInternalParamData(0x80000000u, ParamValue(0.5f));
    // The log prints the id in decimal: 2147483648 is 0x80000000.
    EXPECT_GE(mInstance.mLog.Find("Processor: could not process internal paramdata (id:2147483648, name:" + name + ")"),
              0);
}

TEST(EditIdRedirect, MappedParametersStandForTheirTargets)
{
    struct Manager : IParamMappingManager
    {
        std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return mMacroTarget; }
        std::optional<uint32_t> GetMappedParamIdAt(const std::string& inName, bool inPart) const override
        {
            // Answers just when the part flag matches as well, so a redirect that asks for the
            // wrong kind of slot finds nothing and the case fails.
            return inName == "Named" && inPart == mExpectPart ? mNamedTarget : std::nullopt;
        }
        size_t GetMappingsOfParam(uint32_t inId, MappingList& outEntries) const override
        {
            if (inId != 1000010u)
                return 0;
            outEntries[0] = {1000020u, 1000030u};   // assigned: ignored
            // The first entry without an assigned second id, so its first id is the result: macro
            // 7 leads to 1000010, and that to 1000040. The entry after it has no first id to
            // offer.
            outEntries[1] = {1000040u, kNoParamId};
            outEntries[2] = {kNoParamId, kNoParamId};
            return 3;
        }
        void ClearSlot(uint32_t) override {}
        void SwapSlotRecords(uint32_t) override {}
        std::optional<uint32_t> mMacroTarget;
        std::optional<uint32_t> mNamedTarget;
        bool mExpectPart = false;
    };
    ParamDescriptor macro;
    macro.mMappingRoles = kRoleMappable;
    // A copy of the macro, so that the fixed index is the sole difference between the two cases.
    ParamDescriptor fixedIndex = macro;
    fixedIndex.mMappingIndex = 2;
    ParamDescriptor named;
    named.mMappingRoles = kRoleMappingMaxValue;
    named.mMappingParam = "Named";
    // Has no mapping role, so its own id must come back even though the manager offers targets for
    // it.
    ParamDescriptor plain;

    struct Case
    {
        const char* mName;
        const ParamDescriptor* mDescriptor;
        uint32_t mId;
        std::optional<uint32_t> mMacroTarget;
        std::optional<uint32_t> mNamedTarget;
        // Whether the lookup should be made for a part: false for id 7 in slot 0, true for 2000007
        // in slot 2.
        bool mPart;
        uint32_t mExpected;
    };
    const Case cases[] = {
        {"macro to its target", &macro, 7, 12u, std::nullopt, false, 12},
        {"macro without target", &macro, 7, std::nullopt, std::nullopt, false, 7},
        {"fixed mapping index is no macro", &fixedIndex, 7, 12u, std::nullopt, false, 7},
        {"named mapping of slot 0", &named, 7, std::nullopt, 15u, false, 15},
        {"named mapping of a part", &named, 2000007u, std::nullopt, 16u, true, 16},
        {"part target with a free source", &macro, 7, 1000010u, std::nullopt, false, 1000040u},
        {"plain parameter", &plain, 7, 12u, 15u, false, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Manager manager;
        manager.mMacroTarget = c.mMacroTarget;
        manager.mNamedTarget = c.mNamedTarget;
        manager.mExpectPart = c.mPart;
        EXPECT_EQ(ResolveEditId(*c.mDescriptor, c.mId, manager), c.mExpected);
    }
}

TEST_F(ParamAccess, EditGesturesOfUnmappedParametersAreReportedForThemselves)
{
    struct Everything : IParamMappingManager
    {
        // Offers 3 for any parameter, so a gesture that was wrongly redirected would be recorded
        // as 3 instead of 1.
        std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return 3u; }
        std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return 3u; }
        size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
        void ClearSlot(uint32_t) override {}
        void SwapSlotRecords(uint32_t) override {}
    };
    RecordingHandler handler;
    Controller().setComponentHandler(&handler);
    // The controller takes ownership of the manager here and gives it up again when null is set
    // below.
    Controller().SetParamMappingManager(std::make_unique<Everything>());
    // The shipped instrument maps nothing: every gesture stays on its own parameter.
    Controller().BeginEdit(SourceKind::kGui, 1);
    Controller().EndEdit(SourceKind::kGui, 1);
    EXPECT_EQ(handler.mBegun, std::vector<uint32_t>{1});
    EXPECT_EQ(handler.mEnded, std::vector<uint32_t>{1});
    Controller().SetParamMappingManager(nullptr);
    Controller().setComponentHandler(nullptr);
}

TEST_F(ParamAccess, PresetValuesAreCheckedAgainstTheParameterKindAndSize)
{
    // A data parameter of fixed size among the internal ones.
    const auto& internal = Controller().GetInstrumentDescriptors()->GetInternalDescriptors();
    std::optional<uint32_t> dataId;
    // Stops at the first match. Parameters of variable size are skipped because a longer block
    // would not count as outgrowing them.
    for (uint32_t i = 0; i < internal.size() && !dataId; ++i)
        if (!internal[i].mDefaultValue.IsFloat() && !internal[i].HasFlag(kFlagVariableSize))
            dataId = i | kInternalParamBit;
    ASSERT_TRUE(dataId.has_value());
    const uint64_t dataSize = Controller().FindParameter(*dataId)->GetDescriptor().mDefaultValue.GetSize();
    const uint32_t floatId = ContinuousParam().GetId();
    // One block of exactly the parameter's size and one a single byte longer, both filled with 7
    // so that the stored bytes can be recognised at the end.
    const std::vector<uint8_t> fits(dataSize, 7), outgrows(dataSize + 1, 7);
    struct Case
    {
        const char* mName;
        uint32_t mId;
        ParamValue mValue;
        bool mTaken;
    };
    const Case cases[] = {
        {"float into float", floatId, ParamValue(0.375f), true},
        {"data into float", floatId, DataValue(fits), false},
        {"float into data", *dataId, ParamValue(0.5f), false},
        {"data that fits", *dataId, DataValue(fits), true},
        {"data that outgrows", *dataId, DataValue(outgrows), false},
        {"unknown id", 2999999u, ParamValue(0.5f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The call empties a value it accepts, so it gets a copy and the case stays intact for the
        // comparisons.
        ParamValue value = c.mValue;
        BaseParameter* param = Controller().FindParameter(c.mId);
        // A copy and not a reference, since it has to keep the old value while the call may
        // replace it.
        const ParamValue before = param != nullptr ? param->GetValue() : ParamValue();
        EXPECT_EQ(Controller().SetParamValueFromPreset(c.mId, value), c.mTaken);
        if (param == nullptr)
            continue;
        // An accepted value marks the parameter as changing; a refused one leaves both the mark
        // and the value alone.
        EXPECT_EQ(param->IsChanging(), c.mTaken);
        EXPECT_TRUE(param->GetValue() == (c.mTaken ? c.mValue : before));
        // A taken value is moved out of the caller's.
        EXPECT_TRUE(value == (c.mTaken ? ParamValue(0.0f) : c.mValue));
        // Several cases share a parameter, so the mark is cleared. Otherwise "data into float"
        // would still see the one left by "float into float".
        param->SetChanging(false);
    }
    const auto view = Controller().GetParamValueView(*dataId);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->second, dataSize);
    // The accepted block is still there, which also shows that the longer block tried after it
    // left no trace.
    EXPECT_EQ(std::vector<uint8_t>(view->first, view->first + view->second), fits);
    // A view exists for data; a float parameter has none, and neither has "no parameter".
    EXPECT_FALSE(Controller().GetParamValueView(floatId).has_value());
    EXPECT_FALSE(Controller().GetParamValueView(kNoParamId).has_value());
}
