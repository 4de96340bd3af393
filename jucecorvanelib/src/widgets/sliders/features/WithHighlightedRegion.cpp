// The highlighted-region feature: the region parameter, its painting, its edits by the mouse and
// the highlight container's requests.
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kWithHighlightedRegionSource = "src/widgets/sliders/features/WithHighlightedRegion";
// The mask is 1 + 2 + 32 and is tested against the raw modifier flags, so a single one of the
// three is enough to choose the start of the range.
constexpr int kStartModifiers = 0x23;   // shift, ctrl or the right button
// In normalised units. The drag code keeps the start and the end at least this far apart by
// pushing the other end along.
constexpr float kMinimumWidth = 0.05f;
} // namespace

// Both flags default to true here, in SetAttributes and in the header, and the three places have
// to agree.
void WithHighlightedRegion::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "highlight-color", &WithHighlightedRegion::mHighlightColour, juce::Colour(0xFFFFFF00u));
    DefFeatureMember(ioMap, "highlight-edit-range", &WithHighlightedRegion::mEditRange, true);
    DefFeatureMember(ioMap, "highlight-display-extremities", &WithHighlightedRegion::mDisplayExtremities, true);
}

void WithHighlightedRegion::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                          const SParameterAttribute& inParameters)
{
    const FeatureAttributes attributes(inNode, ioShared);
    mHighlightColour = attributes.Colour("highlight-color", mHighlightColour);
    mEditRange = attributes.Flag("highlight-edit-range", true);
    mDisplayExtremities = attributes.Flag("highlight-display-extremities", true);
    mRegionIndex = FindParamTitle(inParameters, "highlighted-region");
    // The feature cannot work without its region parameter, so a missing title is an error and not
    // a silent switch-off.
    if (mRegionIndex == -1)
        throw CException("WithHighlightedRegion: Can't find highlighted-region parameter for component " + inName,
                         kWithHighlightedRegionSource, __LINE__);
    ISlider& slider = GetSlider();
    const int32_t region = ParamIdAt(slider, mRegionIndex);
    const auto* controller = slider.HasParameterController() ? slider.GetParameterController(region) : nullptr;
    // The size has to be exactly two 4-byte floats, which is the layout ReadRegion and WriteRegion
    // copy. A slider without a controller is refused as well.
    if (controller == nullptr || controller->GetDataSize() != 8)
        throw CException(
            "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max value)" +
                inName,
            kWithHighlightedRegionSource, __LINE__);
    // These three are optional. A missing one stays at -1, which IsOn reads as "off".
    mOnIndex = FindParamTitle(inParameters, "highlight-on");
    mEditIndex = FindParamTitle(inParameters, "highlight-edit");
    mHoverIndex = FindParamTitle(inParameters, "highlight-hover");
    // The signal has to exist before it is registered, because the slider receives only the raw
    // pointer. The feature keeps the ownership.
    mHasHighlightSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    slider.RegisterSignal("HasHighlight", DeclarativeUI::SignatureIndexOf<void(int)>, mHasHighlightSignal.get());
    slider.RegisterSlot<void()>("RemoveHighlight", DeclarativeUI::SignatureIndexOf<void()>,
                                [this] { RemoveHighlight(); });
}

// A position of exactly 0.5 counts as off.
bool WithHighlightedRegion::IsOn(int32_t inIndex) const
{
    return inIndex != -1 && GetSlider().GetPosition(ParamIdAt(GetSlider(), inIndex)) > 0.5f;
}

bool WithHighlightedRegion::IsEditing() const
{
    // A missing "highlight-on" parameter counts as on, whereas a missing "highlight-edit"
    // parameter means the range cannot be edited.
    return IsOn(mEditIndex) && (mOnIndex == -1 || IsOn(mOnIndex) || IsOn(mHoverIndex));
}

bool WithHighlightedRegion::IsVisible() const
{
    return mOnIndex == -1 || IsOn(mOnIndex) || IsOn(mHoverIndex);
}

int32_t WithHighlightedRegion::GetHighlightParamId()
{
    return ParamIdAt(GetSlider(), mRegionIndex);
}

