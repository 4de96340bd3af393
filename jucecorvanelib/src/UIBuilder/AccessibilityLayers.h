#pragma once
// The accessibility layers of a view: the "accessibilitylayer" elements of its actions become
// named layers, each an ordered list of components and of sublayers sharing one keyboard-focus
// order, linked into a tree under "Main Layer". Tab and Shift+Tab walk the tree from the focused
// component's layer (a layer with "keep-focus" keeps the focus inside while one of its components
// shows); a shortcut of a listed component ("shortcut") moves the focus straight to it.
//
// The manager reads every layer element while the actions are built (LoadAttributes: the listed
// components that exist get their accessible texts and shortcuts then), and makes the layers once
// the whole view exists (BuildLayers). A layer declared at the top that no layer places under it
// gets no layer, except the main layer. The manager owns the layers.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/UIBuilder/AccessibilityEntries.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class AccessibilityLayersManager;

struct AccessibilityLayerConfig
{
    std::string mName;
    std::vector<std::string> mComponentNames;
    std::string mParentName;   // empty for a layer declared at the top
    int32_t mOrder = 0;        // among the layer elements of the parent's element
    bool mKeepFocus = false;
};

class DeclaredAccessibilityLayer : public DeclarativeUI::AccessibilityLayer
{
public:
    DeclaredAccessibilityLayer(AccessibilityLayersManager& inOwner, const AccessibilityLayerConfig& inConfig);
    ~DeclaredAccessibilityLayer() override;

    // Inserts a component into the focus order; false for none or an index outside 0..count.
    // CException when the layer already holds it.
    bool AddComponent(DeclarativeUI::SmartComponent* inComponent, int inIndex);
    // The listed components, found among the build's named components (or the root); CException
    // for a name found nowhere.
    void AddNamedComponents(SShared& ioShared, DeclarativeUI::SmartComponent* inRoot);

    DeclarativeUI::SmartComponent* GetNextComponent(bool inForward) override;
    DeclarativeUI::SmartComponent* FindFirstOrLastLeafComponent(bool inFirst) override;
    DeclarativeUI::SmartComponent* FindShortcut(const std::string& inShortcut) override;
    bool InsertComponent(DeclarativeUI::SmartComponent* inComponent, int inIndex) override;
    int IndexOfComponent(const DeclarativeUI::SmartComponent* inComponent) const override;

    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    const std::vector<DeclarativeUI::SmartComponent*>& GetComponents() const { return mComponents; }
    const std::vector<DeclaredAccessibilityLayer*>& GetSublayers() const { return mSublayers; }
    DeclaredAccessibilityLayer* GetParent() const { return mParent; }
    int32_t GetComponentIndex() const { return mComponentIndex; }
    int32_t GetSublayerIndex() const { return mSublayerIndex; }

private:
    friend class AccessibilityLayersManager;
    static DeclarativeUI::SmartComponent* FirstOrLastLeaf(const DeclaredAccessibilityLayer* inLayer, bool inFirst);
    void SetEntryFlags()
    {
        mEnterComponents = true;
        mEnterSublayers = true;
    }

    AccessibilityLayersManager& mOwner;
    std::vector<DeclarativeUI::SmartComponent*> mComponents;
    std::vector<DeclaredAccessibilityLayer*> mSublayers;
    bool mKeepFocus;
    int32_t mOrder;
    std::string mParentName;
    std::vector<std::string> mComponentNames;
    DeclaredAccessibilityLayer* mParent = nullptr;
    int32_t mSublayerIndex = -1;   // the sublayer holding the focus, -1 for the layer's components
    int32_t mComponentIndex = 0;
    bool mEnterComponents = false;
    bool mEnterSublayers = false;
};

class AccessibilityLayersManager
{
public:
    static constexpr const char* kMainLayerName = "Main Layer";

    explicit AccessibilityLayersManager(SShared& ioShared) : mShared(ioShared), mEntries(ioShared) {}

    // Records one layer element (and the layer elements inside it). CException for an unknown
    // child, a child without "title", a shortcut used twice.
    void LoadAttributes(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                        const std::string& inParentName = {}, int32_t inOrder = 0);
    // Makes the layers and their tree; CException for a layer built twice or a listed component
    // that does not exist.
    void BuildLayers(DeclarativeUI::SmartComponent* inRoot);

    DeclaredAccessibilityLayer* GetMainLayer() const { return mMainLayer; }
    DeclaredAccessibilityLayer* GetLayer(const std::string& inName) const;
    DeclarativeUI::SmartComponent* FindShortcut(const std::string& inShortcut) const;
    const std::map<std::string, AccessibilityLayerConfig>& GetConfigs() const { return mConfigs; }

private:
    SShared& mShared;
    AccessibilityEntries mEntries;
    std::map<std::string, AccessibilityLayerConfig> mConfigs;
    std::map<std::string, std::unique_ptr<DeclaredAccessibilityLayer>> mLayers;
    DeclaredAccessibilityLayer* mMainLayer = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
