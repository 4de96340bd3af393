#include "jucecorvanelib/src/widgets/VelocityRollWithFloatParams.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kVelocityRollSource = "jucecorvanelib/src/widgets/VelocityRollWithFloatParams";
constexpr uint32_t kVelocityRollRows = 128;
enum Kind
{
    kDown,
    kDrag,
    kUp
};
} // namespace

VelocityRollWithFloatParams* VelocityRollWithFloatParams::Create(const Node* inNode, const std::string& inName,
                                                                 SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto integer = [&](const char* inAttribute, int32_t inDefault) {
        return std::max(XMLUtils::GetBoundedAttribute<int32_t>(inAttribute, inNode, style, inDefault,
                                                               ioShared.mDoubleConstants, 2147483647),
                        0);
    };
    const uint32_t steps = uint32_t(integer("steps-count", 64)), items = uint32_t(integer("max-steps-per-column", 6));
    const bool edit = XMLUtils::GetBoolAttribute("edit", inNode, style, false, ioShared.mDoubleConstants);
    PianoRollWithFloatParams::ParamsIdx indices;
    const std::vector<uint32_t> ids =
        ReadRoleIds(inNode, inName, ioShared, PianoRollWithFloatParams::RoleNames(steps, items, indices));
    if (ids.size() < 9 || std::any_of(ids.begin(), ids.begin() + 9, [](uint32_t id) { return id == kNoParam; }))
        throw CException("Velocity Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                         "PositionPointerInStep, Pitch_Sx, Length_Sx, and Velocity_Sx",
                         kVelocityRollSource, __LINE__);
    auto roll = std::make_unique<VelocityRollWithFloatParams>(inName, ioShared.mParamControllerGenerator, ids, steps,
                                                              items, edit, indices);
    roll->mGrid.mOptions.mMaxStepsPerColumn = items;
    roll->ReadAttributes(inNode, style, ioShared);
    return roll.release();
}

VelocityRollWithFloatParams::VelocityRollWithFloatParams(const std::string& inName,
                                                         IParameterControllerGenerator* inGenerator,
                                                         const std::vector<uint32_t>& inRoleIds, uint32_t inSteps,
                                                         uint32_t inItems, bool inEdit,
                                                         const PianoRollWithFloatParams::ParamsIdx& inIndices)
    : PianoRoll(inName, inGenerator, inRoleIds, kVelocityRollRows, inSteps, inEdit), ISmartComponentListener(inName),
      mItems(inItems), mIndices(inIndices)
{
    Initialize();
    RegisterSlot<void(int, int)>("SetEditedNote", SignatureIndexOf<void(int, int)>, [this](int inStep, int inItem) {
        if (inStep == -1 && inItem == -1)
            ClearSelection();
        else
            SelectNote(inStep, inItem);
    });
    std::fill(mGrid.mNotes.begin(), mGrid.mNotes.end(), 0.0f);
    std::fill(mGrid.mParam1.begin(), mGrid.mParam1.end(), 1.0f);
    std::fill(mGrid.mParam2.begin(), mGrid.mParam2.end(), 0.8f);
    RegisterSignal("CurentNoteChanged", SignatureIndexOf<void(int, int)>, &mCurrentNoteSignal);
}

VelocityRollWithFloatParams::~VelocityRollWithFloatParams()
{
    for (ISlider* slider : mSliders)
        if (slider != nullptr)
            slider->RemoveListener(this);
}

void VelocityRollWithFloatParams::UpdateAfterChildrenLoading()
{
    mSliders.assign(size_t(mGrid.Steps()) * mItems, nullptr);
    const std::string name = getName().toStdString();
    for (uint32_t s = 0; s < mGrid.Steps(); ++s)
        for (uint32_t i = 0; i < mItems; ++i)
            mSliders[s * mItems + i] = dynamic_cast<ISlider*>(
                FindChild(name + "_Slider_S" + std::to_string(s) + "_I" + std::to_string(i), true));
    if (std::any_of(mSliders.begin(), mSliders.end(), [](ISlider* slider) { return slider == nullptr; }))
    {
        mSliders.clear();
        throw CException("Missing sliders", kVelocityRollSource, __LINE__);
    }
    for (ISlider* slider : mSliders)
        slider->AddListener(this);
}

