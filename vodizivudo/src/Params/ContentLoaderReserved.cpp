// Parameters every instrument carries besides those its XML declares: host MIDI bindings,
// program change, browser and hardware controls, MPE inputs, MIDI CC helpers, the automatic
// internal parameters; and the checks of parameters the XML must declare.

#include "vodizivudo/src/Params/ContentLoader.h"

#include "basictools/PathUtils.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "vodizivudo/src/Params/ContentLoaderUtils.h"
#include "vodizivudo/src/Params/ParamsLog.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <array>

namespace Corvane::VodizivUdo
{
using namespace LoaderUtils;

namespace
{
struct MidiBinding
{
    const char* mName;
    int32_t mController;
};

constexpr std::array<MidiBinding, 14> kHostMidiBindings = {{
    {"VST3_PitchBend", 129},
    {"VST3_AfterTouch", 128},
    {"VST3_CtrlSustainOnOff", 64},
    {"VST3_CtrlSustenutoOnOff", 66},
    {"VST3_CtrlSoftPedalOnOff", 67},
    {"VST3_CtrlExpression", 11},
    {"VST3_CtrlModWheel", 1},
    {"VST3_CtrlBreath", 2},
    {"VST3_CtrlAllNotesOff", 123},
    {"VST3_CtrlAllSoundsOff", 120},
    {"VST3_CtrlOmniModeOff", 124},
    {"VST3_CtrlOmniModeOn", 125},
    {"VST3_CtrlPolyModeOnOff", 126},
    {"VST3_CtrlPolyModeOn", 127},
}};

struct ReservedControl
{
    const char* mName;
    const char* mDisplayName;   // null: the name
    bool mMidiAssignable;
};

constexpr std::array<ReservedControl, 29> kReservedControls = {{
    {"Select Preset Timeout", nullptr, false},
    {"Browse Preset", "Navigate through presets", true},
    {"Validate Preset", "Select Preset", true},
    {"Browse Filter", "Navigate through filters", true},
    {"Validate Filter", "Add/Remove selected filter", true},
    {"Select Multi Filter", nullptr, false},
    {"Clear Filters", nullptr, false},
    {"Active Filter Preset", nullptr, false},
    {"Active Filter Category", nullptr, false},
    {"Browse Back", nullptr, false},
    {"SendValuesToMIDIController", nullptr, false},
    {"Previous Preset", nullptr, true},
    {"Next Preset", nullptr, true},
    {"HW Controller Shift", nullptr, false},
    {"Select TastraMk2 Filter", nullptr, false},
    {"Oct Minus", nullptr, false},
    {"Oct Plus", nullptr, false},
    {"HardwareSaveControl", "Saves the current preset", true},
    {"HardwareUndoControl", "Undo the last action", true},
    {"HardwareRedoControl", "Redo the last action", true},
    {"HardwareDisplayControl1", nullptr, false},
    {"HardwareDisplayControl2", nullptr, false},
    {"HardwareDisplayControl3", nullptr, false},
    {"HardwareDisplayControl4", nullptr, false},
    {"HardwareDisplayControl5", nullptr, false},
    {"HardwareDisplayControl6", nullptr, false},
    {"HardwareDisplayControl7", nullptr, false},
    {"HardwareDisplayControl8", nullptr, false},
    {"HardwareBackControl", nullptr, false},
}};
// Rows from here on default to 0.0; the first eleven to 0.5.
constexpr size_t kFirstZeroDefaultRow = 11;

const std::array<const char*, 48> kHostTypes = {
    "Unknown Host", "Ableton Live 6", "Ableton Live 7", "Ableton Live 8", "Ableton Live", "Adobe Audition",
    "Adobe Premiere", "Apple Logic", "Ardour", "Standalone Corvane", "Bitwig Studio", "Cakewalk Sonar 8",
    "Cakewalk Sonar", "ProTools", "DigitalPerformer", "FruityLoops", "Garage Band", "Magix Samplitude",
    "Main Stage", "Pyramix", "Muse Receptor", "Reaper", "Steinberg Cubase 4", "Steinberg Cubase 5",
    "Steinberg Cubase 5 Bridged", "Steinberg Cubase 6", "Steinberg Cubase 7", "Steinberg Cubase",
    "Steinberg Nuendo 3", "Steinberg Nuendo 4", "Steinberg Nuendo 5", "Steinberg Nuendo", "Steinberg Wavelab 5",
    "Steinberg Wavelab 6", "Steinberg Wavelab 7", "Steinberg Wavelab 8", "Steinberg Wavelab",
    "Steinberg TestHost", "Studio One", "Tracktion 3", "Tracktion", "WaveBurner", "VBVSTScanner", "Mixbus",
    "Reason", "Komplete Kontrol", "Maschine", "Waveform"};

ParamDescriptor NamedDescriptor(const std::string& inName)
{
    ParamDescriptor descriptor;
    descriptor.mName = inName;
    descriptor.mDisplayName = inName;
    return descriptor;
}

void SetLinearRange(ParamDescriptor& ioDescriptor, float inMin, float inMax)
{
    MappingTools::CreatePotardMapping(ioDescriptor.mMapping, MappingTools::PotardMappingType::Linear, -1, inMin, inMax,
                                      1.0f, 0.5f);
}

ItemList* MakeItems(ParameterDescriptors& ioTable, std::vector<std::string> inTexts)
{
    ItemList* list = ioTable.CreateItemList();
    list->mTexts = std::move(inTexts);
    for (size_t i = 0; i < list->mTexts.size(); ++i)
        list->mProcessorValues.push_back(static_cast<int32_t>(i));
    return list;
}

std::vector<std::string> NumberTexts(const char* inFirst, int inFrom, int inTo)
{
    std::vector<std::string> texts;
    if (inFirst != nullptr)
        texts.emplace_back(inFirst);
    for (int i = inFrom; i <= inTo; ++i)
        texts.push_back(std::to_string(i));
    return texts;
}
} // namespace

void ContentLoader::BuildProgramChangeDescriptor(ParamDescriptor& outDescriptor, ParametersParsingHelper& ioHelper,
                                                 int32_t inChannel)
{
    outDescriptor = ParamDescriptor();
    outDescriptor.mDefaultValue.SetFloat(0.0f);
    outDescriptor.mVstFlags = kVstProgramChange;
    outDescriptor.mTransmission = kNotTransmitted;
    outDescriptor.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset | kFlagIgnoreOnLoad | kFlagMidiAssignable);
    outDescriptor.mFlags |= kFlagIgnoreOnLoad;
    outDescriptor.mHasItems = true;
    ItemList* items = ioHelper.mDescriptors->CreateItemList();
    items->mTexts.resize(128);
    for (size_t k = 0; k < items->mTexts.size(); ++k)
        items->mTexts[k] = std::to_string(k);
    outDescriptor.mItemList = items;
    outDescriptor.mDisplayName = "VST_ProgramChange_" + std::to_string(inChannel);
    outDescriptor.mName = outDescriptor.mDisplayName;
}

