#pragma once
// Builds a controller's screen tree from its SysEx UI XML ("rootnode"): its "constants", the
// component elements under "syxcomponents" (each with its "title"), then the "actions" section
// (connections and tab groups), with the control elements "for" and "if" among the children of
// any element. The node builders throw CException (mostly "[SYXML] ..."); the two stages that
// read a file or a text log what stopped them and answer false; what was built before the error
// stays in the tree for the caller to drop.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/SysexComponent.h"

#include <functional>

namespace Corvane::VodizivUdo
{

class BaseController;
class OutputHWManager;

namespace SysexUIBuilderUtils
{
// Each child element in document order: "for" repeats its children per loop step, "if" includes
// them when its "constant" is 1 (greater than 0 with "positive_or_negative"), any other element
// goes to the callback.
void ForEachChildNode(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared,
                      const std::function<void(rapidxml::xml_node<char>&)>& inCallback);
} // namespace SysexUIBuilderUtils

class SysexUIBuilder
{
public:
    SysexUIBuilder(OutputHWManager& ioManager, BaseController* inController, SysexComponent& ioRoot);
    ~SysexUIBuilder();

    // The file read whole, then built as a text; false (logged) when it cannot be read or built.
    bool BuildSysexBrowserFromFile(const std::string& inPath);
    bool BuildSysexBrowserFromXML(std::string inText, const std::string& inPath);
    // The constants of a "constants" element: "string", "double" and "color" children with
    // "name" and "value" (and "ignore-if-exists" to keep one already defined); other names are
    // skipped, "xmlfile" is refused.
    void BuildConstantsNode(const rapidxml::xml_node<char>& inNode);
    void BuildSysexComponentsNode(const rapidxml::xml_node<char>& inNode, SysexComponent& ioParent, int inLevel);
    void BuildActionsNode(const rapidxml::xml_node<char>& inNode);
    // OnTreeBuilt on every component, then every action, each in name order.
    void NotifyTreeBuilt();

    SysexShared& GetShared() { return mShared; }

private:
    void BuildSysexComponentNode(rapidxml::xml_node<char>& inNode, SysexComponent& ioParent, int inLevel);
    void BuildActionNode(rapidxml::xml_node<char>& inNode);
    std::unique_ptr<SysexComponent> CreateComponent(const std::string& inTag, const std::string& inTitle,
                                                    rapidxml::xml_node<char>& inNode);

    SysexShared mShared;
    std::vector<std::unique_ptr<ISysexAction>> mActionObjects;
    OutputHWManager* mHWManager;
    BaseController* mController;
    SysexComponent* mRoot;
};

} // namespace Corvane::VodizivUdo
