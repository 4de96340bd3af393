#pragma once
// "poly_limiter": keeps the voices a slot's engine plays within the limit of the instrument it
// holds. Per instrument (and per one-part or two-part preset) the element names the polyphony,
// unison and switch parameters, a voice limit, a budget, a CPU ceiling and fixed values. The
// rule never changes the user's values: it computes the values the engine may use (forced
// values), which the controller sends instead, and writes its own value back to a parameter
// whose forced value changed so that the controller forwards it again. Slot 0 holds the
// instrument itself in this product, so its polyphony may be a host parameter.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamRuleHost.h"
#include "vodizivudo/src/actions/PolyLimiter.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class SlotPolyLimiter : public PolyLimiter
{
public:
    struct Configuration
    {
        std::string mPolyParam;
        std::string mSwitchParam;
        bool mOffSwitch = false;
        std::string mUnisonParam;
        std::string mUnisonOnParam;
        std::string mOutputParam;
        int32_t mVoiceLimit = 0;
        int32_t mBudget = 0;
        float mMaxCpu = 0.0f;
        std::vector<std::pair<std::string, float>> mFixedParams;
    };
    // Index 0 single, 1 multi.
    using ConfigurationPair = std::array<Configuration, 2>;

    // Errors throw CException.
    static std::unique_ptr<SlotPolyLimiter> Create(const RuleCreation& inCreation);
    ~SlotPolyLimiter() override;

    void SetInstrument(int32_t inInstrumentId, bool inMulti) override;
    std::optional<float> GetForcedValue(uint32_t inParamId) const override;
    std::vector<std::pair<uint32_t, float>> GetForcedValues() const override;
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    // Voices of each item: 1 for "mono" or "legato", else the number in the text, else the
    // item's index + 1.
    static std::vector<int32_t> VoiceCounts(const ParamDescriptor& inDescriptor);
    uint32_t GetSlot() const { return mSlot; }
    int32_t GetVoiceLimit() const { return mVoiceLimit; }

private:
    struct Limited
    {
        uint32_t mId = 0;
        bool mFound = false;
        std::vector<int32_t> mVoices;
    };
    SlotPolyLimiter(IParamRuleHost& inHost, uint32_t inSlot) : mHost(inHost), mSlot(inSlot) {}
    void Resolve(Limited& outParam, const std::string& inName, bool inAttach);
    void ResolveSwitch(Limited& outParam, const std::string& inName);
    void DetachAll();
    void ApplyLimit();
    void UpdateDisplay(int32_t inVoices);
    void Reapply(uint32_t inParamId);
    void Write(uint32_t inParamId, float inValue);
    float ValueOf(uint32_t inParamId) const;

    IParamRuleHost& mHost;
    uint32_t mSlot;
    Limited mDisplay;
    std::map<uint32_t, ConfigurationPair> mInstruments;
    int32_t mCurrentInstrument = 0;
    Limited mPoly;
    Limited mSwitch;
    bool mOffSwitch = false;
    Limited mUnison;
    Limited mUnisonOn;
    Limited mOutput;
    float mForcedPoly = 0.0f;
    float mForcedUnison = 0.0f;
    float mForcedUnisonOn = 0.0f;
    int32_t mVoiceLimit = 0;
};

} // namespace Corvane::VodizivUdo
