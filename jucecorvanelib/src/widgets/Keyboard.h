#pragma once
// Keyboard, element "keyboard": a piano keyboard drawn from key pictures. The folder "img-path"
// (its "__SIZE__" the current size folder) holds a released and a pressed picture per note,
// key_<up|down>_<note>_bounds_<x start>_<x end>[_top|_bottom].png, which place the key; the
// keyboard has "nb-keys" keys from "midi-first". Key i is a toggle bound to the parameter "param"
// + i: a press writes its velocity / 127 (the height of the press on the key, doubled on black
// keys) in one edit gesture, the release 0, and a drag plays the keys it crosses (on keyboards of
// split white keys only once the pointer has moved "drag-margin" past the last change). A key
// shows its pressed picture and size while its parameter is above 0, however it got there.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/IKeyboard.h"
#include "jucecorvanelib/src/widgets/KeyboardPictures.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class KeyboardKey : public PictureKey
{
public:
    KeyboardKey(const std::string& inName, uint32_t inNote, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                uint32_t inParamId);
};

class Keyboard : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener, public IKeyboard
{
public:
    struct KeyGeometry
    {
        int mX = 0, mWidth = 0, mHeight = 0;
    };
    struct KeyRecord
    {
        std::string mPressedImage, mPressedBottomImage;
        int mPressedX = -1;
        std::string mReleasedImage, mReleasedBottomImage;
        int mReleasedX = -1;
        KeyboardKey* mKey = nullptr;
        KeyboardKey* mBottomKey = nullptr;
        KeyGeometry mPressed, mReleased;
    };

    // The element's creator (the caller owns the result); CException for a bad element or folder.
    static Keyboard* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Keyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inFirstParam,
             uint32_t inFirstNote);
    ~Keyboard() override;

    // Creates the keys once the whole view exists.
    void InitAsynchronouslyAtTheEnd() override;
    void UpdateLayout() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* inComponent) override;
    // The height of the press over the key's, doubled on a black key unless exempt.
    uint32_t ComputeVelocity(int inBlack, bool inExempt, int& ioY, int& ioHeight) override;

    const std::map<uint32_t, KeyRecord>& GetKeys() const { return mKeys; }
    bool HasSplitKeys() const { return mSplitKeys; }

private:
    struct Press
    {
        int mCurrentNote = -1;
        juce::Point<int> mAnchor{-1, -1};
    };

    void ScanFolder(const std::string& inFolder, int inKeyCount);
    void NoteOnMouse(uint32_t inNote, uint32_t inVelocity, uint32_t inParentKey);
    void NoteOffMouse(uint32_t inParentKey);
    void ApplyKeyBounds(uint32_t inNote, bool inPressed);
    void AdjustSpacing();

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<uint32_t, KeyRecord> mKeys;
    std::map<uint32_t, Press> mPresses;
    uint32_t mFirstParam;
    uint32_t mFirstNote;
    int mOriginX = 0;
    bool mTransparency = false;
    bool mAdjustSpacing = false;
    int mMinimalSpacing = 0;
    float mScaleX = 1.0f;
    bool mSplitKeys = false;
    int mDragMargin = 10;
    bool mKeysCreated = false;
};

} // namespace Corvane::JuceCorvaneLib
