// The combobox's element: its creator and the attributes that order, hide, disable and rename
// the entries and declare the sub-menus.

#include "jucecorvanelib/src/widgets/Combobox.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <limits>
#include <map>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// An empty text gives one empty part and a trailing separator adds one, so "A,B;" split at
// semicolons ends with an entry that has no second field.
std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = inText.find(inSeparator, start);
        parts.push_back(inText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The index of the named entry of the record's parameter list; -1 when none.
int32_t FindNamedParam(const SParameterAttribute& inParameters, std::string_view inName)
{
    // Stops at the shorter of the two lists, so the index returned is valid in both.
    for (size_t i = 0; i < inParameters.mParamNames.size() && i < inParameters.mParamIds.size(); ++i)
        if (inParameters.mParamNames[i] == inName)
            return int32_t(i);
    return -1;
}
} // namespace

// The parameter comes either from an entry "main-param", with an optional "additional-param"
// beside it, or from the record's single parameter id. An "additional-param" without "main-param"
// is ignored. Only the single form passes inRebind as true.
Combobox* Combobox::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids;
    bool rebind = true;
    bool additional = false;
    if (const int32_t main = FindNamedParam(parameters, "main-param"); main >= 0)
    {
        ids.push_back(parameters.mParamIds[size_t(main)]);
        if (const int32_t second = FindNamedParam(parameters, "additional-param"); second >= 0)
        {
            ids.push_back(parameters.mParamIds[size_t(second)]);
            additional = true;
        }
        rebind = false;
    }
    else
        ids.push_back(uint32_t(parameters.mParamId));
    // Held by a unique_ptr until the end, because the attribute reading below can throw; on
    // success the caller receives the bare pointer.
    auto combobox = std::make_unique<Combobox>(inName, ioShared.mParamControllerGenerator, ids);
    if (additional)
    {
        combobox->CheckParamValueCount(int32_t(ids[1]), 2);
        combobox->mAdditionalToggle = true;
    }
    combobox->SetComboboxAttributes(inNode, ioShared, parameters, rebind);
    return combobox.release();
}

// The steps depend on each other: the parameter ids come first because FindText looks in the bound
// parameter's value names, and ReadElementLists comes before ReadSubMenus because sub-menu entries
// take the positions after the main ones.
void Combobox::SetComboboxAttributes(const Node* inNode, SShared& ioShared, const SParameterAttribute& inParameters,
                                     bool inRebind)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    IViewControlled::ResetParamIds(inNode, GetTitle(), ioShared, inParameters, *this, inRebind);
    SetUpDropDown(inNode, ioShared);

    mItemHeight = XMLUtils::GetBoundedAttribute<int32_t>("item-height", inNode, style, -1, constants,
                                                         std::numeric_limits<int32_t>::max());
    mHeaderShown = XMLUtils::GetBoolAttribute("header", inNode, style, true, constants);
    mUsesIcon = XMLUtils::GetBoolAttribute("uses-icon", inNode, style, false, constants);
    if (mUsesIcon)
        mActiveColour = AColour::GetOptionalColourAttribute("bg-active-color", inNode, style, ioShared)
                            .value_or(juce::Colour(0x00FFFFFFu));
    // An empty or absent name leaves mHeaderName as it was.
    if (std::string header = XMLUtils::GetResolvedStringAttribute(ioShared, "header-name", inNode, style, "");
        !header.empty())
        mHeaderName = std::move(header);

    ReadElementLists(inNode, style, ioShared);
    ReadSubMenus(inNode, ioShared);

    mShowPopup = XMLUtils::GetBoolAttribute("show-popup", inNode, style, true, constants);
    mUpdateSelectedText = XMLUtils::GetBoolAttribute("update-selected-text", inNode, style, true, constants);
    mForceNotify = XMLUtils::GetBoolAttribute("force-notify-param", inNode, style, false, constants);
    mAlignPopupRight = XMLUtils::GetBoolAttribute("align-popup-right", inNode, style, false, constants);
    IViewControlled::RegisterParamTooltip(this, *this, ioShared.mParamTooltipManager, inParameters);
}

// The comparison is exact, so case and spaces count. When two texts are equal the first index is
// returned, so the later one cannot be reached by name.
int32_t Combobox::FindText(const std::string& inText) const
{
    const auto& names = GetParameterController(-1)->GetValueNames();
    const auto found = std::find(names.begin(), names.end(), inText);
    return found == names.end() ? -1 : int32_t(found - names.begin());
}

