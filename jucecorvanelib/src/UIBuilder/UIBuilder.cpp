/*
 * Builds a view from an XML document. BuildUI checks the file, registers resource folders and
 * hands over to BuildUIFromXML, which reads the sections in a fixed order: skins, constants, look
 * and feel, resolutions, styles, shared components, templates, components and actions. The order
 * matters because sections leave their results in mShared, mTemplates or the component map for
 * later ones to use. Once the tree stands, RunAfterLoadHooks lets components and actions connect
 * to each other. An exception during the read ends the build with false, a text in mLastError and
 * a failure notice.
 */
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "jucecorvanelib/src/UIBuilder/AccessibilityLayers.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/ResourceFileNotice.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/ColorSelector.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "jucecorvanelib/src/SoundStore/ui/SoundStore.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/debug/DebugWindow.h"
// The builder owns the tutorial editor's window: its constructor and destructor need the whole type.
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorWindow.h"
#include "jucecorvanelib/src/widgets/AboutPanel.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so the difference cannot turn
// negative. Fractions of a microsecond are dropped.
int64_t MicrosecondsSince(Clock::time_point inStart)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - inStart).count();
}

// Gives null when the section is absent, which is how the callers treat a section as optional.
const rapidxml::xml_node<char>* FirstChild(const rapidxml::xml_node<char>& inNode, const char* inName)
{
    return inNode.first_node(inName);
}
} // namespace

