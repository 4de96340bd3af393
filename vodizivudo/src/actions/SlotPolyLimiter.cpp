/*
 * Caps the voices a slot's engine may play by computing substitute values for the polyphony and
 * unison parameters, while the user's own values stay as they are. Create parses the settings of
 * the instruments once; SetInstrument then picks one entry, attaches the rule to the parameters it
 * names, writes the fixed values and makes the first limiting pass. Later changes arrive in
 * OnParamChanged, which recomputes through ApplyLimit, stores the results in the forced fields and
 * asks the host to resend those that moved. Limits are compared as voice counts and then turned
 * back into normalized positions in the parameter's item list.
 */
#include "vodizivudo/src/actions/SlotPolyLimiter.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace RuleSupport;

// These numbers only select a reserved parameter: SetInstrument hands them to the host together
// with the slot and skips the write when the host returns no id.
constexpr uint32_t kReservedPolyLimiter = 16;
constexpr uint32_t kReservedPolyBudget = 17;
constexpr uint32_t kReservedPolyMaxCpu = 18;

std::string Lower(std::string inText)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    std::transform(inText.begin(), inText.end(), inText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return inText;
}

std::string ResolvedOrEmpty(const Node& inNode, const char* inName, const JuceCorvaneLib::SShared& inShared)
{
    // An absent attribute becomes an empty name, which Resolve and ResolveSwitch treat as "this
    // instrument has no such parameter".
    return FindResolved(inNode, inName, inShared).value_or(std::string());
}

// The attribute, or its "_single" / "_multi" pair, as the values of both configurations.
template <typename T>
std::array<T, 2> PairedNumber(const Node& inNode, const std::string& inName, const JuceCorvaneLib::SShared& inShared,
                              const std::string& inInstrument, T inMax, bool inRequired)
{
    const std::string single = inName + "_single";
    const std::string multi = inName + "_multi";
    const bool hasSingle = inNode.first_attribute(single.c_str()) != nullptr;
    const bool hasMulti = inNode.first_attribute(multi.c_str()) != nullptr;
    // Half a pair is an error rather than a fallback: with only "budget_single" present, the
    // message asks for "budget_multi".
    if (hasSingle != hasMulti)
        throw CException("PolyLimiter: " + inInstrument + ": " + (hasSingle ? multi : single) + " required if you have " +
                             (hasSingle ? single : multi),
                         __FILE__, __LINE__);
    const auto& constants = inShared.mDoubleConstants;
    if (hasSingle)
        return {XMLUtils::GetRequiredBoundedAttribute<T>(single, &inNode, nullptr, constants, inMax, ""),
                XMLUtils::GetRequiredBoundedAttribute<T>(multi, &inNode, nullptr, constants, inMax, "")};
    // An optional attribute that is absent gives 0 for both configurations. SetInstrument and
    // ApplyLimit test for values above 0, so 0 means no limit, no budget write and no CPU write.
    const T value = inRequired ? XMLUtils::GetRequiredBoundedAttribute<T>(inName, &inNode, nullptr, constants, inMax, "")
                               : XMLUtils::GetBoundedAttribute<T>(inName, &inNode, nullptr, T(0), constants, inMax);
    return {value, value};
}

// Index among the list from its end: the first entry at most the voices (0 when none).
size_t HighestAtMost(const std::vector<int32_t>& inList, int32_t inVoices)
{
    // The list is expected in ascending order, so the first hit from the end is the largest count
    // that fits. With {1, 2, 4, 8} and 5 voices the result is index 2. Index 0 also comes back
    // when nothing fits, so the entry there can exceed the voices asked for.
    for (size_t i = inList.size(); i-- > 0;)
        if (inList[i] <= inVoices)
            return i;
    return 0;
}

// Turns a list index into the normalized value of that item: index 2 of 4 items gives 2 / 3, about
// 0.667. A list of one item gives 0, which avoids dividing by zero.
float IndexValue(size_t inIndex, size_t inCount)
{
    return inCount <= 1 ? 0.0f : float(inIndex) / float(inCount - 1);
}

// An exact comparison without tolerance: the smallest change counts, and a NaN on either side
// counts as no difference.
bool Differs(float inA, float inB)
{
    return inA < inB || inA > inB;
}
} // namespace

