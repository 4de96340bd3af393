#pragma once
// ClickAndDragSelector ("click_and_drag_selector"): paints the state of one button across the
// others of a parent ("parent-name"): a press on one of the listed buttons ("children" with
// "component", each pressing on the mouse down) takes its new state, and every button the pointer
// then passes over inside the parent, listed or not, takes the same state, its parameter written
// as its own click would.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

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

    // The state the drag carries: 1 or 0, -1 at rest.
    float GetDragValue() const { return mDragValue; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }

private:
    DeclarativeUI::SmartComponent* mParent;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    float mDragValue = -1.0f;
};

} // namespace Corvane::JuceCorvaneLib