ContentLoader::MainProcessor ContentLoader::FindMainProcessor() const
{
    const ProcessorDescriptor processor = ProcessorDescriptors::GetInstance()->FindByInstanceName(mMainProcessorName);
    if (processor.mProcessorInstanceName.empty())
        LOADER_THROW("No main processor !");
    return {processor.mProcessorId, processor.mProcessorInstanceName};
}

void ContentLoader::AddReservedVstParameters(ParametersParsingHelper& ioHelper)
{
    ParameterDescriptors& table = *ioHelper.mDescriptors;
    for (const MidiBinding& binding : kHostMidiBindings)
        table.RegisterMidiController(binding.mName, binding.mController);

    PARAMS_LOG("description", 1, "[XML] Init Vst Reserved parameters.");
    for (int32_t channel = 0; channel < 16; ++channel)
    {
        ParamDescriptor descriptor;
        BuildProgramChangeDescriptor(descriptor, ioHelper, channel);
        ioHelper.InsertParameter(std::move(descriptor));
    }

    const bool renamedNavigation = RemoveFileExtension(mFileName) == "Ivoren";
    for (size_t row = 0; row < kReservedControls.size(); ++row)
    {
        ReservedControl control = kReservedControls[row];
        if (renamedNavigation && (row == 11 || row == 12))
            control = {row == 11 ? "Unused" : "Unused2", "SendValuesToMIDIController", false};
        ParamDescriptor descriptor = NamedDescriptor(control.mName);
        if (control.mDisplayName != nullptr)
            descriptor.mDisplayName = control.mDisplayName;
        descriptor.mVstFlags = kVstReadOnly;
        descriptor.mTransmission = kNotTransmitted;
        descriptor.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset);
        descriptor.mFlags |= kFlagIgnoreOnLoad;
        if (!control.mMidiAssignable)
            descriptor.mFlags &= ~kFlagMidiAssignable;
        descriptor.mDefaultValue.SetFloat(row < kFirstZeroDefaultRow ? 0.5f : 0.0f);
        ioHelper.InsertParameter(std::move(descriptor));
    }

    const MainProcessor main = FindMainProcessor();
    auto addMpe = [&](const std::string& inName, float inMin, float inMax, int32_t inChannel, int32_t inController) {
        ParamDescriptor descriptor = NamedDescriptor(inName);
        descriptor.mProcessorIndex = main.mId;
        descriptor.mProcessorParamName = inName;
        descriptor.mVstFlags = kVstMidiCCHelper;
        descriptor.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset | kFlagMidiAssignable);
        descriptor.mFlags |= kFlagIgnoreOnLoad;
        SetLinearRange(descriptor, inMin, inMax);
        ioHelper.InsertParameter(std::move(descriptor));
        table.RegisterChannelController(inName, inChannel, inController);
    };
    for (int32_t c = 0; c < 16; ++c)
        addMpe("MPE_PitchBend_" + std::to_string(c), -1.0f, 1.0f, c, 129);
    for (int32_t c = 0; c < 16; ++c)
        addMpe("MPE_Aftertouch_" + std::to_string(c), 0.0f, 1.0f, c, 128);
    for (int32_t c = 0; c < 16; ++c)
        addMpe("MPE_Brightness_" + std::to_string(c), 0.0f, 1.0f, c, 74);
    addMpe("MPE_GlobalBrightness", 0.0f, 1.0f, -1, 74);
    table.RegisterChannelController("VST3_PitchBend", -1, 129);
    table.RegisterChannelController("VST3_AfterTouch", -1, 128);

    if (mIsMainInstrument)
    {
        table.SetFirstMIDIHelper(static_cast<uint32_t>(table.GetVstParamCount()));
        for (uint32_t channel = 1; channel <= kMidiHelperChannels; ++channel)
            for (uint32_t controller = 0; controller < kMidiHelperControllers; ++controller)
            {
                ParamDescriptor descriptor = NamedDescriptor("MIDI CC helper " + std::to_string(controller) + " [" +
                                                             std::to_string(channel) + "]");
                descriptor.mVstFlags = kVstMidiCCHelper;
                descriptor.mResetValNorm = -1.0f;
                descriptor.mDefaultValue.SetFloat(-1.0f);
                descriptor.mTransmission = kNotTransmitted;
                descriptor.mFlags &= ~(kFlagSavedInState | kFlagSavedInPreset | kFlagMidiAssignable);
                ioHelper.InsertParameter(std::move(descriptor));
            }
    }
    PARAMS_LOG("description", 1, "[XML] Init Vst Reserved parameters done.");
}

