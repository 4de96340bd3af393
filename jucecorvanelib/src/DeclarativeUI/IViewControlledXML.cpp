// The binding attributes a widget's node gives its IViewControlled once the widget exists: the
// rebinding to the node's parameter list, the macro parameter, the tooltip name and colour, and
// the registration for parameter tooltips.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Works on ioControlled, not on this object. Without inRebind, or with an empty id list, the
// bindings and notified flags stay, but the macro and tooltip attributes are still read.
void IViewControlled::ResetParamIds(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                                    SShared& ioShared, const SParameterAttribute& inAttributes,
                                    IViewControlled& ioControlled, bool inRebind)
{
    IViewControlled& v = ioControlled;
    if (inRebind && !inAttributes.mParamIds.empty())
    {
        const bool hadEntries = !v.mParamControllers.empty();
        // The id has to be saved before the entries are cleared, because the current parameter is
        // followed by id and not by its position in the list.
        const uint32_t formerDefault = hadEntries ? v.mParamControllers.front().mParamId : kNoParam;
        // Moves each former controller to kNoParam while its entry still exists; after clear() the
        // list no longer leads to it.
        if (v.mParameterControllerGenerator != nullptr)
            for (ParamControllerEntry& entry : v.mParamControllers)
                if (entry.mController != nullptr)
                    v.mParameterControllerGenerator->ReassignParameter(*entry.mController, kNoParam);
        v.mParamControllers.clear();
        v.Init(inAttributes.mParamIds);

        // With a former first id of 12, a new list of 5, 12, 9 gives index 1. A list of 5, 9 logs
        // the error and falls back to index 0, as does a widget that had no entries, though
        // without the log.
        int32_t index = 0;
        if (hadEntries)
        {
            const auto found = std::find_if(v.mParamControllers.begin(), v.mParamControllers.end(),
                                            [&](const ParamControllerEntry& e) { return e.mParamId == formerDefault; });
            if (found != v.mParamControllers.end())
                index = int32_t(found - v.mParamControllers.begin());
            else
                CLOG("gui", CLog::kError, "IViewControlled:76 [GetParamIdxFromId] Cannot find param id ",
                     formerDefault, " on the parameter controller list (size:", v.mParamControllers.size(), ")");
        }
        // The flags are cleared first so that the entry at index ends up as the only notified one.
        // The value change is announced last, when the flags and mCurrentParamIdx already agree on
        // the parameter.
        for (ParamControllerEntry& entry : v.mParamControllers)
            entry.mNotified = false;
        v.SetParamNotifiedAtIdx(index, 1);
        v.mCurrentParamIdx = index;
        v.ParameterValueChanged(int32_t(v.GetParamIdFromIdx(index)));
    }

    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (const rapidxml::xml_attribute<char>* macro = inNode->first_attribute("macro-param-id"))
    {
        bool internal = false;
        const int32_t id =
            ioShared.mParamResolver(inComponentName, std::string(XMLUtils::AttributeText(macro)), internal);
        // Without a generator the id is resolved but mMacroParamController stays as it was.
        if (v.mParameterControllerGenerator != nullptr)
            v.mMacroParamController =
                v.mParameterControllerGenerator->CreateParameterController(uint32_t(id), v.mComponent, &v);
    }
    // A missing name attribute leaves the present tooltip name alone, whereas a missing colour
    // attribute below resets the colour to unset.
    if (const auto* name = XMLUtils::FindAttribute("param-tooltip-name", inNode, style))
        v.mTooltipName = ioShared.ResolveText(XMLUtils::AttributeText(name));
    if (const auto* colour = XMLUtils::FindAttribute("param-tooltip-color", inNode, style))
        v.mTooltipColour = AColour::GetColourFromString(ioShared, std::string(XMLUtils::AttributeText(colour)));
    else
        v.mTooltipColour = kUnsetColour;
}

// Without a manager, or when the attributes ask for no tooltip, the widget's tooltip settings
// remain untouched.
void IViewControlled::RegisterParamTooltip(SmartComponent* inComponent, IViewControlled& ioControlled,
                                           ParamTooltipManager* inManager, const SParameterAttribute& inAttributes)
{
    if (inManager == nullptr || !inAttributes.mTooltip)
        return;
    // The value 2 keeps the widget's own pop-up setting; 1 turns it on and other values turn it
    // off.
    if (inAttributes.mTooltipPopup != 2)
        ioControlled.mTooltipPopup = inAttributes.mTooltipPopup == 1;
    ioControlled.mTooltipDescription = inAttributes.mTooltipDescription;
    // A component the manager already knows is not registered again, so a repeated call only
    // updates the pop-up setting and the description.
    if (inManager->Find(inComponent) == nullptr)
        inManager->Register(inComponent, &ioControlled);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
