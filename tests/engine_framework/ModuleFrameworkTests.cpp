// Module framework: name buffer, parameter conversions, changed flags and container dispatch.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <mutex>

#include <string>
#include <vector>
#include <unistd.h>

#include "basictools/Log.h"
#include "engine/framework/ModuleContainer.h"
#include "engine/framework/ModuleParam.h"
#include "processorsdk/tools/ParamNameBuffer.h"
#include "engine/framework/UnitModule.h"

using namespace Corvane::dsp;

namespace {

// A leaf module that records its life-cycle calls.
class TestUnit : public UnitModule
{
public:
    // The 2 inputs and 1 output given to the base are the counts that RunModule compares with
    // those of the ProcessArgs.
    TestUnit(std::string name, std::vector<std::string> params) : UnitModule(std::move(name), 2, 1, params) {}
    explicit TestUnit(std::string name = "Unit") : TestUnit(std::move(name), {"A", "B", "C", "D"}) {}

    void Configure(uint32_t blockLength, float sampleRate) override
    {
        mBlock = blockLength;
        mRate = sampleRate;
    }
    // Keeps each reset argument in order, so a test can check both how often the base called this
    // and with which value.
    void Initialize(bool reset) override { mInitCalls.push_back(reset); }
    // Stands in for a module that declines a block: with mAccept false, RunModule is expected to
    // return false and never reach Process.
    bool PreProcess(const ProcessArgs&) override { return mAccept; }
    void Process(const ProcessArgs&) override { ++mProcessCalls; }
    void Reset() override { ++mResets; }

    uint32_t mBlock = 0;
    float mRate = 0;
    std::vector<bool> mInitCalls;
    bool mAccept = true;
    int mProcessCalls = 0;
    int mResets = 0;
};

// Returns the name the module writes into a buffer of the given capacity. The storage has one byte
// more than that, so data() points at a real byte even for capacity 0, and it starts as 'x', so a
// zero found in it was written by the buffer. The view is copied into a string before the storage
// goes away.
std::string NameOf(Module& m, uint32_t index, uint64_t capacity = 128, uint64_t* required = nullptr)
{
    std::vector<char> storage(capacity + 1, 'x');
    ParamNameBuffer buffer(storage.data(), capacity, 1);
    m.GetParameterName(index, buffer);
    if (required)
        *required = buffer.mRequiredSize;
    return std::string(buffer.View());
}

} // namespace

TEST(ParamNameBuffer, TruncatesAndCountsRequiredSize)
{
    TestUnit lfo("LFO1", {"Rate"});
    uint64_t required = 0;
    // "LFO1_Rate" takes 9 characters and a terminator. Capacity 8 leaves room for 7 characters,
    // yet the required size still counts all 10 bytes, so a caller can size a second attempt from
    // the first.
    EXPECT_EQ(NameOf(lfo, 0, 8, &required), "LFO1_Ra");
    EXPECT_EQ(required, 10u);
    EXPECT_EQ(NameOf(lfo, 0, 10, &required), "LFO1_Rate");
    EXPECT_EQ(required, 10u);

    // The separator is dropped when no character is free, but still counted.
    char storage[5];
    // Five bytes hold "LFO1" and its terminator exactly. The separator then finds no room, and the
    // required size becomes 4 + 1 + 1 = 6.
    ParamNameBuffer buffer(storage, 5, 1);
    buffer.Append("LFO1");
    buffer.AppendSeparator();
    EXPECT_STREQ(storage, "LFO1");
    EXPECT_EQ(buffer.mRequiredSize, 6u);
    EXPECT_TRUE(buffer.Truncated());
}

TEST(UnitModule, NamesWithAndWithoutModulePrefix)
{
    TestUnit noise("NoiseGenerator", {"NoiseLevel"});
    EXPECT_EQ(NameOf(noise, 0), "NoiseGenerator_NoiseLevel");
    // An empty module name drops the separator together with the prefix, so the result is not
    // "_NoiseLevel".
    TestUnit anonymous("", {"NoiseLevel"});
    EXPECT_EQ(NameOf(anonymous, 0), "NoiseLevel");
}

