/*
 * Edits a curve made of points joined by bendable segments and ties it to engine parameters.
 * Attributes read from XML become a record, the constructor binds parameters by role, and
 * parameter changes come back through ParameterValueChanged to update the grid, shape, pins or
 * playback feedback. A user's edit changes mFunction first, then the selections and pin indices,
 * then calls WriteFunction, which the derived editor turns into a data block. The child components
 * mirror mFunction.mPoints by index, so a change in the number of points needs RebuildPoints.
 * mApplying marks that a block is being read, and holds back snapping, pin updates and writing
 * meanwhile.
 */
#include "jucecorvanelib/src/widgets/FunctionEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/GridChoices.h"
#include "jucecorvanelib/src/widgets/ISaveAsMenu.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;

} // namespace

// Looks up each attribute on the element and on its predefined style. Throws CException for an
// unknown feedback type.
FunctionEditorAttributes FunctionEditorAttributes::Read(const Node* inNode, SShared& ioShared)
{
    FunctionEditorAttributes record;
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    // An absent attribute leaves the colour as it was, so whatever the record held before the call
    // serves as the default.
    const auto colour = [&](const char* inName, juce::Colour& ioColour) {
        if (const auto* attribute = XMLUtils::FindAttribute(inName, inNode, style))
            ioColour = AColour::GetColourFromAttribute(attribute, ioShared);
    };
    record.mEdgeContinuity = XMLUtils::GetBoolAttribute("edge-continuity", inNode, style, true, constants);
    record.mResetValue = XMLUtils::GetBoundedAttribute<float>("reset-value", inNode, style, 0.0f, constants, 3.4028235e38f);
    colour("point-color", record.mPointColour);
    colour("unselected-fill-point-color", record.mUnselectedFillColour);
    // The selected fill starts as the point colour just read, so this must stay after
    // "point-color" and before the selected fill's own attribute.
    record.mSelectedFillColour = record.mPointColour;
    colour("selected-fill-point-color", record.mSelectedFillColour);
    colour("point-specific-color", record.mSpecificPointColour);
    colour("curve-color", record.mCurveColour);
    colour("grid-color", record.mGridColour);
    record.mPointSize = XMLUtils::GetBoundedAttribute<int>("point-size", inNode, style, 40, constants, 2147483647);
    record.mPointBorderSize =
        XMLUtils::GetBoundedAttribute<float>("point-border-size", inNode, style, 2.0f, constants, 3.4028235e38f);
    record.mCircleSelected = XMLUtils::GetBoolAttribute("selected-point-circle-around", inNode, style, true, constants);
    record.mHandleSize = XMLUtils::GetBoundedAttribute<int>("segment-handle-size", inNode, style, 30, constants, 2147483647);
    // The block holds 72 points.
    record.mPointsLimit = std::min<uint32_t>(
        uint32_t(FunctionPoints::kBlockEntries),
        XMLUtils::GetBoundedAttribute<uint32_t>("points-limit", inNode, style, 32, constants, 4294967295u));
    record.mMaxTension = XMLUtils::GetBoundedAttribute<float>("max-tension", inNode, style, 1000.0f, constants, 3.4028235e38f);
    record.mStereoFeedback = XMLUtils::GetBoolAttribute("stereo-feedback", inNode, style, false, constants);
    colour("feedback-color", record.mFeedbackColour);
    record.mFeedbackWidth = XMLUtils::GetBoundedAttribute<float>("feedback-width", inNode, style, -1.0f, constants, 3.4028235e38f);
    record.mMidiCurve = XMLUtils::GetBoolAttribute("midi-curve", inNode, style, false, constants);
    const std::string type = XMLUtils::GetStringAttribute("feedback-type", inNode, style, "");
    static const char* const kTypes[] = {"smooth-scanner", "hard-scanner", "vertical-bar", "point"};
    if (!type.empty())
    {
        // The position in kTypes is what gets stored, for example 2 for "vertical-bar", and it is
        // compared with kFeedbackPoint below. The order of the texts must therefore match the
        // feedback constants. An empty text keeps the record's default.
        const auto found = std::find(std::begin(kTypes), std::end(kTypes), type);
        if (found == std::end(kTypes))
            throw CException("[FunctionEditor] Unknown feedback type " + type, "widgets/FunctionEditor", __LINE__);
        record.mFeedbackType = int(found - std::begin(kTypes));
    }
    if (record.mFeedbackType == kFeedbackPoint)
        record.mFeedbackPointSize =
            XMLUtils::GetBoundedAttribute<int>("feedback-point-size", inNode, style, 35, constants, 2147483647);
    // Preset folders hang below the samples folder or the resources folder. Without a samples
    // manager the root is empty, and the preset folder is then just the attribute's text.
    const bool samples = XMLUtils::GetBoolAttribute("is-sample-path", inNode, style, false, constants);
    if (samples)
        record.mRootFolder = ioShared.mSamplesManager != nullptr ? ioShared.mSamplesManager->GetRootFolder() : std::string();
    else
        record.mRootFolder = ioShared.mResourcesFolder;
    const std::string folder = XMLUtils::GetResolvedStringAttribute(ioShared, "preset-folder", inNode, style, "");
    // The path operator puts a relative folder below the root, but an absolute folder replaces the
    // root entirely.
    record.mPresetFolder = (std::filesystem::path(record.mRootFolder) / folder).string();
    record.ReadAttributes(inNode, ioShared);
    return record;
}

