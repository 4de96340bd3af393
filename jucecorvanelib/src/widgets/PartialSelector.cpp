/*
 * Turns parameter values into the look of a row of items, and choices in the list back into
 * parameter values. Create reads the XML into a selector and its looks; once the children are
 * loaded, the items' own colours are recorded and the flasher is made, and InitAfterAllGUILoaded
 * then brings list, parameters and items into line. From then on parameter changes and mouse moves
 * lead to UpdateItemStatus, which works out an item's look afresh from the parameters. The timer
 * overrides that look during a blink and hands the item back afterwards. A parameter's position in
 * the list gives its meaning, so the constructor's offsets and the code reading the values must
 * agree.
 */
#include "jucecorvanelib/src/widgets/PartialSelector.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
// White with zero alpha: it draws nothing, and is given to the foreground of items that are not
// active in alpha mode.
const juce::Colour kClear(0x00ffffffu);
} // namespace

PartialSelector* PartialSelector::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                         FlasherMaker inFlasherMaker)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Keeps a missing attribute apart from an empty one, so the code below can fall back or throw
    // on absence alone.
    const auto text = [&](std::string_view inAttribute) -> std::optional<std::string> {
        if (const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style))
            return std::string(XMLUtils::AttributeText(attribute));
        return std::nullopt;
    };
    const std::string tag(inNode->name(), inNode->name_size());
    const auto flag = [&](std::string_view inAttribute, bool inDefault) {
        const auto value = text(inAttribute);
        return value ? xml_tools::ParseBool(*value, tag, inAttribute) : inDefault;
    };
    const auto imagePath = text("partial-img-path");
    const auto partials = text("nb-partial");
    // atoi gives 0 for text that is not a number, and a negative count is raised to 0 below, so
    // the cast to unsigned cannot wrap into a huge number of partials.
    const int count = partials ? std::atoi(partials->c_str()) : 12;
    auto selector = std::make_unique<PartialSelector>(inName, ioShared.mParamControllerGenerator,
                                                      ParametersAttributes::ListedParamIds(params),
                                                      imagePath.has_value(), flag("uses-alphas", false),
                                                      unsigned(std::max(count, 0)));
    Looks looks;
    if (imagePath)
    {
        looks.mImagePath = ioShared.ResolveText(*imagePath);
        const auto suffix = text("partial-default-img");
        // The unique_ptr still owns the selector at this point, so the throw destroys it.
        if (!suffix)
            throw CException("Partial Editor - Missing default image suffix", __FILE__, __LINE__);
        looks.mDefaultSuffix = *suffix;
        // A state without a suffix of its own reuses the default picture, so one suffix is enough
        // for image mode.
        looks.mSelectedSuffix = text("partial-selected-img").value_or(*suffix);
        looks.mDisabledSuffix = text("partial-disabled-img").value_or(*suffix);
        looks.mActiveSuffix = text("partial-active-img").value_or(*suffix);
    }
    else
    {
        // A colour that is not given becomes transparent black instead of an error.
        const auto colour = [&](std::string_view inAttribute) {
            const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
            return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, ioShared) : juce::Colour(0u);
        };
        looks.mSelected = colour("partial-selected-color");
        looks.mDefault = colour("partial-default-color");
        looks.mActive = colour("partial-active-color");
        looks.mHover = colour("partial-hover-color");
    }
    selector->SetLooks(looks);
    // The member's current value is passed as the default, so a missing attribute leaves the
    // list's own setting unchanged.
    selector->mAllowEmptySelection = flag("allow-empty-selection", selector->mAllowEmptySelection);
    selector->mKeepSelectionOrder = flag("multi-select-order", selector->mKeepSelectionOrder);
    // Looked up on the node itself, not in the style, unlike the flags above.
    if (const auto* own = inNode->first_attribute("allow-multiple-selection"))
        selector->mAllowMultipleSelection = xml_tools::ParseBool(XMLUtils::AttributeText(own), tag, "allow-multiple-selection");
    // Without the flag the maker is not stored, and UpdateAfterChildrenLoading then makes no
    // flasher.
    if (flag("flash-partial", false))
        selector->SetFlashPartial(std::move(inFlasherMaker));
    return selector.release();
}

