/*
 * Binds the pop-up's row widgets to the parameters of one source's routes and tells the rest of
 * the interface which destinations are being edited. The constructor reads attributes and
 * registers the signals, UpdateAfterChildrenLoading collects the row widgets, and
 * InitAfterAllGUILoaded looks up the source editor, in that order. UpdateAndShow then asks the
 * derived class for the source's entries and puts entry i into row i; that pairing by index is
 * what the hover and drag handlers rely on afterwards. setVisible sends out or takes back the
 * highlights for those same entries.
 */
#include "jucecorvanelib/src/widgets/DestinationEditor.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/SourceEditor.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

DestinationEditorBase::DestinationEditorBase(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
    : IModulationEditor(inNode, inName, ioShared), ISmartComponentListener(inName + "_Listener")
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    mOffsetXFromSource = XMLUtils::GetBoundedAttribute<int32_t>("offset-x-from-source", inNode, style, 0,
                                                                ioShared.mDoubleConstants,
                                                                std::numeric_limits<int32_t>::max());
    mDestNames = GetAttributeStringList(ioShared, "dest-names", inNode, style, ",");
    mSourceEditorName = XMLUtils::GetResolvedStringAttribute(ioShared, "source-editor-name", inNode, style, "");
    ForEachChildNode(*inNode, ioShared, "content",
                     [&](rapidxml::xml_node<char>& inContent) { BuildDestGroups(inContent, ioShared); }, 0);
    using DeclarativeUI::SignatureIndexOf;
    RegisterSignal("AmountIsHovered", SignatureIndexOf<void(int, int)>, &mAmountIsHoveredSignal);
    RegisterSignal("DestIsEdited", SignatureIndexOf<void(int, int)>, &mDestIsEditedSignal);
    RegisterSignal("GrouptIsEdited", SignatureIndexOf<void(int, int)>, &mGroupIsEditedSignal);
    RegisterSignal("DestSwitchModId", SignatureIndexOf<void(int, int)>, &mDestSwitchModIdSignal);
    // An empty list passes here because a derived constructor may still fill mDestNames from a
    // parameter. The exact count is checked in UpdateAfterChildrenLoading. With mDestCount at 8, 5
    // names throw here, while 0 or 9 names get through to that later check.
    if (!mDestNames.empty() && mDestNames.size() < mDestCount)
        throw CException("[DestinationEditorBase] dest-names: Must declare " + std::to_string(mDestCount) +
                             " destination names. Only " + std::to_string(mDestNames.size()) +
                             " destination names are declared",
                         "DestinationEditorBase", __LINE__);
    RegisterSlot<void(const std::string&, int)>(
        "SetDestName", SignatureIndexOf<void(const std::string&, int)>, [this](const std::string& inText, int inIndex) {
            // The sign is tested before the cast, since a negative index would turn into a huge
            // size_t. The slot changes the stored name only; a row's text is set in UpdateAndShow.
            if (inIndex >= 0 && size_t(inIndex) < mDestNames.size())
                mDestNames[size_t(inIndex)] = inText;
            else
                CLOG("gui", 4, "[DestinationEditorBase] Slot SetDestNameused with an invalid index ", inIndex);
        });
}

