// Binding widgets to parameters through fake controllers: entries and their notify flags, the
// lookups with and without a current entry, the parameter slots and signals, rebinding and its
// reports, the writes, the checks and their texts; then the parameter attributes of widget nodes
// read from small documents, the rebinding from XML and the tooltip registration.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "basictools/CException.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <map>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

// Cast to int32_t this reads as -1, which is how an unbound entry appears in the reports and
// journal lines below.
constexpr uint32_t kNone = IViewControlled::kNoParam;

// What the fake controllers were asked to do, one line each.
struct Journal
{
    // Kept in call order. The tests mostly compare the whole list, so an extra or missing call
    // fails them as surely as a wrong one.
    std::vector<std::string> mLines;
    void Add(const std::string& inLine) { mLines.push_back(inLine); }
};

// Holds its state in plain members that tests change directly, and logs the requests it gets. It
// refers to the generator's journal without owning it, so a generator has to be declared before
// the widgets that use it.
struct FakeController : IParameterController
{
    FakeController(uint32_t inId, Journal& inJournal, IViewControlled* inListener)
        : mId(inId), mJournal(inJournal), mListener(inListener)
    {
    }
    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return mValue; }
    // Follows mCount, so a test turns the parameter discrete or continuous by setting that one
    // number.
    bool IsDiscrete() const override { return mCount > 0; }
    int32_t GetDiscreteValueCount() const override { return mCount; }
    float GetDefaultValue() const override { return 0.5f; }
    int32_t GetIntAttribute() const override { return 7; }
    std::string GetName() const override { return "P" + std::to_string(mId); }
    std::string GetDisplayName() const override { return "Param " + std::to_string(mId); }
    std::string GetValueText() const override { return std::to_string(int(mValue * 100)) + " %"; }
    const std::string& GetDescription() const override { return mDescription; }
    const std::vector<std::string>& GetValueNames() const override { return mNames; }
    uint32_t GetDataSize() const override { return mDataSize; }
    bool IsMidiAssignable() const override { return true; }
    void SelectForAssignment(bool inUnselect, bool inNotify) override
    {
        mJournal.Add("select " + std::to_string(mId) + (inUnselect ? " unselect" : "") + (inNotify ? " notify" : ""));
    }
    // Copies the bytes, because the block only points at them and the tests look at the data after
    // the call has returned.
    void SetData(const DataBlock& inData, bool inNotify) override
    {
        mData.assign(inData.mData, inData.mData + inData.mSize);
        mJournal.Add("data " + std::to_string(mId) + (inNotify ? " notify" : ""));
    }
    // Does not call the listener back, so whatever a widget has in mReported comes from the
    // binding code and not from an echo of the write. The value is logged with six decimals, 0.25
    // as "0.250000".
    void SetValue(bool inNotify, float inValue) override
    {
        mValue = inValue;
        mJournal.Add("value " + std::to_string(mId) + " " + std::to_string(inValue) + (inNotify ? " notify" : ""));
    }
    void BeginGesture() override { mJournal.Add("begin " + std::to_string(mId)); }
    void EndGesture() override { mJournal.Add("end " + std::to_string(mId)); }

    uint32_t mId;
    Journal& mJournal;
    IViewControlled* mListener;
    float mValue = 0.25f;
    int32_t mCount = 0;
    uint32_t mDataSize = 0;
    std::string mDescription = "what it does";
    std::vector<std::string> mNames;
    std::vector<uint8_t> mData;
};

struct FakeGenerator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inParamId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        mJournal.Add("create " + std::to_string(int32_t(inParamId)));
        return std::make_unique<FakeController>(inParamId, mJournal, inListener);
    }
    // The cast holds because this generator creates nothing but FakeController. The line is logged
    // before mId changes, since it names the old id as well as the new one.
    void ReassignParameter(IParameterController& ioController, uint32_t inParamId) override
    {
        auto& fake = static_cast<FakeController&>(ioController);
        mJournal.Add("reassign " + std::to_string(fake.mId) + " to " + std::to_string(int32_t(inParamId)));
        fake.mId = inParamId;
    }
    Journal mJournal;
};

