/*
 * Runs a preset toolbar: it shows the current preset's name, favourite state and type picture, and
 * turns button presses and named slots into steps, loads, menus and saves. Create prepares the
 * browser controller, constructs the toolbar and reads its attributes; UpdateAfterChildrenLoading
 * then finds the buttons, and InitAfterAllGUILoaded finds the shared popups and shows the first
 * state. From then on the preset manager's callbacks refresh the display and emit signals for the
 * rest of the view. Saves pass through SavePreset and end in SaveConfirmed, either at once or
 * after the save dialog answers. The timer, mNameAnnounced and mSavePart carry state from one call
 * to a later one.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SoundDesignerWindow.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

// The controller is prepared first, so a missing one throws before a toolbar exists. The
// unique_ptr frees the toolbar if ReadAttributes throws; on success release() hands ownership to
// the caller as a raw pointer.
BrowserToolbarPreset* BrowserToolbarPreset::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared, UIBuilder& ioBuilder)
{
    IPresetManager& manager = PrepareController(inNode, ioShared, ioBuilder);
    auto toolbar = std::make_unique<BrowserToolbarPreset>(inName, manager, &ioBuilder);
    toolbar->ReadAttributes(inNode, ioShared);
    return toolbar.release();
}

IPresetManager& BrowserToolbarPreset::PrepareController(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                                                        UIBuilder& ioBuilder)
{
    IPresetManager* manager = ioBuilder.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    PresetBrowserController& controller = PresetBrowser::RequiredController(*manager);
    // The element and its predefined style both go into the attribute lookup, so an extension may
    // be written on either; with neither, the text is empty.
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto text = [&](const char* inAttribute) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inAttribute, inNode, style, "");
    };
    // The extensions are set before UpdateFileWildcard runs, so that the wildcard is not refreshed
    // while the previous ones are still in place.
    controller.SetFileExtensions(text("extension"), text("backup-extension"));
    controller.UpdateFileWildcard();
    return *manager;
}

void BrowserToolbarPreset::ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Each flag has its own default here, used when neither the element nor its style gives a
    // value. Keep these defaults in line with the member initialisers in the header.
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    mInlineDelete = flag("inline-delete", false);
    mEnableSave = flag("enable-save", true);
    mUpdateFiltersAfterImport = flag("update-filters-after-import", true);
    mPopupShowSubtypes = flag("popup-show-subtype", false);
    mPopupPreserveTypeOrder = flag("popup-preserve-type-order", true);
    mPopupShownCharacteristics = XMLUtils::GetStringAttribute("popup-shown-characs", inNode, style, "");
    mPopupSubtypeTypes = SplitDroppingEmpty(XMLUtils::GetStringAttribute("popup-show-subtype-for-types", inNode, style, ""), ',');
    // A view that doesn't define the constant keeps playlists enabled. Once defined, it must be
    // exactly 1.0: a value of 0 or 2 switches them off.
    const auto playlists = ioShared.mDoubleConstants.find("IS_USING_PLAYLISTS");
    mPlaylistsEnabled = playlists == ioShared.mDoubleConstants.end() || playlists->second == 1.0;
    // In milliseconds. An absent attribute gives 10, the same value as the member's initialiser.
    mPresetLoadDelay = XMLUtils::GetOptionalBoundedAttribute<int>("preset-load-delay", inNode, style,
                                                                  ioShared.mDoubleConstants, INT_MAX)
                           .value_or(10);
    // Zero and negative indexes both mean the whole preset. Without the test, -1 would turn into
    // 4294967295 in the unsigned slot and pass for a part number.
    mSlot = ioShared.mSlotIndex > 0 ? uint32_t(ioShared.mSlotIndex) : 0u;
    mStandalone = ioShared.mStandalone;
    mHostCode = ioShared.mHostApplicationCode;
}

// AddListener comes last on purpose: if anything before it throws, the destructor doesn't run, and
// the manager would otherwise keep a pointer to a toolbar that was never finished.
BrowserToolbarPreset::BrowserToolbarPreset(const std::string& inName, IPresetManager& ioManager, UIBuilder* inBuilder)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mPresetManager(ioManager),
      mBuilder(inBuilder)
{
    // Called for its exception alone; the returned controller is not kept, because Controller()
    // looks it up again at each use.
    PresetBrowser::RequiredController(ioManager);
    using namespace DeclarativeUI;
    // Each signal is registered by the address of a member, so it stays valid exactly as long as
    // the toolbar. The signature given here has to match the member's declared type, as void(int)
    // does for mCustomItemClicked.
    RegisterSignal("CustomItemClicked", SignatureIndexOf<void(int)>, &mCustomItemClicked);
    RegisterSignal("LoadAnyPreset", SignatureIndexOf<void()>, &mLoadAnyPreset);
    RegisterSignal("LoadPreset", SignatureIndexOf<void()>, &mLoadPreset);
    RegisterSignal("LoadPresetMulti", SignatureIndexOf<void()>, &mLoadPresetMulti);
    RegisterSignal("ChangeCurrentPresetMultiName", SignatureIndexOf<void(const std::string&)>,
                   &mChangeCurrentPresetMultiName);
    RegisterSignal("StartLoadPresetMulti", SignatureIndexOf<void()>, &mStartLoadPresetMulti);
    RegisterSignal("StopLoadPresetMulti", SignatureIndexOf<void()>, &mStopLoadPresetMulti);
    RegisterSignal("StartLoadPreset", SignatureIndexOf<void()>, &mStartLoadPreset);
    RegisterSignal("StopLoadPreset", SignatureIndexOf<void()>, &mStopLoadPreset);
    RegisterSignal("PresetLoadedAllDone", SignatureIndexOf<void()>, &mPresetLoadedAllDone);
    RegisterSignal("SaveDone", SignatureIndexOf<void()>, &mSaveDone);
    RegisterSignal("Save", SignatureIndexOf<void(int)>, &mSaveSignal);
    RegisterSignal("ZoomIn", SignatureIndexOf<void()>, &mZoomIn);
    RegisterSignal("ZoomOut", SignatureIndexOf<void()>, &mZoomOut);
    RegisterSignal("OpenAudioSettings", SignatureIndexOf<void()>, &mOpenAudioSettings);
    RegisterSignal("OpenAbout", SignatureIndexOf<void()>, &mOpenAbout);
    RegisterSignal("TutoClicked", SignatureIndexOf<void()>, &mTutoClicked);
    RegisterSignal("DeletePreset", SignatureIndexOf<void()>, &mDeletePreset);
    RegisterSignal("DeletePlaylistPreset", SignatureIndexOf<void()>, &mDeletePlaylistPreset);
    RegisterSignal("CreateNewPlaylist", SignatureIndexOf<void()>, &mCreateNewPlaylist);
    RegisterSignal("ImportSuccessful", SignatureIndexOf<void()>, &mImportSuccessful);
    RegisterSignal("DiscoverSimilarPresets", SignatureIndexOf<void()>, &mDiscoverSimilarPresets);
    RegisterSignal("PresetSelectedInToolbar", SignatureIndexOf<void()>, &mPresetSelectedInToolbar);
    RegisterSignal("ChangeCurrentPresetName", SignatureIndexOf<void(const std::string&)>, &mChangeCurrentPresetName);
    RegisterSignal("IsPlaylistPreset", SignatureIndexOf<void(int)>, &mIsPlaylistPreset);
    RegisterSignal("IsStandalone", SignatureIndexOf<void(int)>, &mIsStandaloneSignal);
    // An empty slot: a view can connect to this name, and the toolbar does nothing when it fires.
    RegisterSlot<void()>("ResultListChanged", e_void_void, [] {});
    // Part 0 is passed whatever the toolbar's own mSlot is; "SaveAs" below does the same but asks
    // for the dialog.
    RegisterSlot<void()>("Save", e_void_void, [this] { SavePreset(false, 0); });
    RegisterSlot<void()>("ConvertSingleToMulti", e_void_void,
                         [this] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(true); });
    RegisterSlot<void()>("ConvertSingleToMultiWithoutDuplicatingChild", e_void_void,
                         [this] { mPresetManager.ConvertCurrentEditedPresetFromSingleToMulti(false); });
    RegisterSlot<void()>("ConvertMultiToSingle", e_void_void,
                         [this] { mPresetManager.ConvertCurrentEditedPresetFromMultiToSingle(); });
    RegisterSlot<void()>("FocusToolbar", e_void_void, [this] { FocusLibraryButton(); });
    RegisterSlot<void()>("SaveAs", e_void_void, [this] { SavePreset(true, 0); });
    RegisterSlot<void()>("OpenSettingsMenu", e_void_void, [this] { ShowSettingsMenu(); });
    RegisterSlot<void()>("PresetInfoMenuClicked", e_void_void, [this] { ShowPresetContextMenu(); });
    RegisterSlot<void(int)>("SetAudioSettingsEnabled", e_void_int, [this](int inValue) { mAudioSettingsEnabled = inValue > 0; });
    // 0 steps back and any other value steps forward, so -1 also goes to the next preset.
    RegisterSlot<void(int)>("LoadPreviousOrNextPreset", e_void_int, [this](int inValue) { Step(inValue != 0 ? 1 : -1); });
    RegisterSlot<void(const std::string&, int)>("NewPresetToLoad", e_void_string_int,
                                               [this](const std::string& inPath, int inSlot) {
                                                   if (inPath.empty())
                                                       return;
                                                   // A part's toolbar loads into its own part.
                                                   if (inSlot == 0 && mSlot != 0)
                                                   {
                                                       CLOG("preset", CLog::kNotice,
                                                            "Loading preset on a slot toolbar (oracin or jovan), transfert to the main browser");
                                                       // With mSlot 2, a request for slot 0 loads into slot
                                                       // 2, while a request that names slot 1 keeps 1.
                                                       inSlot = int(mSlot);
                                                   }
                                                   Controller().LoadPresetFromPath(1, inSlot, inPath, 3);
                                               });
    mPresetManager.AddListener(this);
}

// Takes back what the setup handed out: the pointers to this toolbar held by the buttons, the
// preset manager and the controller. Whatever registers the toolbar elsewhere needs its
// counterpart here.
BrowserToolbarPreset::~BrowserToolbarPreset()
{
    *mAlive = false;
    mSoundDesignWindow.reset();
    // A step still waiting for its delay is dropped here, so its load never starts.
    stopTimer();
    // The pointers are null when the toolbar goes before its children were found, for example when
    // Create fails while reading attributes.
    for (Button* button : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton, mFavoriteButton})
        if (button != nullptr)
            button->RemoveListener(this);
    mPresetManager.RemoveListener(this);
    // Controller() throws without a controller, and an exception leaving a destructor ends the
    // program, hence the question first.
    if (mPresetManager.HasPresetBrowserController())
        Controller().resetToolbarComponent(this);
}

// Looked up in the manager at each call instead of being cached; throws std::runtime_error when
// the manager has no browser controller.
PresetBrowserController& BrowserToolbarPreset::Controller() const
{
    return PresetBrowser::RequiredController(mPresetManager);
}

// Runs once the children exist, since the buttons are found by name among them. The controller
// learns of the toolbar before the buttons are checked; if the check throws, the destructor still
// withdraws it.
void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ReadBackgroundVariants();
    Controller().setToolbarComponent(this);
    // The cast also gives null for a child that has the right name but isn't a Button, so such a
    // child counts as missing below.
    const auto button = [this](const char* inName) { return dynamic_cast<Button*>(FindChild(inName, true)); };
    mPresetButton = button(kPresetButtonName);
    mSettingsButton = button(kSettingsButtonName);
    mPreviousButton = button(kPreviousButtonName);
    mNextButton = button(kNextButtonName);
    mFavoriteButton = button(kFavoriteButtonName);
    if (!mPresetButton || !mSettingsButton || !mPreviousButton || !mNextButton || !mFavoriteButton)
    {
        CLOG("internal", CLog::kError, "Missing mandatory button in toolbar. [IsMandatoryButtonsDefined]");
        throw CException("Missing at least one mandatory button", __FILE__, __LINE__);
    }
    // Listening starts after the check, so a view that lacks a button leaves no listener on the
    // others.
    for (Button* each : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton, mFavoriteButton})
        each->AddListener(this);
    // The library button and the banner are optional and may stay null, so their users test them.
    // The toolbar doesn't listen to the library button; it only gives it the focus.
    mLibraryButton = button(kLibraryButtonName);
    mBanner = FindChild(kBannerName, true);
}

// The component lookups must stay ahead of the display calls: OnCurrentPresetChanged already uses
// mBackgroundComponent, and the file check uses the message popup.
void BrowserToolbarPreset::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    const auto background = ioShared.mSharedComponents.find(kBackgroundName);
    mBackgroundComponent = background != ioShared.mSharedComponents.end() ? background->second : nullptr;
    FindPopups(ioShared);
    static const char* const kContext = "(in BrowserToolbarPreset)";
    // The cast separates two failures: a dialog that is absent and one of the wrong type. Both
    // stop the build, because SavePreset depends on this popup.
    mSavePopup = dynamic_cast<IPresetSavePopup*>(GetRequiredComponent(ioShared, kSavePopupName, kContext, {}));
    if (mSavePopup == nullptr)
        throw CException("[" + std::string(kContext) + "] Mandatory component " + kSavePopupName + " has wrong type.",
                         "GetRequiredComponentAs", __LINE__);
    const auto container = ioShared.mSharedComponents.find(kPopupContainerName);
    // Optional, unlike the save dialog: an absent container or one of another type leaves null,
    // and ClosePopupContainer then does nothing.
    mPopupContainer = container != ioShared.mSharedComponents.end() ? dynamic_cast<ATopLevelComponent*>(container->second)
                                                                     : nullptr;
    UpdateBanner();
    // Called directly, as if a preset had just been loaded, so that the button, the background and
    // the connected signals start from the preset already in the manager.
    OnCurrentPresetChanged();
    UpdateFavoriteButton();
    // The file check comes last in the condition, so it isn't run for an invisible toolbar or a
    // view without a message popup.
    if (isVisible() && mMessagePopup != nullptr && !Controller().AreCriticalFilesIntact())
    {
        const std::string message = "Some critical files are corrupted. Please reinstall your plugin.";
        mMessagePopup->SetType(4);
        mMessagePopup->SetMessage(message);
        mMessagePopup->FitToMessage(message);
        mMessagePopup->Open();
    }
    mIsStandaloneSignal(mStandalone ? 1 : 0);
}

// Tells the buttons apart by pointer. A favourite press passes on the button's toggle state, but
// has no effect while the controller has no browser view.
void BrowserToolbarPreset::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                   const juce::MouseEvent& /*inEvent*/)
{
    // Without this, a null component would match any button pointer that is still null.
    if (inComponent == nullptr)
        return;
    if (inComponent == mSettingsButton)
    {
        // A press while the settings menu is open must not open a second one.
        if (!mSettingsMenuShowing)
            ShowSettingsMenu();
    }
    else if (inComponent == mNextButton)
        StepToNextPreset();
    else if (inComponent == mPreviousButton)
        StepToPreviousPreset();
    else if (inComponent == mPresetButton)
        OpenPresetList();
    else if (inComponent == mFavoriteButton && Controller().GetBrowserView() != nullptr)
        Controller().SetCurrentPresetFavorite(mFavoriteButton->GetToggleState());
}

