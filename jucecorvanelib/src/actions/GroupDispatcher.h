#pragma once
// GroupDispatcher ("group_dispatcher"): sorts items into up to four numbered groups by clicks in
// an edit mode. Each "node" is a discrete parameter holding the item's group (0 none, 1 to 4)
// and the widgets that show the item; a click puts the node into the current group, or takes it
// out when it is there already. The widgets' borders take the group's colour (solid), or grey
// (dashed) without a group; "GroupChanged", "GroupIsEmpty" and "GroupIsNonEmpty" report.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class GroupDispatcher : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Signals,
                        public DeclarativeUI::Slots
{
public:
    struct Node
    {
        uint32_t mParamId = 0;
        std::vector<DeclarativeUI::SmartComponent*> mWidgets;
    };
    static constexpr int kGroups = 5;
    static const std::array<juce::Colour, kGroups> kGroupColours;

    // CException for a node without a parameter or a widget the view has not built.
    static GroupDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    GroupDispatcher(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inParamIds, std::vector<Node> inNodes);
    ~GroupDispatcher() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void RefreshComponents();
    void RecountGroups();
    void ClearGroup(int inGroup);

    int GroupOf(size_t inNode) const;
    void SetCurrentGroup(int inGroup);
    void SetEditMode(bool inOn) { mEditMode = inOn; }

private:
    void Paint(DeclarativeUI::SmartComponent& ioWidget, int inGroup) const;
    int& Count(int inGroup);

    std::vector<Node> mNodes;
    std::array<int32_t, kGroups> mCounts{};
    int32_t mOutside = 0;   // for group numbers beyond 0 .. 4
    int32_t mCurrentGroup = 0;
    bool mEditMode = false;
    DeclarativeUI::Signal<void(int, int)> mGroupChanged;
    DeclarativeUI::Signal<void(int)> mSelectGroup, mGroupIsEmpty, mGroupIsNonEmpty;
    float mGroupedDash = -1.0f;
    float mUngroupedDash = 2.0f;
};

} // namespace Corvane::JuceCorvaneLib
