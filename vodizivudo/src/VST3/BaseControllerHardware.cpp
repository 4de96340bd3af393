// The hardware controller's buttons and encoders: they arrive as reserved parameters (mapped by
// the controller's MIDI configuration), and the hook hands them to the hardware-controller
// manager: the browse encoder and its press, the eight display buttons, Back, and the hardware's
// request to connect again. Also the step counts of encoder-driven parameters.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <cmath>
#include <unordered_map>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kValidatePreset = 6, kDisplayControl1 = 25, kDisplayControlCount = 8, kBackControl = 33;
constexpr uint32_t kReceiveSoftConnect = 21;
// The sources that do not act on the hardware, one bit each (0, 5 and 11 act).
constexpr uint32_t kIgnoredSources = 0x7DE;
constexpr float kEncoderRest = 64.0f / 127.0f;
constexpr const char* kFineEncoderController = "Kibo mkII";
constexpr const char* kAbsoluteKnobControllers[] = {"Generic 9 Knobs", "Generic 9 Knobs + 9 Faders",
                                                    "Generic MIDI Controller"};
} // namespace

bool BaseController::IsSourceIgnoredByHardware(int32_t inSourceKind) const
{
    if (mPresetManager && !mPresetManager->HasPresetBrowserController())
        throw std::runtime_error(kNoBrowserController);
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

bool BaseController::OnHardwareParamChanged(uint32_t inId, float inValue, int32_t inSourceKind)
{
    const auto host = [this](uint32_t inIndex) { return GetReservedHostParamId(inIndex, 0); };
    if (inId == host(ReservedHost::kBrowsePreset))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind) && mOutputHWManager)
            if (const int32_t steps = GetEncoderSteps(inId, inValue); steps != 0)
                mOutputHWManager->BrowsePresetsFromHardware(steps);
        return true;
    }
    if (inId == host(kValidatePreset))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind) && mOutputHWManager)
            mOutputHWManager->ValidatePresetFromHardware(inValue >= 0.5f);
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
    if (inId == GetReservedInternalParamId(kReceiveSoftConnect, 0))
    {
        // The hardware asks for the plug-in again: its port is taken and it hears the answer.
        if (inSourceKind == SourceKind::kMidi && mOutputHWManager && inValue < 0.5f)
            mOutputHWManager->OnSoftConnect();
        return true;
    }
    return false;
}

} // namespace Corvane::VodizivUdo
