#pragma once
// PhaserFilterScreen ("filterscreen_phaser"): the notches of a phaser, the dry signal mixed with a
// chain of all-pass stages cornered at the cutoff. Its own parameter "Order": step k draws
// 2k + 2 stages (k + 1 notches); without it the slot "SetOrder" gives the number of stages. A
// vertical drag steps the order, a horizontal one moves the cutoff.
// Threads: as IFilterScreen.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

class PhaserFilterScreen : public IFilterScreen
{
public:
    static PhaserFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);
    PhaserFilterScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams);

    int32_t GetOrder() const { return mOrder; }

protected:
    void ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues) override;
    void OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute) override;
    int32_t GetVerticalDragParamId() override { return IdAt(kBaseParamCount); }

private:
    int32_t mOrder = 0;
};

} // namespace Corvane::JuceCorvaneLib
