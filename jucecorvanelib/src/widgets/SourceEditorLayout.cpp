// The source editor's layout: the entries of its owner (then its visible placeholders) in a grid
// centred over the owner, below it or, with no room there or over a component it keeps clear of,
// above, or beside it where those would cover the owner's neighbours (PopupPlacement.h); each knob's label (its source) under it; a row of sidechain knobs under every row that
// has one (under every row while a source is dragged over the destination). While a drag has
// moved into the pop-up, the knobs keep their places so that the drop zones under the pointer do
// not move.
#include "jucecorvanelib/src/widgets/SourceEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/widgets/PopupPlacement.h"
#include "jucecorvanelib/src/widgets/SidechainDropZone.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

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

void Bind(SoftKnob& ioKnob, int32_t inParamId)
{
    if (inParamId >= 0 && ioKnob.GetParamIdFromIdx(0) != uint32_t(inParamId))
        ioKnob.ReplaceParameterController(0, uint32_t(inParamId), true);
}

struct Metrics
{
    int K, C, G, M, B;
    size_t P;
};
} // namespace

void SourceEditorBase::UpdateAndShow()
{
    std::vector<SmartComponent*> placeholders;
    for (SmartComponent* placeholder : mPlaceholders)
        if (placeholder->isVisible())
            placeholders.push_back(placeholder);
    if (mAmountKnobs.empty() && placeholders.empty())
        return;
    if (mBlocked)
        return;
    RefreshEntries();
    if (mEntries.empty() && placeholders.empty())
    {
        if (isVisible())
            Close();
        return;
    }
    const bool noRealEntry = (mEntries.size() == 1 && mPendingAssignment.has_value()) ||
                             (mEntries.empty() && !mPendingAssignment.has_value());
    if (mDragOverEditor && AreListsComplete() && !noRealEntry)
        LayOutForDrop();
    else
        LayOutGrid(placeholders);
    Open();
}

void SourceEditorBase::LayOutGrid(const std::vector<SmartComponent*>& inPlaceholders)
{
    const float scale = GetScale();
    const int K = int(scale * float(mKnobSize));
    const int C = int(scale * float(mSidechainKnobSize));
    const int G = int(scale * float(mSpaceBetweenKnobs));
    const int M = int(scale * float(mMargin));
    const int B = int(scale * float(mBgMargin));
    const size_t P = std::max<size_t>(1, mMaxKnobPerRow);
    // Plain names, not a structured binding: lambdas below capture them.
    const int Lw = LabelSize().first, Lh = LabelSize().second;
    // A column is as wide as its knob or its label, the knob in its middle.
    const int column = std::max(K, Lw);
    const int pitch = column + G;
    const size_t E = std::min<size_t>(mEntries.size(), 255);
    const size_t N = std::min<size_t>(E + inPlaceholders.size(), 255);
    const size_t columns = std::min(P, N);
    const size_t rows = (N - 1) / P + 1;
    const bool complete = AreListsComplete();
    const bool noRealEntry = (E == 1 && mPendingAssignment.has_value()) || (E == 0 && !mPendingAssignment.has_value());
    const auto x = [&](size_t inColumn) { return int(inColumn) * pitch + M + G + (column - K) / 2; };

    std::vector<bool> rowHasSidechain(rows, false);
    if (complete && columns > 0)
        for (size_t n = 0; n < E; ++n)
            if (mEntries[n].mHasSidechain)
                rowHasSidechain[n / columns] = true;
    const auto offset = [&](size_t inRow) {
        if (complete && mDragOverDestination)
            return int(inRow);
        return int(std::count(rowHasSidechain.begin(), rowHasSidechain.begin() + long(inRow), true));
    };
    const int S = complete && mDragOverDestination && !noRealEntry
                      ? int(rows)
                      : int(std::count(rowHasSidechain.begin(), rowHasSidechain.end(), true));

    const int W = int(columns + 1) * G + 2 * M + int(columns) * column;
    const int H = int(rows + 1) * G + 2 * M + int(rows) * (K + Lh) + S * C;
    const int width = W + 2 * B, height = H + 2 * B;
    const juce::Component* parent = getParentComponent();
    const int pw = parent != nullptr ? parent->getWidth() : width;
    const int ph = parent != nullptr ? parent->getHeight() : height;
    const juce::Rectangle<int> owner = mOwnerBounds;
    const int x0 = owner.getX() - B - (W - owner.getWidth()) / 2;
    const int px = x0 < 0 ? 0 : std::min(x0, pw - width);
    const int below = owner.getY() - B + owner.getHeight() - 1, above = owner.getY() - height + 1;
    const bool belowFits = owner.getY() - B + owner.getHeight() + height <= ph;
    const auto at = [&](int inY) { return juce::Rectangle<int>(px, inY, width, height); };
    // Below the owner, above it, or beside it (each meeting it, so that the pointer goes from the
    // owner into the pop-up), or moved on past what lies next to the owner (the pointer on its way
    // keeps the pop-up open): where it covers nothing next to the owner if it can. While a source
    // is dragged over the owner it stays below or above, off the way the drag goes on.
    const int side = std::clamp(owner.getY() - B, 0, std::max(0, ph - height));
    std::vector<juce::Rectangle<int>> places = {at(belowFits ? below : above), at(above)};
    if (!mDragOverDestination)
        places.insert(places.end(), {{owner.getRight() - B - 1, side, width, height},
                                     {owner.getX() - width + B + 1, side, width, height}});
    juce::Rectangle<int> place = places.front();
    if (juce::Component* ownerComponent = mOwner != nullptr ? mOwner->GetComponent() : nullptr)
        place = PlacePopupBeside(*this, *ownerComponent, places, [this](juce::Rectangle<int> inPlace) {
            return !mKeepClear.empty() && CoversKeptClear(inPlace);
        });
    setBounds(place);
    if (mBackground != nullptr)
    {
        mBackground->setBounds(B, B, W, H);
        if (ADrawable* drawable = mBackground->GetCurrentDrawable())
        {
            const float d = drawable->GetScale();
            drawable->mBorder.SetThickness(mBaseBorderThickness * scale / d * d);
            drawable->SetRoundedCornersSize(mBaseCornerSize * scale / d * d);
        }
    }

    const size_t R = N >= P ? N % P : 0;
    const auto y = [&](size_t inRow) { return int(inRow) * (K + Lh + G) + M + G + offset(inRow) * C; };
    for (size_t n = 0; n < N - R; ++n)
        PlaceItem(n, E, inPlaceholders, x(n % P), y(n / P), K, C);
    if (R > 0)
    {
        const size_t row = (N - R) / P;
        const size_t first = (P - R + 1) / 2;
        const int shift = (R + P) % 2 == 1 ? -(pitch / 2) : 0;
        for (size_t m = 0; m < R; ++m)
            PlaceItem(N - R + m, E, inPlaceholders, x(first + m) + shift, y(row), K, C);
    }
    for (size_t k = E; k < mAmountKnobs.size(); ++k)
    {
        mAmountKnobs[k]->setVisible(false);
        if (complete)
            mDropZones[k]->setVisible(false);
    }
    for (size_t k = E; k < mSidechainKnobs.size(); ++k)
        mSidechainKnobs[k]->setVisible(false);
    for (size_t k = E; k < mLabels.size(); ++k)
        mLabels[k]->setVisible(false);
}

