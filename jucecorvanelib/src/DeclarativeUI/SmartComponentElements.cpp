/*
 * Creates signals on request and emits them when the mouse or a drag crosses a component. A signal
 * object exists only after RegisterSignalImpl was called with its name, and the handlers emit
 * through a helper that skips a missing one, so an event that comes before the registration is
 * lost to the listener. Names not handled here go on to SmartComponent. The overlay painting and
 * the drawable copy share no state with the signals.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// The component gets a raw pointer while ioSignal keeps the ownership, so the signal must not be
// replaced or destroyed while that pointer is still in use.
template <class Sig>
void Create(SmartComponent& ioComponent, std::unique_ptr<Signal<Sig>>& ioSignal, const std::string& inName)
{
    ioSignal = std::make_unique<Signal<Sig>>();
    ioComponent.RegisterSignal(inName, SignatureIndexOf<Sig>, ioSignal.get());
}

template <class Sig, class... Args>
void Emit(const std::unique_ptr<Signal<Sig>>& inSignal, Args... inArgs)
{
    if (inSignal)
        (*inSignal)(inArgs...);
}
} // namespace

void SmartComponentOver::PaintOverlay(juce::Graphics& g)
{
    // The qualified call is needed: PaintContent is overridden with an empty body here, so a plain
    // call would paint no look.
    SmartComponent::PaintContent(g);
    SmartComponent::PaintOverlay(g);
}

bool SmartComponentMouseGroup::RegisterSignalImpl(const std::string& inName)
{
    if (inName == "MouseEnterVoid")
        Create(*this, mMouseEnterVoid, inName);
    else if (inName == "MouseExitVoid")
        Create(*this, mMouseExitVoid, inName);
    else if (inName == "MouseIsOverGroup")
        Create(*this, mMouseIsOverGroup, inName);
    else
        return SmartComponent::RegisterSignalImpl(inName);
    return true;
}

bool SmartComponentMouseGroup::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "DisableMouseEvents")
        return SmartComponent::RegisterSlotImpl(inName);
    // Any value but 0 disables: 1 and -1 both make the comparison false.
    RegisterSlot<void(int)>(inName, e_void_int, [this](int inDisable) { mEventsEnabled = inDisable == 0; });
    return true;
}

void SmartComponentMouseGroup::OnMouseEnterGroup(const juce::MouseEvent& /*inEvent*/)
{
    if (!mEventsEnabled)
        return;
    Emit(mMouseEnterVoid);
    Emit(mMouseIsOverGroup, 1);
}

void SmartComponentMouseGroup::OnMouseExitGroup(const juce::MouseEvent& /*inEvent*/)
{
    if (!mEventsEnabled)
        return;
    Emit(mMouseExitVoid);
    Emit(mMouseIsOverGroup, 0);
}

void SmartComponentMouseGroup::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // Sent whatever mEventsEnabled says, unlike the enter and exit events.
    Emit(mMouseIsOverGroup, 0);
}

bool DropComponentMouseGroup::RegisterSignalImpl(const std::string& inName)
{
    if (inName == "ItemDragEnterVoid")
        Create(*this, mItemDragEnterVoid, inName);
    else if (inName == "ItemDragExitVoid")
        Create(*this, mItemDragExitVoid, inName);
    else if (inName == "ItemDragIsOverGroup")
        Create(*this, mItemDragIsOverGroup, inName);
    else
        return SmartComponent::RegisterSignalImpl(inName);
    return true;
}

void DropComponentMouseGroup::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    Emit(mItemDragIsOverGroup, 0);
}

void DropComponentMouseGroup::OnItemDragEnter(const SourceDetails& /*inDetails*/)
{
    // A repeated enter is dropped, so listeners get one 1 for each drag over the group.
    if (mDragOver)
        return;
    mDragOver = true;
    Emit(mItemDragEnterVoid);
    Emit(mItemDragIsOverGroup, 1);
}

void DropComponentMouseGroup::OnItemDragExit(const SourceDetails& inDetails)
{
    // An exit at (12, 3) leaves mDragOver true, so an enter that follows it counts as the same
    // drag and emits nothing.
    if (!mDragOver || inDetails.localPosition != juce::Point<int>())
        return;
    mDragOver = false;
    Emit(mItemDragExitVoid);
    Emit(mItemDragIsOverGroup, 0);
}

std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* inDrawable)
{
    if (inDrawable == nullptr)
        return nullptr;
    // dynamic_cast also matches subclasses, so a class derived from one of these must be tested
    // before its base, or the copy would be sliced to the base.
    if (const auto* image = dynamic_cast<const DrawableImage*>(inDrawable))
        return std::make_unique<DrawableImage>(*image);
    if (const auto* composite = dynamic_cast<const ADrawable*>(inDrawable))
        return std::make_unique<ADrawable>(*composite);
    if (const auto* line = dynamic_cast<const DrawableLine*>(inDrawable))
        return std::make_unique<DrawableLine>(*line);
    throw CException("Can't copy drawable " + inDrawable->GetName() + ": Unknown drawable type.", "CopyDrawable",
                     __LINE__);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