// A widget bound to parameters: records what it is told.
struct Widget : SmartComponent, IViewControlled
{
    // SmartComponent comes first in the base list, so the component's name already exists when
    // IViewControlled is constructed and can appear in its errors. Virtual calls made while that
    // base is being constructed do not reach the overrides below, so the first binding leaves
    // mReported and mChanged empty.
    Widget(IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inIds)
        : SmartComponent("knob"), IViewControlled(inGenerator, inIds, this)
    {
    }
    void ParameterValueChanged(int32_t inParamId) override { mReported.push_back(inParamId); }
    void ParamIdChangedAtIndex(size_t inIndex, uint32_t inParamId) override
    {
        mChanged.push_back({inIndex, int32_t(inParamId)});
    }
    // The entry must have a controller: an unbound entry holds a null pointer, which this
    // dereferences.
    FakeController& At(size_t inIndex) { return static_cast<FakeController&>(*GetEntries()[inIndex].mController); }
    // One flag per entry in index order, unbound entries included, so positions match the ids
    // given to the constructor.
    std::vector<bool> Notified() const
    {
        std::vector<bool> flags;
        for (const auto& entry : GetEntries())
            flags.push_back(entry.mNotified);
        return flags;
    }
    // Registers the slot by name, then calls it through the type-erased record. Sig must be the
    // exact signature the slot was stored with, as any_cast throws for any other. ASSERT_TRUE
    // returns from the function on failure, which is why this one has to return void.
    template <class Sig, class... Args>
    void CallSlot(const std::string& inName, Args... inArgs)
    {
        ASSERT_TRUE(RegisterSlotImpl(inName)) << inName;
        boost::any_cast<std::function<Sig>>(FindSlot(inName)->value)(inArgs...);
    }

    std::vector<int32_t> mReported;
    std::vector<std::pair<size_t, int32_t>> mChanged;
};

// Gives the message of a CException up to its last opening bracket, or "no error" when the call
// returns normally. Exceptions of other types pass through and fail the test. Brackets inside the
// message are kept, as in "P1(attached to knob)".
std::string ViewControlledErrorOf(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& e)
    {
        // The text carries the throw site after the message.
        const std::string text = e.what();
        return text.substr(0, text.rfind('('));
    }
    return "no error";
}

class ViewControlled : public Corvane::Test::UiTest
{
};

} // namespace

TEST_F(ViewControlled, BindingNeedsAGeneratorAndIdsAndAnEmptyWidgetAnswersNothing)
{
    FakeGenerator generator;
    EXPECT_EQ(ViewControlledErrorOf([] { Widget w(nullptr, {3}); }), "Init failed, ParameterController Generator is null for component knob");
    // Constructing with no ids is accepted, while an explicit Init with an empty list is refused.
    // The id -1 used in the lookups below asks for the default parameter, which does not exist
    // here.
    Widget empty(&generator, {});
    EXPECT_EQ(ViewControlledErrorOf([&] { empty.Init({}); }), "Init failed, no param id defined for componentknob");
    EXPECT_TRUE(empty.GetEntries().empty());
    EXPECT_FALSE(empty.HasParameterController());
    EXPECT_EQ(ViewControlledErrorOf([&] { empty.GetParameterController(-1); }),
              "An IViewControlled does not have its IParameterController param_id -1");
    EXPECT_EQ(ViewControlledErrorOf([&] { empty.GetMidiAssignable(-1); }),
              "Calling GetMidiAssignable on IViewControlled \"knob\" with no parameters.");
    // With no entries the notify slots have nothing to flag and must neither throw nor report.
    empty.CallSlot<void()>("Parameter_NotifyFirst");
    empty.CallSlot<void()>("Parameter_NotifyAll");
    EXPECT_TRUE(empty.mReported.empty());
    EXPECT_EQ(empty.GetRegisterSignalSlotListener(), &empty);
}