std::pair<int, int> SourceEditorBase::LabelSize() const
{
    if (mLabels.empty())
        return {0, 0};
    const float scale = GetScale();
    return {int(scale * float(mLabelWidth)), int(scale * float(mLabelHeight))};
}

bool SourceEditorBase::CoversKeptClear(juce::Rectangle<int> inArea) const
{
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return false;
    if (mKeptClear.empty())
    {
        // The sections are built before the pop-up: they are all there by its first layout.
        const CorvaneContext* context = GetDrawableContext();
        SmartComponent* root = context != nullptr && context->mRoot != nullptr
                                   ? context->mRoot
                                   : dynamic_cast<SmartComponent*>(getTopLevelComponent());
        for (const std::string& title : mKeepClear)
            if (juce::Component* found = root != nullptr ? root->FindChild(title, true) : nullptr)
                mKeptClear.emplace_back(found);
    }
    // Shown: it and every component holding it below the top-level one are visible (also in a
    // view not on the screen).
    const auto shown = [](const juce::Component* inComponent) {
        for (; inComponent != nullptr && inComponent->getParentComponent() != nullptr;
             inComponent = inComponent->getParentComponent())
            if (!inComponent->isVisible())
                return false;
        return true;
    };
    for (const auto& kept : mKeptClear)
    {
        const juce::Component* component = kept.getComponent();
        if (component != nullptr && shown(component) &&
            parent->getLocalArea(component, component->getLocalBounds()).intersects(inArea))
            return true;
    }
    return false;
}

