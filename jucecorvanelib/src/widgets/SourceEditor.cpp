/*
 * Runs the part of a modulation editor that shows which sources act on one owner control. The
 * constructor reads sizes, colours and per-source lists from XML and registers signals and slots;
 * UpdateAfterChildrenLoading then collects the knobs, zones and labels by name. RefreshEntries
 * rebuilds mEntries for the owner, and from then on entry k belongs to knob k and drop zone k, an
 * index match that the hover and drag code relies on. Hovering a knob sends the source signals
 * and, after a short timer, shows that entry's amount on the owner's displays. Leaving the knob
 * clears those displays again.
 */
#include "jucecorvanelib/src/widgets/SourceEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/IDragSource.h"
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/SidechainDropZone.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Upper bound for the size attributes, so in practice only the range of int32_t limits them.
constexpr int32_t kSourceEditorMaxInt = std::numeric_limits<int32_t>::max();
constexpr const char* kOrigin = "SourceEditorAttributes";

// Turns attribute items into source indices. An item may be an expression using the shared
// constants; its result loses its fraction, so 2.9 gives 2. An empty list gives an empty result,
// which the constructor treats as "not set" for src-displayed.
std::vector<uint8_t> IndexList(const std::vector<std::string>& inItems, const SShared& inShared)
{
    std::vector<uint8_t> indices;
    for (const std::string& item : inItems)
        indices.push_back(
            uint8_t(int64_t(Corvane::VodizivUdo::ArithmeticExpression::Evaluate(item, inShared.mDoubleConstants))));
    return indices;
}
} // namespace

