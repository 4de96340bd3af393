#pragma once
// BrowserComboboxMessagePopup ("combobox-popup"): a message popup whose body is the browser
// combobox "BrowserComboboxMessagePopup Save Pack Selector" (whatever the popup's own name), where
// a pack name is picked or typed (at most 32 characters of the name set). "Ok" or the return key
// hands the chosen name (the text box's text, else the fallback name) to the selection callback
// and closes; "Cancel" and escape close. Half a second after opening the text box is in edit
// mode and the popup holds the keyboard focus.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IBrowserCombobox;
class TextBox;

class BrowserComboboxMessagePopup : public PopupFrame, private juce::Timer
{
public:
    static constexpr const char* kComboboxName = "BrowserComboboxMessagePopup Save Pack Selector";
    static constexpr int kMaxNameLength = 32;

    explicit BrowserComboboxMessagePopup(const std::string& inName)
        : PopupFrame(inName, std::string(UIStrings::kBrowserComboboxMessagePopup))
    {
    }
    ~BrowserComboboxMessagePopup() override;

    void SetSelectionCallback(std::function<void(const std::string&)> inCallback) { mSelection = std::move(inCallback); }
    // Handed to the callback when the text box is empty.
    void SetFallbackName(const std::string& inName) { mFallbackName = inName; }
    // The text box's text when it is not empty, else the fallback name.
    std::string GetChosenName() const;
    TextBox* GetTextBox() const;

    void Open() override;
    void Close() override;

    void InitPopupComponents() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent) override;

private:
    void timerCallback() override;
    // The selection callback (when set) with the chosen name.
    void Choose();

    std::string mFallbackName;
    DeclarativeUI::SmartComponent* mComboboxComponent = nullptr;
    IBrowserCombobox* mCombobox = nullptr;
    std::function<void(const std::string&)> mSelection;
};

} // namespace Corvane::JuceCorvaneLib
