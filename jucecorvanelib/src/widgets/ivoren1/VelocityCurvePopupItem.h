#pragma once
// VelocityCurvePopupItem: one preset of the browsable velocity editor's menu, named by the preset.
// It fills its row (the hover colour while the menu highlights it), writes the name from 9% of
// its width in its drawable's font at 55% of its height (the selected text colour while it is
// highlighted or is the preset in the editor), and a user preset shows the delete mark of the icon
// font in its last tenth. A press right of 93% of the width on a user preset asks the menu for a
// delete; the menu still closes with the preset's id, which the editor turns into the delete.
// It exists only while the menu is shown (the menu's state owns it).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// What the rows of one showing of the menu share.
struct VelocityCurveMenuState
{
    bool mDeleteRequested = false;
};

class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent
{
public:
    VelocityCurvePopupItem(const std::string& inName, bool inIsUser, bool inIsCurrent,
                           std::shared_ptr<VelocityCurveMenuState> inMenuState);

    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;

    // The menu highlights the row (its wrapper in the menu says so).
    bool IsHighlighted() const;
    bool IsUser() const { return mIsUser; }
    bool IsCurrent() const { return mIsCurrent; }
    // The background of the preset in the editor: each of red, green and blue 20% nearer white.
    static juce::Colour CurrentBackground(juce::Colour inHoverColour);

    juce::Font mIconFont;
    juce::Colour mSelectedTextColour{0u};
    std::optional<juce::Colour> mHoverColour;

private:
    const bool mIsUser;
    const bool mIsCurrent;
    const std::shared_ptr<VelocityCurveMenuState> mMenuState;
};

} // namespace Corvane::JuceCorvaneLib
