// The hardware controller's buttons and encoders: they arrive as reserved parameters (mapped by
// the controller's MIDI configuration), and the hook hands them to the hardware-controller
// manager: the browse encoder and its press, the eight display buttons, Back, and the hardware's
// request to connect again; the octave and transpose buttons, which shift the parts' settings.
// Also the step counts of encoder-driven parameters.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kValidatePreset = 6, kDisplayControl1 = 25, kDisplayControlCount = 8, kBackControl = 33;
constexpr uint32_t kReceiveSoftConnect = 21, kKeyboardNoteCount = 128;
constexpr uint32_t kOctMinus = 18, kOctPlus = 19, kTransposeMinus = 65, kTransposePlus = 66;
constexpr uint32_t kSelectPresetTimeout = 4, kSendValues = 14, kUndoControl = 23, kRedoControl = 24;
constexpr uint32_t kBrowseFilter = 7, kValidateFilter = 8, kClearFilters = 10, kBrowseBack = 13, kPreviousPreset = 15,
                   kNextPreset = 16;
// The controller's description: its own buttons step the presets while the browser browses filters.
constexpr uint32_t kFilterBrowsingCapability = 0x2;
// The parts' settings among slot 0's reserved parameters.
constexpr uint32_t kPart1LowNote = 29, kPart1HighNote = 30, kPart1Channel = 31, kPart1Transpose = 32,
                   kPart1Octave = 33, kPart2LowNote = 34, kPart2HighNote = 35, kPart2Channel = 36,
                   kPart2Transpose = 37, kPart2Octave = 38;
constexpr int32_t kOctaveKind = 0, kTransposeKind = 1;
// The sources that do not act on the hardware, one bit each (0, 5 and 11 act).
constexpr uint32_t kIgnoredSources = 0x7DE;
constexpr float kEncoderRest = 64.0f / 127.0f;
constexpr const char* kFineEncoderController = "Kibo mkII";
// The keyboard whose buttons send a press and never a release, and the host code of the one host
// that passes those presses on unchanged.
constexpr const char* kPressOnlyController = "Pipit";
constexpr int32_t kPressOnlyHost = 10;
constexpr const char* kAbsoluteKnobControllers[] = {"Generic 9 Knobs", "Generic 9 Knobs + 9 Faders",
                                                    "Generic MIDI Controller"};
} // namespace

bool BaseController::IsSourceIgnoredByHardware(int32_t inSourceKind) const
{
    if (inSourceKind < 0 || inSourceKind > 11)
        return true;
    return ((kIgnoredSources >> uint32_t(inSourceKind)) & 1u) != 0;
}

int32_t BaseController::AccelerateEncoderSteps(int32_t inSteps)
{
    const int32_t sign = (inSteps > 0) - (inSteps < 0);
    if (mMidiControllerName != kFineEncoderController)
        return sign;
    if ((sign < 0 && mEncoderAccumulator > 0.0f) || (sign > 0 && !(mEncoderAccumulator >= 0.0f)))
        mEncoderAccumulator = 0.0f;
    mEncoderAccumulator += 0.2f * float(sign);
    if (mEncoderAccumulator > -1.0f && mEncoderAccumulator < 1.0f)
        return 0;
    const auto steps = int32_t(std::lround(mEncoderAccumulator));
    mEncoderAccumulator = 0.0f;
    return steps;
}

int32_t BaseController::GetEncoderSteps(uint32_t inParamId, float inValue)
{
    for (const char* name : kAbsoluteKnobControllers)
        if (mMidiControllerName == name)
        {
            // The last value of each knob, for the process (message thread only).
            static std::unordered_map<uint32_t, float> sLastValues;
            const auto [entry, first] = sLastValues.emplace(inParamId, inValue);
            if (first)
                return 0;
            const float last = entry->second;
            entry->second = inValue;
            if (inValue != last)
                return inValue > last ? 1 : -1;
            return inValue > 0.5f ? 1 : -1;
        }
    if (inValue == 0.0f || std::fabs(inValue - kEncoderRest) < 1e-6f)
        return 0;
    ForceParamValue(SourceKind::kFramework, inParamId, ParamValue(kEncoderRest));
    return AccelerateEncoderSteps(int32_t(std::lround(inValue * 127.0f)) - 64);
}

