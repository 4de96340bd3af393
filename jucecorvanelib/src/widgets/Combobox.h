#pragma once
// Combobox, element "combobox": a selector bound to one discrete parameter. Its items are the
// parameter's texts; the closed combobox shows the current one, a press opens the toolkit's
// popup menu (text items, or item components in icon mode), and the chosen entry is written back
// as index / (N - 1) inside one edit gesture. Attributes reorder, hide, disable and rename
// entries, move entries into sub-menus, and bind a second, two-valued parameter shown as a
// ticked toggle at the end of the menu. The item order lives in ComboboxItemOrder.
// Threads: the message thread. The menu is shown asynchronously: its choice is applied when it
// closes.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/ComboboxItemOrder.h"
#include "jucecorvanelib/src/widgets/ComboboxView.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SParameterAttribute;

class Combobox : public ComboboxView, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator; the caller owns the result. Attribute errors throw CException.
    static Combobox* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    // Binds the ids (the first must be discrete) and shows the current value in the identity
    // order.
    Combobox(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             const std::vector<uint32_t>& inParamIds);
    ~Combobox() override;

    // Reads the combobox's attributes; inRebind binds the parameters of the record instead of
    // the constructor's (the single-parameter form).
    void SetComboboxAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                               const SParameterAttribute& inParameters, bool inRebind);

    void SetDisplayOrder(const std::vector<int32_t>& inTextIndices);
    // The text index at the current position; -1 for a hidden entry or a position not in use.
    int32_t GetParamIdxDisplayed() const;
    // Builds and shows the menu; its choice is applied when it closes, then inPicked runs when an
    // entry was picked.
    void OpenDropDown(std::function<void()> inPicked = {});
    // Whether a press opens the menu ("show-popup"); off, the press is only reported.
    void SetShowPopup(bool inShow) { mShowPopup = inShow; }
    // What a menu result does: the additional toggle, or the entry of id r (0: dismissed).
    void ApplyMenuResult(int inResult);
    // Shows the parameter's value (the current position and, when asked, the text).
    virtual void UpdateViewFromModel(int32_t inIndex);
    virtual void UpdateTextValue();
    // Writes the current position's entry into the parameter (one edit gesture).
    virtual void ApplyDisplayValue();

    void ParameterValueChanged(int32_t inParamId) override { UpdateViewFromModel(inParamId); }
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    int32_t GetDisplayValue() const { return mDisplayValue; }
    const ComboboxItemOrder& GetItemOrder() const { return mOrder; }
    // The order whose disabled marks an action of the view sets; the menu and the item buttons
    // read them the next time they are built.
    ComboboxItemOrder& GetItemOrderForMarks() { return mOrder; }
    int32_t GetTextCount() const;
    // The text of an entry in the menu: the slot's item text, else the parameter's.
    std::string GetMenuText(int32_t inTextIndex) const;
    // "renamed-elements" in the slot's form: bad entries are logged and skipped.
    void AddMainViewReplacementText(const std::string& inText);
    // The menu being shown (null when none); tests and the keyboard reach its window through it.
    bool IsMenuOpen() const { return mMenuOpen; }
    // Tells "ParameterValueChangedWithParamId", when something asked for it, of a value written.
    void EmitValueWritten(float inValue);

protected:
    void PaintMidiOverlay(juce::Graphics& g) override;
    // Reads the text lists of "exclude-elements", "disable-elements" and "renamed-elements".
    void ReadElementLists(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                          SShared& ioShared);
    void ReadSubMenus(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The text index of a parameter text; -1 when the parameter has none such.
    int32_t FindText(const std::string& inText) const;

    int32_t mDisplayValue = 0;
    bool mHeaderShown = true;
    bool mUsesIcon = false;
    juce::Colour mActiveColour{0x00FFFFFFu};
    int32_t mItemHeight = -1;
    bool mUpdateSelectedText = true;
    bool mForceNotify = false;
    bool mAlignPopupRight = false;
    ComboboxItemOrder mOrder;
    bool mAdditionalToggle = false;
    std::unordered_map<int32_t, std::string> mItemTexts;
    std::unordered_map<std::string, std::string> mMainViewReplacementTexts;
    std::string mHeaderName;
    bool mShowPopup = true;
    float mItemHeightRatio = 1.0f;
    bool mMenuOpen = false;

    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mSwitchIdxSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mClickOnItemSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>> mClickOnItemStringSignal;
};

} // namespace Corvane::JuceCorvaneLib
