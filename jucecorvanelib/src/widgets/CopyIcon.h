#pragma once
// CopyIcon ("copyicon"): the round marker of one numbered item in a copy and paste between items,
// driven by the copy selector. It shows its text over a filled circle coloured by its status
// (0 default, 1 selected, 2 highlighted, 3 active), set through its slot "UpdateStatus"(index,
// status); in paste mode its tooltip offers the paste; a flash runs three cycles from the status's
// colours to the active ones. With "show-on-copy" it shows only while active or while pasting.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class CopyIcon : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    struct Colours
    {
        juce::Colour mDefaultText, mSelectedText, mActiveText;
        juce::Colour mDefaultCircle, mSelectedCircle, mActiveCircle;
    };

    static CopyIcon* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    CopyIcon(const std::string& inName, uint64_t inIndex, bool inHover, bool inShowOnCopy);

    void UpdateStatus(int inIndex, int inStatus);
    // 0 copy, 1 paste.
    void SetCopyMode(int inMode);
    // The flash of three cycles, 20 ms a tick.
    void StartFlash();

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void timerCallback() override;

    uint64_t GetIndex() const { return mIndex; }
    int GetStatus() const { return mStatus; }
    int GetCopyMode() const { return mCopyMode; }
    bool IsAnimating() const { return mAnimating; }
    juce::Colour GetCircleColour() const { return GetDrawable().mBackground.GetColour(); }
    juce::Colour GetTextColour() const { return GetDrawable().mText.GetColour(); }

private:
    void Apply(int inStatus);
    // The component's "hover-color", transparent white without one.
    juce::Colour HoverColour();
    void SetColours(juce::Colour inText, juce::Colour inCircle);

    uint64_t mIndex;
    bool mAnimating = false;
    int mCycles = 0;
    int mTicks = 0;
    int mStatus = 0;
    int mCopyMode = 0;
    bool mHover;
    bool mShowOnCopy;
    bool mScStyle = false;
    Colours mColours;
    juce::Colour mCurrentCircle, mCurrentText;
    std::string mCopyTooltip, mPasteTooltip;
};

} // namespace Corvane::JuceCorvaneLib
