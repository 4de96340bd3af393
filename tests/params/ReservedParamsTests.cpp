// Parameters the loader adds itself, the MIDI bindings and the mandatory-parameter checks.

#include "ParamsTestUtils.h"

#include <gtest/gtest.h>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Loads small parameter documents and checks the table the loader builds from them: which
// parameters it adds itself, at which indices, how MIDI controllers find their parameter, and
// which documents it refuses. A test puts a few param elements into a complete document, loads it
// and reads the table through the LoadResult, where an mCode of 1 means accepted and 2 refused.
// The LogCapture is made before the load, because the messages checked later are written while the
// load runs. These elements give the mod wheel variants for channels 1 and 2, expression one for
// channel 1 only, and pitch bend and aftertouch none.
const std::string kPedals = "<param name=\"VST3_PitchBend\"/><param name=\"VST3_AfterTouch\"/>"
                            "<param name=\"VST3_CtrlModWheel\"/><param name=\"Channel1_VST3_CtrlModWheel\"/>"
                            "<param name=\"Channel2_VST3_CtrlModWheel\"/>"
                            "<param name=\"VST3_CtrlExpression\"/><param name=\"Channel1_VST3_CtrlExpression\"/>";
}

// Walks the vst list from front to back. Its blocks lie end to end, so an entry added to one of
// them moves the indices of all that follow.
TEST(ReservedParams, VstListLayout)
{
    LogCapture log;
    ScratchFolder folder;
    const LoadResult r = LoadMain(folder, "<param name=\"A\"/>");
    ASSERT_EQ(r.mCode, 1) << log.All();
    const auto& vst = r.mTable->GetVstDescriptors();
    // The parameter A plus two that the surrounding document brings along.
    const size_t declared = 3;
    // After the declared ones come 16 program changes, 29 general parameters, 49 for MPE and 2080
    // MIDI helpers. The helpers are 130 controllers times 16 channels: VST 3 numbers aftertouch
    // 128 and pitch bend 129, right after the 128 ordinary controllers.
    ASSERT_EQ(vst.size(), declared + 16 + 29 + 49 + 2080);

    for (size_t c = 0; c < 16; ++c)
    {
        const ParamDescriptor& program = vst[declared + c];
        EXPECT_EQ(program.mName, "VST_ProgramChange_" + std::to_string(c));
        EXPECT_EQ(program.mVstFlags, 0x8000);
        EXPECT_EQ(program.mTransmission, kNotTransmitted);
        // The mask picks four bits and wants only 0x10 of them set; other bits may change without
        // failing the test.
        EXPECT_EQ(program.mFlags & 0x10013u, 0x10u);
        EXPECT_TRUE(program.mDefaultValue == 0.0f);
        ASSERT_NE(program.mItemList, nullptr);
        ASSERT_EQ(program.mItemList->mTexts.size(), 128u);
        EXPECT_EQ(program.mItemList->mTexts[127], "127");
    }
    // Index 3 + 16 = 19 starts the block of 29, and HardwareBackControl closes it at 3 + 16 + 28 =
    // 47.
    const ParamDescriptor& timeout = vst[declared + 16];
    EXPECT_EQ(timeout.mName, "Select Preset Timeout");
    EXPECT_EQ(timeout.mVstFlags, 2);
    EXPECT_TRUE(timeout.mDefaultValue == 0.5f);
    EXPECT_FALSE(timeout.HasFlag(kFlagMidiAssignable));
    EXPECT_EQ(r.Find("Browse Preset")->mDisplayName, "Navigate through presets");
    EXPECT_TRUE(r.Find("Browse Preset")->HasFlag(kFlagMidiAssignable));
    EXPECT_TRUE(r.Find("Next Preset")->mDefaultValue == 0.0f);
    EXPECT_EQ(vst[declared + 16 + 28].mName, "HardwareBackControl");

    // 3 + 16 + 29 = 48, so the 49 MPE entries run from 48 to 96.
    const size_t mpe = declared + 16 + 29;
    EXPECT_EQ(vst[mpe].mName, "MPE_PitchBend_0");
    EXPECT_FLOAT_EQ(vst[mpe].mMapping.min, -1.0f);
    EXPECT_EQ(vst[mpe].mVstFlags, 1024);
    EXPECT_EQ(vst[mpe].mProcessorParamName, "MPE_PitchBend_0");
    EXPECT_EQ(vst[mpe + 48].mName, "MPE_GlobalBrightness");
    // The first argument is a zero-based channel, with -1 for no particular one; the second is the
    // controller number, where 128 is aftertouch.
    EXPECT_EQ(r.mTable->GetChannelControllerParam(3, 128), r.IndexOf("MPE_Aftertouch_3"));
    EXPECT_EQ(r.mTable->GetChannelControllerParam(-1, 74), r.IndexOf("MPE_GlobalBrightness"));

    // 48 + 49 = 97. The helpers reach the end of the list here, as no reserved element places them
    // earlier.
    const size_t helpers = mpe + 49;
    EXPECT_EQ(r.mTable->GetFirstMIDIHelper(), helpers);
    EXPECT_EQ(vst[helpers].mName, "MIDI CC helper 0 [1]");
    EXPECT_EQ(vst.back().mName, "MIDI CC helper 129 [16]");
    EXPECT_TRUE(vst.back().mDefaultValue == -1.0f);
    EXPECT_FLOAT_EQ(vst.back().mResetValNorm, -1.0f);
    // The same index must come out when asked by instrument id through the shared array.
    EXPECT_EQ(InstrumentParamDescArray::GetInstance()->GetFirstMIDICCHelperVstIndex(r.mInstrument), helpers);
    // Reserved: the 94 before the helpers and the helpers themselves; not the declared ones.
    EXPECT_FALSE(r.mTable->IsReservedParam(declared - 1));
    // Index 3 is the first program change, directly after the last declared parameter at 2.
    EXPECT_TRUE(r.mTable->IsReservedParam(declared));
    // This number is far past the 2177 vst entries and asks about the internal list instead. The
    // document declares nothing there, so entry 1 is one of the loader's own.
    EXPECT_TRUE(r.mTable->IsReservedParam(0x80000000u + 1u));
}

