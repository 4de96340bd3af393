// What the controller tells NKS hosts: the parameter pages written into the host's metadata
// stream (and, for developers, into a text file on the desktop), the vendor calls of the NKS
// extension, and the key colours of the keyboard.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/ControllerMidiAssignments.h"
#include "vodizivudo/src/VST3/ControllerServices.h"
#include "vodizivudo/src/VST3/NKSKeyColours.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <fstream>

namespace Corvane::VodizivUdo
{

namespace
{
// The controller configuration of the small keyboard and the CCs of its eight knobs, in knob order.
constexpr const char* kSmallControllerConfig = "Kibo 3";
constexpr int32_t kSmallControllerKnobCCs[] = {74, 71, 76, 77, 93, 18, 19, 16};
// Bound for the name lookup in ExportNKSPages: ids from 105 up are not passed to
// GetInstrumentName.
constexpr uint32_t kInstrumentsWithNames = 105;

// Reserved parameters of the first table that colour the keys.
constexpr uint32_t kFirstPlayableNote = 17, kSplitMode = 21, kSplitPoint = 22, kBassOnOff = 23, kGreyKeys = 24,
                   kLowerSplit = 25, kUpperSplit = 26, kMidiMode = 27;

// Lists the instrument's parameters with ids counted from 0 in descriptor order, so the id is the
// position and changing that order changes the ids. The entries point at the descriptors, which
// must therefore outlive the list. Without descriptors the list is empty.
NKSParamList SlotZeroParams()
{
    NKSParamList params;
    if (const ParameterDescriptors* descriptors =
            InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(BaseController::kInstrumentId))
    {
        uint32_t id = 0;
        for (const ParamDescriptor& descriptor : descriptors->GetVstDescriptors())
            params.emplace_back(id++, &descriptor);
    }
    return params;
}

// Item numbers count from 1 over every entry of the menu.
std::vector<MenuEntry> PagesMenu(const NKSSection& inPerformance, const std::vector<NKSGroup>& inGroups)
{
    // The lambda holds the counter by reference, so numbering runs on from one section to the
    // next. If Performance has eight entries they take 1 to 8, and the first entry of the first
    // group gets 9. Headings carry 0 and use up no number.
    int32_t next = 1;
    auto items = [&next](const NKSSection& inSection) {
        std::vector<MenuEntry> entries;
        for (const NKSParamEntry& param : inSection.mParams)
            entries.push_back({std::to_string(param.mId) + " " + param.mName, next++, {}});
        return entries;
    };
    std::vector<MenuEntry> menu;
    menu.push_back({"Performance", 0, items(inPerformance)});
    for (const NKSGroup& group : inGroups)
    {
        // A group with several sections gets a submenu for each; a single section is put straight
        // under the group name, which saves a level. A group without sections remains as a heading
        // with nothing below it.
        MenuEntry entry{group.mName, 0, {}};
        if (group.mSections.size() > 1)
            for (const NKSSection& section : group.mSections)
                entry.mSubMenu.push_back({section.mName, 0, items(section)});
        else if (!group.mSections.empty())
            entry.mSubMenu = items(group.mSections.front());
        menu.push_back(std::move(entry));
    }
    return menu;
}
} // namespace

// Reads the knobs from the fallback configuration of the small keyboard, on channel 0. Knobs
// without an assignment are skipped and the later ones move up: if CC 71 is free, the parameter of
// CC 76 comes second. The result can thus be shorter than eight, and a position in it is not a
// knob number.
std::vector<NKSParamEntry> BaseController::GetSmallControllerKnobParams() const
{
    std::vector<NKSParamEntry> knobs;
    const JuceCorvaneLib::MidiAssignmentConfig& config = mMidiConfigs->GetFallbackMidiConfig(kSmallControllerConfig);
    for (int32_t cc : kSmallControllerKnobCCs)
    {
        const JuceCorvaneLib::MidiCCAssignmentInfo assigned = config.GetCCAssignmentInfo(cc, 0);
        if (!assigned.found)
            continue;
        const uint32_t id = uint32_t(assigned.paramId);
        const ParamDescriptor* descriptor = GetParamDescriptor(id);
        std::string name;
        // The short name is preferred and the display name used when it is empty. A parameter
        // without a descriptor is still listed, with an empty name.
        if (descriptor != nullptr)
            name = descriptor->mShortDisplayName.empty() ? descriptor->mDisplayName : descriptor->mShortDisplayName;
        knobs.push_back({id, std::move(name)});
    }
    return knobs;
}

// The qualified name is needed: inside the class a plain BuildNKSGroups would find this member
// instead of the namespace function.
std::vector<NKSGroup> BaseController::BuildNKSGroups() const { return VodizivUdo::BuildNKSGroups(SlotZeroParams()); }

// Collects the knob page and the parameter groups, encodes them into a buffer and hands that to
// the stream in one write. As nothing is written before encoding has succeeded, a failure there
// leaves the stream untouched.
Steinberg::tresult BaseController::WriteNKSMetadata(Steinberg::IBStream* inStream)
{
    if (inStream == nullptr)
        return Steinberg::kResultFalse;
    NKSSection performance{"Main", GetSmallControllerKnobParams()};
    for (const NKSParamEntry& entry : performance.mParams)
        CLOG_INFO("parameters", "[NKS] Performance: ", entry.mName);
    std::vector<NKSGroup> groups = BuildNKSGroups();
    // The log level is asked once, ahead of the loop over all parameters. The loop itself must run
    // in either case, because it also cleans the names that are encoded below.
    const bool logged = CLog::GetInstance()->ShouldLog("parameters", CLog::kInfo);
    for (NKSGroup& group : groups)
        for (NKSSection& section : group.mSections)
            for (NKSParamEntry& entry : section.mParams)
            {
                entry.mName = CleanNKSName(entry.mName);
                if (logged)
                    CLOG_INFO("parameters", "[NKS] Group: ", group.mName, " Section:", section.mName,
                              " Parameter:", entry.mName);
            }
    std::vector<uint8_t> buffer;
    // Zero means success here; any other result is logged and reported to the caller as
    // kResultFalse.
    if (EncodeNKSMetadata(DescribeNKSParams(SlotZeroParams()), {performance}, groups, buffer) != 0)
    {
        CLOG_ERROR("parameters", "[NKS] Failed to write");
        return Steinberg::kResultFalse;
    }
    inStream->write(buffer.data(), Steinberg::int32(buffer.size()), nullptr);
    return Steinberg::kResultOk;
}

Steinberg::int32 BaseController::ForwardNKSVendorCall(Steinberg::int32 inOpcode, intptr_t inValue, void* inPointer)
{
    return mNKSHostNotifier.HandleVendorSpecific(inOpcode, inValue, inPointer);
}

// Writes the same pages as readable text to the desktop and shows them as a menu. The file name is
// built from the instrument name, for example "Name_NKS2.txt"; an id outside the name table leaves
// just "_NKS2.txt". An earlier export of the same name is overwritten.
void BaseController::ExportNKSPages()
{
    std::string desktop;
    ExpandSpecialFolder(SpecialFolder::Desktop, desktop);
    const std::string name = kInstrumentId < kInstrumentsWithNames
                                 ? JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(kInstrumentId), false)
                                 : std::string();
    const NKSSection performance{"Main", GetSmallControllerKnobParams()};
    const std::vector<NKSGroup> groups = BuildNKSGroups();
    std::ofstream file(desktop + "/" + name + "_NKS2.txt", std::ios::out | std::ios::trunc);
    // The menu lists what the file received: nothing when it could not be opened.
    std::vector<MenuEntry> menu;
    if (file.is_open())
    {
        WriteNKSPagesText(file, performance, groups);
        menu = PagesMenu(performance, groups);
    }
    // The menu needs an editor, the file does not: without an open view the export is still
    // written.
    if (mEditorView != nullptr)
        mEditorView->ShowMenuAtMouse(menu);
}

