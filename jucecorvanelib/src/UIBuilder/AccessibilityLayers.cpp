/*
 * Builds a tree of keyboard focus layers from the declared elements and walks it to find the
 * component that Tab focus goes to next. LoadAttributes collects one configuration per layer name,
 * merging repeated declarations; BuildLayers must run after that, as it creates the layers,
 * resolves their component names and links them below the main layer. From then on focus events
 * keep a cursor in each layer up to the root, and GetNextComponent starts from these cursors. The
 * manager owns the layers, which hold plain pointers to components and listen for their
 * destruction.
 */
#include "jucecorvanelib/src/UIBuilder/AccessibilityLayers.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

// ---- a layer -------------------------------------------------------------------------------------

DeclaredAccessibilityLayer::DeclaredAccessibilityLayer(AccessibilityLayersManager& inOwner,
                                                       const AccessibilityLayerConfig& inConfig)
    : AccessibilityLayer(inConfig.mName), mOwner(inOwner), mKeepFocus(inConfig.mKeepFocus), mOrder(inConfig.mOrder),
      mParentName(inConfig.mParentName), mComponentNames(inConfig.mComponentNames)
{
}

DeclaredAccessibilityLayer::~DeclaredAccessibilityLayer()
{
    for (SmartComponent* component : mComponents)
    {
        // The listener has to go first, or the component would later call into a destroyed layer.
        component->RemoveListener(this);
        component->setWantsKeyboardFocus(false);
        // The component may outlive the layers: it no longer walks this one.
        if (component->GetAccessibilityLayer() == this)
            component->SetAccessibilityLayer(nullptr);
    }
}

// Accepts an index from 0 to the current count, where the count itself appends. A null component
// or an index out of range returns false, but a component already in this layer throws. The
// component's layer pointer is overwritten, so one added to two layers walks the one that added it
// last.
bool DeclaredAccessibilityLayer::AddComponent(SmartComponent* inComponent, int inIndex)
{
    if (inComponent == nullptr || inIndex < 0 || size_t(inIndex) > mComponents.size())
        return false;
    if (std::find(mComponents.begin(), mComponents.end(), inComponent) != mComponents.end())
        throw CException("[AccessibilityLayer] The component " + inComponent->GetTitle() + " is already a child of " +
                             mName,
                         __FILE__, __LINE__);
    // The focused component keeps its index when one is inserted at its place.
    if (inIndex == mComponentIndex)
        mComponentIndex = inIndex + 1;
    mComponents.insert(mComponents.begin() + inIndex, inComponent);
    inComponent->SetAccessibilityLayer(this);
    inComponent->AddListener(this);
    inComponent->setWantsKeyboardFocus(true);
    return true;
}

bool DeclaredAccessibilityLayer::InsertComponent(SmartComponent* inComponent, int inIndex)
{
    // The membership test comes first so that a component already present gives false instead of
    // the exception AddComponent throws.
    return IndexOfComponent(inComponent) < 0 && AddComponent(inComponent, inIndex);
}

int DeclaredAccessibilityLayer::IndexOfComponent(const SmartComponent* inComponent) const
{
    const auto found = std::find(mComponents.begin(), mComponents.end(), inComponent);
    return found == mComponents.end() ? -1 : int(found - mComponents.begin());
}

// Keeps the declared order by appending each component at the end. The root is matched by its
// title as a fallback for when it is not among the shared components; a name listed twice makes
// AddComponent throw.
void DeclaredAccessibilityLayer::AddNamedComponents(SShared& ioShared, SmartComponent* inRoot)
{
    for (const std::string& name : mComponentNames)
    {
        const auto found = ioShared.mSharedComponents.find(name);
        if (found != ioShared.mSharedComponents.end() && found->second != nullptr)
            AddComponent(found->second, int(mComponents.size()));
        else if (inRoot != nullptr && inRoot->GetTitle() == name)
            AddComponent(inRoot, int(mComponents.size()));
        else
            throw CException("[AccessibilityLayer] The component " + name + ", child of the accessibility layer " +
                                 mName + " has not been found.",
                             __FILE__, __LINE__);
    }
}

// Brings the cursors in line with the real focus, however it got there, by a click as well as by
// Tab. GetNextComponent relies on this, since it returns a component without moving the component
// cursor.
void DeclaredAccessibilityLayer::onSmartComponentFocusGained(SmartComponent* inComponent)
{
    const auto found = std::find(mComponents.begin(), mComponents.end(), inComponent);
    if (found != mComponents.end())
    {
        mComponentIndex = int32_t(found - mComponents.begin());
        mSublayerIndex = -1;
    }
    // Each ancestor records which of its sublayers holds the focus. With the focus in the second
    // sublayer of the main layer, the main layer's cursor becomes 1, and a walk leaving that
    // sublayer resumes from there.
    for (DeclaredAccessibilityLayer* layer = this; layer->mParent != nullptr; layer = layer->mParent)
    {
        auto& siblings = layer->mParent->mSublayers;
        const auto position = std::find(siblings.begin(), siblings.end(), layer);
        if (position == siblings.end())
            break;
        layer->mParent->mSublayerIndex = int32_t(position - siblings.begin());
    }
}

