/*
 * Runs the hover life of the modulation pop-ups and links drag sources to their container. An
 * owner calls HandOver when the mouse arrives and Release when it leaves; both merely arm timers,
 * and timerCallback decides from the mouse state at the tick whether to show or close. The owner
 * record (mOwner, its index and bounds) and mMouseInGroup are the state these steps share. The id
 * arithmetic and the XML reading used by the concrete editors are here too.
 */
#include "jucecorvanelib/src/widgets/ModulationEditor.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/IDragSource.h"
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"

#include <functional>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

// Reaches components through the named-children lists, so a child missing from its parent's list
// is skipped together with all below it.
void ForEachNamedDescendant(const DeclarativeUI::SmartComponent& inParent,
                            const std::function<void(DeclarativeUI::SmartComponent&)>& inCall)
{
    for (const auto& named : inParent.GetNamedChildren())
        if (named.child != nullptr)
        {
            inCall(*named.child);
            ForEachNamedDescendant(*named.child, inCall);
        }
}

DeclarativeUI::ParamListDescription ReadEditorParams(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared, std::vector<std::string> inRoles)
{
    return ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, std::move(inRoles));
}

int32_t MatrixCellId(int32_t inFirst, uint32_t inSource, uint32_t inDest, uint32_t inSrcCount, uint32_t inDestCount,
                     const char* inOwner)
{
    if (inFirst == -1)
        return -1;
    // Without this bound a bad source would land on another valid cell: with 4 sources, source 4
    // on destination 0 gives the same offset as source 0 on destination 1.
    if (inSource >= inSrcCount)
    {
        CLOG("param", 4, inOwner, ": out of range src index.");
        return -1;
    }
    if (inDest >= inDestCount)
    {
        CLOG("param", 4, inOwner, ": out of range dest index.");
        return -1;
    }
    // Sources vary fastest. With first 100 and 4 sources, source 2 on destination 1 is 100 + 2 + 4
    // x 1 = 106.
    return inFirst + int32_t(inSource + inSrcCount * inDest);
}

namespace
{
ModulationEditorAttributes ReadEditorAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    ModulationEditorAttributes attributes;
    // Called for its exception alone; the bounded read below would otherwise turn a missing count
    // into 0.
    XMLUtils::GetRequiredAttribute("nb-src", inNode, style);
    attributes.mSrcCount = XMLUtils::GetBoundedAttribute<uint32_t>("nb-src", inNode, style, 0, ioShared.mDoubleConstants, kMax);
    // Defaults to the count just read, so "nb-src" has to be read before it.
    attributes.mSrcLimit = XMLUtils::GetBoundedAttribute<uint32_t>("src-limit", inNode, style, attributes.mSrcCount,
                                                                   ioShared.mDoubleConstants, kMax);
    XMLUtils::GetRequiredAttribute("nb-dest", inNode, style);
    attributes.mDestCount =
        XMLUtils::GetBoundedAttribute<uint32_t>("nb-dest", inNode, style, 0, ioShared.mDoubleConstants, kMax);
    return attributes;
}
} // namespace

// The attributes are the first base, so the counts are read before the component bases are built
// and a derived class can pass them on to its later bases.
IModulationEditor::IModulationEditor(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared)
    : ModulationEditorAttributes(ReadEditorAttributes(inNode, ioShared)),
      OpenGLRenderedSmartComponent(inName),
      DeclarativeUI::MouseEnterGroup(static_cast<juce::Component&>(*this))
{
}

IModulationEditor::~IModulationEditor()
{
    stopTimer(kShowTimer);
    stopTimer(kHideTimer);
}

// The signal exists only once something registers for it, which is why HandOver tests the pointer
// before emitting.
bool IModulationEditor::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "OwnerChanged")
        return SmartComponent::RegisterSignalImpl(inName);
    mOwnerChangedSignal = std::make_unique<DeclarativeUI::Signal<void()>>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void()>, mOwnerChangedSignal.get());
    return true;
}

// Works in the parent's coordinates, which both rectangles share. An owner at (10, 10) sized 20 x
// 20 and a pop-up at (50, 10) sized 100 x 80 span (10, 10) to (150, 90), so a pointer in the gap
// at (40, 20) counts.
bool IModulationEditor::PointerOnTheWayIn() const
{
    const juce::Component* parent = getParentComponent();
    return parent != nullptr && isVisible() && mOwner != nullptr &&
           mOwnerBounds.getUnion(getBounds()).contains(parent->getLocalPoint(nullptr, juce::Desktop::getMousePosition()));
}