// A name's position is its role number, used to index mParamIds, so the order must match the Role
// enumeration. Extra roles of a derived editor follow the thirteen own ones: "function-data" lands
// at index 13.
std::vector<std::string> FunctionEditor::RoleNames(const std::vector<std::string>& inExtraRoles)
{
    std::vector<std::string> names = {"horizontal-grid",
                                      "vertical-grid",
                                      "snap-to-grid",
                                      "sustain-point",
                                      "loopstart-point",
                                      "tension-mode",
                                      "feedback-phase",
                                      "feedback-next-segment-index",
                                      "feedback-phase-additional",
                                      "feedback-next-segment-index-additional",
                                      "bipolar",
                                      "draw-mode",
                                      "current-preset-path"};
    names.insert(names.end(), inExtraRoles.begin(), inExtraRoles.end());
    return names;
}

// The layer and the pins receive this editor while it is still being built, so their constructors
// must not call into it; the layer's just keeps the reference.
FunctionEditor::FunctionEditor(const std::string& inName, const FunctionEditorAttributes& inAttributes,
                               ParamListDescription inParams, size_t inRoleCount)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inParams), uint32_t(inRoleCount)),
      mAttributes(inAttributes), mLayer(std::make_unique<FunctionCurveLayer>(inName + "PtsContainer", *this)),
      mStartPin(std::make_unique<LooperPin>(inName + "StartPin", 0, this)),
      mEndPin(std::make_unique<LooperPin>(inName + "EndPin", 1, this)), mEdit(inName + " : Function")
{
    mFunction.mCyclic = mAttributes.mEdgeContinuity;
    mFunction.mMaxTension = mAttributes.mMaxTension;
    // Rows can be 1 to 24 unless a declared vertical grid parameter replaces the list with choices
    // taken from its value names.
    for (uint8_t k = 1; k <= 24; ++k)
        mRowChoices.push_back(k);
    if (Declared(kHorizontalGrid))
        mColumnChoices = GridChoices::FromValueNames(GetParameterController(mParamIds[kHorizontalGrid])->GetValueNames());
    if (Declared(kVerticalGrid))
        mRowChoices = GridChoices::FromValueNames(GetParameterController(mParamIds[kVerticalGrid])->GetValueNames());
    // The container lets its points and handles take the mouse; presses between them are ours.
    mLayer->setInterceptsMouseClicks(false, true);
    addAndMakeVisible(*mLayer);
    setWantsKeyboardFocus(true);
    SetOpenGLRendered(true);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
        pin->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    // Stereo feedback reads a second phase and a second segment index, so both additional roles
    // become mandatory with it and construction fails without either.
    if (mAttributes.mStereoFeedback && !Declared(kFeedbackPhaseAdditional))
        throw CException("Mandatory param feedback-phase-additional not found ", "widgets/FunctionEditor", __LINE__);
    if (mAttributes.mStereoFeedback && !Declared(kFeedbackNextSegmentAdditional))
        throw CException("Mandatory param feedback-next-segment-index-additional not found ", "widgets/FunctionEditor",
                         __LINE__);
}

