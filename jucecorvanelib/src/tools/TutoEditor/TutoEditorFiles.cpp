// The tutorial editor's files: a tutorial file read into steps and the steps written back into the
// same document, the zones' parents found in the live view, and the zone elements of a file's text
// rewritten with them.

#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
// The error_code overload keeps a failed lookup from throwing; a missing file or an empty path
// gives false.
bool Exists(const std::string& inPath)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::status(inPath, error));
}
} // namespace

void TutoEditorController::LoadTutoFromPath(const std::string& inPath)
{
    mTutoPath = inPath;
    if (!Exists(inPath))
        return;
    // The steps point at nodes of the old document, so they go before it is replaced; mRootNode
    // points into it too.
    ClearSteps();
    mDocument = std::make_unique<xml_tools::Document>();
    mRootNode = nullptr;
    mFileText.clear();
    // A parse error leaves the controller without steps, and goes to the caller.
    xml_tools::LoadDocument(inPath, mDocument, mFileText, true);
    mRootNode = mDocument->first_node("rootnode");
    // 255 stands for "not in the player's list". The loop stops before that index, so a found file
    // never gets it; the third file gives 2.
    mTutoIndex = 255;
    if (mTutoAction != nullptr)
    {
        const auto files = mTutoAction->GetTutoFiles();
        for (size_t index = 0; index < files.size() && index < 255; ++index)
            if (files[index].first == inPath)
            {
                mTutoIndex = uint8_t(index);
                break;
            }
    }
    int k = 0;
    // k advances even when a step's constructor throws, so it stays the element's place in the
    // file: if the second of three screens fails, the steps are built with 0 and 2. Without a
    // "rootnode" there are no steps.
    for (auto* screen = mRootNode != nullptr ? mRootNode->first_node("screen") : nullptr; screen != nullptr;
         screen = screen->next_sibling("screen"), ++k)
    {
        try
        {
            mSteps.emplace_back(k, screen, mZoneSelection);
        }
        catch (const std::exception& error)
        {
            CLOG_ERROR("gui", "[LoadTutoFromPath] Failed to load tutorial", inPath, " : ", error.what());
        }
    }
    mLoaded = true;
    mCurrentStep = mSteps.begin();
    if (mCurrentStep != mSteps.end())
        ShowCurrentZones();
    RefreshStepTargets();
    NotifyObservers();
}

void TutoEditorController::LoadTutoFromName(const std::string& inName)
{
    if (mTutoAction == nullptr)
    {
        CLOG_ERROR("gui", "[LoadTutoFromName] mTutoAction is null");
        return;
    }
    // The id is cut to eight bits, so -1 would become 255. An index past the list falls back to
    // the first file, and LoadTutoFromPath finds mTutoIndex again from the path.
    mTutoIndex = uint8_t(mTutoAction->GetTutoIdFromName(inName));
    const auto files = mTutoAction->GetTutoFiles();
    if (mTutoIndex < files.size())
        LoadTutoFromPath(files[mTutoIndex].first);
    else if (!files.empty())
        LoadTutoFromPath(files.front().first);
}

void TutoEditorController::SaveTuto()
{
    if (!Exists(mTutoPath))
        return;
    // This comes first because it also copies the layer's zones into the current step, which then
    // writes them into the document with the other steps.
    ResolveZoneParents();
    for (const StepController& step : mSteps)
        step.WriteComponentsAndListeners(*mDocument);
    xml_tools::SaveDocument(mTutoPath, mDocument);
}

void TutoEditorController::SaveAndReloadTuto()
{
    if (!mLoaded)
        return;
    SaveTuto();
    if (mTutoAction == nullptr)
        return;
    mTutoAction->ReloadTutorials();
    mTutoAction->CloseTuto();
    if (mTutoIndex < mTutoAction->GetTutoNames().size())
        mTutoAction->LoadTuto(mTutoIndex);
}

void TutoEditorController::ResolveZoneParents()
{
    // Without the view the zones drawn in the layer are still the step's.
    if (mZoneSelection == nullptr || mRootComponent == nullptr)
        return TakeOverlayZones();
    const float s = mRootComponent->GetScale();
    const juce::Rectangle<int> root = mRootComponent->getBounds();
    for (TutoZone& zone : mZoneSelection->mZones)
    {
        if (zone.parentComponent != nullptr)
            continue;
        const auto& r = zone.scaledBounds;
        juce::Component* parent = nullptr;
        // A named parent wins over position. Otherwise a top toolbar at y 0 with height 60 takes
        // zones with y up to 30. At scale 1, a bottom toolbar 50 high makes a band of 60; under a
        // root ending at 800 it takes zones at most 60 high that reach 740 or lower. The viewport
        // gets the rest.
        if (!zone.parent.empty())
            parent = mRootComponent->FindChild(zone.parent, true);
        else if (mTopToolbar != nullptr &&
                 0.5 * double(mTopToolbar->getBoundsInParent().getY() + mTopToolbar->getBoundsInParent().getHeight()) >= r.y)
            parent = mTopToolbar;
        else if (const double band = mBottomToolbar != nullptr ? mBottomToolbar->getBoundsInParent().getHeight() + 10.0 * s : 0.0;
                 mBottomToolbar != nullptr && band >= r.h && double(root.getY() + root.getHeight()) - band <= r.y + r.h)
            parent = mBottomToolbar;
        else
            parent = mMainViewport;
        if (parent == nullptr)
            continue;
        zone.parentComponent = parent;
        // The zone's distance from its parent's top, in design units: what the player adds to the
        // parent's top to place the zone again.
        const int top = mRootComponent->getLocalPoint(parent, juce::Point<int>()).getY();
        // At scale 2, a zone at y 160 under a parent whose top is 100 gets (160 - 100) * 0.5 = 30;
        // fractions are cut off.
        zone.offsetY = int((double(r.y) - double(top)) * (1.0 / double(s)));
    }
    TakeOverlayZones();
}

// Zones and elements are paired by order alone: the first zone goes with the first "<zone " at or
// after inStart. Only zones with a found parent and no parent name are rewritten; the others still
// use up their element.
void TutoEditorController::PatchZoneElements(std::string& ioText, size_t inStart) const
{
    if (ioText.empty() || mZoneSelection == nullptr)
        return;
    size_t pos = ioText.find("<zone ", inStart);
    for (const TutoZone& zone : mZoneSelection->mZones)
    {
        if (pos == std::string::npos)
            break;
        if (zone.parentComponent != nullptr && zone.parent.empty())
            if (const size_t end = ioText.find("/>", pos); end != std::string::npos)
            {
                const auto attribute = [](const char* inName, const std::string& inValue) {
                    return std::string(inName) + "=\"" + inValue + "\" ";
                };
                const std::string element = "<zone " + attribute("x", std::to_string(zone.bounds.x)) +
                                            attribute("y", std::to_string(zone.bounds.y)) +
                                            attribute("w", std::to_string(zone.bounds.w)) +
                                            attribute("h", std::to_string(zone.bounds.h)) + attribute("id", zone.id) +
                                            attribute("parent", zone.parentComponent->getName().toStdString()) +
                                            attribute("offset-y", std::to_string(zone.offsetY)) + "/";
                // The replaced range ends with the slash and leaves the ">" in place, which is why
                // the new element ends in "/".
                ioText.replace(pos, end + 1 - pos, element);
            }
        pos = ioText.find("<zone ", pos + 1);
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