// The block offsets follow from the partial count: with 12 partials the active partial is at 0,
// the selected flags at 1 to 12, the mutes start at 13 and the solos at 25.
PartialSelector::PartialSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inIds, bool inUsesImages, bool inUsesAlphas,
                                 unsigned inPartials)
    : SCList(inName, true), IViewControlled(inGenerator, inIds, this), mMuteStart(inPartials + 1),
      mSoloStart(2 * inPartials + 1), mUsesImages(inUsesImages), mUsesAlphas(inUsesAlphas), mPartials(inPartials)
{
    using LastActive = void(const std::string&, int);
    RegisterSlot<LastActive>("PartialSelect_LastActive", SignatureIndexOf<LastActive>,
                             [this](const std::string&, int inIndex) { SelectPartial(inIndex); });
    // The second argument is ignored, since the status is worked out from the parameters.
    RegisterSlot<void(int, int)>("PartialSelect_UpdateItemStatus", SignatureIndexOf<void(int, int)>,
                                 [this](int inItem, int) { UpdateItemStatus(inItem); });
    RegisterSlot<void()>("PartialSelect_SendAllStatus", SignatureIndexOf<void()>, [this] {
        for (unsigned i = 0; i < mPartials; ++i)
            UpdateItemStatus(int(i));
    });
    RegisterSlot<void(int)>("PartialSelect_Blink", SignatureIndexOf<void(int)>, [this](int inItem) { Blink(inItem); });
    RegisterSlot<void()>("PartialSelect_BlinkActive", SignatureIndexOf<void()>, [this] { BlinkActive(); });
    RegisterSignal("PartialSelect_ItemStatus", SignatureIndexOf<void(int, int)>, &mItemStatusSignal);
    RegisterSignal("PartialSelect_LastActiveSignal", SignatureIndexOf<void(int)>, &mLastActiveSignal);
    setWantsKeyboardFocus(false);
    // Placeholders until UpdateAfterChildrenLoading reads the items' real colours.
    if (mUsesAlphas)
    {
        mForegrounds.assign(mPartials, juce::Colour(0u));
        mBackgrounds.assign(mPartials, juce::Colour(0u));
    }
}

PartialSelector::~PartialSelector()
{
    // The Timer base is destroyed after this class's members, so the timer is stopped here, while
    // the blink counters and the flasher still exist.
    stopTimer();
    DisconnectIncoming();
}

// A position whose controller is null reads 0 as well, so callers need no check of their own.
float PartialSelector::ValueAt(size_t inPosition) const
{
    if (inPosition >= GetEntries().size())
        return 0.0f;
    const auto& entry = GetEntries()[inPosition];
    return entry.mController != nullptr ? entry.mController->GetValue() : 0.0f;
}

// Scales the normalised value back to a step: with 13 steps, 0.25 * 12 gives step 3, which is the
// item at index 2. Rounding absorbs float error, and a parameter with one step or fewer reads as
// none active.
int PartialSelector::ActiveStep() const
{
    if (GetEntries().empty() || GetEntries()[0].mController == nullptr)
        return 0;
    const auto* active = GetEntries()[0].mController.get();
    const int steps = active->GetDiscreteValueCount();
    return steps > 1 ? int(std::lround(active->GetValue() * float(steps - 1))) : 0;
}

// -1 is let through and means no partial: it writes step 0. The signal goes out before the
// parameters are written.
void PartialSelector::SelectPartial(int inPartial)
{
    if (inPartial >= int(mPartials))
        return;
    mLastActiveSignal(inPartial);
    if (!GetEntries().empty() && GetEntries()[0].mController != nullptr)
    {
        const int steps = GetEntries()[0].mController->GetDiscreteValueCount();
        // The inverse of ActiveStep: partial 2 with 13 steps writes 3 / 12 = 0.25. A single step
        // would make the divisor 0, so 0 is written instead.
        SetParamValue(int32_t(GetParamIdFromIdx(0)), true, steps == 1 ? 0.0f : float(inPartial + 1) / float(steps - 1));
    }
    // The flags are rewritten from the list's selection, so deselected partials go to 0. The flag
    // of partial p is at position p + 1, and the loop ends early when the parameter list is
    // shorter.
    const std::vector<int> selected = GetActiveIndices();
    for (unsigned p = 0; p < mPartials && p + 1 < GetEntries().size(); ++p)
    {
        const bool on = std::find(selected.begin(), selected.end(), int(p)) != selected.end();
        SetParamValue(int32_t(GetParamIdFromIdx(int32_t(p + 1))), true, on ? 1.0f : 0.0f);
    }
}

