/*
 * Builds a list at run time by deep-copying one hidden template child, then keeps the copies
 * placed and the list's height matched to them. Loading finds the template and grows the list to
 * its initial count; afterwards the slots add or remove elements at the end. A new element is
 * cloned, handed over as a named child, initialised, wired by its prefixed names and finally laid
 * out, in that order. mElements only observes the elements, in display order. A resized element
 * and a new layout of the list both lead to LayoutElements, whose mLayingOut flag keeps the size
 * changes it makes itself from starting another pass.
 */
#include "jucecorvanelib/src/widgets/DynaList.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Shadower.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

// ---- creation -------------------------------------------------------------------------------------

DynaListAttributes DynaList::GetDynaListAttributes(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    DynaListAttributes attributes;
    // Only the word "grid" selects the grid; every other word gives the vertical column.
    attributes.mDisplay =
        XMLUtils::GetResolvedStringAttribute(ioShared, "display", inNode, style, "vertical") == "grid" ? kGrid
                                                                                                         : kVertical;
    attributes.mPadding = XMLUtils::GetBoundedAttribute<int32_t>("padding", inNode, style, 0, constants, INT_MAX);
    // Takes the attribute from the element or, where one is passed, its style. The connect
    // children pass no style, so their four attributes have to stand in the element itself.
    const auto required = [&](std::string_view inAttribute, const Node* inElement, const Node* inStyle) {
        return ioShared.ResolveText(
            XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute(inAttribute, inElement, inStyle, inName)));
    };
    attributes.mTemplateName = required("template-comp", inNode, style);
    attributes.mInitialElementCount = XMLUtils::GetBoundedAttribute<uint64_t>(
        "initial-nb-elem", inNode, style, 0, constants, std::numeric_limits<uint64_t>::max());
    if (const Node* signals = inNode->first_node("signals"))
        ForEachChildNode(*signals, ioShared, "connect", [&](Node& inConnect) {
            attributes.mConnections.push_back({required("src", &inConnect, nullptr), required("signal", &inConnect, nullptr),
                                               required("dest", &inConnect, nullptr), required("slot", &inConnect, nullptr)});
        }, 0);
    return attributes;
}

DynaList* DynaList::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return new DynaList(inName, GetDynaListAttributes(inNode, inName, ioShared));
}

DynaList::DynaList(const std::string& inName, DynaListAttributes inAttributes)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), DynaListAttributes(std::move(inAttributes))
{
}

DynaList::~DynaList()
{
    // The elements still exist at this point, so the list leaves their listener sets before it
    // goes; otherwise a later resize of one of them would call into a destroyed listener.
    for (SmartComponent* element : mElements)
        element->RemoveListener(this);
    DisconnectIncoming();
}

bool DynaList::RegisterSlotImpl(const std::string& inName)
{
    // The slot bodies capture this, and a name the list does not know is left to the base class,
    // whose answer is passed on.
    if (inName == "Resize")
        RegisterSlot<void(int)>(inName, DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inCount) { Resize(inCount); });
    else if (inName == "EmplaceBack")
        RegisterSlot<void()>(inName, DeclarativeUI::SignatureIndexOf<void()>, [this] { EmplaceBack(); });
    else if (inName == "DeleteBack")
        RegisterSlot<void()>(inName, DeclarativeUI::SignatureIndexOf<void()>, [this] { DeleteBack(); });
    else
        return SmartComponent::RegisterSlotImpl(inName);
    return true;
}

void DynaList::UpdateAfterChildrenLoading()
{
    mTemplate = FindChild(mTemplateName, false);
    if (mTemplate == nullptr)
        throw CException(GetTitle() + ": can't find template_comp '" + mTemplateName + "'. Must be a direct child of " +
                             GetTitle() + ".",
                         __FILE__, __LINE__);
    mTemplate->setVisible(false);
    // Resize takes an int, so a larger 64-bit count is cut to INT_MAX first; a plain conversion
    // could turn it negative and leave the list empty.
    Resize(int(std::min<uint64_t>(mInitialElementCount, uint64_t(INT_MAX))));
}

// ---- elements -------------------------------------------------------------------------------------

