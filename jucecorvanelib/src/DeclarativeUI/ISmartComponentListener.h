#pragma once
// What a smart component tells the objects that listen to it: mouse, keyboard, focus, size,
// visibility and its destruction. Every operation has an empty default; the three with results
// answer "not handled" or "accepted". A listener is registered at most once per component and
// unregisters itself from every component it still listens to when it is destroyed.
// Threads: message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

class ISmartComponentListener
{
public:
    ISmartComponentListener() = default;
    explicit ISmartComponentListener(std::string inName) : mName(std::move(inName)) {}
    ISmartComponentListener(const ISmartComponentListener&) = delete;
    ISmartComponentListener& operator=(const ISmartComponentListener&) = delete;
    virtual ~ISmartComponentListener();

    virtual void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentFocusGained(SmartComponent*) {}
    virtual void onSmartComponentFocusLost(SmartComponent*) {}
    virtual void onSmartComponentToggled(SmartComponent*) {}
    virtual void onSmartComponentTextValidated(SmartComponent*) {}
    // The end of a text edit: accepted after Return or focus loss, not after Escape.
    virtual void onSmartComponentTextEdited(SmartComponent*, bool /*accepted*/) {}
    virtual void onSmartComponentTextChanged(SmartComponent*, bool) {}
    virtual void onSmartComponentReturnKey(SmartComponent*) {}
    virtual bool onSmartComponentEscapeKey(SmartComponent*) { return false; }
    virtual bool onSmartComponentArrowKey(SmartComponent*, bool /*up*/) { return false; }
    virtual void onSmartComponentResized(SmartComponent*) {}
    virtual void onSmartComponentBoundsHook(SmartComponent*) {}
    virtual void onSmartComponentMoved(SmartComponent*) {}
    // Asked before the component changes its visibility; every listener is asked, and one refusal
    // keeps the component as it is.
    virtual bool onSmartComponentVisibilityChanged(SmartComponent*, bool /*visible*/) { return true; }
    virtual void onSmartComponentShowingChanged(SmartComponent*, bool /*showing*/) {}
    virtual void onSmartComponentDestroyed(SmartComponent*) {}
    virtual void onSmartComponentUpdateHook(SmartComponent*) {}
    // Told to each action of a view once every component and action of the view exists.
    virtual void onAllGUILoaded() {}

    std::string mName;   // for log lines
    bool mDying = false;
    std::unordered_set<SmartComponent*> mComponents;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