TEST(ModuleParam, SteppedConversions)
{
    struct Case { uint32_t count; float first, step; float normalized; float plain; };
    // The expected values follow first + step * min(floor(normalized * count), count - 1). With 5
    // steps 0.19 gives 0.95 and step 0, 0.2 gives step 1, and 1.0 gives 5, which is held at step
    // 4. A negative step counts down: 0.5 of 3 gives step 1, so 2 - 1 = 1.
    const Case toPlain[] = {
        {5, 0, 1, 0.0f, 0}, {5, 0, 1, 0.19f, 0}, {5, 0, 1, 0.2f, 1}, {5, 0, 1, 0.99f, 4}, {5, 0, 1, 1.0f, 4},
        {3, 2, -1, 0.0f, 2}, {3, 2, -1, 0.5f, 1}, {3, 2, -1, 1.0f, 0},
        {16, 0, 1, 1.0f, 15},
    };
    for (const auto& c : toPlain) {
        SCOPED_TRACE(testing::Message() << c.count << " from " << c.first << " by " << c.step << " at " << c.normalized);
        ModuleParam p("P", c.count, c.first, c.step);
        EXPECT_EQ(p.mKind, 18u);
        // A stepped parameter starts at its first value, which is 2 and not 0 for the descending
        // case.
        EXPECT_FLOAT_EQ(p.mPlain, c.first);
        p.SetNormalized(c.normalized);
        EXPECT_FLOAT_EQ(p.GetValue(), c.plain);
        EXPECT_EQ(p.mValueState, 0u);
    }
    ModuleParam up("P", 5, 0, 1);
    // The way back divides by count - 1, not by count: step 3 of 0..4 is 3 / 4 = 0.75, which
    // converts forward to step 3 again. For the descending parameter below, plain 1 is step 1 of
    // 0..2, hence 0.5.
    up.SetPlain(3);
    EXPECT_FLOAT_EQ(up.GetNormalizedValue(), 0.75f);
    ModuleParam down("P", 3, 2, -1);
    down.SetPlain(1);
    EXPECT_FLOAT_EQ(down.GetNormalizedValue(), 0.5f);
}

TEST(ModuleParam, DefaultsAndMappedConversions)
{
    ModuleParam plain("P");
    EXPECT_EQ(plain.mKind, 0u);
    EXPECT_FLOAT_EQ(plain.mStepCount, 2);
    // Without a declared curve or steps the plain value is the normalised one.
    plain.SetNormalized(0.3f);
    EXPECT_FLOAT_EQ(plain.GetValue(), 0.3f);

    // Linear over -1000..1000, as the phase-distortion tensions; power 5 over 0.01..200.
    ModuleParam tension("T", Corvane::MappingTools::PotardMappingType(1), false, -1000, 1000, 1, 0.5f);
    // The 0.5 passed last does not place the starting value: the parameter begins at the low end
    // of its range, not at the middle.
    EXPECT_FLOAT_EQ(tension.mPlain, -1000);
    // -1000 + 2000 * 0.75 = 500.
    tension.SetNormalized(0.75f);
    EXPECT_FLOAT_EQ(tension.GetValue(), 500);
    ModuleParam rate("R", Corvane::MappingTools::PotardMappingType(2), false, 0.01f, 200, 5, 0.5f);
    rate.SetNormalized(0.5f);
    // 0.5 to the power 5 is 0.03125, so half of the normalised range reaches only about 6.26 of
    // 200.
    EXPECT_NEAR(rate.GetValue(), 0.01f + (200 - 0.01f) * 0.03125f, 1e-3);
    rate.SetPlain(200);
    EXPECT_NEAR(rate.GetNormalizedValue(), 1.0f, 1e-6);
}

