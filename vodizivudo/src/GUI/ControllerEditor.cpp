/*
 * Owns one GUI, a root component and its builders, and shares it among the views the host opens.
 * mPlugView is the view that holds the live root; when another view takes over, the former one
 * switches to a picture. CreateView builds the GUI on first use and later reuses it, while
 * RebuildEditor replaces it under the open views. Teardown keeps one order throughout: views
 * detach, the root goes, then the builders. mViews holds plain pointers, so OnViewDestroyed has to
 * remove a view before it is gone.
 */
#include "vodizivudo/src/GUI/ControllerEditor.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "vodizivudo/src/GUI/EditorCallScope.h"
#include "vodizivudo/src/GUI/EditorUndoKeys.h"
#include "vodizivudo/src/GUI/FreeMemory.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/actions/ISamplesManager.h"
#include "vodizivudo/src/VST3/GuiToolkitLifetime.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include "vodizivudo/src/VST3/sdk/juce/WindowManagerAtoms.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

ControllerEditor::ControllerEditor(BaseController& inController) : mController(inController)
{
    // The widget editor previews widgets with the plug-in's own builders.
    if (JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager())
        presets->SetUIBuilderSources(
            [this]() -> JuceCorvaneLib::UIBuilder* { return mBuilders[0].get(); },
            [this](int32_t inSlot, JuceCorvaneLib::DeclarativeUI::SmartComponent* inRoot) -> JuceCorvaneLib::UIBuilder* {
                // The callback's type is a raw pointer, so ownership of the new builder passes to
                // the caller; it is not kept in mBuilders.
                return MakeUIBuilder(uint32_t(inSlot), inRoot).release();
            });
}

ControllerEditor::~ControllerEditor()
{
    // Both callbacks capture this, so they are withdrawn before anything they reach is destroyed.
    if (JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager())
        presets->SetUIBuilderSources({}, {});
    ReleaseGui();
}

// Replaces the root with an empty one and leaves all builders null, so CreateUIBuilder has to
// follow before GetUIBuilder can succeed. The views are detached first because they would
// otherwise keep pointing at the destroyed root.
void ControllerEditor::CreateViewComponent()
{
    for (VuvorBaseView* view : mViews)
        view->DetachRoot();
    // The widgets of the old root let go of their parameters before its builders go.
    mRoot.reset();
    for (auto& builder : mBuilders)
        builder.reset();
    mRoot = std::make_unique<VuvorViewComp>();
    // Each rendered frame goes into the instance's performance record.
    if (PerformanceManagerImpl* performance = mController.GetPerformanceManager())
        mRoot->SetFrameTimesCallback([performance](const JuceCorvaneLib::ViewComp::FrameTimes& inTimes) {
            Performance::RenderStatistics record;
            record.frameInterval = inTimes.mInterval;
            record.renderFrame = inTimes.mRender;
            record.renderOpenGL = inTimes.mRender;
            record.gpu = inTimes.mGpu;
            performance->PushRenderStatistics(record);
        });
}

std::unique_ptr<VuvorUIBuilder> ControllerEditor::MakeUIBuilder(uint32_t inSlot,
                                                                JuceCorvaneLib::DeclarativeUI::SmartComponent* inRoot)
{
    auto builder = std::make_unique<VuvorUIBuilder>(mController, inRoot, int32_t(inSlot));
    return builder;
}

// Needs the root from CreateViewComponent, as the builder receives a plain pointer to it. An
// out-of-range slot throws, which CreateView turns into a null view.
void ControllerEditor::CreateUIBuilder(uint32_t inSlot)
{
    if (inSlot >= kSlotCount)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(inSlot));
    mBuilders[inSlot] = MakeUIBuilder(inSlot, mRoot.get());
}

VuvorUIBuilder& ControllerEditor::GetUIBuilder(uint32_t inSlot) const
{
    if (inSlot >= kSlotCount || !mBuilders[inSlot])
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(inSlot));
    return *mBuilders[inSlot];
}

