#pragma once
// UIBuilder: builds the tree of smart components of one view from its GUI description.
//
// The walk over a document: the root's "syntax_version", the skins of the skins folder, the
// "constants" (built-in constants first), the "lookandfeel" (instrument view only), the
// "resolutions", the "predefined-styles", the "templates", then the "components" under the view
// component, each element created by its tag through the element factory, attached, read from
// its attributes, given its children and finished; then the after-load hooks of every named
// component. Every failure ends the walk: BuildUIFromXML logs it, keeps it as the last error and
// answers false; what was attached before stays attached.
//
// The builder owns its build context (SShared) and the auxiliary documents whose elements the
// context points at (merged styles, template files); the built components belong to the view's
// tree, the builder keeps them by name.
// Threads: the message thread.

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentTemplate.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class AccessibilityLayersManager;
class ATopLevelComponent;
class BaseView;
class BrowserToolbarPreset;
class Button;
class ColorSelector;
class IMidiAssignmentManager;
class IPresetManager;
class ISamplesManager;
class MultiSampleMemory;
class SampleMissingPopup;
class SmartSearchBarPresetBrowser;
class TagsListComponent;
class ViewTooltips;

namespace DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;
}
namespace Debug
{
class DebugWindow;
}
namespace TutoEditor
{
class TutoEditorWindow;
}
class TutorialAction;
class TutoZoneSelection;

class UIBuilder : public DeclarativeUI::IParameterControllerGenerator
{
public:
    using Node = rapidxml::xml_node<char>;
    using SmartComponent = DeclarativeUI::SmartComponent;

    struct Resolution
    {
        std::string mName;        // a percentage such as "90%"
        std::string mImagePath;   // the image set's percentage; the name by default
        int32_t mWidth = 0;
        int32_t mHeight = 0;
    };

    struct Skin
    {
        std::string mName;   // the skin file's name without extension
        std::string mDisplayName;
        std::string mSubSkin;
    };

    // Build options: the bit that checks the actions' consistency (a tabbed group against its
    // parameter) and the bit that records the element tags used.
    static constexpr uint64_t kCheckConsistency = 2;
    static constexpr uint64_t kRecordUsedComponents = 4;

    UIBuilder(SmartComponent* inViewComponent, int32_t inSlotIndex);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    // ---- building --------------------------------------------------------------------------------
    // Builds the view from the GUI file (or from inAlternativePath when not empty); with
    // inAddResourcePaths the GUI file's folder (or the instrument's resources) joins the resource
    // search paths. False when the file is missing or the walk failed (GetLastError).
    bool BuildUI(const std::string& inXmlPath, const std::string& inInstrumentName,
                 const std::string& inAlternativePath = {}, bool inAddResourcePaths = false,
                 const Node* inComponentsNode = nullptr);
    // The walk over one document; with inComponentsNode that element is built in place of the
    // document's components, and the actions and the message manager are left out.
    virtual bool BuildUIFromXML(const std::string& inPath, const Node* inComponentsNode);
    const std::string& GetLastError() const { return mLastError; }
    // What the user is told of a build that failed: the file of the installed resources that is
    // missing or damaged and the bundle it belongs to (empty while no build failed). GetLastError
    // keeps the details for the log.
    const std::string& GetFailureNotice() const { return mFailureNotice; }
    // The GUI file last given to BuildUI.
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    // The accessibility layers of the view built (made once the whole view exists).
    AccessibilityLayersManager& GetAccessibilityLayers() const { return *mAccessibilityLayers; }