// Reads every attribute before registering the signals and slots, and throws CException when a
// per-source list doesn't fit mSrcCount. The lists sized here keep their length in the slots
// below, which only replace elements in place.
SourceEditorBase::SourceEditorBase(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared)
    : IModulationEditor(inNode, inName, ioShared), ISmartComponentListener(inName + "_Listener")
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    mKnobSize = XMLUtils::GetBoundedAttribute<int32_t>("knob-size", inNode, style, mKnobSize, constants, kSourceEditorMaxInt);
    mSidechainKnobSize = XMLUtils::GetBoundedAttribute<int32_t>("sidechain-knob-size", inNode, style,
                                                                mSidechainKnobSize, constants, kSourceEditorMaxInt);
    mSpaceBetweenKnobs = XMLUtils::GetBoundedAttribute<int32_t>("space-between-knobs", inNode, style,
                                                                mSpaceBetweenKnobs, constants, kSourceEditorMaxInt);
    // The bound of 255 is the largest value uint8_t holds, so the narrowing cast loses nothing.
    mMaxKnobPerRow = uint8_t(
        XMLUtils::GetBoundedAttribute<uint32_t>("max-knob-per-row", inNode, style, mMaxKnobPerRow, constants, 255u));
    mBgMargin = XMLUtils::GetBoundedAttribute<int32_t>("bg-margin", inNode, style, mBgMargin, constants, kSourceEditorMaxInt);
    mMargin = XMLUtils::GetBoundedAttribute<int32_t>("margin", inNode, style, mMargin, constants, kSourceEditorMaxInt);
    mLabelWidth = XMLUtils::GetBoundedAttribute<int32_t>("label-width", inNode, style, mLabelWidth, constants, kSourceEditorMaxInt);
    mLabelHeight =
        XMLUtils::GetBoundedAttribute<int32_t>("label-height", inNode, style, mLabelHeight, constants, kSourceEditorMaxInt);
    mKeepClear = GetAttributeStringList(ioShared, "keep-clear", inNode, style, ",");
    if (const auto* zone = XMLUtils::FindAttribute("sidechain-zone-bg-color", inNode, style))
        mSidechainZoneBgColour = AColour::GetColourFromAttribute(zone, ioShared).getARGB();
    for (const juce::Colour colour : AColour::GetAttributeColourList(ioShared, "src-colors", inNode, style, ","))
        mSrcColours.push_back(colour.getARGB());
    // A colour per source is mandatory: with 4 sources, a list of 3 or 5 colours throws. Code that
    // indexes mSrcColours by source depends on this.
    if (mSrcColours.size() != mSrcCount)
        throw CException("[SourceEditorBase] must define a color for each source through the attribute src-colors",
                         kOrigin, __LINE__);
    mSrcTooltips = GetAttributeStringList(ioShared, "src-tooltips", inNode, style, ",");
    // Tooltips are optional, but a partial list is refused, since an item's position is what ties
    // it to its source.
    if (!mSrcTooltips.empty() && mSrcTooltips.size() != mSrcCount)
        throw CException("[SourceEditorBase] the attribute src-tooltips, when defined, must hold one tooltip per source",
                         kOrigin, __LINE__);
    mSrcDisplayed = IndexList(GetAttributeStringList(ioShared, "src-displayed", inNode, style, ","), ioShared);
    // Without src-displayed each source is shown in its natural order, so 3 sources give 0, 1, 2.
    if (mSrcDisplayed.empty())
        for (uint32_t s = 0; s < mSrcCount; ++s)
            mSrcDisplayed.push_back(uint8_t(s));
    // Starts with no source bipolar, then sets the listed ones: with 4 sources, indices 1 and 3
    // give false, true, false, true. Index 4 would lie past the end of the vector, hence the range
    // check before the write.
    mSrcBipolar.assign(mSrcCount, false);
    for (const uint8_t index : IndexList(GetAttributeStringList(ioShared, "src-bipolar", inNode, style, ","), ioShared))
    {
        if (index >= mSrcCount)
            throw CException("[SourceEditorBase] source index " + std::to_string(index) + " out of range", kOrigin,
                             __LINE__);
        mSrcBipolar[index] = true;
    }
    mColourReader = ioShared.mColourReader;

    using DeclarativeUI::SignatureIndexOf;
    RegisterSignal("SrcAssignedToCurrentDst", SignatureIndexOf<void(int, int)>, &mSrcAssignedSignal);
    RegisterSignal("OneAmountIsHovered", SignatureIndexOf<void(int)>, &mOneAmountHoveredSignal);
    RegisterSignal("SrcIsEdited", SignatureIndexOf<void(int, int)>, &mSrcIsEditedSignal);
    // The index arrives as a signed int from the signal system, so negative values are rejected
    // before the cast to size_t. An index out of range is ignored without an error.
    RegisterSlot<void(int, int)>("SetSrcIsBipolar", SignatureIndexOf<void(int, int)>, [this](int inSource, int inFlag) {
        if (inSource >= 0 && size_t(inSource) < mSrcBipolar.size())
            mSrcBipolar[size_t(inSource)] = inFlag != 0;
    });
    RegisterSlot<void(const std::string&, int)>("SetSrcTooltip", SignatureIndexOf<void(const std::string&, int)>,
                                         [this](const std::string& inText, int inSource) {
                                             // The bound is the size of the tooltip list, not
                                             // mSrcCount: when src-tooltips was left out, the list
                                             // is empty and this slot does nothing.
                                             if (inSource >= 0 && size_t(inSource) < mSrcTooltips.size())
                                                 mSrcTooltips[size_t(inSource)] = inText;
                                         });
    RegisterSlot<void(const std::string&, int)>("SetSrcColor", SignatureIndexOf<void(const std::string&, int)>,
                                         [this](const std::string& inText, int inSource) {
                                             if (inSource < 0 || size_t(inSource) >= mSrcColours.size())
                                                 return;
                                             // Uses the shared colour reader when one is set and
                                             // otherwise parses the text as a hex colour, which
                                             // can throw. Sidechain colours already copied into
                                             // mEntries change only at the next RefreshEntries.
                                             mSrcColours[size_t(inSource)] =
                                                 mColourReader ? mColourReader(inText)
                                                               : AColour::ParseHexColourOrThrow(inText).getARGB();
                                         });
    RegisterSignal("EditedModAmountId", SignatureIndexOf<void(int, int)>, &mEditedAmountIdSignal);
    RegisterSignal("EditedModAmountDestId", SignatureIndexOf<void(int, int)>, &mEditedAmountDestSignal);
    RegisterSignal("EditedModAmountSrc", SignatureIndexOf<void(int)>, &mEditedAmountSrcSignal);
    mDropHandlers.resize(mSrcCount);
}

