/*
 * Keeps a base component sized to the page a tabbed group shows. Create builds the plain or the
 * parameter-driven group, lets it read its own XML, then fills in the resize settings. Each way of
 * switching tabs first runs the TabbedGroup code and then hands the new page to ResizeBase, which
 * remembers it and sizes the base from fixed margins plus the page. Resize callbacks take the same
 * path through OnResized, for the visible page only. The two group classes share this logic
 * through ResizableTabbedGroupBase, which is not a listener itself.
 */
#include "jucecorvanelib/src/actions/ResizableTabbedGroup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// The attribute may be an expression over the shared constants. Its result is cut toward zero, so
// 10.9 gives 10 and -10.9 gives -10.
int32_t ReadInt(const rapidxml::xml_node<char>* inNode, const char* inName, int32_t inDefault, SShared& ioShared)
{
    const auto* attribute = inNode->first_attribute(inName);
    if (attribute == nullptr)
        return inDefault;
    return XMLUtils::ConvertNumber<int32_t>(std::trunc(
        VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(attribute), ioShared.mDoubleConstants)));
}
} // namespace

TabbedGroup* ResizableTabbedGroupBase::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                              SShared& ioShared)
{
    std::unique_ptr<TabbedGroup> group;
    // A second, non-owning view of the same object: TabbedGroup has no resize members, so they are
    // reached through this pointer while the unique_ptr keeps ownership and frees the group if a
    // later step throws.
    ResizableTabbedGroupBase* resizable = nullptr;
    if (const int32_t paramId = TabbedGroup::ReadDefaultParamId(inNode, inName, ioShared); paramId >= 0)
    {
        auto controlled =
            std::make_unique<ResizableTabbedGroupControlled>(inName, ioShared.mParamControllerGenerator, paramId);
        resizable = controlled.get();
        group = std::move(controlled);
    }
    else
    {
        auto plain = std::make_unique<ResizableTabbedGroup>(inName);
        resizable = plain.get();
        group = std::move(plain);
    }
    group->InitFromXML(inNode, inName, ioShared);
    if (const auto* base = inNode->first_attribute("base-component"))
    {
        const auto found = ioShared.mSharedComponents.find(std::string(XMLUtils::AttributeText(base)));
        resizable->mBaseComponent = found == ioShared.mSharedComponents.end() ? nullptr : found->second;
    }
    // The margins are stored as read: 0 stays 0 here, whereas AttachBase replaces it with the
    // base's own size.
    resizable->mBaseW = ReadInt(inNode, "base-w", 0, ioShared);
    resizable->mBaseH = ReadInt(inNode, "base-h", 0, ioShared);
    resizable->mResizeFlags = ReadInt(inNode, "resize-flags", kResizeHeight, ioShared);
    return group.release();
}

void ResizableTabbedGroupBase::AttachBase(SmartComponent* inBase, int32_t inWidth, int32_t inHeight,
                                          DeclarativeUI::ISmartComponentListener& ioListener)
{
    mBaseComponent = inBase;
    // A null base leaves the earlier margins in place.
    if (inBase == nullptr)
        return;
    // The base's size is sampled once, here, and not on each page change; otherwise every switch
    // would add the next page to an already enlarged base. A 200 by 50 base attached with 0 and 20
    // gets margins of 200 and 20.
    mBaseW = inWidth > 0 ? inWidth : inBase->getWidth();
    mBaseH = inHeight > 0 ? inHeight : inBase->getHeight();
    inBase->AddListener(&ioListener);
}

void ResizableTabbedGroupBase::ResizeBase(SmartComponent* inPage)
{
    // Recorded before the null check, so GetCurrentPage is right even without a base.
    mCurrentPage = inPage;
    if (mBaseComponent == nullptr)
        return;
    // A dimension whose flag is off keeps the base's present value. With flags 2, a height margin
    // of 20 and a page 150 high, the height becomes 170 and the width is unchanged; flags 3 change
    // both.
    const int width = (mResizeFlags & kResizeWidth) != 0 ? mBaseW + (inPage != nullptr ? inPage->getWidth() : 0)
                                                         : mBaseComponent->getWidth();
    const int height = (mResizeFlags & kResizeHeight) != 0 ? mBaseH + (inPage != nullptr ? inPage->getHeight() : 0)
                                                           : mBaseComponent->getHeight();
    mBaseComponent->setSize(width, height);
}

SmartComponent* ResizableTabbedGroupBase::FirstPage(const TabbedGroup& inGroup, size_t inTab)
{
    const std::vector<TabbedGroup::Tab>& tabs = inGroup.GetTabs();
    // Callers cast a signed index to size_t, so -1 becomes a huge value that fails the range test
    // and gives null.
    return inTab < tabs.size() && !tabs[inTab].mPages.empty() ? tabs[inTab].mPages.front() : nullptr;
}

