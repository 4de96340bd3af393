#pragma once
// ClusterFilterScreen ("filterscreen_cluster"): one to five second-order filters of one kind spread
// around the cutoff ("NbFilters", "Spread"): peaks of 9 or 18 dB, band-passes, notches, or a
// low-pass and high-pass pair pulled apart ("Mode", as kModeNames). Each kind has its own dB scale and
// Q range (along the resonance's position, curve 5). Without a "Mode" parameter the slot "SetMode"
// takes a mode's name.
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class ClusterFilterScreen : public IFilterScreen
{
public:
    static constexpr std::array<const char*, 7> kModeNames = {"ePeak9",  "ePeak18", "eBP12",   "eBP24",
                                                              "eLPHP12", "eLPHP24", "eNotch24"};

    static ClusterFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    using IFilterScreen::IFilterScreen;

    int32_t GetMode() const { return mMode; }
    int32_t GetFilterCount() const { return mCount; }
    // The centre of filter j of n at the spread around the cutoff, held to 20 .. 20000 Hz.
    static float Centre(float inCutoff, int32_t inCount, int32_t inFilter, float inSpread);

protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;

private:
    int32_t mMode = 6;
    float mSpread = 0.0f;
    int32_t mCount = 1;
};

} // namespace Corvane::JuceCorvaneLib
