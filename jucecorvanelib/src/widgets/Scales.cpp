/*
 * Keeps twelve note buttons and optional weight sliders in step with a 12-bit mask parameter and a
 * choice of named scales. Parameter changes arrive in ParameterValueChanged, which stores the
 * user's scale in mNotes and sets the buttons. Clicks and drags on the children arrive through the
 * listener calls, which update mNotes and let WriteMask send the mask out. mNotes holds the user's
 * scale even while the buttons show a named one. UpdateAfterChildrenLoading has to run before
 * InitAfterAllGUILoaded, so that there are buttons to set.
 */
#include "jucecorvanelib/src/widgets/Scales.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Indices into mParamIds; their order must match the attribute names that Create passes to
// ReadParamListDescription.
enum Position
{
    kScaleData,
    kScalePreset
};
// One mask step on the normalised 0 .. 1 range: mask 2741 (C major) is written as about 0.669, and
// ValueIndex rounds that times 4095 back to 2741.
constexpr float kMaskStep = 1.0f / 4095.0f;
} // namespace

Scales* Scales::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    DeclarativeUI::ParamListDescription description =
        ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, {"user-scale-data", "scale-preset"});
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The smart pointer holds the widget until the return, where ownership passes to the caller.
    auto scales = std::make_unique<Scales>(inName, std::move(description),
                                           GetAttributeStringList(ioShared, "scales-to-use", inNode, style, ","));
    return scales.release();
}

Scales::Scales(const std::string& inName, DeclarativeUI::ParamListDescription inParams,
               const std::vector<std::string>& inScalesToUse)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inParams), 2), ISmartComponentListener(inName)
{
    mNotes.fill(1);
    if (mParamIds[kScaleData] == -1)
        throw CException(inName + " : missing parameter user-scale-data", __FILE__, __LINE__);
    const DeclarativeUI::IParameterController* data = GetParameterController(mParamIds[kScaleData]);
    // Twelve notes give 2^12 = 4096 masks, so with any other count a value index would no longer
    // be a mask.
    if (data == nullptr || data->GetDiscreteValueCount() != 4096)
        throw CException("[Scales] : ScaleData parameter has not a valid size.", __FILE__, __LINE__);
    if (!HasPreset())
        return;
    mPresetNames = inScalesToUse;
    // A scale's index in mPresetScales is used as the choice's value index. "Custom" therefore has
    // to be the choice's last value, since skipping it earlier would shift the scales after it by
    // one; a "scales-to-use" list must follow the choice's order for the same reason.
    if (mPresetNames.empty())
        for (const std::string& name : GetParameterController(mParamIds[kScalePreset])->GetValueNames())
            if (name != "Custom")
                mPresetNames.push_back(name);
    for (const std::string& name : mPresetNames)
    {
        const UIStrings::Scale* scale = UIStrings::FindScale(name);
        if (scale == nullptr)
            throw CException("[Scales] : Scale " + name + " does not exist", __FILE__, __LINE__);
        mPresetScales.push_back({scale->mMask, scale->mWeights});
    }
}

Scales::~Scales()
{
    // Entries are null until UpdateAfterChildrenLoading has found their button, for instance when
    // it throws halfway through.
    for (ButtonBase* button : mButtons)
        if (button != nullptr)
            button->RemoveListener(this);
    for (SoftBar* slider : mSliders)
        slider->RemoveListener(this);
}

bool Scales::HasPreset() const
{
    return mParamIds.size() > kScalePreset && mParamIds[kScalePreset] != -1;
}

// Turns the normalised value into the nearest discrete index: with 4096 values, 1.0 gives 4095. A
// parameter with fewer than two values gives 0.
int32_t Scales::ValueIndex(size_t inPosition) const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(mParamIds[inPosition]);
    const int32_t count = controller->GetDiscreteValueCount();
    return count > 1 ? int32_t(std::lround(std::clamp(controller->GetValue(), 0.0f, 1.0f) * float(count - 1))) : 0;
}