// ---- display -------------------------------------------------------------------------------------

std::string BrowserToolbarPreset::FitName(const std::string& inName, const std::string& inMark, const juce::Font& inFont,
                                          float inWidth)
{
    // Rounded up, so that a text a fraction of a pixel too wide counts as not fitting.
    const auto width = [&](const std::string& inText) {
        return std::ceil(inFont.getStringWidthFloat(ToJuceString(inText)));
    };
    // The mark is measured with the name. If each character is 10 wide and the button 80, "Deep
    // Bass*" takes 100 and is shortened; the loop starts at 7 bytes and goes down to 4, where
    // "Deep...*" takes exactly 80 and is accepted.
    if (width(inName + inMark) <= inWidth)
        return inName + inMark;
    // Ever shorter beginnings of the name, never cut inside a character.
    for (int length = int(inName.size()) - 2; length >= 0; --length)
    {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut before one would split
        // it. In "Café X" the é takes bytes 3 and 4: length 5 gives "Café...", 4 is skipped, and 3
        // gives "Caf...".
        if ((static_cast<unsigned char>(inName[size_t(length)]) & 0xC0u) == 0x80u)
            continue;
        const std::string text = inName.substr(0, size_t(length)) + "..." + inMark;
        if (width(text) <= inWidth)
            return text;
    }
    // Reached when even this text is too wide, or when the name has fewer than two bytes and the
    // loop never ran. The result may then exceed the width.
    return "..." + inMark;
}

