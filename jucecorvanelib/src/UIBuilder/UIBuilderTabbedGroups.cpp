// The tabs of a tabbed group as its element lists them: one per "controller" child (its button,
// its pages and its off page), then the tab its "default" child shows first.
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The names of a comma-separated list: an empty text gives none and a trailing comma adds none;
// an empty name between two commas (or before the first) stays.
std::vector<std::string> SplitAtCommas(const std::string& inText)
{
    // For "a,,b," getline yields a, an empty name and b; after the last comma the stream is at its
    // end and the loop stops.
    std::vector<std::string> names;
    std::istringstream stream(inText);
    for (std::string name; std::getline(stream, name, ',');)
        names.push_back(name);
    return names;
}
} // namespace

// A listener that is null or no TabbedGroup is ignored. The connections are added before the
// default is applied, because the default is looked up among the finished tabs.
void UIBuilder::BuildTabbedGroupActions(DeclarativeUI::ISmartComponentListener* inListener, const Node& inNode,
                                        const std::string& inTitle)
{
    auto* group = dynamic_cast<TabbedGroup*>(inListener);
    if (group == nullptr)
        return;
    const Node* defaultNode = inNode.first_node("default");
    ForEachChildNode(inNode, mShared, "controller", [&](Node& inController) {
        ButtonBase* button = nullptr;
        // A tab may have no button: button then stays null and the connection is still added. A
        // control that exists but is no ButtonBase is an error.
        if (SmartComponent* control =
                GetComponentFromAttribute(inController.first_attribute("control"), "control", inTitle, false))
        {
            button = dynamic_cast<ButtonBase*>(control);
            if (button == nullptr)
                throw CException("Controller (" + control->getName().toStdString() + ") on group " + inTitle +
                                     " should be a ButtonBase object (button, ibutton)",
                                 __FILE__, __LINE__);
        }
        std::vector<SmartComponent*> pages;
        // The attribute may be repeated and each one may hold a list: component="a,b" followed by
        // component="c" gives the pages a, b, c. Constants are applied before the split, so one
        // constant can stand for several names.
        for (const auto* attribute = inController.first_attribute("component"); attribute != nullptr;
             attribute = attribute->next_attribute("component"))
            for (const std::string& name : SplitAtCommas(mShared.ApplyConstants(XMLUtils::AttributeText(attribute))))
                pages.push_back(GetRequiredComponent(mShared, name, inTitle, ""));
        SmartComponent* off =
            GetComponentFromAttribute(inController.first_attribute("component_off"), "component_off", inTitle, false);
        group->AddConnection(button, std::move(pages), off);
    }, 0);

    if (defaultNode != nullptr)
    {
        const std::vector<TabbedGroup::Tab>& tabs = group->GetTabs();
        if (const auto* component = defaultNode->first_attribute("component"))
        {
            SmartComponent* shown = GetComponentFromAttribute(component, "component", inTitle, true);
            // A lone tab works as a toggle: it is on unless the default component is the group's
            // off component.
            if (tabs.size() == 1)
                group->SetToggleTabState(shown != group->GetOffComponent());
            else if (!tabs.empty() && group->GetSetActiveOnShow())
                for (size_t i = 0; i < group->GetTabs().size(); ++i)
                {
                    // The search goes on after a match. If the page belongs to tabs 0 and 2, both
                    // are set in turn and tab 2 remains. The qualified call runs TabbedGroup's own
                    // version even where a derived class overrides it.
                    const std::vector<SmartComponent*>& pages = group->GetTabs()[i].mPages;
                    if (std::find(pages.begin(), pages.end(), shown) != pages.end())
                        group->TabbedGroup::SetCurrentTab(int32_t(i), false);
                }
        }
        else
        {
            const auto* index = defaultNode->first_attribute("idx");
            // Without idx the value is -1, and atoi turns text that is no number into 0. The copy
            // into a std::string supplies the terminating null that atoi needs.
            const int32_t shown = index == nullptr ? -1 : int32_t(std::atoi(std::string(XMLUtils::AttributeText(index)).c_str()));
            if (group->GetSetActiveOnShow())
                group->SetCurrentTab(shown, false);
        }
    }
    // Comes last so that the check sees the tabs together with the default just applied.
    if ((mBuildOptions & kCheckConsistency) != 0)
        group->CheckConsistency();
}

} // namespace Corvane::JuceCorvaneLib