void Scales::UpdateAfterChildrenLoading()
{
    for (size_t k = 0; k < kNoteNames.size(); ++k)
    {
        const std::string name = getName().toStdString() + "_" + kNoteNames[k];
        // The cast also yields null when no child has the name, so a missing button and a child of
        // another type end in the same exception.
        auto* button = dynamic_cast<ButtonBase*>(FindChild(name, true));
        if (button == nullptr)
            throw CException("[Scales] : component " + name + " is not a button.", __FILE__, __LINE__);
        mButtons[k] = button;
        button->AddListener(this);
    }
    // Depth first: a slider before what lies inside it.
    std::function<void(juce::Component&)> walk = [&](juce::Component& inParent) {
        for (juce::Component* child : inParent.getChildren())
        {
            if (auto* slider = dynamic_cast<SoftBar*>(child))
                mSliders.push_back(slider);
            walk(*child);
        }
    };
    walk(*this);
    if (!mSliders.empty() && mSliders.size() != 12)
        throw CException("[Scales] : if using weights, 12 weight sliders must be defined", __FILE__, __LINE__);
    for (SoftBar* slider : mSliders)
    {
        const DeclarativeUI::IParameterController* controller = slider->GetParameterControllerAtIndex(0);
        if (controller == nullptr || !controller->IsDiscrete() || controller->GetDiscreteValueCount() != 6)
            throw CException(std::string("[Scales] : weights sliders must use a discrete parameter with ") + "6" +
                                 " values",
                             __FILE__, __LINE__);
        slider->AddListener(this);
    }
    // The count is 0 or 12 by now, so k stays inside mWeights; without sliders the weights keep
    // their zeros.
    for (size_t k = 0; k < mSliders.size(); ++k)
        mWeights[k] = uint8_t(WeightOf(*mSliders[k]));
    ParameterValueChanged(mParamIds[kScaleData]);
}

void Scales::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // The whole view exists: the notes show the values it opens with.
    if (HasPreset())
        ParameterValueChanged(mParamIds[kScalePreset]);
    // Fills mNotes in either case, but sets the buttons only when no named scale is shown, so it
    // does not undo the preset call before it.
    ParameterValueChanged(mParamIds[kScaleData]);
}

int32_t Scales::WeightOf(const SoftBar& inSlider)
{
    const DeclarativeUI::IParameterController* controller = inSlider.GetParameterControllerAtIndex(0);
    const float v = controller != nullptr ? controller->GetValue() : 0.0f;
    return std::clamp(int32_t(6.0f * (inSlider.mReverse ? 1.0f - v : v)), 0, 5);
}

// Packs mNotes with note k in bit k: C, E and G give 1 + 16 + 128 = 145.
uint32_t Scales::GetMask() const
{
    uint32_t mask = 0;
    for (size_t k = 0; k < mNotes.size(); ++k)
        if (mNotes[k] != 0)
            mask |= 1u << k;
    return mask;
}

// Sets the buttons and leaves mNotes alone, which lets a named scale be displayed without
// overwriting the user's.
void Scales::ShowNotes(uint32_t inMask)
{
    for (size_t k = 0; k < mButtons.size(); ++k)
        if (mButtons[k] != nullptr)
            mButtons[k]->SetToggleState(k == 0 || ((inMask >> k) & 1u) != 0);
}

void Scales::ParameterValueChanged(int32_t inParamId)
{
    // An index past the last named scale means the user scale: with 12 scales, index 12 is
    // "Custom".
    const bool presetShown = HasPreset() && ValueIndex(kScalePreset) < int32_t(mPresetScales.size());
    if (inParamId == mParamIds[kScaleData])
    {
        const auto mask = uint32_t(ValueIndex(kScaleData));
        mNotes[0] = 1;
        for (size_t k = 1; k < mNotes.size(); ++k)
            mNotes[k] = uint8_t((mask >> k) & 1u);
        // While a named scale is shown, the new mask is just stored; it appears once the choice
        // moves to "Custom".
        if (!presetShown)
            ShowNotes(GetMask());
    }
    else if (HasPreset() && inParamId == mParamIds[kScalePreset])
        ShowNotes(presetShown ? mPresetScales[size_t(ValueIndex(kScalePreset))].mMask : GetMask());
    repaint();
}

int32_t Scales::NoteOf(const DeclarativeUI::SmartComponent* inComponent) const
{
    for (size_t k = 0; k < mButtons.size(); ++k)
        if (mButtons[k] != nullptr && mButtons[k] == inComponent)
            return int32_t(k);
    return -1;
}

int32_t Scales::SliderOf(const DeclarativeUI::SmartComponent* inComponent) const
{
    for (size_t k = 0; k < mSliders.size(); ++k)
        if (mSliders[k] == inComponent)
            return int32_t(k);
    return -1;
}