// Copies made from a list share its names and curves; renaming a copy or re-declaring its curve
// gives it its own and reaches neither the list nor the other copies, and a copy of a copy that
// owns its label owns a copy of it.
TEST(ModuleParam, SharedCopiesKeepTheirEditsToThemselves)
{
    using Corvane::MappingTools::PotardMappingType;
    const std::vector<ModuleParam> list = {ModuleParam("Plain"),
                                           ModuleParam("Tension", PotardMappingType(1), false, -1000, 1000, 1, 0.5f)};
    std::vector<ModuleParam> a = SharedParameters(list);
    std::vector<ModuleParam> b = SharedParameters(list);
    ASSERT_EQ(a.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_FALSE(a[i].OwnsLabel()) << i;
        // Addresses are compared, not text: equal strings would also pass if every copy had its
        // own.
        EXPECT_EQ(&a[i].Name(), &list[i].Name()) << i;
        EXPECT_EQ(a[i].mKind, list[i].mKind) << i;
    }
    EXPECT_FLOAT_EQ(a[1].ToPlain(0.75f), 500);

    // Each of these two edits makes its copy an owner. Declaring a new curve must also carry the
    // old name over, as a[1] is still called "Tension" below.
    a[0].Rename("Renamed");
    a[1].DeclareMapped(PotardMappingType(1), false, 0, 10, 1, 0.5f);
    b[1].DeclareStepped(3, 0, 1); // converts without the curve: keeps sharing
    EXPECT_TRUE(a[0].OwnsLabel());
    EXPECT_TRUE(a[1].OwnsLabel());
    EXPECT_FALSE(b[1].OwnsLabel());
    EXPECT_EQ(a[0].Name(), "Renamed");
    EXPECT_EQ(a[1].Name(), "Tension");
    EXPECT_FLOAT_EQ(a[1].ToPlain(0.5f), 5);
    // Three steps from 0: 0.5 * 3 = 1.5 falls in step 1. The shared curve over -1000..1000 would
    // have given 0.
    EXPECT_FLOAT_EQ(b[1].ToPlain(0.5f), 1);
    const std::vector<ModuleParam>* untouched[] = {&list, &b};
    for (const std::vector<ModuleParam>* p : untouched)
    {
        EXPECT_EQ((*p)[0].Name(), "Plain");
        // b[1] still refers to the list's curve although it now converts by steps.
        EXPECT_EQ(&(*p)[1].Mapping(), &list[1].Mapping());
    }
    EXPECT_FLOAT_EQ(list[1].ToPlain(0.75f), 500);

    // Copying an owner must give the copy a label of its own, or this renaming would show through
    // in a[1].
    ModuleParam copy = a[1];
    copy.Rename("Copy");
    EXPECT_EQ(a[1].Name(), "Tension");
    ModuleParam shared = b[0];
    EXPECT_EQ(&shared.Name(), &list[0].Name());
    // Assignment takes over the ownership as well as the values: a parameter that shared the
    // list's label now owns one, with the 0..10 curve of a[1].
    shared = a[1];
    EXPECT_TRUE(shared.OwnsLabel());
    EXPECT_FLOAT_EQ(shared.ToPlain(0.5f), 5);
}

TEST(ModuleParam, ModulatedValueAndBlock)
{
    // The input row starts four floats into the storage. That keeps it on a 16-byte boundary and
    // leaves row[-1], where the modulation marker is read, inside the array.
    alignas(16) float storage[4 + 8] = {};
    float* row = storage + 4;
    float* inputs[1] = {row};
    ProcessArgs args;
    args.mInputs = inputs;
    args.mNumInputs = 1;
    args.mNumSamples = 8;
    ModuleParam p("T", Corvane::MappingTools::PotardMappingType(1), false, 0, 10, 1, 0.5f);
    p.SetNormalized(0.5f);
    for (int i = 0; i < 8; ++i)
        row[i] = 0.1f * float(i);

    // Marker clear: not modulated.
    EXPECT_FLOAT_EQ(p.GetModulatedValue(args, 0), 5.0f);
    // This value in front of the first sample marks the row as modulated. Without it the samples
    // are ignored, as the check above shows.
    row[-1] = 1.23456f;
    EXPECT_FLOAT_EQ(p.GetModulatedValue(args, 0), 5.0f); // first sample is 0
    row[0] = 0.2f;
    // The offset is added to the normalised value before conversion: 0.5 + 0.2 = 0.7, which is 7
    // on 0..10.
    EXPECT_FLOAT_EQ(p.GetModulatedValue(args, 0), 7.0f);
    EXPECT_FLOAT_EQ(p.GetModulatedValue(args, 1), 5.0f); // beyond the record's inputs
    EXPECT_EQ(p.mValueState, 0u);

    alignas(16) float out[8];
    p.GetModulatedBlock(args, 0, out);
    // Each sample has its own offset: row[1] is 0.1 and gives 6, row[5] is 0.5 and gives exactly
    // 10, and the last two would give 11 and 12 without the clamp.
    const float expected[8] = {7, 6, 7, 8, 9, 10, 10, 10}; // clamped at normalised 1
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-5f) << i;
    // With the marker cleared the whole block takes the unmodulated value, though the row still
    // holds its offsets.
    row[-1] = 0.0f;
    p.GetModulatedBlock(args, 0, out);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 5.0f);
}