// Reads the parameter afresh, unlike the copy in mRegion. With no controller, no data or too short
// a block it returns (-1, -1), which Exists() reports as no range.
WithHighlightedRegion::Region WithHighlightedRegion::ReadRegion() const
{
    const ISlider& slider = GetSlider();
    Region region;
    if (!slider.HasParameterController())
        return region;
    const auto* controller = slider.GetParameterController(ParamIdAt(slider, mRegionIndex));
    const DeclarativeUI::DataBlock block = controller != nullptr ? controller->GetData() : DeclarativeUI::DataBlock();
    if (block.mData == nullptr || block.mSize < 8)
        return region;
    std::memcpy(&region.mStart, block.mData, 4);
    std::memcpy(&region.mEnd, block.mData + 4, 4);
    return region;
}

void WithHighlightedRegion::WriteRegion(Region inRegion, bool inOwnEdit)
{
    // The copy is updated before the parameter is written, so a change notification carrying the
    // same range finds nothing new in ParameterValueChanged and does not repaint for it.
    mRegion = inRegion;
    uint8_t bytes[8];
    std::memcpy(bytes, &inRegion.mStart, 4);
    std::memcpy(bytes + 4, &inRegion.mEnd, 4);
    ISlider& slider = GetSlider();
    const int32_t id = ParamIdAt(slider, mRegionIndex);
    // Outside a drag the write is an edit of its own.
    auto* controller = inOwnEdit && slider.HasParameterController() ? slider.GetParameterController(id) : nullptr;
    // The begin and end calls must enclose the write and stay paired. During a drag the pointer is
    // null, so both are left out.
    if (controller != nullptr)
        controller->BeginGesture();
    // The block points at the local array, whose bytes exist only until this method returns.
    slider.SetParamData(id, {bytes, 8}, true);
    if (controller != nullptr)
        controller->EndGesture();
    slider.repaint();
}

void WithHighlightedRegion::SetRegion(Region inRegion)
{
    // An unchanged range causes neither a gesture nor a write.
    if (inRegion != mRegion)
        WriteRegion(inRegion, true);
}

void WithHighlightedRegion::AddDefaultHighlight()
{
    if (ReadRegion().Exists())
        return;
    // At 0.4 the range is 0.4 to 0.65, and at 0.8 it is cut to 0.8 to 1. Above 0.95 the start
    // moves back to 0.95, so the range keeps a usable width at the top.
    const float value = GetSlider().GetPosition(-1);
    const float end = std::min(value + 0.25f, 1.0f);
    SetRegion({value > 0.95f && end == 1.0f ? 0.95f : value, end});
}

void WithHighlightedRegion::RemoveHighlight()
{
    // An empty Region holds (-1, -1), so removing means writing the "none" value to the parameter.
    // Without a range there is nothing to write.
    if (mRegion.Exists())
        WriteRegion({}, true);
}

void WithHighlightedRegion::PaintFeature(juce::Graphics& g)
{
    if (!IsVisible() || !mRegion.Exists())
        return;
    // Any position other than 0 counts as hovering here, while IsOn asks for more than 0.5.
    const bool hover = mHoverIndex != -1 && GetSlider().GetPosition(ParamIdAt(GetSlider(), mHoverIndex)) != 0.0f;
    // The extremities are drawn only while they can be dragged and the attribute allows them.
    GetSlider().PaintHighlightedRange(g, mHighlightColour, juce::Colour(ISlider::kUnsetArgb),
                                      IsEditing() && mDisplayExtremities, hover, mRegion.mStart, mRegion.mEnd);
}

