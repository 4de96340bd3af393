#pragma once
// SmartFilledTypes, element "smartfilledtypes" (no attributes of its own): the filter panel of the
// preset types in which every type carries its own panel of subtypes. The element is meant with
// "display-title-out-of-element": a type without its outside title gets no subtypes.
//
// Each type's button holds (as a named child) a zoomable container "<panel> subtypes filter
// zoomable <type>", a child of the panel laid over the type's cell: at the title's x, from the
// middle of the button down, 750 unscaled pixels wide and the declared "item-h" less twice the
// title's height high. It shows "<panel> subtypes filter <type>", a filter panel built from a copy
// of this panel's attributes with flowing rows, "padding" 6, "item-h" 40, no "element-resize", no
// outside titles and no "bottom-padding", its text at 29 centred. Once the panel has its filter
// controller, the subtypes panels are the subtypes filter's views of their types (its typed
// views, in the order of the types) and show that type's subtypes. A type's subtypes show while
// the type matches.
//
// Keys: the panel holds them with a ring on a type (the type pressed or reached by the keys). Tab
// moves the ring to the next type (Shift: the previous; it stays at the first and the last);
// Tab from inside a type's subtypes brings the keys back to that type. Up and Left take the keys
// into the subtypes of the type the ring is on at their last subtype, Down and Right at their
// first; there the arrows move between subtypes. Return presses the type or subtype with the
// ring. The filter controller's keyboard highlight shows on the type's title (as under the
// pointer) and takes any highlight off its subtypes.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ZoomableComponent;

class SmartFilledTypes : public SmartFilledComponent
{
public:
    // Unscaled width of a type's subtypes container.
    static constexpr int kSubtypeAreaWidth = 750;
    static constexpr int kSubtypeItemHeight = 40;
    static constexpr int kSubtypePadding = 6;
    static constexpr float kSubtypeFontSize = 29.0f;
    static constexpr const char* kTypeHelp =
        ": type. Use Tab to navigate through types, arrow keys to navigate through subtypes, Enter to select a filter or "
        "Escape to end filter browsing.";
    static constexpr const char* kSubtypeHelp =
        ": subtype. Use Tab to navigate through types, arrow keys to navigate through subtypes, Enter to select a filter "
        "or Escape to end filter browsing.";

    static SmartFilledTypes* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    explicit SmartFilledTypes(const std::string& inName);
    ~SmartFilledTypes() override;

    // The subtypes panel of the type and its container, looked up among the named children of
    // the type's button; null when the type is not shown or has none.
    SmartFilledComponent* GetSubtypesPanel(const std::string& inType) const;
    ZoomableComponent* GetSubtypesContainer(const std::string& inType) const;
    std::string SubtypesPanelName(const std::string& inType) const { return GetTitle() + " subtypes filter " + inType; }
    std::string SubtypesContainerName(const std::string& inType) const
    {
        return GetTitle() + " subtypes filter zoomable " + inType;
    }
    // The shown type the keys address.
    int GetCurrentType() const { return mCurrentType; }

    void FillItems(const std::vector<std::string>& inNames, bool inKeepScroll, bool inNotify) override;
    void ResetPanel() override;
    void HighlightItem(int32_t inPosition, float inValue) override;
    bool keyPressed(const juce::KeyPress& inKey) override;

protected:
    void LayoutItem(size_t inShownIndex) override;
    void FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inType, bool inSelected) override;

private:
    int ShownIndexOfTile(const DeclarativeUI::SmartComponent& inTile) const;
    // The shown index of the filter controller's item at that position (the position itself
    // without a controller), -1 for none.
    int ShownIndexOfPosition(int32_t inPosition) const;
    // The type's outside title: its x and height in the panel, as the base places it.
    int TitleX(const DeclarativeUI::SmartComponent& inTile) const;
    int TitleHeight() const;
    // The subtypes panel and its container for the type, made for the type's button.
    ZoomableComponent& MakeSubtypes(DeclarativeUI::SmartComponent& ioTile, const std::string& inType);
    // Places the container and panel of the shown type over its cell.
    void PlaceSubtypes(size_t inShownIndex);
    // A button now showing another type gives up the subtypes of the type it showed (kept hidden
    // until the panel goes: the press that refilled the types may still run in them).
    void RetireOtherSubtypes(DeclarativeUI::SmartComponent& ioTile, const std::string& inType);
    // Containers of no shown type are hidden.
    void HideUnusedSubtypes();
    // The subtypes filter's typed view of the current type, null without it.
    SmartFilledComponent* CurrentTypedView() const;

    int mCurrentType = 0;
    // The keyboard highlight from the filter controller (a shown index) and whether one shows.
    int mHighlightedType = 0;
    bool mHighlightActive = false;
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mRetired;
};

} // namespace Corvane::JuceCorvaneLib
