#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <cmath>
#include <map>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;

using Node = rapidxml::xml_node<char>;
namespace EC = EnvelopeCurves;

namespace
{
constexpr const char* kSource = "jucecorvanelib/src/widgets/ADSREnvelope";

std::vector<uint32_t> PresentIds(const std::array<int32_t, ADSREnvelope::kSlotCount>& inSlotIds)
{
    std::vector<uint32_t> ids;
    for (const int32_t id : inSlotIds)
        if (id != -1)
            ids.push_back(uint32_t(id));
    return ids;
}

bool IsTime(int inSlot)
{
    return inSlot == ADSREnvelope::kAttack || inSlot == ADSREnvelope::kDecay || inSlot == ADSREnvelope::kRelease ||
           inSlot == ADSREnvelope::kDelay;
}
} // namespace

const std::array<const char*, ADSREnvelope::kSlotCount> ADSREnvelope::kSlotNames = {
    "attack",        "decay",         "sustain",      "release",
    "delay",         "att_curve",     "dec_curve",    "rel_curve",
    "peak",          "initialPeak",   "releaseLevel", "feedback_current_phase",
    "feedback_phase_position", "edited_point", "amplitudeStart", "feedback_value",
};

ADSREnvelope* ADSREnvelope::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<int32_t> ids(parameters.mParamIds.begin(), parameters.mParamIds.end());
    const std::vector<std::string> names(kSlotNames.begin(), kSlotNames.end());
    const std::vector<int32_t> slots =
        DeclarativeUI::IViewControlledWithParamList::GetParamIdsFromNames(nullptr, kSlotCount, names, ids,
                                                                          parameters.mParamNames);
    std::array<int32_t, kSlotCount> slotIds;
    slotIds.fill(-1);
    std::copy_n(slots.begin(), std::min(slots.size(), slotIds.size()), slotIds.begin());
    auto envelope = std::make_unique<ADSREnvelope>(inName, ioShared.mParamControllerGenerator, slotIds);

    const auto& constants = ioShared.mDoubleConstants;
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, constants);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault);
    };
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(inDefault);
    };
    envelope->ReadDraggablePointStyle(inNode, ioShared);
    envelope->mIndex = XMLUtils::GetBoundedAttribute<int32_t>("index", inNode, style, -1, constants, INT32_MAX);
    const std::string sustain = XMLUtils::GetStringAttribute("sustain-style", inNode, style, "none");
    envelope->mSustainStyle = sustain == "img" ? 1 : sustain == "line" ? 2 : 0;
    if (envelope->mSustainStyle == 2)
        envelope->mSustainSize = number("sustain-size", 1.0f);
    envelope->mUsingRates = flag("using-rates", false);
    envelope->mLinearTime = flag("linear-time", true);
    envelope->mShiftDragEnable = flag("shift-drag-enable", false);
    envelope->mFillBelow = flag("fill-below", true);
    envelope->mBipolar = flag("bipolar", false);
    envelope->mLineThickness = number("line-thickness", 4.0f);
    envelope->mDefaultColour = colour("default-color", envelope->mDefaultColour);
    envelope->mHighlightColour = colour("hl-color", envelope->mHighlightColour);
    envelope->mFakeDecayReleaseCurve = number("fake-decay-release-curve", 0.0f);
    envelope->mFakeReleaseCurve = number("fake-release-curve", 0.0f);
    envelope->mAllowCurveEdition = flag("allow-curve-edition", false);
    envelope->mHandleColour = colour("seg-pt-color", envelope->mHandleColour);
    envelope->mDrawGlow = flag("draw-glow", true);
    envelope->mPrettyAlpha = flag("pretty-alpha", false);
    envelope->mPrettyAlphaAmount = number("pretty-alpha-amount", 0.3f);
    envelope->mGridColour = colour("grid-color", envelope->mGridColour);
    const auto count = [&](const char* inName) {
        // 0 keeps one division.
        return std::max<uint64_t>(1, XMLUtils::GetBoundedAttribute<uint64_t>(inName, inNode, style, 1, constants,
                                                                             UINT64_MAX));
    };
    envelope->mHorizontalGrid = count("horizontal-grid");
    envelope->mVerticalGrid = count("vertical-grid");
    envelope->mFeedbackColour = colour("feedback-color", envelope->mFeedbackColour);
    envelope->mFeedbackWidth = number("feedback-width", -1.0f);
    const float widgetsScale = number("widgets-scale", 1.0f);
    envelope->mFeedbackPointSize = number("feedback-point-size", widgetsScale * 25.6f);
    envelope->mPointSize = number("point-size", widgetsScale * 64.0f);
    static const std::map<std::string, int> kFeedbackTypes = {
        {"", kNoFeedback}, {"smooth-scanner", kSmoothScanner}, {"hard-scanner", kHardScanner},
        {"vertical-bar", kVerticalBar}};
    const std::string feedbackType = XMLUtils::GetStringAttribute("feedback-type", inNode, style, "");
    const auto type = kFeedbackTypes.find(feedbackType);
    if (type == kFeedbackTypes.end())
        throw CException("[ADSR] Unknown feedback type " + feedbackType, kSource, 1491);
    envelope->mFeedbackType = type->second;
    // Known now, so that the view's registration already sees a component drawn with OpenGL.
    envelope->SetOpenGLRendered(envelope->mFeedbackType != kNoFeedback);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *envelope, false);
    return envelope.release();
}

