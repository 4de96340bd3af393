/*
 * Loads widget templates from folders of XML files, gives each a tile and pages the tiles through
 * a grid. The entries lie in one flat vector, and Refresh sums the section sizes in mCounts to
 * find the slice for the current level and page. Clicks move the level or page and end in Refresh,
 * except that a template's tile hands its texts to the advanced panel. Catalogue entries own the
 * tiles while the view's container is their parent, so they are detached before the catalogue is
 * replaced or destroyed.
 */
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/SortedFolderEntries.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetPreviewBuilder.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace fs = std::filesystem;

// For "<A/>,<B/>" the cut is found at index 3, giving "<A/>", and the search resumes at the next
// '<', giving "<B/>". Empty text gives no pieces, and a trailing ">," adds no empty one. The pair
// separates pieces wherever it occurs, so it must not appear inside a widget or style.
std::vector<std::string> SplitTemplateText(const std::string& inText)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < inText.size())
    {
        const size_t cut = inText.find(">,", start);
        if (cut == std::string::npos)
        {
            pieces.push_back(inText.substr(start));
            break;
        }
        // The length keeps the '>' and drops the comma; anything between the comma and the next
        // '<' is skipped below.
        pieces.push_back(inText.substr(start, cut + 1 - start));
        start = inText.find('<', cut + 2);
        if (start == std::string::npos)
            break;
    }
    return pieces;
}

// Returns a catalogue even when the folder can't be read: it then has no entries and a single
// count of 0, which Refresh shows as an empty level.
std::unique_ptr<WidgetTemplateCatalog> ReadTemplateCatalog(const std::string& inFolder)
{
    auto catalog = std::make_unique<WidgetTemplateCatalog>();
    std::error_code error;
    const auto folders = SortedFolderEntries<fs::directory_iterator>(inFolder, error);
    if (error)
    {
        CLOG("gui", 3, "Widget templates not found in ", inFolder, ": ", error.message());
        return catalog;
    }
    size_t category = 0;
    for (const fs::directory_entry& folder : folders)
    {
        if (!folder.is_directory(error))
            continue;
        const std::string name = folder.path().filename().string();
        // Added even if the folder turns out to hold no usable template, so that mCounts[category
        // + 1] keeps matching the folder's number.
        catalog->mCounts.push_back(0);
        // Directory iteration has no guaranteed order; the set sorts the names so the tiles come
        // out in a stable order.
        std::set<std::string> files;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), error))
            if (file.is_regular_file(error) && file.path().extension() == ".xml")
                files.insert(file.path().filename().string());
        for (const std::string& file : files)
        {
            std::vector<std::string> pieces = SplitTemplateText(xml_tools::ReadFileToString((folder.path() / file).string()));
            if (pieces.empty() || pieces.front().empty())
                continue;
            const std::string widget = pieces.front();
            pieces.erase(pieces.begin());
            auto& counts = catalog->mCounts;
            auto& templates = catalog->mTemplates;
            // The first usable template also lends its widget and styles to the category's tile.
            // That entry goes behind the earlier categories and pushes the templates back by one;
            // a folder without usable templates gets no category tile.
            if (counts[category + 1] == 0)
            {
                WidgetTemplate entry{name, widget, pieces, category, nullptr};
                templates.insert(templates.begin() + counts[0], std::move(entry));
                ++counts[0];
            }
            // Sums the categories and the templates up to and including this folder. With counts
            // of 2, 3 and 1 in the second folder, the new template goes to index 6, behind the one
            // already there, and its count becomes 2.
            int32_t at = 0;
            for (size_t i = 0; i <= category + 1; ++i)
                at += counts[i];
            // The extension test above guarantees the four characters ".xml" cut off here. The
            // category index stays 0 because it is read from category entries alone.
            templates.insert(templates.begin() + at, WidgetTemplate{file.substr(0, file.size() - 4), widget, pieces, 0, nullptr});
            ++counts[category + 1];
        }
        ++category;
    }
    return catalog;
}