// Sets the visible text and the accessible title together. inNews decides whether a screen reader
// is told, so that a step and the load that follows it don't read the same name twice.
void BrowserToolbarPreset::ShowName(const std::string& inName, bool inModified, NameNews inNews)
{
    if (mPresetButton == nullptr)
        return;
    // A name wider than the button shows its beginning and "..." (the title keeps it whole).
    const ADrawable* drawable = mPresetButton->GetCurrentDrawable();
    const std::string mark = inModified ? "*" : "";
    // Before the button has a width or a drawable the name can't be measured and is shown whole;
    // fitting it to a width of 0 would leave just "...".
    mPresetButton->SetText(drawable != nullptr && mPresetButton->getWidth() > 0
                               ? FitName(inName, mark, drawable->GetTextDrawable().GetFont(), float(mPresetButton->getWidth()))
                               : inName + mark);
    bool notify = true;
    if (inNews == NameNews::Stepped)
    {
        // The button's own title change reaches a reader that is on it; elsewhere the name is told.
        notify = mPresetButton->hasKeyboardFocus(true);
        if (!notify)
            PresetBrowserController::Announce(inName);
        // Remembered until the next Loaded call. After three quick steps and one load, each step
        // is told and the load stays silent.
        mNameAnnounced = true;
    }
    else if (inNews == NameNews::Loaded)
    {
        notify = !mNameAnnounced;
        // The silence is good for one load: a later preset loaded without a step is announced
        // again. A Changed call leaves the flag alone.
        mNameAnnounced = false;
    }
    // The title gets the full name without "..." or "*", so a shortened button still reads
    // completely.
    mPresetButton->SetAccessibilityTexts(inName, {}, {}, notify);
    mPresetButton->repaint();
}

