#pragma once
// DynaList: the element "dynalist", a list whose elements are copies of a template child
// ("template-comp", a direct child kept hidden). Element k is named k followed by the template's
// name, and so is every part copied from the template's children (template Row with its Label:
// element 2 is 2Row holding 2Label). The count is "initial-nb-elem" at start, then follows the
// slots "Resize" (int), "EmplaceBack" and "DeleteBack". The "connect" children of its "signals"
// child are made inside every new element, their names prefixed the same way.
//
// Layout ("display"): "vertical" stacks the visible elements at full width with "padding" between
// and around them; "grid" places template-sized cells left to right, wrapping at the list's width,
// hidden elements taking no cell. The list's height follows its content; its x, y and width never
// change.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct DynaListConnection
{
    std::string mSource;
    std::string mSignal;
    std::string mDestination;
    std::string mSlot;
};

struct DynaListAttributes
{
    static constexpr int kVertical = 0;
    static constexpr int kGrid = 1;

    int mDisplay = kVertical;
    int mPadding = 0;
    std::string mTemplateName;
    uint64_t mInitialElementCount = 0;
    std::vector<DynaListConnection> mConnections;
};

class DynaList : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::ISmartComponentListener,
                 protected DynaListAttributes
{
public:
    // Reads the element (and its style); CException for a missing "template-comp" or a "connect"
    // without one of its four attributes.
    static DynaListAttributes GetDynaListAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                    SShared& ioShared);
    static DynaList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    DynaList(const std::string& inName, DynaListAttributes inAttributes);
    ~DynaList() override;

    bool RegisterSlotImpl(const std::string& inName) override;
    // Finds and hides the template, then makes the first elements; CException without template.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;

    void Resize(int inCount);
    void EmplaceBack();
    void DeleteBack();
    // Places the elements from that index on and sets the list's height.
    void LayoutElements(size_t inFirst);
    // A copy of a template of a class the list does not copy itself; null: a plain component.
    virtual DeclarativeUI::SmartComponent* CreateCustomElement(const DeclarativeUI::SmartComponent& inTemplate,
                                                               const std::string& inName);

    const std::vector<DeclarativeUI::SmartComponent*>& GetElements() const { return mElements; }
    DeclarativeUI::SmartComponent* GetTemplate() const { return mTemplate; }

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> CloneTemplate(const DeclarativeUI::SmartComponent& inTemplate,
                                                                 const std::string& inPrefix);
    std::unique_ptr<DeclarativeUI::SmartComponent> CopyOfClass(const DeclarativeUI::SmartComponent& inTemplate,
                                                               const std::string& inName);
    void DeleteLast();
    void Connect(DeclarativeUI::SmartComponent& ioElement, const std::string& inPrefix);
    int ScaledPadding() const { return int(float(mPadding) * GetScale()); }

    bool mLayingOut = false;
    std::vector<DeclarativeUI::SmartComponent*> mElements;
    DeclarativeUI::SmartComponent* mTemplate = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
