// The GUIs of the instrument parts (slots 1 and 2): each part's instrument GUI file built into the
// editor's container "Slot <n> View", its toolbars and settings panel moved into the places the
// editor keeps for them; a part's GUI is built anew when the preset manager makes the part the
// current one and its instrument changed.

#include "vodizivudo/src/GUI/ControllerEditor.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/BaseViewOpenGLAdapter.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{
// Instruments that others replace: no light GUI is built for them.
bool IsReplacedInstrument(JuceCorvaneLib::InstrumentId inId)
{
    // The set is built once, on the first call. Only light builds ask: with id 3 a light build
    // stops here, while a full build of the same instrument goes ahead.
    static const std::set<JuceCorvaneLib::InstrumentId> kReplaced = {1, 3, 4, 6, 7, 8, 9, 16, 17, 18, 28};
    return kReplaced.count(inId) != 0;
}

// The drawing context of the component's drawables: its own or the nearest ancestor's.
JuceCorvaneLib::CorvaneContext* FindDrawableContext(juce::Component* inComponent)
{
    // The walk starts at the component itself and passes over ancestors that are no SmartComponent
    // or hold no context. Null means nobody up to the top has one; BuildSlotGuiInto then counts
    // the scale as 1 and gives the adapter no context.
    for (juce::Component* c = inComponent; c != nullptr; c = c->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(c); smart != nullptr && smart->GetDrawableContext() != nullptr)
            return smart->GetDrawableContext();
    return nullptr;
}

// Switches the check of the image manager and the fonts together. Switching off also empties their
// caches, so the closing call in BuildSlotGuiInto does that even after a build that ran without
// the check.
void SetCaseChecks(bool inOn)
{
    // The casts give both singletons one common type, without which the braced list could not be
    // deduced.
    for (JuceCorvaneLib::CaseChecker* checker : {static_cast<JuceCorvaneLib::CaseChecker*>(JuceCorvaneLib::CorvaneImageManager::GetInstance()),
                                                 static_cast<JuceCorvaneLib::CaseChecker*>(JuceCorvaneLib::AFont::GetInstance())})
    {
        checker->SetCheckEnabled(inOn);
        if (!inOn)
            checker->ClearCache();
    }
}

// Right of the container, centred vertically: as wide as its named children reach.
void PlaceToolbar(SmartComponent& ioBar, const SmartComponent& inContainer)
{
    // Starting from 0, a bar without named children gets no width; entries without a component are
    // skipped.
    int width = 0;
    for (const SmartComponent::NamedChild& child : ioBar.GetNamedChildren())
        if (child.child != nullptr)
            width = std::max(width, child.child->getRight());
    const int height = ioBar.getHeight();
    // A quarter of the bar's height stays free on the right. With a container of 600 x 40, a bar
    // 32 high and children reaching 200, x is 600 - 200 - 8 = 392 and y is (40 - 32) / 2 = 4. A
    // bar higher than the container starts at 0 and runs over the bottom edge only.
    ioBar.setBounds(inContainer.getWidth() - width - height / 4, std::max(0, (inContainer.getHeight() - height) / 2),
                    width, height);
}

// Moves the bar (a named child of its holder) into the container, as child and named child.
void MoveInto(SmartComponent& ioHolder, SmartComponent& ioBar, SmartComponent& ioContainer)
{
    // Ownership passes from the holder's named children to the container's. When the holder gives
    // nothing back, the bar itself is used. The component stays the same object in both cases, so
    // callers may go on using their pointer to it, as MoveSlotToolbars does to colour the bar.
    std::unique_ptr<SmartComponent> owned = ioHolder.ReleaseNamedChild(ioBar.GetTitle());
    SmartComponent* bar = owned != nullptr ? owned.release() : &ioBar;
    bar->setVisible(true);
    ioContainer.addChildComponent(bar);
    ioContainer.AddNamedChild(bar);
}