void DynaList::Resize(int inCount)
{
    // A negative count empties the list.
    const size_t count = size_t(std::max(inCount, 0));
    if (count < mElements.size())
    {
        // All surplus elements go before a single layout pass. From 5 to 3 elements, indexes 4 and
        // 3 are deleted and the layout restarts at index 2, the new last one, which is enough to
        // set the height again.
        while (mElements.size() > count)
            DeleteLast();
        LayoutElements(count > 0 ? count - 1 : 0);
    }
    else if (count > mElements.size())
    {
        // Growing needs no layout here, since each EmplaceBack places its own element. An
        // unchanged count does nothing at all.
        mElements.reserve(count);
        for (size_t n = mElements.size(); n < count; ++n)
            EmplaceBack();
    }
}

void DynaList::DeleteLast()
{
    // The pointer leaves mElements before the child is deleted, so nothing that runs during the
    // deletion can find a dangling element in the list. The caller must make sure the list is not
    // empty and must lay out afterwards.
    SmartComponent* element = mElements.back();
    element->RemoveListener(this);
    mElements.pop_back();
    DeleteNamedChild(element);
}

void DynaList::DeleteBack()
{
    if (!mElements.empty())
        DeleteLast();
    // On an empty list this still runs with index 0, which sets the height to the padding alone.
    LayoutElements(mElements.empty() ? 0 : mElements.size() - 1);
}

void DynaList::EmplaceBack()
{
    // The index becomes the name prefix. Elements are only added and removed at the end, so the
    // prefixes stay equal to the positions and a name is free again once its element is deleted.
    const size_t index = mElements.size();
    const std::string prefix = std::to_string(index);
    std::unique_ptr<SmartComponent> element = CloneTemplate(*mTemplate, prefix);
    SmartComponent* raw = element.get();
    raw->setVisible(true);
    addAndMakeVisible(raw);
    mElements.push_back(raw);
    raw->AddListener(this);
    // Ownership passes to the named children here; raw and the entry in mElements remain plain
    // observers.
    AddNamedChild(element.release());
    raw->UpdateAfterChildrenLoading();
    raw->AttachToParentContext();
    // Wiring follows the initialisation of the whole copy, because it looks the parts up by name
    // inside the element.
    Connect(*raw, prefix);
    LayoutElements(index);
}

void DynaList::Connect(SmartComponent& ioElement, const std::string& inPrefix)
{
    // The element itself can be an end of a connection as well as any part below it, and the
    // search never leaves the element. With prefix "2", a source "Label" is looked up as "2Label",
    // so copies of the same template are not wired to one another.
    const auto part = [&](const std::string& inName) {
        return inName == ioElement.GetTitle() ? &ioElement : ioElement.FindChild(inName, true);
    };
    for (const DynaListConnection& connection : DynaListAttributes::mConnections)
    {
        const std::string sourceName = inPrefix + connection.mSource;
        const std::string destinationName = inPrefix + connection.mDestination;
        SmartComponent* source = part(sourceName);
        if (source == nullptr)
            throw CException(GetTitle() + ": can't find signal src " + sourceName, __FILE__, __LINE__);
        SmartComponent* destination = part(destinationName);
        if (destination == nullptr)
            throw CException(GetTitle() + ": can't find signal dest " + destinationName, __FILE__, __LINE__);
        DeclarativeUI::SignalConnector(*source, *destination).Connect(connection.mSignal, connection.mSlot);
    }
}

SmartComponent* DynaList::CreateCustomElement(const SmartComponent& /*inTemplate*/, const std::string& /*inName*/)
{
    return nullptr;
}

std::unique_ptr<SmartComponent> DynaList::CopyOfClass(const SmartComponent& inTemplate, const std::string& inName)
{
    // The first matching class wins, and the custom hook is asked only after the built-in ones, so
    // an override cannot replace the copy of a Button or a ProgressBar. What a constructor needs
    // is read from the template here; the remaining attributes follow in CloneTemplate.
    if (const auto* button = dynamic_cast<const Button*>(&inTemplate))
        return std::make_unique<Button>(inName, button->IsToggle());
    if (const auto* shadower = dynamic_cast<const Shadower*>(&inTemplate))
    {
        const juce::DropShadow shadow = shadower->GetShadow();
        return std::make_unique<Shadower>(inName, float(shadow.radius), shadow.offset.toFloat(),
                                          shadow.colour.getFloatAlpha(), false);
    }
    if (dynamic_cast<const ProgressBar*>(&inTemplate) != nullptr)
        return std::make_unique<ProgressBar>(inName);
    if (dynamic_cast<const DeclarativeUI::SmartComponentMouseGroup*>(&inTemplate) != nullptr)
        return std::make_unique<DeclarativeUI::SmartComponentMouseGroup>(inName);
    if (SmartComponent* custom = CreateCustomElement(inTemplate, inName))
        return std::unique_ptr<SmartComponent>(custom);
    return std::make_unique<SmartComponent>(inName);
}

