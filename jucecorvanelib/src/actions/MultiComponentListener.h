#pragma once
// MultiComponentListener ("multicomponentlistener"): watches a list of components ("smartcomponent"
// children, arrays expanded) and, whenever the visibility of one of them (or of an ancestor) has
// been applied, sends "sendfirstvisible" (int) with the position of the first whose own visible
// flag is set; nothing when none is. It tells a tab header or a converter which of several
// alternative panels is up. Once a watched component goes, it sends nothing any more.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class MultiComponentListener : public DeclarativeUI::ISmartComponentListener,
                               public DeclarativeUI::Signals,
                               public DeclarativeUI::Slots
{
public:
    // CException for a child that is not "smartcomponent", one without "title", or a title no
    // component built so far has.
    static MultiComponentListener* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);
    explicit MultiComponentListener(const std::string& inName);
    ~MultiComponentListener() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent*, bool) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent*) override;

    const std::vector<DeclarativeUI::SmartComponent*>& GetComponents() const { return mComponents; }

private:
    std::vector<DeclarativeUI::SmartComponent*> mComponents;
    DeclarativeUI::Signal<void(int)> mSendFirstVisible;
};

} // namespace Corvane::JuceCorvaneLib