// The callbacks placed in mShared capture this builder, so they may be called only while it lives.
UIBuilder::UIBuilder(SmartComponent* inViewComponent, int32_t inSlotIndex) : mViewComponent(inViewComponent)
{
    // These names exist from the start with 0. BuildUIFromXML later puts the view's size into PW
    // and PH when the view has no parent.
    for (const char* name : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
        mShared.mDoubleConstants[name] = 0.0;
    mShared.mSlotIndex = inSlotIndex;
    mAccessibilityLayers = std::make_unique<AccessibilityLayersManager>(mShared);
    if (Resources* resources = Resources::GetInstance())
        mShared.mResourcesFolder = resources->GetResourcesFolder();
    mShared.mParamControllerGenerator = this;
    mShared.mParamResolver = [this](const std::string& inContext, const std::string& inName, bool& ioFound) {
        return GetParamIdxFromName(inContext, inName, ioFound);
    };
    // Turns the out parameter of InstantiateTemplate into a return value for callers that know
    // only mShared.
    mShared.mTemplateInstantiator = [this](const Node& inInstance, const std::string& inId,
                                           const std::function<void(const Node&)>& inWalkBody) {
        bool found = false;
        InstantiateTemplate(inInstance, inId, inWalkBody, found);
        return found;
    };
    mShared.mColourReader = [this](const std::string& inText) {
        return uint32_t(AColour::GetColourFromString(mShared, inText).getARGB());
    };
    mShared.mSharedComponents.clear();
    // Registering the root view here also makes RunAfterLoadHooks reach it, since the hooks walk
    // this map.
    mShared.mSharedComponents[std::string(UIStrings::kRootView)] = mViewComponent;
}

// The windows are closed in the body, while the builder's members still exist.
UIBuilder::~UIBuilder()
{
    CloseDebugWindow();
    CloseTutoEditorWindow();
}

bool UIBuilder::BuildUI(const std::string& inXmlPath, const std::string& inInstrumentName,
                        const std::string& inAlternativePath, bool inAddResourcePaths, const Node* inComponentsNode)
{
    const auto start = Clock::now();
    mGuiFilePath = inXmlPath;
    mInstrumentName = inInstrumentName;
    mFailureNotice.clear();
    // Opening the file, rather than asking whether it exists, also catches one that is there but
    // cannot be read.
    if (!std::ifstream(inXmlPath).is_open())
    {
        mLastError = "[XML] File not existing " + inXmlPath;
        CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [BuildUI] ", mLastError);
        SetFailureNotice(inXmlPath, WhyResourceDocumentUnusable(inXmlPath));
        return false;
    }
    CLOG("gui", 2, "[XML] Parse file ", inXmlPath);
    if (inAddResourcePaths)
    {
        namespace fs = std::filesystem;
        // Example for "/r/p/q/s/gui/main.xml" and instrument "Bass": f3 is "/r/p/q", so a is
        // "/r/p/q/Bass/resources". The folder above f3 is "p", not "data", so b becomes
        // "/r/Bass/resources". Were it "data", b would stay equal to a and the same folder would
        // be passed twice. The order of the two calls is b, then a.
        const fs::path folder = fs::path(inXmlPath).parent_path();
        if (inInstrumentName.empty())
            Resources::GetInstance()->AddNewResourcesPath(folder.string());
        else
        {
            const fs::path f3 = folder.parent_path().parent_path();
            const std::string a = f3.string() + "/" + inInstrumentName + "/resources";
            std::string b = a;
            if (f3.parent_path().filename() != "data")
                b = f3.parent_path().parent_path().string() + "/" + inInstrumentName + "/resources";
            CLOG("init", 2, "[BuildUI Slot] Orvisk : instrument_resources_path : ", b);
            Resources::GetInstance()->AddNewResourcesPath(b);
            Resources::GetInstance()->AddNewResourcesPath(a);
        }
    }
    BeforeBuild();
    // The qualified call bypasses an override in a derived builder, and with an alternative
    // document the caller's inComponentsNode is not used.
    const bool result = inAlternativePath.empty() ? BuildUIFromXML(inXmlPath, inComponentsNode)
                                                  : UIBuilder::BuildUIFromXML(inAlternativePath, nullptr);
    if ((mBuildOptions & kRecordUsedComponents) != 0)
    {
        // For "/a/main.xml" the list goes to "/a/usedcomponents_main.csv", replacing an earlier
        // one. It is written after a failed build too, with the tags met so far, and each tag is
        // followed by a comma, the last included.
        const std::filesystem::path gui(inXmlPath);
        const std::string file =
            gui.parent_path().string() + "/usedcomponents_" + gui.stem().string() + ".csv";
        CLOG("description", 2, "Record all used components on file ", file);
        std::ofstream out(file, std::ios::trunc);
        for (const std::string& tag : mUsedTags)
            out << tag << ",";
    }
    CLOG("timing", 2, "UIBuilder::BuildUI : ", MicrosecondsSince(start) / 1000, " ms");
    return result;
}

// A section that reports false does not stop the build: the later sections still run and the
// result is false at the end. An exception stops it at once and is turned into mLastError and a
// notice here, so it does not reach the caller.
bool UIBuilder::BuildUIFromXML(const std::string& inPath, const Node* inComponentsNode)
{
    mShared.mDocumentPath = inPath;
    mFailureNotice.clear();
    mFailedDocument.clear();
    xml_tools::DocumentPtr document;
    try
    {
        // The document and everything it includes share one expansion count.
        const XMLUtils::ExpansionScope expansion(mShared);
        // An empty text leaves the document null, so the root check below receives null. The nodes
        // read later belong to this document, which is therefore held until the function ends.
        std::string text = xml_tools::ReadFileToString(inPath);
        if (!text.empty())
            document = xml_tools::MakeDocumentFromText(std::move(text), false);
        else
            CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [BuildUIFromXML] ",
                       " Error on opening XML document ", mGuiFilePath);
        const Node* root = document ? document->first_node() : nullptr;
        xml_tools::CheckRequiredNode(root, __FILE__, __LINE__, "rootnode", {});

        // Must be known before ReadSkins, which skips skin files of another syntax version.
        // Versions from 2 on set both flags, version 1 clears them.
        mShared.mSyntaxVersion = XMLUtils::GetBoundedAttribute<int32_t>("syntax_version", root, nullptr, 1,
                                                                         std::numeric_limits<int32_t>::max());
        mShared.mNewerSyntax = mShared.mMacroMode = mShared.mSyntaxVersion >= 2;

        // The skin is settled before the constants are read, so that they can already refer to
        // __SKIN__.
        ReadSkins();
        ChooseStoredSkin();

        bool ok = BuildConstantsAndMacrosNode(FirstChild(*root, "constants"), true).first;
        // The look and feel is one instance shared between slots, so slot 0 alone sets it up. The
        // call stands left of "&& ok" so that it runs even after the constants reported false.
        if (mShared.mSlotIndex == 0)
            if (const Node* lookAndFeel = FirstChild(*root, "lookandfeel"))
                ok = ALookAndFeel::GetInstance()->InitFromXML(lookAndFeel, mShared) && ok;
        if (const Node* resolutions = FirstChild(*root, "resolutions"))
            BuildResolutionsNode(*resolutions);
        if (const Node* styles = FirstChild(*root, "predefined-styles"))
            BuildPredefinedStylesNode(*styles);
        if (const Node* shared = FirstChild(*root, "sharedcomponents"))
            BuildSharedComponentsNode(*shared);
        if (const Node* templates = FirstChild(*root, "templates"))
            DeclarativeUI::ComponentTemplate::ParseTemplate(*templates, mShared, mTemplates,
                                                            [this](const Node& inFile) { ReadTemplateXMLFile(inFile); });

        const auto componentsStart = Clock::now();
        // A node handed in by the caller replaces the document's own components. In that case the
        // actions and the message manager's placing are skipped further down.
        const Node* components = inComponentsNode != nullptr ? inComponentsNode : FirstChild(*root, "components");
        xml_tools::CheckRequiredNode(components, __FILE__, __LINE__, "components", {});
        // A view inside a parent does not set PW and PH here. A width or height of 0 means no size
        // yet, and that constant keeps its value.
        if (mViewComponent->getParentComponent() == nullptr)
        {
            if (mViewComponent->getWidth() != 0)
                mShared.mDoubleConstants["PW"] = mViewComponent->getWidth();
            if (mViewComponent->getHeight() != 0)
                mShared.mDoubleConstants["PH"] = mViewComponent->getHeight();
        }
        // The components node describes the root view itself, so the root is initialised from it
        // before its children are added.
        mViewComponent->InitFromXML(components, mShared);
        // The name is read here but applied after BuildComponentsNode, because the child it names
        // has to exist before FindChild can return it.
        const std::string openGLBackground = XMLUtils::GetResolvedStringAttribute(
            mShared, "opengl-bg", components, GetStyleNode(mShared, components->first_attribute("predefined-style")), "");
        BuildComponentsNode(*components, mViewComponent, 0);
        SetViewOpenGLBackground(openGLBackground);
        CLOG("timing", 1, "BuildComponentsNode : ", MicrosecondsSince(componentsStart) / 1000, " ms");

        // Actions come after the components, so that looking up a component by name can find what
        // was just built.
        if (inComponentsNode == nullptr)
            if (const Node* actions = FirstChild(*root, "actions"))
                ok = BuildActionsNode(*actions) && ok;

        if (mTooltips != nullptr && inComponentsNode == nullptr)
            mTooltips->PlaceMessageManager(mShared, *mViewComponent);
        RunAfterLoadHooks();

        int64_t elementsTime = 0;
        // Each element is logged with its fraction and the sum in whole milliseconds: 1500
        // microseconds appear as 1.5 here and as 1 in the total.
        for (const auto& [tag, us] : mElementTimings)
        {
            CLOG("timing", 1, tag, " : ", us / 1000.0, " ms");
            elementsTime += us;
        }
        CLOG("timing", 1, "[CONSTANTS] BuildUI Loading time : ", mConstantsTime / 1000, " ms.");
        CLOG("timing", 1, "[COMPONENTS+ACTIONS] BuildUI Loading time : ", elementsTime / 1000, " ms.");
        CLOG("timing", 1, "[XML] Parse file OK. (", mShared.mSharedComponents.size(), " Components)");
        // The path counts only during a build, so both ways out clear it; the failure way does so
        // after the message has used it.
        mShared.mDocumentPath.clear();
        return ok;
    }
    catch (const std::exception& e)
    {
        // This text comes from the XML parser's own exception. The extra hint goes to the log
        // only, and mLastError is still set below.
        if (dynamic_cast<const CException*>(&e) == nullptr && std::string(e.what()) == "expected element name")
            CLOG_ERROR("gui", " Error parsing the XML document, you might have too many closing brackets ",
                       mGuiFilePath);
        mLastError = "[XML] Error on parse file " + RelativeToResources(mShared.mDocumentPath) + " : " + e.what();
        // This exception knows its file and reason, so its notice takes precedence over the
        // general one made after the handlers.
        if (const auto* file = dynamic_cast<const ResourceFileError*>(&e))
            SetFailureNotice(file->GetFile(), file->GetWhy());
    }
    catch (...)
    {
        mLastError = "[XML] Error on parse file " + RelativeToResources(mShared.mDocumentPath);
    }
    // Otherwise the document being read is what the build could not use.
    if (mFailureNotice.empty())
    {
        // mFailedDocument was cleared at the start, so a value here was set during this build and
        // names the document to blame instead of the main one.
        const std::string& document = mFailedDocument.empty() ? inPath : mFailedDocument;
        SetFailureNotice(document, WhyResourceDocumentUnusable(document));
    }
    CLOG_ERROR("gui", mLastError);
    mShared.mDocumentPath.clear();
    return false;
}

