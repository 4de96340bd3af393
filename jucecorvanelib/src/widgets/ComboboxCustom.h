#pragma once
// ComboboxCustom, element "combobox-custom": a combobox whose choices are a window built in the
// view ("custom-comp", a top-level window declared before the combobox, outside it), for example
// a grid of buttons. A press opens the window next to the combobox (or to one of its
// "rf-container-ref" components); the window's buttons "<window>_Item1", "_Item2" ... (or
// "<window>_<text>" with "item-use-text-array") are the items, the current one toggled on; a click
// on an item writes its value in one edit gesture and closes the window ("close-on-double-click":
// a click only chooses, a double click chooses and closes). "<window>_Close" and, with
// "close-on-click", a click on the window's background close it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"
#include "jucecorvanelib/src/widgets/Combobox.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ButtonBase;

class ComboboxCustom : public Combobox,
                       public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::ReferencePositionHandler
{
public:
    // CException when the window is missing, not yet built, or cannot be placed.
    static ComboboxCustom* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ComboboxCustom(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   uint32_t inParamId);
    ~ComboboxCustom() override;

    void OpenCustomComp();
    void CloseCustomComp();
    void FindItems();
    void UpdateItems();

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void UpdateViewFromModel(int32_t inIndex) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    bool onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    bool IsOpen() const { return mOpen; }
    DeclarativeUI::SmartComponent* GetWindow() const { return mWindow; }
    const std::vector<ButtonBase*>& GetItems() const { return mItems; }

private:
    void Choose(size_t inItem, bool inClose);
    // The item index of a button; -1 for anything else.
    int32_t ItemOf(const DeclarativeUI::SmartComponent* inComponent) const;
    void StopListeningToItems();

    DeclarativeUI::SmartComponent* mWindow = nullptr;
    DeclarativeUI::ReferencePositionHandler* mWindowPosition = nullptr;
    std::string mWindowName;
    std::string mWindowText;
    bool mOpen = false;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = false;
    bool mSetItemText = false;
    bool mItemNamesFromTexts = false;
    std::vector<ButtonBase*> mItems;
    ButtonBase* mCloseButton = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
