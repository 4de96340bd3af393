#pragma once
// PianoRuler (element "pianoruler"): the keyboard beside a vertically zoomable note grid: a row a
// MIDI note (the highest at the top) with white and black keys in its right half, every C named
// in its left half, lines at every C and F, and the name of one hovered note (slot
// "SetHoveredNote", int; negative: none). A vertical drag scrolls the grid's zoomable component
// ("zoomable-comp"), a mainly horizontal one zooms its content vertically around the pointer
// (right taller, left shorter, within "max-zoom" times its declared height and never below the
// zoomable component's height).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class ZoomableComponent;

class PianoRuler : public DeclarativeUI::SmartComponent
{
public:
    static PianoRuler* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    explicit PianoRuler(const std::string& inName);

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    // CException when "zoomable-comp" names no zoomable component.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;

    void SetHoveredNote(int32_t inNote);
    int32_t GetHoveredNote() const { return mHoveredNote; }
    // "C3" for 60: the pitch class and the octave counted from -2.
    static std::string NoteLabel(int32_t inNote);

private:
    ZoomableComponent* mZoomable = nullptr;
    std::string mZoomableName;
    int32_t mMinimumNote = 0;
    int32_t mNoteCount = 128;
    juce::Point<int> mLastPointer;
    float mMaxZoom = 4.0f;
    int32_t mHoveredNote = -1;
    juce::Colour mWhiteKeys{0xffffffffu};
    juce::Colour mBlackKeys{0xff000000u};
};

} // namespace Corvane::JuceCorvaneLib
