#pragma once
// SoftKeyboard, element "soft-keyboard": a piano keyboard of "nb-keys" keys from
// "first-midi-note", each key a copy of one of two template buttons the element holds
// ("<name> White Key Template", "<name> Black Key Template"), spread over the widget's width.
// Key i is bound to the parameter at list index i + the start-note offset of the run "param",
// "param" + 1, ... ("nb-keys-handled" of them, all keys by default): a press writes its velocity
// (the height of the press on the key) / 127, a drag moves the note from key to key and the
// release writes 0, each write one edit gesture; a key lights while its parameter is above 0.
// Slot "SetStartNoteOffset" (int) shifts the parameters the keys address.
//
// SoftKeyboardWithImages, the older form (the element carries "white-pressed"): the templates are
// made from four images ("white-pressed", "white-released", "black-pressed", "black-released")
// and "white-margin" narrows the white keys.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/IKeyboard.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IButton;
struct SShared;

class SoftKeyboard : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public IKeyboard
{
public:
    // The element's creator (the caller owns the result); CException for missing attributes or
    // parameters.
    static SoftKeyboard* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    SoftKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::vector<uint32_t> inParamIds, int inKeyCount);
    ~SoftKeyboard() override;

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;

    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void ParameterValueChanged(int32_t inParamId) override;
    // Both flags are ignored: every key takes the height of the press over its own height.
    uint32_t ComputeVelocity(int inBlack, bool inExempt, int& ioY, int& ioHeight) override;

    void SetStartNoteOffset(int inOffset);

    int GetKeyCount() const { return mKeyCount; }
    int GetFirstNote() const { return mFirstNote; }
    int GetStartNoteOffset() const { return mStartNoteOffset; }
    // Key i from the left (null beyond the keys built).
    IButton* GetKey(int inIndex) const;
    DeclarativeUI::SmartComponent* GetKeysContainer() const { return mKeysContainer.get(); }
    // Whether the note of key i is black.
    bool IsBlackKey(int inIndex) const { return IsBlack(mFirstNote + inIndex + mStartNoteOffset); }

protected:
    void BuildKeys();
    void CreateTemplate(bool inBlack, int inWidth, int inHeight, const std::string& inReleased,
                        const std::string& inPressed);
    int CountWhiteKeys() const;

private:
    int IndexOf(const DeclarativeUI::SmartComponent* inComponent) const;
    // The key under the point of the keys container: black keys first (their hit test decides),
    // then white; -1 for none.
    int KeyAt(juce::Point<int> inPoint) const;
    void WriteNote(int inListIndex, float inValue);
    void Light(int32_t inParamId);

    IButton* mWhiteTemplate = nullptr;
    IButton* mBlackTemplate = nullptr;
    std::unique_ptr<DeclarativeUI::SmartComponent> mKeysContainer;
    std::vector<IButton*> mKeys;   // by index, owned by the keys container
    int mFirstNote = 0;
    int mStartNoteOffset = 0;
    int mKeyCount = 0;
    std::map<int, int> mSoundingKeys;   // pressed key -> key whose note sounds for it (-1: none)
    bool mStretch = true;
};

class SoftKeyboardWithImages : public SoftKeyboard
{
public:
    using SoftKeyboard::SoftKeyboard;
    ~SoftKeyboardWithImages() override;

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void UpdateAfterChildrenLoading() override;

private:
    std::string mWhitePressed, mWhiteReleased, mBlackPressed, mBlackReleased;
    int mWhiteMargin = 0;
};

} // namespace Corvane::JuceCorvaneLib