// Keeps a reference to the catalogue entry, so the entry must not move while the tile exists. The
// tile listens to itself to get its own mouse enter and exit calls.
WidgetTemplateComponent::WidgetTemplateComponent(IPresetManager* inPresetManager, WidgetTemplate& inTemplate)
    : SmartComponent("Widget Template Component"), ISmartComponentListener("Widget Template Component Listener"),
      mTemplate(inTemplate), mTitle(std::make_unique<SmartComponent>("Widget Template Title Component")),
      mPreviewArea(std::make_unique<SmartComponent>("Widget Template Preview Component"))
{
    AddListener(this);
    SetColours(mBackgroundColour, mBorderColour);
    mDrawable.SetBorderEnabled(true);
    mDrawable.mBorder.SetThickness(1.5f);
    mDrawable.SetRoundedCorners(15);
    mDrawable.SetRoundedCornersSize(2.0f);
    addAndMakeVisible(*mPreviewArea);
    addAndMakeVisible(*mTitle);
    // The preview and the title cover parts of the tile; letting the mouse through them leaves
    // clicks and hovering to the tile itself.
    mPreviewArea->setInterceptsMouseClicks(false, false);
    mPreview = std::make_unique<WidgetPreviewBuilder>(inPresetManager, mPreviewArea.get());
    mTitle->GetDrawable().SetTextColour(juce::Colour(0xFFAAAAAAu));
    mTitle->GetDrawable().mText.SetFontSize(16.0f);
    mTitle->setInterceptsMouseClicks(false, false);
}

// The preview builder was given a raw pointer to the preview area, so it goes first.
WidgetTemplateComponent::~WidgetTemplateComponent()
{
    mPreview.reset();
    mPreviewArea.reset();
    mTitle.reset();
}

void WidgetTemplateComponent::SetColours(juce::Colour inBackground, juce::Colour inBorder)
{
    mDrawable.SetBackgroundColour(inBackground);
    mDrawable.mBorder.SetColour(inBorder);
    repaint();
}

void WidgetTemplateComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    // Moves each channel towards white by shrinking its distance from 255 to about five sevenths:
    // 60 is 195 away, which becomes 139, giving 116. Alpha is kept.
    const auto lighter = [](juce::Colour inColour) {
        const auto channel = [](juce::uint8 c) { return juce::uint8(255 - int(float(255 - c) * 0.71428573f)); };
        return juce::Colour(channel(inColour.getRed()), channel(inColour.getGreen()), channel(inColour.getBlue()),
                            inColour.getAlpha());
    };
    SetColours(lighter(mBackgroundColour), lighter(mBorderColour));
}

void WidgetTemplateComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    SetColours(mBackgroundColour, mBorderColour);
}

// Needs the tile's final bounds, since the preview area and the title are laid out from its size.
// The 120-wide title is centred: a tile 180 wide puts it at x = 30.
void WidgetTemplateComponent::Refresh()
{
    // The thumbnail is centred in the area it is built in: the area first.
    mPreviewArea->setBounds(getLocalBounds());
    mPreview->Build(mTemplate.mWidgetXml, mTemplate.mStyleTexts, {});
    juce::String title(mTemplate.mName);
    mTitle->SetText(title.toUpperCase().toStdString());
    mTitle->setBounds(getWidth() / 2 - 60, 0, 120, 30);
    mTitle->repaint();
    mPreviewArea->repaint();
    repaint();
}

// Runs before the catalogue member destroys the tiles. The container is reached through a raw
// pointer, so it must still exist here.
WidgetEditorCatalogPanel::~WidgetEditorCatalogPanel()
{
    DetachTiles();
}

void WidgetEditorCatalogPanel::InitComponents(SShared& ioShared)
{
    WidgetEditorPanel::InitComponents(ioShared);
    mPreviousButton = GetComponentAs<Button>("catalog-templates-previous-button");
    mNextButton = GetComponentAs<Button>("catalog-templates-next-button");
    mBackButton = GetComponentAs<Button>("catalog-templates-back-button");
    mPreviousButton->AddListener(this);
    mNextButton->AddListener(this);
    mBackButton->AddListener(this);
}

// A non-null container marks the catalogue as built, so reading the folder is put off until the
// panel is first shown; later calls just lay the tiles out again.
void WidgetEditorCatalogPanel::Show(bool inShow)
{
    WidgetEditorPanel::Show(inShow);
    if (!inShow)
        return;
    if (mTemplatesContainer != nullptr)
        Refresh();
    else
        BuildCatalog();
}

void WidgetEditorCatalogPanel::DetachTiles()
{
    if (mCatalog == nullptr || mTemplatesContainer == nullptr)
        return;
    for (WidgetTemplate& entry : mCatalog->mTemplates)
        if (entry.mTile != nullptr)
            mTemplatesContainer->removeChildComponent(entry.mTile.get());
}