void ResizableTabbedGroupBase::OnResized(const TabbedGroup& inGroup, SmartComponent* inComponent)
{
    SmartComponent* visible = nullptr;
    if (SmartComponent* off = inGroup.GetOffComponent(); off != nullptr && off->isVisible())
        visible = off;
    for (size_t i = 0; visible == nullptr && i < inGroup.GetTabs().size(); ++i)
        if (SmartComponent* page = FirstPage(inGroup, i); page != nullptr && page->isVisible())
            visible = page;
    // A base attached through AttachBase reports its own resizes here too. As it is not the
    // visible page, this comparison keeps ResizeBase from being triggered by its own setSize.
    if (visible != nullptr && visible == inComponent)
        ResizeBase(inComponent);
}

bool ResizableTabbedGroupBase::ForgetBase(SmartComponent* inComponent)
{
    // Without the null test, a null argument would match an unset base and be reported as
    // forgotten.
    if (inComponent == nullptr || inComponent != mBaseComponent)
        return false;
    mBaseComponent = nullptr;
    return true;
}

// ---- ResizableTabbedGroup ----------------------------------------------------------------------

void ResizableTabbedGroup::SetCurrentTab(int32_t inIndex, bool inByClick)
{
    TabbedGroup::SetCurrentTab(inIndex, inByClick);
    // A single tab works as a toggle, where the index does not tell whether the tab's page or the
    // off component is shown; SetToggleTabState sizes the base in that case.
    if (GetTabs().size() != 1)
        ResizeBase(FirstPage(*this, size_t(inIndex)));
}

void ResizableTabbedGroup::SetToggleTabState(bool inOn)
{
    TabbedGroup::SetToggleTabState(inOn);
    ResizeBase(inOn ? FirstPage(*this, 0) : GetOffComponent());
}

void ResizableTabbedGroup::OnTabButtonClicked(SmartComponent* inComponent)
{
    TabbedGroup::OnTabButtonClicked(inComponent);
    if (GetTabs().size() < 2)
        return;
    // The base class has handled the click by now, so the button that is on identifies the shown
    // tab. If none is on, the base keeps its size.
    for (size_t i = 0; i < GetTabs().size(); ++i)
        if (const ButtonBase* button = GetTabs()[i].mButton; button != nullptr && button->GetToggleState())
            ResizeBase(FirstPage(*this, i));
}

void ResizableTabbedGroup::SetBaseComponent(SmartComponent* inBase, int32_t inWidth, int32_t inHeight)
{
    AttachBase(inBase, inWidth, inHeight, *this);
}

void ResizableTabbedGroup::onSmartComponentResized(SmartComponent* inComponent)
{
    OnResized(*this, inComponent);
}

void ResizableTabbedGroup::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (!ForgetBase(inComponent))
        TabbedGroup::onSmartComponentDestroyed(inComponent);
}

void ResizableTabbedGroup::onAllGUILoaded()
{
    TabbedGroup::onAllGUILoaded();
    // FirstPage looks at the front page alone, so the sizing depends on tabs having one page.
    CheckOnePagePerTab("ResizableTabbedGroup");
}

// ---- ResizableTabbedGroupControlled ------------------------------------------------------------

void ResizableTabbedGroupControlled::OnParameterChanged(int32_t /*inParamId*/)
{
    // Changes still pass until the GUI is loaded, so the parameter can choose the initial tab even
    // when later changes are ignored.
    if (mAllGUILoaded && mNoChangeAfterInit)
        return;
    const int32_t tab = GetParamTabIndex();
    TabbedGroup::SetCurrentTab(tab, false);
    if (GetTabs().empty())
        return;
    // With one tab the value acts as a switch: above 0 shows the tab's page, 0 or less the off
    // component. With several tabs it is the index, so 1 selects the second tab.
    if (GetTabs().size() == 1)
        ResizeBase(tab > 0 ? FirstPage(*this, 0) : GetOffComponent());
    else
        ResizeBase(FirstPage(*this, size_t(tab)));
}

void ResizableTabbedGroupControlled::SetBaseComponent(SmartComponent* inBase, int32_t inWidth, int32_t inHeight)
{
    AttachBase(inBase, inWidth, inHeight, *this);
}

void ResizableTabbedGroupControlled::onSmartComponentResized(SmartComponent* inComponent)
{
    OnResized(*this, inComponent);
}

void ResizableTabbedGroupControlled::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (!ForgetBase(inComponent))
        TabbedGroup::onSmartComponentDestroyed(inComponent);
}

} // namespace Corvane::JuceCorvaneLib
