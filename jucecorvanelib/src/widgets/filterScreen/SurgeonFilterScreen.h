#pragma once
// SurgeonFilterScreen ("filterscreen_surgeon"): a very steep low-pass or high-pass at the cutoff, or a
// notch or band-pass whose edges lie a width below and above it ("Mode": eLP, eHP, eNotch, eBP). The
// width ("Width", in fiftieths of an octave per side: 5 .. 50 for the notch, 70 .. 200 for the band)
// is dragged vertically ("Width_Cont") in those two modes. Without a "Mode" parameter the slot
// "SetMode" takes a mode's name.
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class SurgeonFilterScreen : public IFilterScreen
{
public:
    static constexpr std::array<const char*, 4> kModeNames = {"eLP", "eHP", "eNotch", "eBP"};

    static SurgeonFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    using IFilterScreen::IFilterScreen;

    int32_t GetMode() const { return mMode; }
    float GetWidth() const { return mWidth; }

protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;
    int32_t GetVerticalDragParamId() override;

private:
    int32_t mMode = 0;
    float mWidth = 0.5f;
};

} // namespace Corvane::JuceCorvaneLib
