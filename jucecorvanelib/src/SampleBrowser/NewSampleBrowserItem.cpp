// The rows of the sample browser's lists: their text and glyphs, the remove button shown on hover
// and the colours a list gives them.
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserItem.h"

#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The row texts are std::string, so the icon font's character is passed on as its UTF-8 bytes.
std::string Utf8Of(juce::juce_wchar inGlyph)
{
    return juce::String::charToString(inGlyph).toStdString();
}

// Reduces a path to its last part: "/kits/Kick.01.wav" gives "Kick.01.wav" with the extension and
// "Kick.01" without, as only the last suffix is cut.
std::string RowText(const std::string& inName, bool inWithExtension)
{
    const std::filesystem::path path(inName);
    const std::string file = path.filename().string();
    if (inWithExtension || file == "." || file == "..")
        return file;
    return path.stem().string();
}
} // namespace

// Decides once which glyph children the row has. A tree row gets an explorer and a folder icon,
// any other row a logo, and both need displayIcon. Pointers to glyphs not created stay null, which
// is why the other methods test them.
NewSampleBrowserItem::NewSampleBrowserItem(const std::string& inName, bool inIsFactory, bool inIsBank,
                                           const SampleItemStyle& inStyle, bool inIsDefault, bool inIsFolder,
                                           bool inTreeItem, bool inSoundDesignMode)
    : SmartComponent(inName), MouseEnterGroup(static_cast<juce::Component&>(*this)), mIsFactory(inIsFactory),
      mIsDefault(inIsDefault), mIsFolder(inIsFolder)
{
    GetDrawable().mText.SetEllipsize(true);
    SetText(RowText(inName, inStyle.showFileExtension));
    // Tree rows get no remove button, and factory rows get one only in the sound-design mode. A
    // user row outside the tree has one in either mode.
    if (!((inIsFactory && !inSoundDesignMode) || inTreeItem))
    {
        mRemoveButton = AddGlyph("_Remove", kRemoveGlyph, {});
        // AddGlyph makes its glyphs ignore the mouse, so the button must be made clickable again
        // or its listener would hear no clicks.
        mRemoveButton->setInterceptsMouseClicks(true, false);
        mRemoveButton->AddListener(this);
        mRemoveButton->setVisible(false);
    }
    // This test comes after the remove button, so a row without icons can still be removed.
    if (!inStyle.displayIcon)
        return;
    if (inTreeItem)
    {
        // A glyph of 0 tells AddGlyph to use the text instead. A file row therefore gets an empty
        // folder icon, while a folder row starts with the closed one.
        mExplorerIcon = AddGlyph("_ExplorerIcon", 0, inIsFolder ? inStyle.folderIcon : inStyle.sampleIcon);
        mFolderIcon = AddGlyph("_FolderIcon", inIsFolder ? kClosedFolderGlyph : 0, {});
        mExplorerIcon->setVisible(true);
        mFolderIcon->setVisible(true);
        return;
    }
    std::string logo = inStyle.sampleIcon;
    // A folder that is a bank takes a built-in glyph by its origin; a plain folder takes the icon
    // of the style.
    if (inIsFolder)
        logo = inIsBank ? Utf8Of(inIsFactory ? kFactoryBankGlyph : kUserBankGlyph) : inStyle.folderIcon;
    mLogo = AddGlyph("_Logo", 0, logo);
    mLogo->setVisible(true);
}

NewSampleBrowserItem::~NewSampleBrowserItem()
{
    // Listening ends before the button is deleted, so its destruction does not call back into a
    // row that is being torn down.
    if (mRemoveButton != nullptr)
        mRemoveButton->RemoveListener(this);
    for (SmartComponent* child : {mRemoveButton, mLogo, mExplorerIcon, mFolderIcon})
        if (child != nullptr)
            DeleteNamedChild(child);
}

// Builds a hidden, mouse-transparent child in the icon font, named after the row's title plus the
// suffix. Callers make it visible themselves.
DeclarativeUI::SmartComponent* NewSampleBrowserItem::AddGlyph(const std::string& inSuffix, juce::juce_wchar inGlyph,
                                                              const std::string& inText)
{
    auto glyph = std::make_unique<SmartComponent>(GetTitle() + inSuffix);
    glyph->SetDrawableContext(GetDrawableContext());
    glyph->GetDrawable().mText.SetFont(ALookAndFeel::GetInstance()->GetIconFont());
    glyph->GetDrawable().mText.SetJustification(juce::Justification::centred);
    glyph->SetText(inGlyph != 0 ? Utf8Of(inGlyph) : inText);
    glyph->setInterceptsMouseClicks(false, false);
    SmartComponent* raw = glyph.get();
    addChildComponent(raw);
    // JUCE's addChildComponent does not take ownership, so the pointer is released to the named
    // children here. The destructor deletes it through DeleteNamedChild, and the returned pointer
    // must not be deleted by the caller.
    AddNamedChild(glyph.release());
    return raw;
}

