#pragma once
// KeyboardSelector, element "keyboardselector": a piano-keyboard strip of "nb-keys" keys from
// "first-key" on which a zone of notes is chosen (first and last note), with a root note, fading
// zones and, as a real keyboard, the notes pressed. Its parameters are bound by role, by the
// titles of the element's parameters: "FirstNote", "LastNote", "RootNote", "LowFading",
// "HighFading", "NotePressed" (the last one binds one parameter per key, from its id on).
// Signals "ActiveZoneDragged" (first, last) and "RootNoteDragged" (note); slots "SetActiveZone",
// "SetActiveNote" and three colour slots.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// The element's attributes, read by the creator.
struct KeyboardSelectorAttributes
{
    uint8_t mNbKeys = 0;
    uint8_t mFirstKey = 0;
    float mBlackHeight = 0.5f;
    float mBlackWidth = 0.7f;
    uint8_t mBlackHeightReduction = 1;
    bool mFillBlackNotes = true;
    bool mBlackActiveContour = true;
    juce::Colour mWhiteInactive;
    juce::Colour mWhiteActive;
    juce::Colour mBlackInactive;
    juce::Colour mBlackActive;
    juce::Colour mWhitePressedActive;
    juce::Colour mWhitePressedInactive;
    juce::Colour mBlackPressedActive;
    juce::Colour mBlackPressedInactive;
    juce::Colour mRootInactive;
    juce::Colour mRootActive;
    juce::Colour mBorderColour{0u};
    juce::Colour mFadingColour{0x00FFFFFFu};
    juce::Colour mFadingBarColour{0x00FFFFFFu};
    bool mIsRealKeyboard = false;
    bool mHideWhenAllRangeAvailable = false;
    bool mSelectorMouseInteraction = true;
    bool mConstantSpacedNotes = false;
};

class KeyboardSelector : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::IViewControlledWithParamList,
                         public KeyboardSelectorAttributes
{
public:
    // The roles, in the order of their parameter ids.
    enum Role : size_t
    {
        kFirstNote = 0,
        kLastNote = 1,
        kRootNote = 2,
        kLowFading = 3,
        kHighFading = 4,
        kNotePressed = 5,
    };
    static const std::vector<std::string> kRoleNames;
    static constexpr uint8_t kNoNote = 255;

    // The element's creator; CException for missing or out-of-range attributes, keys that do not
    // start and end on white keys or leave 0..127, and roles bound in pairs or order it refuses.
    static KeyboardSelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    // Whether the note is a white key.
    static bool IsWhite(int inNote) { return inNote >= 0 && ((2741 >> (inNote % 12)) & 1) != 0; }

    KeyboardSelector(const std::string& inName, DeclarativeUI::ParamListDescription inDescription,
                     const KeyboardSelectorAttributes& inAttributes, const std::vector<std::string>& inParamNames);
    ~KeyboardSelector() override;
    // The number of white keys among that many keys from the first.
    static uint8_t CountWhiteKeys(int inFirstKey, int inNbKeys);

    void ParameterValueChanged(int32_t inParamId) override;

    // Stores the zone (first at most 127, last at least 0), writes both notes to their parameters
    // when bound, and repaints.
    void SetActiveZone(int inFirst, int inLast);
    // The id of a role's parameter (-1: not bound); key k of the strip uses NotePressed + k.
    int32_t RoleId(Role inRole) const { return mParamIds[inRole]; }

    uint8_t mWhiteKeyCount = 0;
    uint8_t mActiveFirst = 127;
    uint8_t mActiveLast = 0;
    uint8_t mDragFirst = 127;
    uint8_t mDragLast = 0;
    uint8_t mRootNote = kNoNote;
    int32_t mHandledParamId = -1;
    uint8_t mPressedKey = kNoNote;
    std::array<bool, 128> mKeyStates{};
    float mFadingBarFraction = 0.0f;

private:
    void WriteNote(Role inRole, int inNote);

    std::unique_ptr<DeclarativeUI::Signal<void(int, int)>> mActiveZoneDragged;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mRootNoteDragged;
};

} // namespace Corvane::JuceCorvaneLib
