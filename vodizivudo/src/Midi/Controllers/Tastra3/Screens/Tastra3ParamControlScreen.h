#pragma once
// The third-generation controller's screens that edit a few controls, each with one active
// parameter (none, or parameter 1 to 4): the keyboard settings of the two parts (low and high key,
// transposition, octave) and the preset editing of part 1, part 2 and the master (pan and volume;
// bass, mid, treble and volume). With no parameter active the screen shows its title and which
// part it edits and swallows the encoder; with one active it shows the value and the parameter's
// name, and the encoder goes on to the parameter buttons below it.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Screen2L.h"

#include <string_view>
#include <vector>

namespace Corvane::VodizivUdo
{

class Tastra3ParamControlScreen : public Tastra3Screen2L
{
public:
    static constexpr size_t kParamCount = 5;

    Tastra3ParamControlScreen(std::string_view inName, OutputHWManager& ioManager, size_t inControlCount);

    void OnTreeBuilt(SysexShared& ioShared) override;
    bool OnEvent(const HardwareEvent& inEvent) override;
    // The title view while the active control has no parameter, else its value view.
    void UpdateScreenContent(bool inDisplay) override;

    size_t GetActiveControl() const { return mActiveControl; }
    size_t GetControlCount() const { return mControlParams.size(); }
    // Out of range: ignored.
    void SetActiveControl(size_t inControl);
    // Out of range: kParamCount.
    size_t GetControlParam(size_t inControl) const;
    void SetControlParam(size_t inControl, size_t inParam);
    bool IsControlParamNone(size_t inControl) const;
    std::string GetValueText(size_t inControl) const;
    // A new text of the active control becomes the first line, shown at once.
    void SetValueText(size_t inControl, const std::string& inText);
    virtual std::string_view GetParamName(size_t inControl, size_t inParam) const = 0;

protected:
    // The screen's title, icon and what it edits.
    virtual void ShowTitle() = 0;
    // The value view: the value text, then the parameter's name in the second line's colour.
    void ShowValueLines();
    // The title view: the title in the first line's colour, the text in plain colour.
    void ShowTitleLines(uint16_t inIcon, const std::string& inTitle, const std::string& inText);

    bool mBackReturnsToMain = true;

private:
    ScreenLine mTitleLine;
    ScreenLine mValueLineStyle;
    size_t mActiveControl = 0;
    std::vector<size_t> mControlParams;
    std::vector<std::string> mValueTexts;
};

class Tastra3KeyboardSettingsScreen : public Tastra3ParamControlScreen
{
public:
    Tastra3KeyboardSettingsScreen(std::string_view inName, OutputHWManager& ioManager);
    std::string_view GetParamName(size_t inControl, size_t inParam) const override;

protected:
    // "KEYBOARD SETTINGS"; the split prompt, the part (of a two-part preset) or "EDITING PRESET".
    void ShowTitle() override;
};

class Tastra3EditPresetScreen : public Tastra3ParamControlScreen
{
public:
    Tastra3EditPresetScreen(std::string_view inName, OutputHWManager& ioManager);
    std::string_view GetParamName(size_t inControl, size_t inParam) const override;

protected:
    // "EDIT PRESET"; the part or the master.
    void ShowTitle() override;
};

} // namespace Corvane::VodizivUdo