// The passes run strictly one after the other, so an action's hook can count on the components'
// InitAfterAllGUILoaded having run. A component registered under two names gets its hook twice,
// once per name, and a null entry is skipped. A hook must not erase its own map entry, because the
// loop is standing on it.
void UIBuilder::RunAfterLoadHooks()
{
    for (const auto& [name, component] : mShared.mSharedComponents)
        if (component != nullptr)
            component->InitAfterAllGUILoaded(mShared);
    for (const auto& [title, action] : mActions)
        action->onAllGUILoaded();
    mAccessibilityLayers->BuildLayers(mViewComponent);
    // The library's own test programs build views without the plug-in around them.
    if (!Resources::GetInstance()->IsUiLibraryTestBinary())
        CacheWellKnownComponents();
    // A second pass, for work that needs the first hooks, the actions and the accessibility layers
    // to be finished. It runs synchronously, so its time adds to the build.
    const auto endStart = Clock::now();
    for (const auto& [name, component] : mShared.mSharedComponents)
        if (component != nullptr)
            component->InitAsynchronouslyAtTheEnd();
    CLOG("timing", 1, "InitAsynchronouslyAtTheEnd (not asynchronous for now) : ", MicrosecondsSince(endStart) / 1000,
         " ms");
}

// An empty name leaves the view's background as it is.
void UIBuilder::SetViewOpenGLBackground(const std::string& inName)
{
    if (inName.empty())
        return;
    auto* view = dynamic_cast<ViewComp*>(mViewComponent);
    // In other slots the background belongs to the shared "View Component", while the child is
    // still searched in this builder's own view. If the component is absent or of another type,
    // nothing is set.
    if (mShared.mSlotIndex != 0)
        view = dynamic_cast<ViewComp*>(GetSharedComponent("View Component"));
    if (view != nullptr)
        view->SetOpenGLBackground(mViewComponent->FindChild(inName, true));
}