void Combobox::ReadElementLists(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const std::string name = GetTitle();
    const auto* order = XMLUtils::FindAttribute("display-order", inNode, inStyle);
    const auto* exclude = XMLUtils::FindAttribute("exclude-elements", inNode, inStyle);
    // Each of the two attributes sets the whole order through SetDisplayOrder, so only one of them
    // can apply.
    if (order != nullptr && exclude != nullptr)
        throw CException(name + ": display-order and exclude-elements are not compatible", __FILE__, __LINE__);
    const int32_t count = GetTextCount();
    if (order != nullptr)
    {
        const std::string value = ioShared.ResolveText(XMLUtils::AttributeText(order));
        SetDisplayOrder(ComboboxItemOrder::ParseDisplayOrder(value, count, name));
    }
    // Turns a comma-separated list of texts into one flag per text index. Naming a text twice
    // changes nothing, an unknown one throws, and spaces are not trimmed: "A, B" looks for " B".
    const auto textIndices = [&](const rapidxml::xml_attribute<char>* inAttribute, const char* inWhat) {
        std::vector<bool> listed(size_t(count), false);
        for (const std::string& part : Split(ioShared.ResolveText(XMLUtils::AttributeText(inAttribute)), ','))
        {
            const int32_t index = FindText(part);
            if (index < 0)
                throw CException(name + ": " + inWhat + ": '" + part + "' not found in text array.", __FILE__,
                                 __LINE__);
            listed[size_t(index)] = true;
        }
        return listed;
    };
    if (exclude != nullptr)
    {
        const std::vector<bool> excluded = textIndices(exclude, "exclude-elements");
        // The remaining entries keep their order and close up: for the texts A, B, C, D without B
        // the list is 0, 2, 3, so D comes third.
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < count; ++i)
            if (!excluded[size_t(i)])
                shown.push_back(i);
        SetDisplayOrder(shown);
    }
    if (const auto* disable = XMLUtils::FindAttribute("disable-elements", inNode, inStyle))
    {
        const std::vector<bool> disabled = textIndices(disable, "disable-elements");
        // Addressed by text index, not by menu position. Entries that are not listed keep their
        // state.
        for (int32_t i = 0; i < count; ++i)
            if (disabled[size_t(i)])
                mOrder.SetDisabled(i, true);
    }
    if (const auto* renamed = XMLUtils::FindAttribute("renamed-elements", inNode, inStyle))
    {
        // Entries are "text,replacement" pairs separated by semicolons, for example
        // "Sine,Sin;Square,Sqr". If a text is given twice, the later replacement wins.
        std::map<std::string, std::string> pairs;
        for (const std::string& entry : Split(ioShared.ResolveText(XMLUtils::AttributeText(renamed)), ';'))
        {
            const std::vector<std::string> parts = Split(entry, ',');
            if (parts.size() != 2)
                throw CException(name + ": renamed-elements badly formatted", __FILE__, __LINE__);
            pairs[parts[0]] = parts[1];
        }
        // All texts are checked before the old replacements are cleared, so an unknown name throws
        // with the map untouched.
        for (const auto& [text, replacement] : pairs)
            if (FindText(text) < 0)
                throw CException(name + ": renamed-elements: '" + text + "' not found in text array.", __FILE__,
                                 __LINE__);
        mMainViewReplacementTexts.clear();
        for (const auto& [text, replacement] : pairs)
            mMainViewReplacementTexts[text] = replacement;
    }
}

void Combobox::ReadSubMenus(const Node* inNode, SShared& ioShared)
{
    const std::string name = GetTitle();
    // Sub-menus take the next free positions in the order of their elements. With 5 texts and a
    // main order of 0_1, the sub-menus "2-3" and "4" get positions 2 and 3, then 4.
    for (const Node* child = inNode->first_node("submenu"); child != nullptr; child = child->next_sibling("submenu"))
    {
        // No style node is passed, so title and order must stand on the submenu element itself.
        const std::string title = XMLUtils::GetResolvedStringAttribute(ioShared, "title", child, nullptr, "");
        const std::string value = XMLUtils::GetResolvedStringAttribute(ioShared, "display-order", child, nullptr, "");
        // A sub-menu that lacks its title or its order is skipped without an error.
        if (title.empty() || value.empty())
            continue;
        // The value is parsed against the full text count; whether enough positions are left is
        // decided in AddSubMenu.
        mOrder.AddSubMenu(title, ComboboxItemOrder::ParseDisplayOrder(value, GetTextCount(), name), value, name);
    }
}

// Takes the same format as "renamed-elements" but does not throw on a bad entry or an unknown
// text: these are logged and skipped, and the good pairs are applied. Replacements already present
// stay unless their text is named again.
void Combobox::AddMainViewReplacementText(const std::string& inText)
{
    // Split would return one empty part here, which would be logged as badly formatted.
    if (inText.empty())
        return;
    const std::string name = GetTitle();
    std::map<std::string, std::string> pairs;
    for (const std::string& entry : Split(inText, ';'))
    {
        const std::vector<std::string> parts = Split(entry, ',');
        if (parts.size() != 2)
        {
            JCL_LOG_AT("gui", CLog::kError, "Combobox " + name + " received a badly formatted replacement text: " + entry);
            continue;
        }
        pairs[parts[0]] = parts[1];
    }
    for (const auto& [text, replacement] : pairs)
    {
        if (FindText(text) < 0)
        {
            JCL_LOG_AT("gui", CLog::kError, "Combobox " + name + " received a non valid replacement text: " + text);
            continue;
        }
        mMainViewReplacementTexts[text] = replacement;
        UpdateTextValue();
    }
}

} // namespace Corvane::JuceCorvaneLib
