#pragma once
// The base of the widget editor's two panels: it drives one component of the widget editor's
// view (the panel's root) and finds the others by name in that view.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
struct SShared;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetEditor;

class WidgetEditorPanel : public DeclarativeUI::ISmartComponentListener
{
public:
    WidgetEditorPanel(IPresetManager* inPresetManager, DeclarativeUI::SmartComponent* inPanel, WidgetEditor* inOwner);

    virtual void InitComponents(SShared& ioShared);
    // Closes the side panel, then shows or hides the panel's component.
    virtual void Show(bool inShow);

    // The component of that name in the widget editor's view; throws CException
    // "Component "<name>" not found." when it has none.
    DeclarativeUI::SmartComponent* GetComponent(const std::string& inName) const;
    // The same failure for a null pointer (a missing component or one of another class).
    static void CheckComponent(const void* inComponent, const std::string& inName);
    // The component, of that class.
    template <class T>
    T* GetComponentAs(const std::string& inName) const
    {
        T* component = dynamic_cast<T*>(GetComponent(inName));
        CheckComponent(component, inName);
        return component;
    }

    DeclarativeUI::SmartComponent* GetPanelComponent() const { return mPanelComponent; }

protected:
    // The plug-in module's file name without folder and extension: its GUI file is this name
    // followed by "_gui.xml" in the resources folder.
    std::string mBinaryName;
    IPresetManager* mPresetManager;
    DeclarativeUI::SmartComponent* mPanelComponent;
    WidgetEditor* mOwner;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
};

// The plug-in module's file name without folder and extension.
std::string GetBinaryName();
// The plug-in's GUI file: the one its current view was built from, else the module's name
// followed by "_gui.xml" in the resources folder.
std::string GetPluginGuiFile(IPresetManager* inPresetManager);

} // namespace Corvane::JuceCorvaneLib::Debug