// A list's <reserved/> element is where the loader's own parameters take their ids: the list's
// parameters after it follow them, and the host list's rule sees through them as through hidden ones.
TEST(ReservedParams, TheReservedElementPlacesTheLoadersParameters)
{
    LogCapture log;
    ScratchFolder folder;
    const LoadResult r = LoadMain(folder,
                                  "<param name=\"A\"/><param name=\"Kept\" automatable=\"0\" hidden=\"1\"/>"
                                  "<reserved/><param name=\"B\"/>",
                                  "<param name=\"I1\"/><reserved/><param name=\"I2\"/>");
    ASSERT_EQ(r.mCode, 1) << log.All();
    // 2174 in all, so with two parameters before the element the loader's run from 2 to 2175 and B
    // lands on 2176.
    const uint32_t loaders = 16 + 29 + 49 + 2080;
    EXPECT_EQ(r.IndexOf("VST_ProgramChange_0"), 2u);
    // The 94 entries ahead of the helpers move along with them, which keeps the order inside the
    // loader's run the same wherever it is placed.
    EXPECT_EQ(r.mTable->GetFirstMIDIHelper(), 2u + 94u);
    EXPECT_EQ(r.IndexOf("B"), 2u + loaders);
    // B follows a hidden parameter that can't be automated and the loader's whole run, and still
    // stays automatable.
    EXPECT_TRUE(r.Find("B")->IsAutomatable());
    // The document's own parameters come after the list passed in, so this one takes the index
    // after B.
    EXPECT_EQ(r.IndexOf("VST3_CtrlAllSoundsOff"), 3u + loaders);
    // I1 has 0, the loader's 63 internal parameters take 1 to 63, and I2 gets 64.
    EXPECT_EQ(r.IndexOf("I2"), kInternalParamBit | 64u);
    EXPECT_EQ(r.IndexOf("CPU"), kInternalParamBit | 1u);
    // Tests both edges of each run, the last index before it, its first, its last and the one
    // after, so that a range off by one shows up.
    for (const auto& [index, reserved] : {std::pair{1u, false}, {2u, true}, {1u + loaders, true}, {2u + loaders, false},
                                          {kInternalParamBit | 0u, false}, {kInternalParamBit | 1u, true},
                                          {kInternalParamBit | 63u, true}, {kInternalParamBit | 64u, false}})
        EXPECT_EQ(r.mTable->IsReservedParam(index), reserved) << std::hex << index;

    // Only where the list holds it, once.
    for (const auto& [vst, message] :
         {std::pair{"<reserved/><param name=\"B\"/><reserved/>", "Only one reserved node is allowed in vst"},
          {"<block name=\"Osc\"><reserved/></block>", "Node reserved is allowed once, directly under vst or internal"},
          // The rule itself holds: a parameter that hosts list but never automate ends the run.
          {"<param name=\"N\" automatable=\"0\"/><reserved/><param name=\"B\"/>",
           "Parameter B can't be automatable because the previous parameter  is non automatable."}})
    {
        // A new capture for each document, so a message left by an earlier refusal can't satisfy
        // the search.
        LogCapture refused;
        ScratchFolder other;
        EXPECT_EQ(LoadMain(other, vst).mCode, 2) << vst;
        EXPECT_NE(refused.All().find(message), std::string::npos) << vst << "\n" << refused.All();
    }
}