void NewSampleBrowserItem::SetGlyphSize(SmartComponent* ioGlyph, float inPixels)
{
    if (ioGlyph == nullptr)
        return;
    const auto& own = ioGlyph->GetDrawable().mText.GetOwnFontSize();
    // The glyph's own size is compared without its scale: 12 pixels at scale 2 are compared with
    // 6. An unchanged size is not set again on every layout.
    const float unscaled = inPixels / ioGlyph->GetScale();
    if (!own.has_value() || *own != unscaled)
        ioGlyph->GetDrawable().mText.SetFontSize(inPixels);
}

// Glyphs are squares as high as the row. In a row of 200 by 20 the remove button starts at x 180
// and the logo at 0. A folder's explorer icon starts at 10, overlapping the folder icon at 0. The
// font sizes are 12, and 8 for the folder icon.
void NewSampleBrowserItem::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const int w = getWidth();
    const int h = getHeight();
    if (mRemoveButton != nullptr)
        mRemoveButton->setBounds(w - h, 0, h, h);
    if (mLogo != nullptr)
        mLogo->setBounds(0, 0, h, h);
    if (mExplorerIcon != nullptr)
        mExplorerIcon->setBounds(mIsFolder ? h / 2 : 0, 0, h, h);
    if (mFolderIcon != nullptr)
        mFolderIcon->setBounds(0, 0, h, h);
    for (SmartComponent* glyph : {mRemoveButton, mLogo, mExplorerIcon})
        SetGlyphSize(glyph, 0.6f * float(h));
    SetGlyphSize(mFolderIcon, 0.4f * float(h));
}

void NewSampleBrowserItem::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    // The container call is the last step, so no member of the row is read after the container has
    // acted on the removal.
    if (inComponent == mRemoveButton && mRemoveButton != nullptr && mContainer != nullptr)
        mContainer->onItemRemoved(this);
}

// Handles a button destroyed by other code than this row's destructor. Clearing the pointer makes
// layout, hover, colouring and the destructor skip it.
void NewSampleBrowserItem::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent != mRemoveButton || mRemoveButton == nullptr)
        return;
    mRemoveButton->RemoveListener(this);
    mRemoveButton = nullptr;
}

void NewSampleBrowserItem::OnMouseEnterGroup(const juce::MouseEvent&)
{
    // Rows without a remove button still get the hover state and repaint below.
    if (mRemoveButton != nullptr)
        mRemoveButton->setVisible(true);
    SetHovered(true);
    repaint();
}

void NewSampleBrowserItem::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->setVisible(false);
    SetHovered(false);
    repaint();
}

void NewSampleBrowserItem::SetItemColour(juce::Colour inColour)
{
    GetDrawable().SetTextColour(inColour);
    // The hover drawable gets the same colour, so the row's text does not change colour under the
    // mouse.
    GetHoverDrawable().SetTextColour(inColour);
    for (SmartComponent* glyph : {mLogo, mExplorerIcon})
        if (glyph != nullptr)
            glyph->GetDrawable().SetTextColour(inColour);
    // The resting alpha 0xB2 is 178 of 255, or 0.698. The cast to uint8_t selects the JUCE
    // overload that takes 0 to 255, not the float one that takes 0 to 1.
    if (mRemoveButton != nullptr)
    {
        // The button rests at about 70 % and lights up under the mouse.
        mRemoveButton->GetDrawable().SetTextColour(inColour.withAlpha(uint8_t(0xB2)));
        mRemoveButton->GetHoverDrawable().SetTextColour(inColour);
    }
    repaint();
}

// Call this for folder rows only: the glyph is replaced without a test of mIsFolder, and file rows
// in the tree own a folder icon too. The state is stored even when the row has no icon.
void NewSampleBrowserItem::SetExpandedGlyph(bool inExpanded)
{
    mExpanded = inExpanded;
    if (mFolderIcon != nullptr)
        mFolderIcon->SetText(Utf8Of(inExpanded ? kOpenFolderGlyph : kClosedFolderGlyph));
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
