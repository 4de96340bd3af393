#pragma once
// MultiEnvAutoZoom ("multienvautozoom"): lets several envelope editors share one time scale.
// Asked through its slot "LastPtPositionAsked", it collects from every listed editor ("comp"
// children, each naming an editor built earlier in the view) where that editor's last point
// lies, as a part of the editor's width, and sends the largest through "SendLastPtPosition"
// (double; 0 when no editor answers). The view connects the signal to what fits the editors to
// that length; while that fit moves the answer, it is sent again (a few rounds at most). A point
// of a listed editor released (a drag or an added point ends) asks again, so the scale follows
// the musician's edits. Given the view's preset manager, it asks again once a preset load ends or
// the current preset changes (an undone load among them), after the editors have taken the new
// values. It binds no parameter and keeps nothing between requests.
// Threads: the message thread; the preset manager's notices may come from any thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener,
                         private juce::AsyncUpdater
{
public:
    // CException for a child that is not a "comp" with a "name", a name no component built so far
    // has, or a component that is not an envelope editor. Without a preset manager the scale does
    // not follow preset loads.
    static MultiEnvAutoZoom* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared, IPresetManager* inPresetManager = nullptr);
    MultiEnvAutoZoom(const std::string& inName, IPresetManager* inPresetManager);
    ~MultiEnvAutoZoom() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        LastPtPositionAsked();
    }
    // Sends the largest last-point position of the editors, again while the fit it brings moves
    // it (a few rounds at most).
    void LastPtPositionAsked();

    // IPresetManager::IListener: the scale is asked again on the message thread's next turn.
    void OnCurrentPresetChanged() override { triggerAsyncUpdate(); }
    void OnPresetLoadFinished() override { triggerAsyncUpdate(); }

    // The editors in document order, and the same as components (emptied when one goes).
    std::vector<DraggablePoint::Owner*> mOwners;
    std::vector<DeclarativeUI::SmartComponent*> mComponents;

private:
    void handleAsyncUpdate() override { LastPtPositionAsked(); }

    IPresetManager* mPresetManager;
    DeclarativeUI::Signal<void(double)> mSendLastPtPosition;
};

} // namespace Corvane::JuceCorvaneLib