TEST(UnitModule, ChangedFlags)
{
    TestUnit m;
    // All flags are lowered first, so a flag found raised later comes from the setter under test.
    m.SetAllChanged(false);
    m.SetParameterValue(1, 0.0f); // its current value
    EXPECT_FALSE(m.IsParameterChanged(1));
    EXPECT_FALSE(m.mAnyChanged);
    m.SetParameterValue(1, 0.4f);
    EXPECT_TRUE(m.IsParameterChanged(1));
    EXPECT_TRUE(m.mAnyChanged);
    m.SetParameterValue(1, 0.4f); // a raised flag stays raised
    EXPECT_TRUE(m.IsParameterChanged(1));
    // The plain setter follows the same rule: writing the value already held raises nothing.
    m.SetParameterPlainValue(2, 0.0f);
    EXPECT_FALSE(m.IsParameterChanged(2));
    m.SetParameterPlainValue(2, 0.7f);
    EXPECT_TRUE(m.IsParameterChanged(2));
    EXPECT_FLOAT_EQ(m.GetParameterValue(2), 0.7f);
    m.SetParameterValue(3, NAN); // NaN counts as unchanged
    EXPECT_FALSE(m.IsParameterChanged(3));
    // Lowers the flag of every parameter and the summary flag mAnyChanged together.
    m.SetAllChanged(false);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(m.IsParameterChanged(i));
    EXPECT_FALSE(m.mAnyChanged);
}

TEST(UnitModule, SetUpAndResetAndResetWithFlag)
{
    TestUnit m;
    m.mModuleChanged = false;
    m.SetUpAndReset(64, 48000.0f);
    EXPECT_EQ(m.mBlock, 64u);
    EXPECT_FLOAT_EQ(m.mRate, 48000.0f);
    // Stops the test here if the count is wrong, because the next line reads element 0.
    ASSERT_EQ(m.mInitCalls.size(), 1u);
    EXPECT_TRUE(m.mInitCalls[0]);
    EXPECT_TRUE(m.mModuleChanged);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(m.IsParameterChanged(i));

    m.SetAllChanged(false);
    m.mModuleChanged = false;
    // With false only the module's own flag goes up; with true, below, the parameters are marked
    // as changed too.
    m.ResetWithFlag(false);
    EXPECT_TRUE(m.mModuleChanged);
    EXPECT_FALSE(m.mAnyChanged);
    m.ResetWithFlag(true);
    EXPECT_TRUE(m.IsParameterChanged(0));
}

TEST(Module, RunModuleChecksChannelCountsAndClearsFlags)
{
    TestUnit m; // 2 inputs, 1 output
    ProcessArgs args;
    args.mNumSamples = 4;
    struct Case { uint32_t inputs, outputs; bool accept; bool runs; };
    // Only the first row matches the module's 2 inputs and 1 output. The args carry counts but no
    // buffers, which is enough because TestUnit never reads a sample.
    const Case cases[] = {{2, 1, true, true}, {3, 1, true, false}, {2, 2, true, false}, {0, 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputs << "/" << c.outputs << " accept " << c.accept);
        // Raised again for every row, since a run that succeeds lowers both flags.
        m.mModuleChanged = true;
        m.SetAllChanged(true);
        m.mAccept = c.accept;
        args.mNumInputs = c.inputs;
        args.mNumOutputs = c.outputs;
        const int before = m.mProcessCalls;
        EXPECT_EQ(RunModule(m, args), c.runs);
        EXPECT_EQ(m.mProcessCalls - before, c.runs ? 1 : 0);
        // The flags go down only when the module ran. A refused block leaves them raised, so the
        // changes are still pending for the next block that does run.
        EXPECT_EQ(m.mModuleChanged, !c.runs);
        EXPECT_EQ(m.mAnyChanged, !c.runs);
    }
}