// Points and handles are children of mLayer and were given a pointer to this editor, so they are
// destroyed first, while both still exist.
FunctionEditor::~FunctionEditor()
{
    mPointComponents.clear();
    mSegments.clear();
}

// An undeclared role reads as 0, which lets callers treat a missing switch as off.
float FunctionEditor::RoleValue(Role inRole) const
{
    return Declared(inRole) ? GetParameterController(mParamIds[inRole])->GetValue() : 0.0f;
}

float FunctionEditor::DefaultLevel() const
{
    // A bipolar function rests in the middle unless "reset-value" says otherwise.
    if (mAttributes.mResetValue == 0.0f && Declared(kBipolar) && RoleValue(kBipolar) > 0.5f)
        return 0.5f;
    // Reached with a non-zero reset value, or when the function is not bipolar.
    return mAttributes.mResetValue;
}

// Finds the role the changed parameter plays. Branches that alter the curve's picture fall through
// to the repaint at the end; draw mode, the pins and unknown parameters return before it.
void FunctionEditor::ParameterValueChanged(int32_t inParamId)
{
    // Declared is tested first so that a role without a parameter matches no id.
    const auto is = [&](Role inRole) { return Declared(inRole) && mParamIds[inRole] == inParamId; };
    // At least one column is kept, since the count divides the plot's width when points snap.
    if (is(kHorizontalGrid))
        mGridColumns = std::max(1, int(GridChoices::Choose(mColumnChoices, RoleValue(kHorizontalGrid))));
    else if (is(kVerticalGrid))
        mGridRows = std::max(1, int(GridChoices::Choose(mRowChoices, RoleValue(kVerticalGrid))));
    else if (is(kTensionMode))
    {
        // The cosine mode changes each segment's value at its middle, where the bend handle sits,
        // so the handles must be placed again.
        mFunction.mCosine = RoleValue(kTensionMode) > 0.5f;
        PlacePoints();
    }
    else if (is(kBipolar))
        mBipolar = RoleValue(kBipolar) >= 0.5f;
    else if (is(kFeedbackPhase) || is(kFeedbackNextSegment) ||
             (mAttributes.mStereoFeedback && (is(kFeedbackPhaseAdditional) || is(kFeedbackNextSegmentAdditional))))
    {
        // Where the engine plays: the phase within the segment that ends at the point.
        const size_t channel = is(kFeedbackPhase) || is(kFeedbackNextSegment) ? 0 : 1;
        // Both values of the channel are read again whichever of them changed, so phase and
        // segment index come from the same moment. Channel 1 is the additional, stereo one.
        mFeedback[channel].mPhase = RoleValue(channel == 0 ? kFeedbackPhase : kFeedbackPhaseAdditional);
        const Role next = channel == 0 ? kFeedbackNextSegment : kFeedbackNextSegmentAdditional;
        // Without a segment index parameter the phase is taken to belong to index 0.
        mFeedback[channel].mNext = Declared(next) ? ParameterEdits::ValueIndex(*GetParameterController(mParamIds[next])) : 0;
        RepaintCurve();
    }
    else if (is(kDrawMode))
    {
        mDrawMode = ParameterEdits::ValueIndex(*GetParameterController(inParamId));
        setMouseCursor(mDrawMode != 0 ? mPencil : juce::MouseCursor::CrosshairCursor);
        return;
    }
    else if (is(kSustainPoint) || is(kLoopStartPoint))
    {
        ReadPinParameter(is(kSustainPoint) ? kSustainPoint : kLoopStartPoint);
        return;
    }
    else
        return;
    RepaintCurve();
}

void FunctionEditor::setVisible(bool inVisible)
{
    SmartComponent::setVisible(inVisible);
    // Shown again: the curve as it is now.
    if (inVisible)
        RepaintCurve();
}

