#pragma once
// MultiEnvAutoZoom ("multienvautozoom"): lets several envelope editors share one time scale.
// Asked through its slot "LastPtPositionAsked", it collects from every listed editor ("comp"
// children, each naming an editor built earlier in the view) where that editor's last point
// lies, as a part of the editor's width, and sends the largest through "SendLastPtPosition"
// (double; 0 when no editor answers). The view connects the signal to what fits the editors to
// that length. A point of a listed editor released (a drag or an added point ends) asks again,
// so the scale follows the musician's edits. It binds no parameter and keeps nothing between
// requests.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for a child that is not a "comp" with a "name", a name no component built so far
    // has, or a component that is not an envelope editor.
    static MultiEnvAutoZoom* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    explicit MultiEnvAutoZoom(const std::string& inName);
    ~MultiEnvAutoZoom() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        LastPtPositionAsked();
    }
    // Sends the largest last-point position of the editors.
    void LastPtPositionAsked();

    // The editors in document order, and the same as components (emptied when one goes).
    std::vector<DraggablePoint::Owner*> mOwners;
    std::vector<DeclarativeUI::SmartComponent*> mComponents;

private:
    DeclarativeUI::Signal<void(double)> mSendLastPtPosition;
};

} // namespace Corvane::JuceCorvaneLib
