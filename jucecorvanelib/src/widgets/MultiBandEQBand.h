#pragma once
// One band of the multi-band equaliser: a low shelf, a high shelf or a peak bound to its own
// parameters ("Freq", "Gain", optional "Q", "Active" and "FreqControl", the parameter the display
// writes the frequency to; "Freq" when absent). It keeps its values in Hz, dB and Q through a
// value mapping per role (the parameter's own, or a built-in one), and its magnitude at each
// column frequency of the display; it tells its owner after every change of its response.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class EditGestureGroup;

// The conversion between a normalised value and a value of a band's role: a parameter's mapping
// (its plain values), or a built-in curve over a range.
struct BandValueMapping
{
    enum class Kind
    {
        Parameter,
        Linear,
        Exponential   // (e^(k n) - 1) / (e^k - 1), k = 6
    };
    Kind mKind = Kind::Linear;
    const DeclarativeUI::IParameterController* mController = nullptr;   // for Parameter
    float mMin = 0.0f;
    float mMax = 1.0f;

    static BandValueMapping OfParameter(const DeclarativeUI::IParameterController& inController);
    float ToValue(float inNormalised) const;
    // The value clamped to the range, as a normalised value (0..1).
    float ToNormalised(float inValue) const;
};

class MultiBandEQBand : public DeclarativeUI::IViewControlled
{
public:
    enum Type
    {
        LowShelf = 0,
        HiShelf = 1,
        Peak = 2
    };
    enum Role
    {
        Freq = 0,
        Gain,
        Q,
        Active,
        FreqControl,
        RoleCount
    };

    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnBandChanged(MultiBandEQBand& ioBand, int inIndex) = 0;
    };

    struct Settings
    {
        Type mType = Peak;
        int mIndex = 0;
        std::vector<uint32_t> mParamIds;
        std::vector<std::string> mTitles;
        bool mDefaultFreqMapping = false;
        bool mDefaultGainMapping = false;
        bool mDefaultQMapping = false;
    };

    // CException "[MultiBandEQ] Too many parameters for a band." above five parameters,
    // "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq." (or Gain) without one.
    MultiBandEQBand(Owner& inOwner, DeclarativeUI::SmartComponent* inComponent, const Settings& inSettings,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator);

    void ParameterValueChanged(int32_t inParamId) override;

    // The column frequencies the response is computed at.
    void SetColumnFrequencies(const std::vector<float>& inFrequencies);
    // |H| at each column frequency; tells the owner when asked.
    void ComputeResponse(bool inNotify);
    // Writes the frequency (to FreqControl) and the gain, clamped to their ranges, within the
    // gesture (the widget is not told back).
    void SetFrequencyAndGain(float inFrequency, float inGain, EditGestureGroup& ioGesture);
    // Moves Q by the normalised amount; nothing without a Q parameter.
    void AddToQ(float inDelta, EditGestureGroup& ioGesture);

    // |H| of a band of that type at frequency f (pure, single precision).
    static float Magnitude(Type inType, float inFrequency, float inCentre, float inGainDb, float inQ);

    Type GetType() const { return mType; }
    int GetIndex() const { return mIndex; }
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    float GetQ() const { return mQ; }
    bool IsActive() const { return mActive; }
    bool HasQ() const { return mRoles[Q] != -1; }
    const std::vector<float>& GetMagnitudes() const { return mMagnitudes; }
    int32_t GetRoleId(Role inRole) const { return mRoles[size_t(inRole)]; }
    const BandValueMapping& GetMapping(Role inRole) const;

private:
    void Write(Role inRole, float inNormalised, EditGestureGroup& ioGesture);

    Owner& mOwner;
    Type mType;
    int mIndex;
    std::array<int32_t, RoleCount> mRoles{-1, -1, -1, -1, -1};
    BandValueMapping mFrequencyMapping, mGainMapping, mQMapping;
    float mFrequency = 1.0f;
    float mGain = 0.0f;
    float mQ = 0.7f;
    bool mActive = true;
    std::vector<float> mColumnFrequencies;
    std::vector<float> mMagnitudes;
};

} // namespace Corvane::JuceCorvaneLib