void FunctionEditor::UpdateAfterChildrenLoading()
{
    // The null checks keep the first child of each kind; later ones of the same kind are ignored.
    for (const NamedChild& named : GetNamedChildren())
    {
        if (mCopyBlock == nullptr)
            mCopyBlock = dynamic_cast<CopyBlockComponent*>(named.child.get());
        if (mSaveAs == nullptr)
            mSaveAs = dynamic_cast<ISaveAsMenu*>(named.child.get());
    }
    // The hot spot (0, 29) is the bottom left pixel of the 30 by 30 image, where the pencil's tip
    // lies.
    mPencil = juce::MouseCursor(PencilImage(), 0, 29);
    // The pins lie behind the points: a press on a point takes the point.
    for (LooperPin* pin : {mEndPin.get(), mStartPin.get()})
    {
        // Added without being shown, as visibility depends on the mode. The start pin is sent to
        // the back last and so ends up beneath the end pin where they overlap.
        addChildComponent(*pin);
        pin->toBack();
        pin->setVisible(mMode == 2);
    }
    UpdateLayout();
}

juce::Image FunctionEditor::PencilImage() const
{
    // The pencil glyph of the look's icon font (the text typefaces hold no icons), its tip at the
    // bottom left.
    juce::Image pencil(juce::Image::ARGB, 30, 30, true);
    juce::Graphics g(pencil);
    g.setColour(juce::Colour(0xFF000000u));
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    // If the component's look is not a BaseLookAndFeel, the shared ALookAndFeel supplies the icon
    // font instead.
    g.setFont((look != nullptr ? look : ALookAndFeel::GetInstance())->GetIconFont().withHeight(30.0f));
    g.drawSingleLineText(juce::String::fromUTF8("\xEE\xA7\xBE"), -5, 30, juce::Justification::left);
    return pencil;
}

// Recomputes the mapping between curve values and pixels, then everything that depends on it.
// mScreen must be set before PlacePoints, which converts through it.
void FunctionEditor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // Half a point's size is left free on each side so that a point on the plot's edge is not cut
    // off. With size 40 at scale 1 the margin is 20, and a width of 440 leaves a plot 400 wide.
    const float margin = float(mAttributes.mPointSize) * GetScale() / 2.0f;
    mScreen = {float(getWidth()), float(getHeight()), margin};
    // The layer covers the whole editor, so a pixel position means the same in both and needs no
    // translation.
    mLayer->setBounds(getLocalBounds());
    const int pin = int(mAttributes.mPinSize * (float(getHeight()) - 2.0f * margin));
    mStartPin->setSize(pin, pin);
    mEndPin->setSize(pin, pin);
    PlacePoints();
}

// The index must be below the number of points; nothing is checked here.
juce::Point<int> FunctionEditor::PixelOf(size_t inIndex) const
{
    const FunctionPoint& point = mFunction.mPoints[inIndex];
    return {int(std::lround(mScreen.ToPixelX(point.mX))), int(std::lround(mScreen.ToPixelY(point.mY)))};
}

// Replaces all point and handle components with new ones matching mFunction. It destroys the old
// ones at once, so it must not run inside a mouse handler of one of them; DeletePoint and Clear
// post it for that reason.
void FunctionEditor::RebuildPoints()
{
    // mPressed points into mPointComponents and would dangle once they are cleared.
    mPressed = nullptr;
    mPointComponents.clear();
    mSegments.clear();
    mDragOrigins.clear();
    const int size = int(float(mAttributes.mPointSize) * GetScale());
    for (size_t i = 0; i < mFunction.mPoints.size(); ++i)
    {
        // Segment i starts at point i and takes its bend from that point's tension, so there are
        // as many segments as points, the last one closing the period.
        auto segment = std::make_unique<BendableSegment>("Segment", this, int(i));
        segment->mColour = mAttributes.mCurveColour;
        segment->mBend = mFunction.mPoints[i].mTension;
        mLayer->addAndMakeVisible(*segment);
        mSegments.push_back(std::move(segment));
    }
    // Points are added in a second loop, after all the handles, so that they lie above them and
    // get the mouse where the two overlap.
    for (size_t i = 0; i < mFunction.mPoints.size(); ++i)
    {
        auto point = std::make_unique<DraggablePoint>("Point", this, int(i), PixelOf(i), size);
        PointStyle style = mPointStyle;
        style.mBorderThickness = mAttributes.mPointBorderSize;
        point->SetStyle(style);
        point->mPointColour = mAttributes.mPointColour;
        point->setSize(size, size);
        mLayer->addAndMakeVisible(*point);
        mPointComponents.push_back(std::move(point));
    }
    PlacePoints();
    RecolourPoints();
}

