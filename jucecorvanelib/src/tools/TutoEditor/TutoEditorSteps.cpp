// The step list of the tutorial editor's model: adding, moving, selecting and removing steps and
// substeps, the document's "screen" elements following the list.

#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include <algorithm>
#include <iterator>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

void TutoEditorController::ShowCurrentZones()
{
    if (mZoneSelection == nullptr)
        return;
    const StepController* step = GetCurrentStep();
    mZoneSelection->mZones = step != nullptr ? step->mZones : std::vector<TutoZone>();
    mZoneSelection->repaint();
}

// The inverse of ShowCurrentZones. Both copy the whole vector, so edits in the layer reach the
// step only here, and this must run before mCurrentStep changes or they would land in another
// step.
void TutoEditorController::TakeOverlayZones()
{
    if (StepController* step = GetCurrentStep(); step != nullptr && mZoneSelection != nullptr)
        step->mZones = mZoneSelection->mZones;
}

void TutoEditorController::AddStep()
{
    if (!mLoaded || mRootNode == nullptr)
        return;
    Steps::iterator position = mCurrentStep == mSteps.end() ? mSteps.end() : std::next(mCurrentStep);
    StepController step;
    // The index is the step count, not the place in the list: added after the first of three
    // steps, the new one stands second with index 3.
    step.mIndex = int(mSteps.size());
    step.mTitle = "No Title";
    step.mZoneSelection = mZoneSelection;
    rapidxml::xml_document<char>& document = *mDocument;
    // rapidxml nodes keep pointers to their names and values without copying them, so the strings
    // are allocated in the document's own pool.
    rapidxml::xml_node<char>* screen = document.allocate_node(rapidxml::node_element, document.allocate_string("screen"));
    for (const auto& [name, value] : {std::pair{"cond", "next"}, std::pair{"components", ""}, std::pair{"title", "No Title"}})
        screen->append_attribute(document.allocate_attribute(document.allocate_string(name), document.allocate_string(value)));
    step.mScreenNode = screen;
    // insert_node puts the new element before the given one, so the step after the current one is
    // the anchor. At the end of the list there is no such step to read, hence the append.
    if (position == mSteps.end())
        mRootNode->append_node(screen);
    else
        mRootNode->insert_node(position->mScreenNode, screen);
    mCurrentStep = mSteps.insert(position, std::move(step));
    ShowCurrentZones();
    NotifyObservers();
    RefreshStepTargets();
}

// With A, B, C and C current, the result is A, C, B in both the list and the document. The steps
// keep their mIndex.
void TutoEditorController::MoveStepUp()
{
    if (mSteps.empty() || mCurrentStep == mSteps.end() || mCurrentStep == mSteps.begin())
        return;
    const Steps::iterator previous = std::prev(mCurrentStep);
    // The step's element goes just before the previous step's.
    if (mRootNode != nullptr && mCurrentStep->mScreenNode != nullptr && previous->mScreenNode != nullptr)
    {
        // The element is detached first because rapidxml expects an inserted node to have no
        // parent.
        mRootNode->remove_node(mCurrentStep->mScreenNode);
        mRootNode->insert_node(previous->mScreenNode, mCurrentStep->mScreenNode);
    }
    // Splicing relinks the list node without copying the step, so mCurrentStep stays valid and
    // still names the moved step.
    mSteps.splice(previous, mSteps, mCurrentStep);
    NotifyObservers();
    RefreshStepTargets();
}

void TutoEditorController::MoveStepDown()
{
    if (mCurrentStep == mSteps.end() || std::next(mCurrentStep) == mSteps.end())
        return;
    // Moving down is done by lifting the next step over the current one: A, B, C with B current
    // becomes A, C, B, and B stays current.
    const Steps::iterator next = std::next(mCurrentStep);
    if (mRootNode != nullptr && mCurrentStep->mScreenNode != nullptr && next->mScreenNode != nullptr)
    {
        mRootNode->remove_node(next->mScreenNode);
        mRootNode->insert_node(mCurrentStep->mScreenNode, next->mScreenNode);
    }
    mSteps.splice(mCurrentStep, mSteps, next);
    NotifyObservers();
    RefreshStepTargets();
}

void TutoEditorController::SelectStep(int inIndex)
{
    // The lookup goes by mIndex, since moves make it differ from the position. An unknown index
    // changes nothing.
    const auto found = std::find_if(mSteps.begin(), mSteps.end(), [&](const StepController& s) { return s.mIndex == inIndex; });
    if (found == mSteps.end())
        return;
    // The layer holds the current step's zones as the author left them.
    TakeOverlayZones();
    mCurrentStep = found;
    ShowCurrentZones();
    RefreshStepTargets();
    NotifyObservers();
}

void TutoEditorController::RemoveStep(int inIndex)
{
    const auto found = std::find_if(mSteps.begin(), mSteps.end(), [&](const StepController& s) { return s.mIndex == inIndex; });
    if (found == mSteps.end())
        return;
    if (mRootNode != nullptr && found->mScreenNode != nullptr && found->mScreenNode->parent() == mRootNode)
        mRootNode->remove_node(found->mScreenNode);
    found->mScreenNode = nullptr;
    // The selection leaves the step before the erase invalidates its iterator: to the previous
    // step, or to the next one when the first is removed. Removing the sole step leaves end().
    if (found == mCurrentStep)
        mCurrentStep = found == mSteps.begin() ? std::next(found) : std::prev(found);
    mSteps.erase(found);
    if (mCurrentStep == mSteps.end() && !mSteps.empty())
        mCurrentStep = mSteps.begin();
    NotifyObservers();
    RefreshStepTargets();
    ShowCurrentZones();
}

void TutoEditorController::RemoveSubstep(int inPosition)
{
    StepController* step = GetCurrentStep();
    if (!mLoaded || step == nullptr)
        return;
    // A position outside the list removes nothing, yet the observers and targets are still
    // refreshed.
    if (inPosition >= 0 && size_t(inPosition) < step->mSubsteps.size())
        step->mSubsteps.erase(step->mSubsteps.begin() + inPosition);
    NotifyObservers();
    RefreshStepTargets();
}

void TutoEditorController::ClearSteps()
{
    // Highlights are switched off before the containers are cleared, because these hold the only
    // pointers used here to reach the components.
    for (DeclarativeUI::SmartComponent* component : mPickedComponents)
        SetHighlight(component, false);
    for (const auto& [row, record] : mSignalRows)
        if (record != nullptr)
            SetHighlight(record->mComponent, false);
    mSteps.clear();
    mCurrentStep = mSteps.end();
    mPickedComponents.clear();
    mSignalRows.clear();
}

void TutoEditorController::Unload()
{
    // The steps go before the document whose nodes they point at. It is replaced by an empty one,
    // not by null, so mDocument can still be dereferenced.
    ClearSteps();
    mTutoPath.clear();
    mTutoIndex = 0;
    mDocument = std::make_unique<xml_tools::Document>();
    mFileText.clear();
    mRootNode = nullptr;
    mLoaded = false;
    NotifyObservers();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