ADSREnvelope::ADSREnvelope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::array<int32_t, kSlotCount>& inSlotIds)
    : SmartComponent(inName), IViewControlled(inGenerator, PresentIds(inSlotIds), this), mSlotIds(inSlotIds),
      mHasDelay(inSlotIds[kDelay] != -1), mHasAmplitudeStart(inSlotIds[kDelay] != -1 && inSlotIds[kAmplitudeStart] != -1)
{
    for (const int required : {kAttack, kDecay, kSustain, kRelease})
        if (!HasSlot(required))
            throw CException(inName + ": Missing required parameter " + kSlotNames[size_t(required)] + ".",
                             "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList", 188);
    if (HasSlot(kFeedbackPhasePosition) && HasSlot(kFeedbackValue))
        throw CException("(" + inName + ") can't use both feedback_value and feedback_phase_position", kSource, 35);
    if (HasSlot(kFeedbackCurrentPhase) && !Controller(kFeedbackCurrentPhase)->IsDiscrete())
        throw CException("[ADSR] Feedback Current Phase must be discrete", kSource, 86);
    mDisplay.fill(FLT_MAX);
    for (int i = 0; i < 5; ++i)
    {
        mPoints[size_t(i)] = std::make_unique<DraggablePoint>("Point " + std::to_string(i), this, i, juce::Point<int>(),
                                                              26);
        addChildComponent(*mPoints[size_t(i)]);
    }
    mPoints[1]->setVisible(mHasDelay || HasSlot(kInitialPeak));
    for (int i = 2; i < 5; ++i)
        mPoints[size_t(i)]->setVisible(true);
    mPoints[0]->setVisible(mHasAmplitudeStart);
    mPoints[0]->setEnabled(mHasAmplitudeStart);

    using Text = const std::string&;
    RegisterSignal("SendLastPtPosition", DeclarativeUI::SignatureIndexOf<void(double)>, &mSendLastPtPositionSignal);
    RegisterSlot<void()>("LastPtPositionAsked", DeclarativeUI::SignatureIndexOf<void()>, [this] {
        if ((mEditState == 2 || mEditState == 3) && isVisible())
            mSendLastPtPositionSignal(LastPointPosition());
    });
    RegisterSlot<void(Text)>("SetPointInnerDotColor", DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
        const juce::Colour colour = AColour::ParseSlotColour(inText);
        for (auto& point : mPoints)
        {
            PointStyle style = point->GetStyle();
            style.mDotColour = colour;
            style.mDotSize = mPointStyle.mDotSize;
            point->SetStyle(style);
        }
    });
}

ADSREnvelope::~ADSREnvelope()
{
    DisconnectIncoming();
    for (IParameterController* controller : mGesture)
        controller->EndGesture();
}

IParameterController* ADSREnvelope::Controller(int inSlot) const
{
    return HasSlot(inSlot) ? GetParameterController(mSlotIds[size_t(inSlot)]) : nullptr;
}

float ADSREnvelope::SustainWidth() const
{
    return float(getWidth()) * mSustainSize / float(TimedStageCount());
}

// ---- geometry ----------------------------------------------------------------------------------

float ADSREnvelope::StageLength(int inSlot) const
{
    const IParameterController* controller = Controller(inSlot);
    const float value = controller->GetValue();
    const double fraction = EC::StageFraction(value, controller->ToPlain(value), controller->ToPlain(1.0f), mUsingRates,
                                              mLinearTime);
    return float((float(getWidth()) - SustainWidth()) * fraction / TimedStageCount());
}

