/*
 * Shows the controller's mErrors and mWarnings and writes them to a report. When a task ends,
 * OnTaskFinished() drops the old groups, FillContainerComponent() builds one group per kind of
 * finding, and resized() gives the sections their final places through LayOutSection(). A group
 * that changes height calls resized() again, so the stack below it moves along. The report does
 * not read the groups: BuildValidationReport() goes back to the controller's findings, so what is
 * scrolled or selected on the page has no effect on it.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/TabPresetValidator.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/FileQuestions.h"

#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// A comma inside free text would start a new CSV column, so "too loud, harsh" becomes "too loud
// harsh". The text is taken by value, which leaves the caller's string unchanged.
std::string WithoutCommas(std::string text)
{
    StringReplaceAll(text, ",", "");
    return text;
}

// Writes one row per finding, grouped by kind in the container's order. An instrument id at or
// above kInstrumentCount gives an empty cell instead of a table lookup, so the later columns keep
// their places.
void WriteFindings(std::ostringstream& out, const PresetCheckResultContainer& results)
{
    for (const auto& [kind, findings] : results.mFindings)
        for (const PresetCheckResult& finding : findings)
        {
            const PresetDataId& id = finding.preset.mId;
            const InstrumentId instrument = ToInstrumentId(id.mInstrument);
            out << id.mName << "," << id.mSoundDesigner << "," << id.mBank << ","
                << (instrument < kInstrumentCount ? GetInstrumentName(instrument, true) : std::string()) << ","
                << id.mType << "," << WithoutCommas(id.mComment) << "," << WithoutCommas(GetCheckKindName(kind)) << ","
                << WithoutCommas(finding.message);
            // The names of the characteristics follow the message without their keys. Two lists,
            // {a, b} and {c}, add ", a, b, c"; a preset with none ends its row after the message.
            for (const auto& [key, names] : id.mCharacteristics)
            {
                out << ", ";
                for (std::size_t i = 0; i < names.size(); ++i)
                    out << (i > 0 ? ", " : "") << names[i];
            }
            out << "\n";
        }
}
} // namespace

// A group is detached from the container while it still exists, then deleted by pop_back(). On an
// empty container this does nothing, so the destructor may call it again.
void PresetValidatorContainer::Clear()
{
    while (!mGroups.empty())
    {
        removeChildComponent(mGroups.back().get());
        mGroups.pop_back();
    }
}

// The date comes in as text, so the result depends on the arguments alone. Errors and warnings
// share one header and are told apart by the blank line between the two blocks.
std::string BuildValidationReport(const SoundDesignerModeController& controller, const std::string& dateText)
{
    std::ostringstream out;
    out << "Validation of bank " << controller.mPackName << " on " << dateText << "\n\n";
    out << "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n";
    WriteFindings(out, controller.mErrors);
    out << "\n";
    WriteFindings(out, controller.mWarnings);
    out << "\n";
    return out.str();
}

TabPresetValidator::TabPresetValidator(SoundDesignerModeController* controller, float width, float height)
    : mController(controller)
{
    for (auto* frame : {&mWarningsFrame, &mErrorsFrame})
    {
        frame->setText(frame == &mWarningsFrame ? "Warnings" : "Errors ");
        frame->setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xFF808080));
        frame->setColour(juce::GroupComponent::textColourId, juce::Colour(0xFFFFFFFF));
        frame->setTextLabelPosition(juce::Justification::centred);
        addAndMakeVisible(*frame);
    }
    mExportButton.setButtonText("Export");
    mExportButton.addListener(this);
    addAndMakeVisible(mExportButton);
    setBounds(getX(), getY(), int(width), int(height));
    // The false keeps ownership with the page: the containers are its members, so the viewports
    // must not delete them.
    mWarningsViewport.setViewedComponent(&mWarningsContainer, false);
    mErrorsViewport.setViewedComponent(&mErrorsContainer, false);
    for (auto* viewport : {&mWarningsViewport, &mErrorsViewport})
    {
        viewport->setLookAndFeel(&mLookAndFeel);
        viewport->setScrollBarThickness(10);
    }
    // Added after the frames, so the viewports lie in front of them and receive the mouse.
    addAndMakeVisible(mErrorsViewport);
    addAndMakeVisible(mWarningsViewport);
    resized();
    if (mController != nullptr)
        mController->AddObserver(this);
}

TabPresetValidator::~TabPresetValidator()
{
    // The groups hold a pointer to this page and a callback into its resized(), so they are
    // deleted while the whole page still exists.
    mErrorsContainer.Clear();
    mWarningsContainer.Clear();
    for (auto* viewport : {&mWarningsViewport, &mErrorsViewport})
        viewport->setLookAndFeel(nullptr);
}

void TabPresetValidator::paint(juce::Graphics& g) { g.fillAll(mBackgroundColour); }

// Picks the section's area, always leaving 40 pixels at the bottom for the export button. At 1000
// by 640 a lone section gets 1000 by 600, two side by side get 500 by 600 each, and two stacked
// get 1000 by 300 each, the warnings starting at y = 300.
void TabPresetValidator::LayOutSection(juce::GroupComponent& frame, juce::Viewport& viewport,
                                       PresetValidatorContainer& container, bool errors, bool otherEmpty, bool wide)
{
    const int W = getWidth(), H = getHeight();
    juce::Rectangle<int> area;
    if (otherEmpty)
        area = {0, 0, W, H - 40};
    else if (wide)
        area = errors ? juce::Rectangle<int>(0, 0, W / 2, H - 40) : juce::Rectangle<int>(W / 2, 0, W / 2, H - 40);
    else
        area = errors ? juce::Rectangle<int>(0, 0, W, H / 2 - 20) : juce::Rectangle<int>(0, H / 2 - 20, W, H / 2 - 20);
    // Groups keep their own heights and are stacked: heights 120 and 80 give tops 0 and 120 and a
    // container 200 high, which is the length the viewport scrolls over.
    int top = 0;
    for (const auto& group : container.mGroups)
    {
        group->setBounds(0, top, area.getWidth() - 30, group->getHeight());
        top += group->getHeight();
    }
    frame.setBounds(area);
    viewport.setBounds(area.getX() + 15, area.getY() + 15, area.getWidth() - 15, area.getHeight() - 30);
    container.setBounds(15, 15, area.getWidth() - 30, top);
}

void TabPresetValidator::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Sections stand side by side once the page covers half the primary display: with a user area
    // 1920 wide, from 960 on. Without a display they are stacked.
    const bool wide = display != nullptr && W >= display->userArea.getWidth() / 2;
    const bool errors = !mErrorsContainer.mGroups.empty(), warnings = !mWarningsContainer.mGroups.empty();
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mErrorsFrame, &mErrorsViewport, &mErrorsContainer})
        c->setVisible(errors);
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&mWarningsFrame, &mWarningsViewport, &mWarningsContainer})
        c->setVisible(warnings);
    if (errors)
        LayOutSection(mErrorsFrame, mErrorsViewport, mErrorsContainer, true, !warnings, wide);
    if (warnings)
        LayOutSection(mWarningsFrame, mWarningsViewport, mWarningsContainer, false, !errors, wide);
    mExportButton.setBounds(0, H - 40, W, 40);
}

// Only a task that ends on tab 0 rebuilds the page. Both containers are emptied before either is
// filled, so no group from an earlier run stays beside the new ones.
void TabPresetValidator::OnTaskFinished(const int32_t& tab)
{
    if (tab != 0 || mController == nullptr)
        return;
    mWarningsContainer.Clear();
    mErrorsContainer.Clear();
    if (!mController->mWarnings.mFindings.empty())
        FillContainerComponent(mWarningsContainer, mController->mWarnings);
    if (!mController->mErrors.mFindings.empty())
        FillContainerComponent(mErrorsContainer, mController->mErrors);
    // Filling gives the groups of both sections the full page width; this call fits them to the
    // area each section really gets.
    if (!mController->mWarnings.mFindings.empty() || !mController->mErrors.mFindings.empty())
        resized();
}

void TabPresetValidator::FillContainerComponent(PresetValidatorContainer& container,
                                                PresetCheckResultContainer& results)
{
    const int W = getWidth(), H = getHeight();
    int y = 0;
    for (const auto& [kind, findings] : results.mFindings)
    {
        auto group = std::make_unique<GroupPresetToValidate>(kind, findings, kind <= 16, mController, this,
                                                             float(W - 30), float(H) * 0.5f);
        group->setBounds(0, y, W - 30, group->getHeight());
        group->mOnHeightChanged = [this] { resized(); };
        container.addAndMakeVisible(*group);
        // The height is read before the move, which leaves group null. The container's child list
        // does not own the group; mGroups does.
        y += group->getHeight();
        container.mGroups.push_back(std::move(group));
    }
    container.setBounds(container.getX(), container.getY(), W, y);
}

// Keeps the row selection within one group across both sections. Children of another type are
// skipped by the cast, and a null group would clear the selection in every group.
void TabPresetValidator::DeselectOtherGroups(GroupPresetToValidate* group)
{
    for (auto* container : {&mErrorsContainer, &mWarningsContainer})
        for (juce::Component* child : container->getChildren())
            if (auto* other = dynamic_cast<GroupPresetToValidate*>(child); other != nullptr && other != group)
                other->GetList().deselectAllRows();
}

// Needs a controller, which buttonClicked() has checked. Binary mode keeps the line ends as "\n"
// on every platform, and the classic locale makes the date's form independent of the user's
// language settings.
bool TabPresetValidator::WriteReport(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::time_t now = std::time(nullptr);
    std::ostringstream date;
    date.imbue(std::locale::classic());
    date << std::put_time(std::localtime(&now), "%c");
    out << BuildValidationReport(*mController, date.str());
    return true;
}

void TabPresetValidator::buttonClicked(juce::Button* button)
{
    if (button != &mExportButton || mController == nullptr)
        return;
    // The report reads the controller's findings on this thread, so the file question is put only
    // while no task is running.
    if (mController->mTaskState.load() != eTask_Idle)
    {
        mController->SetMessage("A task is running. Wait or cancel it", eMessage_Warning);
        mController->ShowProgress();
        return;
    }
    juce::Component::SafePointer<TabPresetValidator> alive(this);
    AskFileQuestion({FileQuestionKind::SaveFile, "Export validation results", "", "*.csv"},
                    [alive](const std::string& path) {
                        if (alive != nullptr && !path.empty())
                            alive->WriteReport(path);
                    });
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
