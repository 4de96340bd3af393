/*
 * Tracks which envelope each of two lines shows and turns copy and paste requests into signals
 * carrying envelope numbers; it moves no envelope data itself. Selector changes update
 * mLine1Envelope and mLine2Envelope. A copy slot stores its direction in mDirection, which
 * TriggerPaste later uses to pick the destination. PastedAtIndex works independently of that
 * state.
 */
#include "lumo/src/controller/gui/SimpleEnvelopeCopySelector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::Lumo
{

using namespace JuceCorvaneLib::DeclarativeUI;

SimpleEnvelopeCopySelector* SimpleEnvelopeCopySelector::Create(const ProductElementContext& inContext)
{
    const std::vector<uint32_t> ids = ReadParameterList(inContext);
    if (ids.size() != 2)
        throw CException("[Simple Envelope Copy Selector] Wrong number of parameters.", __FILE__, __LINE__);
    auto* selector = new SimpleEnvelopeCopySelector(inContext.mShared.mParamControllerGenerator,
                                                    ids[0], ids[1]);
    // The envelopes the view opens with: a copy made before any selector moves takes them.
    selector->ParameterValueChanged(int32_t(selector->mLine1Selector));
    selector->ParameterValueChanged(int32_t(selector->mLine2Selector));
    return selector;
}

SimpleEnvelopeCopySelector::SimpleEnvelopeCopySelector(IParameterControllerGenerator* inGenerator,
                                                       uint32_t inLine1Selector, uint32_t inLine2Selector)
    : IViewControlled(inGenerator, {inLine1Selector, inLine2Selector}, nullptr),
      ISmartComponentListener("SimpleEnvelopeCopySelector"), mLine1Selector(inLine1Selector),
      mLine2Selector(inLine2Selector)
{
    RegisterSignal("Copy", e_void_int, &mCopy);
    RegisterSignal("Paste", e_void_int, &mPaste);
    RegisterSignal("PasteLine1", e_void_int, &mPasteLine1);
    RegisterSignal("PasteLine2", e_void_int, &mPasteLine2);
    RegisterSlot<void()>("CopyLine1InLine2", e_void_void, [this] { CopyLine1InLine2(); });
    RegisterSlot<void()>("CopyLine2InLine1", e_void_void, [this] { CopyLine2InLine1(); });
    RegisterSlot<void()>("TriggerPaste", e_void_void, [this] { TriggerPaste(); });
    RegisterSlot<void(int)>("PastedAtIndex", e_void_int, [this](int inIndex) { PastedAtIndex(inIndex); });
}

SimpleEnvelopeCopySelector::~SimpleEnvelopeCopySelector()
{
    // No signal reaches the slots once the members they use start going.
    DisconnectIncoming();
}

void SimpleEnvelopeCopySelector::ParameterValueChanged(int32_t inParamId)
{
    const auto id = uint32_t(inParamId);
    if (id != mLine1Selector && id != mLine2Selector)
        return;
    const int32_t value = DiscreteValue(*GetParameterController(inParamId));
    if (id == mLine1Selector)
        mLine1Envelope = value < 2 ? 0 : value - 1;
    else
        mLine2Envelope = value < 2 ? 3 : value + 2;
}

void SimpleEnvelopeCopySelector::CopyLine1InLine2()
{
    // Set before the signal goes out, so a receiver that calls TriggerPaste from within Copy
    // already finds the direction.
    mDirection = 1;
    mCopy(mLine1Envelope);
}

void SimpleEnvelopeCopySelector::CopyLine2InLine1()
{
    mDirection = 0;
    mCopy(mLine2Envelope);
}

void SimpleEnvelopeCopySelector::TriggerPaste()
{
    // Taken and cleared before emitting, so a second trigger does nothing until another copy, and
    // a copy started by a Paste receiver stays armed. The destination is the envelope selected
    // now, not at copy time.
    const int32_t direction = mDirection;
    mDirection = kNoCopy;
    if (direction == 1)
        mPaste(mLine2Envelope);
    else if (direction == 0)
        mPaste(mLine1Envelope);
}

void SimpleEnvelopeCopySelector::PastedAtIndex(int inIndex)
{
    // Index 4 goes out as PasteLine2 with 1. Above 5 nothing is emitted; the lower end is not
    // tested, so callers pass 0 or more.
    if (inIndex <= 2)
        mPasteLine1(inIndex);
    else if (inIndex <= 5)
        mPasteLine2(inIndex - 3);
}

} // namespace Corvane::Lumo