float ADSREnvelope::LevelHeight(int inSlot) const
{
    return float(EC::LevelHeight(Controller(inSlot)->GetValue(), getHeight(), mPoints[0]->getHeight(), mBipolar));
}

bool ADSREnvelope::ComputeDisplayValue(int inSlot)
{
    if (inSlot < 0 || inSlot >= kSlotCount || !HasSlot(inSlot))
        return false;
    float value = 0.0f;
    IParameterController* controller = Controller(inSlot);
    if (IsTime(inSlot))
        value = StageLength(inSlot);
    else if (inSlot == kAttackCurve || inSlot == kDecayCurve || inSlot == kReleaseCurve)
    {
        value = controller->ToPlain(controller->GetValue());
        if (std::abs(value) < 0.00001f)
            value = 0.0f;
    }
    else if (inSlot == kFeedbackCurrentPhase)
    {
        const int32_t count = controller->GetDiscreteValueCount();
        const int32_t step = std::clamp(int32_t(controller->GetValue() * float(count)), 0, std::max(count - 1, 0));
        value = float(step) + (step != 0 && !mHasDelay ? 1.0f : 0.0f);
    }
    else if (inSlot == kFeedbackPhasePosition)
        value = controller->GetValue();
    else if (inSlot == kEditedPoint)
        value = 0.0f;
    else
        value = LevelHeight(inSlot);
    const bool changed = value != mDisplay[size_t(inSlot)];
    mDisplay[size_t(inSlot)] = value;
    return changed;
}

void ADSREnvelope::PositionPoint(int inSlot, bool inOnlyThis)
{
    const int height = getHeight();
    const auto placeX = [this](int inPoint, int inX) {
        DraggablePoint& point = *mPoints[size_t(inPoint)];
        point.SetCentre({inX, point.GetCentre().y});
    };
    const auto placeY = [this, height](int inPoint, float inLevel) {
        DraggablePoint& point = *mPoints[size_t(inPoint)];
        point.SetCentre({point.GetCentre().x, height - int(inLevel)});
    };
    switch (inSlot)
    {
    case kAmplitudeStart:
        placeY(0, mDisplay[kAmplitudeStart]);
        [[fallthrough]];
    case kDelay:
        placeX(1, int(mDisplay[kDelay]));
        if (inOnlyThis)
            break;
        [[fallthrough]];
    case kAttack:
        placeX(2, int(mDisplay[kAttack]) + mPoints[1]->GetCentre().x);
        if (inOnlyThis)
            break;
        [[fallthrough]];
    case kDecay:
        placeX(3, int(mDisplay[kDecay]) + mPoints[2]->GetCentre().x);
        if (inOnlyThis)
            break;
        [[fallthrough]];
    case kRelease: placeX(4, int(mDisplay[kRelease] + SustainWidth()) + mPoints[3]->GetCentre().x); break;
    case kSustain: placeY(3, mDisplay[kSustain]); break;
    case kPeak: placeY(2, mDisplay[kPeak]); break;
    case kInitialPeak: placeY(1, mDisplay[kInitialPeak]); break;
    case kReleaseLevel:
        if (!mHasAmplitudeStart)
            placeY(0, mDisplay[kReleaseLevel]);
        placeY(4, mDisplay[kReleaseLevel]);
        break;
    default: break;
    }
    if (mAllowCurveEdition)
    {
        // The handles whose stage ends this parameter moves.
        static constexpr std::array<std::initializer_list<int>, kSlotCount> kHandles = {{
            {0, 1}, {1, 2}, {1, 2}, {2}, {0}, {0}, {1, 2}, {2}, {0, 1}, {0}, {2}, {}, {}, {}, {}, {},
        }};
        for (const int handle : kHandles[size_t(inSlot)])
            UpdateSegment(handle);
    }
    GeometryChanged();
}