// Builds the rule from its XML element without attaching it to a parameter; that waits for
// SetInstrument, when the instrument in the slot is known. A wrong element throws, and the
// half-built rule is released by its unique_ptr.
std::unique_ptr<SlotPolyLimiter> SlotPolyLimiter::Create(const RuleCreation& inCreation)
{
    const Node& node = inCreation.mNode;
    const JuceCorvaneLib::SShared& shared = inCreation.mShared;
    const uint32_t slot = XMLUtils::GetBoundedAttribute<uint32_t>("slot_id", &node, nullptr, inCreation.mSlot,
                                                                  shared.mDoubleConstants,
                                                                  std::numeric_limits<uint32_t>::max());
    std::unique_ptr<SlotPolyLimiter> rule(new SlotPolyLimiter(inCreation.mHost, slot));
    for (const Node* instrument = node.first_node("instrument"); instrument != nullptr;
         instrument = instrument->next_sibling("instrument"))
    {
        const std::string name = RequiredResolved(*instrument, "name", shared);
        const JuceCorvaneLib::InstrumentId id = JuceCorvaneLib::GetInstrumentIdFromName(name);
        if (id == 0)
            throw CException("poly_limiter: Unknown instrument \"" + name + "\".", __FILE__, __LINE__);
        Configuration base;
        base.mPolyParam = ResolvedOrEmpty(*instrument, "poly_param", shared);
        base.mSwitchParam = ResolvedOrEmpty(*instrument, "poly_on_param", shared);
        // "poly_on_param" wins when both switch attributes are present. Only when it is missing is
        // "poly_off_param" read, and mOffSwitch then records that a high value means polyphony is
        // off.
        if (base.mSwitchParam.empty())
        {
            base.mSwitchParam = ResolvedOrEmpty(*instrument, "poly_off_param", shared);
            base.mOffSwitch = !base.mSwitchParam.empty();
        }
        base.mUnisonParam = ResolvedOrEmpty(*instrument, "unison_param", shared);
        base.mUnisonOnParam = ResolvedOrEmpty(*instrument, "unison_on_param", shared);
        base.mOutputParam = ResolvedOrEmpty(*instrument, "output_poly_param", shared);
        const auto voices = PairedNumber<int32_t>(*instrument, "max_voices", shared, name, 2147483647, false);
        const auto budget = PairedNumber<int32_t>(*instrument, "budget", shared, name, 2147483647, false);
        const auto cpu = PairedNumber<float>(*instrument, "max_allowed_cpu", shared, name,
                                             std::numeric_limits<float>::max(), false);
        // Both configurations start from the same parameter names and differ only in the numbers
        // filled in below.
        ConfigurationPair pair{base, base};
        for (size_t k = 0; k < 2; ++k)
        {
            pair[k].mVoiceLimit = voices[k];
            pair[k].mBudget = budget[k];
            pair[k].mMaxCpu = cpu[k];
        }
        for (const Node* param = instrument->first_node("param"); param != nullptr;
             param = param->next_sibling("param"))
        {
            const std::string paramName = RequiredResolved(*param, "name", shared);
            const auto value = PairedNumber<float>(*param, "scaled_value", shared, name,
                                                   std::numeric_limits<float>::max(), true);
            pair[0].mFixedParams.emplace_back(paramName, value[0]);
            pair[1].mFixedParams.emplace_back(paramName, value[1]);
        }
        // Keyed by instrument id, so a second element for the same instrument replaces the first.
        rule->mInstruments[id] = std::move(pair);
    }
    rule->mActionId = inCreation.mHost.TakeNextActionId();
    // The display parameter is slot 0's, written and never watched.
    const std::string display = ResolvedOrEmpty(node, "poly_display_param", shared);
    // Resolve builds ids from mSlot, so the slot is set to 0 for this one call and restored before
    // the rule is used.
    const uint32_t slotBefore = rule->mSlot;
    rule->mSlot = 0;
    rule->Resolve(rule->mDisplay, display, false);
    rule->mSlot = slotBefore;
    return rule;
}

SlotPolyLimiter::~SlotPolyLimiter()
{
    DetachAll();
}

// Lets the limiter compare items as voices whatever their labels say. The mono and legato test
// runs first, so "Mono 2" counts as 1. "8 voices" gives 8 from its first run of digits. A label
// without digits gives its processor value plus 1, or its index plus 1 when the list has no value
// there. Without an item list the result is empty, and callers check for that before indexing.
std::vector<int32_t> SlotPolyLimiter::VoiceCounts(const ParamDescriptor& inDescriptor)
{
    std::vector<int32_t> voices;
    if (inDescriptor.mItemList == nullptr)
        return voices;
    const std::vector<std::string>& texts = inDescriptor.mItemList->mTexts;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const std::string lower = Lower(texts[i]);
        if (lower.find("mono") != std::string::npos || lower.find("legato") != std::string::npos)
        {
            voices.push_back(1);
            continue;
        }
        const size_t digit = texts[i].find_first_of("0123456789");
        if (digit != std::string::npos)
            voices.push_back(std::atoi(texts[i].c_str() + digit));
        else
        {
            const auto& values = inDescriptor.mItemList->mProcessorValues;
            voices.push_back((i < values.size() ? values[i] : int32_t(i)) + 1);
        }
    }
    return voices;
}