// A path set on the controller wins unchecked. Otherwise the name comes from the module's own
// file: "Synth.so" gives "Synth_gui.xml", and a name without a dot is kept whole because substr
// then receives npos. The last return is a path where nothing was found, so BuildUI fails on it
// and LoadGuiXML logs the error.
std::string ControllerEditor::FindGuiFile() const
{
    if (!mController.GetGUIXMLPath().empty())
        return mController.GetGUIXMLPath();
    const std::string name = GetFileNameFromPath(GetDyLibFullPath());
    std::string found;
    const std::string file = name.substr(0, name.rfind('.')) + "_gui.xml";
    if (Resources::GetInstance()->FindFile(file, found, true, false))
        return found;
    // Where the installation holds it: the editor says that file is missing.
    CLOG("description", 4, "[XML] File not found ", file);
    return Resources::GetInstance()->GetResourcesFolder() + file;
}

// Builds the whole GUI anew and hands it to the views already open. A failed build returns false
// but still attaches the root, so that the views have something to show. An exception leaves the
// slot marked as building; CreateView clears that mark in its own failure path.
bool ControllerEditor::LoadGuiXML(int32_t /*inOption*/)
{
    mController.SetSlotGuiBuilding(0, true);
    CreateViewComponent();
    CreateUIBuilder(0);
    VuvorUIBuilder& builder = *mBuilders[0];
    // The sample loaders of the view store their files through slot 0's samples manager.
    builder.GetShared().mSamplesManager =
        dynamic_cast<JuceCorvaneLib::ISamplesManager*>(mController.GetSlotData(0, 0).mSamplesManager);
    // The widgets that read the host: the preset toolbar's menus, the host-specific looks.
    builder.GetShared().mStandalone = mController.GetHostName() == kStandaloneWrapperName;
    builder.GetShared().mHostApplicationCode = mController.GetHostCode();
    const std::string file = FindGuiFile();
    bool built = builder.BuildUI(file, "");
    if (built && !builder.GetResolutions().empty())
    {
        // The largest resolution the display holds; the design size when none is chosen.
        builder.FitResolutionToScreen();
        if (builder.GetCurrentResolution().empty())
            builder.SetResolution(builder.GetResolutions().back().mName);
    }
    if (!built)
    {
        CLOG("gui", 4, "[LoadGuiXML] ", builder.GetLastError());
        // A document that failed before its size was read still gives the message a window.
        if (mRoot->getWidth() <= 0 || mRoot->getHeight() <= 0)
            mRoot->SetSize(kFailedGuiWidth, kFailedGuiHeight);
    }
    else
        RegisterSamplesManagers();
    // On the first build mViews is empty and the view gets the root through its constructor
    // instead; this loop serves a rebuild. Only mPlugView is told to show the live root.
    for (VuvorBaseView* view : mViews)
        view->AttachRoot(mRoot.get(), &builder, view == mPlugView);
    mRoot->EmitGuiLoaded();
    mController.SetSlotGuiBuilding(0, false);
    ReturnFreeMemory();
    return built;
}

void ControllerEditor::SetGuiSize(const std::string& inName)
{
    if (mBuilders[0] && mRoot)
        mBuilders[0]->SetResolution(inName);
}

void ControllerEditor::RegisterSamplesManagers()
{
    JuceCorvaneLib::SampleMissingPopup* popup = mBuilders[0] ? mBuilders[0]->GetSampleMissingPopup() : nullptr;
    if (popup == nullptr)
        return;
    const std::vector<JuceCorvaneLib::ISamplesManager*> managers = mController.GetSlotSamplesManagers();
    for (JuceCorvaneLib::ISamplesManager* manager : managers)
        popup->AddSamplesManager(*manager);
    // A second loop, so that the popup knows every manager before the first one reports.
    for (JuceCorvaneLib::ISamplesManager* manager : managers)
        manager->ReportSampleStatuses();
}

// For a manager that appears after the GUI was built. Without a GUI there is nothing to do, since
// LoadGuiXML collects the slots' managers itself when it builds one.
void ControllerEditor::RegisterSamplesManager(JuceCorvaneLib::ISamplesManager& ioManager)
{
    if (!mRoot || !mBuilders[0])
        return;
    if (JuceCorvaneLib::SampleMissingPopup* popup = mBuilders[0]->GetSampleMissingPopup())
        popup->AddSamplesManager(ioManager);
}