// Counts, once per toolbar, the variant folders of each preset type, so that choosing a background
// later needs no disk access.
void BrowserToolbarPreset::ReadBackgroundVariants()
{
    // Relative to the installation's resource folders, as every picture name of the view.
    mImagesFolder = "images/norl8_images/bmp/";
    // "__SIZE__" stays in the path given to the background component, while the scan below needs a
    // real folder and puts in the current size constant.
    mBackgroundFolder = mImagesFolder + "__SIZE__/preset_bg/";
    const std::string size = CorvaneImageManager::GetInstance()->GetSizeConstant();
    std::error_code error;
    for (const std::string& root : Resources::GetInstance()->GetSearchFolders())
    {
        const std::filesystem::path scanned = std::filesystem::path(root) / mImagesFolder / size / "preset_bg";
        // The error code makes a missing or unreadable folder a plain false instead of an
        // exception, and the next root is tried.
        if (!std::filesystem::is_directory(scanned, error))
            continue;
        for (const auto& type : std::filesystem::directory_iterator(scanned, error))
        {
            if (!type.is_directory(error))
                continue;
            // Only the number of subfolders is kept, not their names. GetPresetBackgroundPath
            // builds the name from a number, so the folders have to be called 1 to n without gaps.
            int variants = 0;
            for (const auto& variant : std::filesystem::directory_iterator(type.path(), error))
                variants += variant.is_directory(error) ? 1 : 0;
            // emplace keeps the first entry: if a type has 4 variants in the first search folder
            // and 6 in a later one, the count stays 4.
            mBackgroundVariants.emplace(type.path().filename().string(), variants);
        }
    }
}