float BaseController::GetToggledButtonValue(const IOutputMidiManager* inManager, uint32_t inParamId,
                                           float inValue) const
{
    if (inManager == nullptr || mHostCode != kPressOnlyHost || inManager->GetCurrentDeviceName() != kPressOnlyController)
        return inValue;
    // The last state of each button, for the process (message thread only).
    static std::unordered_map<uint32_t, float> sToggled;
    float& state = sToggled[inParamId];
    state = state != 0.0f ? 0.0f : 1.0f;
    return state;
}

void BaseController::RefreshBrowserViewIfHidden()
{
    JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser();
    if (browser == nullptr)
        return;
    if (JuceCorvaneLib::IPresetBrowserView* view = browser->GetBrowserView(); view != nullptr && !browser->IsBrowserVisible())
        view->RefreshBrowseState();
}

bool BaseController::OnHardwareParamChanged(uint32_t inId, float inValue, int32_t inSourceKind)
{
    const auto host = [this](uint32_t inIndex) { return GetReservedHostParamId(inIndex, 0); };
    if (const auto firstKey = GetReservedSlotParamId(ReservedSlot::kKeyboardNote1, 0);
        firstKey && inId >= *firstKey && inId < *firstKey + kKeyboardNoteCount)
    {
        // A key of the keyboard: hosts with the vendor extension light it, the console lists it.
        const auto key = uint8_t(inId - *firstKey);
        mNKSHostNotifier.SendCommand19(key, inValue > 0.0f ? 1 : 0);
        if (mRemoteController)
            mRemoteController->SetNotePlayed(key, inValue > 0.0f);
        return true;
    }
    // The preset encoder and its press: without a preset browser there is nothing to browse.
    if (inId == host(ReservedHost::kBrowsePreset))
    {
        if (IOutputHWManager* hardware = HardwareShowingPresets(); hardware != nullptr && !IsSourceIgnoredByHardware(inSourceKind))
            if (const int32_t steps = GetEncoderSteps(inId, inValue); steps != 0)
            {
                RecordHardwareUsage("Browse Preset", nullptr);
                hardware->BrowsePresetsFromHardware(steps);
            }
        return true;
    }
    if (inId == host(kValidatePreset))
    {
        if (IOutputHWManager* hardware = HardwareShowingPresets(); hardware != nullptr && !IsSourceIgnoredByHardware(inSourceKind))
        {
            const bool pressed = GetToggledButtonValue(mOutputMidiManager.get(), inId, inValue) >= 0.5f;
            if (!pressed)
                RecordHardwareUsage("Validate Preset", nullptr);
            hardware->ValidatePresetFromHardware(pressed);
        }
        return true;
    }
    if (const auto first = host(kDisplayControl1); first && inId >= *first && inId < *first + kDisplayControlCount)
    {
        if (inSourceKind == SourceKind::kMidi && mOutputHWManager)
            mOutputHWManager->OnContextButton(int32_t(inId - *first), inValue > 0.5f);
        return true;
    }
    if (inId == host(kBackControl))
    {
        if (inSourceKind == SourceKind::kMidi && mOutputHWManager)
            mOutputHWManager->OnBackButton(inValue > 0.5f);
        return true;
    }
    if (inId == host(kSelectPresetTimeout))
    {
        // A step of the relative encoder selects and loads the preset beside the current one; the
        // encoder's parameter goes back to its rest value.
        if (!IsSourceIgnoredByHardware(inSourceKind) && inValue != 0.0f && std::fabs(inValue - kEncoderRest) >= 1e-6f)
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
            {
                const int32_t position = std::min(int32_t(std::lround(inValue * 127.0f)), 65);
                browser->StepAndLoadPreset(position < 64 ? -1 : position - 64);
                ForceParamValue(SourceKind::kFramework, inId, ParamValue(kEncoderRest));
            }
        return true;
    }
    if (inId == host(kSendValues))
    {
        if (inSourceKind == SourceKind::kMidi && inValue >= 0.5f && HardwareBrowser() != nullptr && mOutputMidiManager)
            mOutputMidiManager->ResendCurrentValues();
        return true;
    }
    if (inId == host(kUndoControl) || inId == host(kRedoControl))
    {
        // The LED follows the button from any source; the release on the hardware takes the step.
        const bool undo = inId == host(kUndoControl);
        if (mOutputHWManager)
            mOutputHWManager->UpdateUndoRedoLed(undo, inValue > 0.5f);
        if (inSourceKind == SourceKind::kMidi && inValue <= 0.5f)
            (void)(undo ? mUndoSystem.Undo() : mUndoSystem.Redo());
        return true;
    }
    if (inId == host(kBrowseFilter))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind))
            BrowseFilterFromHardware(GetEncoderSteps(inId, inValue), true);
        return true;
    }
    if (inId == host(kValidateFilter))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind))
            ValidateFilterFromHardware(GetToggledButtonValue(mOutputMidiManager.get(), inId, inValue) >= 0.5f);
        return true;
    }
    if (inId == host(kPreviousPreset) || inId == host(kNextPreset))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind))
            StepPresetFromHardware(inId == host(kNextPreset) ? +1 : -1, inId, inValue);
        return true;
    }
    if (inId == host(kClearFilters))
    {
        if (inSourceKind == SourceKind::kMidi && inValue >= 0.5f)
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
            {
                RecordHardwareUsage("Clear Filter", nullptr);
                browser->ClearFilters(false);
            }
        return true;
    }
    if (inId == host(kBrowseBack))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind) && inValue >= 0.5f)
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
                browser->HardwareBrowseBack();
        return true;
    }
    // The octave and transpose buttons act when pressed on the hardware.
    for (const auto& [id, delta, kind, event] :
         {std::tuple{host(kOctMinus), -1, kOctaveKind, "Oct Minus"}, std::tuple{host(kOctPlus), +1, kOctaveKind, "Oct Plus"},
          std::tuple{GetReservedSlotParamId(kTransposeMinus, 0), -1, kTransposeKind, "Transpose Minus"},
          std::tuple{GetReservedSlotParamId(kTransposePlus, 0), +1, kTransposeKind, "Transpose Plus"}})
        if (id && inId == *id)
        {
            if (inSourceKind == SourceKind::kMidi && inValue > 0.0f)
            {
                RecordHardwareUsage(event, nullptr);
                ShiftSelectedParts(delta, kind);
            }
            return true;
        }
    if (inId == GetReservedInternalParamId(kReceiveSoftConnect, 0))
    {
        // The hardware asks for the plug-in again: its port is taken and it hears the answer.
        if (inSourceKind == SourceKind::kMidi && mOutputHWManager && inValue < 0.5f)
        {
            TakeMidiPortWhenHardwareSpeaks();
            mOutputHWManager->OnSoftConnect();
        }
        return true;
    }
    if (const auto lock = GetReservedSlotParamId(ReservedSlot::kMidiControllerLock, 0); lock && inId == *lock)
    {
        // The controller's own writes only mirror the port state.
        if (inSourceKind != SourceKind::kFramework)
            SwitchMidiControllerLock(inValue > 0.5f);
        return true;
    }
    return OnHardwareBrowserButton(inId, inValue, inSourceKind) || OnHardwarePartButton(inId, inValue, inSourceKind);
}