std::string UIBuilder::RelativeToResources(const std::string& inPath) const
{
    if (mShared.mResourcesFolder.empty() || inPath.empty())
        return inPath;
    // Works on the text of the paths, so the file need not exist. With resources in "/r/res",
    // "/r/res/gui/a.xml" gives "gui/a.xml" and "/r/other/b.xml" gives "../other/b.xml". Paths with
    // different roots, such as two drives, give an empty text.
    return std::filesystem::path(inPath).lexically_relative(mShared.mResourcesFolder).string();
}

void UIBuilder::SetFailureNotice(const std::string& inFile, const std::string& inWhy)
{
    mFailureNotice = ResourceFileNotice(inFile, inWhy, mShared.mResourcesFolder);
}

void UIBuilder::AddSampleMemory(const Node& inElement, bool inSwappable)
{
    std::unique_ptr<MultiSampleMemory> memory =
        inSwappable ? MultiSampleMemory::CreateSwappableSampleMemory(inElement, mShared, mViewComponent)
                    : MultiSampleMemory::CreateMultiSampleMemory(inElement, mShared, mViewComponent);
    // The map keeps a plain pointer and mSampleMemories owns the object; moving the unique_ptr
    // does not change its address. The entry is made first because memory is null after the move.
    // A second memory of the same name takes over the map entry, while both stay owned.
    mShared.mSignalSources[memory->GetName()] = memory.get();
    mSampleMemories.push_back(std::move(memory));
}

