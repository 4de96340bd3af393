/*
 * Fills the about box's empty text children once they are loaded and closes it on a click. It
 * listens to its content components in addition to what the base class listens to, so their clicks
 * arrive at the same handler.
 */
#include "jucecorvanelib/src/widgets/AboutPanel.h"

namespace Corvane::JuceCorvaneLib
{

AboutPanel::AboutPanel(const std::string& inName, std::string inVersion)
    : ATopLevelComponent(inName, kOptions), mVersion(std::move(inVersion))
{
}

AboutPanel::~AboutPanel()
{
    // The pointers are null for content that was not found or is already destroyed.
    for (SmartComponent* content : {mContent, mScrollableContent})
        if (content != nullptr)
            content->RemoveListener(this);
}

std::string AboutPanel::GetBuildTime() const
{
    const size_t lastDot = mVersion.rfind('.');
    return std::string(__DATE__) + "-" + __TIME__ + "_" +
           (lastDot == std::string::npos ? std::string() : mVersion.substr(lastDot + 1));
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    // A native process: no translation layer exists on this platform.
    const std::pair<const char*, std::string> texts[] = {
        {"_Version", mVersion}, {"_Name", kProductName}, {"_BuildArch", "(x64)"}, {"_BuildTime", GetBuildTime()}};
    // A missing child is skipped, and a text already set in the declaration is kept.
    for (const auto& [suffix, text] : texts)
        if (SmartComponent* child = FindChild(name + suffix, true); child != nullptr && child->GetText().empty())
            child->SetText(text);
    mContent = FindChild("AboutPanel_Content", false);
    mScrollableContent = FindChild("AboutPanel_ScrollableContent", true);
    for (SmartComponent* content : {mContent, mScrollableContent})
        if (content != nullptr)
            content->AddListener(this);
}

void AboutPanel::onSmartComponentClicked(SmartComponent* /*inComponent*/, const juce::MouseEvent& /*inEvent*/)
{
    // Does not look at the component or at kCloseOnClick.
    Close();
}

void AboutPanel::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent == mContent)
        mContent = nullptr;
    if (inComponent == mScrollableContent)
        mScrollableContent = nullptr;
    // The base class must hear of it too, as it holds pointers to the parent and the previous
    // focus.
    ATopLevelComponent::onSmartComponentDestroyed(inComponent);
}

} // namespace Corvane::JuceCorvaneLib
