// The console's commands that act on the editor as a user would: a mouse event or hover state on
// a named widget, a click on it (or on a playlist, an item of a filter list), a signal to a named slot of a widget or action, the display of
// repaint zones. Widgets are found by the names the GUI file
// gives them, in the main view's builder.

#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistsMenu.h"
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

std::string UiArgumentCountError(const std::string& inCommand)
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

// "click playlist <digit>": the playlist at that place of the menu "Playlist Titles".
std::string ClickPlaylist(SmartComponent* inMenu, const std::string& inIndex)
{
    if (inIndex.size() > 1)
        return "Error, should be a number between 0-9";
    int index = 0;
    try
    {
        index = std::stoi(inIndex);
    }
    catch (const std::exception&)
    {
        return "Error: Wrong index";
    }
    auto* menu = dynamic_cast<JuceCorvaneLib::PlaylistsMenu*>(inMenu);
    if (menu == nullptr)
        return "Error: Couldn't get [Playlist Titles] (playlistsmenu) component ";
    try
    {
        menu->SelectPlaylistAt(index);
    }
    catch (const std::exception&)
    {
        return "Error: Wrong index";
    }
    return "Selected playlist " + std::to_string(index);
}

// "click smartfilled|smartfilledchild <list> <index>": the item at that place of a filter list,
// clicked as a press on it does. The items are drawn by the list, each its own toggle: the item
// and its first child are the same target.
std::string ClickFilterItem(SmartComponent* inList, const std::string& inListName, const std::string& inIndex,
                            bool inChild)
{
    auto* list = dynamic_cast<JuceCorvaneLib::SmartFilledComponent*>(inList);
    if (list == nullptr)
        return "Error: Component " + inListName + " doesn't exists";
    try
    {
        const int index = std::stoi(inIndex);
        const std::vector<std::string>& items = list->GetShownItems();
        if (index < 0 || size_t(index) >= items.size())
            return inChild ? "Error: Component not found" : "Error: Component doesn't exists ";
        const std::string item = items[size_t(index)];
        list->ClickItem(index);
        return "MouseClick " + item;
    }
    catch (const std::exception&)
    {
        return "Error: Wrong index " + inIndex;
    }
}
} // namespace

JuceCorvaneLib::UIBuilder* RemoteController::MainUIBuilder() const
{
    const IControllerEditor* editor = mController ? mController->GetEditor() : nullptr;
    return editor ? editor->GetMainUIBuilder() : nullptr;
}

SmartComponent* RemoteController::FindUiComponent(const std::string& inName) const
{
    JuceCorvaneLib::UIBuilder* builder = MainUIBuilder();
    return builder ? builder->GetSharedComponent(inName) : nullptr;
}

std::string RemoteController::Mouse(const Tokens& inTokens)
{
    if (inTokens.size() != 4)
        return UiArgumentCountError("mouse");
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
    if (MainUIBuilder() == nullptr)
        return "Error: UIBuilder not ready yet";
    const std::string& form = TokenAt(inTokens, 1);
    if (form == "playlist")
    {
        if (inTokens.size() != 3)
            return "Error: incorrect number of arguments in command 'playlist'";
        return ClickPlaylist(FindUiComponent("Playlist Titles"), inTokens[2]);
    }
    if (form == "smartfilled" || form == "smartfilledchild")
    {
        if (inTokens.size() != 4)
            return UiArgumentCountError(form);
        return ClickFilterItem(FindUiComponent(inTokens[2]), inTokens[2], inTokens[3], form == "smartfilledchild");
    }
    if (form == "textbox")
    {
        if (inTokens.size() != 4)
            return UiArgumentCountError("textbox");
        auto* box = dynamic_cast<JuceCorvaneLib::TextBox*>(FindUiComponent(inTokens[2]));
        if (box == nullptr)
            return "Error: Component " + inTokens[2] + " doesn't exists";
        box->EnterText(inTokens[3]);
        return inTokens[2];
    }
    if (inTokens.size() != 2)
        return UiArgumentCountError("click");
    return SimulateClick(FindUiComponent(form));
}

std::string RemoteController::SendSignal(const Tokens& inTokens)
{
    if (inTokens.size() != 3)
        return UiArgumentCountError("signal");
    const std::string& slot = inTokens[1];
    const std::string& name = inTokens[2];
    JuceCorvaneLib::UIBuilder* builder = MainUIBuilder();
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
    JuceCorvaneLib::ViewComp* root = editor ? editor->GetRootView() : nullptr;
    if (root == nullptr)
        return "Error: no editor is open: there are no repaint zones to show.";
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