MultiSampleMemory* UIBuilder::FindSampleMemory(int32_t inMemoryIndex) const
{
    // Searched from the newest, so with indices 0, 1, 1 a request for 1 returns the third memory.
    for (auto memory = mSampleMemories.rbegin(); memory != mSampleMemories.rend(); ++memory)
        if ((*memory)->GetMemoryIndex() == inMemoryIndex)
            return memory->get();
    return nullptr;
}

void UIBuilder::BuildSharedComponentsNode(const Node& inNode)
{
    ForEachChildNode(inNode, mShared, {}, [this](Node& inElement) {
        // The name is taken with its length, because the parser does not promise a terminating
        // zero.
        const std::string name(inElement.name(), inElement.name_size());
        // Recorded before the tag is dispatched, so a tag that then throws is listed as well.
        if ((mBuildOptions & kRecordUsedComponents) != 0)
            mUsedTags.insert(name);
        if (name == "predefined-style")
            AddPredefinedStyle(inElement);
        else if (name == "predef-xml-file")
            ReadPredefinedStylesFile(inElement);
        else if (name == "template-xml-file")
            ReadTemplateXMLFile(inElement);
        else if (name == "color_selector")
            CreateColorSelector();
        else if (name == "messagemanager" || name == "text_tooltip")
        {
            // Both tags share one ViewTooltips, made by whichever comes first. Without either it
            // stays null, which BuildUIFromXML checks before placing the message manager.
            if (mTooltips == nullptr)
                mTooltips = std::make_unique<ViewTooltips>();
            if (name == "text_tooltip")
                mTooltips->AddTextTooltip();
            else
                mTooltips->AddMessageManager(inElement, mShared);
        }
        else if (name == "multi_sample_memory" || name == "swappable_sample_memory")
            AddSampleMemory(inElement, name == "swappable_sample_memory");
        else if (name != "dialog_midi_assign" && !CreateCustomSharedComponent(inElement))
            throw CException("sharedcomponent - Node not existing " + name, __FILE__, __LINE__);
    }, 0);
}

void UIBuilder::CreateColorSelector()
{
    mColorSelector = std::make_unique<ColorSelector>();
    mColorSelector->SetEntries({{juce::Colour(0xFFFF0000), "MyColor"}}, 0);
    mColorSelector->setVisible(true);
    // The window neither deletes the picker nor takes its size from it, so both get their bounds
    // explicitly below.
    mColorSelector->setContentNonOwned(&mColorSelector->GetPicker(), false);
    mColorSelector->setResizable(true, true);
    mColorSelector->setBounds(mColorSelector->getX(), mColorSelector->getY(), 400, 200);
    auto& picker = mColorSelector->GetPicker();
    // With the window at 400 by 200 the picker becomes 400 by 400: same width, twice the height.
    picker.setBounds(picker.getX(), picker.getY(), mColorSelector->getWidth(), 2 * mColorSelector->getHeight());
    mColorSelector->SelectEntry(0);
}

// ---- skins ---------------------------------------------------------------------------------------