uint32_t SlotColour(JuceCorvaneLib::UIBuilder& ioBuilder, const std::string& inName)
{
    // A missing name is added with 0.
    return ioBuilder.GetShared().mColourConstants[inName];
}

JuceCorvaneLib::ATopLevelComponent* PopupLayerOf(const JuceCorvaneLib::UIBuilder& inBuilder)
{
    return inBuilder.GetTopLevelPopupLayer();
}

// The colour goes in through the button's attribute table; a button without that attribute, or
// with no setter for it, stays as it is.
void SetHoverTextColour(JuceCorvaneLib::Button& ioButton, juce::Colour inColour)
{
    const auto* record = ioButton.GetAttributesMap().FindAttribute("text-color-hover");
    if (record != nullptr && record->mSetter)
        record->mSetter(ioButton, JuceCorvaneLib::DeclarativeUI::AttributeValue(inColour));
}
} // namespace

bool ControllerEditor::BuildSlotGui(uint32_t inSlot, const std::string& inName, bool inLight, bool inCaseCheck)
{
    // This test comes before the slot is looked at and before anything is changed, so the GUI the
    // slot already shows stays in place.
    if (inLight && IsReplacedInstrument(JuceCorvaneLib::GetInstrumentIdFromName(inName)))
        return true;
    // Slot 0 is the editor's own GUI. With kSlotCount at 3, only 1 and 2 pass, which also keeps
    // the later uses of the slot as an index into mBuilders in range.
    if (inSlot == 0 || inSlot >= kSlotCount)
        return false;
    // Raised only after the early returns, so that each return above leaves the flag untouched and
    // the call below lowers it again.
    mController.SetSlotGuiBuilding(inSlot, true);
    bool result = false;
    Resources* resources = Resources::GetInstance();
    std::string path;
    if (mRoot != nullptr && resources->FindFile(inName + "_gui.xml", path, true, false))
    {
        // Remembered before the build and registered again after it, whether the build succeeded
        // or not.
        const std::string folder = resources->GetResourcesFolder();
        result = BuildSlotGuiInto(inSlot, inName, path, inLight, inCaseCheck);
        resources->AddNewResourcesPath(folder);
    }
    mController.SetSlotGuiBuilding(inSlot, false);
    return result;
}