// Stops the three timers this class starts itself (2, 3 and 4), so that none is left running into
// the destruction of the members it uses.
SourceEditorBase::~SourceEditorBase()
{
    for (uint8_t timer = 2; timer <= 4; ++timer)
        stopTimer(timer);
}

// Finds the children by name, numbered from 1 to mSrcLimit, so it must run after they are loaded.
// A missing number is skipped without leaving a gap: if only knobs 1 and 3 exist, they get list
// indices 0 and 1.
void SourceEditorBase::UpdateAfterChildrenLoading()
{
    const std::string& name = GetTitle();
    mBackground = FindChild(name + " Background", true);
    if (mBackground != nullptr)
    {
        const float scale = mBackground->GetScale();
        if (ADrawable* drawable = mBackground->GetCurrentDrawable())
        {
            // The thickness is scaled to the display, and a border that exists is never thinner
            // than 0.1: 0.5 at scale 0.1 gives 0.05, raised to 0.1. Exactly 0 stays 0 and means no
            // border.
            mBaseBorderThickness = drawable->GetBorderEnabled() ? drawable->mBorder.GetThickness() * scale : 0.0f;
            if (mBaseBorderThickness > 0.0f && mBaseBorderThickness <= 0.1f)
                mBaseBorderThickness = 0.1f;
            mBaseCornerSize = drawable->GetRoundedCornersSize() * scale;
        }
    }
    else
        mBgMargin = 0;
    const float scale = GetScale();
    for (uint32_t i = 1; i <= mSrcLimit; ++i)
    {
        const std::string n = std::to_string(i);
        if (auto* knob = dynamic_cast<SoftKnob*>(FindChild(name + " Amount " + n, true)))
        {
            mAmountKnobs.push_back(knob);
            knob->AddListener(this);
        }
        if (auto* knob = dynamic_cast<SoftKnob*>(FindChild(name + " Sidechain " + n, true)))
        {
            mSidechainKnobs.push_back(knob);
            knob->AddListener(this);
            // Each sidechain knob gets a drop zone as large as an amount knob with its sidechain
            // knob below: sizes 40 and 20 at scale 1.5 give 60 by 90. The zone receives the
            // address of the colour vector, which must therefore live as long as the zone does.
            auto zone = std::make_unique<SidechainDropZone>(name + "Drop Amount " + n, this, mSidechainKnobSize,
                                                            mSidechainZoneBgColour, &mSrcColours);
            zone->setBounds(0, 0, int(scale * float(mKnobSize)), int(scale * float(mKnobSize + mSidechainKnobSize)));
            zone->setVisible(true);
            SmartComponent& parent = mBackground != nullptr ? *mBackground : *this;
            parent.addAndMakeVisible(zone.get());
            mDropZones.push_back(zone.get());
            // The unique_ptr gives the zone up to its parent here; mDropZones keeps only a
            // non-owning pointer, stored before the release.
            parent.AddNamedChild(zone.release());
        }
        if (SmartComponent* placeholder = FindChild(name + " Fixed Modulation Placeholder " + n, true))
            mPlaceholders.push_back(placeholder);
        if (SmartComponent* label = FindChild(name + " Label " + n, true))
            mLabels.push_back(label);
    }
}

// True when amount knobs, sidechain knobs and drop zones are equal in number, so one index is
// valid in all three lists. An editor with amount knobs but no sidechain knobs fails this test,
// and the drop zone code is then skipped.
bool SourceEditorBase::AreListsComplete() const
{
    return mAmountKnobs.size() == mSidechainKnobs.size() && mSidechainKnobs.size() == mDropZones.size();
}

void SourceEditorBase::OnMouseEnterGroup(const juce::MouseEvent&)
{
    mMouseInGroup = true;
    Open();
    // The signals wait 100 ms, so a pointer that merely crosses the group doesn't trigger them:
    // OnMouseExitGroup stops this timer.
    startTimer(2, 100);
}

