#pragma once
// The description texts of widgets ("tooltip" attribute) shown in a speech bubble.
//   Tooltip: the bubble, a floating window that points at the widget it explains; a hide asked
//   for fades it out at its next 77 ms tick once the hide time has come.
//   TextTooltipManager: watches the registered widgets; entering one shows its text at once and
//   refreshes it every 50 ms while it is current; leaving, clicking a combobox or the widget's
//   destruction hides the bubble 50 ms later. Its display is a bubble or the view's message bar
//   (the text goes into the bar's label, and into its popup when the bar has text popups).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class IMessageBar;
class SmartComponent;
}

class Tooltip : public juce::BubbleComponent, private juce::Timer
{
public:
    static constexpr int kTickMs = 77;
    static constexpr int kFadeMs = 150;

    Tooltip();
    ~Tooltip() override;

    // Lays the text out (14 px, centred, wrapped within 256 px) and shows the bubble pointing at
    // the component.
    void ShowFor(juce::Component& inTarget, const juce::String& inText);
    // The bubble fades out once inDelayMs have passed.
    void HideAfter(int inDelayMs);
    const juce::String& GetText() const { return mText; }

    void mouseDown(const juce::MouseEvent&) override;
    void getContentSize(int& outWidth, int& outHeight) override;
    void paintContent(juce::Graphics& g, int inWidth, int inHeight) override;

private:
    void timerCallback() override;

    juce::String mText;
    juce::TextLayout mLayout;
    float mLayoutWidth = 0.0f;
    float mLayoutHeight = 0.0f;
    juce::uint32 mHideTime = 0;
};

class TextTooltipManager : public DeclarativeUI::ISmartComponentListener, private juce::Timer
{
public:
    static constexpr int kRefreshMs = 50;
    static constexpr int kHideDelayMs = 50;

    explicit TextTooltipManager(Tooltip& inDisplay);
    explicit TextTooltipManager(DeclarativeUI::IMessageBar& inDisplay);
    ~TextTooltipManager() override;

    // Watches the widget; a widget registered already keeps its one entry.
    void Register(DeclarativeUI::SmartComponent* inWidget);
    bool IsRegistered(const DeclarativeUI::SmartComponent* inWidget) const { return mEntries.count(inWidget) != 0; }
    DeclarativeUI::SmartComponent* GetCurrent() const { return mCurrent; }
    void Hide(int inDelayMs);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inWidget, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { Hide(kHideDelayMs); }
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inWidget) override;

    // Gates every Show: while cleared nothing is shown.
    bool mActive = true;

private:
    void timerCallback() override;
    void Show(DeclarativeUI::SmartComponent& inWidget);
    DeclarativeUI::IMessageBar* Bar() const;

    std::map<const DeclarativeUI::SmartComponent*, DeclarativeUI::SmartComponent*> mEntries;
    DeclarativeUI::SmartComponent* mCurrent = nullptr;
    Tooltip* mBubble = nullptr;
    DeclarativeUI::IMessageBar* mBar = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
