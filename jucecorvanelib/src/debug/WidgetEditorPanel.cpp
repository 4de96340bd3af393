/*
 * Finds the plug-in's GUI file and gives the editor panels shared component lookup and a way to
 * open or close themselves. Lookups go through the owner's window to the editor's own view,
 * whereas the GUI file path comes from the preset manager's view.
 */
#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"

#include "basictools/CException.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"

namespace Corvane::JuceCorvaneLib::Debug
{

std::string GetBinaryName()
{
    return RemoveFileExtension(GetFileNameFromPath(GetDyLibFullPath()));
}

// Falls back to the resources folder if there is no preset manager, no view, or a view with an
// empty path. A module named "Foo" then gives "Foo_gui.xml".
std::string GetPluginGuiFile(IPresetManager* inPresetManager)
{
    if (UIBuilder* view = inPresetManager != nullptr ? inPresetManager->GetUIBuilder() : nullptr)
        if (!view->GetGuiFilePath().empty())
            return view->GetGuiFilePath();
    return Resources::GetInstance()->GetResourcesFolder() + "/" + GetBinaryName() + "_gui.xml";
}

WidgetEditorPanel::WidgetEditorPanel(IPresetManager* inPresetManager, DeclarativeUI::SmartComponent* inPanel,
                                     WidgetEditor* inOwner)
    : ISmartComponentListener("Widget Editor Catalog Listener"), mBinaryName(GetBinaryName()),
      mPresetManager(inPresetManager), mPanelComponent(inPanel), mOwner(inOwner)
{
}

void WidgetEditorPanel::InitComponents(SShared& /*ioShared*/)
{
    mSidePanel = GetComponent("side-panel");
}

// The null check lets this work before InitComponents has found the side panel.
void WidgetEditorPanel::Show(bool inShow)
{
    if (mSidePanel != nullptr)
        mSidePanel->Close();
    if (inShow)
        mPanelComponent->Open();
    else
        mPanelComponent->Close();
}

// The editor window's view must exist, as its builder is used unchecked. A name registered with a
// null component counts as missing, so callers never get null.
DeclarativeUI::SmartComponent* WidgetEditorPanel::GetComponent(const std::string& inName) const
{
    const auto& components = mOwner->GetWindow().GetUIBuilder()->GetShared().mSharedComponents;
    const auto found = components.find(inName);
    if (found == components.end() || found->second == nullptr)
        throw CException("Component \"" + inName + "\" not found.", __FILE__, __LINE__);
    return found->second;
}

void WidgetEditorPanel::CheckComponent(const void* inComponent, const std::string& inName)
{
    if (inComponent == nullptr)
        throw CException("Component \"" + inName + "\" not found.", __FILE__, __LINE__);
}

} // namespace Corvane::JuceCorvaneLib::Debug
