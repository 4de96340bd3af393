#pragma once
// The controller's editor: the root component ("VUVOR_VIEW_COMP") and slot 0's UI builder, kept
// from the first createView to terminate, built from the plug-in's GUI file, and the views the
// host holds. Views come and go; the GUI stays built between them, so reopening the editor is
// quick and shows the same state. With two views of it at once (a host's second window) the panel
// lives in one of them and the other shows its picture until the pointer enters it, or a press
// lands on the picture (the press then goes to the panel), or it is the one left when the other is
// removed. After a build and after a view goes, the heap's free pages go back to the system.
// Terminate releases the view's hold on the root, then the root (its widgets let go of their
// parameters) and the builders.
// InstallControllerEditor makes every controller of the module use it.
// Threads: the message thread (host calls hold the module's loop).

#include "vodizivudo/src/VST3/ControllerServices.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SmartComponent;
}

namespace Corvane::VodizivUdo
{

class BaseController;
class VuvorBaseView;
class VuvorUIBuilder;
class VuvorViewComp;

class ControllerEditor : public IControllerEditor
{
public:
    static constexpr size_t kSlotCount = 3;
    // The size of a GUI whose document failed before it gave one: room for the failure's message.
    static constexpr int kFailedGuiWidth = 800;
    static constexpr int kFailedGuiHeight = 500;

    explicit ControllerEditor(BaseController& inController);
    ~ControllerEditor() override;

    // IControllerEditor
    Steinberg::IPlugView* CreateView() override;
    void OnViewDestroyed(Steinberg::Vst::EditorView* inView) override;
    void ShowRootIn(Steinberg::Vst::EditorView* inView) override;
    void OnViewRemoved(Steinberg::Vst::EditorView* inView) override;
    bool LoadGuiXML(int32_t inOption) override;
    int32_t RebuildEditor() override;

    // IEditorView: RefreshSlotGui.
    void ShowPartEditor(uint32_t inPart) override { RefreshSlotGui(inPart); }
    // Slot 0's builder takes the resolution of that name (nothing while no GUI is built).
    void SetGuiSize(const std::string& inName) override;
    // The preset manager made part 1 or 2 the current one: the part's GUI is built anew when the
    // part's instrument is not the one the slot shows, with the instrument's splash shown
    // meanwhile; the root hears "CurrentSlotEdited", then "SlotLoaded" (and
    // "CurrentGuiBuildInvalid" after a failed build). Another part, a part without instrument
    // or an editor without root: nothing. Throws std::runtime_error without the preset
    // browser's controller (after "CurrentSlotEdited").
    void RefreshSlotGui(uint32_t inPart);
    // Fills "Slot <n> View" with the part's GUI (an adapter "Slot <n> View Comp" built by the
    // slot's new builder), moves its "Toolbar_Specific", "Toolbar_bottom_Specific" and
    // "settingsPanel" into the editor's "Slot <n> Toolbar_Specific", "Slot <n>
    // Toolbar_bottom_Specific" and "Settings Slot <n> Content", colours "Close Instrument View
    // <n>" with the part's "BROWSER_SPEC_COLOR_1" and "_2", re-sends the slot's values and marks
    // the part's GUI visible. The light build of an instrument that another replaces answers true
    // without building; a missing file, view container or failed build answers false.
    bool BuildSlotGui(uint32_t inSlot, const std::string& inInstrument, bool inLight, bool inCaseCheck) override;
    void UnloadSlotGui(uint32_t inSlot, bool inNotify) override;
    void ShowMenuAtMouse(const std::vector<MenuEntry>& inEntries) override;
    void ReleaseEditor() override;
    bool HasRootComponent() const override { return mRoot != nullptr; }
    bool RootHasKeyboardFocus() const override;
    void GrabRootKeyboardFocus() override;
    // Registers the manager with slot 0's missing-sample popup, when the GUI has one.
    void RegisterSamplesManager(JuceCorvaneLib::ISamplesManager& ioManager) override;
    JuceCorvaneLib::UIBuilder* GetMainUIBuilder() const override;
    JuceCorvaneLib::ViewComp* GetRootView() const override;

    // A new root component (the previous one goes).
    void CreateViewComponent();
    // A builder of the slot on that root component (the editor's root for its own builders), for
    // the caller (a product's own builder).
    virtual std::unique_ptr<VuvorUIBuilder> MakeUIBuilder(uint32_t inSlot, JuceCorvaneLib::DeclarativeUI::SmartComponent* inRoot);
    // Installs a new builder of the slot (the previous one goes).
    void CreateUIBuilder(uint32_t inSlot);
    // Throws std::runtime_error "No UI builder available for this slot idx: <slot>".
    VuvorUIBuilder& GetUIBuilder(uint32_t inSlot) const;
    VuvorUIBuilder* GetSlot0UIBuilder() const { return mBuilders[0].get(); }
    VuvorViewComp* GetRoot() const { return mRoot.get(); }
    // The view that shows the panel.
    VuvorBaseView* GetPlugView() const { return mPlugView; }
    // The GUI file: the controller's, else the module's name followed by "_gui.xml".
    virtual std::string FindGuiFile() const;

private:
    // The root and the builders go, the views first letting go of them.
    void ReleaseGui();
    // A view but the one given, one attached to a host window first; null when none.
    VuvorBaseView* OtherView(const VuvorBaseView* inExcept) const;
    // Registers the controller's samples managers with the GUI's missing-sample popup, when it has
    // one, then has each report the status of its samples.
    void RegisterSamplesManagers();
    // The steps of BuildSlotGui once the part's GUI file is found.
    bool BuildSlotGuiInto(uint32_t inSlot, const std::string& inInstrument, const std::string& inPath, bool inLight,
                          bool inCaseCheck);
    // The part's GUI goes: the root's connections to it, the pieces it moved into the editor, its
    // view's GPU resources and content, its builder.
    void ClearSlotGui(uint32_t inSlot);
    // Ends the root's connections to the slots of the builder's components and actions.
    void DisconnectRootFrom(VuvorUIBuilder& ioBuilder);
    // The view's GPU resources, with the root's OpenGL context current (nothing without one or
    // while the root is not showing).
    void ReleaseOpenGLResources(JuceCorvaneLib::DeclarativeUI::SmartComponent& ioView);
    bool MoveSlotToolbars(uint32_t inSlot, VuvorUIBuilder& ioBuilder);
    void ColourSlotToolbar(uint32_t inSlot, VuvorUIBuilder& ioBuilder, JuceCorvaneLib::DeclarativeUI::SmartComponent& ioBar);
    void MoveSlotSettings(uint32_t inSlot, VuvorUIBuilder& ioBuilder);

    BaseController& mController;
    std::unique_ptr<VuvorViewComp> mRoot;
    std::array<std::unique_ptr<VuvorUIBuilder>, kSlotCount> mBuilders;
    VuvorBaseView* mPlugView = nullptr;
    std::vector<VuvorBaseView*> mViews;   // every view the host holds, mPlugView among them
    // Per slot, the instrument (name with version) whose GUI RefreshSlotGui built; empty when none.
    std::array<std::string, kSlotCount> mGuiInstrumentNames;
};

// Makes every controller of this module use a ControllerEditor for its views, and the last
// terminate release the toolkit's shared look-and-feel and image manager.
void InstallControllerEditor();

} // namespace Corvane::VodizivUdo