    // ---- constants, styles and resolutions -------------------------------------------------------
    // The constants of the node (none: only the built-ins); the success flag and the microseconds.
    std::pair<bool, int64_t> BuildConstantsAndMacrosNode(const Node* inNode, bool inWithBuiltIns);
    void BuildPredefinedStylesNode(const Node& inNode);
    void BuildResolutionsNode(const Node& inNode);
    void SetResolution(const std::string& inName);
    void UpdateRootCompSize();
    bool SelectNextResolution();
    bool SelectPreviousResolution();
    // The image set for the current resolution on a display of that scale: the first whose
    // percentage divided by the scale is at least the resolution's (else the last); given to the
    // image manager as "__SIZE__" while switching is on. Empty when the resolution is unknown.
    std::string SelectImageResolution(double inDisplayScale);
    // The same for the display that holds the view's top-left corner (scale 1 without one).
    std::string SelectImageResolution();
    void SetImageResolutionSwitching(bool inOn) { mImageResolutionSwitching = inOn; }
    // The largest resolution smaller than the area (width times the display scale), or the size
    // parameter's resolution when it fits; nothing without resolutions.
    void SelectResolutionForArea(int inWidth, int inHeight, double inDisplayScale);
    // SelectResolutionForArea over the user area of the display that holds the view.
    void FitResolutionToScreen();
    const std::vector<Resolution>& GetResolutions() const { return mResolutions; }
    const std::string& GetCurrentResolution() const { return mCurrentResolution; }
    float GetScaleFactor() const { return mScaleFactor; }
    // Told after every resolution change.
    void AddResolutionListener(std::function<void()> inListener) { mResolutionListeners.push_back(std::move(inListener)); }

    // ---- skins -----------------------------------------------------------------------------------
    const std::vector<Skin>& GetSkins() const { return mSkins; }
    const std::string& GetCurrentSkin() const { return mCurrentSkin; }
    // Stores the skin chosen for this builder's slot; the view shows it at its next rebuild, which
    // inRebuildNow asks of the base view.
    void SetSkin(const std::string& inName, bool inRebuildNow = false);

    // ---- component nodes -------------------------------------------------------------------------
    virtual bool BuildComponentsNode(const Node& inNode, SmartComponent* inParent, int32_t inDepth);
    virtual void BuildComponentNode(const Node& inElement, SmartComponent* inParent, int32_t inDepth);
    virtual void BuildXMLFileComponentNode(SmartComponent* inParent, int32_t inDepth, const Node& inElement);
    // Attaches a new component to its parent, reads its attributes and names it in the build.
    void AddBuiltComponent(SmartComponent* inParent, SmartComponent* inComponent, const Node& inElement);
    // The element factory: the widget of the tag (null when neither the table nor the hooks make
    // one); clears ioBuildChildren when the widget builds its own content.
    SmartComponent* CreateComponentByTag(const Node& inNode, const std::string& inTag, const std::string& inTitle,
                                         bool& ioBuildChildren);

    // ---- shared components -------------------------------------------------------------------------
    // The children of a "sharedcomponents" element: styles and template files, and the objects a
    // view has once (offered to CreateCustomSharedComponent until their widgets exist here).
    void BuildSharedComponentsNode(const Node& inNode);
    // The designer's colour window of "color_selector" (replacing an earlier one); null when none.
    ColorSelector* GetColorSelector() const { return mColorSelector.get(); }
    // The components that other parts of the plug-in reach without a name lookup (components of
    // the view, as the named components are); each null while the view has none of that name and
    // type.
    struct WellKnownComponents
    {
        BrowserToolbarPreset* mToolbarPreset = nullptr;   // "ToolbarPreset"
        SmartSearchBarPresetBrowser* mSearchBar = nullptr;             // "searchbar"
        Button* mAllSoundsButton = nullptr;               // "All Sounds Button"
        Button* mPresetLibraryButton = nullptr;           // "Toolbar_Preset_Lib"
        TagsListComponent* mTagsList = nullptr;           // "Tags List"
    };
    // Fills the empty ones from the named components (a component of another type leaves it
    // empty); those already found are kept.
    void CacheWellKnownComponents();
    const WellKnownComponents& GetWellKnownComponents() const { return mWellKnownComponents; }
    // The view's missing-sample popup (the last "sample-missing-popup" built); null when none.
    SampleMissingPopup* GetSampleMissingPopup() const { return mSampleMissingPopup; }
    void SetSampleMissingPopup(SampleMissingPopup* inPopup) { mSampleMissingPopup = inPopup; }
    // The view's popup layer: the first "toplevel" built; null when none.
    ATopLevelComponent* GetTopLevelPopupLayer() const { return mTopLevelPopupLayer; }
    void SetTopLevelPopupLayer(ATopLevelComponent* inLayer) { mTopLevelPopupLayer = inLayer; }
    // The sample memory of that "memory-index" ("multi_sample_memory", "swappable_sample_memory";
    // the last one built when several share it); null when none has it.
    MultiSampleMemory* FindSampleMemory(int32_t inMemoryIndex) const;
    // The view's message bar and tooltip managers ("messagemanager", "text_tooltip"); null until
    // one is declared.
    ViewTooltips* GetTooltips() const { return mTooltips.get(); }
    // Whether the element was taken; the base takes every element.
    virtual bool CreateCustomSharedComponent(const Node& /*inNode*/) { return true; }

