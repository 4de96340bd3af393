// The rows of the element factory: the shared elements here, then each widget family's own rows.
// Widgets that build their own content from the element's children clear the build-children flag.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/dialogs/BrowserComboboxMessagePopup.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/actions/Expression.h"
#include "jucecorvanelib/src/actions/FilePathFormatter.h"
#include "jucecorvanelib/src/actions/ModulationManager.h"
#include "jucecorvanelib/src/actions/SignalDispatcher.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"
#include "jucecorvanelib/src/widgets/Glower.h"
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"
#include "jucecorvanelib/src/widgets/Shadower.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

template <class T>
SmartComponent* Plain(const ElementContext& inContext)
{
    return new T(inContext.mTitle);
}
// The builder keeps the view's missing-sample popup for the controller.
SmartComponent* CreateSampleMissingPopup(const ElementContext& inContext)
{
    auto* popup = SampleMissingPopup::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    inContext.mBuilder.SetSampleMissingPopup(popup);
    return popup;
}
} // namespace

std::vector<ElementRow> BuiltInElementRows()
{
    std::vector<ElementRow> rows = {
        // Smart components.
        {"smartcomponent", &Plain<SmartComponent>},
        {"label", &Plain<SmartComponent>},
        {"tuto_title", &Plain<SmartComponent>},
        {"smartcomponentover", &Plain<DeclarativeUI::SmartComponentOver>},
        {"smartcomponentmousegroup", &Plain<DeclarativeUI::SmartComponentMouseGroup>},
        {"dropcomponentmousegroup", &Plain<DeclarativeUI::DropComponentMouseGroup>},
        // Decorating elements.
        {"custom-shaped-component", &CreateFromXml<CustomShapedComponent>},
        {"glower", &CreateFromXml<Glower>},
        {"shadower", &CreateFromXml<Shadower>},
        {"highlightcontainer", &CreateFromXml<HighlightContainer>},
        {"highlight_overlay", &CreateFromXml<HighlightOverlay>},
        // Dialogs and popups.
        {"dialog", &CreateFromXml<CorvaneDialog>},
        {"okcanceldialog", &CreateFromXml<OkCancelDialog>},
        {"sample-missing-popup", &CreateSampleMissingPopup},
        {"message-popup", &Plain<MessagePopup>},
        {"text-input-popup", &Plain<TextInputPopup>},
        {"progressbar-popup", &Plain<ProgressBarPopup>},
        {"combobox-popup", &Plain<BrowserComboboxMessagePopup>},
    };
    for (auto* family : {&TextControlElementRows, &ButtonElementRows, &SliderElementRows, &EnvelopeElementRows,
                         &PresetElementRows, &CableElementRows, &KeyboardElementRows, &CreatorElementRows,
                         &MeterCompanionElementRows,
                         &ModulationElementRows, &LayoutElementRows,
                         &PresetMultiLoaderElementRows, &BrowserElementRows, &CurveElementRows,
                         &PatternElementRows, &PianoRollElementRows,
                         &ListAndMeterElementRows, &ResizerElementRows, &SmallWidgetElementRows,
                         &TutorialElementRows, &MidiElementRows, &BlockElementRows, &MultiColumnBrowserElementRows,
                         &SampleElementRows, &SampleBrowserElementRows, &SoundStoreElementRows})
    {
        const std::vector<ElementRow> familyRows = family();
        rows.insert(rows.end(), familyRows.begin(), familyRows.end());
    }
    return rows;
}

std::vector<ActionRow> BuiltInActionRows()
{
    std::vector<ActionRow> rows = {
        {"expression", &CreateActionFromXml<Expression>},
        {"file-path-formatter", &CreateActionFromXml<FilePathFormatter>},
        {"tabbed_group", &CreateActionFromXml<TabbedGroup>},
        {"signal_dispatcher", &CreateActionFromXml<SignalDispatcher>},
        {"modulationmanager", &CreateActionFromXml<ModulationManager>},
    };
    for (auto* family : {&CreatorActionRows, &PresetActionRows, &LayoutActionRows, &TutorialActionRows, &BlockActionRows})
    {
        const std::vector<ActionRow> familyRows = family();
        rows.insert(rows.end(), familyRows.begin(), familyRows.end());
    }
    return rows;
}

} // namespace Corvane::JuceCorvaneLib
