// Entry points of the test synth module: the VST3 factory and the VST2 main.

#include "tests/plugin_platform/testplugin/TestSynth.h"

#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"
#include "vodizivudo/src/VST3/sdk/Vst2Wrapper.h"

#include <string>

using namespace Steinberg;

namespace {

// Maps nothing old to the synth: it only shows that the compatibility class can be served.
class TestCompatibility : public FObject, public IPluginCompatibility
{
public:
    static FUnknown* Create(void*) { return static_cast<IPluginCompatibility*>(new TestCompatibility); }
    // FObject and IPluginCompatibility both lead to FUnknown. A request for FUnknown is answered
    // through the same base as the interface itself, so the object shows one identity.
    tresult queryInterface(const TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, IPluginCompatibility::iid, IPluginCompatibility)
        QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginCompatibility)
        *obj = nullptr;
        return kNoInterface;
    }
    REFCOUNT_METHODS(FObject)
    tresult getCompatibilityJSON(IBStream* stream) override
    {
        if (!stream)
            return kResultFalse;
        std::string json = "[]";
        // The size leaves out the terminating zero, so the stream receives just the two brackets.
        return stream->write(json.data(), int32(json.size()));
    }
};

// The product's wrapper adds its editor after the base initialisation; the test synth does the same.
class TestVst2Wrapper : public Vst::Vst2Wrapper
{
public:
    using Vst2Wrapper::Vst2Wrapper;
    bool init() override
    {
        if (!Vst2Wrapper::init())
            return false;
        createEditorWrapper();
        return true;
    }
};

// The record starts zeroed and each copy stops one short of its field, so a text that is cut still
// ends in a zero, which strncpy alone does not ensure.
PClassInfo2 MakeClassInfo(const TUID cid, const char* category)
{
    PClassInfo2 info{};
    // The id is raw bytes and may contain zeros, so it is copied by size and not as a string.
    std::memcpy(info.cid, cid, sizeof(TUID));
    info.cardinality = PClassInfo::kManyInstances;
    std::strncpy(info.category, category, sizeof(info.category) - 1);
    std::strncpy(info.name, "Lumo Test Synth", sizeof(info.name) - 1);
    std::strncpy(info.subCategories, "Instrument|Synth", sizeof(info.subCategories) - 1);
    std::strncpy(info.version, "1.0.0", sizeof(info.version) - 1);
    std::strncpy(info.sdkVersion, "VST 3.7.5", sizeof(info.sdkVersion) - 1);
    return info;
}

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL IPluginFactory* GetPluginFactory()
{
    // One factory serves the module. The first caller gets the reference made by creation, later
    // callers get one added here, so each caller releases exactly one.
    if (gPluginFactory)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    PFactoryInfo factoryInfo{};
    std::strncpy(factoryInfo.vendor, "Corvane Tests", sizeof(factoryInfo.vendor) - 1);
    std::strncpy(factoryInfo.email, "mailto:tests@example.invalid", sizeof(factoryInfo.email) - 1);
    factoryInfo.flags = PFactoryInfo::kUnicode;
    auto* factory = new CPluginFactory(factoryInfo);
    // Static, so the records are built once and outlive this call. Hosts find classes by the
    // category text, which therefore has to stay exactly as written.
    static const PClassInfo2 synth = MakeClassInfo(Corvane::Test::TestSynth::kClassId, "Audio Module Class");
    static const PClassInfo2 compat = MakeClassInfo(IPluginCompatibility::iid, "Plugin Compatibility Class");
    factory->registerClass(&synth, Corvane::Test::TestSynth::Create);
    factory->registerClass(&compat, TestCompatibility::Create);
    gPluginFactory = factory;
    return factory;
}

SMTG_EXPORT_SYMBOL AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    // GetPluginFactory returns a counted reference on both of its paths. owned adopts it without
    // adding another, and it is released when this function returns.
    IPtr<IPluginFactory> factory = owned(GetPluginFactory());
    AudioEffect* effect = Vst::Vst2Wrapper::create<TestVst2Wrapper>(factory, Corvane::Test::TestSynth::kClassId, CCONST('L', 't', 'S', 'y'), audioMaster);
    // A null result tells the host that no effect could be made.
    return effect ? effect->getAeffect() : nullptr;
}
}