// File names count from 1: item 2 with suffix "_on" loads "<path>/3_on.png". The index is not
// checked here, so callers must do it.
void PartialSelector::ShowImage(int inItem, const std::string& inSuffix)
{
    GetItems()[size_t(inItem)].mComponent->SetImageAttribute(
        "bg-image", mLooks.mImagePath + "/" + std::to_string(inItem + 1) + inSuffix + ".png", true);
}

// The first state that applies wins: active, selected, then hovered or plain, else disabled. An
// index of -1 is a normal input, as ActiveStep() - 1 gives it when no partial is active.
void PartialSelector::UpdateItemStatus(int inItem)
{
    if (inItem < 0 || inItem >= int(GetItems().size()))
        return;
    SmartComponent& item = *GetItems()[size_t(inItem)].mComponent;
    auto& drawable = item.GetDrawable();
    const int active = ActiveStep();
    const float selected = ValueAt(size_t(inItem) + 1);
    const float solo = ValueAt(mSoloStart + size_t(inItem));
    const float mute = ValueAt(mMuteStart + size_t(inItem));
    juce::Colour colour = mLooks.mDefault;
    std::string suffix = mLooks.mDefaultSuffix;
    // The list may hold more items than there are partials, and the remembered colours cover the
    // partials alone.
    const bool remembered = mUsesAlphas && size_t(inItem) < mForegrounds.size();
    // Takes the foreground away from an item that was active before; without this its old colour
    // would stay.
    if (mUsesAlphas && active != inItem + 1)
    {
        drawable.mForeground.SetGradientEnabled(false);
        drawable.mForeground.SetColour(kClear);
    }
    int status = kPlain;
    if (active == inItem + 1)
    {
        status = kActive;
        if (!mUsesAlphas)
        {
            colour = mLooks.mActive;
            suffix = mLooks.mActiveSuffix;
        }
        else if (remembered)
        {
            const juce::Colour fg = mForegrounds[size_t(inItem)];
            drawable.mForeground.SetColour(fg);
            drawable.mForeground.SetGradientEnabled(true);
            Gradient gradient;
            // One stop at the item's foreground colour with three quarters of its alpha: 200
            // becomes 150. The gradient is set just when it differs from the present one.
            gradient.mColors = {{1.0f, fg.withAlpha(uint8_t(std::lround(fg.getAlpha() * 0.75f)))}};
            if (drawable.mBackground.GetGradient() != gradient)
                drawable.mBackground.SetGradient(gradient);
        }
    }
    else if (selected != 0.0f)
    {
        status = kSelected;
        colour = remembered ? mBackgrounds[size_t(inItem)] : mLooks.mSelected;
        suffix = mLooks.mSelectedSuffix;
    }
    else if (solo != 0.0f || (!mAnySolo && mute == 0.0f))
    {
        // The mouse is asked at refresh time, so the enter and exit handlers have no hover state
        // to store.
        if (item.isMouseOver(false))
        {
            status = kHovered;
            colour = mLooks.mHover;
        }
    }
    else
        suffix = mLooks.mDisabledSuffix;
    mItemStatusSignal(inItem, status);
    if (mUsesImages)
        ShowImage(inItem, suffix);
    else if (drawable.mBackground.GetColour() != colour)
        drawable.mBackground.SetColour(colour);
    item.repaint();
}

// The parameter's position in the list decides what to refresh: the active item, one selected
// item, or the whole row for a mute or solo.
void PartialSelector::ParameterValueChanged(int32_t inParamId)
{
    const auto& entries = GetEntries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& inEntry) { return int32_t(inEntry.mParamId) == inParamId; });
    if (found == entries.end())
        return;
    const auto position = size_t(found - entries.begin());
    if (position == 0)
        UpdateItemStatus(ActiveStep() - 1);
    else if (position <= mPartials)
        UpdateItemStatus(int(position) - 1);
    else
    {
        // One solo changes the look of the other items too, so mAnySolo must be settled before the
        // refresh loop reads it.
        mAnySolo = false;
        for (unsigned p = 0; p < mPartials; ++p)
            mAnySolo = mAnySolo || ValueAt(mSoloStart + p) == 1.0f;
        for (unsigned p = 0; p < mPartials; ++p)
            UpdateItemStatus(int(p));
    }
    repaint();
}