void DestinationEditorBase::UpdateAfterChildrenLoading()
{
    const std::string& name = GetTitle();
    // Rows are numbered from 1 without gaps, and the first missing container ends the search: with
    // Dest1, Dest2 and Dest4 declared, just two rows are collected.
    for (int n = 1;; ++n)
    {
        const std::string prefix = name + " Dest" + std::to_string(n);
        SmartComponent* container = FindChild(prefix + " Container", true);
        if (container == nullptr)
            break;
        DestinationRow row;
        row.mContainer = container;
        row.mText = container->FindChild(prefix + " Text", false);
        row.mAmount = dynamic_cast<SoftBar*>(container->FindChild(prefix + " Amount", false));
        // Both widgets are required because UpdateAndShow uses them without a null test. An Amount
        // that exists but is not a SoftBar also ends up null through the cast and throws here.
        if (row.mText == nullptr || row.mAmount == nullptr)
            throw CException("[DestinationEditorBase] must define a Text component and an Amount Slider",
                             "UpdateAfterChildrenLoading", __LINE__);
        // From here on the widgets are optional. A missing one and one of the wrong type both give
        // null, which the later code tests before use.
        row.mOffOn = dynamic_cast<IViewControlled*>(container->FindChild(prefix + " OffOn", false));
        SmartComponent* sidechain = container->FindChild(prefix + " Sidechain Source", false);
        row.mSidechainSource = dynamic_cast<IViewControlled*>(sidechain);
        row.mSidechainAmount = dynamic_cast<SoftBar*>(container->FindChild(prefix + " Sidechain Amount", false));
        row.mSidechainAmountBorder = container->FindChild(prefix + " Sidechain Amount Border", false);
        // The amount bar is listened to for hovering, the sidechain source for drags and double
        // clicks that change its selection.
        row.mAmount->AddListener(this);
        if (row.mSidechainSource != nullptr)
            sidechain->AddListener(this);
        mRows.push_back(row);
    }
    mGlobalOffOn = dynamic_cast<IViewControlled*>(FindChild(name + " OffOn", true));
    ForEachNamedDescendant(*this, [this](SmartComponent& inChild) {
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(&inChild))
            mZoomables.push_back(zoomable);
    });
    // This runs once the derived constructor is done, so names it took from a parameter are
    // counted too. Surplus names are refused as well as missing ones.
    if (mDestNames.size() != mDestCount)
        throw CException("[DestinationEditorBase] wrong number of destination names defined " +
                             std::to_string(mDestNames.size()) + " (param) vs " + std::to_string(mDestCount) +
                             " (gui attribute)",
                         "UpdateAfterChildrenLoading", __LINE__);
}

void DestinationEditorBase::InitAfterAllGUILoaded(SShared& ioShared)
{
    // The source editor is found by name among the shared components, so the lookup has to wait
    // until the whole interface is loaded. An unknown name or a component of another type leaves
    // null, and the highlighting on its knobs is then skipped.
    const auto found = ioShared.mSharedComponents.find(mSourceEditorName);
    mSourceEditor = found != ioShared.mSharedComponents.end() ? dynamic_cast<SourceEditorBase*>(found->second) : nullptr;
}

namespace
{
// A row's text may be cut to its width: its description (when the element gives it one, which
// makes it described at all) names the destination whole.
void SetDescription(DeclarativeUI::SmartComponent& ioText, const std::string& inName)
{
    if (!ioText.GetTooltipText().empty())
        ioText.GetAttributesMap().GetAttribute("tooltip").mSetter(ioText, DeclarativeUI::AttributeValue(inName));
}
} // namespace