void ADSREnvelope::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const int d = int(mPointSize * GetScale());
    for (auto& point : mPoints)
    {
        const juce::Point<int> centre = point->GetCentre();
        point->setSize(d, d);
        point->SetCentre(centre);
    }
    const float height = float(getHeight());
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (HasSlot(slot))
            ComputeDisplayValue(slot);
        else
            mDisplay[size_t(slot)] = slot == kPeak ? height - float(d) / 2.0f : (mBipolar ? height / 2.0f : 0.0f);
    for (int slot = 0; slot < kSlotCount; ++slot)
        PositionPoint(slot, false);
    DraggablePoint& start = *mPoints[0];
    start.setTopLeftPosition(-(start.getWidth() / 2), start.getY());
    GeometryChanged();
}

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    for (auto& point : mPoints)
        point->SetStyle(mPointStyle);
    // The sustain point shows the point image.
    if (mSustainStyle == 1)
    {
        PointStyle sustain = mPointStyle;
        sustain.mDisplayImage = true;
        mPoints[3]->SetStyle(sustain);
    }
    if (mAllowCurveEdition)
    {
        if (mHandleColour.getARGB() == 0x00FFFFFFu)
            mHandleColour = mPointStyle.mColour;
        for (int stage = 0; stage < 3; ++stage)
            if (HasSlot(kAttackCurve + stage))
            {
                auto* handle = new BendableSegment(getName().toStdString() + " Segments " + std::to_string(stage), this,
                                                   stage);
                addAndMakeVisible(handle);
                handle->setSize(50, 50);
                handle->mColour = mHandleColour;
                handle->mArrowsOnHoverOnly = true;
                AddNamedChild(handle);
                mHandles[size_t(stage)] = handle;
            }
    }
    SetOpenGLRendered(mFeedbackType != kNoFeedback);
    mReferenceHeight = getHeight();
    SetEditState(3);
    UpdateLayout();
}

void ADSREnvelope::SetEditState(int inState)
{
    mEditState = inState;
    if (inState == 0)
        toBack();
    else
        toFront(false);
    if (inState == 3 && isVisible())
        mSendLastPtPositionSignal(LastPointPosition());
    for (auto& point : mPoints)
    {
        point->setVisible(inState == 3);
        point->setEnabled(inState == 3);
    }
    if (!mHasAmplitudeStart)
        mPoints[0]->setVisible(false);
    if (!mHasDelay && !HasSlot(kInitialPeak))
        mPoints[1]->setVisible(false);
    repaint();
}

double ADSREnvelope::LastPointPosition() const
{
    const DraggablePoint& last = *mPoints[4];
    const juce::Component* parent = getParentComponent();
    if (last.getX() <= 0 || parent == nullptr || parent->getWidth() <= 0)
        return double(0.3f);
    return double(float(last.getX() + last.getWidth()) / float(parent->getWidth()));
}

float ADSREnvelope::GetLastPointPosition()
{
    // A part of the editor's own width, so the answer stays the same however far a zoom box
    // has widened the editor. An envelope of no length sets no scale; a short one does, though
    // its release point reaches past the left edge.
    const DraggablePoint& last = *mPoints[4];
    if ((mEditState != 2 && mEditState != 3) || !ShownInItsView(*this) || last.GetCentre().x <= 0 ||
        getWidth() <= 0)
        return 0.0f;
    return float(last.getX() + last.getWidth()) / float(getWidth());
}

bool ADSREnvelope::hitTest(int inX, int inY)
{
    if (mEditState != 3)
        return false;
    for (const auto& point : mPoints)
        if (point->getBounds().contains(inX, inY))
            return true;
    if (mAllowCurveEdition)
        for (const BendableSegment* handle : mHandles)
            if (handle != nullptr && handle->getBounds().contains(inX, inY))
                return true;
    return false;
}

// ---- bend handles ------------------------------------------------------------------------------

int ADSREnvelope::GetSegmentPointY(int inIndex)
{
    return inIndex <= 2 ? mPoints[size_t(inIndex + 1)]->GetCentre().y : getHeight();
}

float ADSREnvelope::GetMaxBend()
{
    for (const int slot : {kAttackCurve, kDecayCurve, kReleaseCurve})
        if (HasSlot(slot))
            return Controller(slot)->ToPlain(1.0f);
    return 0.95f;
}

void ADSREnvelope::ApplySegmentBend(int inIndex)
{
    const BendableSegment* handle = mHandles[size_t(inIndex)];
    if (handle == nullptr)
        return;
    const IParameterController* controller = Controller(kAttackCurve + inIndex);
    Write(kAttackCurve + inIndex, std::clamp(controller->ToNormalised(handle->mBend), 0.0f, 1.0f));
}

void ADSREnvelope::UpdateSegment(int inIndex)
{
    BendableSegment* handle = mHandles[size_t(inIndex)];
    if (handle == nullptr)
        return;
    const float maxBend = GetMaxBend();
    handle->mBend = std::clamp(mDisplay[size_t(kAttackCurve + inIndex)], -maxBend, maxBend);
    const juce::Point<int> start = mPoints[size_t(inIndex + 1)]->GetCentre();
    const juce::Point<int> end = mPoints[size_t(inIndex + 2)]->GetCentre();
    const int middle = start.x + (end.x - start.x) / 2;
    double y = (start.y + end.y) / 2.0;
    if (end.x != start.x)
        y = EC::StageHandleY(start.y, end.y, handle->mBend, double(middle - start.x) / double(end.x - start.x));
    handle->setCentrePosition(middle, int(y));
    handle->repaint();
}

