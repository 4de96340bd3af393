// The product bundle loaded by the headless host as a host loads it: the factory's records, the
// audio module and compatibility classes, an initialised instance with its state, and the VST2
// module through VSTPluginMain.

#include "ProductBundle.h"

#include "tools/host/Vst2Plugin.h"
#include "tools/host/Vst3Module.h"

#include "vodizivudo/src/VST3/sdk/FUID.h"
#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;

namespace
{

// Sixteen characters used as the raw bytes of the class id, not as text: the terminating zero is a
// seventeenth byte that belongs to no id.
constexpr char kAudioModuleId[] = "CorvAVISVxLmProc";
// Packed with the first character in the highest byte, 0x56784C6D, so the value is the same
// whatever the machine's byte order.
constexpr int32 kVxLm = ('V' << 24) | ('x' << 16) | ('L' << 8) | 'm';

// Gives null on failure with the loader's message already recorded. The check is an EXPECT because
// gtest's ASSERT returns without a value, which a function with a result can't do; callers
// therefore assert on the pointer before they use it.
std::unique_ptr<Vst3Module> LoadBundle()
{
    std::string error;
    auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    EXPECT_TRUE(module) << error;
    return module;
}

} // namespace

TEST(ProductBundle, FactoryRecordsAreTheProducts)
{
    auto module = LoadBundle();
    ASSERT_TRUE(module);
    // Borrowed from the module, so the module has to outlive each use of it.
    IPluginFactory* factory = module->GetFactory();
    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Corvane");
    EXPECT_EQ(info.flags, 16);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u) << info.email;
    EXPECT_NE(std::string(info.url), "");
    // Fatal, because the loop below asks for the classes at 0 and 1.
    ASSERT_EQ(factory->countClasses(), 2);

    // Queries the factory for the newer interface and is null when it has none. It holds a
    // reference of its own until the test ends, which the count taken further down includes.
    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory3);
    struct ClassCase
    {
        const char* mCategory;
        FUID mClassId;
    };
    TUID audioModule{};
    // Copies the sixteen bytes of the id and leaves out the literal's terminating zero.
    std::memcpy(audioModule, kAudioModuleId, sizeof(TUID));
    // The order is part of the check: entry i is compared with the class the factory lists at
    // index i.
    const ClassCase cases[] = {
        {"Audio Module Class", FUID(audioModule)},
        {"Plugin Compatibility Class", FUID::fromWords(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)},
    };
    for (int32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(cases[i].mCategory);
        PClassInfo2 c{};
        ASSERT_EQ(factory3->getClassInfo2(i, &c), kResultOk);
        EXPECT_EQ(FUID(c.cid), cases[i].mClassId);
        EXPECT_STREQ(c.category, cases[i].mCategory);
        EXPECT_STREQ(c.name, "Lumo V");
        EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(c.classFlags, 0u);
        EXPECT_STREQ(c.subCategories, "Instrument|Synth");
        EXPECT_STREQ(c.vendor, "");
        EXPECT_STREQ(c.version, "1.9.4.6366");
        EXPECT_STREQ(c.sdkVersion, "VST 3.7.5");
        PClassInfoW w{};
        ASSERT_EQ(factory3->getClassInfoUnicode(i, &w), kResultOk);
        EXPECT_EQ(std::u16string(w.name), u"Lumo V");
        EXPECT_EQ(std::u16string(w.version), u"1.9.4.6366");
    }
    // Starts zeroed, so the comparison after the search holds only if the search wrote the id.
    TUID found{};
    EXPECT_EQ(module->FindClass("Audio Module Class", found), 0);
    EXPECT_EQ(FUID(found), FUID(audioModule));

    // A second call of the entry gives the same factory with one more reference.
    using GetFactoryProc = IPluginFactory* (*)();
    // RTLD_NOLOAD loads nothing: it gives a handle only if this path is already in the process, so
    // the entry called below is that of the module under test. The handle counts as one more
    // opening, which dlclose gives back at the end.
    void* handle = dlopen(module->GetModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // addRef returns the count after adding, so one less is the count before, and the release
    // restores it. With 2 references beforehand, addRef returns 3 and 2 is kept; the entry call
    // makes it 3, and the next addRef returns 4, which is 2 + 2.
    const uint32 references = factory->addRef() - 1;
    factory->release();
    IPluginFactory* again = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"))();
    EXPECT_EQ(again, factory);
    EXPECT_EQ(again->addRef(), references + 2);
    // One release for the reference the entry call gave, one for the addRef in the check.
    again->release();
    again->release();
    dlclose(handle);
}