void SourceEditorBase::OnMouseExitGroup(const juce::MouseEvent& inEvent)
{
    IModulationEditor::OnMouseExitGroup(inEvent);
    stopTimer(2);
    startTimer(3, 100);
    // Walks a copy of the entries, because cleaning up a sidechain may lead to mEntries being
    // rebuilt, which would invalidate the iteration.
    for (const ModulationEntry& entry : std::vector<ModulationEntry>(mEntries))
        if (entry.mHasSidechain)
            CleanUpSidechain(entry.mSource, uint32_t(mOwnerIndex), entry.mEntryId);
}

// The show and hide timers belong to the base class and are passed on untouched. Timers 2, 3 and 4
// are used as single shots.
void SourceEditorBase::timerCallback(int inTimerId)
{
    if (inTimerId == kShowTimer || inTimerId == kHideTimer)
    {
        IModulationEditor::timerCallback(inTimerId);
        return;
    }
    // A JUCE timer repeats until stopped, so it is stopped before its action; without this the
    // signals would be sent again every 100 ms.
    stopTimer(inTimerId);
    if (inTimerId == 2)
    {
        EmitAssignmentFlags();
        mOneAmountHoveredSignal(1);
    }
    else if (inTimerId == 3)
        mOneAmountHoveredSignal(0);
    else if (inTimerId == 4 && mHoveredEntry.has_value() && *mHoveredEntry < mEntries.size())
        ShowHoveredModulation(*mHoveredEntry);
}

// Rebuilds the entries from the owner's current assignments, in the order GetAssignments returns
// them. Call it after assignments change, otherwise knobs, zones and entries no longer match by
// index.
void SourceEditorBase::RefreshEntries()
{
    mEntries.clear();
    const std::vector<ModulationAssignment> assignments = GetAssignments(uint32_t(mOwnerIndex));
    for (const ModulationAssignment& assignment : assignments)
    {
        ModulationEntry entry;
        // Copies only the assignment part of the entry; the two colours are derived separately
        // below.
        static_cast<ModulationAssignment&>(entry) = assignment;
        entry.mSourceColour = ColourOf(assignment.mSource);
        // With 4 colours, sidechain source 2 takes the third one. No sidechain, or a source index
        // outside the list, gives opaque blue.
        entry.mSidechainColour = assignment.mHasSidechain && assignment.mSidechainSource < mSrcColours.size()
                                     ? mSrcColours[assignment.mSidechainSource]
                                     : 0xff0000ffu;
        mEntries.push_back(entry);
    }
    // Zones beyond the number of assignments keep their previous entry id.
    if (AreListsComplete())
        for (size_t k = 0; k < assignments.size() && k < mDropZones.size(); ++k)
            mDropZones[k]->mEntryId = assignments[k].mEntryId;
}

bool SourceEditorBase::IsSourceAbsent(uint8_t inSource) const
{
    return std::none_of(mEntries.begin(), mEntries.end(),
                        [inSource](const ModulationEntry& inEntry) { return inEntry.mSource == inSource; });
}

std::string SourceEditorBase::GetAmountTooltip(uint8_t inSource, uint32_t, int32_t)
{
    return inSource < mSrcTooltips.size() ? mSrcTooltips[inSource] : std::string();
}

// Finds the entry whose amount or sidechain knob the pointer entered; a knob beyond the entries
// matches nothing and sends no signal. The limit of 255 keeps k within the uint8_t stored in
// mHoveredEntry.
void SourceEditorBase::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mOwner == nullptr || mEntries.empty())
        return;
    for (size_t k = 0; k < mEntries.size() && k < 255; ++k)
    {
        const bool amount = k < mAmountKnobs.size() && mAmountKnobs[k] == inComponent;
        const bool sidechain = k < mSidechainKnobs.size() && mSidechainKnobs[k] == inComponent;
        if (!amount && !sidechain)
            continue;
        const ModulationEntry& entry = mEntries[k];
        startTimer(4, 100);
        mHoveredEntry = uint8_t(k);
        mHoveredSource = entry.mSource;
        // Reset when the entry has no sidechain, so that the previous knob's sidechain source
        // isn't flagged with this one.
        if (!mSidechainKnobs.empty() && entry.mHasSidechain)
            mHoveredSidechainSource = entry.mSidechainSource;
        else
            mHoveredSidechainSource.reset();
        // Must follow the assignments above, as EmitAssignmentFlags reads mHoveredSource and
        // mHoveredSidechainSource.
        EmitAssignmentFlags();
        mOneAmountHoveredSignal(1);
        mEditedAmountIdSignal(entry.mAmountId, mOwnerIndex);
        mEditedAmountDestSignal(1, mOwnerIndex);
        mEditedAmountSrcSignal(entry.mSource);
        return;
    }
}