// Refills the rows for the current owner and opens the editor. mOwnerIndex and mOwnerBounds must
// already describe that source, because the entries and the position are both derived from them.
void DestinationEditorBase::UpdateAndShow()
{
    if (mRows.empty())
        return;
    mEntries = GetDestinationsOfSource(uint32_t(mOwnerIndex));
    // A source that modulates nothing has no rows to show, so the editor closes instead of opening
    // empty.
    if (mEntries.empty())
    {
        Close();
        return;
    }
    // Entries beyond the last row are dropped, so that mRows[i] is valid for each entry below: 6
    // routes with 4 rows show the first 4. The dropped ones are not highlighted by setVisible
    // either.
    if (mEntries.size() > mRows.size())
        mEntries.resize(mRows.size());
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const DestinationEntry& entry = mEntries[i];
        DestinationRow& row = mRows[i];
        row.mContainer->Open();
        row.mText->SetText(entry.mName);
        SetDescription(*row.mText, entry.mName);
        row.mText->repaint();
        // The row's widgets are reused for whichever source is shown: only the parameter behind
        // controller 0 is exchanged.
        row.mAmount->ReplaceParameterController(0, uint32_t(entry.mAmountId), true);
        // An id of -1 means that there is no such parameter. It has to be tested before the cast,
        // which would turn it into 4294967295.
        if (row.mOffOn != nullptr && entry.mActivationId != -1)
            row.mOffOn->ReplaceParameterController(0, uint32_t(entry.mActivationId), true);
        if (row.mSidechainSource != nullptr && row.mSidechainAmount != nullptr)
        {
            if (entry.mSidechainSourceId != -1)
                row.mSidechainSource->ReplaceParameterController(0, uint32_t(entry.mSidechainSourceId), true);
            if (entry.mSidechainAmountId != -1)
                row.mSidechainAmount->ReplaceParameterController(0, uint32_t(entry.mSidechainAmountId), true);
            // Comes after the two replacements, since it reads the value and the value count of
            // the controller just installed.
            UpdateSidechain(row);
        }
    }
    if (mGlobalOffOn != nullptr)
        if (const int32_t id = GetSourceActivationParamId(uint32_t(mOwnerIndex)); id != -1)
            mGlobalOffOn->ReplaceParameterController(0, uint32_t(id), true);
    // Rows left over from a source with more routes are closed, so they don't show outdated
    // destinations.
    for (size_t i = mEntries.size(); i < mRows.size(); ++i)
        mRows[i].mContainer->Close();
    const juce::Component* parent = getParentComponent();
    // The offset is scaled with the interface, then the result is kept inside the parent. An owner
    // at x 100 with offset -60 and scale 2 gives -20, which becomes 0; x 600 with a 300 wide
    // editor in an 800 wide parent becomes 500.
    int x = mOwnerBounds.getX() + int(GetScale() * float(mOffsetXFromSource));
    if (x < 0)
        x = 0;
    else if (parent != nullptr)
        x = std::min(x, parent->getWidth() - getWidth());
    setTopLeftPosition(x, mOwnerBounds.getBottom());
    // Done after rows have been opened and closed, so that the zoomable components adapt to the
    // final set of rows.
    for (ZoomableComponent* zoomable : mZoomables)
        zoomable->AdaptToChildren();
    Open();
}

void DestinationEditorBase::setVisible(bool inVisible)
{
    // The entries must be filled before the editor is shown: they decide which destinations are
    // announced as edited, which amount parameter each one switches to, and which groups light up.
    if (inVisible)
        for (const DestinationEntry& entry : mEntries)
        {
            mDestIsEditedSignal(1, entry.mDestIndex);
            mDestSwitchModIdSignal(entry.mAmountId, entry.mDestIndex);
            HighlightDestinationGroups(uint32_t(entry.mDestIndex));
        }
    else
    {
        // Hiding clears every destination rather than just mEntries, because UpdateAndShow may
        // have replaced the entries since the highlights were sent.
        for (uint32_t d = 0; d < mDestCount; ++d)
            mDestIsEditedSignal(0, int(d));
        ClearGroupHighlights();
    }
    // Runs for showing and hiding alike: in both cases no amount counts as hovered until the mouse
    // enters a bar.
    for (const DestinationEntry& entry : mEntries)
        mAmountIsHoveredSignal(0, entry.mDestIndex);
    if (mSourceEditor != nullptr)
        for (const DestinationEntry& entry : mEntries)
        {
            if (inVisible)
                mSourceEditor->ShowModulationOnDestination(uint32_t(entry.mDestIndex), uint8_t(mOwnerIndex),
                                                           entry.mAmountId);
            else
                mSourceEditor->ClearModulationOnDestination(uint32_t(entry.mDestIndex));
        }
    SmartComponent::setVisible(inVisible);
}

