#pragma once
// BasicUIBuilder: the view builder of tools that run without a plug-in controller (the widget
// editor's own view). Widgets bind to the process-wide BasicParametersDescriptors through
// BasicParameterController; the preset and MIDI-assignment managers are the library's stand-alone
// ones, released when the builder goes.
// Threads: the message thread.

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

class BasicUIBuilder : public UIBuilder
{
public:
    BasicUIBuilder(SmartComponent* inViewComponent, int32_t inSlotIndex);
    ~BasicUIBuilder() override;

    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParameterController(uint32_t inParamId, SmartComponent* inComponent, DeclarativeUI::IViewControlled* inListener) override;
    void ReassignParameter(DeclarativeUI::IParameterController& ioController, uint32_t inParamId) override;
    // One log line per parameter: name, id and value in padded columns.
    std::string DescribeParameters() const override;
    void DumpParameters() const;
    // The first parameter of that name; the empty name gives 0; any other throws CException
    // "Param not found: <name>".
    int32_t GetParamIdxFromName(const std::string& inContext, const std::string& inName, bool& ioFound) override;
    IPresetManager* GetPresetManager() const override;
    IMidiAssignmentManager* GetMidiAssignmentManager() const override;
};

} // namespace Corvane::JuceCorvaneLib