void VelocityRollWithFloatParams::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    for (size_t k = 0; k < mSliders.size(); ++k)
        RefreshSlider(k);
}

void VelocityRollWithFloatParams::SetSliderAttribute(ISlider& ioSlider, const char* inName, const AttributeValue& inValue)
{
    const AttributesMap::Attribute* attribute = ioSlider.GetAttributesMap().FindAttribute(inName);
    if (attribute == nullptr || !attribute->mSetter)
        throw CException(std::string("attribute ") + inName + " not found.", kVelocityRollSource, __LINE__);
    attribute->mSetter(ioSlider, inValue);
}

void VelocityRollWithFloatParams::RefreshSlider(size_t inIndex)
{
    ISlider* slider = GetSlider(inIndex);
    if (slider == nullptr)
        return;
    const size_t step = inIndex / std::max<uint32_t>(mItems, 1);
    const IParameterController* pitch = RoleController(mIndices.mPitch + inIndex);
    const IParameterController* state = RoleController(mIndices.mStepState + step);
    const float stateValue = state != nullptr ? state->GetValue() : 0.0f;
    if (pitch != nullptr && StepIndexOf(*pitch) <= 127 && !std::isnan(stateValue) && stateValue != 0.0f)
    {
        slider->setVisible(true);
        const IParameterController* velocity = RoleController(mIndices.mVelocity + inIndex);
        SetSliderAttribute(*slider, "fader-color", GetNoteColour(velocity != nullptr ? velocity->GetValue() : 0.0f));
        const IParameterController* length = RoleController(mIndices.mLength + inIndex);
        const float l = length != nullptr ? float(StepIndexOf(*length)) : 0.0f;
        slider->setSize(int(float(getWidth()) * 0.5f * (l + 1.0f) / float(std::max<uint32_t>(mGrid.Steps(), 1))),
                        slider->getHeight());
        slider->repaint();
    }
    else
        slider->setVisible(false);
}

void VelocityRollWithFloatParams::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find(mRoleIds.begin(), mRoleIds.end(), uint32_t(inParamId));
    if (found == mRoleIds.end())
        return;
    const size_t position = size_t(found - mRoleIds.begin());
    if (position <= kPositionInStepRole)
        ApplyTransport(position);
    else if (position == mIndices.mOnOff)
        mActive = RoleController(position)->GetValue() >= 0.5f;
    else if (position == mIndices.mTrackLength)
        std::fill(mTrackLengths.begin(), mTrackLengths.end(), float(StepIndexOf(*RoleController(position)) + 1));
    else if (position >= mIndices.mStepState)
        for (uint32_t i = 0; i < mItems; ++i)
            RefreshSlider((position - mIndices.mStepState) * mItems + i);
    else
        RefreshSlider(position - (position >= mIndices.mVelocity ? mIndices.mVelocity
                                  : position >= mIndices.mLength ? mIndices.mLength
                                                                 : mIndices.mPitch));
    repaint();
}

void VelocityRollWithFloatParams::WriteNotesToParameters()
{
    IParameterController* length = RoleController(mIndices.mTrackLength);
    if (length == nullptr)
        return;
    if (length->IsDataParameter())
        SetData(mIndices.mTrackLength, mTrackLengths);
    else
        SetValue(mIndices.mTrackLength, mGrid.Steps() > 1 ? (mTrackLengths.front() - 1.0f) / float(mGrid.Steps() - 1) : 0.0f);
}

juce::Colour VelocityRollWithFloatParams::GetNoteColour(float inVelocity) const
{
    return PianoRollWithFloatParams::VelocityColour(mLook.mSteps, inVelocity);
}