// The items' colours have to be recorded before a refresh overwrites them, and the foreground is
// cleared after it has been read, or the clear colour would be remembered.
void PartialSelector::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    if (mUsesAlphas)
        for (size_t i = 0; i < GetItems().size() && i < mForegrounds.size(); ++i)
        {
            auto& drawable = GetItems()[i].mComponent->GetDrawable();
            mForegrounds[i] = drawable.mForeground.GetColour();
            mBackgrounds[i] = drawable.mBackground.GetColour();
            drawable.mForeground.SetColour(kClear);
        }
    if (mFlasherMaker)
    {
        std::vector<SmartComponent*> items;
        for (const SCListItem& item : GetItems())
            items.push_back(item.mComponent);
        // Made this late because the maker is handed pointers to the loaded items.
        mFlasher = mFlasherMaker("flash-box-opt-" + GetTitle(), items);
    }
}

void PartialSelector::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // Read first, since SelectPartial writes this parameter. With step 0 the calls below receive
    // -1, which stands for no partial.
    const int active = ActiveStep();
    ResetActiveItems();
    SetLastActive(active - 1, false);
    SelectPartial(active - 1);
    for (size_t i = 0; i < GetItems().size(); ++i)
        UpdateItemStatus(int(i));
}

int PartialSelector::IndexOfItem(const SmartComponent* inComponent) const
{
    for (size_t i = 0; i < GetItems().size(); ++i)
        if (GetItems()[i].mComponent == inComponent)
            return int(i);
    return -1;
}

// Refreshes the item so that it can take the hover look; the list's last active item is left
// alone.
void PartialSelector::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    const int index = IndexOfItem(inComponent);
    if (index >= 0 && index != GetLastActiveIndex())
        UpdateItemStatus(index);
}

void PartialSelector::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    const int index = IndexOfItem(inComponent);
    if (index >= 0 && index != GetLastActiveIndex())
        UpdateItemStatus(index);
}

// 800 ms at a 200 ms period make four ticks, at 800, 600, 400 and 200. A running timer keeps its
// period, and an index beyond the counters is ignored.
void PartialSelector::Blink(int inItem)
{
    if (inItem < 0 || inItem >= int(mBlinks.size()))
        return;
    mBlinks[size_t(inItem)] = 800;
    if (!isTimerRunning())
        startTimer(200);
}

// 900 ms at 300 ms make three ticks. With no active partial the timer still starts, and stops on
// its first tick if nothing else is blinking.
void PartialSelector::BlinkActive()
{
    const int item = ActiveStep() - 1;
    if (item >= 0 && item < int(mBlinks.size()))
        mBlinks[size_t(item)] = 900;
    if (!isTimerRunning())
        startTimer(300);
}

void PartialSelector::timerCallback()
{
    const int period = getTimerInterval();
    bool counting = false;
    for (size_t i = 0; i < mBlinks.size(); ++i)
    {
        // An idle item is refreshed here, which restores the look after a blink. The test also
        // ends counts that step past zero: 800 at a 300 ms period goes 500, 200, -100.
        if (mBlinks[i] < 1)
        {
            UpdateItemStatus(int(i));
            continue;
        }
        counting = true;
        if (i < GetItems().size())
        {
            if (mFlasher != nullptr)
                mFlasher->Flash(GetItems()[i].mComponent);
            // Alternates the pictures: at a 200 ms period, 800 % 400 is 0 and shows the disabled
            // one, 600 % 400 is 200 and shows the active one.
            if (mUsesImages)
                ShowImage(int(i), mBlinks[i] % (2 * period) != 0 ? mLooks.mActiveSuffix : mLooks.mDisabledSuffix);
            GetItems()[i].mComponent->repaint();
        }
        mBlinks[i] -= period;
    }
    // Stops on a tick that found no count left, so the last blinking item has already been
    // restored above.
    if (!counting)
        stopTimer();
}

} // namespace Corvane::JuceCorvaneLib