void SourceEditorBase::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    mEditedAmountDestSignal(0, mOwnerIndex);
    ClearOwnerModulationDisplay();
    // Cancels a display still waiting on timer 4, which would otherwise appear after the pointer
    // has left the knob. mHoveredSource keeps its value, unlike the two optionals reset below.
    stopTimer(4);
    mHoveredEntry.reset();
    mHoveredSidechainSource.reset();
}

// Sends a flag for every index below mSrcLimit, so old flags are cleared along with setting new
// ones. With source 2 hovered and source 5 as its sidechain, 2 and 5 get 1 and the rest get 0.
void SourceEditorBase::EmitAssignmentFlags()
{
    for (uint32_t i = 0; i < mSrcLimit; ++i)
    {
        const bool flag = i == mHoveredSource || (mHoveredSidechainSource.has_value() && i == *mHoveredSidechainSource);
        mSrcAssignedSignal(flag ? 1 : 0, int(i));
    }
}

namespace
{
void SetKnobColours(SoftKnob& ioKnob, uint32_t inArgb)
{
    if (ADrawable* drawable = ioKnob.GetCurrentDrawable())
    {
        drawable->mForeground.SetColour(juce::Colour(inArgb));
        drawable->mBorder.SetColour(juce::Colour(inArgb));
    }
}
} // namespace

// Ends the drag look: hides the zones and gives the knobs back the colours stored in their
// entries. AreListsComplete is checked first because the loop tests only the zone count, yet
// indexes both knob lists too.
void SourceEditorBase::LeaveDragOverEditor()
{
    mDragOverEditor = false;
    if (!AreListsComplete() || mEntries.empty())
        return;
    for (size_t k = 0; k < mEntries.size() && k < mDropZones.size(); ++k)
    {
        mDropZones[k]->setVisible(false);
        SetKnobColours(*mAmountKnobs[k], mEntries[k].mSourceColour);
        SetKnobColours(*mSidechainKnobs[k], mEntries[k].mSidechainColour);
    }
}

namespace
{
// Points a display at another amount by swapping its parameter controllers, then sets colour and
// polarity and turns assign mode on. A display that isn't an IViewControlled has no controllers to
// swap and is left unchanged.
void ShowOnDisplay(WithModulationDisplay& ioDisplay, int32_t inAmountId, std::optional<int32_t> inActivationId,
                   uint32_t inColour, bool inBipolar)
{
    auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(&ioDisplay);
    if (controlled == nullptr)
        return;
    controlled->ReplaceParameterController(size_t(ioDisplay.GetAmountParamIndex()), uint32_t(inAmountId), true);
    // The activation controller is replaced only if the caller gives an id and the display has
    // such a parameter; a negative index means it has none.
    if (inActivationId.has_value() && ioDisplay.GetActivatedParamIndex() >= 0)
        controlled->ReplaceParameterController(size_t(ioDisplay.GetActivatedParamIndex()), uint32_t(*inActivationId),
                                               true);
    ioDisplay.mModColor = juce::Colour(inColour);
    ioDisplay.mBipolarAmount = inBipolar;
    ioDisplay.SetAssignMode(true);
    if (auto* component = dynamic_cast<juce::Component*>(&ioDisplay))
        component->repaint();
}
} // namespace

// Shows one entry on the displays of the owner. An owner that isn't a ModulationDragDest is
// ignored.
void SourceEditorBase::ShowHoveredModulation(size_t inEntry)
{
    auto* destination = dynamic_cast<ModulationDragDest*>(mOwner);
    if (destination == nullptr || inEntry >= mEntries.size())
        return;
    const ModulationEntry& entry = mEntries[inEntry];
    for (WithModulationDisplay* display : destination->GetModulationDisplays())
        ShowOnDisplay(*display, entry.mAmountId, entry.mActivationId, entry.mSourceColour, IsBipolar(entry.mSource));
}

