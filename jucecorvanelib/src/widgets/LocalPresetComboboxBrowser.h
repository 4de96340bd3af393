#pragma once
// The local preset combobox, elements "localpresetcombobrowser" and
// "localpresetcombobrowser_controlled": the presets of one target of a local preset manager (the
// manager names the combobox among its "handler"s). It shows the target's preset ("none-text"
// when there is none, only with "show-preset-name"); a press opens a menu of the factory presets,
// then the user presets (a "folder/name" preset under a header of its folder), with "show-save"
// "Save" (a user preset selected) and "Save As" (asks for a name), then "custom-item". A choice
// loads the preset into the target; a press on the right 15 % of a user row asks before removing
// it. Slots "UnselectPreset", "CloseSavePopup", "ReloadCurrentPreset", "SaveGlobal", "LoadGlobal",
// "SetNextItem", "SetPreviousItem"; signals "CustomItemClicked" and "GlobalPresetClicked" (int: 1
// when the loaded preset is the user preset "Global", which "use-global" keeps undeletable).
// The controlled form takes its target from a discrete parameter, less "target-id-offset".
// The menu opens asynchronously (a plug-in has no modal loop).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/ComboboxView.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;
class ITextInputPopup;

class LocalPresetComboboxBrowser : public ComboboxView, public LocalPresetManager::GuiHandler
{
public:
    // What a menu's rows share: their look, and the delete request a row's press makes. A
    // highlight of kNoHighlight fills no row.
    static constexpr uint32_t kNoHighlight = 0x00FFFFFFu;
    struct MenuSettings
    {
        juce::Font mFont;
        juce::Colour mHighlightedBackground;
        juce::Colour mText;
        juce::Colour mHighlightedText;
        int mRowHeight = 20;
        float mScale = 1.0f;   // the browser's drawing scale: the rows' margin grows with it
        bool mDeleteRequested = false;
    };
    struct MenuEntry
    {
        int mId = 0;
        std::string mText;   // "-" a separator, "#<name>" a section header
        bool mEnabled = true;
        bool mTicked = false;
        bool mDeletable = false;
    };

    static LocalPresetComboboxBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                              SShared& ioShared);
    explicit LocalPresetComboboxBrowser(const std::string& inName);
    ~LocalPresetComboboxBrowser() override;

    void ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    void UpdateAfterChildrenLoading() override;
    // CException without a linked manager, or without the view's "TextInputPopup" and "MessagePopup".
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    void OnPresetNameChanged(uint64_t inTarget, const std::string& inName) override;

    // The menu's entries as a press would show them now (the lists read again).
    std::vector<MenuEntry> BuildMenuEntries();
    // The row of a preset entry as the menu shows it.
    static std::unique_ptr<juce::PopupMenu::CustomComponent> MakePresetRow(const MenuEntry& inEntry,
                                                                           std::shared_ptr<MenuSettings> inSettings);
    std::shared_ptr<MenuSettings> MakeMenuSettings() const;
    // Acts on an item id of those entries (0: dismissed); inDelete: the row's delete mark was pressed.
    void ApplyChoice(int inItemId, bool inDelete);
    bool SavePreset(const std::string& inName, bool inRefuseExisting);
    bool DeletePendingPreset();
    void ShowError();
    void UpdateDisplay(bool inKeep);
    void ShowName(const std::string& inText);

    int32_t GetSelectedIndex() const { return mSelectedIndex; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    uint64_t GetTarget() const { return mTarget; }
    bool IsMenuOpen() const { return mMenuOpen; }

protected:
    void PaintMidiOverlay(juce::Graphics&) override {}
    void SetTarget(uint64_t inTarget) { mTarget = inTarget; }
    size_t FactoryCount() const { return mManager->GetFactoryPresets().size(); }
    size_t PresetCount() const { return FactoryCount() + mManager->GetUserPresets().size(); }
    void LoadSelected();

private:
    void OpenSaveAs();

    std::string mCurrentName;
    int32_t mSelectedIndex = -1;
    juce::Colour mHoverTextColour{0x00000000u};
    juce::Colour mHoverBackgroundColour{0x00000000u};
    std::string mHeader;
    bool mShowName = false;
    bool mShowSave = false;
    std::string mNoneText = "None";
    std::string mCustomItem;
    bool mUseGlobal = false;
    uint64_t mTarget = 0;
    ITextInputPopup* mTextInputPopup = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    int32_t mPendingDeletion = -1;
    bool mMenuOpen = false;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mCustomItemSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mGlobalSignal;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser, public DeclarativeUI::IViewControlled
{
public:
    // CException "Local Preset Combo Browser Controlled: parameter must be discrete." for a
    // continuous parameter.
    static LocalPresetComboboxBrowserControlled* Create(const rapidxml::xml_node<char>* inNode,
                                                        const std::string& inName, SShared& ioShared);
    LocalPresetComboboxBrowserControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const std::vector<uint32_t>& inParamIds);
    void ParameterValueChanged(int32_t inParamId) override;
    int32_t mTargetOffset = 0;
};

} // namespace Corvane::JuceCorvaneLib
