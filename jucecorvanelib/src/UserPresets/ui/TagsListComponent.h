#pragma once
// The browser's tag list, element "tagslistcomponent" (the browser finds it as "Tags List"): one
// item a tag of the tags controller, with its coloured dot (filled for the current tag). A click
// makes the tag current and the browser shows the presets that carry it; the page's "Liked Sounds
// Button" stands before the first tag for the liked presets. Presets dragged from a preset list
// and dropped on a tag are tagged. In edit mode every tag shows a switch: a click shows or hides
// the tag in the menus. The up and down keys move through the liked button and the tags.
// Attributes (besides the list views' own): "tag-icon-x" (the dot's x), "switch-color".
// Signals "IsEmpty" (int), "SelectTag" (string), "OpenTagsView", "OpenFavoritesView",
// "OpenAllSoundsView", "SetEditButtonText" (string), "HideEditButton"; slots "ExitTagsMode",
// "ToggleEditMode", "ShouldHideEditButton".
// Threads: the message thread.

#include "jucecorvanelib/src/UserPresets/TagsController.h"
#include "jucecorvanelib/src/UserPresets/ui/UserPresetsViewBase.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

class IPresetDragSource;
class PresetBrowserController;

// One tag of the list: its dot, its name and, in edit mode, its menu switch.
class TagDetailComponent : public Button
{
public:
    // Hit anywhere in its bounds, whatever its background.
    explicit TagDetailComponent(const std::string& inName) : Button(inName, true) { mIgnoreAlphaInHitTest = true; }
    void PaintContent(juce::Graphics& g) override;

    std::string mTagName, mDisplayName, mColour;
    bool mShownInMenu = false;
    float mKnobInset = 0.0f;
    bool mCurrent = false;
    int mDotX = 0;
    bool mEditMode = false;
    juce::Colour mSwitchColour{0u};
    juce::Colour mTextColour{0xFFFFFFFFu}, mActiveTextColour{0u}, mHoverTextColour{0u};
    juce::Font mFont{13.0f};
};

class TagsListComponent : public UserPresetsViewBase, public ITagsView
{
public:
    static constexpr const char* kListName = "Tags List";

    // std::runtime_error "The preset Browser Controller hasn't been created yet" without one.
    static TagsListComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared, PresetBrowserController* inController);
    TagsListComponent(const std::string& inName, PresetBrowserController& ioController);
    ~TagsListComponent() override;

    // ---- what the tags controller asks ----
    void RebuildTagItems(bool inRecreate) override;
    void UpdateItemsSelection() override;
    void SetHighlight(int32_t inIndex, bool inHighlighted) override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    bool IsItemSelected(int inIndex) const override;
    void OnItemClicked(int inIndex) override;
    void OnItemRightClicked(const Button* inItem) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* inComponent) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* inComponent, bool inUp) override;

    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

    void OpenPopupRenameTag(const TagDetailComponent& inItem);
    TagsController& GetTagsController() { return mTags; }
    DeclarativeUI::SmartComponent* GetLikedButton() const { return mLikedButton; }
    std::optional<int> GetDragHover() const { return mDragHover; }

    int mTagIconX = 0;
    juce::Colour mSwitchColour{0u};

private:
    void MoveKeyboardTo(int inIndex);
    void ToggleShownInMenu(TagDetailComponent& ioItem);

    PresetBrowserController& mController;
    TagsController& mTags;
    DeclarativeUI::SmartComponent* mLikedButton = nullptr;
    std::optional<int> mControllerHighlight;
    std::optional<int> mDragHover;
    juce::Component* mDragSource = nullptr;

    DeclarativeUI::Signal<void(const std::string&)> mSelectTag;
    DeclarativeUI::Signal<void()> mOpenTagsView;
    DeclarativeUI::Signal<void()> mHideEditButton;
    DeclarativeUI::Signal<void(const std::string&)> mSetEditButtonText;
    DeclarativeUI::Signal<void()> mOpenAllSoundsView;
    DeclarativeUI::Signal<void()> mOpenFavoritesView;
};

} // namespace Corvane::JuceCorvaneLib
