/*
 * Implements what the product adds to the base controller: the standalone application's calls and
 * the parameters that must move together. The application's calls hold the message loop for their
 * whole duration and then go to the base controller, the notifier or the remote console. For a
 * changed parameter, GetLinkedParamValues finds its partners by the ending of its name within the
 * same slot and returns the values they should take, without setting anything itself.
 */
#include "lumo/src/controller/LumoController.h"

#include "basictools/CException.h"
#include "lumo/src/controller/SyncedRateSteps.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace Corvane::Lumo
{

LumoController::LumoController(std::unique_ptr<LumoSysexConvertor> inSysexConvertor)
    : mSysexConvertor(std::move(inSysexConvertor))
{
    // GetSysexConvertor can promise a non-null result because construction fails here otherwise.
    if (!mSysexConvertor)
        throw CException("LumoController: no SysEx convertor", __FILE__, __LINE__);
}

LumoController::~LumoController()
{
    // The loop's cycles reach the whole controller: they end before any part of it goes.
    StopMessageLoopCycles();
    mSysexConvertor.reset();
}

void LumoController::OnStandaloneHostEvent(int32_t inEvent, const void* inPayload)
{
    const VodizivUdo::MessageLoopScope hold(GetMessageLoop());
    // The qualified name is needed: a plain call would come back to this override without end.
    BaseController::OnStandaloneHostEvent(inEvent, inPayload);
}

void LumoController::SetStandaloneHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener)
{
    const VodizivUdo::MessageLoopScope hold(GetMessageLoop());
    SetListener(inListener);
}

int32_t LumoController::GetRemoteConsoleState(char* outWhy, uint32_t inSize)
{
    const VodizivUdo::MessageLoopScope hold(GetMessageLoop());
    bool waiting = false;
    const VodizivUdo::IRemoteController* console = GetRemoteController();
    // The console's answer carries two results: an empty text means it listens, and the flag
    // separates waiting from failing. With no console the flag stays false, so the state is
    // kConsoleCannotListen.
    const std::string why = console != nullptr ? console->GetListenProblem(waiting) : "the plug-in has no console";
    if (outWhy != nullptr && inSize > 0)
    {
        // The size test above keeps inSize - 1 from wrapping round at zero. With inSize 8 and a
        // text of 20 characters, 7 are copied and the zero goes to index 7. The returned state
        // does not depend on the buffer.
        const size_t length = std::min<size_t>(why.size(), inSize - 1);
        std::copy_n(why.data(), length, outWhy);
        outWhy[length] = '\0';
    }
    if (why.empty())
        return kConsoleListens;
    return waiting ? kConsoleWaits : kConsoleCannotListen;
}

Steinberg::tresult LumoController::queryInterface(const Steinberg::TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IStandaloneHostConnection::iid, IStandaloneHostConnection)
    return BaseController::queryInterface(iid, obj);
}

namespace
{
bool EndsWith(std::string_view inText, std::string_view inEnd)
{
    // The text must be longer than the ending, so a name that consists of the ending alone does
    // not match and the stem is never empty.
    return inText.size() > inEnd.size() && inText.substr(inText.size() - inEnd.size()) == inEnd;
}

// The effect slot filter's own frequency, resonance and comb frequency: the engine passes each on
// to the same setting of the filter's core, so each pair is one value (on the same curve) that a
// host lists twice. A core setting's name ends as the filter's own does: it is tested first.
constexpr std::pair<std::string_view, std::string_view> kFilterCoreTwins[] = {
    {"_MultiModeFilter_MultiModeFilter_Freq", "_MultiModeFilter_Freq"},
    {"_MultiModeFilter_MultiModeFilter_Q", "_MultiModeFilter_Q"},
    {"_MultiModeFilter_MultiModeFilter_CombFreq", "_MultiModeFilter_CombFreq"},
};
} // namespace

std::vector<std::pair<uint32_t, float>> LumoController::GetLinkedParamValues(uint32_t inId, float inValue) const
{
    if (IsLoadingPreset() || IsRestoringHostState())
        return {};
    const VodizivUdo::ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    if (descriptor == nullptr)
        return {};
    // The internal bit is cleared first, as it would otherwise enter the division and give a wrong
    // slot.
    const uint32_t slot = (inId & ~VodizivUdo::kInternalParamBit) / VodizivUdo::kParamIdSlotFactor;
    if (auto linked = FilterCoreTwin(descriptor->mName, slot, inValue))
        return {*linked};
    return SyncedRateValues(*descriptor, slot, inValue);
}

std::optional<std::pair<uint32_t, float>> LumoController::FilterCoreTwin(const std::string& inName, uint32_t inSlot,
                                                                         float inValue) const
{
    // Each row is tried in both directions. For a name such as "A_MultiModeFilter_Q" the core
    // ending fails and the own ending matches, so the stem "A" leads to
    // "A_MultiModeFilter_MultiModeFilter_Q". Testing the own ending first would take a core name
    // for an own one and look for a twin with the filter part three times.
    for (const auto& [core, own] : kFilterCoreTwins)
        for (const auto& [end, twinEnd] : {std::pair{core, own}, std::pair{own, core}})
        {
            if (!EndsWith(inName, end))
                continue;
            const auto twin = GetParamIdFromName(inName.substr(0, inName.size() - end.size()) + std::string(twinEnd), inSlot);
            // The twin already at the value: the change it made coming back, or nothing to do.
            if (!twin || GetParamValue(*twin) == inValue)
                return std::nullopt;
            return std::pair{*twin, inValue};
        }
    return std::nullopt;
}

std::vector<std::pair<uint32_t, float>> LumoController::SyncedRateValues(const VodizivUdo::ParamDescriptor& inAll,
                                                                         uint32_t inSlot, float inValue) const
{
    using VodizivUdo::RuleSupport::ItemCount;
    using VodizivUdo::RuleSupport::ItemIndex;
    using VodizivUdo::RuleSupport::ItemValue;
    constexpr std::string_view kAllSuffix = "AllRateSynced";
    if (!EndsWith(inAll.mName, kAllSuffix))
        return {};
    // The stem keeps everything before the suffix, separator included: "A_AllRateSynced" gives
    // "A_RateSynced" and "A_RateSyncedType".
    const std::string stem = inAll.mName.substr(0, inAll.mName.size() - kAllSuffix.size());
    const auto rateId = GetParamIdFromName(stem + "RateSynced", inSlot);
    const auto typeId = GetParamIdFromName(stem + "RateSyncedType", inSlot);
    const VodizivUdo::ParamDescriptor* rate = rateId ? GetSlotParamDescriptor(*rateId) : nullptr;
    const VodizivUdo::ParamDescriptor* type = typeId ? GetSlotParamDescriptor(*typeId) : nullptr;
    if (rate == nullptr || type == nullptr)
        return {};
    const uint32_t steps = ItemCount(inAll);
    const auto step = SyncedRateOfStep(ItemIndex(inValue, steps), steps);
    // The list must hold exactly three steps for each rate, one per type: 8 rates need 24 steps.
    // If the counts disagree nothing is linked, since a step could then not be mapped to a rate
    // and a type.
    if (!step || ItemCount(*rate) * 3 != steps || ItemCount(*type) != 3)
        return {};
    return {{*rateId, ItemValue(step->mRate, ItemCount(*rate))}, {*typeId, ItemValue(step->mType, 3)}};
}

} // namespace Corvane::Lumo