TEST(ReservedParams, AutomaticInternalParameters)
{
    LogCapture log;
    ScratchFolder folder;
    const LoadResult r = LoadMain(folder, "", "<param name=\"Mine\"/>");
    ASSERT_EQ(r.mCode, 1) << log.All();
    const auto& internal = r.mTable->GetInternalDescriptors();
    // Without a reserved element the 63 internal parameters are appended after the declared one,
    // which keeps index 0.
    ASSERT_EQ(internal.size(), 1u + 63u);
    const std::vector<std::string> first = {"CPU", "MIDI Channel", "MIDI Assign", "ParamIdMidiAssignmentChanged",
                                            "CurrentParamIdSelectedForMidiCCAssignment", "__Mapped__0"};
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(internal[1 + i].mName, first[i]);
    // The mapped entries fill 40 places, offsets 5 to 44 of the loader's run, and MIDI Controller
    // follows at 45.
    EXPECT_EQ(internal[1 + 5 + 39].mName, "__HW_Mapped__19");
    EXPECT_EQ(internal[1 + 45].mName, "MIDI Controller");
    EXPECT_EQ(internal.back().mName, "GlobalInputMidiChannel");

    const ParamDescriptor& channel = *r.Find("MIDI Channel");
    EXPECT_EQ(channel.mItemList->mTexts.size(), 17u);
    // Compared whole, not through a mask, so a change to any flag of this parameter fails here.
    EXPECT_EQ(channel.mFlags, 0xDu);
    EXPECT_EQ(channel.mTextDesc, "Defines the instrument input MIDI channel");
    // With no controller names passed to the load, the list still gets one entry.
    EXPECT_EQ(r.Find("MIDI Controller")->mItemList->mTexts, std::vector<std::string>{"None"});
    // These defaults are blocks of data with a fixed size in bytes, not numbers.
    EXPECT_EQ(r.Find("ParamIdMidiAssignmentChanged")->mDefaultValue.GetSize(), 24u);
    EXPECT_EQ(r.Find("Hardware Display")->mDefaultValue.GetSize(), 1024u);
    EXPECT_EQ(r.Find("MIDITakeOverMode")->mDisplayName, "Fader Pick-Up Mode");
    EXPECT_EQ(r.Find("PluginHostType")->mItemList->mTexts.size(), 48u);
    EXPECT_EQ(r.Find("PluginHostType")->mItemList->mTexts[38], "Studio One");
    EXPECT_EQ(r.Find("PolyLimiter")->mItemList->mTexts.size(), 513u);
    EXPECT_EQ(r.Find("PolyBudget")->mItemList->mProcessorValues.back(), 1000);
    // The transmission says whether the processor receives the value. The processor-side name is
    // filled in either way, as PluginHostType shows below.
    EXPECT_EQ(r.Find("GUI Visible")->mTransmission, kToProcessor);
    EXPECT_EQ(r.Find("GUI Visible")->mProcessorParamName, "GUI Visible");
    EXPECT_EQ(r.Find("PluginHostType")->mTransmission, kNotTransmitted);
    EXPECT_EQ(r.Find("PluginHostType")->mProcessorParamName, "PluginHostType");
    EXPECT_FALSE(r.Find("PolyMaxAllowedCPU")->mHasItems);
    const ParamDescriptor& mapped = *r.Find("__Mapped__7");
    EXPECT_EQ(mapped.mMappingRoles, kRoleMappingParam);
    EXPECT_EQ(mapped.mDefaultValue.GetSize(), 4u);
    EXPECT_EQ(mapped.mDefaultValue.GetData()[0], 0xFF);
}

