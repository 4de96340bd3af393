#pragma once
// EightPositionsKeyboard, element "eight-positions-keyboard": a piano keyboard drawn in perspective.
// Each key has an upper part and, for white keys, a lower part; each part shows one of up to
// eight pictures, its position, chosen by three flags: the key itself is on (1), the black key on
// its left is on (2), the white key on its left is on (4). Pressing a key therefore also changes
// the visible side of its right-hand neighbour. The folder "img-path" (the one holding
// "info.txt"; "__SIZE__" the current size folder) has a sub-folder "key_<note>" per key holding
// "<upper|lower>_pos_<1..8>_x_<x>.png" or "pos_<1..8>_x_<x>.png" (a whole black key).
// As on the image keyboard, note i of "nb-keys" from "midi-first" is bound to the parameter
// "param" + i: a press writes velocity / 127 in one edit gesture, the release 0, a drag plays a
// glissando, and a value above 0 from the host or the engine lights the key the same way.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/IKeyboard.h"
#include "jucecorvanelib/src/widgets/KeyboardPictures.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class EightPositionsKeyboardKey : public PictureKey
{
public:
    EightPositionsKeyboardKey(const std::string& inName, uint32_t inNote,
                              DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~EightPositionsKeyboardKey() override;

    // Hit where the picture is at least a quarter opaque.
    bool hitTest(int inX, int inY) override;
    void PaintContent(juce::Graphics& g) override;

    // The loadable path of a position (its "__SIZE__" the current size folder); empty past the list.
    std::string GetKeyPositionImagePath(int inIndex) const;
    void LoadPositionImage();
    // The position from the flags: key on + 2 x black on the left + 4 x white on the left.
    // Returns whether the picture was (re)loaded.
    bool UpdatePosition();
    // The key is on: both parts follow the state of the one that heard the key's parameter.
    void SetKeyOn(bool inOn);
    void SetLeftBlackPressed(bool inPressed);
    void SetLeftWhitePressed(bool inPressed);

    int GetPosition() const { return mPosition; }
    const juce::Image& GetPositionImage() const { return mPositionImage; }

    std::vector<std::string> mPositionPaths;

private:
    int mPosition = 0;
    bool mKeyOn = false;
    bool mLeftWhitePressed = false;
    bool mLeftBlackPressed = false;
    juce::Image mPositionImage;
};

class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard
{
public:
    struct KeyInfo
    {
        std::array<std::string, 8> mLowerPaths, mUpperPaths;
        std::array<int, 8> mX{}, mWidth{}, mLowerHeight{}, mUpperHeight{};
        EightPositionsKeyboardKey* mLower = nullptr;
        EightPositionsKeyboardKey* mUpper = nullptr;
    };

    // The element's creator (the caller owns the result); CException for a bad element or folder.
    static EightPositionsKeyboard* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);

    EightPositionsKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           uint32_t inFirstParam, uint32_t inFirstNote);
    ~EightPositionsKeyboard() override;

    void UpdateAfterChildrenLoading() override;
    // Creates, measures, stacks and lays out the key parts once the whole view exists.
    void InitAsynchronouslyAtTheEnd() override;
    void UpdateLayout() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* inComponent) override;
    // The height of the press over the key's; on a black key over the part the black keys cover.
    uint32_t ComputeVelocity(int inBlack, bool inExempt, int& ioY, int& ioHeight) override;

    const std::map<uint32_t, KeyInfo>& GetKeys() const { return mKeys; }
    float GetBlackKeyRatio() const { return mBlackKeyRatio; }
    int GetTotalWidth() const { return mTotalWidth; }
    SmartComponent& GetTransformed() { return mTransformed; }

private:
    struct Press
    {
        uint32_t mCurrentNote = 0;
        juce::Point<int> mAnchor{-1, -1};
    };

    void FillMapKeysInfos(const std::string& inFolder, int inKeyCount);
    void UpdateKeysLayout();
    void UpdateKey(uint32_t inNote);
    void NoteOnMouse(uint32_t inKeyNum, uint32_t inVelocity, uint32_t inParentKey);
    void NoteOffMouse(uint32_t inParentKey);
    void MeasureBlackKeyRatio(const EightPositionsKeyboardKey& inKey);
    uint32_t VelocityOver(float inY, float inHeight) const;

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<uint32_t, KeyInfo> mKeys;
    std::unordered_map<uint32_t, Press> mPresses;
    uint32_t mFirstParam;
    uint32_t mFirstNote;
    bool mTransparency = false;
    float mScaleX = 1.0f;
    float mKeyPositionScale = 1.0f;
    int mTotalWidth = -1;
    SmartComponent mTransformed;
    float mBlackKeyRatio = 1.0f;
    bool mBlackKeyRatioKnown = false;
    int mBlackKeyHeight = 0;
};

} // namespace Corvane::JuceCorvaneLib
