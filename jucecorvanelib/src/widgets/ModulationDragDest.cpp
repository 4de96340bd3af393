/*
 * Connects a hovered or dragged-over area to the source editor that edits its modulations.
 * InitSourceEditorRef has to run once the shared components exist; until it finds the editor,
 * hovering only updates mMouseOverGroup and the drag handlers return early. A drag enters through
 * itemDragEnter and finishes in itemDragExit or itemDropped, with the tentative assignment held
 * between the calls in the editor's mPendingAssignment. The component at the end wraps the two
 * hover handlers to add a signal.
 */
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/IDragSource.h"
#include "jucecorvanelib/src/widgets/SourceEditor.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"

#include <functional>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The base class takes a reference, so the null test has to happen inside the initializer list,
// before the pointer is dereferenced.
juce::Component& CheckedOwner(juce::Component* inOwner)
{
    if (inOwner == nullptr)
        throw CException("[ModulationDragDest] The owner is not allowed to be null", "ModulationDragDest", __LINE__);
    return *inOwner;
}
} // namespace

ModulationDragDest::ModulationDragDest(juce::Component* inOwner, const rapidxml::xml_node<char>* inNode,
                                       SShared& ioShared)
    : DeclarativeUI::MouseEnterGroup(CheckedOwner(inOwner)), mOwner(inOwner)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    mSourceEditorName = ioShared.ResolveText(
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("source-editor-name", inNode, style)));
    mDestinationIndex = XMLUtils::GetBoundedAttribute<uint32_t>("dest-index", inNode, style, 0,
                                                                ioShared.mDoubleConstants,
                                                                std::numeric_limits<uint32_t>::max());
}

// Meant to run once: displays are appended, so a second run would list the same ones again. A
// missing editor is logged, while a component of another type just gives null; in both cases the
// displays still get their index and only the registration is skipped.
void ModulationDragDest::InitSourceEditorRef(SShared& ioShared)
{
    const auto found = ioShared.mSharedComponents.find(mSourceEditorName);
    if (found == ioShared.mSharedComponents.end())
        CLOG("gui", 3, "[ModulationDragDest] Source Editor Component not found in the map");
    else
        mSourceEditor = dynamic_cast<SourceEditorBase*>(found->second);
    auto* owner = dynamic_cast<DeclarativeUI::SmartComponent*>(mOwner);
    if (owner == nullptr)
        return;
    ForEachNamedDescendant(*owner, [this](DeclarativeUI::SmartComponent& inChild) {
        if (auto* display = dynamic_cast<WithModulationDisplay*>(&inChild))
            mModulationDisplays.push_back(display);
    });
    for (WithModulationDisplay* display : mModulationDisplays)
        display->SetDestinationIndex(mDestinationIndex);
    if (!mModulationDisplays.empty() && mSourceEditor != nullptr)
        mSourceEditor->RegisterDestination(mDestinationIndex, this);
}

// The flag changes after the editor call, here and on exit, so IsMouseOverGroup() still answers
// false during HandOver and true during Release.
void ModulationDragDest::OnMouseEnterGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->HandOver(*this);
    mMouseOverGroup = true;
}

void ModulationDragDest::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->Release();
    mMouseOverGroup = false;
}

// Gives the owner's rectangle in the coordinates of the editor's parent. An owner at (10, 20) in a
// parent placed at (100, 0) of that space gives (110, 20). Without an editor parent the result is
// in the owner's own coordinates, so it starts at (0, 0).
juce::Rectangle<int> ModulationDragDest::GetOwnerBounds() const
{
    juce::Component* ownerParent = mOwner->getParentComponent();
    juce::Component* editorParent = mSourceEditor != nullptr ? mSourceEditor->getParentComponent() : nullptr;
    if (ownerParent == nullptr)
        return mOwner->getBounds();
    if (editorParent == nullptr)
        return mOwner->getLocalArea(ownerParent, mOwner->getBounds());
    return editorParent->getLocalArea(ownerParent, mOwner->getBounds());
}

void ModulationDragDest::ClearModulationDisplays()
{
    for (WithModulationDisplay* display : mModulationDisplays)
        display->SetAssignMode(false);
}