// Moves the existing components to where mFunction puts them, without creating or removing one.
void FunctionEditor::PlacePoints()
{
    const int size = int(float(mAttributes.mPointSize) * GetScale());
    const int handle = int(float(mAttributes.mHandleSize) * GetScale());
    // Between a deletion and the posted rebuild there are more components than points: with 5
    // components and 4 points left, only the first 4 are placed.
    const size_t count = std::min(mPointComponents.size(), mFunction.mPoints.size());
    for (size_t i = 0; i < count; ++i)
    {
        mPointComponents[i]->setSize(size, size);
        mPointComponents[i]->SetCentre(PixelOf(i));
    }
    for (size_t i = 0; i < std::min(mSegments.size(), count); ++i)
    {
        const bool last = i + 1 == count;
        // The last segment joins the last point to the first one a period later.
        const float x0 = float(PixelOf(i).x), y0 = float(PixelOf(i).y);
        // One period is the plot's width. With width 440 and margin 20, a first point at 60
        // returns at 460.
        const float x1 = last ? float(PixelOf(0).x) + mScreen.mWidth - 2.0f * mScreen.mMargin : float(PixelOf(i + 1).x);
        const float y1 = float(PixelOf(last ? 0 : i + 1).y);
        const float tension = std::clamp(mFunction.mPoints[i].mTension, -mAttributes.mMaxTension, mAttributes.mMaxTension);
        // The handle sits on the curve halfway along the segment. A vertical segment has no width
        // to evaluate the curve over, so the mean of its two heights is used.
        const float y = x0 == x1 ? (y0 + y1) / 2.0f
                                 : FunctionPoints::ComputeCurveValue(x0, y0, x1, y1, (x0 + x1) / 2.0f, tension,
                                                                     mFunction.mCosine, mAttributes.mMaxTension);
        float x = (x0 + x1) / 2.0f;
        // The middle of the closing segment can lie beyond the plot's right edge and is then moved
        // back one period. From a last point at 410 to 460 the middle is 435, past 420, so the
        // handle goes to 35.
        if (x > mScreen.mWidth - mScreen.mMargin)
            x -= mScreen.mWidth - 2.0f * mScreen.mMargin;
        BendableSegment& segment = *mSegments[i];
        segment.setBounds(int(x - float(handle) / 2.0f), int(y - float(handle) / 2.0f), handle, handle);
        // The closing segment can be bent just in a cyclic function, and a single point has no
        // second point to join.
        segment.setVisible(!last || (mFunction.mCyclic && count > 1));
    }
    PlacePins();
    RepaintCurve();
}

// Shift inverts the snap parameter: it suspends snapping when that is on and gives it when off.
// Without the parameter nothing snaps, whatever the keys.
bool FunctionEditor::Snaps(const juce::MouseEvent& inEvent) const
{
    return Declared(kSnapToGrid) && ((RoleValue(kSnapToGrid) >= 0.5f) != inEvent.mods.isShiftDown());
}

// Each axis is treated separately, so a point can snap in x and stay free in y.
juce::Point<float> FunctionEditor::Magnetised(juce::Point<float> inPixel) const
{
    // A point within 1/64 of the plot's width (1/24 of its height) of a grid line jumps onto it.
    const auto axis = [&](float inP, float inSize, int inDivisions, float inDistance) {
        const float area = inSize - 2.0f * mScreen.mMargin;
        // A plot without area, as before the first layout, would make the next line divide by
        // zero.
        if (area <= 0.0f || inDivisions < 1)
            return inP;
        // Finds the nearest grid line k and its pixel q. With width 440, margin 20 and 8 columns,
        // lines are 50 apart: x = 124 gives k = 2 and q = 120, 4 pixels away and within 6.25, so
        // it snaps; x = 130 is 10 away and stays.
        const float k = std::round((inP - mScreen.mMargin) * float(inDivisions) / area);
        const float q = mScreen.mMargin + k * area / float(inDivisions);
        return std::abs(q - inP) <= inDistance ? q : inP;
    };
    return {axis(inPixel.x, mScreen.mWidth, mGridColumns, (mScreen.mWidth - 2.0f * mScreen.mMargin) / 64.0f),
            axis(inPixel.y, mScreen.mHeight, mGridRows, (mScreen.mHeight - 2.0f * mScreen.mMargin) / 24.0f)};
}