TEST(ProductBundle, CompatibilityClassMapsTheVst2Version)
{
    auto module = LoadBundle();
    ASSERT_TRUE(module);
    void* obj = nullptr;
    // The same id is passed twice, first as the class to create and then as the interface wanted:
    // this class is registered under the id of its interface.
    ASSERT_EQ(module->GetFactory()->createInstance(reinterpret_cast<FIDString>(IPluginCompatibility::iid),
                                                   reinterpret_cast<FIDString>(IPluginCompatibility::iid), &obj),
              kResultOk);
    // Takes over the reference createInstance handed out without adding another, so the object is
    // released once.
    IPtr<IPluginCompatibility> compatibility = owned(static_cast<IPluginCompatibility*>(obj));
    IPtr<MemoryStream> json = owned(new MemoryStream);
    ASSERT_EQ(compatibility->getCompatibilityJSON(json), kResultOk);
    // Compared as text and not parsed, so spacing, order and punctuation all count.
    EXPECT_EQ(json->toString(),
              "[{\"New\": \"436F72764156495356784C6D50726F63\",\"Old\": [\"56535456784C6D6C756D6F2076000000\"],},]");
}

TEST(ProductBundle, TheAudioModuleIsOneObjectThatInitialisesAndKeepsItsState)
{
    auto module = LoadBundle();
    ASSERT_TRUE(module);
    void* obj = nullptr;
    ASSERT_EQ(module->GetFactory()->createInstance(kAudioModuleId, reinterpret_cast<FIDString>(IComponent::iid), &obj),
              kResultOk);
    IPtr<IComponent> component = owned(static_cast<IComponent*>(obj));
    FUnknown* identity = nullptr;
    // Under the COM rules an object answers a query for FUnknown with the same pointer whichever
    // interface is asked. The interface pointers themselves may differ within one object, so only
    // this one can prove identity.
    ASSERT_EQ(component->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&identity)), kResultOk);
    // Goes from the component to each side and back to FUnknown. A separate controller object
    // would come back with another pointer.
    for (const TUID* iid : {&IAudioProcessor::iid, &IEditController::iid, &IMidiMapping::iid})
    {
        FUnknown* side = nullptr;
        ASSERT_EQ(component->queryInterface(*iid, reinterpret_cast<void**>(&side)), kResultOk);
        FUnknown* back = nullptr;
        side->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&back));
        EXPECT_EQ(back, identity);
        // Each successful query added a reference, so both are given back on every round.
        back->release();
        side->release();
    }
    identity->release();
    // Drops the test's last reference to this bare instance, which was never initialised, before
    // the host creates its own.
    component = nullptr;

    std::string error;
    auto plugin = Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(plugin) << error;
    EXPECT_GT(plugin->GetController()->getParameterCount(), 2080);
    BusInfo bus{};
    ASSERT_EQ(plugin->GetComponent()->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
    EXPECT_EQ(StringConvert::convert(bus.name), "Stereo Out");
    ASSERT_TRUE(plugin->Prepare(44100.0, 512, &error)) << error;
    std::vector<float> left(512), right(512);
    // One pointer for each channel of the stereo output, each to as many frames as Prepare was
    // told.
    float* outputs[] = {left.data(), right.data()};
    EXPECT_TRUE(plugin->Process({}, {}, outputs, 512));

    std::vector<uint8_t> state;
    ASSERT_TRUE(plugin->GetState(state));
    EXPECT_FALSE(state.empty());
    // A second instance of the same module takes the saved bytes and saves again. The two states
    // must agree byte for byte, so a value that loading changes or saving writes differently fails
    // here.
    auto other = Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(other->SetState(state));
    std::vector<uint8_t> restored;
    ASSERT_TRUE(other->GetState(restored));
    EXPECT_EQ(restored, state);
}