JuceCorvaneLib::UIBuilder* ControllerEditor::GetMainUIBuilder() const
{
    return mRoot ? mBuilders[0].get() : nullptr;
}

JuceCorvaneLib::ViewComp* ControllerEditor::GetRootView() const
{
    return mRoot.get();
}

// Returns a new view for the host, or null when an exception was thrown; no standard or other
// exception leaves the try block towards the host. The GUI is built only if none exists, so a
// second view shares the first one's root.
Steinberg::IPlugView* ControllerEditor::CreateView()
{
    const EditorCallScope scope(mController);
    // Before anything of the GUI can make a window: a failed build shows its message in the view.
    EnsureWindowManagerAtoms();
    try
    {
        const bool loaded = (mRoot && mBuilders[0]) ? true : LoadGuiXML(0);
        // A view beside one the host shows starts with the panel's picture; the panel moves to the
        // view the pointer enters.
        const bool show = mPlugView == nullptr || !mPlugView->isAttached();
        // The view holding the root gives it up here only when it is not attached; an attached one
        // keeps it and the new view starts with show false.
        if (show && mPlugView != nullptr)
            mPlugView->ShowPicture();
        auto* view = new VuvorBaseView(mController, mRoot.get(), mBuilders[0].get(), loaded, show);
        mViews.push_back(view);
        if (show)
            mPlugView = view;
        mController.RunDeferredPopups();
        return view;
    }
    catch (const std::exception& error)
    {
        CLOG("gui", 4, "exception caught when creating view :", error.what());
    }
    catch (...)
    {
        CLOG("gui", 4, "non std exception caught when creating view");
    }
    // Reached only after an exception, which may have left LoadGuiXML before it cleared this flag.
    mController.SetSlotGuiBuilding(0, false);
    CLOG("gui", 4, "gui not loaded");
    return nullptr;
}

void ControllerEditor::OnViewDestroyed(Steinberg::Vst::EditorView* inView)
{
    if (inView == nullptr)
    {
        CLOG("gui", 4, "inView is null");
        return;
    }
    // The view is erased before a successor is sought, so OtherView cannot pick the one being
    // destroyed. The comparison uses base-class pointers and never looks into the view itself.
    mViews.erase(std::remove_if(mViews.begin(), mViews.end(),
                                [inView](VuvorBaseView* inKept) {
                                    return static_cast<Steinberg::Vst::EditorView*>(inKept) == inView;
                                }),
                 mViews.end());
    if (static_cast<Steinberg::Vst::EditorView*>(mPlugView) == inView)
    {
        // Cleared before ShowRootIn, which would otherwise call ShowPicture on the view being
        // destroyed.
        mPlugView = nullptr;
        if (VuvorBaseView* other = OtherView(nullptr))
            ShowRootIn(other);
    }
    // The toolkit's rasterised glyphs (about 0.4 MB, shared by the process's views) are made again
    // as a view paints them.
    juce::RenderingHelpers::SoftwareRendererSavedState::clearGlyphCache();
    ReturnFreeMemory();
}

// Returns 1 when the new GUI was built, and 0 when the build failed or no view holds the root.
// Open views stay as they are and receive the new root in LoadGuiXML.
int32_t ControllerEditor::RebuildEditor()
{
    if (mPlugView == nullptr)
        return 0;
    const EditorCallScope scope(mController);
    return LoadGuiXML(0) ? 1 : 0;
}

void ControllerEditor::ReleaseGui()
{
    for (VuvorBaseView* view : mViews)
        view->DetachRoot();
    mRoot.reset();
    for (auto& builder : mBuilders)
        builder.reset();
    // The store forgets the GUI's panel, so that the next GUI's panel attaches itself.
    if (JuceCorvaneLib::SoundStoreController* store = JuceCorvaneLib::SoundStoreController::Of(mController.GetPresetManager()))
        store->ReleasePanelGui();
}

// Unlike ReleaseGui, this also ends the link to the views. Clearing mViews means the destructor's
// later ReleaseGui finds no view to detach, so views that the host has freed meanwhile are not
// touched.
void ControllerEditor::ReleaseEditor()
{
    const EditorCallScope scope(mController);
    ReleaseGui();
    // A view the host still holds shows nothing from now on and no longer reaches this editor: it
    // lets go of its window and of the toolkit now, while the toolkit still runs (a host may
    // release it only after unloading the module).
    for (VuvorBaseView* view : mViews)
        view->LetGoOfToolkit();
    mPlugView = nullptr;
    mViews.clear();
}

