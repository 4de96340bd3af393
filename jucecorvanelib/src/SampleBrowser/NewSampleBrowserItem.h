#pragma once
// NewSampleBrowserItem: one row of the sample browser's lists, named by the full path of the file
// or folder it stands for (the default-sample row by the default sample's name). It shows the
// path's last element (without its extension once the list's style says so), glyphs of the icon
// font (a bank, folder or sample logo; in the folder explorer a tree arrow and an entry icon) and
// a remove button that shows only while the mouse is over the row. The button exists for rows
// that may be removed (no factory content outside the sound-design mode, never in the folder
// explorer); a row whose list set no container ignores it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SampleItemStyle;

class NewSampleBrowserItem : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public DeclarativeUI::MouseEnterGroup
{
public:
    // Told when the user presses a row's remove button.
    class Container
    {
    public:
        virtual ~Container() = default;
        virtual void onItemRemoved(NewSampleBrowserItem* inItem) = 0;
    };

    // Glyphs of the icon font.
    static constexpr juce::juce_wchar kRemoveGlyph = 0xEA0A, kFactoryBankGlyph = 0xE900, kUserBankGlyph = 0xEA82,
                                      kClosedFolderGlyph = 0xEA48, kOpenFolderGlyph = 0xEA46;

    // inStyle is the owning list's, read while the row lives; inSoundDesignMode lets factory
    // content be removed.
    NewSampleBrowserItem(const std::string& inName, bool inIsFactory, bool inIsBank, const SampleItemStyle& inStyle,
                         bool inIsDefault, bool inIsFolder, bool inTreeItem, bool inSoundDesignMode);
    ~NewSampleBrowserItem() override;

    void UpdateLayout() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

    // The row's text, its logo and its entry icon in the colour; the remove button in it too, its
    // resting state a little transparent.
    void SetItemColour(juce::Colour inColour);
    // The tree arrow of a folder row shows it open or closed.
    void SetExpandedGlyph(bool inExpanded);

    DeclarativeUI::SmartComponent* GetRemoveButton() const { return mRemoveButton; }
    DeclarativeUI::SmartComponent* GetLogo() const { return mLogo; }
    DeclarativeUI::SmartComponent* GetExplorerIcon() const { return mExplorerIcon; }
    DeclarativeUI::SmartComponent* GetFolderIcon() const { return mFolderIcon; }

    bool mIsFactory = false;
    bool mIsDefault = false;
    bool mIsFolder = false;
    bool mCollapseRequested = false;
    bool mExpandRequested = false;
    bool mExpanded = false;
    uint64_t mDepth = 0;
    Container* mContainer = nullptr;

protected:
    DeclarativeUI::SmartComponent* AddGlyph(const std::string& inSuffix, juce::juce_wchar inGlyph,
                                            const std::string& inText);
    static void SetGlyphSize(DeclarativeUI::SmartComponent* ioGlyph, float inPixels);

    DeclarativeUI::SmartComponent* mFolderIcon = nullptr;
    DeclarativeUI::SmartComponent* mRemoveButton = nullptr;
    DeclarativeUI::SmartComponent* mLogo = nullptr;
    DeclarativeUI::SmartComponent* mExplorerIcon = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