    // ---- actions -------------------------------------------------------------------------------
    // The children of an actions node: connections of signals to slots, and actions created by
    // their tags and owned by the builder under their titles.
    virtual bool BuildActionsNode(const Node& inNode);
    DeclarativeUI::ISmartComponentListener* GetAction(const std::string& inTitle) const;
    // The titles of every action built, in title order.
    std::vector<std::string> GetActionTitles() const;

    // ---- the view --------------------------------------------------------------------------------
    void SetBaseView(BaseView* inBaseView) { mBaseView = inBaseView; }
    BaseView* GetBaseView() const { return mBaseView; }
    // The product's resources page ("ResourcesUrl" of the product information); empty when none.
    virtual std::string GetResourcesUrl() const { return {}; }

    // ---- debug window ----------------------------------------------------------------------------
    // Opens the debug window over this view unless it is open: its controller listens to every
    // component registered by name; with inOpenWidgetEditor the widget editor opens with it.
    void OpenDebugWindow(bool inOpenWidgetEditor);
    // Opens the window when it is closed, else closes it.
    void ToggleDebugWindow(bool inOpenWidgetEditor);
    // Detaches the window's controller from the components and deletes the window; the bounds it
    // had (none when no window was open).
    std::optional<juce::Rectangle<int>> CloseDebugWindow();
    Debug::DebugWindow* GetDebugWindow() const { return mDebugWindow.get(); }

    // ---- tutorial editor -------------------------------------------------------------------------
    // Makes the listener (none: nobody) the one that every registered component reports to, and
    // hands it the build context.
    void SetSmartComponentListener(DeclarativeUI::ISmartComponentListener* inListener);
    // Opens the tutorial editor over this view unless it is open, on the main display, with the
    // view's tutorial player and zone layer; its controller then hears every component.
    void OpenTutoEditorWindow();
    void CloseTutoEditorWindow();
    TutoEditor::TutoEditorWindow* GetTutoEditorWindow() const { return mTutoEditorWindow.get(); }
    // The view's tutorial player and zone layer (the last ones built), none when it has none.
    TutorialAction* GetTutorialAction() const;
    TutoZoneSelection* GetTutoZoneSelection() const;

    // ---- auxiliary files -------------------------------------------------------------------------
    // A GUI document of the same syntax version as the main one (the resource search paths find
    // it for FindAndLoadGuiFile); throws CException.
    xml_tools::DocumentPtr LoadCompatibleGuiFile(const std::string& inPath);
    xml_tools::DocumentPtr FindAndLoadGuiFile(const std::string& inPath);
    // Reads the file found through the resource paths and hands its root to the callback.
    void ReadXMLFile(const std::string& inPath, const std::function<void(const Node&)>& inCallback);
    // An "xmlfile" element: the constants, resolutions and look-and-feel of another file.
    void ReadXMLFileNode(const Node& inElement);
    // A styles file or a template file named by the element's "filename": read once, its
    // document kept for the build and its constants built before the callback reads the rest.
    void ReadAuxiliaryDocument(const Node& inElement, const std::function<void(const Node&)>& inRead);
    void ReadPredefinedStylesFile(const Node& inElement);
    void AddPredefinedStyle(const Node& inElement);
    // Takes the styles of a component file out of the table again once its components are built.
    void RemoveFileStyles(const Node& inStyles);
    void ReadTemplateXMLFile(const Node& inElement);