TEST_F(ViewControlled, TheFirstBoundEntryIsNotifiedAndACurrentEntryAnswersEveryLookup)
{
    Corvane::Test::LogCapture log({"gui"}, "view_controlled_lookup");
    FakeGenerator generator;
    Widget w(&generator, {kNone, 7, 8});
    // The unbound first entry keeps its place in the list but gets no controller, so nothing is
    // created for it.
    EXPECT_EQ(generator.mJournal.mLines, (std::vector<std::string>{"create 7", "create 8"}));
    EXPECT_EQ(w.Notified(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(w.HasParameterController());
    // An unbound first entry is not skipped for the default parameter.
    EXPECT_EQ(ViewControlledErrorOf([&] { w.GetParameterController(-1); }),
              "An IViewControlled does not have its IParameterController param_id -1");
    EXPECT_EQ(w.GetParameterController(8), &w.At(2));
    // Two different failures: index 0 is inside the list but has no controller, while index 3 is
    // past the end of three entries.
    EXPECT_EQ(ViewControlledErrorOf([&] { w.GetParameterControllerAtIndex(0); }),
              "IViewControlled: does not have a IParameterController at index 0");
    EXPECT_EQ(ViewControlledErrorOf([&] { w.GetParameterControllerAtIndex(3); }),
              "IViewControlled: out of range ParameterController index 3");

    // Selects by index, not by id. Entry 1 becomes current and its id, 7, is reported, while the
    // flags stay as they were because that entry already was the notified one.
    w.CallSlot<void(int)>("SwitchParam", 1);
    EXPECT_EQ(w.GetParameterController(8), &w.At(1));   // the argument is ignored now
    EXPECT_EQ(w.Notified(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w.mReported, std::vector<int32_t>{7});

    // A negative index is brought up to 0, but one past the end is kept as it is: 3 stays current
    // in a list of three, is reported as -1 and leaves a log line.
    w.CallSlot<void(int)>("SwitchParam", -3);
    EXPECT_EQ(w.GetCurrentParamIdx(), 0);
    w.mReported.clear();
    w.CallSlot<void(int)>("SwitchParam", 3);
    EXPECT_EQ(w.GetCurrentParamIdx(), 3);
    EXPECT_EQ(w.mReported, std::vector<int32_t>{-1});
    // The tag in front of the message, number included, is part of the match and has to stay in
    // step with what the library logs.
    EXPECT_TRUE(log.Contains("IViewControlled:56 [GetParamIdFromIdx] Cannot find index 3 on the parameter "
                             "controller list (size:3)"));
    // Without this the last check would be met by the line logged during the switch instead of by
    // the lookup.
    log.Clear();
    // Later lookups log again and fall back to the first entry (unbound here).
    EXPECT_EQ(ViewControlledErrorOf([&] { w.GetParamName(8); }), "An IViewControlled does not have its IParameterController param_id -1");
    EXPECT_TRUE(log.Contains("Cannot find index 3"));
}

TEST_F(ViewControlled, NotifySlotsChooseWhereWritesGo)
{
    FakeGenerator generator;
    Widget w(&generator, {10, 11, 12});
    // The arguments are an index and an on/off value. The flag is added to those already set, so
    // entry 0 remains notified.
    w.CallSlot<void(int, int)>("Parameter_NotifyIdx", 2, 1);
    EXPECT_EQ(w.Notified(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(w.mReported.empty());   // no current entry: only the flag

    // Drops the create lines so that the list compared next holds only the writes. Entry 11 is
    // missing there because it is the one without the flag.
    generator.mJournal.mLines.clear();
    w.CallSlot<void(double)>("SetParamValue", 0.25);
    EXPECT_EQ(generator.mJournal.mLines,
              (std::vector<std::string>{"value 10 0.250000 notify", "value 12 0.250000 notify"}));

    w.CallSlot<void()>("Parameter_NotifyAll");
    EXPECT_EQ(w.Notified(), (std::vector<bool>{true, true, true}));
    w.CallSlot<void()>("Parameter_NotifyFirst");
    EXPECT_EQ(w.Notified(), (std::vector<bool>{true, false, false}));

    // With a current entry, the first notified entry becomes current and is reported.
    w.SwitchToParamIdx(2);
    w.mReported.clear();
    w.CallSlot<void(int, int)>("Parameter_NotifyIdx", 1, 1);
    w.CallSlot<void(int, int)>("Parameter_NotifyIdx", 2, 0);
    EXPECT_EQ(w.GetCurrentParamIdx(), 1);
    EXPECT_EQ(w.mReported, (std::vector<int32_t>{11, 11}));

    generator.mJournal.mLines.clear();
    // The name passed in does not choose the target: the default value 0.5 goes to the notified
    // entry, 11. Selecting for assignment reaches all three controllers whatever their flags,
    // while the gestures again follow the flags.
    w.CallSlot<void(const std::string&)>("ResetParam", std::string("ignored"));
    w.CallSlot<void()>("SelectControllerForAssignment");
    w.CallSlot<void()>("UnselectControllerForAssignment");
    w.BeginNotifiedParamsGesture();
    w.EndNotifiedParamsGesture();
    EXPECT_EQ(generator.mJournal.mLines,
              (std::vector<std::string>{"value 11 0.500000 notify", "select 10 notify", "select 11 notify",
                                        "select 12 notify", "select 10 unselect notify", "select 11 unselect notify",
                                        "select 12 unselect notify", "begin 11", "end 11"}));
}

TEST_F(ViewControlled, DiscreteAndTextWritesFollowTheParameterShape)
{
    FakeGenerator generator;
    Widget w(&generator, {1});
    struct Case
    {
        int32_t count;
        int32_t index;
        float written;
    };
    // An index is written as index / (count - 1): 2 of 5 values gives 2 / 4 = 0.5 and 2 of 3 gives
    // 2 / 2 = 1. A single value would divide by zero, so it is written as 0 whatever the index.
    for (const Case c : {Case{5, 2, 0.5f}, Case{1, 3, 0.0f}, Case{3, 2, 1.0f}})
    {
        w.At(0).mCount = c.count;
        w.SetParamDiscreteValue(-1, c.index, false);
        EXPECT_FLOAT_EQ(w.At(0).mValue, c.written) << c.count << " values, index " << c.index;
    }

    // Text always fills the parameter's whole size: "abc" is padded with five zero bytes, and a
    // longer text is cut at 8 bytes with no terminator, so the check builds its string from a
    // range.
    w.At(0).mDataSize = 8;
    w.SetParamDataFromString(1, "abc", true);
    EXPECT_EQ(w.At(0).mData, (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    w.SetParamDataFromString(1, "abcdefghijkl", false);
    EXPECT_EQ(std::string(w.At(0).mData.begin(), w.At(0).mData.end()), "abcdefgh");

    // The plain number is returned, not the controller's own value text, which would end in a
    // percent sign.
    EXPECT_EQ(w.GetParamValueAsString(-1), std::to_string(w.At(0).mValue));
    w.At(0).mCount = 0;
    EXPECT_EQ(ViewControlledErrorOf([&] { w.CheckParamIsDiscrete(-1); }),
              "IViewControlled - The parameter P1(attached to knob) should be discrete but isn't, maybe you forgot "
              "to assign an item list for this parameter.");
    w.At(0).mCount = 4;
    // A matching count returns quietly; a throw here would end the test.
    w.CheckParamValueCount(-1, 4);
    EXPECT_EQ(ViewControlledErrorOf([&] { w.CheckParamValueCount(-1, 3); }),
              "IViewControlled - The parameter P1(attached to knob) have 4 discrete values but this not match to the "
              "component nb values (3)");
}

TEST_F(ViewControlled, RebindingReportsTheNewIdsAndReleasesUnboundControllers)
{
    FakeGenerator generator;
    Widget w(&generator, {5});
    // Binding to no parameter releases the controller but keeps the entry, and it is reported like
    // any other change, with the id -1.
    w.ReplaceParameterController(0, kNone, true);
    EXPECT_EQ(w.GetEntries()[0].mController, nullptr);
    EXPECT_FALSE(w.HasParameterController());
    EXPECT_EQ(w.mChanged, (std::vector<std::pair<size_t, int32_t>>{{0, -1}}));
    EXPECT_EQ(w.mReported, std::vector<int32_t>{-1});

    Widget multi(&generator, {2000003, kNone, 1000004, 3});
    generator.mJournal.mLines.clear();
    // Bound entries are reassigned rather than recreated, in index order. The unbound one is left
    // alone, since adding to its id would turn it into a number that looks like a real parameter.
    multi.OffsetParamIds(1000000);
    EXPECT_EQ(generator.mJournal.mLines,
              (std::vector<std::string>{"reassign 2000003 to 3000003", "reassign 1000004 to 2000004",
                                        "reassign 3 to 1000003"}));
    EXPECT_EQ(multi.GetEntries()[1].mParamId, kNone);
    // Value reports come in ascending order of the new ids, while the changes checked next come in
    // index order and skip index 1.
    EXPECT_EQ(multi.mReported, (std::vector<int32_t>{1000003, 2000004, 3000003}));
    EXPECT_EQ(multi.mChanged, (std::vector<std::pair<size_t, int32_t>>{{0, 3000003}, {2, 2000004}, {3, 1000003}}));

    // Slot 2 of a missing controller is created; the signal of the parameter's value exists on demand.
    multi.CallSlot<void(int, int)>("SetParamIdForIndex", 1, 42);
    EXPECT_EQ(generator.mJournal.mLines.back(), "create 42");
    EXPECT_EQ(multi.mReported.back(), 42);
    EXPECT_EQ(multi.FindSignal("ParameterValueChanged"), nullptr);
    EXPECT_TRUE(multi.RegisterSignalImpl("ParameterValueChanged"));
    EXPECT_TRUE(multi.RegisterSignalImpl("DiscreteParameterValueChanged"));
    EXPECT_EQ(multi.FindSignal("DiscreteParameterValueChanged")->type, e_void_int);
    // Unknown names are answered with false and do not throw.
    EXPECT_FALSE(multi.RegisterSignalImpl("NoSuchSignal"));
    EXPECT_FALSE(multi.RegisterSlotImpl("NoSuchSlot"));
}

TEST_F(ViewControlled, TooltipRecordsShowTheDefaultParameter)
{
    FakeGenerator generator;
    Widget w(&generator, {9});
    // Starts with three records to show that the call replaces the list instead of adding to it:
    // one is left afterwards.
    std::vector<ParamDisplayInfo> infos(3);
    w.GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, 9);
    EXPECT_EQ(infos[0].mTitle, "Param 9");
    EXPECT_EQ(infos[0].mText, "25 %");
    EXPECT_EQ(infos[0].mValueNumber, "0.250000");
    EXPECT_EQ(infos[0].mParamName, "P9");
    EXPECT_EQ(infos[0].mColour, IViewControlled::kUnsetColour);
    // A tooltip name takes the place of the parameter's display name in the title. The same list
    // is filled again, so the id of -1 and the missing number show that nothing of the earlier
    // record remains.
    w.mTooltipName = "Cutoff";
    w.GetParamDescriptionsToDisplay(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mParamId, -1);
    EXPECT_EQ(infos[0].mTitle, "Cutoff");
    EXPECT_EQ(infos[0].mText, "what it does");
    EXPECT_TRUE(infos[0].mValueNumber.empty());
}

// ---- parameter attributes of widget nodes ------------------------------------------------------------

namespace {

class ParamAttributes : public Corvane::Test::UiTest
{
protected:
    ParamAttributes()
    {
        mShared.mParamControllerGenerator = &mGenerator;
        // Stands in for the program's parameter lookup: it answers from mIds and gives -1 for a
        // name that is not there. The other two arguments are ignored.
        mShared.mParamResolver = [this](const std::string&, const std::string& inName, bool&) {
            const auto found = mIds.find(inName);
            return found != mIds.end() ? found->second : -1;
        };
    }

    // Text and document are kept by the fixture, so the returned node stays valid for the whole
    // test. AddStyle depends on this, as it stores the bare pointer in mShared.
    const rapidxml::xml_node<char>* Parse(const std::string& inXml)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return mDocuments.back()->first_node();
    }
    void AddStyle(const std::string& inName, const std::string& inXml) { mShared.mStyleNodes[inName] = Parse(inXml); }
    SParameterAttribute Read(const std::string& inXml)
    {
        return ParametersAttributes::ReadParamAttributes(Parse(inXml), "widget", mShared, "param", 5);
    }
    std::string ReadError(const std::string& inXml)
    {
        return ViewControlledErrorOf([&] { Read(inXml); });
    }

    FakeGenerator mGenerator;
    SShared mShared;
    std::map<std::string, int32_t> mIds = {{"Cutoff", 100}, {"Reso", 101}, {"Osc1", 201}, {"Osc2", 202},
                                           {"Osc3", 203}, {"Osc4", 204}, {"Drive", 300}};
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

} // namespace

TEST_F(ParamAttributes, ParamNamesBecomeIdsAndUnknownNamesAreNumbersUnlessTheBuildIsStrict)
{
    const SParameterAttribute known = Read(R"(<knob param="Cutoff"/>)");
    EXPECT_EQ(known.mName, "Cutoff");
    EXPECT_EQ(known.mParamId, 100);
    EXPECT_FALSE(known.mInternal);
    EXPECT_TRUE(known.mParamIds.empty());
    EXPECT_EQ(known.mGenerator, &mGenerator);
    // The resolver does not know "42", so the text itself is read as the id. "Nothing" is neither
    // a known name nor a number and ends as -1.
    EXPECT_EQ(Read(R"(<knob param="42" internal="1"/>)").mParamId, 42);
    EXPECT_TRUE(Read(R"(<knob param="42" internal="1"/>)").mInternal);
    EXPECT_EQ(Read(R"(<knob param="Nothing"/>)").mParamId, -1);
    // From here on the fallback to numbers is gone, and the same "42" that was accepted above is
    // an error.
    mShared.mStrictParams = true;
    EXPECT_EQ(ReadError(R"(<knob param="42"/>)"), "Param id not found 42");
    EXPECT_EQ(ViewControlledErrorOf([&] { ParametersAttributes::GetParamNode(Parse("<knob/>"), "widget", nullptr, mShared); }),
              "No parameter attribute for node widget");
}

TEST_F(ParamAttributes, AMultiParamTemplateExpandsOverItsIndexRange)
{
    EXPECT_EQ(ReadError(R"(<knob multi-param="OscPARAM_IDX" param-idx-min="1" param-idx-max="4"/>)"),
              "PARAM_IDX need to be defined as string when using multi-param");
    // The constant must exist before the reading, but its value does not matter, because the
    // expansion overwrites it for each index.
    mShared.mStringConstants["PARAM_IDX"] = "0";
    EXPECT_EQ(ReadError(R"(<knob multi-param="OscPARAM_IDX" param-idx-max="4"/>)"),
              "Attribute (param-idx-min) required not defined");
    // PARAM_IDX inside the template is replaced by 1 to 4 in turn, so "OscPARAM_IDX" becomes
    // "Osc1" with id 201 and so on. Both ends count, and the first id also becomes mParamId.
    const SParameterAttribute four = Read(R"(<knob multi-param="OscPARAM_IDX" param-idx-min="1" param-idx-max="4"/>)");
    EXPECT_EQ(four.mParamIds, (std::vector<uint32_t>{201, 202, 203, 204}));
    EXPECT_EQ(four.mParamNames, (std::vector<std::string>{"Osc1", "Osc2", "Osc3", "Osc4"}));
    EXPECT_EQ(four.mParamId, 201);
    // The constant is left at the last index and is not put back to "0".
    EXPECT_EQ(mShared.mStringConstants["PARAM_IDX"], "4");
    EXPECT_EQ(Read(R"(<knob multi-param="OscPARAM_IDX" param-idx-min="3" param-idx-max="3"/>)").mParamIds.size(), 1u);
    // A range that ends before it starts gives an empty list and no error.
    EXPECT_TRUE(Read(R"(<knob multi-param="OscPARAM_IDX" param-idx-min="3" param-idx-max="2"/>)").mParamIds.empty());
}

TEST_F(ParamAttributes, MultipleParamsChildrenWithTitlesOverrideTheStyleAndRefuseTypos)
{
    // Children directly under the node and those inside params end up in one list, in document
    // order. Without titles no names are stored.
    const SParameterAttribute untitled =
        Read(R"(<knob><multiple_params param="Cutoff"/><params><multiple_params param="Reso"/></params></knob>)");
    EXPECT_EQ(untitled.mParamIds, (std::vector<uint32_t>{100, 101}));
    EXPECT_TRUE(untitled.mParamNames.empty());
    EXPECT_TRUE(untitled.mName.empty());
    EXPECT_EQ(untitled.mParamId, 100);
    EXPECT_EQ(ReadError(R"(<knob><multiple_params param="Cutoff"/><multiple_params param="Reso" title="R"/></knob>)"),
              "Component widget : You cannot add multiple_params with a title after multiple_params without title.");
    EXPECT_EQ(ReadError(R"(<knob><multiple_params title="R"/></knob>)"), "Attribute (param) required not defined");

    AddStyle("pair", R"(<style><multiple_params param="Cutoff" title="A"/><multiple_params param="Reso" title="B"/></style>)");
    // The node's B takes over the place of the style's B, so Reso, 101, becomes Drive, 300, and A
    // stays as the style gave it. Titles may repeat between style and node in this way, but not
    // within one node.
    const SParameterAttribute styled =
        Read(R"(<knob predefined-style="pair"><multiple_params param="Drive" title="B"/></knob>)");
    EXPECT_EQ(styled.mParamIds, (std::vector<uint32_t>{100, 300}));
    EXPECT_EQ(styled.mParamNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ReadError(R"(<knob><multiple_params param="Cutoff" title="C"/><multiple_params param="Reso" title="C"/></knob>)"),
              "Component widget : There are multiple_params nodes sharing the same title, this seems to be a typo.");
}

TEST_F(ParamAttributes, TooltipSwitchesComeFromTheNodeOrItsStyle)
{
    AddStyle("quiet", R"(<style param-tooltip-popup="false" param-tooltip-desc="0"/>)");
    struct Case
    {
        const char* xml;
        bool tooltip;
        int32_t popup;
        bool description;
    };
    // Without attributes the tooltip is on and the popup value is 2. The tooltip switch counts "1"
    // as on and "true" as off, while the popup value becomes 1 or 0 once the node or its style
    // gives it.
    for (const Case c : {Case{R"(<knob param="Cutoff"/>)", true, 2, true},
                         Case{R"(<knob param="Cutoff" param-tooltip="true"/>)", false, 2, true},
                         Case{R"(<knob param="Cutoff" param-tooltip="1" param-tooltip-popup="1"/>)", true, 1, true},
                         Case{R"(<knob param="Cutoff" predefined-style="quiet"/>)", true, 0, false}})
    {
        const SParameterAttribute record = Read(c.xml);
        EXPECT_EQ(record.mTooltip, c.tooltip) << c.xml;
        EXPECT_EQ(record.mTooltipPopup, c.popup) << c.xml;
        EXPECT_EQ(record.mTooltipDescription, c.description) << c.xml;
    }
}

TEST_F(ParamAttributes, RebindingFromXmlKeepsTheFormerDefaultCurrentAndReadsTheTooltipLook)
{
    Corvane::Test::LogCapture log({"gui"}, "view_controlled_rebind");
    Widget w(&mGenerator, {10});
    SParameterAttribute record;
    // The widget was bound to 10 before, and 10 now stands at index 1, so that entry and not the
    // first has to become current and notified.
    record.mParamIds = {30, 10, 20};
    const auto* node = Parse(R"(<knob param-tooltip-name="Filter" param-tooltip-color="FF00FF00" macro-param-id="Drive"/>)");
    IViewControlled::ResetParamIds(node, "widget", mShared, record, w, true);
    EXPECT_EQ(w.GetCurrentParamIdx(), 1);
    EXPECT_EQ(w.Notified(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w.mReported.back(), 10);
    EXPECT_EQ(w.mTooltipName, "Filter");
    EXPECT_EQ(w.mTooltipColour, juce::Colour(0xFF00FF00u));
    // The macro parameter goes through the same name lookup as param, so "Drive" becomes 300.
    ASSERT_NE(w.GetMacroParamController(), nullptr);
    EXPECT_EQ(w.GetMacroParamController()->GetParamId(), 300u);

    // Its former id, 99, is not in the new list, so the search logs a line and the first entry
    // becomes current.
    Widget other(&mGenerator, {99});
    IViewControlled::ResetParamIds(Parse("<knob/>"), "widget", mShared, record, other, true);
    EXPECT_EQ(other.GetCurrentParamIdx(), 0);
    EXPECT_TRUE(log.Contains("IViewControlled:76 [GetParamIdxFromId] Cannot find param id 99 on the parameter "
                             "controller list (size:3)"));
    EXPECT_EQ(other.mTooltipColour, IViewControlled::kUnsetColour);

    // The tooltip manager keeps one entry and one listener per component.
    ParamTooltipManager manager;
    // A popup value of 0 turns the widget's own popup flag off, which is checked below.
    record.mTooltipPopup = 0;
    IViewControlled::RegisterParamTooltip(&w, w, &manager, record);
    // Registered a second time on purpose: the counts that follow must stay at one.
    IViewControlled::RegisterParamTooltip(&w, w, &manager, record);
    EXPECT_EQ(manager.GetCount(), 1u);
    EXPECT_EQ(w.GetListeners().size(), 1u);
    EXPECT_EQ(manager.Find(&w), &w);
    EXPECT_FALSE(w.mTooltipPopup);
    // With the tooltip switched off in the record the same call leaves the manager without an
    // entry for the widget.
    record.mTooltip = false;
    IViewControlled::RegisterParamTooltip(&other, other, &manager, record);
    EXPECT_EQ(manager.Find(&other), nullptr);
}
