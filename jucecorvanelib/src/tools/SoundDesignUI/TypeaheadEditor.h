#pragma once
// TypeaheadEditor: the parameter-name field of the Utilities page. A click fetches the names of
// the plug-in's parameters (once "Check" found one instrument in the whole selection, else a
// hint); typing shows, under the field, a popup of the names that contain the text, whatever
// the case. TypeaheadPopupMenu is that popup: a borderless list on the desktop.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class TypeaheadPopupMenu : public juce::Component, public juce::ListBoxModel
{
public:
    TypeaheadPopupMenu(std::string hintText);
    ~TypeaheadPopupMenu() override;
    void paint(juce::Graphics&) override {}
    void resized() override { mListBox.setBounds(getLocalBounds()); }
    int getNumRows() override { return int(mItems.size()); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int lastRowSelected) override;

    std::function<void(std::string)> mOnItemChosen;
    juce::ListBox mListBox;
    std::vector<std::string> mItems;
    std::string mHintText;
};

class TypeaheadEditor : public juce::Component,
                        public juce::TextEditor::Listener,
                        public juce::KeyListener,
                        public juce::Timer,
                        public ObserverSoundDesigner
{
public:
    explicit TypeaheadEditor(SoundDesignerModeController* controller);
    ~TypeaheadEditor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override { mTextEditor.setBounds(getLocalBounds()); }
    void textEditorTextChanged(juce::TextEditor&) override { ShowMenu(); }
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;
    void OnPresetListChanged() override {}
    void OnTaskFinished(const int32_t& tab) override;
    void ShowMenu();

    juce::TextEditor& GetTextEditor() { return mTextEditor; }
    TypeaheadPopupMenu* GetPopup() const { return mPopup.get(); }

    int32_t mSlot = 1;

private:
    void ClosePopup();

    std::vector<std::string> mMatchingNames;
    std::unique_ptr<TypeaheadPopupMenu> mPopup;
    std::vector<std::string> mParameterNames;
    juce::TextEditor mTextEditor;
    SoundDesignerModeController* mController = nullptr;
    std::string mHintText = "Press Check ! The instrument must be the same for all presets";
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
