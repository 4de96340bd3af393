/*
 * Marks the items taken by a group of parameters as disabled in the group's comboboxes. Create
 * builds the action from its node, checks the parameters against each other and collects the
 * comboboxes; from then on ParameterValueChanged moves the marks. The comboboxes are not owned, so
 * the action listens to them and drops its pointer when one is destroyed.
 */
#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Combobox.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kExclusiveComboboxValueSource = "jucecorvanelib/src/actions/ExclusiveComboboxValue";
}

ExclusiveComboboxValue* ExclusiveComboboxValue::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    if (ids.empty())
        throw CException("[ExclusiveComboboxValue] No parameter given", "Create", __LINE__);
    auto action = std::make_unique<ExclusiveComboboxValue>(inName, ioShared.mParamControllerGenerator, ids);

    // The item counts must agree because ParameterValueChanged converts the value of whichever
    // parameter changed with one single count. A missing controller counts as 0 items, so it
    // passes only when the first count is 0 too.
    const DeclarativeUI::IParameterController* first = action->GetParameterControllerAtIndex(0);
    const int32_t count = first != nullptr ? first->GetDiscreteValueCount() : 0;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // -1 means that no change has been seen yet, so the first change has no earlier mark to
        // remove.
        action->mCurrentItems[int32_t(ids[i])] = -1;
        const DeclarativeUI::IParameterController* controller = action->GetParameterControllerAtIndex(i);
        if ((controller != nullptr ? controller->GetDiscreteValueCount() : 0) != count)
            throw CException("[ExclusiveComboboxValue] Not all the parameters have the same number of items",
                             "ExclusiveComboboxValue", __LINE__);
    }

    for (const auto* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view element(child->name(), child->name_size());
        if (element == "multiple_params")
            continue;
        if (element != "combobox")
            throw CException("[ExclusiveComboboxValue] Unknown node " + std::string(element), "Create", __LINE__);
        const auto* title = XMLUtils::GetRequiredAttribute("title", child, nullptr);
        const std::string name(XMLUtils::AttributeText(title));
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end())
            throw CException("The ExclusiveComboboxValue target component " + name + " has not been found.", kExclusiveComboboxValueSource,
                             __LINE__);
        // A name that belongs to another kind of component is skipped without an error, whereas an
        // unknown name throws above.
        auto* combobox = dynamic_cast<Combobox*>(found->second);
        if (combobox == nullptr)
            continue;
        combobox->AddListener(action.get());
        action->mComboboxes.push_back(combobox);
    }

    if (const auto* values = XMLUtils::FindAttribute("non-excl-values", inNode, nullptr))
    {
        const std::string text(XMLUtils::AttributeText(values));
        // For "1,3" the first pass takes "1", start becomes 2, and the second pass takes "3" up to
        // the end. A trailing comma adds nothing, while an empty field between two commas is read
        // by atoi as 0.
        for (size_t start = 0; start < text.size();)
        {
            const size_t comma = text.find(',', start);
            const size_t end = comma == std::string::npos ? text.size() : comma;
            action->mNonExclusiveItems.insert(int32_t(std::atoi(text.substr(start, end - start).c_str())));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    return action.release();
}

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& inName,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               const std::vector<uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName)
{
}

void ExclusiveComboboxValue::ParameterValueChanged(int32_t inParamId)
{
    const DeclarativeUI::IParameterController* changed = GetParameterController(inParamId);
    const DeclarativeUI::IParameterController* first = GetParameterController(-1);
    if (changed == nullptr || first == nullptr)
        return;
    const int32_t item = ComboboxItemOrder::TextIndexOfValue(changed->GetValue(), first->GetDiscreteValueCount());
    const bool exclusive = mNonExclusiveItems.count(item) == 0;
    int32_t& previous = mCurrentItems[inParamId];
    // A parameter going from item 2 to item 4 enables 2 and disables 4 in each combobox. The old
    // mark goes first, so a change that lands on the same item again still leaves it disabled. For
    // an exempt item the second call enables it.
    for (Combobox* combobox : mComboboxes)
    {
        if (combobox == nullptr)
            continue;
        ComboboxItemOrder& order = combobox->GetItemOrderForMarks();
        const auto flags = int32_t(order.GetDisabledSize());
        if (previous >= 0 && previous < flags)
            order.SetDisabled(previous, false);
        if (item < flags)
            order.SetDisabled(item, exclusive);
    }
    // Stored after the loop: previous refers into mCurrentItems, and each combobox needs the old
    // item.
    previous = item;
}

void ExclusiveComboboxValue::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // The entry becomes null and stays in the list; ParameterValueChanged skips null entries.
    for (Combobox*& combobox : mComboboxes)
        if (combobox == inComponent)
            combobox = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
