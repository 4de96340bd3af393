#pragma once
// The parameter selector (element "param-selector"): shows which parameter one mapping slot of a
// source (a macro) drives, and changes it with a click: a popup menu of the parameters the
// source can drive, by section, with "None" first, which clears the slot. The selector keeps no
// mapping of its own: the mapping manager records it under its source and writes its text;
// a choice goes to the manager, which makes it one change of the mapping. A right click (or a
// click with Ctrl) offers "Delete", which frees the slot.
//
//   <param-selector title="Macro 1 Slot 1" param="Macro1" mapping-index="0" .../>
//
// "mapping-index" is the slot (from 0; -1, the default, for a source of one slot); "show-popup"
// (default 1) lets a click open the menu. Every attribute of a smart component applies.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "vodizivudo/src/Macros/MappingRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::VodizivUdo
{

class BaseController;
class ParamMappingMgr;

class ParamSelector : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public IParamSelectorLabel
{
public:
    static constexpr const char* kNoTargetText = "None";

    struct Attributes
    {
        bool mShowPopup = true;
        int32_t mMappingIndex = -1;
    };

    // CException "[ParamSelector] <title>: no mapping manager" when the controller has none, and
    // "[ParamSelector] <title>: <param> is no mapping source" for a source the manager does not know.
    static ParamSelector* Create(const rapidxml::xml_node<char>& inNode, const std::string& inTitle,
                                 JuceCorvaneLib::SShared& ioShared, BaseController& inController);

    ParamSelector(const std::string& inName, ParamMappingMgr& inManager, uint32_t inSource, const Attributes& inAttributes);
    ~ParamSelector() override;

    // The menu a click opens: item 1 "None", then per section a submenu of its parameters
    // (item ids from 2, in the manager's order of candidates).
    juce::PopupMenu BuildMenu() const;
    // What a menu item chosen does (0: nothing, the menu was dismissed).
    void Choose(int inItemId);
    // The menu a right click opens: item 1 "Delete", enabled while the slot drives a parameter.
    juce::PopupMenu BuildDeleteMenu() const;
    void ChooseDelete(int inItemId);

    void SetLabelText(const std::string& inText) override;
    int32_t GetMappingIndex() const override { return mAttributes.mMappingIndex; }
    uint32_t GetSource() const { return mSource; }

    void mouseDown(const juce::MouseEvent& inEvent) override;

private:
    ParamMappingMgr& mManager;
    uint32_t mSource;
    Attributes mAttributes;
    std::vector<int32_t> mMenuTargets;   // by item id - 2, as the last menu was built
};

} // namespace Corvane::VodizivUdo
