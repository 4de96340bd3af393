#pragma once
// MultiModeBiquadScreen ("filterscreen_multimode"): one to three cascaded second-order sections of
// a low-pass, high-pass, band-pass, notch or all-pass filter (the all-pass as its phase), or a
// first-order low-pass or high-pass. Its own parameters: "Type" (the mode, 0..16, as kModeNames),
// "Family" and "Slope" (step indexes that override the mode's until the next mode change). The Q is
// the resonance's position along 0.5 .. 15 (curve 5), or with "with-q" the resonance's value
// itself; with "slotModeOnly" the mode follows the "SetMode" slot (a mode name) instead of "Type".
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class MultiModeBiquadScreen : public IFilterScreen
{
public:
    static constexpr std::array<const char*, 17> kModeNames = {
        "eLP6",     "eLP12",    "eLP24",      "eLP36",      "eHP6",      "eHP12",
        "eHP24",    "eHP36",    "eBP12",      "eBP24",      "eBP36",     "eNotch12",
        "eNotch24", "eNotch36", "eAllPass12", "eAllPass24", "eAllPass36"};

    // CException "Unknown filter mode <name>" for a "mode" attribute of no mode.
    static MultiModeBiquadScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);
    MultiModeBiquadScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams, bool inWithQ,
                          bool inSlotModeOnly);

    // CException "Unknown filter mode <name>".
    void SetModeByName(const std::string& inName);
    int32_t GetMode() const { return mMode; }
    int32_t GetFamily() const { return mFamily; }
    int32_t GetSlope() const { return mSlope; }
    // The Q of the magnitude families.
    float GetQ() const;

protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;

private:
    void SetMode(int32_t inMode);
    float CurveQ() const;

    int32_t mMode = 1;
    int32_t mFamily = 0;
    int32_t mSlope = 0;
    bool mWithQ = false;
    bool mSlotModeOnly = false;
};

} // namespace Corvane::JuceCorvaneLib