void SlotPolyLimiter::Resolve(Limited& outParam, const std::string& inName, bool inAttach)
{
    outParam.mFound = false;
    outParam.mVoices.clear();
    if (inName.empty())
        return;
    const int32_t instrument = mHost.GetRuleSlotInstrument(mSlot);
    const auto index = InstrumentParamDescArray::GetInstance()->FindParamIndexByName(uint32_t(instrument), inName);
    if (!index)
        return;
    // The index counts within one instrument; adding the slot's multiple of kParamIdSlotFactor
    // makes it the id the host uses for that slot.
    outParam.mId = *index + mSlot * kParamIdSlotFactor;
    outParam.mFound = true;
    if (inAttach)
        mHost.AttachParamAction(outParam.mId, this);
    const ParamDescriptor& descriptor = mHost.GetParamDescOrDefault(outParam.mId);
    if (!IsDiscrete(descriptor))
    {
        CLOG("parameters", 4, "PolyLimiter : parameter ", inName, " in slot ", mSlot, " should be discrete");
        outParam.mFound = false;
        return;
    }
    outParam.mVoices = VoiceCounts(descriptor);
}

// Looks up an on/off parameter the way Resolve does, but without the discrete check or a voice
// table, since its readers only compare the value with 0.5.
void SlotPolyLimiter::ResolveSwitch(Limited& outParam, const std::string& inName)
{
    outParam.mFound = false;
    if (inName.empty())
        return;
    const int32_t instrument = mHost.GetRuleSlotInstrument(mSlot);
    const auto index = InstrumentParamDescArray::GetInstance()->FindParamIndexByName(uint32_t(instrument), inName);
    if (!index)
        return;
    outParam.mId = *index + mSlot * kParamIdSlotFactor;
    outParam.mFound = true;
    mHost.AttachParamAction(outParam.mId, this);
}

// Clears the found flags as well as the listeners, so the forced value getters stop answering for
// the previous instrument's parameters. mDisplay is left out because it is never attached and
// stays valid across instrument changes.
void SlotPolyLimiter::DetachAll()
{
    for (Limited* param : {&mPoly, &mSwitch, &mUnison, &mUnisonOn, &mOutput})
    {
        if (param->mFound)
            if (IParamListenerHost* host = GetRegisteredParameter(param->mId))
                host->RemoveListener(param->mId, this);
        param->mFound = false;
    }
}

// Reads the host's current value, which is the user's setting and not the forced one kept in this
// rule.
float SlotPolyLimiter::ValueOf(uint32_t inParamId) const
{
    return FloatOf(mHost.GetParamCurrentValue(inParamId));
}

// The write carries the rule's own action id, which OnParamChanged uses to ignore the echo.
void SlotPolyLimiter::Write(uint32_t inParamId, float inValue)
{
    mHost.SetParamValueWithSource(mActionId, inParamId, ParamValue(inValue));
}

void SlotPolyLimiter::Reapply(uint32_t inParamId)
{
    mHost.ResendParamToEngine(inParamId);
}