// Moves the root to another view. Nothing happens for a view not in mViews, for the one that
// already holds the root, or without a GUI. The old holder changes to its picture before the new
// one takes the root, as there is only one root to show.
void ControllerEditor::ShowRootIn(Steinberg::Vst::EditorView* inView)
{
    const auto found = std::find_if(mViews.begin(), mViews.end(), [inView](VuvorBaseView* inKept) {
        return static_cast<Steinberg::Vst::EditorView*>(inKept) == inView;
    });
    if (found == mViews.end() || *found == mPlugView || !mRoot)
        return;
    const EditorCallScope scope(mController);
    if (mPlugView != nullptr)
        mPlugView->ShowPicture();
    mPlugView = *found;
    mPlugView->ShowRoot();
}

// The removed view stays in mViews, since the host may attach it again. With no other view to take
// the root, mPlugView is left unchanged and still holds it.
void ControllerEditor::OnViewRemoved(Steinberg::Vst::EditorView* inView)
{
    if (static_cast<Steinberg::Vst::EditorView*>(mPlugView) != inView)
        return;
    if (VuvorBaseView* other = OtherView(mPlugView))
        ShowRootIn(other);
}

// Picks the first attached view, or the first of all when none is attached. With A unattached and
// B and C attached, A is taken first, B replaces it, and C does not replace B. Null means that no
// view but inExcept exists.
VuvorBaseView* ControllerEditor::OtherView(const VuvorBaseView* inExcept) const
{
    VuvorBaseView* other = nullptr;
    for (VuvorBaseView* view : mViews)
        if (view != inExcept && (other == nullptr || (view->isAttached() && !other->isAttached())))
            other = view;
    return other;
}

bool ControllerEditor::RootHasKeyboardFocus() const
{
    // The argument true also counts focus on a child of the root, such as a text field.
    return mRoot != nullptr && (mRoot->hasKeyboardFocus(true));
}

void ControllerEditor::GrabRootKeyboardFocus()
{
    // JUCE expects a component to be on screen when it grabs the focus, so a hidden root is
    // skipped.
    if (mRoot != nullptr && mRoot->isShowing())
        mRoot->grabKeyboardFocus();
}

namespace
{
// An entry with id 0 becomes a submenu, built by recursion; JUCE keeps 0 for a menu closed without
// a choice, so it cannot be an item's id. An id 0 entry with no children gives an empty submenu.
juce::PopupMenu MenuOf(const std::vector<MenuEntry>& inEntries)
{
    juce::PopupMenu menu;
    for (const MenuEntry& entry : inEntries)
        if (entry.mId == 0)
            menu.addSubMenu(Corvane::JuceCorvaneLib::ToJuceString(entry.mText), MenuOf(entry.mSubMenu));
        else
            menu.addItem(entry.mId, Corvane::JuceCorvaneLib::ToJuceString(entry.mText));
    return menu;
}
} // namespace

void ControllerEditor::ShowMenuAtMouse(const std::vector<MenuEntry>& inEntries)
{
    if (mRoot == nullptr || !mRoot->isShowing())
        return;
    // Returns at once instead of blocking the message thread until the menu closes.
    MenuOf(inEntries).showMenuAsync(juce::PopupMenu::Options().withMousePosition());
}

namespace
{
void ReleaseToolkitServices()
{
    JuceCorvaneLib::ALookAndFeel::DestroySingleton();
    JuceCorvaneLib::CorvaneImageManager::DestroySingleton();
}
} // namespace

// Has to run before a controller asks the factory for its editor. It also registers the release of
// the shared singletons, which outlive any single editor and are therefore not destroyed in
// ReleaseGui.
void InstallControllerEditor()
{
    GetControllerServiceFactories().mEditor = [](BaseController& inController) -> std::unique_ptr<IControllerEditor> {
        return std::make_unique<ControllerEditor>(inController);
    };
    SetGuiToolkitRelease(&ReleaseToolkitServices);
}

} // namespace Corvane::VodizivUdo