// Clears the slot, builds into a fresh adapter, moves the shared pieces into the editor and
// attaches the adapter to the view. A failed build also leaves its adapter and builder in the
// slot, so the caller has to unload them, as RefreshSlotGui does.
bool ControllerEditor::BuildSlotGuiInto(uint32_t inSlot, const std::string& inName, const std::string& inPath,
                                        bool inLight, bool inCaseCheck)
{
    const std::string n = std::to_string(inSlot);
    // Looked up before the slot is cleared: without a view the call fails and the part's previous
    // GUI is kept.
    SmartComponent* view = mRoot->FindChild("Slot " + n + " View", true);
    if (view == nullptr)
    {
        CLOG("gui", CLog::kError, "The GUI file does not contain any instrument View");
        return false;
    }
    ClearSlotGui(inSlot);
    auto adapter = std::make_unique<JuceCorvaneLib::BaseViewOpenGLAdapter>("Slot " + n + " View Comp");
    // Empty without a slot 0 builder; the new GUI then keeps the resolution it was built with.
    const std::string resolution = mBuilders[0] != nullptr ? mBuilders[0]->GetCurrentResolution() : std::string();

    // The slot GUI is laid out at the design scale, drawn with the view's context.
    JuceCorvaneLib::CorvaneContext* context = FindDrawableContext(view);
    // The context belongs to the view or one of its ancestors, so its scale is only borrowed: at
    // 1.5 it is set to 1 for the build and must be back at 1.5 before the editor draws again.
    const float scale = context != nullptr ? context->mScale : 1.0f;
    if (context != nullptr)
    {
        context->mScale = 1.0f;
        adapter->SetDrawableContext(context);
    }
    mBuilders[inSlot] = std::make_unique<VuvorUIBuilder>(mController, adapter.get(), int32_t(inSlot));
    VuvorUIBuilder& builder = *mBuilders[inSlot];
    // Lets the part's GUI reach the editor's root by name. This entry is why DisconnectRootFrom
    // has to leave the root out of the components it treats as the part's.
    builder.GetShared().mSharedComponents["View Component"] = mRoot.get();

    SetCaseChecks(inCaseCheck);
    bool ok = false;
    std::string sidePanel;
    // A light build needs the side panel's file as well; if that is not found, BuildUI is not
    // called and the build counts as failed.
    if (inLight)
        ok = Resources::GetInstance()->FindFile("BuildSidePanel_gui.xml", sidePanel, true, false) &&
             builder.BuildUI(inPath, inName, sidePanel, true);
    else
    {
        if (JuceCorvaneLib::PresetManager* manager = mController.GetPresetManager())
            manager->SendUsageEvent("GUI", "Open Instrument", inName);
        ok = builder.BuildUI(inPath, inName, "", true);
    }
    SetCaseChecks(false);
    if (context != nullptr)
        context->mScale = scale;

    bool result = false;
    if (ok)
    {
        // Set before the view is sized, because the view takes its size from the adapter as it
        // stands after this.
        if (!resolution.empty())
            builder.SetResolution(resolution);
        view->setSize(adapter->getWidth(), adapter->getHeight());
        adapter->setBounds(0, 0, view->getWidth(), view->getHeight());
        result = true;
        // A toolbar problem turns the answer to false, but the remaining steps still run and the
        // GUI is attached all the same.
        if (!inLight)
            result = MoveSlotToolbars(inSlot, builder) && result;
        MoveSlotSettings(inSlot, builder);
        // The part's popups open over the editor's.
        if (JuceCorvaneLib::ATopLevelComponent* layer = PopupLayerOf(builder); layer != nullptr && mBuilders[0] != nullptr)
            layer->SetOuterLayer(PopupLayerOf(*mBuilders[0]));
    }
    else
        CLOG("gui", CLog::kError, "[BuildSlotGui] ", builder.GetLastError());

    // Runs after a failed build too. The adapter needs its own setVisible because
    // addChildComponent does not show a component. The raw pointer is passed first and the
    // ownership released last, since get() would give null after release().
    adapter->setVisible(true);
    view->addChildComponent(adapter.get());
    view->AddNamedChild(adapter.release());
    // The new widgets show the slot's current values.
    mController.SetPresetLoadingFlag(inSlot, 2);
    view->repaint();
    // Light builds are not marked visible. A failed full build is, until the caller's
    // UnloadSlotGui clears the mark.
    if (!inLight)
        mController.SetSlotGuiVisible(inSlot);
    return result;
}

