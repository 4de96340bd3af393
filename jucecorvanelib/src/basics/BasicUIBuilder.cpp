#include "jucecorvanelib/src/basics/BasicUIBuilder.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Preset/BasicPresetManager.h"
#include "jucecorvanelib/src/basics/BasicParameterController.h"

#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

BasicUIBuilder::BasicUIBuilder(SmartComponent* inViewComponent, int32_t inSlotIndex)
    : UIBuilder(inViewComponent, inSlotIndex)
{
}

BasicUIBuilder::~BasicUIBuilder()
{
    BasicPresetManager::Release();
    BasicMidiAssignmentManager::Release();
}

std::unique_ptr<DeclarativeUI::IParameterController>
BasicUIBuilder::CreateParameterController(uint32_t inParamId, SmartComponent* /*inComponent*/,
                                          DeclarativeUI::IViewControlled* inListener)
{
    return std::make_unique<BasicParameterController>(inParamId, inListener);
}

void BasicUIBuilder::ReassignParameter(DeclarativeUI::IParameterController& ioController, uint32_t inParamId)
{
    if (auto* controller = dynamic_cast<BasicParameterController*>(&ioController))
        controller->Rebind(inParamId);
}

std::string BasicUIBuilder::DescribeParameters() const
{
    std::string lines;
    BasicParametersDescriptors& table = *BasicParametersDescriptors::GetInstance();
    for (uint32_t id = 0; id < table.mDescriptors.size(); ++id)
    {
        const BasicParameterDescriptor& entry = table.Get(id);
        std::ostringstream line;
        line << std::left << "Param: " << std::setw(20) << entry.name << " - Id:" << std::setw(6) << id
             << " - Val: " << std::setw(6) << entry.value;
        lines += line.str() + "\n";
    }
    return lines;
}

void BasicUIBuilder::DumpParameters() const
{
    std::istringstream lines(DescribeParameters());
    std::string line;
    while (std::getline(lines, line))
        CLOG("gui", 2, line);
}

int32_t BasicUIBuilder::GetParamIdxFromName(const std::string& /*inContext*/, const std::string& inName, bool& ioFound)
{
    for (const auto& [id, entry] : BasicParametersDescriptors::GetInstance()->mDescriptors)
        if (entry.name == inName)
        {
            ioFound = true;
            return int32_t(id);
        }
    if (inName.empty())
        return 0;
    CLOG_ERROR("gui", "Param not found: ", inName);
    throw CException("Param not found: " + inName, __FILE__, __LINE__);
}

IPresetManager* BasicUIBuilder::GetPresetManager() const
{
    return BasicPresetManager::GetInstance();
}

IMidiAssignmentManager* BasicUIBuilder::GetMidiAssignmentManager() const
{
    return BasicMidiAssignmentManager::GetInstance();
}

} // namespace Corvane::JuceCorvaneLib
