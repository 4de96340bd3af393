// The console's commands that act on the editor as a user would: a mouse event or hover state on
// a named widget, a click on it, a signal to a named slot of a widget or action, the display of
// repaint zones. Widgets are found by the names the GUI file
// gives them, in the main view's builder.

#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <iostream>

namespace Corvane::VodizivUdo
{

using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{
// The name of the console's own signal, without arguments; the tutorials use the same name.
constexpr const char* kPreActionSignal = "__Internal_PreActionvoid";

std::string ArgumentCountError(const std::string& inCommand)
{
    return "Error: incorrect number of arguments in command '" + inCommand + "'.\n";
}

// A mouse event at (0, 0) without modifiers, component or time, from the main mouse.
juce::MouseEvent SimulatedMouseEvent()
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, nullptr, nullptr, juce::Time(), {}, juce::Time(), 0, false);
}

// The console's signal, which "signal" connects to the slot it calls, fires once and disconnects.
class PreActionSource : public JuceCorvaneLib::DeclarativeUI::Signals
{
public:
    bool RegisterSignalImpl(const std::string& inName) override
    {
        if (inName != kPreActionSignal)
            return false;
        RegisterSignal(kPreActionSignal, JuceCorvaneLib::DeclarativeUI::SignatureIndexOf<void()>, &mPreAction);
        return true;
    }
    void Fire() { mPreAction(); }

private:
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mPreAction;
};
} // namespace

SmartComponent* RemoteController::FindUiComponent(const std::string& inName) const
{
    const IControllerEditor* editor = mController ? mController->GetEditor() : nullptr;
    JuceCorvaneLib::UIBuilder* builder = editor ? editor->GetMainUIBuilder() : nullptr;
    return builder ? builder->GetSharedComponent(inName) : nullptr;
}

std::string RemoteController::Mouse(const Tokens& inTokens)
{
    if (inTokens.size() != 4)
        return ArgumentCountError("mouse");
    const std::string& action = inTokens[1];
    SmartComponent* component = FindUiComponent(inTokens[3]);
    if (component == nullptr)
        return "Error: Component doesn't exist " + inTokens[3];
    if (action == "up")
        component->mouseUp(SimulatedMouseEvent());
    else if (action == "down")
        component->mouseDown(SimulatedMouseEvent());
    else if (action == "hover")
        component->SetHovered(inTokens[2] == "true");
    else
        return "Error:  Action not found " + action;
    return "Simulated " + action;
}

std::string RemoteController::SimulateClick(SmartComponent* inComponent)
{
    if (inComponent == nullptr)
        return "Error: Component doesn't exists ";
    inComponent->SetHovered(true);
    inComponent->mouseDown(SimulatedMouseEvent());
    inComponent->mouseUp(SimulatedMouseEvent());
    inComponent->SetHovered(false);
    return "MouseClick " + inComponent->getName().toStdString();
}

std::string RemoteController::Click(const Tokens& inTokens)
{
    const IControllerEditor* editor = mController ? mController->GetEditor() : nullptr;
    if (editor == nullptr || editor->GetMainUIBuilder() == nullptr)
        return "Error: UIBuilder not ready yet";
    const std::string& form = TokenAt(inTokens, 1);
    if (form == "textbox")
    {
        if (inTokens.size() != 4)
            return ArgumentCountError("textbox");
        auto* box = dynamic_cast<JuceCorvaneLib::TextBox*>(FindUiComponent(inTokens[2]));
        if (box == nullptr)
            return "Error: Component " + inTokens[2] + " doesn't exists";
        box->EnterText(inTokens[3]);
        return inTokens[2];
    }
    // The playlist menu and the filter lists have no clicks of their own to simulate yet.
    for (const char* special : {"playlist", "smartfilled", "smartfilledchild"})
        if (form == special)
            return "Error: Command 'click " + form + "' not implemented.";
    if (inTokens.size() != 2)
        return ArgumentCountError("click");
    return SimulateClick(FindUiComponent(form));
}

std::string RemoteController::SendSignal(const Tokens& inTokens)
{
    if (inTokens.size() != 3)
        return ArgumentCountError("signal");
    const std::string& slot = inTokens[1];
    const std::string& name = inTokens[2];
    const IControllerEditor* editor = mController ? mController->GetEditor() : nullptr;
    JuceCorvaneLib::UIBuilder* builder = editor ? editor->GetMainUIBuilder() : nullptr;
    if (builder == nullptr)
        return "Error: BaseController or UIBuilder not ready yet";
    const std::string failure = "Error while sending signal : " + name;
    JuceCorvaneLib::DeclarativeUI::Slots* destination = nullptr;
    try
    {
        destination = builder->GetShared().GetSlotTarget(name);
    }
    catch (const CException& error)
    {
        std::cout << failure << " - " << error.what() << std::endl;
        return failure;
    }
    if (destination == nullptr)
        return failure;
    PreActionSource source;
    JuceCorvaneLib::DeclarativeUI::SignalConnector connector(source, *destination);
    if (!connector.Connect(kPreActionSignal, slot))
    {
        CLOG("gui", 4, "RemoteController - Couldn't connect signal ", kPreActionSignal);
        CLOG("gui", 4, "RemoteController - Couldn't send signal to : ", name);
        return "Error";
    }
    source.Fire();
    connector.Disconnect(kPreActionSignal, slot);
    return slot + name;
}

std::string RemoteController::DebugRepaint(const Tokens& inTokens)
{
    const bool on = TokenAt(inTokens, 1) == "1";
    const IControllerEditor* editor = mController ? mController->GetEditor() : nullptr;
    if (JuceCorvaneLib::ViewComp* root = editor ? editor->GetRootView() : nullptr)
        root->SetShowRepaintZones(on);
    return {};
}

std::string RemoteController::CompleteDebugRepaint(const Tokens& inTokens, uint64_t inIndex)
{
    if (inIndex != 1)
        return {};
    return CompletePrefix(TokenAt(inTokens, 1), {"0", "1"}, true);
}

} // namespace Corvane::VodizivUdo