// Shared by mouse enter and exit. It narrows the highlights from all shown entries to the row
// under the mouse.
void DestinationEditorBase::HoverAmount(SmartComponent* inComponent, bool inHovered)
{
    // The sidechain source sends its mouse events to this listener too, so components that are not
    // a SoftBar are ignored.
    if (dynamic_cast<SoftBar*>(inComponent) == nullptr)
        return;
    ClearGroupHighlights();
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const DestinationEntry& entry = mEntries[i];
        // True for the row whose bar sent the event, on entering and on leaving; inHovered tells
        // the two apart in the signal.
        const bool hovered = i < mRows.size() && mRows[i].mAmount == inComponent;
        if (hovered)
        {
            mAmountIsHoveredSignal(inHovered ? 1 : 0, entry.mDestIndex);
            HighlightDestinationGroups(uint32_t(entry.mDestIndex));
        }
        if (mSourceEditor == nullptr)
            continue;
        // Only the entered row keeps its route displayed in the source editor. On leaving, the
        // condition fails for each entry and all of them are cleared.
        if (hovered && inHovered)
            mSourceEditor->ShowModulationOnDestination(uint32_t(entry.mDestIndex), uint8_t(mOwnerIndex),
                                                       entry.mAmountId);
        else
            mSourceEditor->ClearModulationOnDestination(uint32_t(entry.mDestIndex));
    }
}

void DestinationEditorBase::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    HoverAmount(inComponent, true);
}

void DestinationEditorBase::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent&)
{
    HoverAmount(inComponent, false);
}

void DestinationEditorBase::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (dynamic_cast<SoftBar*>(inComponent) != nullptr)
        return;
    // The stored IViewControlled pointer is cast to SmartComponent before comparing, because the
    // two bases of one widget are different types and may have different addresses.
    for (size_t i = 0; i < mEntries.size() && i < mRows.size(); ++i)
        if (mRows[i].mSidechainSource != nullptr &&
            dynamic_cast<SmartComponent*>(mRows[i].mSidechainSource) == inComponent)
            UpdateSidechain(mRows[i]);
}

void DestinationEditorBase::onSmartComponentDoubleClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // A double click can change the selected sidechain source just as a drag can, so it gets the
    // same refresh.
    onSmartComponentMouseDrag(inComponent, inEvent);
}

void DestinationEditorBase::UpdateSidechain(const DestinationRow& inRow)
{
    if (inRow.mSidechainSource == nullptr || inRow.mSidechainAmount == nullptr)
        return;
    const auto* controller = inRow.mSidechainSource->GetParameterControllerAtIndex(0);
    // Without a controller the value counts as 0, which hides the sidechain amount and its border.
    const float v = controller != nullptr ? controller->GetValue() : 0.0f;
    const bool selected = v > 0.0f;
    inRow.mSidechainAmount->setVisible(selected);
    if (inRow.mSidechainAmountBorder != nullptr)
        inRow.mSidechainAmountBorder->setVisible(selected);
    if (mSourceEditor == nullptr || controller == nullptr)
        return;
    const int32_t n = controller->GetDiscreteValueCount();
    int32_t index = -1;
    if (n >= 1)
    {
        // Turns the normalised value into one of n steps, where step 0 means no source and step k
        // uses colour k - 1. With n = 5, a value of 0.5 gives k = 2 and colour 1; a value of 1.0
        // would give 5 and is limited to 4, so colour 3.
        const int32_t k = std::min(n - 1, int32_t(v * float(n)));
        index = k > 0 ? k - 1 : -1;
    }
    const std::vector<uint32_t>& colours = mSourceEditor->mSrcColours;
    // No source, or more sources than colours: the widgets keep the colour they had.
    if (index < 0 || size_t(index) >= colours.size())
        return;
    const juce::Colour colour(colours[size_t(index)]);
    if (ADrawable* drawable = inRow.mSidechainAmount->GetCurrentDrawable())
        drawable->mForeground.SetColour(colour);
    inRow.mSidechainAmount->repaint();
    if (inRow.mSidechainAmountBorder != nullptr)
        if (ADrawable* drawable = inRow.mSidechainAmountBorder->GetCurrentDrawable())
        {
            drawable->mBorder.SetColour(colour);
            inRow.mSidechainAmountBorder->repaint();
        }
}

} // namespace Corvane::JuceCorvaneLib
