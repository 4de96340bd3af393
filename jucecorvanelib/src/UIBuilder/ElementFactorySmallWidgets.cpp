// The element factory's rows of the small widgets: the lamp, the live clock, the cursor, the
// velocity viewer, the confirmation button, the parameter label, the spinner, the
// rich-text layout, the dispersion panel.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/widgets/Cursor.h"
#include "jucecorvanelib/src/widgets/DispersionPanel.h"
#include "jucecorvanelib/src/widgets/Led.h"
#include "jucecorvanelib/src/widgets/LiveClock.h"
#include "jucecorvanelib/src/widgets/ParamLabel.h"
#include "jucecorvanelib/src/widgets/Spinner.h"
#include "jucecorvanelib/src/widgets/TextLayout.h"
#include "jucecorvanelib/src/widgets/VelocityViewer.h"
#include "jucecorvanelib/src/widgets/buttons/ConfirmationButton.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> SmallWidgetElementRows()
{
    return {
        {"led", &CreateFromXml<Led>},
        {"liveclock", &CreateFromXml<LiveClock>},
        {"cursor", &CreateFromXml<Cursor>},
        {"velocityviewer", &CreateFromXml<VelocityViewer>},
        {"confirmationbutton", &CreateFromXml<ConfirmationButton>},
        {"param-label", &CreateFromXml<ParamLabel>},
        {"spinner", &CreateFromXml<Spinner>},
        {"text-layout", &CreateOwnContentFromXml<TextLayout>},
        {"dispersion_panel", &CreateOwnContentFromXml<DispersionPanel>},
    };
}

} // namespace Corvane::JuceCorvaneLib