void VelocityRollWithFloatParams::ClearSelection()
{
    for (const PianoRollCell& note : mSelection)
        if (ISlider* slider = GetSlider(size_t(note.mRow) * mItems + size_t(note.mStep)))
        {
            SetSliderAttribute(*slider, "fader-border-thickness", 0.0);
            slider->repaint();
        }
    mSelection.clear();
}

void VelocityRollWithFloatParams::SelectNote(int32_t inStep, int32_t inItem)
{
    if (inStep < 0 || inItem < 0 || uint32_t(inItem) >= mItems)
        return;
    ISlider* slider = GetSlider(size_t(inStep) * mItems + size_t(inItem));
    if (slider == nullptr)
        return;
    SetSliderAttribute(*slider, "fader-border-color", mLook.mEdited);
    SetSliderAttribute(*slider, "fader-border-thickness", 2.0);
    slider->toFront(false);
    mSelection.push_back({inStep, inItem});
}

void VelocityRollWithFloatParams::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    const auto found = std::find(mSliders.begin(), mSliders.end(), dynamic_cast<ISlider*>(inComponent));
    if (inComponent == nullptr || found == mSliders.end())
        return;
    const size_t index = size_t(found - mSliders.begin());
    const PianoRollCell note{int32_t(index / mItems), int32_t(index % mItems)};
    if (std::find(mSelection.begin(), mSelection.end(), note) != mSelection.end())
        return;
    mCurrentNoteSignal(-1, -1);
    mCurrentNoteSignal(note.mRow, note.mStep);
    ClearSelection();
    SelectNote(note.mRow, note.mStep);
}

void VelocityRollWithFloatParams::Forward(SmartComponent* inComponent, const juce::MouseEvent& inEvent, int inKind)
{
    if (mForwarding)
        return;
    mForwarding = true;
    if (inKind == kDown)
    {
        mAnchors.clear();
        // The sliders' edits of one group drag are one undo step.
        if (mSelection.size() > 1)
            mEdit.Open(nullptr, mParameterControllerGenerator);
    }
    const juce::Point<float> offset = (inEvent.position - inEvent.mouseDownPosition).roundToInt().toFloat();
    size_t k = 0;
    for (const PianoRollCell& note : mSelection)
    {
        ISlider* slider = GetSlider(size_t(note.mRow) * mItems + size_t(note.mStep));
        if (slider == nullptr || slider == inComponent)
            continue;
        juce::Point<float> anchor;
        if (inKind == kDown)
        {
            const float v = slider->GetParameterController(-1)->GetValue();
            anchor = slider->GetThumbBounds(slider->mReverse ? 1.0f - v : v, 2.0f).getCentre();
            mAnchors.push_back(anchor);
        }
        else if (k < mAnchors.size())
            anchor = mAnchors[k];
        else
            break;
        ++k;
        const juce::Point<float> at = inKind == kDown ? anchor : anchor + offset;
        const juce::MouseEvent event(inEvent.source, at, inEvent.mods, inEvent.pressure, inEvent.orientation,
                                     inEvent.rotation, inEvent.tiltX, inEvent.tiltY, slider, slider, inEvent.eventTime,
                                     anchor, inEvent.mouseDownTime, inEvent.getNumberOfClicks(),
                                     inEvent.mouseWasDraggedSinceMouseDown());
        if (inKind == kDown)
            slider->mouseDown(event);
        else if (inKind == kDrag)
            slider->mouseDrag(event);
        else
            slider->mouseUp(event);
    }
    if (inKind == kUp)
        EndEdit();
    mForwarding = false;
}

void VelocityRollWithFloatParams::onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (dynamic_cast<ISlider*>(inComponent) != nullptr)
        Forward(inComponent, inEvent, kDown);
}

void VelocityRollWithFloatParams::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    Forward(inComponent, inEvent, kDrag);
}

void VelocityRollWithFloatParams::onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    Forward(inComponent, inEvent, kUp);
}

} // namespace Corvane::JuceCorvaneLib