void WidgetEditorCatalogPanel::BuildCatalog()
{
    DetachTiles();
    mCatalog = ReadTemplateCatalog(Resources::GetInstance()->GetResourcesFolder() +
                                   "/gui_xml/widgetEditorTemplatesGenerated/");
    mTemplatesContainer = mPanelComponent->FindChild("catalog-templates", true);
    CheckComponent(mTemplatesContainer, "catalog-templates");
    // Tiles are created once the entries are in their final places, because each tile refers to
    // its entry and later insertions would move it.
    for (WidgetTemplate& entry : mCatalog->mTemplates)
    {
        entry.mTile = std::make_unique<WidgetTemplateComponent>(mPresetManager, entry);
        entry.mTile->AddListener(this);
    }
    mCurrentLevel = 0;
    Refresh();
}

// Level 0 is the categories and level c + 1 the templates of folder c. The page count rounds up:
// 10 items at eight to a page make 2 pages.
void WidgetEditorCatalogPanel::Refresh()
{
    const std::vector<int32_t>& counts = mCatalog->mCounts;
    const size_t n = mCurrentLevel < counts.size() ? size_t(counts[mCurrentLevel]) : 0;
    mItemCount = n;
    mPageCount = (n + mTilesPerPage - 1) / mTilesPerPage;
    // Up to four tiles share the width, so fewer items get larger tiles: in 800 pixels, ten items
    // give 800 / 4 - 20 = 180 and two give 380. An empty level skips the division by zero.
    const int size =
        n == 0 ? 0 : mTemplatesContainer->getWidth() / int(std::min(n, mColumns)) - int(mTileSpacing);
    size_t offset = 0;
    for (size_t i = 0; i < mCurrentLevel && i < counts.size(); ++i)
        offset += size_t(counts[i]);
    // With 10 items, the second page starts 8 past the level's offset and ends 10 past it.
    const size_t first = offset + mTilesPerPage * mPage;
    const size_t end = std::min(mPage + 1 == mPageCount ? offset + n : first + mTilesPerPage, offset + n);
    // Goes through the whole catalogue, not just this level, so that tiles left from the previous
    // level or page are removed too.
    for (size_t index = 0; index < mCatalog->mTemplates.size(); ++index)
    {
        WidgetTemplateComponent* tile = mCatalog->mTemplates[index].mTile.get();
        if (tile == nullptr)
            continue;
        tile->setVisible(false);
        mTemplatesContainer->removeChildComponent(tile);
        if (index < first || index >= end)
            continue;
        // Tiles fill rows of the container, the spacing between them.
        const auto place = int(index - first);
        const int step = size + int(mTileSpacing);
        // Bounds come before the tile's Refresh, which sizes its thumbnail from them. At a step of
        // 200, the sixth tile of a page (place 5) lands in column 1, row 1, at (200, 200).
        tile->setBounds(int(place % int(mColumns)) * step, int(place / int(mColumns)) * step, size, size);
        tile->Refresh();
        mTemplatesContainer->addAndMakeVisible(tile);
    }
    mPreviousButton->setVisible(mPage != 0);
    mNextButton->setVisible(mPage + 1 != mPageCount);
    mBackButton->setVisible(mCurrentLevel != 0);
}

void WidgetEditorCatalogPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                       const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == mPreviousButton)
    {
        if (mPage > 0)
            --mPage;
    }
    else if (inComponent == mNextButton)
    {
        if (mPage < mPageCount)
            ++mPage;
    }
    else if (inComponent == mBackButton)
    {
        mCurrentLevel = 0;
        mPage = 0;
        mPageCount = 1;
    }
    else if (auto* tile = dynamic_cast<WidgetTemplateComponent*>(inComponent))
    {
        WidgetTemplate& entry = tile->GetTemplate();
        if (mCurrentLevel == 0)
        {
            // Slot 0 of the counts holds the categories, so folder c is level c + 1. The page
            // restarts at 0 because the new level has its own page count.
            mCurrentLevel = size_t(entry.mCategoryIndex) + 1;
            mPage = 0;
        }
        else if (WidgetEditorAdvancedPanel* advanced = mOwner->GetAdvancedPanel())
        {
            // Returns without a Refresh, as this panel is now closed; Show lays the grid out again
            // when it reopens, on the same level and page.
            advanced->Show(true);
            Show(false);
            advanced->SetTemplate(entry.mWidgetXml, entry.mStyleTexts);
            return;
        }
    }
    Refresh();
}

} // namespace Corvane::JuceCorvaneLib::Debug