namespace {

// Eight parameters per child put the index boundaries of the container at 8 and 16.
class EightParams : public TestUnit
{
public:
    explicit EightParams(std::string name) : TestUnit(std::move(name), {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}) {}
};

// Children of 8 + 8 parameters and 4 own parameters; own 0 is linked to child indices 3 and 9.
class TestContainer : public ModuleContainer<EightParams, EightParams>
{
public:
    // Each string after std::in_place constructs one child, in the order of the template
    // arguments.
    TestContainer() : ModuleContainer("Box", 2, 2, std::in_place, std::string("First"), std::string("Second"))
    {
        // The links are container indices that run through the children: 3 is parameter 3 of the
        // first child, and 9 is parameter 9 - 8 = 1 of the second.
        AddOwnParameter(ModuleParam("Own0"), {3, 9});
        for (int i = 1; i < 4; ++i)
            AddOwnParameter(ModuleParam("Own" + std::to_string(i)));
    }

    void Configure(uint32_t, float) override { ++mConfigures; }
    void Initialize(bool) override { ++mInits; }
    bool PreProcess(const ProcessArgs&) override { return true; }
    void Process(const ProcessArgs&) override {}
    // Runs as the container's own part of Reset. The last child's count is already 1 only if the
    // children were reset before this call, and a second reset reaching that child would make the
    // result false again.
    void OnReset() override { mOnResetAfterChildren = Child<1>().mResets == 1; }

    int mConfigures = 0;
    int mInits = 0;
    bool mOnResetAfterChildren = false;
};

} // namespace

