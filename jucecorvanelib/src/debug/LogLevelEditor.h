#pragma once
// The debug window's third panel: a log category and a level word ("debug", "info", "notice",
// "warning", "error", "except", "assert"); the button sets the process-wide logger's level of
// that category (added when new) on its press. Nothing is written to the log configuration.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/DebugEditorParts.h"

namespace Corvane::JuceCorvaneLib::Debug
{

class LogLevelEditor : public SmartComponent, public ISmartComponentListener
{
public:
    explicit LogLevelEditor(const std::string& inName);
    ~LogLevelEditor() override;

    void onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void UpdateLayout() override;

    ComponentAttributeEditor& GetCategoryRow() { return *mCategory; }
    ComponentAttributeEditor& GetLevelRow() { return *mLevel; }
    Button& GetUpdateButton() { return *mUpdateButton; }

private:
    SmartComponent mTitle;
    std::unique_ptr<ComponentAttributeEditor> mCategory;
    std::unique_ptr<ComponentAttributeEditor> mLevel;
    std::unique_ptr<Button> mUpdateButton;
};

} // namespace Corvane::JuceCorvaneLib::Debug
