#pragma once
// TabUtils: the "Utilities" page: rows of controls that start the bulk edits, macro edits,
// parameter searches and edits, the variation conversion and the designer search on the
// presets of the controller's selection, each as a task handed the values the controls show at
// the click. "Check" tells whether the selection shares one instrument; "Reset RL" shows the
// browser's result list again.
// Threads: the message thread; the tasks run on the controller's worker.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TypeaheadEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class TabUtils : public juce::Component,
                 public juce::Button::Listener,
                 public juce::ComboBox::Listener,
                 public ObserverSoundDesigner
{
public:
    explicit TabUtils(SoundDesignerModeController* controller);
    ~TabUtils() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void OnTaskFinished(const int32_t&) override {}
    void OnPresetListChanged() override {}

    juce::TextEditor& GetAffixEditor() { return mAffixEditor; }
    juce::ComboBox& GetAffixPositionBox() { return mAffixPositionBox; }
    juce::ComboBox& GetAffixActionBox() { return mAffixActionBox; }
    juce::TextButton& GetAffixButton() { return mAffixButton; }
    juce::TextButton& GetFormatNameButton() { return mFormatNameButton; }
    juce::TextButton& GetCheckButton() { return mCheckButton; }
    TypeaheadEditor& GetParameterEditor() { return mParameterEditor; }
    juce::ComboBox& GetOperatorBox() { return mOperatorBox; }
    juce::TextEditor& GetValueEditor() { return mValueEditor; }
    juce::TextButton& GetParameterButton() { return mParameterButton; }
    juce::TextButton& GetRefreshResultListButton() { return mRefreshResultListButton; }
    juce::ComboBox& GetInstrumentBox() { return mInstrumentBox; }
    juce::TextButton& GetInstrumentButton() { return mInstrumentButton; }
    std::array<juce::TextButton, 5>& GetRenameMacroButtons() { return mRenameMacroButtons; }
    juce::TextButton& GetReformatAllButton() { return mReformatAllButton; }
    juce::ComboBox& GetDesignersBox() { return mDesignersBox; }

private:
    void InitMacroButton(juce::TextButton& button, int index);
    void CheckSameInstrument();
    void ParameterAction();
    void RefreshBrowserList();
    void Run(std::function<void()> task, bool onWorker = true);

    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController* mController = nullptr;
    juce::Label mAffixLabel;
    juce::TextEditor mAffixEditor;
    juce::ComboBox mAffixPositionBox;
    juce::ComboBox mAffixActionBox;
    juce::TextButton mAffixButton;
    juce::Label mFormatNameLabel;
    juce::TextButton mFormatNameButton;
    juce::TextButton mCheckButton;
    juce::Label mParameterLabel;
    TypeaheadEditor mParameterEditor;
    juce::ComboBox mOperatorBox;
    juce::TextEditor mValueEditor;
    juce::TextButton mParameterButton;
    juce::TextButton mRefreshResultListButton;
    juce::Label mInstrumentLabel;
    juce::ComboBox mInstrumentBox;
    juce::TextButton mInstrumentButton;
    juce::Label mResetMacrosLabel;
    std::array<juce::TextButton, 5> mResetMacroButtons;
    juce::Label mRenameMacrosLabel;
    std::array<juce::TextButton, 5> mRenameMacroButtons;
    juce::TextButton mReformatAllButton;
    juce::Label mVariationLabel;
    juce::ComboBox mVariationBox;
    juce::TextButton mConvertToVariationButton;
    juce::Label mDesignersLabel;
    juce::ComboBox mDesignersBox;
    juce::Colour mBackgroundColour = juce::Colour::fromString("FF27272d");
    int32_t mLineThickness = 2;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