TEST(ReservedParams, ControllerNamesAndIvoren)
{
    LogCapture log;
    ScratchFolder folder;
    const std::string processor = NextProcessorName();
    // The document declares nothing of its own, so what differs from the other tests comes from
    // the file name and the two controller names. The names replace the None entry in the order
    // given.
    const LoadResult r = Load(folder, "Ivoren.xml", MainDocument(processor, ""), true, {"Keys 49", "Pads"});
    ASSERT_EQ(r.mCode, 1) << log.All();
    EXPECT_EQ(r.Find("MIDI Controller")->mItemList->mTexts, (std::vector<std::string>{"Keys 49", "Pads"}));
    EXPECT_EQ(r.Find("Previous Preset"), nullptr);
    EXPECT_EQ(r.Find("Unused")->mDisplayName, "SendValuesToMIDIController");
    EXPECT_FALSE(r.Find("Unused2")->HasFlag(kFlagMidiAssignable));
}

TEST(ReservedParams, HostMidiBindings)
{
    LogCapture log;
    ScratchFolder folder;
    const LoadResult r = LoadMain(folder, kPedals);
    ASSERT_EQ(r.mCode, 1) << log.All();
    const ParameterDescriptors& t = *r.mTable;
    const uint32_t wheel = r.IndexOf("VST3_CtrlModWheel");
    // Channels count from 0 in the call and from 1 in the names, so channel 0 finds the Channel1
    // variant.
    EXPECT_EQ(t.GetMidiControllerParam(1, 0), r.IndexOf("Channel1_VST3_CtrlModWheel"));
    EXPECT_EQ(t.GetMidiControllerParam(1, 1), r.IndexOf("Channel2_VST3_CtrlModWheel"));
    // A channel without its own variant falls back to the plain parameter, and so does 17, which
    // lies beyond the 16 MIDI channels.
    EXPECT_EQ(t.GetMidiControllerParam(1, 5), wheel);
    EXPECT_EQ(t.GetMidiControllerParam(1, 17), wheel);
    // A controller that no parameter is declared for gives no value, which callers must tell apart
    // from index 0.
    EXPECT_EQ(t.GetMidiControllerParam(64, 0), std::nullopt);
    // A channel variant stops after channel 1: logged as missing from channel 2 on.
    EXPECT_TRUE(log.Contains("A MIDI channel VST3 param is missing: Channel2_VST3_CtrlExpression"));
    EXPECT_FALSE(log.Contains("Channel2_VST3_CtrlModWheel param is missing"));
    // Being bound to a host controller changes the descriptor: its VST flags are cleared and the
    // user can no longer assign MIDI to it.
    const ParamDescriptor& bound = t.GetDescriptor(wheel);
    EXPECT_TRUE(bound.mIsMidiControllerParam);
    EXPECT_EQ(bound.mVstFlags, 0);
    EXPECT_FALSE(bound.HasFlag(kFlagMidiAssignable));
    EXPECT_EQ(t.GetChannelControllerParam(-1, 129), r.IndexOf("VST3_PitchBend"));
    EXPECT_EQ(InstrumentParamDescArray::GetInstance()->GetMidiControllerParam(r.mInstrument, 1, 0),
              r.IndexOf("Channel1_VST3_CtrlModWheel"));
}

