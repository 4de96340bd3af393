#pragma once
// One kind of finding of the last pack validation on the validation page: its title with the
// count, a fold button, "Fix All" where findings of the kind can be corrected, and a list with
// one row per finding. A row's double click loads its preset; its "Fix" corrects and saves it.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class TabPresetValidator;
class GroupPresetToValidate;

// The name of a kind of finding as the page shows it.
std::string GetCheckKindName(int32_t kind);
// What "Fix All" does for the kind; empty for kinds without an explanation.
std::string GetFixHelpText(int32_t kind);

class CustomLabelListener : public juce::Label
{
public:
    CustomLabelListener(GroupPresetToValidate* group, int row, std::string presetPath);
    void mouseDown(const juce::MouseEvent& event) override;
    void textWasEdited() override {}

    GroupPresetToValidate* mGroup = nullptr;
    int mRow = 0;
    std::string mPresetPath;
};

class LinePresetToValidate : public juce::Component, public juce::Button::Listener
{
public:
    LinePresetToValidate(GroupPresetToValidate* group, const PresetCheckResult& result, int row, bool mayFix);
    ~LinePresetToValidate() override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void Update(const PresetCheckResult& result, int row, bool selected);

    juce::TextButton& GetFixButton() { return mFixButton; }
    CustomLabelListener& GetLabel() { return mMessageLabel; }

private:
    SDLookAndFeel mLookAndFeel;
    PresetCheckResult mResult;
    GroupPresetToValidate* mGroup = nullptr;
    bool mMayFix = false;
    CustomLabelListener mMessageLabel;
    juce::TextButton mFixButton;
    float mFixButtonWidth = 30.0f;
};

class GroupPresetToValidate : public juce::Component, public juce::ListBoxModel, public juce::Button::Listener,
                              private juce::Timer
{
public:
    GroupPresetToValidate(int32_t kind, const std::list<PresetCheckResult>& results, bool mayFix,
                          SoundDesignerModeController* controller, TabPresetValidator* tab, float width,
                          float heightLimit);
    ~GroupPresetToValidate() override;

    void resized() override;
    int getNumRows() override { return int(mResults.size()); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void buttonClicked(juce::Button* button) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    // A row's own fix (its "Fix" button).
    void FixOne(PresetCheckResult& result);
    void LoadPreset(const std::string& path);

    juce::ListBox& GetList() { return mList; }
    juce::TextButton& GetFixAllButton() { return mFixAllButton; }
    juce::ToggleButton& GetFoldButton() { return mFoldButton; }
    const juce::Label& GetTitle() const { return mTitle; }
    int32_t GetKind() const { return mKind; }
    bool MayFix() const { return mMayFix; }

    std::function<void()> mOnHeightChanged;

private:
    // "Fix All" goes one finding a step, 100 ms apart, so that the bar repaints and the cancel
    // button can be pressed between them.
    void timerCallback() override;
    void EndFixAll(const std::string& message, int32_t type);
    bool RefuseWhileBusy();

    SDLookAndFeel mLookAndFeel;
    TabPresetValidator* mTab = nullptr;
    bool mMayFix = false;
    SoundDesignerModeController* mController = nullptr;
    std::vector<PresetCheckResult> mResults;
    juce::ListBox mList;
    int mFixAllWidth = 40;
    int mHeaderHeight = 20;
    int mBottomMargin = 5;
    int mUnfoldedHeight = 0;
    int mRowHeight = 25;
    int mIndent = 12;
    juce::ToggleButton mFoldButton;
    juce::TextButton mFixAllButton;
    juce::Label mTitle;
    std::string mHelpText;
    juce::Colour mListBackground{0xFF27272d};
    int32_t mKind = 0;
    std::size_t mNextFix = 0;
    bool mFixFailed = false;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
