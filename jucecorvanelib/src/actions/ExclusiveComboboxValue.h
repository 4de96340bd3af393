#pragma once
// ExclusiveComboboxValue ("exclusive_combobox"): a group of discrete parameters, each shown by a
// combobox, that may not hold the same item twice. The item a parameter of the group took at its
// last change is shown disabled in every combobox of the group (its own still offers it, being
// the one it displays); items listed in "non-excl-values" stay free for all. It only marks items:
// no parameter is ever changed by it. Until a parameter of the group reports a change, every item
// is enabled.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class Combobox;

class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for parameters with different item counts, an empty parameter list, a
    // "combobox" child without "title" or naming no component built so far, or another child.
    static ExclusiveComboboxValue* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared);
    ExclusiveComboboxValue(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    const std::map<int32_t, int32_t>& GetCurrentItems() const { return mCurrentItems; }

private:
    std::map<int32_t, int32_t> mCurrentItems;
    std::vector<Combobox*> mComboboxes;
    std::set<int32_t> mNonExclusiveItems;
};

} // namespace Corvane::JuceCorvaneLib
