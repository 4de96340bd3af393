#pragma once
// The message bar of a view (element "messagemanager", built by the UI builder with the view's
// tooltip managers). Not the toolkit's message loop: this class lives in this library's namespace
// and is always named with it.
//
// It writes short texts into the view's description label (the component
// "Toolbar_bottom_Description" when it is an AutoScrollLabel; its slide restarts with every new
// text): the description of the hovered widget, its parameter's title and value, temporary
// notices (undo and redo). It owns the parameter popup that it shows beside the
// hovered widget. A temporary text holds the label for its time; other texts wait until it ends.
// A bar may redirect to another bar (a toolbar's to the main view's): the tooltip managers then
// show there and the end of a temporary text clears both.
//
// MessageManagerControlled (the element has a "multiple_params" child) asks the engine for the
// hovered parameter's text: every 20 ms it writes the hovered parameter's index into its request
// parameter (list index 0); the engine answers with a text in its data parameter (list index 1).
// Until the answer the value text is "waitingforengine". An answer ending with "@" waits for the
// widget's description, which is appended to it.
// The popup is outside the view's tree until it first shows, so the view's OpenGL context hooks
// do not reach it (nor a tooltip layout inside it): the bar passes them on while the popup has no
// parent, and on its first OpenGL frame switches the popup's OpenGL side on when the builder draws
// with OpenGL.
// Threads: the message thread; the OpenGL hooks on the view's render thread.

#include "jucecorvanelib/src/DeclarativeUI/IMessageBar.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class MessageManager : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IMessageBar,
                       public DeclarativeUI::ISmartComponentListener,
                       public juce::MultiTimer
{
public:
    static constexpr int kEngineRequestTimer = 0;
    static constexpr int kTemporaryTextTimer = 1;
    static constexpr int kEngineRequestMs = 20;
    static constexpr const char* kDescriptionLabelName = "Toolbar_bottom_Description";
    static constexpr const char* kWaitingForEngine = "waitingforengine";

    // The plain bar, or the controlled one when the element has a "multiple_params" child.
    static MessageManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  SShared& ioShared);
    explicit MessageManager(const std::string& inName);
    ~MessageManager() override;

    // ---- the bar -------------------------------------------------------------------------------
    IMessageBar& GetTarget() override { return mRedirectTarget != nullptr ? *mRedirectTarget : *this; }
    void ShowText(const std::string& inText) override;
    void ShowPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& inLines,
                   DeclarativeUI::SmartComponent* inAnchor) override;
    void Hide() override;
    void PlacePopup(DeclarativeUI::SmartComponent& inWidget) override;
    void SetPopupAllowed(bool inAllowed) override { mPopupAllowedForCurrent = inAllowed; }
    void RestartPopupDelay(int inMilliseconds) override;
    void StopPopupDelay() override;
    bool IsPopupActive() const override { return mPopupActive; }
    bool IsTextPopupActive() const override { return mTextPopupActive; }
    int GetShowDescriptionMode() const override { return mShowDescriptionMode; }
    juce::Colour GetPopupTextColour() const override { return mPopupTextColour; }
    bool IsMenuWidget(const DeclarativeUI::SmartComponent& inWidget) const override;

    // Shows the text for that long; other texts wait until it ends (the editor's undo notices).
    void ShowTemporaryText(const std::string& inText, int inMilliseconds);
    void SetRedirectTarget(MessageManager* inTarget) { mRedirectTarget = inTarget; }
    // The builder's root component: the popup's host unless "tooltip-root" names another.
    void SetRootComponent(juce::Component* inRoot) { mRootComponent = inRoot; }

    TooltipComponent& GetPopup() { return mPopup; }
    // Null once the label is gone (a view takes its children down in any order).
    AutoScrollLabel* GetDescriptionLabel() const { return mDescriptionLabel.getComponent(); }
    juce::Component* GetPopupHost() const { return mPopupHost; }

    // ---- building ------------------------------------------------------------------------------
    void parentHierarchyChanged() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void timerCallback(int inTimerId) override;

    // ---- OpenGL (render thread) ----------------------------------------------------------------
    void RenderOpenGLChildren(juce::Point<int> inOffset) override;
    void OpenGLContextCreated() override;
    void OpenGLContextClosing() override;
    bool IsPopupOpenGLEnabled() const { return mOpenGLEnabled; }

    // The builder's OpenGL setting, copied by the builder after creation.
    bool mUseOpenGL = false;

protected:
    // The plain display paths the controlled form builds on.
    void ShowPlainText(const std::string& inText);
    void ShowPlainPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& inLines,
                        DeclarativeUI::SmartComponent* inAnchor);
    void SetLabelText(const std::string& inText);
    void ClearLabel();
    void EmitShowing(int inShowing) { mShowingSignal(inShowing); }
    bool HasParent() const { return mParentComponent != nullptr; }

    TooltipComponent mPopup;
    DeclarativeUI::Signal<void(int)> mShowingSignal;
    juce::Component::SafePointer<AutoScrollLabel> mDescriptionLabel;
    DeclarativeUI::SmartComponent* mParentComponent = nullptr;
    MessageManager* mRedirectTarget = nullptr;
    bool mPopupActive = true;
    bool mTextPopupActive = false;
    bool mPopupAllowedForCurrent = false;
    int mShowDescriptionMode = 0;
    juce::Colour mPopupBackgroundColour = juce::Colours::black;
    juce::Colour mPopupTextColour = juce::Colours::white;
    std::string mTooltipRoot;
    juce::Component* mPopupHost = nullptr;
    juce::Component* mRootComponent = nullptr;
    // Whether the popup's OpenGL side was switched on.
    bool mOpenGLEnabled = false;

private:
    void JoinHostContext();
    void ReadAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                        SShared& ioShared);
};

class MessageManagerControlled : public MessageManager, public DeclarativeUI::IViewControlled
{
public:
    MessageManagerControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inParamIds);
    ~MessageManagerControlled() override;

    void ShowText(const std::string& inText) override;
    void ShowPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& inLines,
                   DeclarativeUI::SmartComponent* inAnchor) override;
    bool AsksEngine() const override { return true; }
    void SetHoveredParameter(DeclarativeUI::IViewControlled* inBinding) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback(int inTimerId) override;

    const std::string& GetValueText() const { return mValueText; }
    int32_t GetHoveredIndex() const { return mHoveredIndex; }

private:
    DeclarativeUI::ParamDisplayInfo HoveredLine(const std::string& inValueText) const;

    DeclarativeUI::IViewControlled* mHoveredControl = nullptr;
    std::string mHoveredName;
    std::string mValueText;
    std::string mIdText;
    int32_t mHoveredIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib
