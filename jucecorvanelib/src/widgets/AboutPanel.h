#pragma once
// AboutPanel ("aboutpanel"): the about box, a top-level popup (centred, closing on Escape or a
// press beside it, darkening the view) whose children "<name>_Version", "<name>_Name",
// "<name>_BuildArch" and "<name>_BuildTime" receive the product's version, name, build
// architecture and build time when their text is empty. Any click on its content
// ("AboutPanel_Content", "AboutPanel_ScrollableContent") or beside it closes it.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"

namespace Corvane::JuceCorvaneLib
{

class AboutPanel : public ATopLevelComponent
{
public:
    static constexpr uint8_t kOptions = kCloseOnClick | kCloseOnEscape | kDarkeningParent | kCenterOnOpening;   // 27
    static constexpr const char* kProductName = "Lumo V";

    // inVersion: "major.minor.patch.build".
    AboutPanel(const std::string& inName, std::string inVersion);
    ~AboutPanel() override;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    // "<compiler date>-<compiler time>_<build number>".
    std::string GetBuildTime() const;

private:
    std::string mVersion;
    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
