#pragma once
// CopySelector ("copyselector"): the controller behind a row of copy icons. The first click on
// an icon chooses the source (it writes the index parameter and marks the source's target
// parameter) and emits "TrigCopy"; the next chooses the destination (the target parameters mark
// it, or every item of its group when it belongs to one), opens one named undo step and emits
// "TrigPaste". "PasteDone" closes the step, flashes the pasted icons and returns to copying.
// The copying itself is done by the actions the description connects to the signals.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class CopyIcon;

class CopySelector : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    // CException "[Copy Selector] Component <name> does not exist." or "... is not an CopyIcon.".
    static CopySelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    CopySelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inParamIds, uint64_t inCount, bool inShowOnCopy);
    ~CopySelector() override;

    void SelectIndex(uint64_t inIndex);
    void RefreshIcons();
    void PasteDone();
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void ParameterValueChanged(int32_t inParamId) override;

    int GetPhase() const { return mPhase; }
    uint64_t GetCurrentIndex() const { return mCurrentIndex; }

private:
    bool GroupFlag(uint64_t inItem) const { return inItem < mGroupFlags.size() && mGroupFlags[inItem]; }
    void Write(size_t inEntry, float inValue);

    uint64_t mCurrentIndex = 0;
    int mPhase = 0;
    std::vector<CopyIcon*> mIcons;
    std::string mCopyText, mCopiedText, mPasteText;
    uint64_t mCount;
    std::vector<bool> mGroupFlags;
    DeclarativeUI::IUndoTransactions* mPendingStep = nullptr;
    std::string mTransactionName;
    bool mShowOnCopy;
    bool mResetToFirstIndex = true;
    DeclarativeUI::Signal<void()> mTrigCopy, mTrigPaste;
};

} // namespace Corvane::JuceCorvaneLib