void ADSREnvelope::OnSegmentMouseDown(BendableSegment& ioSegment, int inIndex, juce::Point<int>,
                                      const juce::MouseEvent& inEvent)
{
    ioSegment.mLastDragOffset = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    // The bend of one drag is one edit gesture.
    if (IParameterController* controller = Controller(kAttackCurve + inIndex); controller != nullptr)
    {
        controller->BeginGesture();
        mGesture.push_back(controller);
    }
}

void ADSREnvelope::OnSegmentDragged(BendableSegment& ioSegment, int inIndex, juce::Point<int>,
                                    const juce::MouseEvent& inEvent)
{
    const auto offset = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    const bool fine = inEvent.mods.isPopupMenu() || inEvent.mods.isCtrlDown();
    ioSegment.BendFromDrag(fine, offset);
    ApplySegmentBend(inIndex);
}

void ADSREnvelope::OnSegmentMouseUp(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&)
{
    for (IParameterController* controller : mGesture)
        controller->EndGesture();
    mGesture.clear();
}

bool ADSREnvelope::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "SetSegmentPointColor")
    {
        using Text = const std::string&;
        RegisterSlot<void(Text)>(inName, DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
            const juce::Colour colour = AColour::ParseSlotColour(inText);
            for (BendableSegment* handle : mHandles)
                if (handle != nullptr)
                {
                    handle->mColour = colour;
                    handle->repaint();
                }
            repaint();
        });
        return true;
    }
    if (inName != "adsrenvelope_status")
        return SmartComponent::RegisterSlotImpl(inName);
    RegisterSlot<void(int, int)>(inName, DeclarativeUI::e_void_int_int, [this](int inEnvelope, int inState) {
        if (inEnvelope == mIndex - 1)
            SetEditState(inState);
    });
    return true;
}

void ADSREnvelope::ParameterValueChanged(int32_t inParamId)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (mSlotIds[size_t(slot)] == inParamId && ComputeDisplayValue(slot))
            PositionPoint(slot, false);
    GeometryChanged();
}

// ---- editing -----------------------------------------------------------------------------------

float ADSREnvelope::FractionToValue(int inSlot, float inFraction) const
{
    if (!mLinearTime)
        return inFraction;
    const IParameterController* controller = Controller(inSlot);
    return std::clamp(controller->ToNormalised(controller->ToPlain(1.0f) * inFraction), 0.0f, 1.0f);
}

void ADSREnvelope::Write(int inSlot, float inValue, bool inNotify)
{
    if (!HasSlot(inSlot))
        return;
    const int32_t id = mSlotIds[size_t(inSlot)];
    SetParamValue(id, inNotify, inValue);
    if (mParameterValueChangedWithParamIdSignal)
        (*mParameterValueChangedWithParamIdSignal)(id, inValue);
}

void ADSREnvelope::OnPointMouseDown(DraggablePoint&, int inIndex, juce::Point<int>, const juce::MouseEvent&)
{
    if (inIndex == 0 && !mHasAmplitudeStart)
        return;
    if (HasSlot(kEditedPoint))
    {
        const int k = inIndex - 1 + (mHasAmplitudeStart ? 1 : 0);
        SetParamValue(mSlotIds[kEditedPoint], false, float(k) / float(TimedStageCount()));
        if (mDiscreteParameterValueChangedSignal)
            (*mDiscreteParameterValueChangedSignal)(k);
    }
    if (inIndex > 0)
        mDragOriginX = float(mPoints[size_t(inIndex - 1)]->GetCentre().x);
    // The parameters this point moves form one edit gesture until the release.
    static constexpr int kPrimary[5] = {-1, kDelay, kAttack, kDecay, kRelease};
    static constexpr int kSecondary[5] = {-1, kAttack, kDecay, kRelease, -1};
    static constexpr int kLevel[5] = {kAmplitudeStart, kInitialPeak, kPeak, kSustain, kReleaseLevel};
    for (const int slot : {kPrimary[inIndex], mShiftDragEnable ? kSecondary[inIndex] : -1, kLevel[inIndex]})
        if (slot != -1 && HasSlot(slot))
        {
            IParameterController* controller = Controller(slot);
            controller->BeginGesture();
            mGesture.push_back(controller);
        }
}

