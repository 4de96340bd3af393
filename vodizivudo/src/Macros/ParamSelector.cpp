#include "vodizivudo/src/Macros/ParamSelector.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <map>

namespace Corvane::VodizivUdo
{
namespace
{
std::string Text(const rapidxml::xml_attribute<char>* inAttribute)
{
    return inAttribute != nullptr ? std::string(inAttribute->value(), inAttribute->value_size()) : std::string();
}
} // namespace

ParamSelector* ParamSelector::Create(const rapidxml::xml_node<char>& inNode, const std::string& inTitle,
                                     JuceCorvaneLib::SShared& ioShared, BaseController& inController)
{
    auto* manager = dynamic_cast<ParamMappingMgr*>(inController.GetParamMappingMgr());
    if (manager == nullptr)
        throw CException("[ParamSelector] " + inTitle + ": no mapping manager", __FILE__, __LINE__);
    const auto* style = JuceCorvaneLib::GetStyleNode(ioShared, inNode.first_attribute("predefined-style"));
    const std::string param = Text(XMLUtils::FindAttribute("param", &inNode, style));
    const auto source = inController.GetParamIdFromName(param, 0);
    if (!source || manager->GetMappingCount(*source) == 0)
        throw CException("[ParamSelector] " + inTitle + ": " + param + " is no mapping source", __FILE__, __LINE__);
    Attributes attributes;
    if (const auto* popup = XMLUtils::FindAttribute("show-popup", &inNode, style))
        attributes.mShowPopup = xml_tools::ParseBool(Text(popup), inTitle, "show-popup");
    if (const auto* index = XMLUtils::FindAttribute("mapping-index", &inNode, style))
        attributes.mMappingIndex = std::stoi(Text(index));
    return new ParamSelector(inTitle, *manager, *source, attributes);
}

ParamSelector::ParamSelector(const std::string& inName, ParamMappingMgr& inManager, uint32_t inSource,
                             const Attributes& inAttributes)
    : SmartComponent(inName), mManager(inManager), mSource(inSource), mAttributes(inAttributes)
{
    mManager.RecordParamSelector(mSource, this);
    int32_t target = kNoMapping;
    mManager.FindTargetAt(mSource, size_t(std::max(mAttributes.mMappingIndex, 0)), target);
    SetLabelText(mManager.GetParamMappingLabel(target));
}

ParamSelector::~ParamSelector()
{
    mManager.RemoveParamSelector(this);
}

void ParamSelector::SetLabelText(const std::string& inText)
{
    SetText(inText.empty() ? kNoTargetText : inText);
    repaint();
}

juce::PopupMenu ParamSelector::BuildMenu() const
{
    auto* self = const_cast<ParamSelector*>(this);
    self->mMenuTargets.clear();
    int32_t current = kNoMapping;
    mManager.FindTargetAt(mSource, size_t(std::max(mAttributes.mMappingIndex, 0)), current);
    juce::PopupMenu menu;
    menu.addItem(1, kNoTargetText, true, current == kNoMapping);
    // Sections in the order their first parameter comes.
    std::vector<std::pair<std::string, juce::PopupMenu>> sections;
    std::map<std::string, size_t> position;
    for (const ParamMappingMgr::MappingCandidate& candidate : mManager.ListMappingCandidates(mSource))
    {
        const auto [it, added] = position.try_emplace(candidate.mGroup, sections.size());
        if (added)
            sections.emplace_back(candidate.mGroup, juce::PopupMenu());
        self->mMenuTargets.push_back(candidate.mId);
        sections[it->second].second.addItem(int(self->mMenuTargets.size()) + 1, candidate.mLabel, true,
                                            candidate.mId == current);
    }
    menu.addSeparator();
    for (auto& [name, submenu] : sections)
        menu.addSubMenu(name, submenu);
    return menu;
}

void ParamSelector::Choose(int inItemId)
{
    if (inItemId <= 0)
        return;
    const int32_t target = inItemId == 1 ? kNoMapping
                                         : (size_t(inItemId - 2) < mMenuTargets.size() ? mMenuTargets[size_t(inItemId - 2)]
                                                                                       : kNoMapping);
    if (inItemId != 1 && target == kNoMapping)
        return;
    // One step of the history, with every value the mapping moves.
    mManager.BeginUndoStep("Macro destination");
    mManager.SetMappedParameterModel(mSource, target, mAttributes.mMappingIndex);
    mManager.EndUndoStep();
}

juce::PopupMenu ParamSelector::BuildDeleteMenu() const
{
    int32_t current = kNoMapping;
    mManager.FindTargetAt(mSource, size_t(std::max(mAttributes.mMappingIndex, 0)), current);
    juce::PopupMenu menu;
    menu.addItem(1, "Delete", current != kNoMapping);
    return menu;
}

void ParamSelector::ChooseDelete(int inItemId)
{
    if (inItemId != 1)
        return;
    CLOG("gui", 2, "Right-Click - Delete Mapping ", mAttributes.mMappingIndex + 1);
    mManager.BeginUndoStep("Delete macro destination");
    mManager.SetMappedParameterModel(mSource, kNoMapping, mAttributes.mMappingIndex);
    mManager.EndUndoStep();
}

void ParamSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (!mAttributes.mShowPopup || !isEnabled())
        return;
    juce::Component::SafePointer<ParamSelector> alive(this);
    if (inEvent.mods.isPopupMenu())
    {
        BuildDeleteMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [alive](int inItemId) {
            if (alive != nullptr)
                alive->ChooseDelete(inItemId);
        });
        return;
    }
    BuildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [alive](int inItemId) {
        if (alive != nullptr)
            alive->Choose(inItemId);
    });
}

} // namespace Corvane::VodizivUdo