std::string BrowserToolbarPreset::GetPresetBackgroundPath(const PresetDataId& inId) const
{
    // An unknown type and a type folder without variants both lead to "Default/"; testing for more
    // than 0 also keeps the remainder below from dividing by zero. With 5 variants and a name hash
    // of 17, 17 % 5 + 1 gives folder 3.
    const auto found = mBackgroundVariants.find(inId.mType);
    const std::string folder = found != mBackgroundVariants.end() && found->second > 0
                                   ? inId.mType + "/" +
                                         std::to_string(std::hash<std::string>{}(inId.mName) % size_t(found->second) + 1) + "/"
                                   : std::string("Default/");
    return mBackgroundFolder + folder + "PRESET-INFO.png";
}

void BrowserToolbarPreset::ShowPresetBackground(const PresetDataId& inId)
{
    if (mBackgroundComponent == nullptr)
        return;
    const std::string path = GetPresetBackgroundPath(inId);
    // The hover picture follows only when the call for the normal one returns true.
    if (mBackgroundComponent->SetImageAttribute("bg-image", path, false))
        mBackgroundComponent->SetImageAttribute("bg-image-hover", path, false);
    // JUCE doesn't call resized() when the bounds stay the same, so it is called by hand on the
    // next line.
    mBackgroundComponent->setBounds(mBackgroundComponent->getBounds());
    mBackgroundComponent->resized();
    mBackgroundComponent->repaint();
}

