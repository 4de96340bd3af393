#pragma once
// DestinationEditorWithMatrix ("destination-editor-with-matrix"): the destination editor over a
// modulation matrix: the destinations whose amount for the hovered source is not 0.5, in
// destination order; the names may come from the "dest-names" parameter's value texts. With
// "allow-hiding-dests", the slot "HideDest" (destination, flag) leaves destinations out.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/DestinationEditor.h"
#include "jucecorvanelib/src/widgets/ModulationMatrixParamController.h"

namespace Corvane::JuceCorvaneLib
{

class DestinationEditorWithMatrix : public DestinationEditorBase, public ModulationMatrixParamController
{
public:
    static DestinationEditorWithMatrix* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared);
    DestinationEditorWithMatrix(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                DeclarativeUI::ParamListDescription inParams);

    std::vector<DestinationEntry> GetDestinationsOfSource(uint32_t inSource) override;
    int32_t GetSourceActivationParamId(uint32_t inSource) override
    {
        return ModulationMatrixParamController::GetSourceActivationParamId(inSource);
    }
    void ParameterValueChanged(int32_t inParamId) override { ModulationMatrixParamController::ParameterValueChanged(inParamId); }

    const std::vector<uint8_t>& GetHidden() const { return mHidden; }

private:
    std::vector<uint8_t> mHidden;
};

} // namespace Corvane::JuceCorvaneLib
