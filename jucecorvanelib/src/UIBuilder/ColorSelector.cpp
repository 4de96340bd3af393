/*
 * Edits a list of named colours through one picker. A key press moves mCurrent and loads that
 * entry into the picker; the picker's change message comes back to changeListenerCallback, which
 * stores the colour, rewrites the file and emits the signal. mCurrent links the two directions, so
 * it has to name the entry on show.
 */
#include "jucecorvanelib/src/UIBuilder/ColorSelector.h"

#include "basictools/PathUtils.h"

#include <fstream>

namespace Corvane::JuceCorvaneLib
{

ColorSelector::ColorSelector()
    : juce::DocumentWindow("Color Selector", juce::Colours::white, juce::DocumentWindow::allButtons, true),
      mPicker(juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                  juce::ColourSelector::showSliders,
              4, 7)
{
    mColourChanged = std::make_unique<DeclarativeUI::Signal<void()>>();
    RegisterSignal("ColorChanged", DeclarativeUI::e_void_void, mColourChanged.get());
    mPicker.addChangeListener(this);
}

ColorSelector::~ColorSelector()
{
    mPicker.removeChangeListener(this);
    clearContentComponent();
}

// Replaces the list without touching title or picker, and takes the index unchecked; its users
// test the range.
void ColorSelector::SetEntries(std::vector<Entry> inEntries, int32_t inCurrent)
{
    mEntries = std::move(inEntries);
    mCurrent = inCurrent;
}

void ColorSelector::SelectEntry(int32_t inIndex)
{
    if (inIndex < 0 || size_t(inIndex) >= mEntries.size())
        return;
    const Entry& entry = mEntries[size_t(inIndex)];
    setName("Color Selector : " + entry.mName);
    mPicker.setCurrentColour(entry.mColour, juce::sendNotification);
}

bool ColorSelector::keyPressed(const juce::KeyPress& /*inKey*/)
{
    // The keys held now decide, whatever key was pressed.
    const int count = int(mEntries.size());
    if (count == 0)
        return true;
    // Adding count keeps the sum from going negative at the first entry: with 3 entries, 0 goes
    // back to 2, and 2 goes forward to 0. Backspace wins when both keys are held. mCurrent moves
    // before SelectEntry because the picker's change is stored at mCurrent.
    if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::backspaceKey))
        mCurrent = (mCurrent - 1 + count) % count;
    else if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey))
        mCurrent = (mCurrent + 1) % count;
    else
        return true;
    SelectEntry(mCurrent);
    return true;
}

void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster* inSource)
{
    if (inSource == &mPicker && mCurrent >= 0 && size_t(mCurrent) < mEntries.size())
        mEntries[size_t(mCurrent)].mColour = mPicker.getCurrentColour();
    SaveColours();
    (*mColourChanged)();
}

std::string ColorSelector::GetColoursFilePath()
{
    std::string desktop;
    ExpandSpecialFolder(SpecialFolder::Desktop, desktop);
    if (!desktop.empty() && desktop.back() == '/')
        desktop.pop_back();
    return desktop + "/color.txt";
}

void ColorSelector::SaveColours() const
{
    std::ofstream file(GetColoursFilePath(), std::ios::trunc);
    // The hex text has no leading zeros: ARGB 0x0aff0000 is written as "aff0000".
    for (const Entry& entry : mEntries)
        file << entry.mName << " : " << juce::String::toHexString(int(entry.mColour.getARGB())).toStdString() << "\n";
}

} // namespace Corvane::JuceCorvaneLib
