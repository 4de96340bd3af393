// The element factory's rows of the MIDI assignment views: they read the builder's MIDI
// configurations, which the list, its row editors and the toolbar edit.

#include "jucecorvanelib/src/Midi/ui/CorvaneToolbarMidiConfig.h"
#include "jucecorvanelib/src/Midi/ui/MidiAssignmentResultList.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
IMidiAssignmentManager& RequiredMidiManager(const ElementContext& inContext)
{
    IMidiAssignmentManager* manager = inContext.mBuilder.GetMidiAssignmentManager();
    if (manager == nullptr)
        throw std::runtime_error("The MIDI assignment manager hasn't been created yet");
    return *manager;
}

DeclarativeUI::SmartComponent* CreateAssignmentList(const ElementContext& inContext)
{
    return MidiAssignmentResultList::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                            inContext.mBuilder.GetPresetManager(), RequiredMidiManager(inContext));
}

DeclarativeUI::SmartComponent* CreateConfigToolbar(const ElementContext& inContext)
{
    return CorvaneToolbarMidiConfig::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                            RequiredMidiManager(inContext));
}
} // namespace

std::vector<ElementRow> MidiElementRows()
{
    return {
        {"midiassignmentresultlistheader", &CreateFromXml<MidiAssignmentResultListHeader>},
        {"midiassignmentresultlist", &CreateAssignmentList},
        {"toolbar_midiconfig", &CreateConfigToolbar},
    };
}

} // namespace Corvane::JuceCorvaneLib