std::unique_ptr<SmartComponent> DynaList::CloneTemplate(const SmartComponent& inTemplate, const std::string& inPrefix)
{
    // Works depth first: a part is complete with its own children before it is added to its
    // parent, and is initialised only once it hangs there. The root copy is returned without that
    // last step, which EmplaceBack does after adding it to the list.
    std::unique_ptr<SmartComponent> copy = CopyOfClass(inTemplate, inPrefix + inTemplate.GetTitle());
    copy->setBounds(inTemplate.getBounds());
    DeclarativeUI::AttributesMap::CopyAttributes(*copy, inTemplate);
    for (const SmartComponent::NamedChild& child : inTemplate.GetNamedChildren())
    {
        std::unique_ptr<SmartComponent> part = CloneTemplate(*child.child, inPrefix);
        SmartComponent* raw = part.get();
        copy->addChildComponent(raw);
        // A part keeps the visibility of its original. The root does not, since the template
        // itself is hidden; EmplaceBack shows it instead.
        raw->setVisible(child.child->isVisible());
        copy->AddNamedChild(part.release());
        raw->UpdateAfterChildrenLoading();
        raw->AttachToParentContext();
    }
    return copy;
}

// ---- layout ---------------------------------------------------------------------------------------

void DynaList::LayoutElements(size_t inFirst)
{
    const int p = ScaledPadding();
    if (inFirst == 0 && mElements.empty())
    {
        setSize(getWidth(), p);
        return;
    }
    // setBounds and setSize below can report back into this method while it is running; the flag
    // turns such calls away.
    if (mLayingOut || inFirst >= mElements.size())
        return;
    mLayingOut = true;
    int height = 0;
    if (mDisplay == kGrid)
    {
        const int w = mTemplate->getWidth();
        int x = p;
        int y = p;
        // A grid pass can start in the middle: it continues from the place of the element before,
        // so earlier cells stay untouched.
        if (inFirst > 0)
        {
            const SmartComponent& previous = *mElements[inFirst - 1];
            y = previous.getY();
            x = previous.getX() + w + p;
        }
        for (size_t i = inFirst; i < mElements.size(); ++i)
        {
            // The first element never wraps, even in a list narrower than one cell. With width
            // 250, cells of 100 and padding 10, x runs 10, 120, then 230; 230 + 100 exceeds 250,
            // so the third cell starts a new row at x 10.
            if (i > 0 && x + w > getWidth())
            {
                y = mElements[i - 1]->getY() + p + mElements[i - 1]->getHeight();
                x = p;
            }
            SmartComponent& element = *mElements[i];
            if (!element.isVisible())
                continue;
            if (element.getPosition() != juce::Point<int>(x, y))
                element.setTopLeftPosition(x, y);
            x += w + p;
        }
        const SmartComponent& last = *mElements.back();
        height = std::max(p + last.getY() + last.getHeight(), 1);
    }
    else
    {
        // A column at the list's width, the padding between the elements and around them.
        int y = p;
        // The column is restacked from the top whatever inFirst says. Padding 10 and heights 30
        // and 40 give y 10 and 50 and a list height of 100.
        for (SmartComponent* element : mElements)
            if (element->isVisible())
            {
                element->setBounds(p, y, std::max(getWidth() - 2 * p, 0), element->getHeight());
                y += element->getHeight() + p;
            }
        height = std::max(y, 1);
    }
    setSize(getWidth(), height);
    mLayingOut = false;
}

void DynaList::UpdateLayout()
{
    // The layout comes first so that the signals below carry the new height.
    LayoutElements(0);
    UpdateDrawableBounds();
    Fire(mBuiltInSignals.mHeightChanged, getHeight());
    Fire(mBuiltInSignals.mWidthChanged, getWidth());
}

void DynaList::onSmartComponentResized(SmartComponent* inComponent)
{
    // Resizes caused by the running pass are ignored; any other one moves only what the layout
    // from that element on covers.
    if (inComponent == nullptr || mLayingOut)
        return;
    const auto found = std::find(mElements.begin(), mElements.end(), inComponent);
    if (found != mElements.end())
        LayoutElements(size_t(found - mElements.begin()));
}

} // namespace Corvane::JuceCorvaneLib
