/*
 * Shows a row of slider images, one for each parameter, and lets the pointer draw values across
 * them: a press or drag sets the slider nearest to the pointer. Positions are kept in units of the
 * width the drawer had when its children were loaded, and a transform scales them to the current
 * width. If the number of parameters differs from the number of sliders the drawer is inert: it
 * shows the sliders at mid-height and ignores the mouse and parameter changes. The sliders are
 * built in UpdateAfterChildrenLoading, and layout leaves them alone until then.
 */
#include "jucecorvanelib/src/widgets/ZefrinWaveDrawer.h"

#include "basictools/CException.h"

#include <algorithm>
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

ZefrinWaveDrawer* ZefrinWaveDrawer::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const rapidxml::xml_attribute<char>* image = inNode->first_attribute("image");
    XMLUtils::CheckRequiredAttribute(image, __FILE__, __LINE__, "image", inName);
    const rapidxml::xml_attribute<char>* count = inNode->first_attribute("nb-sliders");
    XMLUtils::CheckRequiredAttribute(count, __FILE__, __LINE__, "nb-sliders", inName);
    const std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(params);
    // atoi gives 0 for text that is no number, which leads to a drawer without sliders.
    return new ZefrinWaveDrawer(inName, ioShared.mParamControllerGenerator, ids,
                                int32_t(std::atoi(std::string(count->value(), count->value_size()).c_str())),
                                ioShared.ResolveText(std::string(image->value(), image->value_size())));
}

// The id count is compared with the slider count as given, before a negative count is raised to 0.
// With 8 ids and 7 sliders the drawer is inert and its keys become 0 to 6.
ZefrinWaveDrawer::ZefrinWaveDrawer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inParamIds, int32_t inSliderCount, std::string inImageName)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(inParamIds.begin(), inParamIds.end()),
      mSliderCount(std::max(inSliderCount, 0)),
      mInert(int32_t(inParamIds.size()) != inSliderCount),
      mImageName(std::move(inImageName))
{
    if (mInert)
    {
        // The keys only index the sliders; the binding keeps the real ids.
        mParamIds.resize(size_t(mSliderCount));
        for (int32_t i = 0; i < mSliderCount; ++i)
            mParamIds[size_t(i)] = i;
    }
}

void ZefrinWaveDrawer::UpdateAfterChildrenLoading()
{
    // This width is the reference for base positions, scaling and hit tests.
    mInitialWidth = getWidth();
    for (int32_t i = 0; i < mSliderCount; ++i)
    {
        // Image and child names count from 1, while the index and the keys of an inert drawer
        // start at 0.
        const std::string number = std::to_string(i + 1);
        auto slider = std::make_unique<SmartComponent>(GetTitle() + "Slider" + number);
        const std::string image = mImageName + "[" + number + "]";
        if (!slider->SetImageAttribute("bg-image", image, false))
            throw CException("Can't find image " + image + " for zefrin-wavedrawer " + GetTitle(), __FILE__, __LINE__);
        slider->SetSizeFromImage("bg-image");
        // The drawer itself must receive the mouse, since one drag can cross several sliders.
        slider->setInterceptsMouseClicks(false, false);
        SmartComponent* child = slider.release();
        AddNamedChild(child);
        addAndMakeVisible(child);
        const int32_t key = mParamIds[size_t(i)];
        mSliders[key] = child;
        // Spreads the sliders over 98% of the width: with 5 sliders in 500 pixels, index 2 gets 2
        // * 0.98 * 500 / 5 = 196.
        mSliderX[key] = int32_t(std::lround(float(i) * 0.98f * float(getWidth()) / float(mSliderCount)));
    }
    mLaidOut = true;
    // Placed at once: an inert drawer hears no parameter that would place them.
    UpdateLayout();
}

void ZefrinWaveDrawer::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (!mLaidOut || mSliderCount <= 0 || mInitialWidth <= 0)
        return;
    // The scale follows the width alone and applies to both axes: a drawer made 500 wide and now
    // 250 wide draws its sliders at 0.5.
    const float scale = float(getWidth()) / float(mInitialWidth);
    for (const auto& [key, slider] : mSliders)
    {
        slider->setTransform(juce::AffineTransform::scale(scale));
        PlaceSlider(key);
    }
}

// Sets bounds in unscaled units, as the transform is applied afterwards. A slider leans right as
// its value falls: base 196 becomes 198 at value 0. With a height of 100, a width of 250 for an
// initial 500, a slider 40 high and value 0.25, the top is (200 - 40) * 0.75 = 120, which shows at
// 60.
void ZefrinWaveDrawer::PlaceSlider(int32_t inKey)
{
    const auto slider = mSliders.find(inKey);
    if (slider == mSliders.end() || getWidth() <= 0)
        return;
    float value = 0.5f;
    if (!mInert)
    {
        if (std::find(mParamIds.begin(), mParamIds.end(), inKey) == mParamIds.end())
            return;
        value = GetParameterController(inKey)->GetValue();
    }
    const float x0 = float(mSliderX[inKey]);
    const int height = slider->second->getHeight();
    const int x = int(x0 * (1.0f + 0.015f * (1.0f - value)));
    const int y = int((float(getHeight()) * float(mInitialWidth) / float(getWidth()) - float(height)) * (1.0f - value));
    slider->second->setBounds(x, y, slider->second->getWidth(), height);
}