// Hosts that show eight characters of a parameter's name (VST2's names, VST3's short titles) get
// a name made to be read at that length, not the long one cut: every one fits and none reads as
// another's.
TEST(ProductBundle, ShortParameterNamesFitEightCharactersAndTellParametersApart)
{
    std::string error;
    auto vst2 = Corvane::Host::Vst2Plugin::Load(ProductTest::ProductVst2Module(), &error);
    ASSERT_TRUE(vst2) << error;
    std::set<std::string> names;
    size_t placeholders = 0;
    for (int32_t i = 0; i < vst2->GetEffect()->numParams; ++i)
    {
        const std::string name = vst2->GetString(effGetParamName, i, 64);
        SCOPED_TRACE(i);
        EXPECT_FALSE(name.empty());
        // Counts bytes, so a character that takes several bytes uses up more than one of the
        // eight.
        EXPECT_LE(name.size(), 8u) << name;
        // Removed parameters keep their ids as "Unused" placeholders; the helpers the host maps
        // MIDI controllers to are no parameters a user automates.
        if (name == "Unused")
            ++placeholders;
        else if (vst2->Dispatch(effCanBeAutomated, i) == 1)
            EXPECT_TRUE(names.insert(name).second) << name << " names two parameters";
    }
    // Keeps the uniqueness check from passing on too few names, since parameters that can't be
    // automated are left out of the set.
    EXPECT_GT(names.size(), 2000u);
    // Placeholders skip the uniqueness check, so their number is bounded too.
    EXPECT_LT(placeholders, 100u);

    auto module = Corvane::Host::Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto vst3 = Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(vst3) << error;
    Steinberg::Vst::IEditController& controller = *vst3->GetController();
    struct Case
    {
        const char* title;
        const char* shortTitle;
    };
    const Case cases[] = {{"Master Volume", "MstVol"}, {"Octave Shift", "OctShf"}, {"FX 1 Delay Time", "F1DlyTm"},
                          {"Line 1 Amp EG Attack", "L1AmpAtk"}, {"Mod: LFO 1 > Line 1 Pitch", "Lf1>L1Pi"}};
    // Counts matches, because a title that is missing would never reach the comparison inside the
    // loop.
    size_t found = 0;
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(i, info), Steinberg::kResultOk);
        // The title is a fixed array of 128 UTF-16 units, hence the limit.
        const std::string title = Steinberg::Vst::StringConvert::convert(info.title, 128);
        for (const Case& c : cases)
            if (title == c.title)
            {
                ++found;
                EXPECT_EQ(Steinberg::Vst::StringConvert::convert(info.shortTitle, 128), c.shortTitle) << title;
            }
    }
    // Five cases need five matches: a renamed title leaves four, and a title carried by two
    // parameters makes six.
    EXPECT_EQ(found, std::size(cases));
}

// Takes the VST2 module from its entry to a processed block: the effect's record first, then the
// strings asked through the dispatcher, then Prepare and one block of the prepared length.
TEST(ProductBundle, Vst2ModuleLoadsThroughVstPluginMain)
{
    std::string error;
    auto plugin = Corvane::Host::Vst2Plugin::Load(ProductTest::ProductVst2Module(), &error);
    ASSERT_TRUE(plugin) << error;
    AEffect* effect = plugin->GetEffect();
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->uniqueID, kVxLm);
    EXPECT_TRUE(effect->flags & effFlagsIsSynth);
    EXPECT_EQ(effect->numOutputs, 2);
    // The same lower bound as for the VST3 controller's parameter count.
    EXPECT_GT(effect->numParams, 2080);
    EXPECT_EQ(plugin->GetString(effGetEffectName, 0, 64), "Lumo V");
    EXPECT_EQ(plugin->GetString(effGetVendorString, 0, 64), "Corvane");
    ASSERT_TRUE(plugin->Prepare(48000.0, 256, &error)) << error;
    std::vector<float> left(256), right(256);
    float* outputs[] = {left.data(), right.data()};
    EXPECT_TRUE(plugin->Process({}, {}, outputs, 256));
}
