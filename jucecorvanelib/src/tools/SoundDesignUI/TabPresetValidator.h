#pragma once
// TabPresetValidator: the "Validation" page: the findings of the last pack validation in two
// framed, scrolling sections ("Errors " and "Warnings"), one group per kind, rebuilt whenever
// a task ends while the page is shown; "Export" writes every finding to a CSV report.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/GroupPresetToValidate.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class PresetValidatorContainer : public juce::Component
{
public:
    ~PresetValidatorContainer() override { Clear(); }
    // Deletes the groups, the last one first.
    void Clear();
    std::vector<std::unique_ptr<GroupPresetToValidate>> mGroups;
};

// The report of the findings: title, header, errors, warnings (see the validation page).
std::string BuildValidationReport(const SoundDesignerModeController& controller, const std::string& dateText);

class TabPresetValidator : public juce::Component, public juce::Button::Listener, public ObserverSoundDesigner
{
public:
    TabPresetValidator(SoundDesignerModeController* controller, float width, float height);
    ~TabPresetValidator() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void OnPresetListChanged() override {}
    void OnTaskFinished(const int32_t& tab) override;
    void FillContainerComponent(PresetValidatorContainer& container, PresetCheckResultContainer& results);
    void DeselectOtherGroups(GroupPresetToValidate* group);
    void buttonClicked(juce::Button* button) override;
    // Writes the report to the file; false when it cannot be opened.
    bool WriteReport(const std::string& path) const;

    PresetValidatorContainer& GetErrors() { return mErrorsContainer; }
    PresetValidatorContainer& GetWarnings() { return mWarningsContainer; }
    juce::GroupComponent& GetErrorsFrame() { return mErrorsFrame; }
    juce::GroupComponent& GetWarningsFrame() { return mWarningsFrame; }
    juce::TextButton& GetExportButton() { return mExportButton; }

private:
    void LayOutSection(juce::GroupComponent& frame, juce::Viewport& viewport, PresetValidatorContainer& container,
                       bool errors, bool otherEmpty, bool wide);

    SDLookAndFeel mLookAndFeel;
    juce::GroupComponent mWarningsFrame;
    juce::GroupComponent mErrorsFrame;
    juce::Viewport mWarningsViewport;
    juce::Viewport mErrorsViewport;
    PresetValidatorContainer mWarningsContainer;
    PresetValidatorContainer mErrorsContainer;
    juce::TextButton mExportButton;
    SoundDesignerModeController* mController = nullptr;
    juce::Colour mBackgroundColour{0xFF27272d};
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