    // ---- lookups ---------------------------------------------------------------------------------
    SShared& GetShared() { return mShared; }
    SmartComponent* GetViewComponent() const { return mViewComponent; }
    // The named component; null when absent.
    SmartComponent* GetSharedComponent(const std::string& inName) const;
    // The component named by the attribute (resolved); a missing optional attribute gives null,
    // an unknown name throws "Widget (<name>) not found on node <node>".
    SmartComponent* GetComponentFromAttribute(const rapidxml::xml_attribute<char>* inAttribute,
                                              std::string_view inAttributeName, std::string_view inNodeName,
                                              bool inRequired) const;
    // Opens the view's about panel, the component "AboutPanel"; without one, logs the error.
    void OpenAboutBox();
    // Escape: the store panel "Sound Store" closes its popups and announces that it closes;
    // nothing without that panel.
    void CloseSoundStore();
    const std::set<std::string>& GetUsedTags() const { return mUsedTags; }
    void SetBuildOptions(uint64_t inOptions) { mBuildOptions = inOptions; }
    int32_t GetSlotIndex() const { return mShared.mSlotIndex; }
    const std::string& GetInstrumentName() const { return mInstrumentName; }
    const DeclarativeUI::ComponentTemplateMap& GetTemplates() const { return mTemplates; }

    // ---- hooks of derived builders ---------------------------------------------------------------
    virtual void BeforeBuild() {}
    virtual std::string GetSkinsFolder() const { return std::string(UIStrings::kSkinsFolder); }
    virtual std::string GetProductName() const { return mProductName; }
    void SetProductName(std::string inName) { mProductName = std::move(inName); }
    // A tag outside the factory's table: a slider, an instrument's own widget, a custom one.
    virtual bool CreateSliderComponent(SmartComponent*& outComponent, const Node& inNode, const std::string& inTag,
                                       const std::string& inTitle);
    virtual SmartComponent* CreateInstrumentComponent(const Node& inNode, const std::string& inTitle,
                                                      bool& ioBuildChildren);
    virtual SmartComponent* CreateCustomComponent(const Node& inNode, const std::string& inTitle);
    // An action element outside the action table; the caller owns the result (null: none).
    virtual DeclarativeUI::ISmartComponentListener* CreateCustomAction(const Node& inNode, const std::string& inTitle);
    // The parameter index a name stands for: the base reads it as a decimal number.
    virtual int32_t GetParamIdxFromName(const std::string& inContext, const std::string& inName, bool& ioFound);
    // The GUI values the preset manager keeps per slot (the chosen skin); the base keeps them here.
    virtual std::optional<std::string> GetSlotGuiValue(const std::string& inKey, int32_t inSlot) const;
    virtual void SetSlotGuiValue(const std::string& inKey, const std::string& inValue, int32_t inSlot);
    virtual bool IsSoundDesignMode() const { return false; }
    // The preset manager the preset widgets work with; null: the view has none (they refuse to build).
    virtual IPresetManager* GetPresetManager() const { return nullptr; }
    // The MIDI configurations the MIDI assignment widgets edit; null: the view has none (they
    // refuse to build).
    virtual IMidiAssignmentManager* GetMidiAssignmentManager() const { return nullptr; }