void SourceEditorBase::ShowModulationOnDestination(uint32_t inDest, uint8_t inSource, int32_t inAmountId)
{
    const auto found = mDestinations.find(int32_t(inDest));
    if (found == mDestinations.end())
        return;
    // Several widgets may be registered under one index, and each of their displays is updated.
    // The amount id also serves as the activation id here, while ShowHoveredModulation passes the
    // entry's own.
    for (ModulationDragDest* destination : found->second)
        for (WithModulationDisplay* display : destination->GetModulationDisplays())
            ShowOnDisplay(*display, inAmountId, inAmountId, ColourOf(inSource), IsBipolar(inSource));
}

void SourceEditorBase::ClearModulationOnDestination(uint32_t inDest)
{
    const auto found = mDestinations.find(int32_t(inDest));
    if (found != mDestinations.end())
        for (ModulationDragDest* destination : found->second)
            destination->ClearModulationDisplays();
}

void SourceEditorBase::ClearOwnerModulationDisplay()
{
    if (auto* destination = dynamic_cast<ModulationDragDest*>(mOwner))
        destination->ClearModulationDisplays();
}

// Appends to the widgets sharing an index; registering the same one twice lists it twice. The map
// holds plain pointers, so a destination must outlive its use by the show and clear methods.
void SourceEditorBase::RegisterDestination(uint32_t inDest, ModulationDragDest* inDestination)
{
    mDestinations[int32_t(inDest)].push_back(inDestination);
}

// Tells listeners which sources are being edited: 1 for a source that has an entry while the
// editor is shown, 0 otherwise. Hiding therefore sends 0 for all sources. It relies on mEntries,
// so refresh them before showing.
void SourceEditorBase::setVisible(bool inVisible)
{
    for (uint32_t i = 0; i < mSrcCount; ++i)
        mSrcIsEditedSignal(inVisible && !IsSourceAbsent(uint8_t(i)) ? 1 : 0, int(i));
    SmartComponent::setVisible(inVisible);
}

void SourceEditorBase::Close()
{
    setVisible(false);
    mDragOverDestination = false;
    mDragOverEditor = false;
    // Sidechain cleanup needs an owner, whose index it passes on, and is skipped in editors
    // without sidechain knobs. As in OnMouseExitGroup, the loop runs over a copy.
    if (!mSidechainKnobs.empty() && mOwner != nullptr)
        for (const ModulationEntry& entry : std::vector<ModulationEntry>(mEntries))
            if (entry.mHasSidechain)
                CleanUpSidechain(entry.mSource, uint32_t(mOwnerIndex), entry.mEntryId);
}

bool SourceEditorBase::isInterestedInDragSource(const SourceDetails& inDetails)
{
    // The source component is held weakly and may be gone; the cast of a null pointer then gives
    // null and the drag is declined.
    return dynamic_cast<IDragSource*>(inDetails.sourceComponent.get()) != nullptr;
}

void SourceEditorBase::itemDragExit(const SourceDetails& inDetails)
{
    auto* source = dynamic_cast<IDragSource*>(inDetails.sourceComponent.get());
    if (source == nullptr)
        return;
    juce::Component* owner = mOwner != nullptr ? mOwner->GetComponent() : nullptr;
    const bool overOwner = owner != nullptr && source->IsDraggedOver(*owner);
    // An exit can also be reported while the item is still over the editor, for example above one
    // of its children; nothing changes then.
    if (source->IsDraggedOver(*this))
        return;
    // Back over the owner, the editor stays open and is updated for that state; anywhere else it
    // closes.
    if (overOwner)
    {
        mDragOverEditor = false;
        UpdateAndShow();
    }
    else
        Close();
}

// Restores the normal look and ends both drag states without closing the editor. The dropped item
// itself isn't examined here.
void SourceEditorBase::itemDropped(const SourceDetails&)
{
    LeaveDragOverEditor();
    mDragOverDestination = false;
}

} // namespace Corvane::JuceCorvaneLib
