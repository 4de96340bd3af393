#pragma once
// HighlightMenu ("highlightmenu"): the button that opens the "Sound Design Tips" menu of the tip
// highlights: "Show Tips" and "(Advanced) Edit Tips" toggle the "highlight-on" and
// "highlight-edit" parameters (editing the tips also shows them), "Remove All" asks in the view's
// message popup and, on "Ok", fires "RemoveAll" for whoever removes the tips. The component named
// by "button" is watched: the pointer over it sets "highlight-hover" to 1 (0 when it leaves; a
// click there gives it the value of "highlight-on").
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;

class HighlightMenu : public Button,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum ParamIndex
    {
        kOn = 0,
        kEdit = 1,
        kHover = 2
    };
    enum MenuItem
    {
        kShowTips = 1,
        kEditTips = 2,
        kRemoveAll = 3
    };

    // CException "<name>: Missing required parameter <title>." for each of the three parameters
    // not given; the shared failures of a missing "button" attribute and of other titles.
    static HighlightMenu* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    HighlightMenu(const std::string& inName, bool inIsToggle, DeclarativeUI::ParamListDescription inDescription);
    ~HighlightMenu() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Finds the watched component and the view's "MessagePopup" (which must exist).
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ParameterValueChanged(int32_t /*inParamId*/) override {}

    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(SmartComponent* inComponent) override;

    // The menu as the parameters stand.
    juce::PopupMenu BuildMenu() const;
    // Opens the menu at the button; the chosen item is acted on when it closes.
    void ShowMenu();
    // What a chosen item does (0: dismissed, nothing).
    void Choose(int inItem);
    bool IsMenuOpen() const { return mMenuOpen; }
    SmartComponent* GetWatched() const { return mWatched; }

    std::string mWatchedName;

private:
    bool IsSet(ParamIndex inIndex) const;
    void Write(ParamIndex inIndex, float inValue, bool inAsEdit);
    void AskToRemoveAll();

    SmartComponent* mWatched = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    DeclarativeUI::Signal<void()> mRemoveAll;
    bool mMenuOpen = false;
};

} // namespace Corvane::JuceCorvaneLib