// Returns false, changing nothing, when the limit of points is reached.
bool FunctionEditor::AddPointAt(juce::Point<int> inPosition, bool inSnap)
{
    if (mFunction.mPoints.size() >= mAttributes.mPointsLimit)
        return false;
    // A press in the margin is brought onto the plot's edge, so the new point's values stay within
    // the plot.
    juce::Point<float> at{std::clamp(float(inPosition.x), mScreen.mMargin, mScreen.mWidth - mScreen.mMargin),
                          std::clamp(float(inPosition.y), mScreen.mMargin, mScreen.mHeight - mScreen.mMargin)};
    if (inSnap && !mApplying)
        at = Magnetised(at);
    const size_t index = mFunction.Insert(false, mScreen.FromPixelX(at.x), mScreen.FromPixelY(at.y), 0.0f);
    // Selected indices at and after the new point move up with their points.
    for (auto* selection : {&mSelectedPoints, &mSelectedSegments})
        for (int& selected : *selection)
            selected += selected >= int(index) ? 1 : 0;
    if (!mApplying)
    {
        // The sustain and loop start indices move up too, to stay on their points: sustain 3
        // becomes 4 after an insertion at 2.
        if (mSustain >= int32_t(index))
            StoreSustain(mSustain + 1);
        if (mLoopStart >= int32_t(index))
            StoreLoopStart(mLoopStart + 1);
    }
    RebuildPoints();
    // Must follow RebuildPoints, which resets mPressed and replaces the components.
    mPressed = mPointComponents[index].get();
    WriteFunction();
    return true;
}

// The only point of a cyclic function is not removed; the function goes back to its default shape
// instead.
void FunctionEditor::DeletePoint(size_t inIndex)
{
    if (mFunction.mPoints.size() == 1 && mFunction.mCyclic)
    {
        Clear(true);
        return;
    }
    // Delete can refuse, and then selection, pins and parameters stay untouched.
    if (!mFunction.Delete(inIndex))
        return;
    const int i = int(inIndex);
    for (auto* selection : {&mSelectedPoints, &mSelectedSegments})
    {
        // The deleted index leaves the selection and higher ones close the gap: 1, 2, 4 becomes 1,
        // 3 when point 2 goes.
        selection->erase(std::remove(selection->begin(), selection->end(), i), selection->end());
        for (int& selected : *selection)
            selected -= selected > i ? 1 : 0;
    }
    // The sustain and loop start points stay on their points; the sustain point deleted, the
    // one before it takes its place, unless it closes a loop that the next point can close.
    int32_t sustain = mSustain, loopStart = mLoopStart;
    if (sustain != 0)
    {
        // When the sustain point comes before the deleted one its index stays; the loop start
        // moves down if it was at or after the deletion.
        if (sustain < i)
            loopStart -= loopStart >= i ? 1 : 0;
        else if (!(sustain == i && mMode == 2 && loopStart == i - 1 && inIndex < mFunction.mPoints.size()))
        {
            // With sustain 4 and loop start 2, deleting point 1 gives 3 and 1. In the excepted
            // case, loop start 2 and sustain 3 in mode 2, deleting point 3 changes neither index:
            // the former point 4 is now number 3 and closes the loop.
            --sustain;
            if (sustain != 0)
                loopStart -= loopStart >= i ? 1 : 0;
        }
    }
    StoreLoopStart(loopStart);
    StoreSustain(sustain);
    WriteFunction();
    // The deleted point's own handler may still run: the components go after it.
    juce::Component::SafePointer<FunctionEditor> self(this);
    // The safe pointer turns null if the editor is destroyed before the message is handled.
    juce::MessageManager::callAsync([self] {
        if (self != nullptr)
            self->RebuildPoints();
    });
}

