#pragma once
// The widget editor's browsing side: the templates of "gui_xml/widgetEditorTemplatesGenerated"
// (one folder per category, one XML file per template: the widget, then ">," and the styles it
// uses) as a grid of tiles with live thumbnails, eight to a page. The first level shows a tile
// per category; a category's tile shows its templates, a template's tile opens it in the advanced
// panel.
// Threads: the message thread.

#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetPreviewBuilder;
class WidgetTemplateComponent;

struct WidgetTemplate
{
    std::string mName;
    std::string mWidgetXml;
    std::vector<std::string> mStyleTexts;
    uint64_t mCategoryIndex = 0;
    std::unique_ptr<WidgetTemplateComponent> mTile;
};

// The category entries first, then the templates of each category folder in turn; mCounts[0] is
// the number of categories and mCounts[c + 1] that of folder c's templates.
struct WidgetTemplateCatalog
{
    std::vector<WidgetTemplate> mTemplates;
    std::vector<int32_t> mCounts{0};
};

// Cuts a template file's text at every ">,": the widget, then its styles.
std::vector<std::string> SplitTemplateText(const std::string& inText);
// Reads the catalogue from the folder (no tiles).
std::unique_ptr<WidgetTemplateCatalog> ReadTemplateCatalog(const std::string& inFolder);

class WidgetTemplateComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    WidgetTemplateComponent(IPresetManager* inPresetManager, WidgetTemplate& inTemplate);
    ~WidgetTemplateComponent() override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    // Builds the thumbnail and lays the title and the preview out over the tile.
    void Refresh();

    WidgetTemplate& GetTemplate() const { return mTemplate; }
    DeclarativeUI::SmartComponent& GetPreviewArea() const { return *mPreviewArea; }

private:
    void SetColours(juce::Colour inBackground, juce::Colour inBorder);

    const juce::Colour mBackgroundColour{0x553C3A45u};
    const juce::Colour mBorderColour{0x33CCCCCCu};
    WidgetTemplate& mTemplate;
    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPreviewArea;
    std::unique_ptr<WidgetPreviewBuilder> mPreview;
};

class WidgetEditorCatalogPanel : public WidgetEditorPanel
{
public:
    using WidgetEditorPanel::WidgetEditorPanel;
    ~WidgetEditorCatalogPanel() override;

    void InitComponents(SShared& ioShared) override;
    void Show(bool inShow) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    size_t GetLevel() const { return mCurrentLevel; }
    size_t GetPage() const { return mPage; }
    size_t GetPageCount() const { return mPageCount; }
    const WidgetTemplateCatalog* GetCatalog() const { return mCatalog.get(); }

private:
    void BuildCatalog();
    void Refresh();
    void DetachTiles();

    size_t mCurrentLevel = 0;
    size_t mPage = 0;
    size_t mPageCount = 0;
    size_t mColumns = 4;
    size_t mTilesPerPage = 8;
    size_t mTileSpacing = 20;
    size_t mItemCount = 0;
    std::unique_ptr<WidgetTemplateCatalog> mCatalog;
    DeclarativeUI::SmartComponent* mTemplatesContainer = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mBackButton = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Debug