JuceCorvaneLib::PresetBrowserController* BaseController::HardwareBrowser()
{
    return FindBrowser(mPresetManager.get());
}

IOutputHWManager* BaseController::HardwareShowingPresets() const
{
    return mPresetManager && FindBrowser(mPresetManager.get()) == nullptr ? nullptr : mOutputHWManager.get();
}

void BaseController::BrowseFilterFromHardware(int32_t inSteps, bool inWrap)
{
    if (inSteps == 0)
        return;
    if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
    {
        RecordHardwareUsage("Browse Filter", nullptr);
        const JuceCorvaneLib::BrowseDisplayTexts texts = browser->HardwareBrowseTurn(inSteps, 0.0f, !inWrap);
        RefreshBrowserViewIfHidden();
        browser->ShowBrowseTextOnDevice(texts);
    }
}

void BaseController::ValidateFilterFromHardware(bool inPressed)
{
    JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser();
    if (browser == nullptr || inPressed)
        return;
    RecordHardwareUsage("Validate Filter", nullptr);
    const JuceCorvaneLib::BrowseDisplayTexts texts = browser->HardwareBrowsePush(true);
    AnnounceForAccessibility(texts.itemText);
    browser->ShowBrowseTextOnDevice(texts);
}

void BaseController::StepPresetFromHardware(int32_t inDirection, uint32_t inId, float inValue)
{
    JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser();
    if (browser == nullptr || inValue == 0.0f)
        return;
    RecordHardwareUsage(inDirection > 0 ? "Next" : "Previous", nullptr);
    const bool filterButtons = mOutputMidiManager &&
                               (mOutputMidiManager->GetCurrentControllerCapabilities() & kFilterBrowsingCapability) != 0;
    // A controller that steps with these buttons while it browses filters lets them go at once.
    if (filterButtons && browser->IsBrowsing())
        ForceParamValue(SourceKind::kFramework, inId, ParamValue(0.0f));
    if (inDirection > 0)
        browser->SelectNextPreset(!filterButtons);
    else
        browser->SelectPreviousPreset(!filterButtons);
    const JuceCorvaneLib::PresetDataId& shown = browser->GetCurrentPresetId();
    if (!shown.mName.empty())
    {
        AnnounceForAccessibility(shown.mName);
        browser->ShowPresetOnDevice(shown);
    }
}