// Moves the rule to another instrument. The old parameters are detached first, because the Resolve
// calls overwrite the ids needed for detaching. Id 0 means an empty slot and stops there, leaving
// nothing found and therefore nothing forced.
void SlotPolyLimiter::SetInstrument(int32_t inInstrumentId, bool inMulti)
{
    DetachAll();
    mCurrentInstrument = inInstrumentId;
    if (inInstrumentId == 0)
        return;
    const auto found = mInstruments.find(uint32_t(inInstrumentId));
    if (found != mInstruments.end())
    {
        const Configuration& configuration = found->second[inMulti ? 1 : 0];
        Resolve(mPoly, configuration.mPolyParam, true);
        Resolve(mUnison, configuration.mUnisonParam, true);
        ResolveSwitch(mSwitch, configuration.mSwitchParam);
        // UpdateDisplay reads mOffSwitch only when a switch was found, so an older value left here
        // has no effect for an instrument without one.
        if (!configuration.mSwitchParam.empty())
            mOffSwitch = configuration.mOffSwitch;
        ResolveSwitch(mUnisonOn, configuration.mUnisonOnParam);
        Resolve(mOutput, configuration.mOutputParam, true);
        mVoiceLimit = configuration.mVoiceLimit;
        const int32_t instrument = mHost.GetRuleSlotInstrument(mSlot);
        for (const auto& [name, value] : configuration.mFixedParams)
        {
            const auto index = InstrumentParamDescArray::GetInstance()->FindParamIndexByName(uint32_t(instrument), name);
            if (!index)
                continue;
            const uint32_t id = *index + mSlot * kParamIdSlotFactor;
            const ParamDescriptor& descriptor = mHost.GetParamDescOrDefault(id);
            const uint32_t items = ItemCount(descriptor);
            // For a discrete parameter the configured value is an item index, cut to a whole
            // number: 3.7 with 5 items becomes 3 / 4 = 0.75. A single item gives 0 to avoid
            // dividing by zero. Other parameters go through their own mapping.
            const float normalized = items > 0 ? (items == 1 ? 0.0f : std::trunc(value) / float(items - 1))
                                               : PlainToNormalized(descriptor.mMapping, value);
            Write(id, normalized);
        }
        // The reserved parameter takes thousandths, so a budget of 500 is written as 0.5.
        if (configuration.mBudget > 0)
            if (const auto budget = mHost.GetReservedRuleParamId(kReservedPolyBudget, mSlot))
                Write(*budget, float(configuration.mBudget) * 0.001f);
        // The ceiling is a percentage, clamped to 0 to 100 before scaling: 40 is written as 0.4
        // and 250 as 1.
        if (configuration.mMaxCpu > 0.0f)
            if (const auto cpu = mHost.GetReservedRuleParamId(kReservedPolyMaxCpu, mSlot))
                Write(*cpu, std::max(0.0f, std::min(configuration.mMaxCpu, 100.0f)) * 0.01f);
    }
    if (mPoly.mFound)
    {
        // No normalized value equals -1, so the comparison in ApplyLimit sees a change and resends
        // the polyphony even if the new instrument ends up at the same value as the last one.
        mForcedPoly = -1.0f;
        ApplyLimit();
        return;
    }
    // Without a polyphony parameter there is nothing to force, so the limit itself goes to the
    // engine, scaled by 1 / 512: 16 voices become 0.03125.
    if (const auto limiter = mHost.GetReservedRuleParamId(kReservedPolyLimiter, mSlot))
        Write(*limiter, float(mVoiceLimit) * 0.001953125f);
    // This is a voice count and not a normalized value. The getters do not expose it, because they
    // report mForcedPoly only while mPoly is found.
    mForcedPoly = float(mVoiceLimit);
    if (!mOutput.mFound)
        UpdateDisplay(mVoiceLimit);
}