void ContentLoader::AddAutomaticInternalParameters(ParametersParsingHelper& ioHelper)
{
    ParameterDescriptors& table = *ioHelper.mDescriptors;
    const MainProcessor main = FindMainProcessor();

    enum : uint64_t
    {
        kState = kFlagSavedInState,
        kPreset = kFlagSavedInPreset,
        kPref = kFlagSavedInPrefFile,
        kNotMod = kFlagNotSetModified,
        kIgnore = kFlagIgnoreOnLoad,
    };
    struct Row
    {
        const char* mName;
        float mDefault;
        uint64_t mFlags;
        bool mToEngine;
        std::vector<std::string> mItems;
        const char* mTextDesc = nullptr;
        const char* mDisplayName = nullptr;
        int32_t mVstFlags = kVstCanAutomate;
        int32_t mDataSize = -1;   // >= 0: a data parameter of that many zero bytes
        bool mProcessorNameOnly = false;
    };
    auto add = [&](const Row& inRow, bool inCheckDeclared) {
        if (inCheckDeclared && table.FindParamIndexByName(inRow.mName))
        {
            PARAMS_LOG("description", 3, "Internal parameter ", inRow.mName,
                       " is automatically added on the ContentLoader - please remove it from the param xml file");
            return;
        }
        ParamDescriptor descriptor = NamedDescriptor(inRow.mName);
        if (inRow.mDisplayName != nullptr)
            descriptor.mDisplayName = inRow.mDisplayName;
        if (inRow.mTextDesc != nullptr)
            descriptor.mTextDesc = inRow.mTextDesc;
        descriptor.mFlags = inRow.mFlags;
        descriptor.mVstFlags = inRow.mVstFlags;
        if (inRow.mDataSize >= 0)
            descriptor.mDefaultValue.SetData(nullptr, static_cast<uint64_t>(inRow.mDataSize));
        else
            descriptor.mDefaultValue.SetFloat(inRow.mDefault);
        if (inRow.mToEngine)
        {
            descriptor.mProcessorIndex = main.mId;
            descriptor.mProcessorParamName = inRow.mName;
        }
        else
        {
            descriptor.mTransmission = kNotTransmitted;
            if (inRow.mProcessorNameOnly)
                descriptor.mProcessorParamName = inRow.mName;
        }
        if (!inRow.mItems.empty())
        {
            descriptor.mHasItems = true;
            descriptor.mItemList = MakeItems(table, inRow.mItems);
        }
        ioHelper.InsertParameter(std::move(descriptor));
    };

    const std::vector<std::string> offOn = {"Off", "On"};
    const std::vector<std::string> channels = NumberTexts("All", 1, 16);
    std::vector<std::string> controllers = mMidiControllerNames;
    if (controllers.empty())
        controllers.emplace_back("None");

    Row cpu{"CPU", 0.0f, kNotMod, false, {}};
    Row midiChannel{"MIDI Channel", 0.0f, kState | kPref | kNotMod, false, channels,
                    "Defines the instrument input MIDI channel"};
    Row midiAssign{"MIDI Assign", 0.0f, kNotMod | kIgnore, false, offOn, "Enables the MIDI learn mode"};
    Row assignmentChanged{"ParamIdMidiAssignmentChanged", 0.0f, kNotMod | kIgnore, false, {}};
    assignmentChanged.mDataSize = 24;
    Row selectedForCC{"CurrentParamIdSelectedForMidiCCAssignment", -1.0f, kNotMod | kIgnore, false, {}};
    for (const Row* row : {&cpu, &midiChannel, &midiAssign, &assignmentChanged, &selectedForCC})
        add(*row, true);

    if (mOrviskParams)
    {
        for (const char* prefix : {"__Mapped__", "__HW_Mapped__"})
            for (int i = 0; i < 20; ++i)
            {
                ParamDescriptor descriptor = NamedDescriptor(prefix + std::to_string(i));
                descriptor.mMappingRoles |= kRoleMappingParam;
                const int32_t none = -1;
                descriptor.mDefaultValue.SetData(&none, sizeof(none));
                descriptor.mTransmission = kNotTransmitted;
                descriptor.mFlags = kFlagSavedInState | kFlagSavedInPreset;
                ioHelper.InsertParameter(std::move(descriptor));
            }
    }

    std::vector<Row> rows;
    rows.push_back({"MIDI Controller", 0.5f, kIgnore, false, controllers,
                    "Sets the MIDI Controller type for the MIDI mapping", nullptr, kVstReadOnly});
    rows.push_back({"MidiControllerName", 0.0f, kState | kNotMod, false, {}, nullptr, nullptr, kVstReadOnly, 32});
    rows.push_back({"Hardware Display", 0.0f, kNotMod, false, {}, nullptr, nullptr, kVstCanAutomate, 1024});
    rows.push_back({"Preview Mode", 0.0f, kNotMod, false, {}});
    std::vector<std::string> buttons = {"Off"};
    for (int i = 1; i <= 9; ++i)
        buttons.push_back("Btn" + std::to_string(i));
    rows.push_back({"Hardware TastraMk2 Filter Display", 0.0f, kNotMod, false, buttons});
    rows.push_back({"Hardware TastraMk2 Filter Mode", 0.0f, kNotMod, false, {"Category", "Preset"}});
    rows.push_back({"MIDITakeOverMode", 1.0f, kPref | kNotMod, false, {"None", "Hook", "Scale"}, nullptr,
                    "Fader Pick-Up Mode"});
    rows.push_back({"GUI Visible", 0.0f, kNotMod, true, offOn});
    Row hostType{"PluginHostType", 0.0f, kNotMod, false, {kHostTypes.begin(), kHostTypes.end()}};
    hostType.mProcessorNameOnly = true;
    rows.push_back(hostType);
    rows.push_back({"PolyLimiter", 0.0f, kNotMod, true, NumberTexts("None", 1, 512)});
    rows.push_back({"PolyBudget", 0.0f, kNotMod, true, NumberTexts("None", 1, 1000)});
    rows.push_back({"PolyMaxAllowedCPU", 0.0f, kNotMod, true, {}});
    rows.push_back({"HardwareMappingChanged", 0.0f, kPreset, false, offOn});
    Row accessibility{"EnableAccessibility", 1.0f, kNotMod | kIgnore, false, offOn};
    accessibility.mProcessorNameOnly = true;
    rows.push_back(accessibility);
    rows.push_back({"HardwareReceiveSoftConnect", 1.0f, kNotMod | kIgnore, false, offOn, nullptr,
                    "Hardware Receive Soft Connect", kVstReadOnly});
    rows.push_back({"HardwareSendSoftConnect", 1.0f, kNotMod | kIgnore, false, offOn, nullptr,
                    "Hardware Send Soft Connect", kVstReadOnly});
    rows.push_back({"WarnSafetyClip", 0.0f, kNotMod, false, {}});
    rows.push_back({"GlobalInputMidiChannel", 0.0f, kState | kPref | kNotMod, false, channels,
                    "Defines the global input MIDI channel"});
    for (const Row& row : rows)
        add(row, false);
}

