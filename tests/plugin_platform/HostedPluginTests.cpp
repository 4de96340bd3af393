// The test synth loaded by the headless host as a host loads a bundle: factory, interfaces,
// buses, parameters, units, editor view, state and processing.

#include "tests/common/AudioTestUtils.h"
#include "tests/plugin_platform/TestBundle.h"
#include "tools/host/HostPlugFrame.h"
#include "tools/host/Vst3Module.h"
#include "tools/render/Renderer.h"

#include "vodizivudo/src/VST3/sdk/FUID.h"
#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;

namespace {

// These are ids, not indices: the gain has id 100 but stands at index 1, after the program
// parameter with id 0.
constexpr ParamID kGain = 100, kWaveform = 101, kVoices = 102, kWrapper = 103;

// Gives a test its own loaded module and plug-in instance, so parameter values set in one test do
// not reach the next.
struct HostedSynth : testing::Test
{
    void SetUp() override
    {
        std::string error;
        module = Vst3Module::Load(Corvane::Test::TestSynthBundle(), &error);
        ASSERT_TRUE(module) << error;
        plugin = Vst3Plugin::Create(*module, nullptr, &error);
        ASSERT_TRUE(plugin) << error;
        // The pointer is borrowed from the plug-in and not released here, so it is valid as long
        // as plugin is.
        controller = plugin->GetController();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override
    {
        // The instance runs code from the module, so it has to be destroyed before the module is
        // let go.
        plugin.reset();
        module.reset();
    }
    // Renders one block of n samples; returns the left channel.
    std::vector<float> Block(int n, const std::vector<Corvane::Host::MidiMessage>& midi,
                             const std::vector<Corvane::Host::ParameterChange>& changes = {})
    {
        std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
        float* out[2] = {l.data(), r.data()};
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. After
        // a failed call the block is still returned, filled with whatever was written to it.
        EXPECT_TRUE(plugin->Process(midi, changes, out, n));
        return l;
    }
    // Declared before plugin, so that destruction in reverse order also drops the plug-in first.
    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Plugin> plugin;
    IEditController* controller = nullptr;
};

TEST_F(HostedSynth, FactoryDescribesTheTwoClasses)
{
    IPluginFactory* f = module->GetFactory();
    PFactoryInfo info{};
    ASSERT_EQ(f->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Corvane Tests");
    EXPECT_EQ(info.flags, int32(PFactoryInfo::kUnicode));
    ASSERT_EQ(f->countClasses(), 2);

    // FUnknownPtr asks the object for the interface and is null when it is not offered; it
    // releases the reference itself.
    FUnknownPtr<IPluginFactory3> f3(f);
    ASSERT_TRUE(f3);
    const char* categories[] = {"Audio Module Class", "Plugin Compatibility Class"};
    for (int32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        PClassInfo2 c{};
        ASSERT_EQ(f3->getClassInfo2(i, &c), kResultOk);
        EXPECT_STREQ(c.category, categories[i]);
        EXPECT_STREQ(c.name, "Lumo Test Synth");
        EXPECT_STREQ(c.subCategories, "Instrument|Synth");
        EXPECT_EQ(c.cardinality, int32(PClassInfo::kManyInstances));
        EXPECT_EQ(c.classFlags, 0u);
        // The class leaves its vendor empty although the factory names one.
        EXPECT_STREQ(c.vendor, "");
        EXPECT_STREQ(c.version, "1.0.0");
        EXPECT_STREQ(c.sdkVersion, "VST 3.7.5");
        PClassInfoW w{};
        ASSERT_EQ(f3->getClassInfoUnicode(i, &w), kResultOk);
        EXPECT_EQ(std::u16string(w.name), u"Lumo Test Synth");
        EXPECT_EQ(std::u16string(w.sdkVersion), u"VST 3.7.5");
        if (i == 1)
        {
            // The second class uses the interface id of IPluginCompatibility as its class id,
            // which is why createInstance below is given the same id twice.
            EXPECT_TRUE(IidEqual(c.cid, IPluginCompatibility::iid));
        }
    }
    PClassInfo c{};
    // The valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(f->getClassInfo(2, &c), kInvalidArgument);

    // The same factory object, one more reference, on a second call of the entry.
    const uint32 references = f->addRef() - 1;
    f->release();
    // RTLD_NOLOAD returns a handle only if the library is already loaded, so this is the same copy
    // the host uses. It still counts as an open and needs the dlclose below.
    void* handle = dlopen(module->GetModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, f);
    // The second call added a reference; giving it back must lead to the count taken before.
    EXPECT_EQ(again->release(), references);
    dlclose(handle);

    void* obj = nullptr;
    ASSERT_EQ(f->createInstance(reinterpret_cast<FIDString>(IPluginCompatibility::iid),
                                reinterpret_cast<FIDString>(IPluginCompatibility::iid), &obj), kResultOk);
    // owned takes over the reference from createInstance without adding one.
    IPtr<IPluginCompatibility> compat = owned(static_cast<IPluginCompatibility*>(obj));
    IPtr<MemoryStream> json = owned(new MemoryStream);
    EXPECT_EQ(compat->getCompatibilityJSON(json), kResultOk);
    // An empty JSON array: the synth declares no older classes that it replaces.
    EXPECT_EQ(json->toString(), "[]");
}

TEST_F(HostedSynth, EveryInterfaceLeadsToTheSameObject)
{
    IComponent* component = plugin->GetComponent();
    FUnknown* identity = nullptr;
    // Asking for FUnknown must give the same pointer whichever interface is asked; that pointer is
    // the object's identity, and the loop compares against it.
    ASSERT_EQ(component->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&identity)), kResultOk);
    const TUID* iids[] = {&IComponent::iid, &IAudioProcessor::iid, &IEditController::iid, &IEditController2::iid,
                          &IUnitInfo::iid, &IConnectionPoint::iid, &IPluginBase::iid, &IProcessContextRequirements::iid,
                          &IDependent::iid, &IMidiMapping::iid};
    for (const TUID* iid : iids)
    {
        SCOPED_TRACE(FUID(*iid).toString());
        FUnknown* iface = nullptr;
        ASSERT_EQ(component->queryInterface(*iid, reinterpret_cast<void**>(&iface)), kResultOk);
        ASSERT_NE(iface, nullptr);
        FUnknown* back = nullptr;
        ASSERT_EQ(iface->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&back)), kResultOk);
        EXPECT_EQ(back, identity);
        // Both queries of this round added a reference, so both are given back to keep the count
        // right for the check below.
        back->release();
        iface->release();
    }
    // A query adds exactly one reference.
    const uint32 before = component->addRef();
    IAudioProcessor* p = nullptr;
    component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&p));
    EXPECT_EQ(p->addRef(), before + 2);
    p->release();
    p->release();
    component->release();

    // Starts as a non-null value to show that a failed query sets the result to null.
    void* unknown = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(component->queryInterface(IPlugView::iid, &unknown), kNoInterface);
    EXPECT_EQ(unknown, nullptr);
    identity->release();
}

