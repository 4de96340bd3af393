#pragma once
// ColorSelector, shared component "color_selector": a designer's tool, a desktop window with a
// colour picker over a list of named colours. Each change of the picked colour goes into the
// current entry, all entries are written to "color.txt" on the user's desktop ("<name> : <argb
// in hex>" a line) and "ColorChanged" is emitted. A key press while backspace is held selects the
// previous entry, while space is held the next one (wrapping). Closing the window hides it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ColorSelector : public juce::DocumentWindow, public DeclarativeUI::Signals, public juce::ChangeListener
{
public:
    struct Entry
    {
        juce::Colour mColour;
        std::string mName;
    };

    ColorSelector();
    ~ColorSelector() override;

    // The entries and the one being edited (shown by SelectEntry).
    void SetEntries(std::vector<Entry> inEntries, int32_t inCurrent);
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    int32_t GetCurrentIndex() const { return mCurrent; }
    // Shows the entry in the title and the picker; nothing for a negative index.
    void SelectEntry(int32_t inIndex);
    // Writes the entries file; a file that cannot be written is left as it is, silently.
    void SaveColours() const;
    // "<desktop>/color.txt".
    static std::string GetColoursFilePath();
    juce::ColourSelector& GetPicker() { return mPicker; }

    bool keyPressed(const juce::KeyPress& inKey) override;
    void closeButtonPressed() override { setVisible(false); }
    void changeListenerCallback(juce::ChangeBroadcaster* inSource) override;

private:
    juce::ColourSelector mPicker;
    std::vector<Entry> mEntries;
    int32_t mCurrent = -1;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mColourChanged;
};

} // namespace Corvane::JuceCorvaneLib