void DeclaredAccessibilityLayer::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent == nullptr)
        return;
    // The focus moves on before the component goes.
    if (inComponent->hasKeyboardFocus(true))
        inComponent->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
    inComponent->setWantsKeyboardFocus(false);
    // A component that has since been added to another layer keeps that layer.
    if (inComponent->GetAccessibilityLayer() == this)
        inComponent->SetAccessibilityLayer(nullptr);
    const auto found = std::find(mComponents.begin(), mComponents.end(), inComponent);
    if (found != mComponents.end())
        mComponents.erase(found);
}

// With components A and B and one sublayer holding C, the first leaf is A and the last is C. Null
// if nothing is found.
SmartComponent* DeclaredAccessibilityLayer::FirstOrLastLeaf(const DeclaredAccessibilityLayer* inLayer, bool inFirst)
{
    // The components come before the sublayers in the order.
    if (inLayer == nullptr)
        return nullptr;
    if (inFirst && !inLayer->mComponents.empty())
        return inLayer->mComponents.front();
    if (!inLayer->mSublayers.empty())
        if (SmartComponent* leaf = FirstOrLastLeaf(inFirst ? inLayer->mSublayers.front() : inLayer->mSublayers.back(),
                                                   inFirst))
            return leaf;
    return inLayer->mComponents.empty() ? nullptr : inLayer->mComponents.back();
}

SmartComponent* DeclaredAccessibilityLayer::FindFirstOrLastLeafComponent(bool inFirst)
{
    // The search starts at the main layer, not at this one, and gives null while no main layer has
    // been built.
    return FirstOrLastLeaf(mOwner.GetMainLayer(), inFirst);
}

SmartComponent* DeclaredAccessibilityLayer::FindShortcut(const std::string& inShortcut)
{
    return mOwner.FindShortcut(inShortcut);
}

// Each pass of the loop either returns a component or moves to another layer: down into a
// sublayer, or up to the parent when the layer is exhausted. Take a main layer with A and B and
// sublayers holding C and D. Forward from C, the first sublayer has nothing left, the main layer's
// cursor is 0, so sublayer 1 is entered and D returned. Backward from C, no earlier sublayer
// exists, so B is returned.
SmartComponent* DeclaredAccessibilityLayer::GetNextComponent(bool inForward)
{
    // The order of a layer: its components, then its sublayers' orders, in their order. The
    // component cursor moves when the focus arrives; the sublayer cursor tells where the focus is
    // (-1: among the layer's own components).
    DeclaredAccessibilityLayer* layer = this;
    const auto enter = [&](int32_t inSublayer) {
        // The cursor is written before descending, so that if the sublayer turns out to be empty,
        // the climb back continues with its neighbour instead of entering it again.
        layer->mSublayerIndex = inSublayer;
        layer = layer->mSublayers[size_t(inSublayer)];
        layer->SetEntryFlags();
    };
    for (;;)
    {
        const int32_t components = int32_t(layer->mComponents.size());
        const int32_t sublayers = int32_t(layer->mSublayers.size());
        // Entering a layer: its first element going forward, its last going backward.
        const bool entering = layer->mEnterComponents || layer->mEnterSublayers;
        // The flags count for one pass only; left set, they would make the next walk restart at
        // the layer's edge.
        layer->mEnterComponents = false;
        layer->mEnterSublayers = false;
        if (entering)
        {
            if (inForward && components > 0)
                return layer->mComponents.front();
            if (sublayers > 0)
            {
                // Going forward this is reached only without own components; going backward the
                // sublayers are tried first, because they come last in the order.
                enter(inForward ? 0 : sublayers - 1);
                continue;
            }
            if (components > 0)
                return layer->mComponents.back();
        }
        else if (layer->mSublayerIndex < 0)
        {
            if (inForward && layer->mComponentIndex + 1 < components)
                return layer->mComponents[size_t(layer->mComponentIndex + 1)];
            // The upper bound matters after components have been removed, when the cursor can lie
            // beyond the end of the list.
            if (!inForward && layer->mComponentIndex > 0 && layer->mComponentIndex - 1 < components)
                return layer->mComponents[size_t(layer->mComponentIndex - 1)];
            if (inForward && sublayers > 0)
            {
                enter(0);
                continue;
            }
        }
        else if (inForward && layer->mSublayerIndex + 1 < sublayers)
        {
            enter(layer->mSublayerIndex + 1);
            continue;
        }
        else if (!inForward && layer->mSublayerIndex > 0 && layer->mSublayerIndex - 1 < sublayers)
        {
            enter(layer->mSublayerIndex - 1);
            continue;
        }
        else if (!inForward && components > 0)
        {
            // Going backward past the first sublayer returns to the layer's own components, so the
            // cursor must say so again.
            layer->mSublayerIndex = -1;
            return layer->mComponents.back();
        }
        // A keep-focus layer wraps around within itself only while one of its own components is
        // showing. If they are all hidden, or it has none, the walk goes on to the parent and the
        // focus is not held in an invisible layer.
        const bool showing = std::any_of(layer->mComponents.begin(), layer->mComponents.end(),
                                         [](const SmartComponent* inComponent) { return inComponent->isShowing(); });
        if (layer->mKeepFocus && showing)
        {
            layer->SetEntryFlags();
            continue;
        }
        if (layer->mParent != nullptr)
        {
            // The parent's sublayer cursor still points at the layer just left, so the next pass
            // continues beside it.
            layer = layer->mParent;
            continue;
        }
        // At the root the order wraps around: forward to the first leaf, backward to the last.
        return FirstOrLastLeaf(mOwner.GetMainLayer(), inForward);
    }
}

