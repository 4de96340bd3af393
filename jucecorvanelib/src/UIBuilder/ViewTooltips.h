#pragma once
// The tooltip machinery of one view, owned by its builder: the message bar ("messagemanager" of
// the shared components) with a parameter-tooltip and a text-tooltip manager that show in it, or
// a speech bubble ("text_tooltip") with a text-tooltip manager. Declaring the bubble after the bar
// moves the description texts into the bubble while parameter texts stay on the bar; declaring
// the bar after the bubble is refused. A later declaration replaces (and destroys) the earlier
// objects of its kind.
// Threads: the message thread.

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class MessageManager;
class TextTooltipManager;
class Tooltip;

namespace DeclarativeUI
{
class ParamTooltipManager;
class SmartComponent;
}

class ViewTooltips
{
public:
    // The component name of the bar, under which the build's components table also knows it.
    static constexpr const char* kMessageManagerName = "Message Manager";

    ViewTooltips();
    ~ViewTooltips();

    // CException "Can't have both "text_tooltip" and "messagemanager"." after a bubble.
    void AddMessageManager(const rapidxml::xml_node<char>& inElement, SShared& ioShared);
    void AddTextTooltip();
    // A built widget with a description text joins the text-tooltip manager (when there is one).
    void RegisterDescription(DeclarativeUI::SmartComponent& inWidget);
    // After the view's components: the bar joins the component named by its "parent" (the root
    // without one) and finds its popup host and label once the hooks run.
    void PlaceMessageManager(SShared& ioShared, DeclarativeUI::SmartComponent& inRoot);

    MessageManager* GetMessageManager() const { return mMessageManager.get(); }
    DeclarativeUI::ParamTooltipManager* GetParamTooltipManager() const { return mParamTooltipManager.get(); }
    TextTooltipManager* GetTextTooltipManager() const { return mTextTooltipManager.get(); }
    Tooltip* GetBubble() const { return mBubble.get(); }

private:
    // The displays before their managers: the managers go first.
    std::unique_ptr<MessageManager> mMessageManager;
    std::unique_ptr<Tooltip> mBubble;
    std::unique_ptr<DeclarativeUI::ParamTooltipManager> mParamTooltipManager;
    std::unique_ptr<TextTooltipManager> mTextTooltipManager;
    std::string mMessageManagerParent;
    bool mBubbleDeclared = false;
};

} // namespace Corvane::JuceCorvaneLib
