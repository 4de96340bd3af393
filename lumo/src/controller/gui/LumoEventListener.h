#pragma once
// The event listener (element "lumoeventlistener"): an invisible component that switches off
// the toggle buttons whose editor panels are no longer showing. Position i of
// "pd_editor_comps" (the panels) pairs with position i of "shape_comps" (their buttons) and with
// group i of "waveform_comps" ("waveform_number" names each). A press anywhere in the
// application on a smart component not named in "dont-consider-as-background", or Escape while
// it has the focus, switches off the button of every hidden panel; a double click on one of the
// first names of a waveform group switches off that group's button. "ListenToEvents" (int)
// starts and stops listening to the whole application's mouse.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Corvane::JuceCorvaneLib::Lumo
{

class LumoEventListener;

// Hands the desktop's mouse presses and double clicks to its listener.
class GlobalMouseListener : public juce::MouseListener
{
public:
    explicit GlobalMouseListener(LumoEventListener& inOwner) : mOwner(inOwner) {}
    ~GlobalMouseListener() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

    void Register();
    void Unregister();
    bool IsRegistered() const { return mRegistered; }

private:
    LumoEventListener& mOwner;
    bool mRegistered = false;
};

class LumoEventListener : public DeclarativeUI::SmartComponent
{
public:
    static LumoEventListener* Create(const Corvane::Lumo::ProductElementContext& inContext);

    explicit LumoEventListener(const std::string& inName);
    ~LumoEventListener() override;

    bool keyPressed(const juce::KeyPress& inKey) override;

    // Listening on: the desktop's presses reach the listener; off: they do not.
    void ListenToEvents(int inOn);
    bool IsListening() const { return mListening; }
    bool IsRegistered() const { return mMouseListener.IsRegistered(); }

    // A press on the component (a smart component) unless it is named as background.
    void OnPress(const juce::Component* inComponent);
    // Switches off the button of every panel that is not showing.
    void CloseHiddenEditors();
    // Switches off the button of the first waveform group whose first names hold the component's.
    void HandleWaveformDoubleClick(const juce::Component* inComponent);

private:
    // The named button of the tree when it is on; null otherwise.
    void SwitchOff(const std::string& inToggleName) const;
    // Where the named components are looked up: the top of the view this listener is in.
    const DeclarativeUI::SmartComponent* SearchRoot() const;

    std::vector<std::string> mEditorNames;
    std::vector<std::string> mToggleNames;
    std::vector<std::string> mWaveformNames;
    int32_t mGroupSize = 0;
    std::unordered_set<std::string> mBackground;
    GlobalMouseListener mMouseListener{*this};
    bool mListening = true;
};

} // namespace Corvane::JuceCorvaneLib::Lumo
