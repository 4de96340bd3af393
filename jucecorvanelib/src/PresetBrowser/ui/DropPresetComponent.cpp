/*
 * Lets the user drop a dragged preset on a numbered slot and sends its path and the slot out as a
 * signal. Create reads the settings from an XML node, and the drag handlers then switch
 * mOverlayColour between the drag colour and the resting background, which PaintOverlay fills over
 * the component. In drag-only mode it reports drags but takes no drop and shows no tint. A fading
 * flash uses the same overlay colour, so the drag handlers stop its timer before they set their
 * own.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/DropPresetComponent.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <limits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kNoColour = 0x00FFFFFFu;   // transparent white: nothing painted
constexpr int kFlashDelayMs = 10;
constexpr int kFadeTickMs = 100;

// Null both when the source component has been deleted during the drag and when it is no preset
// source.
IPresetDragSource* SourceOf(const juce::DragAndDropTarget::SourceDetails& inDetails)
{
    return dynamic_cast<IPresetDragSource*>(inDetails.sourceComponent.get());
}
} // namespace

DropPresetComponent* DropPresetComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The slot goes out as an int with "SlotToLoad": no larger than one.
    const auto slot = XMLUtils::GetBoundedAttribute<uint32_t>("slot", inNode, nullptr, 0u, ioShared.mDoubleConstants,
                                                              uint32_t(std::numeric_limits<int32_t>::max()));
    // The attribute's presence is what counts, not its value: drag_only="0" turns the mode on too.
    const bool dragOnly = XMLUtils::FindAttribute("drag_only", inNode, style) != nullptr;
    auto target = std::make_unique<DropPresetComponent>(inName, slot, dragOnly);
    target->mDragColour = AColour::GetOptionalColourAttribute("fg_drag_color", inNode, style, ioShared)
                              .value_or(juce::Colour(kNoColour));
    // Ownership passes to the caller with the raw pointer.
    return target.release();
}

DropPresetComponent::DropPresetComponent(const std::string& inName, uint32_t inSlot, bool inDragOnly)
    : SmartComponent(inName), mSlot(inSlot), mDragOnly(inDragOnly)
{
    using namespace DeclarativeUI;
    RegisterSignal("SlotToLoad", SignatureIndexOf<void(const std::string&, int)>, &mSlotToLoad);
    RegisterSignal("DragEnteredOnDragOnly", SignatureIndexOf<void(int)>, &mDragEnteredOnDragOnly);
    RegisterSignal("DragEnter", SignatureIndexOf<void()>, &mDragEnter);
    RegisterSignal("DragExit", SignatureIndexOf<void()>, &mDragExit);
    RegisterSignal("DragIsOver", SignatureIndexOf<void(int)>, &mDragIsOver);
    RegisterSlot<void()>("StartDraggingPreset", e_void_void, [this] { StartFlash(); });
    // Values above zero disable the target; zero and below enable it. The repaint is needed
    // because PaintOverlay leaves the overlay out while disabled.
    RegisterSlot<void(int)>("DisableDropPreset", e_void_int, [this](int inValue) {
        mEnabled = inValue <= 0;
        repaint();
    });
}

DropPresetComponent::~DropPresetComponent()
{
    stopTimer();
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mDragOnly)
        return;
    // The looks of the enclosing components are not chained to this one's: look up the nearest
    // that gives a background.
    mBaseColour = GetDrawable().mBackground.GetColour();
    // The walk starts at this component itself. If none up to the top has a colour of its own, the
    // value set above stays.
    for (juce::Component* component = this; component != nullptr; component = component->getParentComponent())
        if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(component))
            if (const std::optional<juce::Colour>& own = smart->GetDrawable().mBackground.GetOwnColour())
            {
                mBaseColour = *own;
                return;
            }
}

void DropPresetComponent::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    if (mEnabled && mOverlayColour.getARGB() != kNoColour)
        GetDrawable().FillShape(g, mOverlayColour);
}

// A normal slot takes exactly one preset, so a drag of three is refused, while drag-only mode
// accepts any number. mEnabled is not tested here; the handlers do that themselves.
bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    IPresetDragSource* source = SourceOf(inDetails);
    if (source == nullptr)
        return false;
    return mDragOnly || source->CountDraggedPresets() == 1;
}

void DropPresetComponent::itemDragEnter(const SourceDetails& inDetails)
{
    if (!mEnabled || !isInterestedInDragSource(inDetails))
        return;
    // A fade still running would replace the drag colour at its next tick.
    stopTimer();
    mDragEnter();
    mDragIsOver(1);
    if (mDragOnly)
        mDragEnteredOnDragOnly(1);
    else
    {
        mOverlayColour = mDragColour;
        repaint();
    }
    TellGroups(inDetails, true);
}

void DropPresetComponent::itemDragExit(const SourceDetails& inDetails)
{
    if (!mEnabled || !isInterestedInDragSource(inDetails))
        return;
    stopTimer();
    mDragExit();
    mDragIsOver(0);
    if (!mDragOnly)
    {
        mOverlayColour = mBaseColour;
        repaint();
    }
    TellGroups(inDetails, false);
}

// JUCE may not call itemDragExit after a drop, so the resting colour is put back here as well.
void DropPresetComponent::itemDropped(const SourceDetails& inDetails)
{
    if (!mEnabled || mDragOnly || !isInterestedInDragSource(inDetails))
        return;
    stopTimer();
    mOverlayColour = mBaseColour;
    repaint();
    const std::string path = SourceOf(inDetails)->GetDraggedPresetPath();
    CLOG("gui", CLog::kNotice, "drop on slot ", mSlot, " preset ", path);
    // A source without a path sends nothing. The cast to int cannot overflow for a slot read by
    // Create, which bounds it.
    if (!path.empty())
        mSlotToLoad(path, int(mSlot));
}

void DropPresetComponent::TellGroups(const SourceDetails& inDetails, bool inEnter)
{
    // Goes on to the top rather than stopping at the first group, so nested groups are all told.
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* group = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(parent))
        {
            if (inEnter)
                group->OnItemDragEnter(inDetails);   // nothing when it is marked already
            else
                group->OnItemDragExit(inDetails);    // unmarked only at the origin
        }
}

void DropPresetComponent::StartFlash()
{
    if (!mEnabled || mDragOnly)
        return;
    mFadeStep = 10;
    startTimer(kFlashDelayMs);
}

// Paints one step of the flash, from 10 down to 0. The factor is 1/2550, so the alpha is mFadeStep
// tenths of the drag colour's: with alpha 128, step 10 gives 128, step 5 gives 64 and step 0 gives
// 0. After step 0 the counter is -1, and the next call stops the timer and returns, which ends the
// fade about a second after it began.
void DropPresetComponent::FadeStep()
{
    // JUCE timers repeat, so it is stopped first; only a step that was painted starts it again,
    // now at the slower fade interval.
    stopTimer();
    if (!mEnabled || mDragOnly || mFadeStep < 0 || mFadeStep > 10)
        return;
    const float a = float(mFadeStep) * 0.00039215689f * float(mDragColour.getAlpha());
    const juce::uint8 alpha = a >= 1.0f ? 255 : a > 0.0f ? juce::uint8(std::lround(a * 255.0f)) : 0;
    mOverlayColour = mDragColour.withAlpha(alpha);
    repaint();
    --mFadeStep;
    startTimer(kFadeTickMs);
}

} // namespace Corvane::JuceCorvaneLib
