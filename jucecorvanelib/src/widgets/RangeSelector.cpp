// The range selector: its creation and checks, the markers grabbed and dragged along the child,
// the split parameters copied into the range, and the shading and markers drawn over the child.
#include "jucecorvanelib/src/widgets/RangeSelector.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kRangeSelectorSource = "jucecorvanelib/src/widgets/RangeSelector";
// Also the height of the drawn triangles, so the grab zone matches what is seen.
constexpr float kMarkerZone = 10.0f;   // the top rows where a marker is grabbed

// Copies by the stored length, so the value need not end in a zero.
std::string Text(const rapidxml::xml_attribute<char>* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

[[noreturn]] void FailNotNormalised(float inValue)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(inValue));
    throw CException(std::string("Param Value should be normalized ") + text, kRangeSelectorSource, __LINE__);
}
} // namespace

// Builds the selector in two stages: the attributes are resolved to parameter ids and images, then
// the object is created and its starting values are checked. The start and stop ids must stay
// first in the list, since the rest of the class finds the markers at positions 0 and 1.
RangeSelector* RangeSelector::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const auto* internalAttribute = inNode->first_attribute("internal");
    const bool internal = internalAttribute != nullptr && std::atoi(Text(internalAttribute).c_str()) > 0;
    const auto resolve = [&](const rapidxml::xml_attribute<char>* inAttribute) {
        // A fresh copy for each lookup, so that one call cannot change the flag the next one gets.
        bool isInternal = internal;
        return ParametersAttributes::GetParamIdFromName(inName, ioShared, ioShared.ResolveText(Text(inAttribute)),
                                                        isInternal);
    };
    std::vector<uint32_t> ids;
    for (const char* name : {"param-id-start", "param-id-stop"})
    {
        const auto* attribute = inNode->first_attribute(name);
        XMLUtils::CheckRequiredAttribute(attribute, kRangeSelectorSource, __LINE__, name, inName);
        ids.push_back(uint32_t(resolve(attribute)));
    }
    std::vector<juce::Image> markers;
    for (const char* name : {"selector-img-path1", "selector-img-path2"})
        if (const auto* attribute = inNode->first_attribute(name))
        {
            auto* entry = CorvaneImageManager::GetInstance()->FindImage(ioShared.ResolveText(Text(attribute)));
            // An image that is not found is stored as an invalid one, and its marker then draws
            // nothing; the triangle appears only for a position the list lacks.
            markers.push_back(entry != nullptr ? entry->image : juce::Image());
        }
    std::optional<int32_t> splitStop, splitStart;
    if (const auto* attribute = inNode->first_attribute("split-param-stop"))
    {
        splitStop = resolve(attribute);
        // Added after start and stop. The split ids have no fixed position, as either may be
        // absent, so they are also kept by value.
        ids.push_back(uint32_t(*splitStop));
    }
    if (const auto* attribute = inNode->first_attribute("split-param-start"))
    {
        splitStart = resolve(attribute);
        ids.push_back(uint32_t(*splitStart));
    }

    // Owned here until the end, so the checks below can throw without leaking it.
    auto selector = std::make_unique<RangeSelector>(inName, ioShared.mParamControllerGenerator, ids);
    selector->mSplitStop = splitStop;
    selector->mSplitStart = splitStart;
    selector->mMarkers = std::move(markers);
    const float start = selector->ValueOf(0), stop = selector->ValueOf(1);
    // Together the three checks enforce 0 <= start <= stop <= 1. A negative stop is caught by the
    // comparison with start, and equal values are accepted.
    if (start < 0.0f || start > 1.0f)
        FailNotNormalised(start);
    if (stop < start)
        throw CException("Value param " + std::to_string(ids[1]) + " is lower than value param " + std::to_string(ids[0]),
                         kRangeSelectorSource, __LINE__);
    if (stop > 1.0f)
        FailNotNormalised(stop);
    if (const auto* attribute = inNode->first_attribute("selector-color"))
        selector->mMarkerColour = AColour::GetColourFromAttribute(attribute, ioShared);
    return selector.release();
}

RangeSelector::RangeSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

// The child keeps a plain pointer to its listener, so it must be unhooked before this object goes.
RangeSelector::~RangeSelector()
{
    if (mChild != nullptr)
        mChild->removeMouseListener(this);
}

// Takes 0 for start and 1 for stop; a parameter without a controller reads as 0.
float RangeSelector::ValueOf(int inMarker) const
{
    const auto* controller = GetParameterController(int32_t(GetParamIdFromIdx(inMarker)));
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

// Maps 0 to 1 onto the child's first to last pixel column, hence the width minus one. With the
// child at x = 20 and 101 wide, 0.5 gives 0.5 * 100 + 20 = 70; mouseDrag does the reverse.
float RangeSelector::MarkerX(int inMarker) const
{
    const float childX = mChild != nullptr ? float(mChild->getX()) : 0.0f;
    const float childWidth = mChild != nullptr ? float(mChild->getWidth()) : 1.0f;
    return ValueOf(inMarker) * (childWidth - 1.0f) + childX;
}

void RangeSelector::UpdateAfterChildrenLoading()
{
    mChild = FindChild(GetTitle() + "_Child", false);
    if (mChild == nullptr)
        throw CException("Midi Zone should have a keyboard child name " + GetTitle() + "_Child", kRangeSelectorSource, __LINE__);
    // The second argument also brings in the events of components nested in the child, which is
    // why the handlers convert coordinates first.
    mChild->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // The width after loading is the base from which UpdateLayout scales the grab tolerance.
    mReferenceWidth = getWidth();
}

void RangeSelector::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // 10 pixels at the reference width, 20 at twice that width.
    mGrabTolerance = float(getWidth()) * 10.0f / float(mReferenceWidth);
}