void ADSREnvelope::OnPointMouseUp(DraggablePoint&, int inIndex, juce::Point<int>, const juce::MouseEvent& inEvent)
{
    for (IParameterController* controller : mGesture)
        controller->EndGesture();
    mGesture.clear();
    if (inIndex == 0)
        return;
    const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
    for (auto* listener : GetListeners())
        listener->onSmartComponentMouseUp(this, event);
}

void ADSREnvelope::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    ioInfos.clear();
    for (IParameterController* controller : mGesture)
        AppendParamToDisplay(int32_t(controller->GetParamId()), ioInfos);
}

void ADSREnvelope::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    if (ioShared.mParamTooltipManager != nullptr && ioShared.mParamTooltipManager->Find(this) == nullptr)
        ioShared.mParamTooltipManager->Register(this, this);
}

DraggablePoint* ADSREnvelope::GetScrollComponent(int inIndex)
{
    return inIndex >= 1 && inIndex <= 4 && size_t(inIndex) < mPoints.size() ? mPoints[size_t(inIndex)].get() : nullptr;
}

void ADSREnvelope::OnPointDragged(DraggablePoint&, int inIndex, juce::Point<int> inCentre, const juce::MouseEvent& inEvent)
{
    if (inIndex == 0 && !mHasAmplitudeStart)
        return;
    const bool shift = mShiftDragEnable && inEvent.mods.isShiftDown();
    const float width = float(getWidth());
    const float height = float(getHeight());
    const float n = float(TimedStageCount());
    const float sW = SustainWidth();
    const float full = (width - sW) / n;
    const float g = float(mPoints[0]->getHeight());
    float fp = 0.0f, fs = 0.0f;
    if (inIndex > 0)
    {
        const float previous = float(mPoints[size_t(inIndex - 1)]->GetCentre().x);
        const float next = inIndex < 4 ? float(mPoints[size_t(inIndex + 1)]->GetCentre().x) : width;
        const float upper = shift && inIndex < 4 ? next : width;
        const float x = float(inCentre.x);
        float bounded = x < previous ? previous : (x >= upper ? upper : x);
        if (shift)
        {
            float lo = inIndex == 4 ? previous : next - full;
            float hi = inIndex == 1 ? full : previous + full;
            lo = std::clamp(lo, 0.0f, width);
            hi = std::clamp(hi, 0.0f, width);
            bounded = bounded >= hi ? hi : std::max(bounded, lo);
        }
        const float offset = inIndex == 4 && mSustainStyle == 2 ? sW : 0.0f;
        fp = std::clamp((bounded - (offset + mDragOriginX)) * n / (width - sW), 0.0f, 1.0f);
        if (shift)
            fs = std::clamp(((next - bounded) - offset) * n / (width - sW), 0.0f, 1.0f);
        // For a ruler that scrolls while a point is dragged.
        KeepDrag(inIndex, int(width * 0.25f * fp + previous), inEvent);
        if (mUsingRates)
        {
            fp = 1.0f - fp;
            fs = 1.0f - fs;
        }
    }
    const float level = float(EC::LevelFromY(inCentre.y, height, g, mBipolar));
    // In shift mode the next stage is written silently and the moved point placed here alone, so
    // that the point after it stays where it is.
    const auto moveTwo = [&](int inNext, int inMoved) {
        if (shift)
        {
            Write(inNext, FractionToValue(inNext, fs), false);
            ComputeDisplayValue(inNext);
        }
        Write(inMoved, FractionToValue(inMoved, fp), !shift);
        if (shift)
        {
            ComputeDisplayValue(inMoved);
            PositionPoint(inMoved, true);
        }
    };
    switch (inIndex)
    {
    case 1:
        if (HasSlot(kDelay))
            moveTwo(kAttack, kDelay);
        Write(kInitialPeak, level);
        break;
    case 2:
        moveTwo(kDecay, kAttack);
        Write(kPeak, level);
        break;
    case 3:
        moveTwo(kRelease, kDecay);
        Write(kSustain, level);
        break;
    case 4:
        Write(kRelease, FractionToValue(kRelease, fp));
        Write(kReleaseLevel, level);
        break;
    default: Write(kAmplitudeStart, level); break;
    }
    const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
    for (auto* listener : GetListeners())
        listener->onSmartComponentMouseDrag(this, event);
}

} // namespace Corvane::JuceCorvaneLib