TEST_F(HostedSynth, BusesAndArrangements)
{
    IComponent* c = plugin->GetComponent();
    EXPECT_EQ(c->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(c->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(c->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(c->getBusCount(kEvent, kOutput), 0);
    struct Case
    {
        MediaType type;
        BusDirection dir;
        const char* name;
        // For the event bus the channel count is the number of MIDI channels, 16.
        int32 channels;
    } cases[] = {{kAudio, kOutput, "Stereo Out", 2}, {kEvent, kInput, "Midi In", 16}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        BusInfo info{};
        ASSERT_EQ(c->getBusInfo(k.type, k.dir, 0, info), kResultOk);
        EXPECT_EQ(StringConvert::convert(info.name), k.name);
        EXPECT_EQ(info.channelCount, k.channels);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, uint32(BusInfo::kDefaultActive));
        EXPECT_EQ(info.mediaType, k.type);
        EXPECT_EQ(info.direction, k.dir);
    }
    BusInfo info{};
    // There is one audio output, so index 1 is out of range; the line below fails because there is
    // no audio input at all.
    EXPECT_EQ(c->getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);
    EXPECT_EQ(c->activateBus(kAudio, kInput, 0, true), kInvalidArgument);

    IAudioProcessor* p = plugin->GetProcessor();
    SpeakerArrangement stereo = SpeakerArr::kStereo, mono = SpeakerArr::kMono;
    // Six speakers: left and right, center, LFE and the two surrounds, as the channel count at the
    // end confirms.
    SpeakerArrangement surround = SpeakerArr::kStereo | V3_SPEAKER_C | V3_SPEAKER_LFE | V3_SPEAKER_LS | V3_SPEAKER_RS;
    EXPECT_EQ(p->setBusArrangements(nullptr, 0, &mono, 1), kResultFalse);
    EXPECT_EQ(p->setBusArrangements(nullptr, 0, &surround, 1), kResultFalse);
    EXPECT_EQ(p->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse); // there is no input bus
    EXPECT_EQ(p->setBusArrangements(nullptr, 0, &stereo, 1), kResultTrue);
    SpeakerArrangement arr = 0;
    // After the three refusals and the accepted request the bus is stereo; arr was 0, so the value
    // comes from this call.
    ASSERT_EQ(p->getBusArrangement(kOutput, 0, arr), kResultTrue);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
    EXPECT_EQ(SpeakerArr::getChannelCount(surround), 6);
}

TEST_F(HostedSynth, ParameterInformationAndConversions)
{
    // The table below is in index order, and the loop compares each row with the parameter at the
    // same index.
    ASSERT_EQ(controller->getParameterCount(), 5);
    struct Expected
    {
        ParamID id;
        const char* title;
        const char* units;
        int32 steps;
        // Defaults are normalized: 0.9 is -6 dB on the range from -60 to 0 dB, and 3/7 is 4 voices
        // on the range from 1 to 8.
        double defaultValue;
        int32 flags;
        UnitID unit;
    } expected[] = {
        {0, "Programs", "", 2, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsProgramChange, 0},
        {kGain, "Gain", "dB", 0, 0.9, ParameterInfo::kCanAutomate, 0},
        {kWaveform, "Waveform", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 1},
        {kVoices, "Voices", "", 7, 3.0 / 7.0, ParameterInfo::kCanAutomate, 0},
        {kWrapper, "Hosted By Wrapper", "", 1, 0.0, ParameterInfo::kIsReadOnly, 0},
    };
    for (int32 i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(expected[i].title);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultTrue);
        EXPECT_EQ(info.id, expected[i].id);
        EXPECT_EQ(StringConvert::convert(info.title), expected[i].title);
        EXPECT_EQ(StringConvert::convert(info.units), expected[i].units);
        EXPECT_EQ(info.stepCount, expected[i].steps);
        EXPECT_NEAR(info.defaultNormalizedValue, expected[i].defaultValue, 1e-12);
        EXPECT_EQ(info.flags, expected[i].flags);
        EXPECT_EQ(info.unitId, expected[i].unit);
    }
    ParameterInfo info{};
    // One past the last parameter gives kResultFalse, not the kInvalidArgument that the bus and
    // factory queries return.
    EXPECT_EQ(controller->getParameterInfo(5, info), kResultFalse);

    // The gain is linear in dB: -60 + 0.25 * 60 = -45, and back, (-15 + 60) / 60 = 0.75.
    EXPECT_NEAR(controller->normalizedParamToPlain(kGain, 0.25), -45.0, 1e-12);
    EXPECT_NEAR(controller->plainParamToNormalized(kGain, -15.0), 0.75, 1e-12);
    // Parameters with steps give whole steps: the middle of 1 to 8 would be 4.5 but comes out as
    // 5, and 0.7 of the two waveforms is the second one.
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kVoices, 0.5), 5.0);
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kWaveform, 0.7), 1.0);
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(999, 0.3), 0.3); // unknown id: unchanged

    String128 text{};
    ASSERT_EQ(controller->getParamStringByValue(kWaveform, 1.0, text), kResultTrue);
    EXPECT_EQ(StringConvert::convert(text), "Square");
    EXPECT_EQ(controller->getParamStringByValue(999, 1.0, text), kResultFalse);
    ParamValue v = 0;
    // A writable array, because getParamValueByString takes a pointer that is not const. The text
    // has no unit and is read as dB: (-6 + 60) / 60 = 0.9.
    char16 minus6[] = u"-6";
    ASSERT_EQ(controller->getParamValueByString(kGain, minus6, v), kResultTrue);
    EXPECT_NEAR(v, 0.9, 1e-12);

    EXPECT_EQ(controller->setParamNormalized(kGain, 0.5), kResultTrue);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kGain), 0.5);
    // Setting an unknown id is refused, whereas converting a value for one, above, passes the
    // value through.
    EXPECT_EQ(controller->setParamNormalized(999, 0.5), kResultFalse);
    // Under the headless host the plug-in does not see the VST2 wrapper.
    EXPECT_EQ(controller->getParamNormalized(kWrapper), 0.0);
}