void IModulationEditor::HandOver(OwnerComp& ioOwner)
{
    // Another destination the pointer crosses on its way into the open pop-up does not take it.
    if (mOwner != &ioOwner && !mMouseInGroup && PointerOnTheWayIn())
        return;
    if (isTimerRunning(kHideTimer))
        stopTimer(kHideTimer);
    // Close and the signal run before SetOwner, so listeners still find the former owner in the
    // record. The first hand-over also counts as a change, since mOwner starts null.
    if (mOwner != &ioOwner)
    {
        Close();
        if (mOwnerChangedSignal)
            (*mOwnerChangedSignal)();
    }
    SetOwner(&ioOwner);
    startTimer(kShowTimer, kHoverDelayMs);
}

// Cancelling the show timer keeps a brief pass over an owner from opening the pop-up. The owner
// stays recorded, as the hide tick still asks it whether the mouse came back.
void IModulationEditor::Release()
{
    if (isTimerRunning(kShowTimer))
        stopTimer(kShowTimer);
    startTimer(kHideTimer, kHoverDelayMs);
}

// Index and bounds are copies taken at this moment. A null owner leaves the last ones in place.
void IModulationEditor::SetOwner(OwnerComp* inOwner)
{
    mOwner = inOwner;
    if (inOwner != nullptr)
    {
        mOwnerIndex = inOwner->GetOwnerIndex();
        mOwnerBounds = inOwner->GetOwnerBounds();
    }
}

void IModulationEditor::OnMouseEnterGroup(const juce::MouseEvent&)
{
    mMouseInGroup = true;
    Open();
}

void IModulationEditor::OnMouseExitGroup(const juce::MouseEvent& inEvent)
{
    mMouseInGroup = false;
    // Converted to the parent's coordinates to be comparable with mOwnerBounds. A pointer that
    // went back onto the owner starts no hide timer here.
    juce::Point<int> point = inEvent.getPosition();
    if (getParentComponent() != nullptr)
        point = getParentComponent()->getLocalPoint(this, point);
    if (mOwnerBounds.contains(point))
        return;
    Release();
}

// JUCE timers repeat until stopped: the hide timer uses this to poll while the pointer is between
// owner and pop-up, whereas the show timer is stopped at its first tick. The owner is called here,
// so it must still exist or have been cleared with SetOwner(nullptr).
void IModulationEditor::timerCallback(int inTimerId)
{
    const bool ownerHovered = mOwner != nullptr && mOwner->IsMouseOverGroup();
    if (inTimerId == kHideTimer)
    {
        // On its way from the owner into the pop-up (which may lie past what is next to the
        // owner) the pointer keeps it open.
        if (!ownerHovered && !mMouseInGroup && PointerOnTheWayIn())
            return;   // asked again at the next tick
        if (!ownerHovered && !mMouseInGroup && isVisible())
            Close();
        stopTimer(kHideTimer);
    }
    else if (inTimerId == kShowTimer)
    {
        stopTimer(kShowTimer);
        if (mOwner != nullptr && (ownerHovered || mMouseInGroup))
            UpdateAndShow();
    }
    else
        stopTimer(inTimerId);
}

// ---- the container -----------------------------------------------------------------------------

DraggableModulationContainer::DraggableModulationContainer(const std::string& inName) : SmartComponent(inName)
{
    RegisterSignal("FocusedSrc", DeclarativeUI::SignatureIndexOf<void(int)>, &mFocusedSrc);
}

void DraggableModulationContainer::UpdateAfterChildrenLoading()
{
    ForEachNamedDescendant(*this, [this](SmartComponent& inChild) {
        if (auto* source = dynamic_cast<ModulationDragSource*>(&inChild))
            source->SetContainer(this);
    });
}

// The source component is held weakly: if it was deleted during the drag, the cast yields null and
// nobody is told. A dragged display passes the call on to its source.
void DraggableModulationContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    if (auto* source = dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()))
        source->DragEnded();
}

} // namespace Corvane::JuceCorvaneLib