void Scales::WriteMask(bool inCustom)
{
    // One undo step.
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    // A transaction that is already open, such as that of a paint drag, takes these edits in and
    // is left for its opener to close.
    const bool opened = undo != nullptr && !undo->IsTransactionOpen();
    if (opened)
        undo->BeginTransaction(getName().toStdString() + " : Scale");
    // One edit after the other: the controller follows one edit at a time.
    const auto edit = [this](size_t inPosition, bool inNotify, float inValue) {
        DeclarativeUI::IParameterController* controller = GetParameterController(mParamIds[inPosition]);
        controller->BeginGesture();
        SetParamValue(mParamIds[inPosition], inNotify, inValue);
        controller->EndGesture();
    };
    // 1.0 selects the choice's last value. The preset branch of ParameterValueChanged does not
    // touch mNotes, so the mask read for the second edit is still the one the click produced.
    if (inCustom)
        edit(kScalePreset, false, 1.0f);
    edit(kScaleData, true, float(GetMask()) * kMaskStep);
    if (opened)
        undo->EndTransaction();
}

void Scales::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    const int32_t note = NoteOf(inComponent);
    const int32_t slider = SliderOf(inComponent);
    if (note < 0 && slider < 0)
        return;
    // Without a choice the buttons already stand for the user scale, so the clicked note is the
    // one entry to update, and a slider click has no mask to write.
    if (!HasPreset())
    {
        if (note < 0)
            return;
        mNotes[size_t(note)] = mButtons[size_t(note)]->GetToggleState() ? 1 : 0;
        WriteMask(false);
        return;
    }
    // An edit turns the choice to the user scale, taking every note as it shows.
    for (size_t k = 0; k < mButtons.size(); ++k)
        if (mButtons[k] != nullptr)
            mNotes[k] = mButtons[k]->GetToggleState() ? 1 : 0;
    for (size_t k = 0; k < mSliders.size(); ++k)
        mWeights[k] = uint8_t(WeightOf(*mSliders[k]));
    WriteMask(true);
}

void Scales::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // A dragged slider just refreshes its cached weight; the mask does not depend on it.
    if (const int32_t slider = SliderOf(inComponent); slider >= 0)
    {
        mWeights[size_t(slider)] = uint8_t(WeightOf(*mSliders[size_t(slider)]));
        return;
    }
    const int32_t note = NoteOf(inComponent);
    if (note < 0 || HasPreset())
        return;
    // The event position is relative to the button where the drag began and must be converted
    // before the lookup here.
    const juce::Point<int> at = getLocalPoint(inComponent, inEvent.getPosition());
    int32_t over = -1;
    // The component under the mouse may lie inside a button, so the search climbs its parents
    // until one is a note or this widget is reached.
    for (juce::Component* c = getComponentAt(at); c != nullptr && c != this && over < 0; c = c->getParentComponent())
        over = NoteOf(dynamic_cast<DeclarativeUI::SmartComponent*>(c));
    const bool state = mButtons[size_t(note)]->GetToggleState();
    // Skipping notes that already have the state keeps repeated drag events over one button from
    // writing the same mask again.
    if (over < 0 || over == note || mButtons[size_t(over)]->GetToggleState() == state)
        return;
    mNotes[size_t(over)] = state ? 1 : 0;
    // The notes one drag paints are one undo step, closed when the button is released.
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    // Opened with the first note painted, so a drag that changes nothing leaves no step. WriteMask
    // then finds the transaction open and adds to it.
    if (undo != nullptr && !undo->IsTransactionOpen())
    {
        undo->BeginTransaction(getName().toStdString() + " : Scale");
        mPaintStepOpen = true;
    }
    WriteMask(false);
}

void Scales::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* /*inComponent*/, const juce::MouseEvent& /*inEvent*/)
{
    // The flag is set only when this widget opened the transaction, so a step begun elsewhere is
    // not closed here. It also implies that the generator was not null.
    if (!mPaintStepOpen)
        return;
    mPaintStepOpen = false;
    if (DeclarativeUI::IUndoTransactions* undo = mParameterControllerGenerator->GetUndoTransactions())
        undo->EndTransaction();
}

void Scales::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // A note button gone: the widget leaves the notes alone from then on.
    mButtons.fill(nullptr);
    mSliders.erase(std::remove(mSliders.begin(), mSliders.end(), inComponent), mSliders.end());
}

} // namespace Corvane::JuceCorvaneLib