void UIBuilder::ReadSkins()
{
    mCurrentSkin.clear();
    mSkins.clear();
    // Needed for a rebuild: ChooseStoredSkin adds the constant with emplace, which would keep an
    // old value.
    mShared.mStringConstants.erase("__SKIN__");
    std::string folder;
    Resources* resources = Resources::GetInstance();
    // Having no skin folder is not an error; the list simply stays empty.
    if (!resources->FindFile(GetSkinsFolder(), folder, false, true) || !std::filesystem::is_directory(folder))
        return;
    CLOG("gui", 1, "Found skin folder: ", folder);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().filename().string());
    // A directory is listed in no defined order, so sorting makes the reading order repeatable.
    std::sort(files.begin(), files.end());
    std::set<std::string> subSkins;
    for (const std::string& file : files)
    {
        std::string found;
        const std::string relative = GetSkinsFolder() + file;
        if (!resources->FindFile(relative, found, false, true))
            throw CException("template-xml-file: File " + relative + " not found", __FILE__, __LINE__);
        xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(xml_tools::ReadFileToString(found), false);
        const Node* root = document->first_node();
        // A file without a root or written for another syntax version is passed over, whereas one
        // that can no longer be found ends the build with an exception.
        if (root == nullptr ||
            XMLUtils::GetBoundedAttribute<int32_t>("syntax_version", root, nullptr, 1,
                                                   std::numeric_limits<int32_t>::max()) != mShared.mSyntaxVersion)
            continue;
        const std::string name = std::filesystem::path(file).stem().string();
        for (const Node* skin = root->first_node("skin"); skin != nullptr; skin = skin->next_sibling("skin"))
        {
            // A skin's name is its file's stem, so several skin nodes in one file share it. The
            // display name falls back to it.
            Skin record{name, XMLUtils::GetStringAttribute("display-name", skin, nullptr, name), {}};
            for (const Node* sub = skin->first_node("subskin"); sub != nullptr; sub = sub->next_sibling("subskin"))
            {
                const auto* filename = sub->first_attribute("filename");
                if (filename == nullptr)
                    throw CException("Missing attribut filename which is mandatory for subskin", __FILE__, __LINE__);
                // With several subskin nodes the record keeps the last filename, while the set
                // collects each of them.
                record.mSubSkin = XMLUtils::AttributeText(filename);
                subSkins.insert(record.mSubSkin);
            }
            mSkins.push_back(record);
        }
    }
    // A sub-skin is reached through its main skin only.
    mSkins.erase(std::remove_if(mSkins.begin(), mSkins.end(),
                                [&](const Skin& inSkin) {
                                    // A filename may be given with or without its extension:
                                    // "dark" and "dark.xml" both drop the skin read from dark.xml.
                                    return subSkins.count(inSkin.mName) != 0 ||
                                           subSkins.count(inSkin.mName + ".xml") != 0;
                                }),
                 mSkins.end());
    std::sort(mSkins.begin(), mSkins.end(), [](const Skin& a, const Skin& b) { return a.mName < b.mName; });
}

// Without a stored value mCurrentSkin stays empty and __SKIN__ undefined. The lookup has to follow
// ReadSkins, which fills the list and resets both.
void UIBuilder::ChooseStoredSkin()
{
    const std::optional<std::string> stored = GetSlotGuiValue("__SKIN__", 0);
    if (!stored)
        return;
    mCurrentSkin = *stored;
    const auto match = std::find_if(mSkins.begin(), mSkins.end(), [&](const Skin& inSkin) {
        // A stored sub-skin resolves to its main skin: with a skin "dark" whose sub-skin is
        // "dark_b.xml", the value "dark_b.xml" selects "dark". The comparison is exact, extension
        // included.
        return inSkin.mName == mCurrentSkin || inSkin.mSubSkin == mCurrentSkin;
    });
    if (match != mSkins.end())
        mCurrentSkin = match->mName;
    else if (mShared.mSlotIndex == 0)
        throw CException("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (" + mCurrentSkin + ")",
                         __FILE__, __LINE__);
    else
        mCurrentSkin = mSkins.size() == 1 ? mSkins.front().mName : std::string();
    mShared.mStringConstants.emplace("__SKIN__", mCurrentSkin);
}

// The current skin and names missing from the list are ignored. mCurrentSkin is not changed here,
// since ChooseStoredSkin sets it during a build.
void UIBuilder::SetSkin(const std::string& inName, bool inRebuildNow)
{
    if (inName == mCurrentSkin ||
        std::none_of(mSkins.begin(), mSkins.end(), [&](const Skin& inSkin) { return inSkin.mName == inName; }))
        return;
    SetSlotGuiValue("__SKIN__", inName, mShared.mSlotIndex);
    // Without a base view nothing is rebuilt, and the stored choice remains.
    if (inRebuildNow && mBaseView != nullptr)
        mBaseView->RequestRebuild();
}

// Returns a copy. No value at all is kept apart from a stored empty text, and looking up a missing
// key does not create it.
std::optional<std::string> UIBuilder::GetSlotGuiValue(const std::string& inKey, int32_t inSlot) const
{
    const auto found = mSlotGuiValues.find({inKey, inSlot});
    if (found == mSlotGuiValues.end())
        return std::nullopt;
    return found->second;
}

void UIBuilder::SetSlotGuiValue(const std::string& inKey, const std::string& inValue, int32_t inSlot)
{
    mSlotGuiValues[{inKey, inSlot}] = inValue;
}

// ---- templates -----------------------------------------------------------------------------------

