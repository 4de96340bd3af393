#pragma once
// ClickAndDragSelector ("click_and_drag_selector"): one press carried across a row of buttons or
// sliders inside a parent ("parent-name"); the listed children ("children" with "component") each
// press on the mouse down.
// - Buttons: the pressed button's new state is painted onto every button the pointer then passes
//   over inside the parent, listed or not, its parameter written as its own click would.
// - Sliders: the drag is handed to the slider under the pointer (for a vertical slider, the one
//   under the pointer's x at the height of the press; for a horizontal one, under its y at the
//   press's x), which takes the value at the pointer as on a press of its own; Shift keeps it on
//   the slider it was last handed to. The release ends the edit of every slider reached.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class ISlider;
class Slider;

class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for a missing attribute, a parent or child that does not exist, or a child that
    // does not press on the mouse down.
    static ClickAndDragSelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    ClickAndDragSelector(const std::string& inName, DeclarativeUI::SmartComponent* inParent);

    void AddChild(const rapidxml::xml_node<char>& inNode, SShared& ioShared);
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    // The state the drag carries: 1 or 0 for a button, the pressed slider's position; -1 at rest.
    float GetDragValue() const { return mDragValue; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }

private:
    // The point a slider's drag probes for another slider, in the parent's coordinates.
    juce::Point<int> ProbePoint(const juce::MouseEvent& inEvent, bool inHorizontal, bool inAlongNothing) const;
    template <class T>
    T* TargetOf(const juce::MouseEvent& inEvent, juce::Component* inUnderPointer, T* inCurrent, bool inHorizontal,
                bool inAlongNothing) const;
    void HandOver(Slider& ioPressed, const juce::MouseEvent& inEvent, juce::Component* inUnderPointer);
    void HandOver(ISlider& ioPressed, const juce::MouseEvent& inEvent, juce::Component* inUnderPointer);

    DeclarativeUI::SmartComponent* mParent;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    bool mSwitched = false;
    float mDragValue = -1.0f;
    bool mInMouseUp = false;
    Slider* mCurrentSlider = nullptr;
    std::vector<Slider*> mSwitchedSliders;
    ISlider* mCurrentISlider = nullptr;
    std::vector<ISlider*> mSwitchedISliders;
};

} // namespace Corvane::JuceCorvaneLib