void SourceEditorBase::PlaceItem(size_t inItem, size_t inEntryCount, const std::vector<SmartComponent*>& inPlaceholders,
                                 int inX, int inY, int K, int C)
{
    if (inItem >= inEntryCount)
    {
        inPlaceholders[inItem - inEntryCount]->setBounds(inX, inY, K, K);
        return;
    }
    if (inItem >= mAmountKnobs.size())
        return;
    const ModulationEntry& entry = mEntries[inItem];
    const bool isPending = mPendingAssignment.has_value() && *mPendingAssignment == entry.mAmountId;
    if (AreListsComplete() && !mDragOverEditor && !isPending)
        PlaceDropZone(inItem, entry, inX, inY, K, C);
    SoftKnob& knob = *mAmountKnobs[inItem];
    knob.setBounds(inX, inY, K, K);
    Bind(knob, entry.mAmountId);
    knob.setVisible(true);
    // Plain names, not a structured binding: lambdas below capture them.
    const int Lw = LabelSize().first, Lh = LabelSize().second;
    if (inItem < mLabels.size())
    {
        SmartComponent& label = *mLabels[inItem];
        label.setBounds(inX + K / 2 - Lw / 2, inY + K, Lw, Lh);
        label.SetText(entry.mSource < mSrcTooltips.size() ? mSrcTooltips[entry.mSource] : std::string());
        label.setVisible(true);
    }
    if (!mSrcTooltips.empty())
        knob.mStandardTooltip = GetAmountTooltip(entry.mSource, uint32_t(mOwnerIndex), entry.mAmountId) + ": @";
    const bool active = IsModulationActive(entry.mSource, uint32_t(mOwnerIndex));
    const bool bright = active && (!mPendingAssignment.has_value() || isPending);
    SetKnobColours(knob, bright ? entry.mSourceColour : Dimmed(entry.mSourceColour));
    if (inItem >= mSidechainKnobs.size())
        return;
    SoftKnob& sidechain = *mSidechainKnobs[inItem];
    if (!entry.mHasSidechain)
    {
        sidechain.setVisible(false);
        return;
    }
    sidechain.setBounds(inX + (K - C) / 2, inY + K + Lh, C, C);
    Bind(sidechain, entry.mSidechainAmountId);
    sidechain.setVisible(true);
    const bool sidechainBright = bright && IsSidechainActive(entry.mSource, uint32_t(mOwnerIndex));
    SetKnobColours(sidechain, sidechainBright ? entry.mSidechainColour : Dimmed(entry.mSidechainColour));
    if (!mSrcTooltips.empty() && entry.mSidechainSource < mSrcTooltips.size())
        sidechain.mStandardTooltip = mSrcTooltips[entry.mSidechainSource] + " SC: @";
}

void SourceEditorBase::PlaceDropZone(size_t inZone, const ModulationEntry& inEntry, int inX, int inY, int K, int C)
{
    if (inZone >= mDropZones.size())
        return;
    SidechainDropZone& zone = *mDropZones[inZone];
    zone.setBounds(inX, inY, K, K + LabelSize().second + C);
    zone.mSourceIndex = inEntry.mSource;
    zone.setVisible(mDragOverDestination && !inEntry.mHasSidechain);
    if (!mSrcColours.empty())
        zone.SetBorderColour(ColourOf(mHighlightedSource));
    zone.repaint();
}

void SourceEditorBase::LayOutForDrop()
{
    const float scale = GetScale();
    const int K = int(scale * float(mKnobSize));
    const int C = int(scale * float(mSidechainKnobSize));
    const size_t E = std::min(mEntries.size(), mAmountKnobs.size());
    size_t m = E;
    for (size_t n = 0; n < E; ++n)
        if (int64_t(mAmountKnobs[n]->GetParamIdFromIdx(0)) != int64_t(mEntries[n].mAmountId))
        {
            m = n;
            break;
        }
    if (m < E)
    {
        mAmountKnobs[m]->setVisible(false);
        mDropZones[m]->setVisible(false);
    }
    if (mDropZones.size() > E && E < mAmountKnobs.size())
    {
        mAmountKnobs[E]->setVisible(false);
        mDropZones[E]->setVisible(false);
        if (E < mLabels.size())
            mLabels[E]->setVisible(false);
    }
    std::vector<juce::Point<int>> places;
    for (size_t n = 0; n < E; ++n)
    {
        const size_t k = n < m ? n : n + 1;
        places.push_back(k < mAmountKnobs.size() ? mAmountKnobs[k]->getPosition() : mAmountKnobs[n]->getPosition());
    }
    std::vector<SmartComponent*> none;
    for (size_t n = 0; n < E; ++n)
    {
        PlaceItem(n, E, none, places[n].x, places[n].y, K, C);
        const ModulationEntry& entry = mEntries[n];
        const bool bright = !entry.mHasSidechain;
        if (bright || (mPendingSidechainAssignment.has_value() &&
                       *mPendingSidechainAssignment == entry.mSidechainAmountId))
            PlaceDropZone(n, entry, places[n].x, places[n].y, K, C);
        SetKnobColours(*mAmountKnobs[n], bright ? entry.mSourceColour : Dimmed(entry.mSourceColour));
        if (n < mSidechainKnobs.size())
            SetKnobColours(*mSidechainKnobs[n], bright ? entry.mSidechainColour : Dimmed(entry.mSidechainColour));
    }
}

} // namespace Corvane::JuceCorvaneLib