// Works out the unison first, since the voices one note takes decide how many notes fit, and then
// the polyphony. Both start from the user's values on each pass, so raising the limit or lowering
// the unison gives the user's setting back.
void SlotPolyLimiter::ApplyLimit()
{
    if (!mPoly.mFound || mPoly.mVoices.empty())
        return;
    const float userPoly = ValueOf(mPoly.mId);
    const int32_t requested = mPoly.mVoices[ItemIndex(userPoly, uint32_t(mPoly.mVoices.size()))];
    // An instrument without a unison switch counts as having unison on, so its unison count still
    // enters the calculation.
    bool unisonOn = true;
    if (mUnisonOn.mFound)
        unisonOn = ValueOf(mUnisonOn.mId) >= 0.5f;
    // Voices used by one note; it stays 1 when there is no unison or it is switched off.
    int32_t stack = 1;
    if (mUnison.mFound && !mUnison.mVoices.empty())
    {
        const float keptOn = mForcedUnisonOn;
        const float keptUnison = mForcedUnison;
        mForcedUnisonOn = unisonOn ? 1.0f : 0.0f;
        mForcedUnison = ValueOf(mUnison.mId);
        if (unisonOn)
            stack = mUnison.mVoices[ItemIndex(mForcedUnison, uint32_t(mUnison.mVoices.size()))];
        if (unisonOn && mVoiceLimit > 0 && mVoiceLimit < stack)
        {
            // When even the first unison item exceeds the limit, only switching unison off can
            // help, and that needs a switch parameter. Otherwise the largest item that fits is
            // forced: with {1, 2, 4, 8} and a limit of 4, a user setting of 8 becomes index 2,
            // about 0.667.
            if (mUnison.mVoices.front() > mVoiceLimit && mUnisonOn.mFound)
            {
                mForcedUnisonOn = 0.0f;
                stack = 1;
            }
            else
                mForcedUnison = IndexValue(HighestAtMost(mUnison.mVoices, mVoiceLimit), mUnison.mVoices.size());
        }
        if (Differs(mForcedUnison, keptUnison))
            Reapply(mUnison.mId);
        if (mUnisonOn.mFound && Differs(mForcedUnisonOn, keptOn))
            Reapply(mUnisonOn.mId);
    }
    const float previous = mForcedPoly;
    float forced = userPoly;
    int32_t effective = requested;
    if (mVoiceLimit > 0 && stack < mVoiceLimit)
    {
        // Integer division gives the whole notes that fit. With a limit of 16 and 3 voices per
        // note that is 5; a request of 8 from {1, 2, 4, 8} is then forced to 4, using 12 voices. A
        // request of 4 or less would pass unchanged.
        const int32_t perStack = mVoiceLimit / stack;
        if (requested > perStack)
        {
            const size_t index = perStack < 2 ? 0 : HighestAtMost(mPoly.mVoices, perStack);
            forced = IndexValue(index, mPoly.mVoices.size());
            effective = mPoly.mVoices[index];
        }
    }
    else if (mVoiceLimit > 0 && requested >= 2)
    {
        forced = 0.0f;
        effective = mPoly.mVoices.front();
    }
    // Stored before the resend, so a GetForcedValue call made during it gets the new value. If the
    // user moves from 8 to 16 while the forced value stays at 4, nothing is resent.
    mForcedPoly = forced;
    if (Differs(forced, previous))
        Reapply(mPoly.mId);
    if (!mOutput.mFound)
        UpdateDisplay(effective);
}

void SlotPolyLimiter::UpdateDisplay(int32_t inVoices)
{
    if (!mDisplay.mFound || mDisplay.mVoices.empty())
        return;
    if (mSwitch.mFound)
    {
        const ParamValue value = mHost.GetParamCurrentValue(mSwitch.mId);
        const bool on = value.IsFloat() && value.GetFloat() >= 0.5f;
        // True when polyphony is off for either kind of switch: an "on" switch that is low, or an
        // "off" switch that is high. The display then shows one voice whatever count was passed
        // in.
        if (on == mOffSwitch)
            inVoices = 1;
    }
    // The display has its own item list, so the count is rounded down to an item it can show: 6
    // voices in {1, 2, 4, 8} shows 4.
    const float shown = IndexValue(HighestAtMost(mDisplay.mVoices, inVoices), mDisplay.mVoices.size());
    if (Differs(shown, mHost.GetParamValue(mDisplay.mId)))
        Write(mDisplay.mId, shown);
}

void SlotPolyLimiter::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    // Without this check the fixed values written by SetInstrument to a watched parameter would
    // start another limiting pass.
    if (uint32_t(inSource) == mActionId)
        return;
    // The output parameter reports the polyphony to show, so it refreshes the display and never
    // takes part in limiting. While it is found, ApplyLimit and SetInstrument leave the display to
    // it.
    if (mOutput.mFound && inParamId == mOutput.mId)
    {
        if (!mOutput.mVoices.empty())
            UpdateDisplay(mOutput.mVoices[ItemIndex(FloatOf(inValue), uint32_t(mOutput.mVoices.size()))]);
        return;
    }
    ApplyLimit();
}

// An empty result means this rule has no say over the parameter. A watched one returns a value
// even when the limit changed nothing, in which case it equals the user's.
std::optional<float> SlotPolyLimiter::GetForcedValue(uint32_t inParamId) const
{
    if (mPoly.mFound && inParamId == mPoly.mId)
        return mForcedPoly;
    if (mUnison.mFound && inParamId == mUnison.mId)
        return mForcedUnison;
    if (mUnisonOn.mFound && inParamId == mUnisonOn.mId)
        return mForcedUnisonOn;
    return std::nullopt;
}

std::vector<std::pair<uint32_t, float>> SlotPolyLimiter::GetForcedValues() const
{
    std::vector<std::pair<uint32_t, float>> values;
    if (mPoly.mFound)
        values.emplace_back(mPoly.mId, mForcedPoly);
    if (mUnison.mFound)
        values.emplace_back(mUnison.mId, mForcedUnison);
    if (mUnisonOn.mFound)
        values.emplace_back(mUnisonOn.mId, mForcedUnisonOn);
    return values;
}

} // namespace Corvane::VodizivUdo