void BaseController::ShiftSelectedParts(int32_t inDelta, int32_t inKind)
{
    const IParamMappingManager* mapping = mParamMappingMgr.get();
    const int32_t onScreen = mOutputHWManager ? mOutputHWManager->GetEditedPartOnScreen() : -1;
    for (const int32_t part : {1, 2})
        if ((mapping != nullptr && mapping->IsPartSelected(uint32_t(part))) || onScreen == part - 1)
            ShiftPartTransposition(part, inDelta, inKind);
}

void BaseController::MoveParamBySteps(uint32_t inId, int32_t inWhole, float inFraction)
{
    const BaseParameter* param = inId == kNoParamId ? nullptr : FindParameter(inId);
    if (param == nullptr)
        return;
    float delta = (float(inWhole) + inFraction) / 127.0f;
    if (delta == 0.0f)
        return;
    const float current = param->GetValue().IsFloat() ? param->GetValue().GetFloat() : 0.0f;
    float next = std::clamp(current + delta, 0.0f, 1.0f);
    // A stepped parameter moves by one value at least, in the direction of the steps (a fraction
    // alone moves the way its sign says). From the top of the range (1.0, inside the last value's
    // span) a span's width down stays on the last value: it then goes to the next value's start.
    if (const size_t count = param->GetItemCount(); count > 0)
    {
        const float step = 1.0f / float(count);
        const bool up = inWhole > 0 || (inWhole == 0 && inFraction > 0.0f);
        next = std::clamp(current + (up ? std::max(delta, step) : std::min(delta, -step)), 0.0f, 1.0f);
        const uint32_t from = StepIndexOf(count, current);
        if (StepIndexOf(count, next) == from && (up ? from + 1 < count : from > 0))
            next = float(up ? from + 1 : from - 1) * step;
    }
    ForceParamValue(SourceKind::kFramework, inId, ParamValue(next));
}