// Reached from the manager's notification and from InitAfterAllGUILoaded. The signals leave in a
// fixed order: load stopped, single or multi loaded, any loaded, name, playlist state. Connected
// views may depend on that order.
void BrowserToolbarPreset::OnCurrentPresetChanged()
{
    const PresetDataId& id = mPresetManager.GetCurrentPreset().mId;
    ShowName(id.mName, mPresetManager.IsModified(), NameNews::Loaded);
    mStopLoadPreset();
    if (id.mMode == eMode_Multi)
        mLoadPresetMulti();
    else
        mLoadPreset();
    mLoadAnyPreset();
    EmitCurrentPresetName();
    mIsPlaylistPreset(IsCurrentPresetFromPlaylist() ? 1 : 0);
    // The toolbar listens to the manager from its constructor on, so this can run before the
    // buttons were found.
    for (Button* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->setEnabled(true);
    UpdateFavoriteButton();
    ShowPresetBackground(id);
}

// The arguments are ignored; the name comes from the manager's current preset.
void BrowserToolbarPreset::OnPresetSelected(const PresetDataId& /*inId*/, int32_t /*inSlot*/, int32_t /*inChild*/)
{
    // A step waiting for its load keeps the stepped name.
    if (isTimerRunning())
        return;
    const std::string name = mPresetManager.GetCurrentPreset().mId.mName;
    const ADrawable* drawable = mPresetButton != nullptr ? mPresetButton->GetCurrentDrawable() : nullptr;
    const std::string mark = mPresetManager.IsModified() ? "*" : "";
    // Must shorten exactly as ShowName does, since the result is compared with the button's text.
    // Comparing the plain name would make each shortened one look changed.
    const std::string shown = drawable != nullptr && mPresetButton->getWidth() > 0
                                  ? FitName(name, mark, drawable->GetTextDrawable().GetFont(), float(mPresetButton->getWidth()))
                                  : name + mark;
    // The same text again would only repeat the title change and the name signal.
    if (mPresetButton != nullptr && mPresetButton->GetText() == shown)
        return;
    ShowName(name, mPresetManager.IsModified(), NameNews::Changed);
    EmitCurrentPresetName();
}

void BrowserToolbarPreset::EmitCurrentPresetName()
{
    // The signals carry the full name with its "*", not the text shortened for the button. Any
    // mode other than single goes to the multi signal.
    const PresetDataId& id = mPresetManager.GetCurrentPreset().mId;
    const std::string name = id.mName + (mPresetManager.IsModified() ? "*" : "");
    if (id.mMode != eMode_Single)
        mChangeCurrentPresetMultiName(name);
    else
        mChangeCurrentPresetName(name);
}

void BrowserToolbarPreset::UpdateBanner()
{
    if (mBanner != nullptr)
        mBanner->SetText(GetInstrumentName(PresetBrowserController::kOwnInstrumentId, false));
}

void BrowserToolbarPreset::FocusLibraryButton()
{
    if (mLibraryButton != nullptr)
        mLibraryButton->grabKeyboardFocus();
}

void BrowserToolbarPreset::ClosePopupContainer()
{
    if (mPopupContainer != nullptr)
        mPopupContainer->Close();
}

void BrowserToolbarPreset::SelectBankInBrowser(const std::string& inBank, bool inShowBanks)
{
    // The cast gives null both without a view and for a view that isn't a PresetBrowser; in either
    // case nothing is selected.
    auto* panel = dynamic_cast<PresetBrowser*>(Controller().GetBrowserView());
    if (panel != nullptr && !Controller().GetFilters().mPacks.mSelection.empty())
        panel->SelectPack(inBank, inShowBanks);
}

void BrowserToolbarPreset::ShowLoadResult(int32_t inCode)
{
    // Handled before the visibility test, so a hidden toolbar also releases its step buttons and
    // emits the start signal. OnCurrentPresetChanged later emits the matching stop.
    if (inCode == 0)
    {
        for (Button* button : {mNextButton, mPreviousButton})
            if (button != nullptr)
                button->SetToggleState(false);
        mStartLoadPreset();
        return;
    }
    // A hidden toolbar (another page of the view) and a part's toolbar say nothing.
    if (!isShowing() || mMessagePopup == nullptr)
        return;
    // Code 1 means not found; any other nonzero code gets the version message.
    const std::string message = inCode == 1 ? std::string("The preset can't be found.")
                                            : "This preset can't be opened in this version of " +
                                                  GetInstrumentName(PresetBrowserController::kOwnInstrumentId, false) +
                                                  ".\nPlease update to the latest version.";
    mMessagePopup->SetType(4);
    mMessagePopup->SetMessage(message);
    mMessagePopup->FitToMessage(message);
    mMessagePopup->Open();
}

bool BrowserToolbarPreset::IsCurrentPresetFromPlaylist() const
{
    return mPresetManager.GetCurrentPreset().mId.mPlaylistPreset != 0;
}

void BrowserToolbarPreset::UpdateFavoriteButton()
{
    if (mFavoriteButton != nullptr)
        mFavoriteButton->SetToggleState(mPresetManager.GetCurrentPreset().mId.mIsFavorite);
}

// Shows a state handed in by the caller, whereas UpdateFavoriteButton reads it from the current
// preset.
void BrowserToolbarPreset::SetLikeState(bool inLiked)
{
    if (mFavoriteButton != nullptr)
        mFavoriteButton->SetToggleState(inLiked);
}

bool BrowserToolbarPreset::IsMenuShowing(int32_t inMenu) const
{
    // 0 asks for the settings menu and 1 for the context menu; any other number gives false.
    return inMenu == 0 ? mSettingsMenuShowing : inMenu == 1 && mContextMenuShowing;
}

// ---- saving --------------------------------------------------------------------------------------

bool BrowserToolbarPreset::SavePreset(bool inDialog, int32_t inPart)
{
    // The request is read again after PrepareSave: its part index and its saveAsRequired decide
    // what follows, not the arguments of this method.
    PresetSaveRequest request{inPart, inDialog};
    PresetDataId id = Controller().PrepareSave(request);
    // Kept in a member because the dialog answers later through OnSaveConfirmed, which brings the
    // identity but no part.
    mSavePart = request.partIndex;
    if (request.saveAsRequired)
    {
        if (mSavePopup == nullptr)
            return true;
        // The toolbar passes itself as listener, so a confirmed dialog comes back through
        // OnSaveConfirmed. Returning true here means that the save was left to the dialog, not
        // that a file was written.
        mSavePopup->OpenForSave(id, this, inPart);
        mSavePopup->ShowPopup();
        return true;
    }
    // Whole seconds since the system clock's epoch, set here for a save in place only.
    id.mStoredNumber = uint64_t(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    return SaveConfirmed(id);
}

// The result can be dropped, because SaveConfirmed reports a failure to the user itself.
void BrowserToolbarPreset::OnSaveConfirmed(const PresetDataId& inId)
{
    SaveConfirmed(inId);
}

// There are three endings: saved and listed (true), written but not listed (false), and not
// written (false). The save signal goes out for the first two, so false alone doesn't mean that
// the file is missing.
bool BrowserToolbarPreset::SaveConfirmed(const PresetDataId& inId)
{
    if (Controller().SavePresetData(inId, mSavePart))
    {
        mSaveDone();
        return true;
    }
    CLOG("preset", CLog::kError, "[PopupSaveOk] could not save preset ... ", inId.ToString());
    // Belongs to the attempt just made, so read it before starting another save.
    const IPresetManager::SaveOutcome& outcome = mPresetManager.GetLastSaveOutcome();
    if (outcome.fileWritten)
    {
        // The file holds the preset: only the list lacks it for now.
        mSaveDone();
        OpenMessagePopup("Preset saved, not listed yet",
                         "\"" + inId.mName + "\" was saved into the bank \"" + inId.mBank +
                             "\", but the browser cannot list it yet: " + outcome.problem +
                             ". It is listed as soon as the preset database can be written again.",
                         false);
        return false;
    }
    // When the manager gives no reason, a general one takes its place, so the sentence never ends
    // in an empty cause.
    OpenMessagePopup("Preset not saved",
                     "\"" + inId.mName + "\" could not be written into the bank \"" + inId.mBank + "\": " +
                         (outcome.problem.empty() ? std::string("the folder of your presets may be read-only or the disk full")
                                                  : outcome.problem) +
                         ". The earlier preset stays as it was.",
                     false);
    return false;
}

// ---- the message popup ---------------------------------------------------------------------------

void BrowserToolbarPreset::ShowPleaseWait(int32_t inType, const std::string& inTitle, const std::string& inMessage)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(inType);
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->FitToMessage(inMessage);
    // ShowResult sets the same button 0 to "Ok", so a result shown afterwards replaces this one in
    // the same popup.
    mMessagePopup->SetButton(0, "Please wait", [] { return true; }, false, true);
    mMessagePopup->Open();
}

void BrowserToolbarPreset::ShowResult(bool inError, const std::string& inTitle, const std::string& inMessage,
                                      const std::string& inDetails, bool inEmitImportSuccessful)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(inError ? 4 : 6);
    mMessagePopup->SetTitle(inTitle);
    // May be null, as not every message popup has a details box; the text and the fitting below
    // depend on it.
    TextBox* details = mMessagePopup->GetDetailsBox();
    // Without a details box the details follow the message.
    const std::string message = details == nullptr && !inDetails.empty() ? inMessage + "\n\n" + inDetails : inMessage;
    mMessagePopup->SetMessage(message);
    // Fitted to the combined text, so that details appended to the message count towards the size.
    mMessagePopup->FitToMessage(message);
    if (details != nullptr && !inDetails.empty())
    {
        details->SetText(inDetails);
        details->setVisible(true);
    }
    // The popup can keep this action longer than the toolbar lives. The weak pointer expires
    // together with mAlive, and it is tested before the signal, which is reached through this, is
    // touched.
    std::function<bool()> action = [this, inEmitImportSuccessful, alive = std::weak_ptr<bool>(mAlive)] {
        if (inEmitImportSuccessful && !alive.expired())
            mImportSuccessful();
        return true;
    };
    mMessagePopup->SetButton(0, "Ok", action, true, true);
    mMessagePopup->Open();
}

void BrowserToolbarPreset::ClosePopup()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->Close();
}

} // namespace Corvane::JuceCorvaneLib
