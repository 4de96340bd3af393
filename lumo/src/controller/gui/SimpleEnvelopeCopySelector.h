#pragma once
// The envelope copy selector (element "simple_envelope_copy" of the actions node): copies the
// envelope shown on one synthesis line onto the envelope shown on the other. Its "param" names
// the two lines' envelope selectors; envelopes are numbered 0..2 on line 1 and 3..5 on line 2.
//   "CopyLine1InLine2", "CopyLine2InLine1" (): arm the copy and emit "Copy" (int) with the source
//   "TriggerPaste" (): emit "Paste" (int) with the destination of the armed copy, once
//   "PastedAtIndex" (int): emit "PasteLine1" or "PasteLine2" (int) with the line's own number 0..2
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "lumo/src/controller/gui/ProductElements.h"

namespace Corvane::Lumo
{

class SimpleEnvelopeCopySelector : public JuceCorvaneLib::DeclarativeUI::IViewControlled,
                                   public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                                   public JuceCorvaneLib::DeclarativeUI::Signals,
                                   public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    // CException "[Simple Envelope Copy Selector] Wrong number of parameters." unless the
    // element names exactly two parameters.
    static SimpleEnvelopeCopySelector* Create(const ProductElementContext& inContext);

    SimpleEnvelopeCopySelector(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               uint32_t inLine1Selector, uint32_t inLine2Selector);
    ~SimpleEnvelopeCopySelector() override;

    void ParameterValueChanged(int32_t inParamId) override;

    void CopyLine1InLine2();
    void CopyLine2InLine1();
    void TriggerPaste();
    void PastedAtIndex(int inIndex);

private:
    static constexpr int32_t kNoCopy = 2;

    uint32_t mLine1Selector;
    uint32_t mLine2Selector;
    int32_t mDirection = kNoCopy;   // 1: line 1 into line 2, 0: line 2 into line 1
    int32_t mLine1Envelope = 0;
    int32_t mLine2Envelope = 3;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mCopy;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mPaste;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mPasteLine1;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mPasteLine2;
};

} // namespace Corvane::Lumo