void ControllerEditor::RefreshSlotGui(uint32_t inPart)
{
    JuceCorvaneLib::PresetManager* presets = mController.GetPresetManager();
    if (inPart == 0 || inPart >= kSlotCount || mRoot == nullptr || presets == nullptr)
        return;
    const JuceCorvaneLib::PresetDataId& preset = presets->GetCurrentPreset().mId;
    const int32_t instrument = inPart == 1 ? preset.mInstrumentPart1 : preset.mInstrumentPart2;
    if (instrument == 0)
        return;
    const JuceCorvaneLib::InstrumentId id = JuceCorvaneLib::ToInstrumentId(instrument);
    // The name with its version serves as the key of the GUI shown and as the stem of the file
    // BuildSlotGui looks for; the splash gets the name without it.
    const std::string name = JuceCorvaneLib::GetInstrumentName(id, true);
    // Has to be decided before UnloadSlotGui empties the stored name. If the slot shows A and the
    // build of B fails, the stored name stays empty, so the next refresh for B compares unequal
    // and tries again.
    const bool changed = name != mGuiInstrumentNames[inPart];
    mRoot->EmitSlotEdited(int(inPart));
    if (!presets->HasPresetBrowserController())
        throw std::runtime_error(BaseController::kNoBrowserController);
    bool failed = false;
    if (changed)
    {
        UnloadSlotGui(inPart, true);
        mRoot->ShowSplash(JuceCorvaneLib::GetInstrumentName(id, false));
        // When the controller has no instrument in the slot, nothing is built and this is no
        // failure. The stored name stays empty, so a later refresh builds the GUI.
        if (mController.GetSlotInstrumentId(inPart) != 0)
        {
            if (BuildSlotGui(inPart, name, false, false))
                mGuiInstrumentNames[inPart] = name;
            else
            {
                CLOG_ERROR("gui", "Building gui failed for ", name);
                // Removes the adapter and builder that the failed build left in the slot.
                UnloadSlotGui(inPart, true);
                failed = true;
            }
        }
    }
    // Sent after every outcome, also when the GUI was already the right one; a failure is reported
    // after it, once the splash call is made.
    mRoot->EmitSlotLoaded();
    mRoot->ShowSplash("");
    if (failed)
        mRoot->EmitGuiBuildInvalid();
}

void ControllerEditor::UnloadSlotGui(uint32_t inSlot, bool inNotify)
{
    // Only the parts' GUIs come and go; the instrument's lives with the root.
    if (inSlot == 0 || inSlot >= kSlotCount)
        return;
    // Emptied even without a root, so that a later refresh does not take the slot's GUI for still
    // built.
    mGuiInstrumentNames[inSlot].clear();
    if (mRoot == nullptr)
        return;
    ClearSlotGui(inSlot);
    // Done after ClearSlotGui, when the part's widgets are already gone.
    JuceCorvaneLib::CorvaneImageManager::GetInstance()->ClearCaches();
    mController.ClearSlotGuiVisible(inSlot, inNotify);
}

// The order matters: the popup layer and the root's connections are undone while the components
// still exist, then the components go, and the builder goes last because the earlier steps read
// its lists. The stored instrument name is left to the callers.
void ControllerEditor::ClearSlotGui(uint32_t inSlot)
{
    const std::string n = std::to_string(inSlot);
    // While the builder's components are all there.
    if (mBuilders[inSlot] != nullptr)
        if (JuceCorvaneLib::ATopLevelComponent* layer = PopupLayerOf(*mBuilders[inSlot]))
            layer->SetOuterLayer(nullptr);
    if (mRoot != nullptr && mBuilders[inSlot] != nullptr)
        DisconnectRootFrom(*mBuilders[inSlot]);
    // The pieces an earlier build moved into the editor go with the GUI they came from.
    if (mBuilders[0] != nullptr)
        for (const auto& [container, piece] : {std::pair<std::string, std::string>{"Slot " + n + " Toolbar_Specific", "Toolbar_Specific"},
                                                {"Slot " + n + " Toolbar_bottom_Specific", "Toolbar_bottom_Specific"},
                                                {"Settings Slot " + n + " Content", "settingsPanel"}})
            if (SmartComponent* holder = mBuilders[0]->GetSharedComponent(container))
                if (SmartComponent* moved = holder->FindChild(piece, false))
                    holder->DeleteNamedChild(moved);
    if (mRoot != nullptr)
        if (SmartComponent* view = mRoot->FindChild("Slot " + n + " View", true))
        {
            // Must come before the components are deleted, as they release their own GPU
            // resources.
            ReleaseOpenGLResources(*view);
            view->DeleteAllNamedChildren();
        }
    mBuilders[inSlot].reset();
}

