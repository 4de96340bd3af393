// The VST2 entry: the wrapper around the controller, its NKS-host editor test and parameter
// labels, and the answers to NKS vendor requests.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Host is a plain function without a context argument, so what it answers and records has to live
// in globals. The test sets this flag before it creates the effect, so the answer is in place
// whenever the wrapper asks.
bool gHostSpeaksNks = false;
// Vendor commands the host received: (index, size, payload).
std::vector<std::tuple<VstInt32, VstIntPtr, std::vector<uint8_t>>> gVendorCommands;

// Plays the host side of the wrapper: it reports a version, claims the NKS capability only while
// gHostSpeaksNks is set, and logs vendor commands. Every other opcode gets 0.
VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterCanDo && ptr != nullptr)
        return gHostSpeaksNks && std::strcmp(static_cast<const char*>(ptr), NKSHostNotifier::kCapability) == 0 ? 1 : 0;
    if (opcode == Vst2::kAudioMasterVendorSpecific)
    {
        const auto* bytes = static_cast<const uint8_t*>(ptr);
        // The value argument is the payload's size in bytes. The bytes are copied because the log
        // is read after the call has returned, when the sender's buffer may be gone.
        gVendorCommands.emplace_back(index, value, std::vector<uint8_t>(bytes, bytes + value));
        return 1;
    }
    return 0;
}

// The shipped instrument has no units long enough or in semitones: every parameter of this
// controller reports the units the test sets.
std::string gUnits;
// Set by CreateController and not owning. It gives the test a way to the controller behind the
// effect, and is used only while that effect is still open.
BaseController* gLastController = nullptr;

class UnitsController : public BaseController
{
public:
    // The base class fills the whole struct first, then the units alone are replaced. A failed
    // result is passed on untouched, so an index the base refuses stays refused whatever gUnits
    // holds.
    Steinberg::tresult getParameterInfo(Steinberg::int32 inIndex, Steinberg::Vst::ParameterInfo& outInfo) override
    {
        const Steinberg::tresult result = BaseController::getParameterInfo(inIndex, outInfo);
        if (result == Steinberg::kResultOk && !gUnits.empty())
            Steinberg::Vst::StringConvert::convert(gUnits, outInfo.units);
        return result;
    }
};

Steinberg::FUnknown* CreateController(void*)
{
    auto* controller = new UnitsController();
    controller->LoadXMLFiles("Lumo V");
    gLastController = controller;
    // The class reaches FUnknown through more than one interface, so the cast names the path to
    // take. The caller receives the reference that came with new.
    return static_cast<Steinberg::Vst::IAudioProcessor*>(controller);
}

Steinberg::IPtr<Steinberg::CPluginFactory> MakeFactory()
{
    Steinberg::PFactoryInfo info{};
    std::strcpy(info.vendor, "Corvane");
    // The false tells IPtr not to add a reference: it adopts the one the new factory starts with,
    // and the factory is freed with the last IPtr.
    Steinberg::IPtr<Steinberg::CPluginFactory> factory(new Steinberg::CPluginFactory(info), false);
    Steinberg::PClassInfo2 c{};
    // The class id is raw bytes that may contain zeros, hence memcpy where the text fields use
    // strcpy.
    std::memcpy(c.cid, BaseVst2Wrapper::kProcessorClassId, sizeof(c.cid));
    c.cardinality = Steinberg::PClassInfo::kManyInstances;
    std::strcpy(c.category, "Audio Module Class");
    std::strcpy(c.name, "Lumo V");
    std::strcpy(c.subCategories, "Instrument|Synth");
    factory->registerClass(&c, CreateController);
    return factory;
}