// Gathers the parameters that influence the colours and leaves the computation to
// ComputeNKSKeyColours, which gets a reader for the values and a sender for the results. It
// therefore needs no access to the controller itself.
void BaseController::UpdateNKSKeyColours(int64_t inParamId)
{
    // Without an NKS host the notifier would drop every message.
    if (!mNKSHostNotifier.IsNKSHost())
        return;
    // An id counts only if a parameter object stands behind it; otherwise the field stays empty.
    // The id is tested first, since an empty optional must not be dereferenced.
    auto existing = [this](uint32_t inIndex) -> std::optional<uint32_t> {
        const std::optional<uint32_t> id = GetReservedSlotParamId(inIndex, 0);
        return id && FindParameter(*id) != nullptr ? id : std::nullopt;
    };
    NKSKeyParamIds ids;
    ids.mNoteColor1 = existing(ReservedSlot::kNoteColor1);
    ids.mFirstPlayableNote = existing(kFirstPlayableNote);
    ids.mSplitMode = existing(kSplitMode);
    ids.mSplitPoint = existing(kSplitPoint);
    ids.mBass = existing(kBassOnOff);
    ids.mGreyKeys = existing(kGreyKeys);
    ids.mLowerSplit = existing(kLowerSplit);
    ids.mUpperSplit = existing(kUpperSplit);
    ids.mMidiMode = existing(kMidiMode);
    // If the parameter cannot be found, the reader hands back a default NKSKeyParamValue, so the
    // computation has no null case to handle.
    const NKSKeyParamReader read = [this](uint32_t inId) {
        NKSKeyParamValue result;
        if (const BaseParameter* param = FindParameter(inId))
        {
            const ParamValue& value = param->GetValue();
            result.mIsData = !value.IsFloat();
            result.mValue = value.GetFloat();   // 0 (and a report) for a data value
            result.mValueNameCount = uint32_t(param->GetItemCount());
        }
        return result;
    };
    // Each key and colour pair produced by the computation goes to the host as a message of its
    // own.
    ComputeNKSKeyColours(ids, read, inParamId, [this](uint8_t inKey, uint8_t inColour) {
        mNKSHostNotifier.SendCommand20(inKey, inColour);
    });
}

} // namespace Corvane::VodizivUdo
