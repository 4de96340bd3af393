#pragma once
// ViewLinkedGroup ("view_linked_group"): parameters linked in numbered link groups (0: not
// linked). When one moves, the others of its group take its value ("copy") or move by as much
// ("offset", each keeping an unclamped value of its own). "ChangeGroupValue"(position, group)
// sets a parameter's group, matching the group dispatcher's "GroupChanged"; "SuspendLinks" and a
// held modifier key ("suspend-link": alt, ctrlcmd, shift) let a parameter move alone.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ViewLinkedGroup : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Slots
{
public:
    static ViewLinkedGroup* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ViewLinkedGroup(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inParamIds);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ChangeGroupValue(int inPosition, int inGroup);
    void SuspendLinks(int inOn) { mSuspended = inOn > 0; }
    float RecordedValue(uint32_t inParamId) const;

private:
    struct Link
    {
        uint32_t mParamId;
        int32_t mGroup;
    };
    float ValueOf(uint32_t inParamId) const;
    bool SuspendKeyHeld() const;

    int32_t mMode = 0;   // 0 copy, 1 offset
    std::vector<Link> mLinks;
    std::vector<std::pair<uint32_t, float>> mRecorded;
    bool mBusy = false;
    int32_t mSuspendKey = 0;   // 0 none, 1 Alt, 2 command, 3 Shift
    bool mSuspended = false;
};

} // namespace Corvane::JuceCorvaneLib