// With inDefault the function gets its default shape, and its pins go to 0 unless a block is being
// applied; otherwise it is left without points.
void FunctionEditor::Clear(bool inDefault)
{
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    mFunction.mPoints.clear();
    if (inDefault)
    {
        mFunction.SetDefault(DefaultLevel(), mAttributes.mMidiCurve);
        if (!mApplying)
        {
            StoreSustain(0);
            StoreLoopStart(0);
        }
    }
    // DeletePoint can lead here from a point's own handler, so the rebuild is posted here too,
    // while WriteFunction below stores the new shape at once.
    juce::Component::SafePointer<FunctionEditor> self(this);
    juce::MessageManager::callAsync([self] {
        if (self != nullptr)
            self->RebuildPoints();
    });
    WriteFunction();
}

// ---- the function in a data parameter --------------------------------------------------------------

ParamDataFunctionEditor* ParamDataFunctionEditor::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // Held in a unique pointer until the style is read, so an exception there frees the editor;
    // the caller then takes ownership.
    auto editor = std::make_unique<ParamDataFunctionEditor>(
        inName, FunctionEditorAttributes::Read(inNode, ioShared),
        ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, RoleNames({"function-data"})));
    editor->ReadDraggablePointStyle(inNode, ioShared);
    return editor.release();
}

ParamDataFunctionEditor::ParamDataFunctionEditor(const std::string& inName, const FunctionEditorAttributes& inAttributes,
                                                 ParamListDescription inParams)
    : FunctionEditor(inName, inAttributes, std::move(inParams), kOwnRoleCount + 1)
{
    if (!Declared(kFunctionData))
        throw CException(inName + ": Missing required parameter function-data.", "widgets/FunctionEditor", __LINE__);
}

// Stores the points as a block of the size the parameter declares. While mApplying is set it does
// nothing, so a block just received is not sent back.
void ParamDataFunctionEditor::WriteFunction()
{
    if (mApplying || !Declared(kFunctionData))
        return;
    IParameterController* controller = EditedController(kFunctionData);
    const std::vector<uint8_t> block = mFunction.ToBlock(controller->GetDataSize());
    controller->SetData({block.data(), uint32_t(block.size())}, false);
}

// Takes the function from its data parameter and leaves the other roles to the base class.
void ParamDataFunctionEditor::ParameterValueChanged(int32_t inParamId)
{
    if (!Declared(kFunctionData) || inParamId != mParamIds[kFunctionData])
    {
        FunctionEditor::ParameterValueChanged(inParamId);
        return;
    }
    mApplying = true;
    const DataBlock data = GetParameterController(inParamId)->GetData();
    // Missing data is passed with size 0, and a count of 0 points leads to the default shape.
    const uint32_t count = mFunction.FromBlock(data.mData, data.mData != nullptr ? data.mSize : 0);
    if (count == 0)
    {
        mFunction.SetDefault(DefaultLevel(), mAttributes.mMidiCurve);
        // The default shape replaces what the host gave, outside any edit of the user's.
        const std::vector<uint8_t> block = mFunction.ToBlock(GetParameterController(inParamId)->GetDataSize());
        // Set on the controller directly because WriteFunction is blocked by mApplying here.
        GetParameterController(inParamId)->SetData({block.data(), uint32_t(block.size())}, false);
    }
    // The selected indices referred to the points just replaced.
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    RebuildPoints();
    // The pins are given as point indices, so they are read after the new points are in place.
    ReadPinParameter(kSustainPoint);
    ReadPinParameter(kLoopStartPoint);
    mApplying = false;
}

// ---- the point container ----------------------------------------------------------------------------

FunctionCurveLayer::FunctionCurveLayer(const std::string& inName, const FunctionEditor& inEditor)
    : OpenGLRenderedSmartComponent(inName), mEditor(inEditor)
{
}

// The scene is built anew for each paint, so software drawing shows the editor's present state.
void FunctionCurveLayer::PaintContent(juce::Graphics& g)
{
    // Without an OpenGL context the curve is painted here, under the points.
    if (!mEditor.DrawsWithOpenGL())
        mEditor.PaintCurveScene(g, mEditor.BuildCurveScene());
}

} // namespace Corvane::JuceCorvaneLib
