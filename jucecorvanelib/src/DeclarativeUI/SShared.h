#pragma once
// The shared context of a declarative build (a view's description or a slot's parameter-actions
// files): its constants, how attribute texts are resolved, and what the parameter rules being
// built need to name their parameters.
// Threads: belongs to the thread that runs the build.

#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{
class ISamplesManager;

namespace DeclarativeUI
{
class IMidiAssignmentLookup;
class IParameterControllerGenerator;
class ParamTooltipManager;
class SmartComponent;
}

// A parameter name of a slot to its id; all ones for a name the slot's instrument lacks.
using ParamNameToId = std::function<uint32_t(const std::string&)>;

struct SShared : BasicShared
{
    // The signal (slot) table of the named component or action; an unknown name throws
    // CException "'<name>' not found in components and actions.".
    DeclarativeUI::Signals* GetSignalSource(const std::string& inName) override;
    DeclarativeUI::Slots* GetSlotTarget(const std::string& inName) override;
    // The signal and slot tables of the build's named components and actions, registered by the
    // builder as it creates them.
    std::map<std::string, DeclarativeUI::Signals*, std::less<>> mSignalSources;
    std::map<std::string, DeclarativeUI::Slots*, std::less<>> mSlotTargets;
    // The titles of the actions built; one without signals (slots) is named in the refusal.
    std::set<std::string, std::less<>> mActionNames;
    // True while the body of a template instance is built.
    bool mInsideTemplateInstance = false;
    // Walks the body of the template instance ("template:" + id) through the callback with its
    // attributes defined as constants; false when the build knows no template of that id. Set by
    // the view builder, which owns the templates.
    std::function<bool(const rapidxml::xml_node<char>& inInstance, const std::string& inId,
                       const std::function<void(const rapidxml::xml_node<char>&)>& inWalkBody)>
        mTemplateInstantiator;
    // Reads a colour text (hexadecimal ARGB, colour constants and their forms) as 32-bit ARGB;
    // set by the view builder.
    std::function<uint32_t(const std::string&)> mColourReader;

    // The text with its constants resolved, then "item_list(<param>)" as a whole replaced by the
    // comma-separated value names of that discrete parameter (with a controller generator).
    std::string ApplyConstants(std::string_view inText) const override;

    int32_t mSyntaxVersion = 1;
    // Set for an actions file of syntax version 2 or higher.
    bool mNewerSyntax = false;
    int32_t mSlotIndex = 0;
    std::string mResourcesFolder;
    // The parameter names of the actions file being read.
    ParamNameToId mParamNameToId;

    // The view build's predefined styles by name (elements of the description, which outlives
    // the build).
    std::map<std::string, const rapidxml::xml_node<char>*, std::less<>> mStyleNodes;
    // Components other elements refer to by name (tooltip containers among them).
    std::map<std::string, DeclarativeUI::SmartComponent*, std::less<>> mSharedComponents;
    // The view is shown by a host (not the standalone application).
    bool mHosted = false;
    // The host application as the controller's host detection names it.
    int32_t mHostApplicationCode = 0;
    // The view runs inside the standalone application (not a plug-in in a host).
    bool mStandalone = false;
    // Components check their bounds against their parent's unless this is off.
    bool mCheckBounds = true;
    // The view draws through an OpenGL context (where the driver offers OpenGL 2 or later).
    bool mUseOpenGL = true;

    // The view build's parameter binding: the generator of the widgets' parameter controllers,
    // the parameter-tooltip manager (none: no tooltips), and the resolver of a parameter name for
    // a component (component name, parameter name, internal flag) to its id, -1 for a name it
    // does not know; with mStrictParams such a name is an error instead of a number or -1.
    DeclarativeUI::IParameterControllerGenerator* mParamControllerGenerator = nullptr;
    DeclarativeUI::ParamTooltipManager* mParamTooltipManager = nullptr;
    // Where the widgets' MIDI-learn states read their parameters' assignments (none: no lookup).
    const DeclarativeUI::IMidiAssignmentLookup* mMidiAssignmentLookup = nullptr;
    std::function<int32_t(const std::string&, const std::string&, bool&)> mParamResolver;
    bool mStrictParams = false;
    // The samples manager of the view's instrument, which the sample loaders use (none: a view
    // without sample loaders).
    ISamplesManager* mSamplesManager = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
