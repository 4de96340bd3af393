/*
 * Keeps one widget's XML and a list of style texts as working state, mirrors them into two code
 * editors and rebuilds a preview from them. ShowComponent fills that state from the GUI files
 * through Find and CollectStyles, while SetTemplate takes ready-made texts; both end in
 * RefreshEditors and a preview build. Return copies the editors back into the state, and Save
 * writes from the editors to disk. InitComponents has to run first, because the other methods use
 * the components it looks up without null checks.
 */
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"

#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/debug/WidgetPreviewBuilder.h"
#include "jucecorvanelib/src/debug/WidgetXmlLookup.h"
#include "jucecorvanelib/src/widgets/CodeBox.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib::Debug
{

// The code boxes belong to the view, so the panel unregisters from their editors to avoid leaving
// them a dangling listener. The pointers are still null if InitComponents never ran or threw
// before finding them.
WidgetEditorAdvancedPanel::~WidgetEditorAdvancedPanel()
{
    if (mComponentEditor != nullptr)
        mComponentEditor->GetEditor().removeListener(this);
    if (mStyleEditor != nullptr)
        mStyleEditor->GetEditor().removeListener(this);
    mPreview.reset();
}

// A missing component or one of the wrong class throws. The lookups come before the listener
// registrations, so such a failure leaves nothing registered; Clear and ClearPreview come last
// because they touch the components found here.
void WidgetEditorAdvancedPanel::InitComponents(SShared& ioShared)
{
    WidgetEditorPanel::InitComponents(ioShared);
    mPreviewer = GetComponent("widget-previewer");
    mPreview = std::make_unique<WidgetPreviewBuilder>(mPresetManager, mPreviewer);
    mComponentEditor = GetComponentAs<CodeBox>("component-editor");
    mComponentFileLabel = GetComponent("component-editor-filename");
    mSaveComponentButton = GetComponentAs<Button>("component-editor-save");
    mStyleEditor = GetComponentAs<CodeBox>("style-editor");
    mStyleCountBadge = GetComponent("style-editor-button-notifications");
    mStyleFileLabel = GetComponent("style-editor-filename");
    mPreviousStyleButton = GetComponentAs<Button>("style-editor-previous");
    mNextStyleButton = GetComponentAs<Button>("style-editor-next");
    mSaveStyleButton = GetComponentAs<Button>("style-editor-save");
    mEraseAllButton = GetComponentAs<Button>("erase-all-button");
    mPreviewer->GetDrawable().SetTextColour(juce::Colour(0xFFD3D3D3u));
    mComponentEditor->GetEditor().addListener(this);
    mSaveComponentButton->AddListener(this);
    mStyleEditor->GetEditor().addListener(this);
    mPreviousStyleButton->AddListener(this);
    mNextStyleButton->AddListener(this);
    mSaveStyleButton->AddListener(this);
    mEraseAllButton->AddListener(this);
    Clear();
    ClearPreview();
}

void WidgetEditorAdvancedPanel::ClearPreview()
{
    mPreviewer->DeleteAllNamedChildren();
    mPreviewer->SetText("No widget to show");
    mPreviewer->repaint();
}

// Resets the texts, the style lists and the style index, and hides the controls that
// RefreshEditors shows again when there is something to act on. The preview is separate: callers
// that want it emptied also call ClearPreview.
void WidgetEditorAdvancedPanel::Clear()
{
    mComponentEditor->SetTextBoxText("");
    mStyleEditor->SetTextBoxText("");
    mComponentFileLabel->SetText("");
    mStyleFileLabel->SetText("");
    for (DeclarativeUI::SmartComponent* hidden :
         std::initializer_list<DeclarativeUI::SmartComponent*>{mStyleCountBadge, mPreviousStyleButton, mNextStyleButton,
                                                               mSaveComponentButton, mSaveStyleButton, mEraseAllButton})
        hidden->setVisible(false);
    mStyleTexts.clear();
    mWidgetXml.clear();
    mStyleFiles.clear();
    mCurrentStyle = 0;
}

// Fills the editors from the state and turns controls on; turning them off is left to Clear. The
// style editor gets the first style, which matches the index of 0 that Clear sets.
void WidgetEditorAdvancedPanel::RefreshEditors()
{
    mComponentEditor->SetColouredText(mWidgetXml);
    if (mSourceKnown)
    {
        mComponentFileLabel->SetText(mSourceFile);
        mSaveComponentButton->setVisible(true);
    }
    if (!mStyleTexts.empty())
    {
        mStyleEditor->SetColouredText(mStyleTexts.front());
        mStyleCountBadge->SetText(std::to_string(mStyleTexts.size()));
        mStyleCountBadge->setVisible(true);
        if (mStyleTexts.size() >= 2)
        {
            mPreviousStyleButton->setVisible(true);
            mNextStyleButton->setVisible(true);
        }
        if (!mStyleFiles.empty())
        {
            mStyleFileLabel->SetText(mStyleFiles.front());
            mSaveStyleButton->setVisible(true);
        }
    }
    mEraseAllButton->setVisible(true);
}

// Looks the widget up by the component's name. If it isn't found, the XML and styles stay empty
// after Clear, and the editors and preview are still refreshed from that empty state.
void WidgetEditorAdvancedPanel::ShowComponent(DeclarativeUI::SmartComponent& inComponent)
{
    Clear();
    ClearPreview();
    const FoundElement found = Find(inComponent.getName().toStdString(), "components");
    mSourceKnown = found.mFound;
    mSourceFile = found.mFile;
    mVariables = found.mVariables;
    if (found.mFound)
    {
        mWidgetXml = found.mText;
        // The styles of the element and of every element below it, in document order.
        const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(found.mText, false);
        // Depth-first walk with an explicit stack. Children are pushed in reverse so that the
        // first one is popped first: for A holding B (with child C) and D, the visits run A, B, C,
        // D. The nodes belong to the document, which must outlive the walk.
        std::vector<const rapidxml::xml_node<char>*> pending{document->first_node()};
        while (!pending.empty())
        {
            const rapidxml::xml_node<char>* node = pending.back();
            pending.pop_back();
            // Covers a document without a root as well as text and comment nodes, which carry no
            // style.
            if (node == nullptr || node->type() != rapidxml::node_element)
                continue;
            CollectStyles(xml_tools::GetPredefinedStyleName(node));
            std::vector<const rapidxml::xml_node<char>*> children;
            for (const auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
                children.push_back(child);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    RefreshEditors();
    mPreview->Build(mWidgetXml, mStyleTexts, mVariables);
    mPanelComponent->repaint();
}

FoundElement WidgetEditorAdvancedPanel::Find(const std::string& inTitle, const std::string& inSection) const
{
    const std::filesystem::path gui = GetPluginGuiFile(mPresetManager);
    UIBuilder* view = mPresetManager != nullptr ? mPresetManager->GetUIBuilder() : nullptr;
    return FindElementInGuiFile(gui.parent_path().string(), gui.filename().string(), inTitle, inSection,
                                view != nullptr ? &view->GetShared() : nullptr);
}

// Follows a chain of styles: a found title such as "red:base" adds that style and makes "base" the
// next lookup. The chain ends at a title without a colon, at an empty or unknown name, or at a
// name already looked up, which stops circular references. The set lasts for one call, so a style
// used by two elements is listed twice.
void WidgetEditorAdvancedPanel::CollectStyles(const std::string& inStyleName)
{
    std::set<std::string> looked;
    std::string name = inStyleName;
    while (!name.empty() && looked.insert(name).second)
    {
        const FoundElement style = Find(name, "predefined-styles");
        if (!style.mFound)
            return;
        // Text and file are appended together, so one index addresses both lists.
        mStyleTexts.push_back(style.mText);
        mStyleFiles.push_back(style.mFile);
        const size_t colon = style.mTitle.find(':');
        if (colon == std::string::npos)
            return;
        name = style.mTitle.substr(colon + 1);
    }
}

void WidgetEditorAdvancedPanel::SetTemplate(const std::string& inWidgetXml, const std::vector<std::string>& inStyles)
{
    mWidgetXml = inWidgetXml;
    mStyleTexts = inStyles;
    RefreshEditors();
    mPreview->Build(mWidgetXml, mStyleTexts, {});
}

// Reads both editors whichever one sent the key, then recolours them and rebuilds the preview.
// Return is what stores an edited style in mStyleTexts; ShowStyle loads from that list and
// replaces whatever is in the editor.
void WidgetEditorAdvancedPanel::textEditorReturnKeyPressed(juce::TextEditor& /*inEditor*/)
{
    if (mCurrentStyle < mStyleTexts.size())
    {
        mStyleTexts[mCurrentStyle] = mStyleEditor->GetEntryText();
        mStyleEditor->SetColouredText(mStyleTexts[mCurrentStyle]);
    }
    mWidgetXml = mComponentEditor->GetEntryText();
    mComponentEditor->SetColouredText(mWidgetXml);
    mPreview->Build(mWidgetXml, mStyleTexts, mVariables);
}

// The index must be below mStyleTexts.size(); the callers check this. The file label has its own
// check because a style may have no file entry.
void WidgetEditorAdvancedPanel::ShowStyle(size_t inIndex)
{
    mCurrentStyle = inIndex;
    mStyleEditor->SetColouredText(mStyleTexts[inIndex]);
    if (inIndex < mStyleFiles.size())
        mStyleFileLabel->SetText(mStyleFiles[inIndex]);
}

void WidgetEditorAdvancedPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                        const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == mEraseAllButton)
    {
        Clear();
        ClearPreview();
        mPanelComponent->repaint();
    }
    else if (inComponent == mPreviousStyleButton)
    {
        if (mCurrentStyle > 0)
            ShowStyle(mCurrentStyle - 1);
    }
    else if (inComponent == mNextStyleButton)
    {
        // Adding one on the left, rather than subtracting from the size, keeps the test correct
        // for an empty list, where size() - 1 would wrap around.
        if (mCurrentStyle + 1 < mStyleTexts.size())
            ShowStyle(mCurrentStyle + 1);
    }
    else if (inComponent == mSaveComponentButton)
        Save(false);
    else if (inComponent == mSaveStyleButton)
        Save(true);
}

// Takes the text straight from the editor, so edits are written even if Return was not pressed.
// Parsing comes before the write: text that doesn't parse or has no root node leaves the file
// untouched.
void WidgetEditorAdvancedPanel::Save(bool inStyle)
{
    if (inStyle && mCurrentStyle >= mStyleFiles.size())
        return;
    const std::string file = inStyle ? mStyleFiles[mCurrentStyle] : mSourceFile;
    if (file.empty())
        return;
    const std::string text = inStyle ? mStyleEditor->GetEntryText() : mComponentEditor->GetEntryText();
    xml_tools::DocumentPtr document;
    try
    {
        document = xml_tools::MakeDocumentFromText(text, false);
    }
    catch (const std::exception&)
    {
        return;
    }
    const rapidxml::xml_node<char>* element = document->first_node();
    if (element == nullptr)
        return;
    // The stored file name is resolved against the folder of the plug-in's GUI file. The element
    // points into the parsed document, so the document must stay alive until this call returns.
    xml_tools::ReplaceNodeInFile((std::filesystem::path(GetPluginGuiFile(mPresetManager)).parent_path() / file).string(),
                                 element);
}

} // namespace Corvane::JuceCorvaneLib::Debug
