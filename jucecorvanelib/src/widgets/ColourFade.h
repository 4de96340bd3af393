#pragma once
// A colour that fades from where it is to a target over a number of drawings, each drawing one
// step along an easing curve; idle once it reached the target.
// Threads: whichever thread draws (one at a time).

#include "jucecorvanelib/src/graphics/Easing.h"

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

struct ColourFade
{
    juce::Colour mStart, mCurrent, mTarget;
    int mSteps = 1;
    int mStep = -1;   // -1: idle
    int mEasing = 0;

    bool IsRunning() const { return mStep >= 0; }
    // At the colour at once, idle.
    void Set(juce::Colour inColour)
    {
        mStart = mCurrent = mTarget = inColour;
        mStep = -1;
    }
    // Towards the colour from the current one; an unchanged target leaves the fade as it is.
    void StartTowards(juce::Colour inColour)
    {
        if (IsRunning())
            mStart = mCurrent;
        if (inColour == mTarget)
            return;
        mTarget = inColour;
        mStep = 0;
    }
    // One drawing's step: a fade started at step 0 lasts steps + 1 drawings, the last at the target.
    void Advance()
    {
        if (!IsRunning())
            return;
        mCurrent = mStart.interpolatedWith(mTarget, ApplyEasing(mEasing, float(mStep) / float(mSteps)));
        if (mStep++ >= mSteps)
        {
            mStep = -1;
            mStart = mTarget;
        }
    }
};

} // namespace Corvane::JuceCorvaneLib
