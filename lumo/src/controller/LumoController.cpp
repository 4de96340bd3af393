#include "lumo/src/controller/LumoController.h"

#include "basictools/CException.h"
#include "lumo/src/controller/SyncedRateSteps.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <string_view>

namespace Corvane::Lumo
{

LumoController::LumoController(std::unique_ptr<LumoSysexConvertor> inSysexConvertor)
    : mSysexConvertor(std::move(inSysexConvertor))
{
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
    BaseController::OnStandaloneHostEvent(inEvent, inPayload);
}

void LumoController::SetStandaloneHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener)
{
    const VodizivUdo::MessageLoopScope hold(GetMessageLoop());
    SetListener(inListener);
}

Steinberg::tresult LumoController::queryInterface(const Steinberg::TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IStandaloneHostConnection::iid, IStandaloneHostConnection)
    return BaseController::queryInterface(iid, obj);
}

std::vector<std::pair<uint32_t, float>> LumoController::GetLinkedParamValues(uint32_t inId, float inValue) const
{
    using VodizivUdo::RuleSupport::ItemCount;
    using VodizivUdo::RuleSupport::ItemIndex;
    using VodizivUdo::RuleSupport::ItemValue;
    constexpr std::string_view kAllSuffix = "AllRateSynced";
    if (IsLoadingPreset() || IsRestoringHostState())
        return {};
    const VodizivUdo::ParamDescriptor* all = GetSlotParamDescriptor(inId);
    if (all == nullptr || std::string_view(all->mName).size() <= kAllSuffix.size() ||
        std::string_view(all->mName).substr(all->mName.size() - kAllSuffix.size()) != kAllSuffix)
        return {};
    const std::string stem = all->mName.substr(0, all->mName.size() - kAllSuffix.size());
    const uint32_t slot = (inId & ~VodizivUdo::kInternalParamBit) / VodizivUdo::kParamIdSlotFactor;
    const auto rateId = GetParamIdFromName(stem + "RateSynced", slot);
    const auto typeId = GetParamIdFromName(stem + "RateSyncedType", slot);
    const VodizivUdo::ParamDescriptor* rate = rateId ? GetSlotParamDescriptor(*rateId) : nullptr;
    const VodizivUdo::ParamDescriptor* type = typeId ? GetSlotParamDescriptor(*typeId) : nullptr;
    if (rate == nullptr || type == nullptr)
        return {};
    const uint32_t steps = ItemCount(*all);
    const auto step = SyncedRateOfStep(ItemIndex(inValue, steps), steps);
    if (!step || ItemCount(*rate) * 3 != steps || ItemCount(*type) != 3)
        return {};
    return {{*rateId, ItemValue(step->mRate, ItemCount(*rate))}, {*typeId, ItemValue(step->mType, 3)}};
}

} // namespace Corvane::Lumo