void ControllerEditor::DisconnectRootFrom(VuvorUIBuilder& ioBuilder)
{
    namespace UI = JuceCorvaneLib::DeclarativeUI;
    // The builder's components under their own names and its actions: the root is the editor's,
    // even where the builder knows it by a name.
    std::map<const UI::Slots*, UI::Slots*> owned;
    // A component registered under a name other than its title is left out, as is the root.
    for (const auto& [name, component] : ioBuilder.GetShared().mSharedComponents)
        if (component != nullptr && component != mRoot.get() && component->GetTitle() == name)
            owned[component] = component;
    for (const std::string& name : ioBuilder.GetShared().mActionNames)
        if (auto* action = dynamic_cast<UI::Slots*>(ioBuilder.GetAction(name)))
            owned[action] = action;
    // A copy: each disconnection erases its record.
    const UI::Signals::Connections records = mRoot->GetConnections();
    // Only records that run from the root to one of the collected destinations are ended; the
    // root's connections to the editor's own components stay.
    for (const auto& [key, connection] : records)
        if (const auto found = owned.find(key.mDestination);
            found != owned.end() && key.mSource == static_cast<const UI::Signals*>(mRoot.get()))
            UI::SignalConnector(*mRoot, *found->second).Disconnect(key.mSignal, key.mSlot);
}

// Needs a root, which ClearSlotGui checks before it calls.
void ControllerEditor::ReleaseOpenGLResources(SmartComponent& ioView)
{
    JuceCorvaneLib::CorvaneContext* context = mRoot->GetDrawableContext();
    juce::OpenGLContext* gl = context != nullptr ? context->mOpenGLContext : nullptr;
    if (gl == nullptr || !mRoot->isShowing())
        return;
    // A context that is already current is left current for whoever made it so. Otherwise it is
    // made current for the release only and deactivated afterwards.
    if (juce::OpenGLContext::getCurrentContext() == gl)
    {
        ioView.ReleaseOpenGLResources();
        return;
    }
    gl->makeActive();
    ioView.ReleaseOpenGLResources();
    juce::OpenGLContext::deactivateCurrentContext();
}

// False means that "Toolbar_Specific" is missing or that a bar is too wide. A missing container or
// bottom bar just skips the move.
bool ControllerEditor::MoveSlotToolbars(uint32_t inSlot, VuvorUIBuilder& ioBuilder)
{
    const std::string n = std::to_string(inSlot);
    VuvorUIBuilder& editor = *mBuilders[0];
    bool result = true;

    SmartComponent* file = ioBuilder.GetSharedComponent("toolbarfile");
    SmartComponent* specific = ioBuilder.GetSharedComponent("Toolbar_Specific");
    SmartComponent* container = editor.GetSharedComponent("Slot " + n + " Toolbar_Specific");
    // The bar's parent is needed because it is the one that must give up the bar in MoveInto.
    auto* holder = specific != nullptr ? dynamic_cast<SmartComponent*>(specific->getParentComponent()) : nullptr;
    if (specific == nullptr)
    {
        CLOG("gui", CLog::kError, "Cannot find Toolbar_Specific component on slot " + n);
        result = false;
    }
    else if (file != nullptr && holder != nullptr && container != nullptr)
    {
        if (SmartComponent* bar = holder->FindChild("Toolbar_Specific", false))
        {
            // Compared before PlaceToolbar changes the bar's width. In a container of 500, a bar
            // of 500 passes; one of 520 gives false but is still placed and moved.
            if (bar->getWidth() > container->getWidth())
            {
                CLOG("gui", CLog::kError, "Error when loading specific toolbar - w:", bar->getWidth(), " must be < ",
                     container->getWidth());
                result = false;
            }
            // The bounds are reckoned in the container's coordinates and become right once the bar
            // is its child.
            PlaceToolbar(*bar, *container);
            MoveInto(*holder, *bar, *container);
            ColourSlotToolbar(inSlot, ioBuilder, *bar);
        }
        // Hidden even when the holder had no bar to move.
        file->setVisible(false);
    }

    // The holder is found by its own name here, not as the bar's parent, and the bar gets no
    // colouring.
    SmartComponent* bottomFile = ioBuilder.GetSharedComponent("bottomtoolbarfile");
    SmartComponent* bottomHolder = ioBuilder.GetSharedComponent("Toolbar_bottom_BG");
    SmartComponent* bottomContainer = editor.GetSharedComponent("Slot " + n + " Toolbar_bottom_Specific");
    if (bottomFile != nullptr && bottomHolder != nullptr && bottomContainer != nullptr)
    {
        if (SmartComponent* bar = bottomHolder->FindChild("Toolbar_bottom_Specific", false))
        {
            if (bar->getWidth() > bottomContainer->getWidth())
            {
                CLOG("gui", CLog::kError, "Error when loading specific bottom toolbar - w:", bar->getWidth(),
                     " must be < ", bottomContainer->getWidth());
                result = false;
            }
            PlaceToolbar(*bar, *bottomContainer);
            MoveInto(*bottomHolder, *bar, *bottomContainer);
        }
        bottomFile->setVisible(false);
    }
    return result;
}

