// Host projects outlive releases: a project state saved by the first release of the parameter
// list (kept in tests/product/data) restores every automatable value into today's build, and
// every host id of that release still names the same parameter. A component state from a host
// that has none of its own changes nothing.
//
// The fixture is made once and never regenerated (a new fixture would hide exactly the moves this
// test exists to catch). Its maker stays here for a later release's own fixture:
//   LUMO_WRITE_HOST_STATE_FIXTURE=<folder> test_product_presets --gtest_filter='HostStateFixture.*'

#include "ProductInProcess.h"

#include "tools/host/Vst3Module.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using Corvane::Host::ParameterChange;
using ProductTest::ProductInProcess;
using Steinberg::Vst::ParameterInfo;

namespace
{
constexpr double kHostStateFixtureTestsRate = 48000.0;
constexpr int32_t kHostStateFixtureTestsBlock = 256;
const std::string kFixtureFolder = std::string(LUMO_SOURCE_DIR) + "/tests/product/data";
const std::string kStateFile = "host-state-release-1.archive";
const std::string kIdsFile = "host-ids-release-1.tsv";

// One host parameter of the release: its id, its name and, when automatable, the value the
// project holds.
struct ReleasedParam
{
    uint32_t id = 0;
    std::string name;
    bool automatable = false;
    double value = 0.0;
};

std::string NameOf(ProductInProcess& ioProduct, uint32_t inId)
{
    const auto* descriptor = ioProduct.mController->GetParamDescriptor(inId);
    return descriptor != nullptr ? descriptor->mName : std::string();
}

// The message thread's work between host blocks.
void Idle(ProductInProcess& ioProduct, int inBlocks, const std::vector<ParameterChange>& inChanges = {})
{
    std::vector<float> left(kHostStateFixtureTestsBlock), right(kHostStateFixtureTestsBlock);
    float* outputs[] = {left.data(), right.data()};
    for (int i = 0; i < inBlocks; ++i)
    {
        EXPECT_TRUE(ioProduct.mPlugin->Process({}, i == 0 ? inChanges : std::vector<ParameterChange>{}, outputs, kHostStateFixtureTestsBlock));
        ioProduct.RunMessageTimers();
    }
}

Steinberg::Vst::ParamID HostIdOf(ProductInProcess& ioProduct, const std::string& inName)
{
    Steinberg::Vst::IEditController& controller = *ioProduct.mPlugin->GetController();
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        if (controller.getParameterInfo(i, info) == Steinberg::kResultOk && NameOf(ioProduct, info.id) == inName)
            return info.id;
    }
    return Steinberg::Vst::kNoParamId;
}

std::vector<ReleasedParam> ReadIds(const std::string& inPath)
{
    std::vector<ReleasedParam> params;
    std::ifstream in(inPath);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        ReleasedParam p;
        std::string id, automatable, value;
        std::getline(fields, id, '\t');
        p.id = uint32_t(std::stoul(id));
        std::getline(fields, p.name, '\t');
        std::getline(fields, automatable, '\t');
        p.automatable = automatable == "1";
        if (std::getline(fields, value, '\t') && !value.empty())
            p.value = std::stod(value);
        params.push_back(p);
    }
    return params;
}

std::vector<uint8_t> ReadBytes(const std::string& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A value away from the default and from its neighbours, the same for every run.
double FixtureValue(uint32_t inId)
{
    const double v = std::fmod(0.137 + 0.6180339887 * double(inId), 1.0);
    return std::round(v * 1000.0) / 1000.0;
}

// Sets every automatable parameter the file declares as a host automation lane would, and
// writes the resulting state and the id list.
void WriteFixture(const std::string& inFolder)
{
    ProductInProcess product(kHostStateFixtureTestsRate, kHostStateFixtureTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    Steinberg::Vst::IEditController& controller = *product.mPlugin->GetController();
    const uint32_t fileParams = product.mController->GetInstrumentDescriptors()->GetFirstMIDIHelper();
    std::vector<ReleasedParam> params;
    std::vector<ParameterChange> changes;
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(i, info), Steinberg::kResultOk);
        if (info.id >= fileParams)
            continue;
        ReleasedParam p;
        p.id = info.id;
        p.name = NameOf(product, info.id);
        p.automatable = (info.flags & ParameterInfo::kCanAutomate) != 0 && (info.flags & ParameterInfo::kIsReadOnly) == 0;
        if (p.automatable)
            changes.push_back({info.id, 0, FixtureValue(info.id)});
        params.push_back(p);
    }
    for (size_t first = 0; first < changes.size(); first += 64)
    {
        Idle(product, 1, std::vector<ParameterChange>(changes.begin() + long(first),
                                                     changes.begin() + long(std::min(first + 64, changes.size()))));
        ASSERT_EQ(product.mPlugin->GetDroppedEvents(), 0);
    }
    Idle(product, 4);
    std::ofstream ids(inFolder + "/" + kIdsFile);
    ids << "# id\tname\tautomatable\tvalue held by the saved state\n";
    for (ReleasedParam& p : params)
    {
        ids << p.id << '\t' << p.name << '\t' << (p.automatable ? 1 : 0) << '\t';
        if (p.automatable)
            ids << controller.getParamNormalized(p.id);
        ids << '\n';
    }
    std::vector<uint8_t> state;
    ASSERT_TRUE(product.mPlugin->GetState(state));
    std::ofstream(inFolder + "/" + kStateFile, std::ios::binary).write(reinterpret_cast<const char*>(state.data()),
                                                                       std::streamsize(state.size()));
}
} // namespace