TEST(ModuleContainer, IndexDispatchAndNames)
{
    TestContainer box;
    EXPECT_EQ(box.GetParameterCount(), 20u);
    struct Case { uint32_t index; const char* name; };
    // The children's parameters come first, 0..7 and 8..15, then the container's own at 16..19. A
    // child's name carries the container's and the child's prefix, an own one only the
    // container's, and index 25 is past the end and yields an empty name.
    const Case cases[] = {
        {0, "Box_First_P0"}, {7, "Box_First_P7"}, {8, "Box_Second_P0"}, {15, "Box_Second_P7"},
        {16, "Box_Own0"}, {19, "Box_Own3"}, {25, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(NameOf(box, c.index), c.name);
    }
    // Index 10 is parameter 10 - 8 = 2 of the second child, and reading goes through the same
    // mapping.
    box.SetParameterValue(10, 0.25f);
    EXPECT_FLOAT_EQ(box.Child<1>().GetParameterValue(2), 0.25f);
    EXPECT_FLOAT_EQ(box.GetParameterValue(10), 0.25f);
    box.SetParameterPlainValue(1, 0.5f);
    EXPECT_FLOAT_EQ(box.Child<0>().GetParameterValue(1), 0.5f);
}

TEST(ModuleContainer, OutOfRangeIndexChangesNothing)
{
    TestContainer box;
    box.SetAllChanged(false);
    EXPECT_FLOAT_EQ(box.GetParameterValue(25), 0.0f);
    // The setters return true even for an index that does not exist, so their result cannot be
    // used to detect one.
    EXPECT_TRUE(box.SetParameterValue(25, 0.7f));
    EXPECT_TRUE(box.SetParameterPlainValue(25, 0.7f));
    EXPECT_FALSE(box.mAnyChanged);
    // Every parameter starts at 0, so a 0.7 written to any wrong place would show up here.
    for (uint32_t p = 0; p < 20; ++p)
        EXPECT_FLOAT_EQ(box.GetParameterValue(p), 0.0f);
}

TEST(ModuleContainer, OwnParameterForwardsToLinks)
{
    TestContainer box;
    box.SetAllChanged(false);
    // Index 16 is own parameter 0. Its value is stored in the container and also set on both
    // linked child parameters.
    box.SetParameterValue(16, 0.6f);
    EXPECT_FLOAT_EQ(box.GetParameterValue(16), 0.6f);
    EXPECT_FLOAT_EQ(box.Child<0>().GetParameterValue(3), 0.6f);
    EXPECT_FLOAT_EQ(box.Child<1>().GetParameterValue(1), 0.6f);
    EXPECT_TRUE(box.mAnyChanged);
    // The plain setter forwards the resulting normalised value.
    box.SetParameterPlainValue(16, 0.2f);
    EXPECT_FLOAT_EQ(box.Child<1>().GetParameterValue(1), 0.2f);
}

TEST(ModuleContainer, LifeCycleReachesChildrenFirst)
{
    TestContainer box;
    box.SetUpAndReset(32, 44100.0f);
    // The children record the block length themselves; TestContainer only counts its own calls,
    // which must be one each.
    EXPECT_EQ(box.Child<0>().mBlock, 32u);
    EXPECT_EQ(box.Child<1>().mBlock, 32u);
    EXPECT_EQ(box.mConfigures, 1);
    EXPECT_EQ(box.mInits, 1);
    EXPECT_TRUE(box.mAnyChanged);
    box.Reset();
    EXPECT_TRUE(box.mOnResetAfterChildren);
    box.SetAllChanged(false);
    // The child's flags need a call of their own before ResetWithFlag, which is then shown to
    // raise them through the container.
    box.Child<0>().SetAllChanged(false);
    box.ResetWithFlag(true);
    EXPECT_TRUE(box.mAnyChanged);
    EXPECT_TRUE(box.Child<0>().mAnyChanged);
    // The container's SetAllChanged leaves the children's flags alone.
    box.SetAllChanged(false);
    EXPECT_TRUE(box.Child<0>().mAnyChanged);
}

TEST(ModuleContainer, DeclareSteppedParameterReachesChildAndLinks)
{
    TestContainer box;
    box.DeclareSteppedParameter(10, 5, 0, 1);
    EXPECT_EQ(box.Child<1>().mParams[2].mKind, 18u);
    // Declaring an own parameter as stepped must change its links too. A forwarded value is
    // normalised, and a child without the same steps would convert it differently.
    box.DeclareSteppedParameter(16, 3, 0, 1); // own 0, linked to 3 and 9
    EXPECT_EQ(box.mOwnParams[0].mKind, 18u);
    EXPECT_EQ(box.Child<0>().mParams[3].mKind, 18u);
    EXPECT_EQ(box.Child<1>().mParams[1].mKind, 18u);
    box.SetParameterValue(16, 1.0f);
    // The normalised 1.0 is step 2 of 0..2 in the child; left undeclared, the child would report a
    // plain value of 1.
    EXPECT_FLOAT_EQ(box.Child<0>().GetParameterPlainValue(3), 2.0f);
}

namespace {

// Keeps the log lines in memory so that the test can count and search them.
class CapturingOutput : public CLog::Output
{
public:
    void Write(const std::string& line) override { mLines.push_back(line); }
    std::vector<std::string> mLines;
};

} // namespace

TEST(ModuleContainer, OutOfRangeNameIsLoggedAsEngineError)
{
    // Logging is off unless a configuration switches it on; this one admits errors of the
    // engine's category.
    const std::string conf = std::string(LUMO_BINARY_DIR) + "/engine_framework_log-" + std::to_string(::getpid()) + ".conf"; // per process: tests run in parallel
    {
        // The inner block closes the file, which flushes it before it is read back.
        std::ofstream file(conf);
        file << "LogInRelease 1\naudio_engine error\n";
    }
    CLog* log = CLog::GetInstance();
    {
        // ReadConfigFile is called with the log's mutex held by the caller; the block releases it
        // before anything is logged.
        std::lock_guard<std::mutex> lock(log->mMutex);
        log->ReadConfigFile(conf, "", false, false);
    }
    CapturingOutput sink;
    log->SetOutput(&sink);

    TestContainer box;
    EXPECT_EQ(NameOf(box, 25), "");
    // The sink is a local object, so it is detached from the process-wide log before it goes out
    // of scope.
    log->SetOutput(nullptr);
    {
        std::lock_guard<std::mutex> lock(log->mMutex);
        // The temporary stream closes at the end of this statement, so the file is complete when
        // it is read. Logging is switched off again because later tests in the process share the
        // same CLog.
        std::ofstream(conf) << "LogInRelease 0\n";
        log->ReadConfigFile(conf, "", false, false);
    }
    ASSERT_EQ(sink.mLines.size(), 1u);
    EXPECT_NE(sink.mLines[0].find("audio_engine"), std::string::npos);
    // The children take up 16 indices, so index 25 is own parameter 9. Reaching it needs 25 - 16 +
    // 1 = 10 own parameters, and the container has 4.
    EXPECT_NE(sink.mLines[0].find("ModuleContainer::GetParameterName: paramId 25 out of bounds. Accessing 10 "
                                  "additional parameters but only 4 ModuleParam are initialized"),
              std::string::npos)
        << sink.mLines[0];
}
