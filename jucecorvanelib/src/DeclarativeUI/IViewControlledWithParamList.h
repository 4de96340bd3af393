#pragma once
// The parameter list of a widget bound to several parameters, each in its own role (the ADSR
// envelope's "attack", "decay" ...): the widget class names its roles (slots) in order, and the
// multiple-parameter nodes of its XML element bind parameters to them by title.
// Threads: message thread, while the builder creates the widget.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{


// What a widget hands to its parameter list when it is built.
struct ParamListDescription
{
    std::vector<std::string> mSupportedNames;   // the class's slot names, in slot order
    std::vector<std::string> mTitles;           // the titles of the nodes, in document order
    std::vector<int32_t> mIds;                  // mIds[i] is the parameter of mTitles[i]
    IParameterControllerGenerator* mGenerator = nullptr;   // not owned
};

// The parameter id of every slot, in slot order; -1 for a slot the XML bound nothing to.
struct ParamList
{
    std::vector<int32_t> mParamIds;
};

// The slots' ids come first; the parameter binding is made from them (a slot without a parameter
// binds nothing).
class IViewControlledWithParamList : public ParamList, public IViewControlled
{
public:
    // The ids of the description's titles in the widget's slots, then one parameter controller per
    // bound slot through the description's generator. The errors of GetParamIdsFromNames end the
    // construction.
    IViewControlledWithParamList(SmartComponent* inComponent, ParamListDescription inDescription,
                                 uint32_t inExpectedCount);

    // The id of every slot: each title's id in the slot of the same name (case-sensitive). A slot
    // table of another length than inExpectedCount throws "<name> : param count and param name
    // incompatible", a title no slot has "<name> : unsupported parameter <title>"; <name> is the
    // component's name, "IViewControlledWithParamList" without a component.
    static std::vector<int32_t> GetParamIdsFromNames(const SmartComponent* inComponent, uint32_t inExpectedCount,
                                                     const std::vector<std::string>& inSupportedNames,
                                                     const std::vector<int32_t>& inIds,
                                                     const std::vector<std::string>& inTitles);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