// Converts the pointer to initial-width units and compares it with the sliders' left edges. On a
// tie the lower index wins. The result is 0 even without sliders, so callers check the count
// before they index with it.
int32_t ZefrinWaveDrawer::FindNearestSlider(float inX, float inY) const
{
    if (mSliderCount <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return 0;
    const float p = float(mInitialWidth) * inX / float(getWidth());
    int32_t nearest = 0;
    float best = 0.0f;
    for (int32_t i = 0; i < mSliderCount; ++i)
    {
        const auto x = mSliderX.find(mParamIds[size_t(i)]);
        if (x == mSliderX.end())
            continue;
        // Repeats the lean and the truncation of PlaceSlider, with the pointer's height standing
        // in for 1 - value.
        const float xi = std::trunc(float(x->second) * (inY * 0.015f / float(getHeight()) + 1.0f));
        const float distance = std::abs(p - xi);
        if (i == 0 || distance < best)
        {
            nearest = i;
            best = distance;
        }
    }
    return std::clamp(nearest, 0, mSliderCount - 1);
}

// The top edge gives 1 and the bottom 0, so y 50 in a height of 200 gives 0.75. The clamp covers
// drags that leave the drawer.
float ZefrinWaveDrawer::PointerValue(float inY) const
{
    return getHeight() <= 0 ? 0.0f : std::clamp(1.0f - inY / float(getHeight()), 0.0f, 1.0f);
}

DeclarativeUI::SmartComponent* ZefrinWaveDrawer::GetSlider(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= mSliderCount)
        return nullptr;
    const auto found = mSliders.find(mParamIds[size_t(inIndex)]);
    return found == mSliders.end() ? nullptr : found->second;
}

// The result is in initial-width units, without the lean or the current scale.
int32_t ZefrinWaveDrawer::GetSliderBaseX(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= mSliderCount)
        return 0;
    const auto found = mSliderX.find(mParamIds[size_t(inIndex)]);
    return found == mSliderX.end() ? 0 : found->second;
}

// Holding the command key locks the first slider chosen, so a drag can wander sideways and still
// change just that one. The lock lasts until a press or drag finds the key up.
int32_t ZefrinWaveDrawer::ChooseSlider(const juce::MouseEvent& inEvent)
{
    // The modifiers as they are now, not as the event recorded them.
    const bool command = juce::ModifierKeys::getCurrentModifiersRealtime().isCommandDown();
    const juce::Point<float> at = inEvent.position;
    if (mLockedIndex < 0 || mLockedIndex >= mSliderCount)
    {
        const int32_t nearest = FindNearestSlider(at.x, at.y);
        if (command)
            mLockedIndex = nearest;
        return nearest;
    }
    if (command)
        return mLockedIndex;
    mLockedIndex = -1;
    return FindNearestSlider(at.x, at.y);
}

void ZefrinWaveDrawer::WritePointer(const juce::MouseEvent& inEvent)
{
    const int32_t slider = ChooseSlider(inEvent);
    SetParamValue(mParamIds[size_t(slider)], true, PointerValue(inEvent.position.y));
}

void ZefrinWaveDrawer::mouseDown(const juce::MouseEvent& inEvent)
{
    if (mInert || mSliderCount <= 0)
        return;
    // A drag may reach any slider, so gestures open for all parameters here and mouseUp closes
    // them all behind the same guard.
    for (const int32_t id : mParamIds)
        GetParameterController(id)->BeginGesture();
    WritePointer(inEvent);
}

void ZefrinWaveDrawer::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mInert || mSliderCount <= 0)
        return;
    WritePointer(inEvent);
}

void ZefrinWaveDrawer::mouseUp(const juce::MouseEvent&)
{
    if (mInert || mSliderCount <= 0)
        return;
    for (const int32_t id : mParamIds)
        GetParameterController(id)->EndGesture();
}

void ZefrinWaveDrawer::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (mInert || mSliderCount <= 0)
        return;
    // With shift, all the parameters return to their defaults; otherwise only the slider nearest
    // to the pointer does.
    if (inEvent.mods.isShiftDown())
    {
        for (const int32_t id : mParamIds)
            SetParamValue(id, true, GetParameterController(id)->GetDefaultValue());
        return;
    }
    const int32_t id = mParamIds[size_t(FindNearestSlider(inEvent.position.x, inEvent.position.y))];
    SetParamValue(id, true, GetParameterController(id)->GetDefaultValue());
}

void ZefrinWaveDrawer::ParameterValueChanged(int32_t inParamId)
{
    // An inert drawer's keys are plain indices, so a real id could match the wrong slider by
    // chance.
    if (!mInert)
        PlaceSlider(inParamId);
}

} // namespace Corvane::JuceCorvaneLib
