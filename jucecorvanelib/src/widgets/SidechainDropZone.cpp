/*
 * Turns a drag over a sidechain knob into an assignment in the source editor. Entering makes a
 * tentative assignment and stores it in the editor's mPendingSidechainAssignment; leaving undoes
 * it, dropping confirms it, and both empty that field. The circle is a child component with its
 * own fill and bounds, while its parent takes the drag events.
 */
#include "jucecorvanelib/src/widgets/SidechainDropZone.h"

#include "jucecorvanelib/src/widgets/IDragSource.h"
#include "jucecorvanelib/src/widgets/SourceEditor.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

SidechainDropZone::SidechainDropZone(const std::string& inName, SourceEditorBase* inEditor, int32_t inDiameter,
                                     uint32_t inColour, const std::vector<uint32_t>* inSourceColours)
    : SmartComponent(inName), mEditor(inEditor), mDiameter(inDiameter), mColour(inColour), mSourceColours(inSourceColours)
{
    // Released to AddNamedChild at the end; mZone is a plain pointer for drawing and layout.
    auto zone = std::make_unique<SmartComponent>(inName + " Zone");
    zone->setVisible(true);
    addAndMakeVisible(zone.get());
    mZone = zone.get();
    AddNamedChild(zone.release());
}

void SidechainDropZone::SetFill(uint32_t inArgb)
{
    if (ADrawable* drawable = mZone->GetCurrentDrawable())
        drawable->mBackground.SetColour(juce::Colour(inArgb));
    mZone->repaint();
}

void SidechainDropZone::SetBorderColour(uint32_t inArgb)
{
    if (ADrawable* drawable = mZone->GetCurrentDrawable())
        drawable->mBorder.SetColour(juce::Colour(inArgb));
}

void SidechainDropZone::setVisible(bool inVisible)
{
    SmartComponent::setVisible(inVisible);
    if (!inVisible)
        return;
    const float s = float(mDiameter) * GetScale();
    if (ADrawable* drawable = mZone->GetCurrentDrawable())
    {
        drawable->mBackground.SetColour(juce::Colour(mColour));
        drawable->SetRoundedCorners(15);
        drawable->SetRoundedCornersSize(0.5f * s);
        drawable->mBorder.SetThickness(0.05f * s);
        drawable->mBorder.SetColour(juce::Colour(mColour));
        drawable->SetBorderEnabled(true);
    }
    // With diameter 40 at scale 1 in a 100 by 60 component, the circle starts at x 30 and y 20,
    // touching the bottom edge.
    mZone->setBounds(int((float(getWidth()) - s) * 0.5f), int(float(getHeight()) - s), int(s), int(s));
}

bool SidechainDropZone::isInterestedInDragSource(const SourceDetails& inDetails)
{
    return dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()) != nullptr;
}

void SidechainDropZone::itemDragEnter(const SourceDetails& inDetails)
{
    auto* source = dynamic_cast<IDragSource*>(inDetails.sourceComponent.get());
    if (mEditor == nullptr || source == nullptr)
        return;
    const uint8_t dragged = source->GetSourceIndex();
    const auto& entries = mEditor->GetEntries();
    // An entry of this zone's source that already has a sidechain blocks the tentative one, so
    // nothing becomes pending here. Without mEntryId any entry of the source counts; with it, only
    // the entry of that id.
    const bool hasOne = std::any_of(entries.begin(), entries.end(), [&](const ModulationEntry& inEntry) {
        return inEntry.mSource == mSourceIndex && inEntry.mHasSidechain &&
               (!mEntryId.has_value() || (inEntry.mEntryId.has_value() && *inEntry.mEntryId == *mEntryId));
    });
    if (!hasOne)
    {
        mEditor->mHighlightedSource = mSourceIndex;
        mEditor->mPendingSidechainAssignment =
            mEditor->AssignSidechain(mSourceIndex, uint32_t(mEditor->GetOwnerIndex()), dragged, mEntryId);
    }
    // The index is checked against the palette first. The masks swap the alpha for 0x80:
    // 0xff3366cc becomes 0x803366cc.
    if (mSourceColours != nullptr && dragged < mSourceColours->size())
        SetFill(((*mSourceColours)[dragged] & 0x00ffffffu) | 0x80000000u);
}

void SidechainDropZone::itemDragExit(const SourceDetails&)
{
    if (mEditor == nullptr)
        return;
    if (mEditor->mPendingSidechainAssignment.has_value())
    {
        // Undone first, then reset, so a later exit or drop finds nothing to act on.
        mEditor->UnassignSidechain(*mEditor->mPendingSidechainAssignment, mEntryId);
        mEditor->mPendingSidechainAssignment.reset();
    }
    SetFill(mColour);
}

void SidechainDropZone::itemDropped(const SourceDetails&)
{
    if (mEditor == nullptr)
        return;
    mEditor->UpdateAndShow();
    mEditor->mDragOverDestination = false;
    mEditor->LeaveDragOverEditor();
    if (mEditor->mPendingSidechainAssignment.has_value())
        mEditor->KeepAssignment(*mEditor->mPendingSidechainAssignment);
    mEditor->mPendingSidechainAssignment.reset();
}

} // namespace Corvane::JuceCorvaneLib