// An AEffect is closed through its own dispatcher, not with delete. As the deleter of a unique_ptr
// this also runs when an ASSERT leaves the test early, and is skipped for a null effect.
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
        // Declared after the factory, so the effect is closed before the factory is released at
        // the end of each round.
        std::unique_ptr<AEffect, EffectCloser> effect(CreateVst2Effect(factory.get(), Host));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->uniqueID, BaseVst2Wrapper::kUniqueId);
        EXPECT_TRUE(effect->flags & effFlagsIsSynth);
        EXPECT_GT(effect->numParams, 2080);
        // The controller opens no view yet: an NKS host then gets no editor, others the wrapper's.
        EXPECT_EQ((effect->flags & effFlagsHasEditor) != 0, !nks);

        // Labels: at most 8 characters; an NKS host reads "semi" for any units in semitones.
        struct LabelCase
        {
            const char* mUnits;
            VstInt32 mIndex;
            const char* mPlain;
            const char* mNks;
        };
        // "fine semitone steps" cut to 8 characters is "fine sem", which no longer contains
        // "semi". The row therefore passes for an NKS host only if the units are examined before
        // they are cut.
        const LabelCase labels[] = {
            {"semitones", 0, "semitone", "semi"},
            {"fine semitone steps", 0, "fine sem", "semi"},
            {"milliseconds", 0, "millisec", "millisec"},
            {"Hz", 0, "Hz", "Hz"},
            // Beyond the table on either side: no label, and nothing thrown into the host.
            {"semitones", effect->numParams, "", ""},
            {"semitones", -1, "", ""},
        };
        for (const LabelCase& c : labels)
        {
            SCOPED_TRACE(std::string(c.mUnits) + " at " + std::to_string(c.mIndex));
            gUnits = c.mUnits;
            // Prefilled with 16 characters so that a label left unwritten fails the comparison;
            // the rows expecting an empty label need a terminator written at the front.
            char label[64] = "xxxxxxxxxxxxxxxx";
            effect->dispatcher(effect.get(), effGetParamLabel, c.mIndex, 0, label, 0.0f);
            EXPECT_STREQ(label, nks ? c.mNks : c.mPlain);
        }
        // Makes the controller report its own units again; otherwise the last row's text would
        // carry over into the next round.
        gUnits.clear();

        // Vendor commands reach the VST2 host only when it speaks the extension.
        gVendorCommands.clear();
        ASSERT_NE(gLastController, nullptr);
        EXPECT_EQ(gLastController->GetNKSHostNotifier().SendCommand20(60, 3), nks);
        if (nks)
        {
            ASSERT_EQ(gVendorCommands.size(), 1u);
            // The low 16 bits carry the command number: 0x14 is 20, matching SendCommand20.
            EXPECT_EQ(std::get<0>(gVendorCommands[0]), 0x4B490014);
            EXPECT_EQ(std::get<1>(gVendorCommands[0]), 2);
            EXPECT_EQ(std::get<2>(gVendorCommands[0]), (std::vector<uint8_t>{60, 3}));
        }
        else
            EXPECT_TRUE(gVendorCommands.empty());

        // The host's vendor requests reach the controller's NKS channel: a view mode is noted.
        int32_t viewMode = 2;
        // The value 4 is the size of the int32_t passed by pointer.
        EXPECT_EQ(effect->dispatcher(effect.get(), effVendorSpecific, int32_t((NKSHostNotifier::kTagni << 16) | 13), 4,
                                     &viewMode, 0.0f),
                  1);
        EXPECT_TRUE(gLastController->GetNKSHostNotifier().TakeViewModeChanged());
        EXPECT_EQ(effect->dispatcher(effect.get(), effVendorSpecific, 0x41420001, 0, &viewMode, 0.0f), 0);
    }
    // A host that answers 0 to everything, its version included, gets no effect at all.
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
    // Size counts for the kTagni rows: command 13 is accepted with 4 and refused with 2, command
    // 32 accepted with 8 and refused with 4. A null pointer is refused for kTagNI 28 but accepted
    // for kTagNi 22.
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
        // The tag fills the upper 16 bits and the command the lower: 0x4142 with 12 gives
        // 0x4142000C. The shift is done unsigned and converted afterwards.
        const int32_t index = int32_t((c.mTag << 16) | uint32_t(c.mCommand));
        EXPECT_EQ(notifier.HandleVendorSpecific(index, c.mValue, c.mPointer ? buffer : nullptr), c.mResult);
    }
    // The notifier is shared by all rows, so the mark left by the accepted view mode request is
    // still there. Taking it also resets it, which the second call shows.
    EXPECT_TRUE(notifier.TakeViewModeChanged());
    EXPECT_FALSE(notifier.TakeViewModeChanged());
    // Starts at 0, so the 3 can only have been written through the pointer.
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
    // Stands in for the host: it keeps a copy of each payload, and its result of 1 is what lets
    // the send calls below report success.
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
    // Same upper half as the first command, with 0x16, which is 22, below it; the payload is a
    // single byte.
    EXPECT_EQ(std::get<0>(sent[1]), 0x4B490016);
    EXPECT_EQ(std::get<1>(sent[1]), 1);
}
