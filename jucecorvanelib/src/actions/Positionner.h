#pragma once
// Positionner ("positionner"): named layouts of components that lie in one parent. A layout gives
// each of its components a place, kept as parts of the parent's size, and a visibility; the
// "layouts" list orders them, and choosing index i moves and shows or hides the components of
// the layout it names. The plain positionner is driven by its slot "UseLayout" (int); with a
// "param" it is a PositionnerControlled, whose discrete parameter chooses the layout (again at
// every change, at every resize of the parent and once the view is built).
//
// While the layouts are read, the view's constants "PW" and "PH" hold the parent's size, so a
// place can be written against it ("PW/2").
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct PositionnerLayoutItem
{
    std::string mName;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    float mX = 0.0f;   // left edge / the parent's width when the view was built
    float mY = 0.0f;   // top edge / the parent's height
    bool mVisible = true;
};

struct PositionnerLayout
{
    std::string mName;
    std::vector<PositionnerLayoutItem> mItems;
};

class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    // CException for a missing or unknown parent or component, a layout or an item named twice,
    // a list entry naming no layout, no "layouts" list, or (controlled) a parameter that is not
    // discrete or whose item count is not the number of entries.
    static Positionner* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    Positionner(const std::string& inName, std::vector<PositionnerLayout> inLayouts, std::vector<std::string> inNames,
                DeclarativeUI::SmartComponent* inParent);
    ~Positionner() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    bool RegisterSlotImpl(const std::string& inName) override;

    // Applies the layout the list names at that index; nothing for an index outside the list.
    void UseLayout(int32_t inIndex);

    const std::vector<PositionnerLayout>& GetLayouts() const { return mLayouts; }

protected:
    std::vector<PositionnerLayout> mLayouts;
    std::vector<std::string> mLayoutNames;
    DeclarativeUI::SmartComponent* mParent;
};

class PositionnerControlled : public Positionner, public DeclarativeUI::IViewControlled
{
public:
    PositionnerControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          uint32_t inParamId, std::vector<PositionnerLayout> inLayouts,
                          std::vector<std::string> inNames, DeclarativeUI::SmartComponent* inParent);

    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { ParameterValueChanged(-1); }
    void onAllGUILoaded() override { ParameterValueChanged(-1); }
    bool RegisterSlotImpl(const std::string&) override { return false; }
    void ParameterValueChanged(int32_t inParamId) override;
};

} // namespace Corvane::JuceCorvaneLib