TEST_F(HostedSynth, UnitsProgramsAndEditorView)
{
    FUnknownPtr<IUnitInfo> units(controller);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 2);
    UnitInfo root{}, osc{};
    ASSERT_EQ(units->getUnitInfo(0, root), kResultTrue);
    ASSERT_EQ(units->getUnitInfo(1, osc), kResultTrue);
    EXPECT_EQ(root.id, kRootUnitId);
    EXPECT_EQ(root.parentUnitId, kNoParentUnitId);
    // The root unit carries program list 0, whose three programs match the 2 steps of the Programs
    // parameter.
    EXPECT_EQ(root.programListId, 0);
    EXPECT_EQ(StringConvert::convert(osc.name), "Oscillator");
    EXPECT_EQ(osc.parentUnitId, kRootUnitId);
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultTrue);
    EXPECT_EQ(list.programCount, 3);
    String128 name{};
    ASSERT_EQ(units->getProgramName(0, 1, name), kResultTrue);
    EXPECT_EQ(StringConvert::convert(name), "Loud Square");
    // Programs are numbered 0 to 2, so 3 is out of range; the next line asks for a list that does
    // not exist.
    EXPECT_EQ(units->getProgramName(0, 3, name), kResultFalse);
    EXPECT_EQ(units->getProgramName(7, 0, name), kResultFalse);
    UnitID unit = -1;
    // Channels count from 0: 15 is the last of the bus's 16 and 16 is refused.
    EXPECT_EQ(units->getUnitByBus(kEvent, kInput, 0, 15, unit), kResultTrue);
    EXPECT_EQ(units->getUnitByBus(kEvent, kInput, 0, 16, unit), kResultFalse);

    EXPECT_EQ(controller->createView("other"), nullptr);
    // createView hands its reference to the caller, and owned keeps it without adding another.
    IPtr<IPlugView> view = owned(controller->createView("editor"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
    ViewRect r;
    ASSERT_EQ(view->getSize(&r), kResultTrue);
    EXPECT_EQ(r.getWidth(), 400);
    EXPECT_EQ(r.getHeight(), 300);
    // The platform type is turned down on attach just as isPlatformTypeSupported said.
    EXPECT_EQ(view->attached(nullptr, kPlatformTypeNSView), kResultFalse);
    int fakeWindow = 0;
    EXPECT_EQ(view->attached(&fakeWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->canResize(), kResultFalse);

    // The frame the host gives the view carries the view's resize requests back to the host.
    IPtr<Corvane::Host::HostPlugFrame> frame = owned(new Corvane::Host::HostPlugFrame);
    ASSERT_EQ(view->setFrame(frame), kResultTrue);
    ViewRect bigger(0, 0, 640, 480);
    // The request goes through the host's frame although canResize says no.
    EXPECT_EQ(frame->resizeView(view, &bigger), kResultTrue);
    ASSERT_EQ(view->getSize(&r), kResultTrue);
    EXPECT_EQ(r.getWidth(), 640);
    frame->SetRefuseResize(true);
    ViewRect smaller(0, 0, 10, 10);
    // A refused request leaves the view at 640, but the frame still records it, which makes two
    // requests in all.
    EXPECT_EQ(frame->resizeView(view, &smaller), kResultFalse);
    ASSERT_EQ(view->getSize(&r), kResultTrue);
    EXPECT_EQ(r.getWidth(), 640);
    EXPECT_EQ(frame->GetRequests().size(), 2u);
    // The view drops the frame before it is detached and released.
    EXPECT_EQ(view->setFrame(nullptr), kResultTrue);
    EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(HostedSynth, StateRoundTripsThroughStreams)
{
    // All three values differ from their defaults, so a restore that skipped one would show.
    controller->setParamNormalized(kGain, 0.25);
    controller->setParamNormalized(kWaveform, 1.0);
    controller->setParamNormalized(kVoices, 1.0);
    std::vector<uint8_t> state;
    ASSERT_TRUE(plugin->GetState(state));
    // 28 bytes: a header of 4 bytes and one double for each of the three parameters set above.
    ASSERT_EQ(state.size(), 4u + 3 * sizeof(double));

    std::string error;
    auto other = Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(other) << error;
    IEditController* c2 = other->GetController();
    // The new instance still has its default gain, so instances from one module do not share
    // parameter values.
    EXPECT_NEAR(c2->getParamNormalized(kGain), 0.9, 1e-12);
    // The state goes in through the plug-in and is read back from its controller, so both sides
    // must have taken it.
    ASSERT_TRUE(other->SetState(state));
    EXPECT_DOUBLE_EQ(c2->getParamNormalized(kGain), 0.25);
    EXPECT_DOUBLE_EQ(c2->getParamNormalized(kWaveform), 1.0);
    EXPECT_DOUBLE_EQ(c2->getParamNormalized(kVoices), 1.0);

    // Damaged or short state is refused and changes nothing.
    std::vector<uint8_t> damaged = state;
    // The first byte lies in the header, and a changed header is refused. The second case keeps 10
    // bytes, which end 6 bytes into the first double.
    damaged[0] = 'X';
    EXPECT_FALSE(other->SetState(damaged));
    EXPECT_FALSE(other->SetState(std::vector<uint8_t>(state.begin(), state.begin() + 10)));
    EXPECT_DOUBLE_EQ(c2->getParamNormalized(kGain), 0.25);
    // The second instance, like the fixture's own, has to be gone before the module is.
    other.reset();
}

TEST_F(HostedSynth, ProcessPlaysNotesAtTheirOffsetsAndFollowsParameterChanges)
{
    const double rate = 48000.0;
    std::string error;
    // Prepare must come before Process; 4800 samples, 0.1 s at this rate, is also the block size
    // used below.
    ASSERT_TRUE(plugin->Prepare(rate, 4800, &error)) << error;
    // Note A4 at sample 100, released at 4000; gain at its -6 dB default.
    const auto out = Block(4800, {{100, {0x90, 69, 127}}, {4000, {0x80, 69, 0}}});
    // Silence means exactly 0 up to the note's offset: events act at their own sample and not at
    // the start of the block.
    for (int s = 0; s < 100; ++s)
        ASSERT_EQ(out[size_t(s)], 0.f) << s;
    // 3900 samples hold about 36 periods of 440 Hz, enough to measure the frequency within 0.5 Hz.
    const std::vector<float> sounding(out.begin() + 100, out.begin() + 4000);
    EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(sounding, rate), 440.0, 0.5);
    // -6 dB is a peak of about 0.501.
    EXPECT_NEAR(Corvane::Test::Peak(sounding), std::pow(10.0, -6.0 / 20.0), 1e-3);
    // The note stops on the sample of its note-off, with no release tail.
    for (int s = 4000; s < 4800; ++s)
        ASSERT_EQ(out[size_t(s)], 0.f) << s;

    // A gain change to -60 dB in the block's parameter changes scales the level by 1/1000.
    const auto quiet = Block(4800, {{0, {0x90, 69, 127}}}, {{kGain, 0, 0.0}});
    // Normalized 0.0 is the bottom of the range, -60 dB, which is still a level of 0.001 and not
    // silence.
    EXPECT_NEAR(Corvane::Test::Peak(quiet), 1e-3, 1e-5);
    plugin->Unprepare();
}

// The rendered audio does not depend on how the host cuts it into blocks.
class BlockSizes : public HostedSynth, public testing::WithParamInterface<std::tuple<double, int>>
{
};

TEST_P(BlockSizes, RenderIsTheSameForEveryBlockSize)
{
    const auto [rate, block] = GetParam();
    Corvane::Render::MidiSequence seq;
    // Times are in seconds. Note 81 (880 Hz) sounds from 0.01 to 0.2; at 0.2 it ends and note 57
    // (220 Hz) starts, so two events fall on the same sample and are listed with the note-off
    // first.
    seq.events = {{0.01, {0x90, 81, 100}}, {0.2, {0x80, 81, 0}}, {0.2, {0x90, 57, 100}}};
    seq.lengthSeconds = 0.3;
    Corvane::Render::RenderSettings settings{rate, block, 0.0};
    Corvane::Render::RenderedAudio reference, audio;
    std::string error;
    // The reference is rendered in blocks of 4096, larger than any size under test. The same
    // instance renders both times, so nothing from the first run may carry over into the second.
    settings.blockSize = 4096;
    ASSERT_TRUE(Corvane::Render::RenderSequence(*plugin, seq, settings, reference, &error)) << error;
    settings.blockSize = block;
    ASSERT_TRUE(Corvane::Render::RenderSequence(*plugin, seq, settings, audio, &error)) << error;
    // Fatal on purpose: the loop below indexes both buffers by the length of one.
    ASSERT_EQ(audio.interleaved.size(), reference.interleaved.size());
    // The samples are interleaved stereo, so i / 2 in the message is the position in time.
    for (size_t i = 0; i < audio.interleaved.size(); ++i)
        ASSERT_NEAR(audio.interleaved[i], reference.interleaved[i], 1e-6) << "sample " << i / 2;
    Corvane::Test::AudioBuffer buffer{2, int(rate), audio.interleaved};
    const auto left = buffer.Channel(0);
    // The window lies inside the first note, clear of its start and end: at 48000 Hz it runs from
    // sample 960 to 9120, while the note sounds from 480 to 9600.
    const size_t from = size_t(0.02 * rate), to = size_t(0.19 * rate);
    EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings({left.begin() + long(from), left.begin() + long(to)}, rate), 880.0, 1.0);
}

// Twelve cases, three rates by four sizes. A block of 1 puts each sample in its own call, and 13
// makes the events fall at varying offsets within a block.
INSTANTIATE_TEST_SUITE_P(PluginHost, BlockSizes,
                         testing::Combine(testing::Values(44100.0, 48000.0, 96000.0), testing::Values(1, 13, 64, 512)));

} // namespace