    // IParameterControllerGenerator: derived builders bind to the controller's parameters.
    void ReassignParameter(DeclarativeUI::IParameterController& /*ioController*/, uint32_t /*inParamId*/) override {}

protected:
    // The constant-definition step for one child of a constants node.
    void BuildConstant(const Node& inElement, bool& ioOk);
    void BuildStringConstant(const Node& inElement, const std::string& inName, bool inIgnoreIfExists);
    void BuildParamConstant(const Node& inElement, const std::string& inName, bool inIgnoreIfExists, bool inDouble);
    void BuildActionChild(const Node& inChild);
    void BuildConnect(const Node& inChild);
    void BuildMultiConnect(const Node& inChild);
    // False for an element that registers nothing (accessibility layers).
    bool BuildAction(const Node& inChild, const std::string& inTag);
    // The tabs of a new tabbed group from its "controller" children, then its "default" child;
    // nothing for another action. Throws CException.
    void BuildTabbedGroupActions(DeclarativeUI::ISmartComponentListener* inListener, const Node& inNode,
                                 const std::string& inTitle);
    void ReadSkins();
    void CreateColorSelector();
    void ChooseStoredSkin();
    void RunAfterLoadHooks();
    // The view's OpenGL background: the component of that name in the view's tree, when it is one
    // (nothing for an empty name).
    void SetViewOpenGLBackground(const std::string& inName);
    // The registered components the listener listens to now. The view's components may be gone
    // before their builder (the view's root is destroyed first): a destroyed component has left
    // the listener's records, so only live ones are given.
    std::vector<SmartComponent*> RegisteredComponentsHeardBy(const DeclarativeUI::ISmartComponentListener& inListener) const;
    void InstantiateTemplate(const Node& inInstance, const std::string& inId,
                             const std::function<void(const Node&)>& inWalkBody, bool& outFound);
    std::string RelativeToResources(const std::string& inPath) const;
    // The failure notice for a file of the resources (a path found, or the name looked for):
    // missing when inWhy is empty, else damaged for that reason.
    void SetFailureNotice(const std::string& inFile, const std::string& inWhy);
    // Runs the reading of an auxiliary file unless the file is already being read (a file that
    // includes itself, directly or through others, is read once; the cycle is logged).
    void ReadOnce(const std::string& inFoundPath, const std::function<void()>& inRead);

    SShared mShared;
    // The actions by title; destroyed after the components are (they belong to the view).
    std::map<std::string, std::unique_ptr<DeclarativeUI::ISmartComponentListener>> mActions;
    std::unique_ptr<AccessibilityLayersManager> mAccessibilityLayers;
    BaseView* mBaseView = nullptr;
    SmartComponent* mViewComponent = nullptr;
    uint64_t mBuildOptions = 0;
    std::string mGuiFilePath;
    std::string mInstrumentName;
    std::string mProductName;
    std::string mLastError;
    std::string mFailureNotice;
    // The innermost auxiliary document being read when the build failed.
    std::string mFailedDocument;

    std::vector<Resolution> mResolutions;
    std::string mCurrentResolution;
    float mScaleFactor = 1.0f;
    bool mSettingResolution = false;
    bool mImageResolutionSwitching = true;
    std::vector<std::function<void()>> mResolutionListeners;
    // The parameter whose value names the resolution (none: -1) and its display text.
    int32_t mSizeParamId = -1;
    std::string mSizeText;
    std::unique_ptr<DeclarativeUI::IParameterController> mSizeController;
    std::unique_ptr<ColorSelector> mColorSelector;
    SampleMissingPopup* mSampleMissingPopup = nullptr;   // a component of the view
    WellKnownComponents mWellKnownComponents;
    ATopLevelComponent* mTopLevelPopupLayer = nullptr;   // a component of the view
    void AddSampleMemory(const Node& inElement, bool inSwappable);
    // The shared objects of the view: its sample memories, in creation order.
    std::vector<std::unique_ptr<MultiSampleMemory>> mSampleMemories;

    std::vector<Skin> mSkins;
    std::string mCurrentSkin;
    std::map<std::pair<std::string, int32_t>, std::string> mSlotGuiValues;

    DeclarativeUI::ComponentTemplateMap mTemplates;
    std::set<std::string> mUsedTags;
    std::map<std::string, int64_t> mElementTimings;
    int64_t mConstantsTime = 0;
    // Documents whose elements the build context points at (merged styles, styles and template
    // files), kept for the builder's life.
    std::vector<xml_tools::DocumentPtr> mAuxiliaryDocuments;
    // The auxiliary files being read, outermost first.
    std::vector<std::string> mOpenFiles;
    std::unique_ptr<Debug::DebugWindow> mDebugWindow;
    std::unique_ptr<TutoEditor::TutoEditorWindow> mTutoEditorWindow;
    DeclarativeUI::ISmartComponentListener* mSmartComponentListener = nullptr;
    // Last: its managers leave the view's widgets before anything else goes.
    std::unique_ptr<ViewTooltips> mTooltips;
};

} // namespace Corvane::JuceCorvaneLib