// ---- the manager ---------------------------------------------------------------------------------

void AccessibilityLayersManager::LoadAttributes(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                                const std::string& inParentName, int32_t inOrder)
{
    AccessibilityLayerConfig config;
    config.mName = inName;
    config.mParentName = inParentName;
    config.mOrder = inOrder;
    config.mKeepFocus = XMLUtils::GetBoolAttribute("keep-focus", &inNode, nullptr, false, mShared.mDoubleConstants);
    int32_t nested = 0;
    // Nested layers are loaded recursively with this layer as their parent. The counter numbers
    // them 0, 1, 2 in element order and leaves component entries out.
    ForEachChildNode(inNode, mShared, {}, [&](rapidxml::xml_node<char>& inChild) {
        mEntries.LoadChild(inChild, config.mComponentNames,
                           [&](const rapidxml::xml_node<char>& inLayer, const std::string& inTitle, int) {
                               LoadAttributes(inLayer, inTitle, inName, nested++);
                           });
    }, 0);
    // Looked up only after the children, since the recursive calls add to mConfigs themselves.
    const auto found = mConfigs.find(inName);
    if (found == mConfigs.end())
        mConfigs.emplace(inName, std::move(config));
    else if (!inParentName.empty())
    {
        // A nested reference places a layer declared elsewhere.
        found->second.mParentName = inParentName;
        found->second.mOrder = inOrder;
    }
    else
    {
        // A top-level declaration supplies the content of a layer already known, and leaves its
        // parent and order alone. A layer can thus be placed by a nested reference first and
        // filled in later, or the other way round. Keep-focus stays on once either declaration has
        // set it.
        found->second.mComponentNames = std::move(config.mComponentNames);
        found->second.mName = inName;
        found->second.mKeepFocus = found->second.mKeepFocus || config.mKeepFocus;
    }
}

void AccessibilityLayersManager::BuildLayers(SmartComponent* inRoot)
{
    for (const auto& [name, config] : mConfigs)
    {
        // A layer that is neither the main one nor nested anywhere has no place in the focus
        // order, so it is not created.
        if (config.mParentName.empty() && name != kMainLayerName)
            continue;
        // Names are unique in mConfigs, so this catches a layer that already exists, as on a
        // second call.
        if (mLayers.count(name) != 0)
            throw CException("[AccessibilityLayersManager] The name " + name + " is already taken by an other layer ",
                             __FILE__, __LINE__);
        mLayers.emplace(name, std::make_unique<DeclaredAccessibilityLayer>(*this, config));
    }
    // Linking waits until all layers exist, because a parent may come after its child in the
    // iteration.
    std::map<DeclaredAccessibilityLayer*, std::vector<DeclaredAccessibilityLayer*>> children;
    for (const auto& [name, layer] : mLayers)
    {
        layer->AddNamedComponents(mShared, inRoot);
        if (!layer->mParentName.empty())
        {
            // A parent that was not created itself leaves the layer without a link, and the walk
            // from the main layer does not reach it.
            if (DeclaredAccessibilityLayer* parent = GetLayer(layer->mParentName))
            {
                layer->mParent = parent;
                children[parent].push_back(layer.get());
            }
        }
        else if (name == kMainLayerName)
            mMainLayer = layer.get();
    }
    for (auto& [parent, list] : children)
    {
        // The layers were visited in the container's order, so the element order is restored from
        // mOrder; equal orders keep the order of the visit.
        std::stable_sort(list.begin(), list.end(), [](const DeclaredAccessibilityLayer* inA,
                                                      const DeclaredAccessibilityLayer* inB) {
            return inA->mOrder < inB->mOrder;
        });
        parent->mSublayers.insert(parent->mSublayers.begin(), list.begin(), list.end());
    }
}

DeclaredAccessibilityLayer* AccessibilityLayersManager::GetLayer(const std::string& inName) const
{
    const auto found = mLayers.find(inName);
    return found == mLayers.end() ? nullptr : found->second.get();
}

SmartComponent* AccessibilityLayersManager::FindShortcut(const std::string& inShortcut) const
{
    // The text must already be in the form NormaliseShortcut gives: "Ctrl+s" can be found,
    // "Ctrl+S" cannot.
    const auto found = mEntries.GetShortcuts().find(inShortcut);
    return found == mEntries.GetShortcuts().end() ? nullptr : found->second.mComponent;
}

} // namespace Corvane::JuceCorvaneLib