namespace
{
// The text of the parameter's value: the name of its step, empty without names.
std::string StepText(const BaseParameter& inParam)
{
    const std::vector<std::string>* names = inParam.GetItemNames();
    if (names == nullptr || names->empty())
        return {};
    const float value = inParam.GetValue().IsFloat() ? inParam.GetValue().GetFloat() : 0.0f;
    return (*names)[StepIndexOf(names->size(), value)];
}
} // namespace

void BaseController::ShiftPartTransposition(int32_t inPart, int32_t inDelta, int32_t inKind)
{
    const uint32_t index = inPart == 1 ? (inKind != kOctaveKind ? kPart1Transpose : kPart1Octave)
                                       : (inKind != kOctaveKind ? kPart2Transpose : kPart2Octave);
    const auto id = GetReservedSlotParamId(index, 0);
    if (!id)
        return;
    MoveParamBySteps(*id, inDelta, 0.0f);
    const BaseParameter* param = FindParameter(*id);
    if (param == nullptr)
        return;
    // A parameter without value names shows an empty text rather than reading past its names.
    const std::string text = StepText(*param);
    if (mOutputHWManager)
        mOutputHWManager->ShowPartOctaveOrTranspose(inPart, text, inKind != kOctaveKind, inDelta);
    AnnounceForAccessibility(std::string(inKind != kOctaveKind ? "Transpose" : "Octave") + " Part " +
                             std::to_string(inPart) + " " + text);
}

namespace
{
// The step inDelta values from the parameter's, within its names; and its normalised value.
std::pair<size_t, float> ShiftedStep(const BaseParameter& inParam, int32_t inDelta)
{
    const size_t count = inParam.GetItemCount();
    const float value = inParam.GetValue().IsFloat() ? inParam.GetValue().GetFloat() : 0.0f;
    const auto current = int64_t(count > 0 ? StepIndexOf(count, value) : 0);
    const int64_t last = std::max<int64_t>(int64_t(count) - 1, 0);
    const auto step = size_t(std::clamp<int64_t>(current + inDelta, 0, last));
    return {step, last > 0 ? float(step) / float(last) : 0.0f};
}
} // namespace

void BaseController::ShiftPartMidiChannel(int32_t inPart, int32_t inDelta)
{
    if (inPart != 1 && inPart != 2)
        return;
    const auto id = GetReservedSlotParamId(inPart == 1 ? kPart1Channel : kPart2Channel, 0);
    const BaseParameter* param = id ? FindParameter(*id) : nullptr;
    if (param == nullptr)
        return;
    const auto [step, value] = ShiftedStep(*param, inDelta);
    ForceParamValue(SourceKind::kFramework, *id, ParamValue(value));
    if (!mOutputHWManager)
        return;
    const std::vector<std::string>* names = param->GetItemNames();
    mOutputHWManager->ShowEditingPart(inPart, names != nullptr && step < names->size() ? (*names)[step]
                                                                                        : std::to_string(step));
}

void BaseController::ShiftSplitNote(int32_t inDelta)
{
    if (!mOutputHWManager)
        return;
    static constexpr uint32_t kRangeEnds[] = {kPart1LowNote, kPart1HighNote, kPart2LowNote, kPart2HighNote};
    const int32_t field = mOutputHWManager->GetRangeEditField();
    if (field < 0 || field > 3)
        return;
    const auto id = GetReservedSlotParamId(kRangeEnds[field], 0);
    const BaseParameter* param = id ? FindParameter(*id) : nullptr;
    if (param == nullptr)
        return;
    ForceParamValue(SourceKind::kFramework, *id, ParamValue(ShiftedStep(*param, inDelta).second));
    mOutputHWManager->ShowPartRanges();
}

} // namespace Corvane::VodizivUdo
