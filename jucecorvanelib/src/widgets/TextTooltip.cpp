/*
 * Shows the description of the widget under the mouse, either in a floating bubble or in a message
 * bar. Widget events set mCurrent and run the manager's timerCallback directly; it shows the text
 * through Show and rearms itself, so later ticks pick up a changed text. Hide stops those ticks,
 * clears mCurrent and hands the hiding to the display. The bubble has its own timer, which polls
 * mHideTime and starts the fade. The manager holds plain pointers, so its display must outlive it
 * and a widget's destruction must be reported to it.
 */
#include "jucecorvanelib/src/widgets/TextTooltip.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessageBar.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib
{

Tooltip::Tooltip()
{
    setAlwaysOnTop(true);
}

Tooltip::~Tooltip()
{
    stopTimer();
}

// The text is laid out before setPosition, because the bubble asks getContentSize for its size
// there. Zeroing mHideTime drops a hide still pending from the previous widget.
void Tooltip::ShowFor(juce::Component& inTarget, const juce::String& inText)
{
    mText = inText;
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append(inText, juce::Font(14.0f, juce::Font::plain), findColour(juce::TooltipWindow::textColourId));
    mLayout.createLayout(text, 256.0f, 10000000.0f);
    mLayoutWidth = mLayout.getWidth();
    mLayoutHeight = mLayout.getHeight();
    mHideTime = 0;
    // The fade leaves the component's alpha at 0, so a bubble shown again needs it restored.
    setAlpha(1.0f);
    if (!isOnDesktop())
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    setPosition(&inTarget, 15, 10);
    setVisible(true);
    toFront(false);
    repaint();
}

void Tooltip::HideAfter(int inDelayMs)
{
    mHideTime = juce::Time::getMillisecondCounter() + juce::uint32(inDelayMs);
    if (!isTimerRunning())
        startTimer(kTickMs);
}

void Tooltip::mouseDown(const juce::MouseEvent&)
{
    mHideTime = 0;
    if (!isTimerRunning())
        startTimer(kTickMs);
}

void Tooltip::getContentSize(int& outWidth, int& outHeight)
{
    // The 16 px are the 8 px margin that paintContent takes off on each side: a text 100.5 px wide
    // gives 116.
    outWidth = int(mLayoutWidth) + 16;
    outHeight = int(mLayoutHeight) + 16;
}

void Tooltip::paintContent(juce::Graphics& g, int inWidth, int inHeight)
{
    g.setColour(findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(g, juce::Rectangle<int>(inWidth, inHeight).toFloat().reduced(8.0f));
}

void Tooltip::timerCallback()
{
    // Zero means that no hide is pending, so a tick after ShowFor or mouseDown does nothing.
    if (mHideTime == 0 || juce::Time::getMillisecondCounter() < mHideTime)
        return;
    stopTimer();
    mHideTime = 0;
    // The fade runs on a snapshot, taken while the bubble still shows, so the window itself can be
    // hidden at once. A bubble already hidden by a combobox click skips the fade.
    if (isShowing())
        juce::Desktop::getInstance().getAnimator().animateComponent(this, getBounds(), 0.0f, kFadeMs, true, 1.0, 1.0);
    setVisible(false);
}

TextTooltipManager::TextTooltipManager(Tooltip& inDisplay)
    : ISmartComponentListener("Tooltip_Listener"), mBubble(&inDisplay)
{
}

TextTooltipManager::TextTooltipManager(DeclarativeUI::IMessageBar& inDisplay)
    : ISmartComponentListener("Tooltip_Listener"), mBar(&inDisplay)
{
}

// Null means that the display is the bubble: each constructor sets just one of mBar and mBubble.
DeclarativeUI::IMessageBar* TextTooltipManager::Bar() const
{
    return mBar != nullptr ? &mBar->GetTarget() : nullptr;
}

TextTooltipManager::~TextTooltipManager()
{
    Hide(kHideDelayMs);
    for (const auto& [key, widget] : mEntries)
        widget->RemoveListener(this);
}

void TextTooltipManager::Register(DeclarativeUI::SmartComponent* inWidget)
{
    // emplace reports false for a known widget, which keeps the manager from being added as its
    // listener twice.
    if (inWidget == nullptr || !mEntries.emplace(inWidget, inWidget).second)
        return;
    inWidget->AddListener(this);
}

void TextTooltipManager::Hide(int inDelayMs)
{
    stopTimer();
    // With no current widget a repeated hide ends here and does not push back the hide time
    // already set.
    if (mCurrent == nullptr)
        return;
    if (DeclarativeUI::IMessageBar* bar = Bar())
        bar->Hide();
    else
        mBubble->HideAfter(inDelayMs);
    mCurrent = nullptr;
}

void TextTooltipManager::timerCallback()
{
    if (mCurrent != nullptr)
    {
        if (const auto found = mEntries.find(mCurrent); found != mEntries.end())
            Show(*found->second);
        else
            JCL_LOG_AT("gui", CLog::kError, "Component ", mCurrent->GetTitle(), " not found in map, should never happen");
    }
    startTimer(kRefreshMs);
}

void TextTooltipManager::Show(DeclarativeUI::SmartComponent& inWidget)
{
    if (!mActive)
        return;
    const std::string& text = inWidget.GetTooltipText();
    if (DeclarativeUI::IMessageBar* bar = Bar())
    {
        bar->ShowText(text);
        if (!bar->IsTextPopupActive())
            return;
        DeclarativeUI::ParamDisplayInfo line;
        line.mText = text;
        line.mColour = bar->GetPopupTextColour();
        DeclarativeUI::SmartComponent* container = inWidget.GetTooltipContainer();
        bar->ShowPopup({line}, container != nullptr ? container : &inWidget);
        return;
    }
    // Refreshes come every 50 ms, so a visible text that is unchanged is not laid out and placed
    // again.
    if (text.empty() || (mBubble->isVisible() && mBubble->GetText() == ToJuceString(text)))
        return;
    mBubble->ShowFor(inWidget, ToJuceString(text));
}

void TextTooltipManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* inWidget, const juce::MouseEvent&)
{
    // A combobox opens its menu: the text would cover it.
    if (dynamic_cast<Combobox*>(inWidget) != nullptr)
    {
        // Hide does nothing when no widget is current and otherwise leaves the bubble up for its
        // delay, so the display is also hidden directly below.
        Hide(kHideDelayMs);
        if (DeclarativeUI::IMessageBar* bar = Bar())
            bar->Hide();
        else
        {
            mBubble->setVisible(false);
            mBubble->repaint();
        }
        mCurrent = nullptr;
        return;
    }
    mCurrent = inWidget;
    timerCallback();
}

void TextTooltipManager::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inWidget, const juce::MouseEvent&)
{
    mCurrent = inWidget;
    timerCallback();
}

void TextTooltipManager::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inWidget, const juce::MouseEvent&)
{
    // The popup is placed and its delay restarted before timerCallback shows the text in it.
    if (DeclarativeUI::IMessageBar* bar = Bar(); bar != nullptr && bar->IsTextPopupActive())
    {
        const bool registered = IsRegistered(inWidget);
        bar->SetPopupAllowed(registered);
        if (registered)
        {
            bar->PlacePopup(*inWidget);
            bar->RestartPopupDelay(inWidget->GetTooltipDelayMs());
        }
    }
    mCurrent = inWidget;
    timerCallback();
}

void TextTooltipManager::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inWidget)
{
    // Hide clears mCurrent whichever widget is going, so no later tick reaches a dead one; erasing
    // the entry keeps the destructor from calling RemoveListener on it.
    Hide(kHideDelayMs);
    mEntries.erase(inWidget);
}

} // namespace Corvane::JuceCorvaneLib