void ControllerEditor::ColourSlotToolbar(uint32_t inSlot, VuvorUIBuilder& ioBuilder, SmartComponent& ioBar)
{
    // A CException while colouring is logged and leaves the build's result alone; other exceptions
    // pass through.
    try
    {
        // The colours come from the part's builder, the close button below from the editor's. A
        // name the part does not define gives 0, which is fully transparent black.
        const juce::Colour first(SlotColour(ioBuilder, "BROWSER_SPEC_COLOR_1"));
        const juce::Colour second(SlotColour(ioBuilder, "BROWSER_SPEC_COLOR_2"));
        for (const SmartComponent::NamedChild& child : ioBar.GetNamedChildren())
            if (auto* button = dynamic_cast<JuceCorvaneLib::Button*>(child.child.get()))
                SetHoverTextColour(*button, second);
        // The cast gives null both for a missing component and for one that is no Button, so one
        // test covers the two.
        auto* close = dynamic_cast<JuceCorvaneLib::Button*>(
            mBuilders[0]->GetSharedComponent("Close Instrument View " + std::to_string(inSlot)));
        if (close == nullptr)
            return;
        close->SetBackgroundColourInactive(first);
        close->SetBackgroundColourActive(first);
        close->SetTextColourInactive(second);
        SetHoverTextColour(*close, first);
        close->repaint();
    }
    catch (const CException& error)
    {
        CLOG("gui", CLog::kError, "Error when loading color on slot ui ", error.what());
    }
}

// Does nothing when the part has no settings panel or the editor no place for it; the build does
// not fail for that.
void ControllerEditor::MoveSlotSettings(uint32_t inSlot, VuvorUIBuilder& ioBuilder)
{
    VuvorUIBuilder& editor = *mBuilders[0];
    SmartComponent* fixed = ioBuilder.GetSharedComponent("Settings_Content_Fixed");
    SmartComponent* container = editor.GetSharedComponent("Settings Slot " + std::to_string(inSlot) + " Content");
    SmartComponent* panel = fixed != nullptr ? fixed->FindChild("settingsPanel", false) : nullptr;
    if (container == nullptr || panel == nullptr)
        return;
    // Each takes one measure from the other: with a container 400 wide and a panel 350 x 900, the
    // container becomes 900 high and the panel 400 wide, placed at its top left corner.
    container->SetHeight(panel->getHeight());
    panel->SetWidth(container->getWidth());
    panel->setBounds(0, 0, panel->getWidth(), panel->getHeight());
    MoveInto(*fixed, *panel, *container);
    // This is the editor's own panel; the part's panel of the same name is known to the part's
    // builder. Both layouts follow the move, so that they count the new content.
    if (SmartComponent* settings = editor.GetSharedComponent("settingsPanel"))
        settings->UpdateLayout();
    container->UpdateLayout();
}

} // namespace Corvane::VodizivUdo