bool ContentLoader::CheckCorvaneMandatoryParameterDescriptors()
{
    ParameterDescriptors& table = *mDescriptors;
    auto makeUnsaved = [&table](const std::string& inName) {
        return table.ModifyFlags(inName, kFlagSavedInState | kFlagSavedInPreset, kFlagIgnoreOnLoad);
    };
    makeUnsaved("PresetLoading");

    auto checkRun = [&](const std::string& inBase, const char* inMessage) {
        const auto first = table.FindParamIndexByName(inBase + "1");
        if (!first)
            return true;
        for (uint32_t n = 1; n <= 128; ++n)
        {
            const uint32_t index = *first + (n - 1);
            const bool internal = IsInternalIndex(index);
            const size_t position = index & ~kInternalParamBit;
            const auto& list = internal ? table.GetInternalDescriptors() : table.GetVstDescriptors();
            if (position >= list.size() || list[position].mName != inBase + std::to_string(n))
            {
                PARAMS_LOG("description", 4, inMessage);
                return false;
            }
        }
        return true;
    };
    if (!checkRun("KeyboardNote", "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the "
                                  "keyboard gui automatically"))
        return false;
    if (!checkRun("NoteColor", "[XML] One parameter NoteColor is defined - 128 need to be defined to handle the "
                               "keyboard gui automatically"))
        return false;
    if (!mIsMainInstrument)
        return true;
    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
    {
        if (!makeUnsaved(name))
        {
            PARAMS_LOG("description", 4, "[XML] Cannot find mandatory parameter ", name);
            return false;
        }
    }
    return true;
}

} // namespace Corvane::VodizivUdo