// Declaring a name the loader also adds has one of three outcomes: the declared version is kept
// with a message, the document is refused as a duplicate, or a deprecated name is accepted with a
// message.
TEST(ReservedParams, DeclaredNamesOfTheLoader)
{
    LogCapture log;
    {
        ScratchFolder folder;
        const LoadResult r = LoadMain(folder, "", "<param name=\"MIDI Channel\" default_item=\"1\"><item text=\"x\"/>"
                                                  "<item text=\"y\"/></param>");
        ASSERT_EQ(r.mCode, 1);
        // The two declared items stay; the loader's own version would have 17.
        EXPECT_EQ(r.Find("MIDI Channel")->mItemList->mTexts.size(), 2u);
        EXPECT_TRUE(log.Contains("Internal parameter MIDI Channel is automatically added on the ContentLoader - please "
                                 "remove it from the param xml file"));
    }
    for (const std::string& clash : {std::string("<param name=\"Browse Preset\"/>"), std::string()})
    {
        ScratchFolder folder;
        // The first round clashes in the vst list, the second in the internal list with
        // PolyLimiter.
        const LoadResult r = clash.empty() ? LoadMain(folder, "", "<param name=\"PolyLimiter\"/>") : LoadMain(folder, clash);
        EXPECT_EQ(r.mCode, 2);
        EXPECT_TRUE(log.Contains(clash.empty() ? "PolyLimiter: duplicate parameter name." : "Browse Preset: duplicate parameter name."));
    }
    {
        ScratchFolder folder;
        const LoadResult r = LoadMain(folder, "<param name=\"PluginEnabled\"/>");
        EXPECT_EQ(r.mCode, 1);
        EXPECT_TRUE(log.Contains("Deprecated mandatory parameter PluginEnabled found in xml parameters file, consider removing it."));
    }
}

TEST(ReservedParams, MandatoryChecks)
{
    LogCapture log;
    // Builds inCount elements numbered from 1, so 128 gives KeyboardNote1 to KeyboardNote128.
    auto keyboard = [](const char* inBase, int inCount) {
        std::string text;
        for (int n = 1; n <= inCount; ++n)
            text += "<param name=\"" + std::string(inBase) + std::to_string(n) + "\" transmittedtoprocessor=\"0\"/>";
        return text;
    };
    {
        ScratchFolder folder;
        const LoadResult r = LoadMain(folder, "", keyboard("KeyboardNote", 128) + keyboard("NoteColor", 128) +
                                                      "<param name=\"PresetLoading\"/>");
        ASSERT_EQ(r.mCode, 1) << log.All();
        // The element sets no attributes, yet the masked bits must end up as 0x10: the loader
        // settles these flags itself for certain mandatory names.
        EXPECT_EQ(r.Find("PresetLoading")->mFlags & 0x13u, 0x10u);
        EXPECT_EQ(r.Find("VST3_CtrlAllNotesOff")->mFlags & 0x13u, 0x10u);
        // The persistence lists follow the changed flags.
        const uint32_t notesOff = r.IndexOf("VST3_CtrlAllNotesOff");
        for (const auto& [index, descriptor] : r.mTable->GetVstGroup().mState)
            EXPECT_NE(index, notesOff);
    }
    {
        ScratchFolder folder;
        // One short of 128 is refused, while documents with no keyboard parameters load in the
        // tests above: the set is all or nothing.
        const LoadResult r = LoadMain(folder, "", keyboard("KeyboardNote", 127));
        EXPECT_EQ(r.mCode, 2);
        EXPECT_TRUE(log.Contains("[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the "
                                 "keyboard gui automatically"));
        EXPECT_TRUE(log.Contains("[XML] CheckCorvaneMandatoryParameterDescriptors failed, exit."));
    }
    {
        ScratchFolder folder;
        std::string text = MainDocument(NextProcessorName(), "");
        // Cuts the whole element out of the document. The length comes from the literal, so it
        // must match the text MainDocument writes, attributes included, or the cut leaves broken
        // XML.
        text.erase(text.find("<param name=\"VST3_CtrlAllNotesOff\""), std::string("<param name=\"VST3_CtrlAllNotesOff\" automatable=\"0\"/>").size());
        const LoadResult r = Load(folder, "Main.xml", text);
        // The check runs after the reading, so a refused load still leaves a filled table behind.
        EXPECT_EQ(r.mCode, 2);
        EXPECT_TRUE(log.Contains("[XML] Cannot find mandatory parameter VST3_CtrlAllNotesOff"));
        // The reading itself went to the end.
        EXPECT_NE(r.Find("GlobalInputMidiChannel"), nullptr);
    }
}
