#pragma once
// SmartFilledTypes, element "smartfilledtypes": the filter panel of the preset types in which
// every type carries its own panel of subtypes under its name. A press on a type's name filters
// by the type, a press on one of its subtypes by the subtype (the subtypes' filter controller);
// the subtypes of a type show while the type matches. "subtype-item-h" and "subtype-elem-by-row"
// size the subtypes (the type's "item-h" must leave room for them under its "title-h" name).
// The types and their subtypes are item buttons (a type's holds its subtypes panel).
// Keys: Tab moves to the next type's button (Shift: the previous; it stays at the first and the
// last), Return there filters by the type; the arrows go into the subtypes of the type the keys
// are on (Down and Right to the first, Up and Left to the last), where they move from subtype to
// subtype and Tab goes on to the next type. The keys are on the type last focused or pressed.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include <map>

namespace Corvane::JuceCorvaneLib
{

class SmartFilledTypes : public SmartFilledComponent
{
public:
    static SmartFilledTypes* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    explicit SmartFilledTypes(const std::string& inName);
    ~SmartFilledTypes() override;

    // The subtypes panel of a shown type; null when the type is not shown.
    SmartFilledComponent* GetSubtypesPanel(const std::string& inType) const;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusOfChildComponentChanged(FocusChangeType inCause) override;
    // The shown type the keys are on.
    int GetCurrentType() const { return mCurrentType; }

    int mTitleHeight = 20;
    int mSubtypeItemHeight = 16;
    int mSubtypeElementsPerRow = 2;

protected:
    juce::Rectangle<int> GetItemTextBounds(juce::Rectangle<int> inItem) const override;
    void LayoutItem(size_t inShownIndex) override;
    void FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inType, bool inSelected) override;

private:
    SmartFilledComponent& SubtypesPanelOf(DeclarativeUI::SmartComponent& ioTile);

    // Each tile's subtypes panel (owned by the tile).
    std::map<DeclarativeUI::SmartComponent*, SmartFilledComponent*> mSubtypePanels;
    int mCurrentType = 0;
};

} // namespace Corvane::JuceCorvaneLib
