/*
 * Mirrors the group's enter and exit events onto the button's forced-hover flag, asking for a
 * repaint only when the button repaints on mouse activity.
 */
#include "jucecorvanelib/src/widgets/buttons/features/WithMouseOverGroup.h"

namespace Corvane::JuceCorvaneLib
{

void WithMouseOverGroup::MouseOverListener::OnMouseEnterGroup(const juce::MouseEvent& /*inEvent*/)
{
    mButton.SetForcedHover(true);
    if (mButton.GetRepaintsOnMouseActivity())
        mButton.repaint();
}

void WithMouseOverGroup::MouseOverListener::OnMouseExitGroup(const juce::MouseEvent& /*inEvent*/)
{
    mButton.SetForcedHover(false);
    if (mButton.GetRepaintsOnMouseActivity())
        mButton.repaint();
}

void WithMouseOverGroup::SetFeatureAttributes(const rapidxml::xml_node<char>*, const rapidxml::xml_node<char>*,
                                              SShared&)
{
    auto listener = std::make_unique<MouseOverListener>(GetButton());
    // The new listener is fully built before the swap; the former one, if any, dies at scope end.
    std::swap(listener, mMouseOverListener);
}

} // namespace Corvane::JuceCorvaneLib