void RangeSelector::Write(int32_t inParamId, float inValue)
{
    DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return;
    // Every write has its own gesture, so a drag makes one for each move rather than one for the
    // whole drag.
    controller->BeginGesture();
    controller->SetValue(false, inValue);
    controller->EndGesture();
}

// The events of the child and of what it holds come in their own coordinates: the markers are
// the selector's.
void RangeSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    // Cleared first, so that after a press that hits no marker the drags write nothing.
    mDragging = false;
    const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
    const float x = float(event.x);
    const bool top = float(event.y) <= kMarkerZone;
    int marker = -1;
    // Start is tested first and wins when the markers lie close together; mouseDrag can still hand
    // the grab over to stop.
    if (top && std::abs(x - MarkerX(0)) < mGrabTolerance)
        marker = 0;
    else if (top && std::abs(x - MarkerX(1)) < mGrabTolerance)
        marker = 1;
    if (marker < 0)
        return;
    mGrabbedParam = int32_t(GetParamIdFromIdx(marker));
    mDragging = true;
}

void RangeSelector::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mDragging && mChild != nullptr)
    {
        const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
        float value = float(double(event.x - mChild->getX()) / double(mChild->getWidth() - 1));
        // A pointer beyond either end of the child holds the marker at that end.
        value = std::max(std::min(value, 1.0f), 0.0f);
        const int32_t start = int32_t(GetParamIdFromIdx(0)), stop = int32_t(GetParamIdFromIdx(1));
        // Crossing the other marker passes the grab to it, which keeps start at or below stop.
        // With start at 0.2 and stop at 0.5, dragging start to 0.6 writes 0.6 to stop and leaves
        // start where it was.
        if (mGrabbedParam == start && ValueOf(1) < value)
            mGrabbedParam = stop;
        else if (mGrabbedParam == stop && ValueOf(0) > value)
            mGrabbedParam = start;
        CLOG("gui", 2, "Drag (", GetTitle(), ": val = ", value, " for param ", mGrabbedParam);
        Write(mGrabbedParam, value);
    }
    repaint();
}

void RangeSelector::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    mDragging = false;
}

void RangeSelector::ParameterValueChanged(int32_t inParamId)
{
    // Changes of a split parameter are copied into the matching marker's parameter; a change of
    // any other only repaints. Stop is tested first, so if both attributes name the same parameter
    // only stop follows it.
    std::optional<int> target;
    if (mSplitStop && inParamId == *mSplitStop)
        target = 1;
    else if (mSplitStart && inParamId == *mSplitStart)
        target = 0;
    if (target)
    {
        // Also redirects a drag in progress to the marker just written.
        mGrabbedParam = int32_t(GetParamIdFromIdx(*target));
        const auto* source = GetParameterController(inParamId);
        Write(mGrabbedParam, source != nullptr ? source->GetValue() : 0.0f);
    }
    repaint();
}

void RangeSelector::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    if (mChild == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    const float x0 = MarkerX(0), x1 = MarkerX(1);
    const int start = int(x0), stop = int(x1);
    // Half-transparent grey over the parts outside the range, left of start and right of stop.
    g.setColour(juce::Colour(0x80555555u));
    g.fillRect(0, 0, start, h);
    g.fillRect(stop, 0, w - stop, h);

    const auto drawn = [&](int inX) {
        g.setColour(mMarkerColour);
        juce::Path triangle;
        // 14 pixels wide at the top edge, with its tip on the marker's column.
        triangle.addTriangle(float(inX - 7), 0.0f, float(inX + 7), 0.0f, float(inX), kMarkerZone);
        g.fillPath(triangle);
        if (h > 0)
            g.fillRect(inX, 0, 1, h);
    };
    if (!mMarkers.empty())
    {
        const juce::Image& image = mMarkers[0];
        if (image.isValid())
        {
            // The image's left edge sits on the marker, held back so that it stays inside on the
            // right: with a width of 200, an image 20 wide and start at 190, x is 180. The height
            // is stretched to the selector's.
            const int x = x0 < 0.0f ? 0 : std::min(start, w - image.getWidth());
            g.drawImage(image, x, 0, image.getWidth(), h, 0, 0, image.getWidth(), image.getHeight());
        }
    }
    else
        drawn(start);
    if (mMarkers.size() > 1)
    {
        const juce::Image& image = mMarkers[1];
        if (image.isValid())
        {
            const int iw = image.getWidth();
            // The mirror case, with the right edge on the marker: stop at 100 and an image 20 wide
            // give x = 80, stop at 10 gives 0, and a stop at or past the width puts the image
            // against the right side.
            const int x = stop - iw < 0 ? 0 : (stop < w ? stop - iw : w - iw);
            g.drawImage(image, x, 0, iw, h, 0, 0, iw, image.getHeight());
        }
    }
    else
        drawn(stop);
}

} // namespace Corvane::JuceCorvaneLib