TEST(HostStateFixture, ReleasedIdsNameTheirParametersAndTheSavedStateRestoresEveryAutomatableValue)
{
    if (const char* folder = std::getenv("LUMO_WRITE_HOST_STATE_FIXTURE"))
        WriteFixture(folder);
    const std::vector<ReleasedParam> released = ReadIds(kFixtureFolder + "/" + kIdsFile);
    ASSERT_GT(released.size(), 2000u);

    ProductInProcess product(kHostStateFixtureTestsRate, kHostStateFixtureTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    Idle(product, 2);
    ASSERT_TRUE(product.mPlugin->SetState(ReadBytes(kFixtureFolder + "/" + kStateFile)));
    Idle(product, 4);
    Steinberg::Vst::IEditController& controller = *product.mPlugin->GetController();
    size_t automatable = 0;
    for (const ReleasedParam& p : released)
    {
        SCOPED_TRACE(p.name);
        // A parameter removed since keeps its id as a placeholder; one never automated keeps its
        // id as well (MIDI configurations name it).
        const std::string name = NameOf(product, p.id);
        EXPECT_TRUE(name == p.name || name == "Removed_" + p.name) << "id " << p.id << " now names " << name;
        if (!p.automatable || name != p.name)
            continue;
        // What the engine writes for display (found since and kept at its id) is in no state.
        const auto* descriptor = product.mController->GetParamDescriptor(p.id);
        if (descriptor != nullptr && (descriptor->mFlags & Corvane::VodizivUdo::kFlagSavedInState) == 0)
            continue;
        ++automatable;
        // Lists included: the value is held as saved, so the engine plays the same step.
        EXPECT_NEAR(controller.getParamNormalized(p.id), p.value, 1e-6) << "id " << p.id;
    }
    EXPECT_GT(automatable, 2000u);
}

// Only one wrapper passes a component state of its own. From any other host, setComponentState
// (which hosts call with the component's state right after setState) changes nothing: a
// component state read before a host state does not overwrite the values the host state holds.
TEST(HostState, ComponentStateOfOtherHostsChangesNothing)
{
    ProductInProcess product(kHostStateFixtureTestsRate, kHostStateFixtureTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    Steinberg::Vst::IEditController& controller = *product.mPlugin->GetController();
    const Steinberg::Vst::ParamID volume = HostIdOf(product, "MasterVolume");
    ASSERT_NE(volume, Steinberg::Vst::kNoParamId);

    Idle(product, 2, {{volume, 0, 0.25}});
    std::vector<uint8_t> quiet;
    ASSERT_TRUE(product.mPlugin->GetState(quiet));
    Idle(product, 2, {{volume, 0, 0.75}});
    std::vector<uint8_t> loud;
    ASSERT_TRUE(product.mPlugin->GetState(loud));
    ASSERT_NEAR(controller.getParamNormalized(volume), 0.75, 1e-6);

    Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(new Steinberg::MemoryStream(quiet.data(), quiet.size()));
    EXPECT_EQ(controller.setComponentState(stream), Steinberg::kResultOk);
    ASSERT_TRUE(product.mPlugin->SetState(loud));
    Idle(product, 4);
    EXPECT_NEAR(controller.getParamNormalized(volume), 0.75, 1e-6);
}

// A host may write a value only into the blocks it processes and tell the controller later or
// never (a headless host saving a preset does): the state saved right after such a block, before
// any periodic work of the plug-in, holds the value the processor plays.
TEST(HostState, StateSavedRightAfterABlockHoldsItsValues)
{
    ProductInProcess product(kHostStateFixtureTestsRate, kHostStateFixtureTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    // A value the engine does not send back itself.
    const Steinberg::Vst::ParamID octave = HostIdOf(product, "OctaveShift");
    ASSERT_NE(octave, Steinberg::Vst::kNoParamId);
    Idle(product, 2);
    std::vector<float> left(kHostStateFixtureTestsBlock), right(kHostStateFixtureTestsBlock);
    float* outputs[] = {left.data(), right.data()};
    for (double value : {0.75, 0.0, 0.25})
    {
        SCOPED_TRACE(value);
        // The host's audio thread processes the block; its main thread saves right after.
        bool processed = false;
        std::thread([&] { processed = product.mPlugin->Process({}, {{octave, 0, value}}, outputs, kHostStateFixtureTestsBlock); }).join();
        ASSERT_TRUE(processed);
        std::vector<uint8_t> state;
        ASSERT_TRUE(product.mPlugin->GetState(state));
        ProductInProcess fresh(kHostStateFixtureTestsRate, kHostStateFixtureTestsBlock);
        ASSERT_TRUE(fresh.mPlugin);
        ASSERT_TRUE(fresh.mPlugin->SetState(state));
        Idle(fresh, 4);
        EXPECT_NEAR(fresh.mPlugin->GetController()->getParamNormalized(octave), value, 1e-6);
    }
}
