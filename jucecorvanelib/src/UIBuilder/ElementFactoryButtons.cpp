// The element factory's rows of the buttons and the envelope editors. Each class reads its own
// element (its creator chooses the icon form and, for "ibutton", the class of "type").
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/HighlightMenu.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> ButtonElementRows()
{
    return {
        {"button", &CreateFromXml<Button>},
        {"icon-button", &CreateFromXml<Button>},
        {"buttoncontrolled", &CreateFromXml<ButtonControlled>},
        {"icon-buttoncontrolled", &CreateFromXml<ButtonControlled>},
        {"circularbutton", &CreateFromXml<CircularButton>},
        {"highlightmenu", &CreateFromXml<HighlightMenu>},
        {"ibutton", &CreateFromXml<IButton>},
        {"adsrenvelope", &CreateFromXml<ADSREnvelope>},
    };
}

} // namespace Corvane::JuceCorvaneLib
