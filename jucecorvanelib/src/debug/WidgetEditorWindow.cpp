/*
 * Owns a widget editor component and the UI builder that fills it, and shows them as a desktop
 * window. The constructor only creates the two; Build loads the XML into the editor and makes the
 * window visible once that succeeds. A failed build and the close button both just run the close
 * callback, so it has to be set before Build for a failure to reach the owner.
 */
#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"

namespace Corvane::JuceCorvaneLib::Debug
{

WidgetEditorWindow::WidgetEditorWindow(IPresetManager* inPresetManager)
    : juce::DocumentWindow("Widget Editor", juce::Colour::fromString("FF1b1b20"), juce::DocumentWindow::allButtons, true),
      mGuiFilePath(Resources::GetInstance()->GetResourcesFolder() + "/gui_xml/gui-widget-editor-generated.xml"),
      mPresetManager(inPresetManager)
{
    setAlwaysOnTop(false);
    mWidgetEditor = std::make_unique<WidgetEditor>(*this, mPresetManager);
    mUIBuilder = std::make_unique<BasicUIBuilder>(mWidgetEditor.get(), 0);
}

WidgetEditorWindow::~WidgetEditorWindow()
{
    // The window holds the editor as content it does not own, so it is detached before the editor
    // is destroyed.
    clearContentComponent();
    mWidgetEditor.reset();
    mUIBuilder.reset();
}

bool WidgetEditorWindow::Build()
{
    if (!mUIBuilder->BuildUIFromXML(mGuiFilePath, nullptr))
    {
        CLOG_ERROR("gui", "Build ui failed for file ", mGuiFilePath, ": ", mUIBuilder->GetLastError());
        // The callback may delete this window, so no member is read after it.
        if (mOnClose)
            mOnClose();
        return false;
    }
    setVisible(true);
    // The window takes its size from the content here, so the editor must already have been built.
    setContentNonOwned(mWidgetEditor.get(), true);
    mWidgetEditor->setBounds(0, 0, getWidth(), getHeight());
    centreWithSize(getWidth(), getHeight());
    return true;
}

void WidgetEditorWindow::closeButtonPressed()
{
    if (mOnClose)
        mOnClose();
}

void WidgetEditorWindow::ShowComponent(DeclarativeUI::SmartComponent& inComponent)
{
    if (mWidgetEditor != nullptr && mWidgetEditor->GetAdvancedPanel() != nullptr)
        mWidgetEditor->GetAdvancedPanel()->ShowComponent(inComponent);
}

} // namespace Corvane::JuceCorvaneLib::Debug
