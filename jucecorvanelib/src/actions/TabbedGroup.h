#pragma once
// TabbedGroup ("tabbed_group"): buttons that behave as tabs over pages of a view. One tab is
// current: its button is on and its pages are shown; the other buttons are off and their pages
// hidden (a page shared with the current tab stays). A group of one tab is a single toggle: its
// pages show while its button is on, its off page while it is off.
//
// Attributes: "select-on-mouse-entry" (tabs switch when the mouse enters a button), "all-off-idx"
// (the tab a click that turns the current button off selects), "set-active-on-show" (apply the
// element's "default" child), "bring-to-front" (pages are brought to the front, never closed),
// "bring-controls-to-front", "close-instead-of-open" (opening and closing swapped).
// Signals: "SwitchVisible" (int), "SwitchVisibleByClick" (int), "ChangeFinished" (),
// "ChangeFinishedForComponent" (int). Slots: "AllVisible", "SetActive" (int), "HidePage" (int),
// "ShowPage" (int), "SetPrevious", "ResetActive", and per tab "HidePage_<i>", "SetActivePage_<i>"
// and "SetActivePage_<button name>".
//
// TabbedGroupControlled (a "default" child with "param"): the value index of a discrete parameter
// is the current tab; a click writes it. Its slots "ActivateParameter" (int),
// "ActivateParameterIdx_<i>", "ResetParameter" and "RefreshParameter" write or show it; with
// "no-change-after-init" it stops following the parameter once the view is built.
//
// The group does not own its buttons and pages: it listens to them and forgets every tab when one
// of them is destroyed.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class ButtonBase;

class TabbedGroup : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    struct Tab
    {
        ButtonBase* mButton = nullptr;
        std::vector<DeclarativeUI::SmartComponent*> mPages;
    };

    // The group of the element: TabbedGroupControlled when its "default" child names a parameter.
    static TabbedGroup* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    // The parameter the element's "default" child names, -1 when it names none.
    static int32_t ReadDefaultParamId(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);

    explicit TabbedGroup(const std::string& inName);
    ~TabbedGroup() override;

    // Adds a tab (shown when it is the first). CException when the group already has an off page.
    void AddConnection(ButtonBase* inButton, std::vector<DeclarativeUI::SmartComponent*> inPages,
                       DeclarativeUI::SmartComponent* inOffComponent);
    // Makes a tab current; a one-tab group is switched on by a positive index. CException "Idx <i>
    // not valid for tabbed button group <name>" for an index outside the tabs.
    virtual void SetCurrentTab(int32_t inIndex, bool inByClick);
    virtual void SetToggleTabState(bool inOn);
    virtual void OnTabButtonClicked(DeclarativeUI::SmartComponent* inComponent);
    virtual void InitFromXML(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    virtual void CheckConsistency() {}
    // Shows or hides one tab's button and pages without changing the selection.
    void ShowPage(int32_t inIndex);
    void HidePage(int32_t inIndex);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    const std::vector<Tab>& GetTabs() const { return mTabs; }
    DeclarativeUI::SmartComponent* GetOffComponent() const { return mOffComponent; }
    bool GetSetActiveOnShow() const { return mSetActiveOnShow; }
    int32_t GetPreviousIdx() const { return mPreviousIdx; }

protected:
    // CException "<class> can only deal with 1 component per controller. Name:<name>" when a tab
    // has more than one page.
    void CheckOnePagePerTab(const char* inClass) const;
    // Shows, or hides, a button or page (swapped with close-instead-of-open).
    void SetOpen(DeclarativeUI::SmartComponent& ioComponent, bool inOpen) const;
    void Forget();

    std::vector<Tab> mTabs;
    DeclarativeUI::SmartComponent* mOffComponent = nullptr;
    bool mSelectOnMouseEntry = false;
    int32_t mAllOffIdx = -1;
    bool mSetActiveOnShow = true;
    bool mBringToFront = false;
    bool mBringControlsToFront = false;
    bool mCloseInsteadOfOpen = false;
    int32_t mPreviousIdx = -1;

    DeclarativeUI::Signal<void(int)> mSwitchVisible;
    DeclarativeUI::Signal<void(int)> mSwitchVisibleByClick;
    DeclarativeUI::Signal<void()> mChangeFinished;
    DeclarativeUI::Signal<void(int)> mChangeFinishedForComponent;
};

class TabbedGroupControlled : public TabbedGroup, public DeclarativeUI::IViewControlled
{
public:
    TabbedGroupControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          int32_t inParamId);

    // Whatever it is asked, shows the parameter's tab.
    void SetCurrentTab(int32_t inIndex, bool inByClick) override;
    void OnTabButtonClicked(DeclarativeUI::SmartComponent* inComponent) override;
    void InitFromXML(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared) override;
    // CException when the parameter's value count does not match the tabs (2 for one tab).
    void CheckConsistency() override;
    virtual void OnParameterChanged(int32_t inParamId);
    void ParameterValueChanged(int32_t inParamId) override;
    void onAllGUILoaded() override;

    // The parameter's value index: trunc(value x n) within 0..n-1.
    int32_t GetParamTabIndex() const;

protected:
    bool mAllGUILoaded = false;
    bool mNoChangeAfterInit = false;

private:
    // Writes tab i as one edit: i / (n - 1), 0 with one value.
    void WriteTab(int32_t inIndex);
    void WriteValue(float inValue);
};

} // namespace Corvane::JuceCorvaneLib