void UIBuilder::InstantiateTemplate(const Node& inInstance, const std::string& inId,
                                    const std::function<void(const Node&)>& inWalkBody, bool& outFound)
{
    outFound = DeclarativeUI::ComponentTemplate::Instantiate(mTemplates, inInstance, inId, mShared, inWalkBody);
}

// ---- lookups and hooks ---------------------------------------------------------------------------

UIBuilder::SmartComponent* UIBuilder::GetSharedComponent(const std::string& inName) const
{
    // Null stands both for an unknown name and for a name registered with a null component.
    const auto found = mShared.mSharedComponents.find(inName);
    return found == mShared.mSharedComponents.end() ? nullptr : found->second;
}

UIBuilder::SmartComponent* UIBuilder::GetComponentFromAttribute(const rapidxml::xml_attribute<char>* inAttribute,
                                                                std::string_view inAttributeName,
                                                                std::string_view inNodeName, bool inRequired) const
{
    if (inRequired)
        XMLUtils::CheckRequiredAttribute(inAttribute, __FILE__, __LINE__, inAttributeName, {});
    if (inAttribute == nullptr)
        return nullptr;
    // Constants are applied first, so the attribute may name its component through one. An
    // optional attribute may be missing, which gives null, but once present it has to name an
    // existing component or the call throws.
    const std::string name = mShared.ApplyConstants(XMLUtils::AttributeText(inAttribute));
    SmartComponent* component = GetSharedComponent(name);
    if (component == nullptr)
        throw CException("Widget (" + name + ") not found on node " + std::string(inNodeName), __FILE__, __LINE__);
    return component;
}

void UIBuilder::OpenAboutBox()
{
    // The cast gives null for a missing component and for one of another type, so both end in the
    // log line.
    if (auto* panel = dynamic_cast<AboutPanel*>(GetSharedComponent("AboutPanel")))
        panel->Open();
    else
        CLOG_ERROR("gui", "[OpenAboutBox] No component called AboutPanel");
}

void UIBuilder::CloseSoundStore()
{
    // A view without a sound store is normal, so nothing is logged.
    if (auto* store = dynamic_cast<SoundStore*>(GetSharedComponent("Sound Store")))
        store->CloseOnEscape();
}

bool UIBuilder::CreateSliderComponent(SmartComponent*& /*outComponent*/, const Node& /*inNode*/,
                                      const std::string& /*inTag*/, const std::string& /*inTitle*/)
{
    // The base creates no slider and leaves the output pointer untouched, so a caller must not
    // read it after false.
    return false;
}

UIBuilder::SmartComponent* UIBuilder::CreateInstrumentComponent(const Node& /*inNode*/, const std::string& /*inTitle*/,
                                                                bool& ioBuildChildren)
{
    // The base makes no component and sets the flag, whatever value the caller passed in.
    ioBuildChildren = true;
    return nullptr;
}

UIBuilder::SmartComponent* UIBuilder::CreateCustomComponent(const Node& /*inNode*/, const std::string& /*inTitle*/)
{
    return nullptr;
}

DeclarativeUI::ISmartComponentListener* UIBuilder::CreateCustomAction(const Node& /*inNode*/,
                                                                      const std::string& /*inTitle*/)
{
    return nullptr;
}

DeclarativeUI::ISmartComponentListener* UIBuilder::GetAction(const std::string& inTitle) const
{
    const auto found = mActions.find(inTitle);
    // The action stays owned by mActions, so the pointer is valid no longer than its entry there.
    return found == mActions.end() ? nullptr : found->second.get();
}

std::vector<std::string> UIBuilder::GetActionTitles() const
{
    std::vector<std::string> titles;
    titles.reserve(mActions.size());
    for (const auto& entry : mActions)
        titles.push_back(entry.first);
    return titles;
}

int32_t UIBuilder::GetParamIdxFromName(const std::string& /*inContext*/, const std::string& inName, bool& /*ioFound*/)
{
    // The base takes the name as a decimal index, so "12" gives 12. A text that does not begin
    // with a number throws std::invalid_argument, and one too large for an int throws
    // std::out_of_range. The context and the found flag are not used.
    return std::stoi(inName);
}

} // namespace Corvane::JuceCorvaneLib
