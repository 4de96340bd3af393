// The VST2 entry: the wrapper around the controller, its NKS-host editor test and parameter
// labels, and the answers to NKS vendor requests.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
bool gHostSpeaksNks = false;

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterCanDo && ptr != nullptr)
        return gHostSpeaksNks && std::strcmp(static_cast<const char*>(ptr), NKSHostNotifier::kCapability) == 0 ? 1 : 0;
    return 0;
}

Steinberg::FUnknown* CreateController(void*)
{
    auto* controller = new BaseController();
    controller->LoadXMLFiles("Lumo V");
    return static_cast<Steinberg::Vst::IAudioProcessor*>(controller);
}

Steinberg::IPtr<Steinberg::CPluginFactory> MakeFactory()
{
    Steinberg::PFactoryInfo info{};
    std::strcpy(info.vendor, "Corvane");
    Steinberg::IPtr<Steinberg::CPluginFactory> factory(new Steinberg::CPluginFactory(info), false);
    Steinberg::PClassInfo2 c{};
    std::memcpy(c.cid, BaseVst2Wrapper::kProcessorClassId, sizeof(c.cid));
    c.cardinality = Steinberg::PClassInfo::kManyInstances;
    std::strcpy(c.category, "Audio Module Class");
    std::strcpy(c.name, "Lumo V");
    std::strcpy(c.subCategories, "Instrument|Synth");
    factory->registerClass(&c, CreateController);
    return factory;
}

struct EffectCloser
{
    void operator()(AEffect* inEffect) const { inEffect->dispatcher(inEffect, effClose, 0, 0, nullptr, 0.0f); }
};
} // namespace

TEST(Vst2Entry, WrapsTheControllerAsASynth)
{
    ControllerInstance resources;   // points the resources lookup at the shipped files
    for (bool nks : {false, true})
    {
        SCOPED_TRACE(nks ? "NKS host" : "plain host");
        gHostSpeaksNks = nks;
        auto factory = MakeFactory();
        std::unique_ptr<AEffect, EffectCloser> effect(CreateVst2Effect(factory.get(), Host));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->uniqueID, BaseVst2Wrapper::kUniqueId);
        EXPECT_TRUE(effect->flags & effFlagsIsSynth);
        EXPECT_GT(effect->numParams, 2080);
        // The controller opens no view yet: an NKS host then gets no editor, others the wrapper's.
        EXPECT_EQ((effect->flags & effFlagsHasEditor) != 0, !nks);
        char label[64] = "xxxxxxxxxxxxxxxx";
        effect->dispatcher(effect.get(), effGetParamLabel, 0, 0, label, 0.0f);
        EXPECT_LE(std::strlen(label), 8u);
    }
    EXPECT_EQ(CreateVst2Effect(MakeFactory().get(), [](AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) -> VstIntPtr {
                  return 0;
              }),
              nullptr);
}

TEST(NKSVendorRequests, AnswersTable)
{
    NKSHostNotifier notifier;
    struct Case
    {
        uint32_t mTag;
        int32_t mCommand;
        intptr_t mValue;
        bool mPointer;
        int32_t mResult;
    };
    const Case cases[] = {
        {NKSHostNotifier::kTagNI, 12, 0, true, 1},  {NKSHostNotifier::kTagNI, 13, 0, true, 1},
        {NKSHostNotifier::kTagNI, 28, 0, true, 1},  {NKSHostNotifier::kTagNI, 28, 0, false, 0},
        {NKSHostNotifier::kTagNI, 32, 0, true, 1},  {NKSHostNotifier::kTagNI, 99, 0, true, 0},
        {NKSHostNotifier::kTagni, 13, 4, true, 1},  {NKSHostNotifier::kTagni, 13, 2, true, 0},
        {NKSHostNotifier::kTagni, 32, 8, true, 1},  {NKSHostNotifier::kTagni, 32, 4, true, 0},
        {NKSHostNotifier::kTagNi, 13, 0, true, 1},  {NKSHostNotifier::kTagNi, 22, 0, false, 1},
        {NKSHostNotifier::kTagNi, 50, 0, true, 0},  {0x4142, 12, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mTag) + "/" + std::to_string(c.mCommand));
        uint8_t buffer[8] = {1, 0, 0, 0, 0, 0, 0, 0};   // view mode 1 for the 'ni' 13 request
        const int32_t index = int32_t((c.mTag << 16) | uint32_t(c.mCommand));
        EXPECT_EQ(notifier.HandleVendorSpecific(index, c.mValue, c.mPointer ? buffer : nullptr), c.mResult);
    }
    EXPECT_TRUE(notifier.TakeViewModeChanged());
    EXPECT_FALSE(notifier.TakeViewModeChanged());
    int32_t answer = 0;
    notifier.HandleVendorSpecific(int32_t((NKSHostNotifier::kTagNI << 16) | 12), 0, &answer);
    EXPECT_EQ(answer, 3);
    uint8_t format[2] = {};
    notifier.HandleVendorSpecific(int32_t((NKSHostNotifier::kTagNi << 16) | 32), 0, format);
    EXPECT_EQ(format[0], 8);
    EXPECT_EQ(format[1], 1);
}

TEST(NKSVendorRequests, CommandsGoThroughTheHostInterface)
{
    NKSHostNotifier notifier;
    EXPECT_FALSE(notifier.SendCommand20(60, 3));   // no channel to the host
    std::vector<std::tuple<int32_t, intptr_t, std::vector<uint8_t>>> sent;
    notifier.SetHostInterface([&sent](int32_t inIndex, intptr_t inSize, void* inPayload) -> intptr_t {
        const auto* bytes = static_cast<const uint8_t*>(inPayload);
        sent.emplace_back(inIndex, inSize, std::vector<uint8_t>(bytes, bytes + inSize));
        return 1;
    });
    EXPECT_TRUE(notifier.SendCommand20(60, 3));
    EXPECT_TRUE(notifier.SendCommand22(7));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<0>(sent[0]), 0x4B490014);
    EXPECT_EQ(std::get<2>(sent[0]), (std::vector<uint8_t>{60, 3}));
    EXPECT_EQ(std::get<0>(sent[1]), 0x4B490016);
    EXPECT_EQ(std::get<1>(sent[1]), 1);
}
