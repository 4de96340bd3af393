#pragma once
// FreePianoRollRangeDisplay (element "freepianoroll-rangedisplay"): a strip beside a free piano
// roll (named by "free-piano-roll") that shows where the roll's selection lies in time: a bar over
// the selected range widened over the selected notes, a small bar under each selected note, or a
// cursor marker where the selection is empty. Display only: no input, no parameter.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class FreePianoRollRangeDisplay : public DeclarativeUI::SmartComponent, public FreePianoRollListener
{
public:
    struct Look
    {
        juce::Colour mRange{0x33FFFFFFu}, mSelectedNotes{0xFFFFFFFFu}, mCursor{0xFFFFFFFFu};
        float mRangeHeight = 20.0f, mSelectedNotesHeight = 4.0f, mCursorHeight = 20.0f, mCursorWidth = 10.0f;
    };

    static FreePianoRollRangeDisplay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared);
    FreePianoRollRangeDisplay(const std::string& inName, uint32_t inTrackMaxLength, std::string inRollName);

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void OnNotesChanged(const FreePianoRollNoteList& inNotes) override;
    void OnRangeChanged(const FreePianoRollRange& inRange) override;

    const Look& GetLook() const { return mLook; }

private:
    uint32_t mTrackMaxLength;
    std::string mRollName;
    FreePianoRollNoteList mNotes;
    FreePianoRollRange mSelection;
    Look mLook;
};

} // namespace Corvane::JuceCorvaneLib