bool ModulationDragDest::isInterestedInDragSource(const SourceDetails& inDetails)
{
    // sourceComponent is a weak reference: once the component is deleted it yields null, the cast
    // gives null and the drag is refused.
    return dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()) != nullptr;
}

void ModulationDragDest::itemDragEnter(const SourceDetails& inDetails)
{
    auto* source = dynamic_cast<IDragSource*>(inDetails.sourceComponent.get());
    if (source == nullptr || mSourceEditor == nullptr)
        return;
    const uint8_t s = source->GetSourceIndex();
    SourceEditorBase& editor = *mSourceEditor;
    editor.SetOwner(this);
    editor.mDragOverDestination = true;
    editor.mHighlightedSource = s;
    editor.RefreshEntries();
    // Only a source that is still absent gets a tentative assignment. For one already present
    // nothing becomes pending, so leaving the area does not remove a modulation that existed
    // before the drag.
    if (editor.IsSourceAbsent(s))
    {
        editor.mPendingAssignment = editor.Assign(s, mDestinationIndex);
        if (!editor.mPendingAssignment.has_value() && !editor.AreListsComplete())
            return;
    }
    editor.UpdateAndShow();
}

void ModulationDragDest::itemDragExit(const SourceDetails& inDetails)
{
    auto* source = dynamic_cast<IDragSource*>(inDetails.sourceComponent.get());
    if (source == nullptr || mSourceEditor == nullptr)
        return;
    SourceEditorBase& editor = *mSourceEditor;
    const bool overEditor = editor.AreListsComplete() && source->IsDraggedOver(editor);
    // The tentative assignment is taken back even when the pointer has moved onto the editor, but
    // in that case the editor stays open.
    if (editor.mPendingAssignment.has_value())
    {
        editor.Unassign(*editor.mPendingAssignment);
        editor.mPendingAssignment.reset();
    }
    editor.mDragOverEditor = overEditor;
    editor.UpdateAndShow();
    if (!overEditor)
    {
        editor.ClearOwnerModulationDisplay();
        editor.Close();
    }
}

void ModulationDragDest::itemDropped(const SourceDetails& inDetails)
{
    auto* source = dynamic_cast<IDragSource*>(inDetails.sourceComponent.get());
    if (source == nullptr || mSourceEditor == nullptr)
        return;
    const uint8_t s = source->GetSourceIndex();
    SourceEditorBase& editor = *mSourceEditor;
    editor.mDragOverDestination = false;
    editor.mDragOverEditor = false;
    // KeepAssignment needs the value, so the reset follows it. A value left behind would be
    // unassigned by the next itemDragExit.
    if (editor.mPendingAssignment.has_value())
        editor.KeepAssignment(*editor.mPendingAssignment);
    editor.mPendingAssignment.reset();
    editor.UpdateAndShow();
    editor.ClearOwnerModulationDisplay();
    auto& handlers = editor.GetDropHandlers();
    // Handlers are indexed by source, and there may be too few or empty ones: with three handlers,
    // source 5 calls none. The call comes last, after the editor has been updated.
    if (s < handlers.size() && handlers[s])
        handlers[s](mDestinationIndex);
}

// ---- the component -----------------------------------------------------------------------------

bool ModulationDragDestComponent::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "MouseIsOverGroup")
        return SmartComponent::RegisterSignalImpl(inName);
    // The signal is created only when asked for by name, hence the null tests in the hover
    // handlers. The member keeps ownership; RegisterSignal gets a raw pointer.
    mMouseIsOverGroupSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(int)>, mMouseIsOverGroupSignal.get());
    return true;
}

void ModulationDragDestComponent::OnMouseEnterGroup(const juce::MouseEvent& inEvent)
{
    // The base runs first, so a listener to the signal already finds IsMouseOverGroup() true.
    ModulationDragDest::OnMouseEnterGroup(inEvent);
    if (mMouseIsOverGroupSignal)
        (*mMouseIsOverGroupSignal)(1);
}

void ModulationDragDestComponent::OnMouseExitGroup(const juce::MouseEvent& inEvent)
{
    ModulationDragDest::OnMouseExitGroup(inEvent);
    if (mMouseIsOverGroupSignal)
        (*mMouseIsOverGroupSignal)(0);
}

} // namespace Corvane::JuceCorvaneLib