void WithHighlightedRegion::ParameterValueChanged(int32_t inParamId)
{
    ISlider& slider = GetSlider();
    if (inParamId == ParamIdAt(slider, mRegionIndex))
    {
        // Comparing with the copy filters out the echo of the feature's own writes.
        const Region region = ReadRegion();
        if (region != mRegion)
        {
            mRegion = region;
            slider.repaint();
        }
    }
    else if ((mOnIndex != -1 && inParamId == ParamIdAt(slider, mOnIndex)) ||
             (mHoverIndex != -1 && inParamId == ParamIdAt(slider, mHoverIndex)) ||
             (mEditIndex != -1 && inParamId == ParamIdAt(slider, mEditIndex)))
        slider.repaint();
    else
        return;
    // Reached only after a change of one of the feature's own parameters, as the others have
    // returned above.
    const bool hover = mHoverIndex != -1 && slider.GetPosition(ParamIdAt(slider, mHoverIndex)) != 0.0f;
    bool has = false;
    // The range is reported only while it is being edited or hovered, so leaving both states sends
    // 0 although the range still exists.
    if (IsEditing() || hover)
        has = ReadRegion().Exists();
    // The signal fires on changes only: 1 when a range becomes available, 0 when it goes.
    if (has != mHasHighlight)
    {
        mHasHighlight = has;
        if (mHasHighlightSignal)
            (*mHasHighlightSignal)(has ? 1 : 0);
    }
}

bool WithHighlightedRegion::HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    ISlider& slider = GetSlider();
    const Region current = ReadRegion();
    // With editing off, no range present or another parameter under the mouse, the event is
    // declined and ioParamId stays as it was.
    if (!IsEditing() || !mEditRange || ioParamId != slider.GetPaintedParamId() || !current.Exists())
        return false;
    const int32_t regionId = ParamIdAt(slider, mRegionIndex);
    // Evaluated for each event, so pressing or releasing shift in mid-drag switches to the other
    // end.
    const bool editEnd = (inEvent.mods.getRawFlags() & kStartModifiers) == 0;
    switch (inKind)
    {
    case ISlider::kPress:
        // The drag starts from the chosen end's value and not from the slider's own.
        slider.BeginDrag(inEvent, regionId, editEnd ? current.mEnd : current.mStart);
        mEditingStart = !editEnd;
        return true;
    case ISlider::kDrag:
    case ISlider::kWheelDrag:
    {
        // True when the end being moved differs from that of the previous event. DragTo is then
        // told to restart, with the other end's value handed over, so the movement does not carry
        // on from the wrong end.
        const bool restart = mEditingStart != !editEnd;
        const float x = slider.DragTo(inEvent, regionId, false, restart, editEnd ? current.mEnd : current.mStart, 0.004f);
        Region next = current;
        if (editEnd)
        {
            next.mEnd = x;
            // The end pushes the start ahead of it: with a start of 0.5, an end dragged to 0.52
            // gives a start of 0.47. At the bottom the start stops at 0 and the end is held at
            // 0.05.
            if (next.mStart > next.mEnd - kMinimumWidth)
            {
                next.mStart = std::max(next.mEnd - kMinimumWidth, 0.0f);
                if (next.mStart == 0.0f)
                    next.mEnd = kMinimumWidth;
            }
        }
        else
        {
            next.mStart = x;
            // The same rule in the other direction. With an end of 1, a start dragged to 0.98
            // would need an end of 1.03, so the end stays at 1 and the start goes back to 0.95.
            if (next.mStart > current.mEnd - kMinimumWidth)
            {
                next.mEnd = std::min(next.mStart + kMinimumWidth, 1.0f);
                if (next.mEnd == 1.0f)
                    next.mStart = 1.0f - kMinimumWidth;
            }
        }
        // Written without a gesture, since the write belongs to the drag in progress.
        if (next != mRegion)
            WriteRegion(next, false);
        mEditingStart = !editEnd;
        return true;
    }
    case ISlider::kDoubleClick:
    {
        // A value of 0.4 gives 0.4 to 0.65. From 0.75 upwards the end reaches 1 and the range
        // becomes 0.95 to 1.
        const float value = slider.GetPosition(-1);
        const float end = std::min(value + 0.25f, 1.0f);
        SetRegion({end == 1.0f ? 0.95f : value, end});
        return true;
    }
    default:
        // For the other kinds the event is redirected to the region parameter, and false reports
        // that it was not handled here.
        ioParamId = regionId;
        return false;
    }
}

} // namespace Corvane::JuceCorvaneLib
