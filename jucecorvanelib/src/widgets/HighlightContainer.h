#pragma once
// Highlight container, element "highlightcontainer": a container around one control ("comp")
// that lets the user mark a range of it. Four parameters drive it: "highlight-on",
// "highlight-edit", "highlight-hover" (normalised values) and "highlighted-region" (two floats,
// start and end; -1, -1 is no highlight). A small edit toggle over the control marks the whole
// range, or hands the edit to a control that is Highlightable ("highlight-method" "knob"); with
// "border" the control's border shows the highlight colour; a label ("label") takes the colour,
// is toggled or is shown while the control is highlighted ("label-highlight-method"). The signal
// "HasHighlight" tells whether a highlight exists; the slot "RemoveHighlight" clears it. Every
// container registers with the view's highlight overlay, which darkens what is not highlighted.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/Highlightable.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <memory>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class HighlightContainer : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlledWithParamList,
                           public DeclarativeUI::ISmartComponentListener
{
public:
    enum ParamIndex : size_t
    {
        kOn = 0,
        kEdit = 1,
        kHover = 2,
        kRegion = 3,
    };
    enum Method : int
    {
        kKnob = 0,
        kBorder = 1,
        kNone = 2,
    };
    enum LabelMethod : int
    {
        kTextColour = 0,
        kToggle = 1,
        kOpenClose = 2,
    };
    static const std::vector<std::string> kParamNames;

    // The element's creator; the caller owns the result. Errors throw CException.
    static HighlightContainer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);

    HighlightContainer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription);
    ~HighlightContainer() override;

    // The attributes of the element after its parameters, and the registration with the overlay.
    void ReadSpecificAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                SShared& ioShared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void ParameterValueChanged(int32_t inParamId) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;

    // The derived states of the four parameters.
    bool HasRegion() const;
    bool IsActive() const;
    bool IsHighlighted() const { return IsActive() && HasRegion(); }
    bool IsEditable() const;
    bool IsMouseOver() const { return mMouseOver; }
    std::pair<float, float> GetRegion() const;

    Button* GetEditButton() const { return mEditButton; }
    DeclarativeUI::SmartComponent* GetComp() const { return mComp; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    // Places the edit button; -1 takes the default (6, 6) and 24 x 34.
    void PlaceEditButton(juce::Point<int> inPosition, juce::Point<int> inSize);

private:
    float Value(size_t inIndex) const;
    void WriteRegion(float inStart, float inEnd);
    void SetMouseOver(bool inOver);
    void UpdateBackground();
    void UpdateEditButton();
    void UpdateHighlight();
    void ListenToDescendants(DeclarativeUI::SmartComponent& ioComponent);
    void ForgetDescendants();
    bool InsideMargin(const juce::MouseEvent& inEvent, int inMargin) const;

    juce::Colour mHighlightColour = juce::Colour(0xFFFFFF00u);
    std::string mCompName;
    std::string mLabelName;
    std::unique_ptr<Button> mOwnedEditButton;   // until it becomes a named child
    Button* mEditButton = nullptr;
    juce::Point<int> mEditButtonPosition{-1, -1};
    juce::Point<int> mEditButtonSize{-1, -1};
    DeclarativeUI::SmartComponent* mComp = nullptr;
    DeclarativeUI::SmartComponent* mLabel = nullptr;
    Highlightable* mHighlightable = nullptr;
    juce::Colour mNormalBorderColour = juce::Colour(0x00FFFFFFu);
    juce::Colour mNormalLabelColour = juce::Colour(0x00FFFFFFu);
    juce::Colour mHighlightedBgColour = juce::Colour(0x90000000u);
    bool mMouseOver = false;
    bool mHasHighlight = false;
    int mHighlightMethod = kKnob;
    int mLabelHighlightMethod = kTextColour;
    bool mHoverOnly = false;
    bool mGlobalListener = false;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mHasHighlightSignal;
};

} // namespace Corvane::JuceCorvaneLib
