/*
 * A combobox over the presets of one target of a LocalPresetManager: a click builds a menu from
 * the manager's lists, and the chosen id loads, deletes or saves a preset or fires a signal. One
 * index numbers the factory presets first and the user presets after them; a preset's menu id is
 * that index plus one, and the extra items take the ids that follow. BuildMenuEntries gives these
 * ids and ApplyChoice decodes them, so both must change together. The shown name comes from the
 * manager's name for the target. A derived class picks the target by a discrete parameter.
 */
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr const char* kLocalPresetComboboxBrowserSource = "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser";
constexpr const char* kGlobal = "Global";
// The slash is left out: BuildMenuEntries reads the part before a slash as a folder, so a name
// typed under this restriction can't form one.
constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
constexpr int32_t kMaxNameLength = 256;
constexpr juce::juce_wchar kDeleteGlyph = 0xE905;
constexpr juce::juce_wchar kSaveGlyph = 0xE90C;

// One preset row of the menu: its name, a delete mark on a user row.
class LocalPresetPopupItem : public juce::PopupMenu::CustomComponent
{
public:
    // The settings object is shared by the preset rows of a menu and the menu's callback, which is
    // how a row's delete click reaches the callback.
    LocalPresetPopupItem(const std::string& inName, bool inDeletable, bool inTicked,
                         std::shared_ptr<LocalPresetComboboxBrowser::MenuSettings> inSettings)
        : mName(ToJuceString(inName)), mDeletable(inDeletable), mTicked(inTicked),
          mSettings(std::move(inSettings))
    {
    }
    void getIdealSize(int& outWidth, int& outHeight) override
    {
        outWidth = int(std::ceil(mSettings->mFont.getStringWidthFloat(mName)) + 50.0f * mSettings->mScale);
        outHeight = mSettings->mRowHeight;
    }
    void paint(juce::Graphics& g) override
    {
        // Moves each channel a sixth of the way to white: 55 becomes 255 - 200 * 0.8333333, cut to
        // 88. The ticked row so gets a paler shade of the highlight and keeps its alpha.
        const auto lighten = [](juce::uint8 inChannel) { return juce::uint8(255 - (255 - inChannel) * 0.8333333); };
        const juce::Colour highlighted = mSettings->mHighlightedBackground;
        const juce::Colour ticked = juce::Colour(lighten(highlighted.getRed()), lighten(highlighted.getGreen()),
                                                 lighten(highlighted.getBlue()), highlighted.getAlpha());
        if (isItemHighlighted())
        {
            // With kNoHighlight the row under the mouse gets no fill, but its text still takes the
            // highlighted colour.
            if (highlighted.getARGB() != LocalPresetComboboxBrowser::kNoHighlight)
                g.fillAll(highlighted);
        }
        else if (mTicked)
            g.fillAll(ticked);
        // One pixel stays free on each side. A deletable row of 200 by 22 gives width 198, height
        // 20, indent 25 and margin 3 + 24 = 27: the name gets 146 pixels from x 26, the delete
        // mark 27 pixels from x 172.
        const int width = std::max(0, getWidth() - 2);
        const int height = std::max(0, getHeight() - 2);
        const int indent = std::min(width, height * 5 / 4);
        int margin = 3 + (mDeletable ? getWidth() * 12 / 100 : 0);
        // Keeps the name's width from going below zero on a very narrow row.
        margin = std::min(margin, width - indent);
        g.setColour(isItemHighlighted() || mTicked ? mSettings->mHighlightedText : mSettings->mText);
        g.setFont(mSettings->mFont);
        g.drawText(mName, 1 + indent, 1, width - indent - margin, height, juce::Justification::centredLeft, false);
        if (mDeletable)
        {
            g.setFont(AFont::GetInstance()->GetFont(kFontIcons).withHeight(0.75f * float(getHeight())));
            g.drawText(juce::String::charToString(kDeleteGlyph), 1 + width - margin, 1, margin, height,
                       juce::Justification::centred, false);
        }
    }
    void mouseDown(const juce::MouseEvent& inEvent) override
    {
        // Only notes the request; the flag names no row, so the menu's callback pairs it with the
        // id the menu returns. The zone is the right 15 percent, which on a 200 pixel row starts
        // just left of the mark.
        if (mDeletable && float(inEvent.x) > 0.85f * float(getWidth()))
            mSettings->mDeleteRequested = true;
    }

private:
    juce::String mName;
    bool mDeletable;
    bool mTicked;
    std::shared_ptr<LocalPresetComboboxBrowser::MenuSettings> mSettings;
};
} // namespace

LocalPresetComboboxBrowser* LocalPresetComboboxBrowser::Create(const Node* inNode, const std::string& inName,
                                                               SShared& ioShared)
{
    // Held by a unique_ptr until the attributes are read, so an exception from them frees the
    // combobox; after release the caller owns it.
    auto combobox = std::make_unique<LocalPresetComboboxBrowser>(inName);
    combobox->ReadAttributes(inNode, ioShared);
    return combobox.release();
}

LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& inName) : ComboboxView(inName)
{
    using DeclarativeUI::e_void_void;
    RegisterSlot<void()>("UnselectPreset", e_void_void, [this] {
        // The index must go first: UpdateDisplay falls back to the selected preset's name when the
        // target has none, and would show the old name again.
        mSelectedIndex = -1;
        if (mManager != nullptr)
            mManager->SetTargetPresetName(mTarget, {});
        UpdateDisplay(false);
    });
    RegisterSlot<void()>("CloseSavePopup", e_void_void, [this] {
        // The view's text input popup is one of its message popups.
        if (auto* popup = dynamic_cast<IMessagePopup*>(mTextInputPopup))
            popup->Close();
    });
    RegisterSlot<void()>("ReloadCurrentPreset", e_void_void, [this] {
        if (mSelectedIndex >= 0 && mManager != nullptr)
            mManager->LoadPreset(size_t(mSelectedIndex), int64_t(mTarget));
    });
    RegisterSlot<void()>("SaveGlobal", e_void_void, [this] {
        if (!mUseGlobal || mManager == nullptr)
            return;
        const auto& user = mManager->GetUserPresets();
        // Refusal of an existing preset is asked for only when the user list has no "Global"; one
        // already listed is saved again under its name.
        SavePreset(kGlobal, std::find(user.begin(), user.end(), kGlobal) == user.end());
    });
    RegisterSlot<void()>("LoadGlobal", e_void_void, [this] {
        if (!mUseGlobal || mManager == nullptr)
            return;
        const auto& user = mManager->GetUserPresets();
        // The position in the user list is shifted by the number of factory presets to get the
        // manager's index: with 10 factory presets the third user preset is 12.
        if (const auto found = std::find(user.begin(), user.end(), kGlobal); found != user.end())
            mManager->LoadPreset(FactoryCount() + size_t(found - user.begin()), int64_t(mTarget));
    });
    RegisterSlot<void()>("SetNextItem", e_void_void, [this] {
        if (mManager == nullptr || PresetCount() == 0)
            return;
        // With nothing selected (-1) this gives 0, the first preset; from the last one it wraps to
        // 0.
        mSelectedIndex = int32_t((int64_t(mSelectedIndex) + 1) % int64_t(PresetCount()));
        LoadSelected();
    });
    RegisterSlot<void()>("SetPreviousItem", e_void_void, [this] {
        if (mManager == nullptr || PresetCount() == 0)
            return;
        const auto count = int64_t(PresetCount());
        // The count is added before the remainder because a negative left side would give a
        // negative result: of 5 presets, index 0 gives (5 + 0 - 1) % 5 = 4.
        mSelectedIndex = int32_t((count + int64_t(mSelectedIndex) - 1) % count);
        LoadSelected();
    });
}

// The menu and popup callbacks hold weak pointers to mAlive and test whether they have expired, so
// they do nothing once this object is gone.
LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser()
{
    *mAlive = false;
    mCustomItemSignal.reset();
    mGlobalSignal.reset();
    mManager = nullptr;
}

// Needs a manager and an index of 0 or more; the two stepping slots check the manager and the
// count before they call it.
void LocalPresetComboboxBrowser::LoadSelected()
{
    mManager->LoadPreset(size_t(mSelectedIndex), int64_t(mTarget));
    UpdateDisplay(false);
}

// The two signals are created only when asked for by name, so a null pointer means nobody asked,
// and ApplyChoice tests for it before firing. The members own the signals; the registration gets
// plain pointers.
bool LocalPresetComboboxBrowser::RegisterSignalImpl(const std::string& inName)
{
    if (inName == "CustomItemClicked")
    {
        mCustomItemSignal = std::make_unique<DeclarativeUI::Signal<void()>>();
        RegisterSignal(inName, SignatureIndexOf<void()>, mCustomItemSignal.get());
        return true;
    }
    if (inName == "GlobalPresetClicked")
    {
        mGlobalSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(inName, SignatureIndexOf<void(int)>, mGlobalSignal.get());
        return true;
    }
    return ComboboxView::RegisterSignalImpl(inName);
}

void LocalPresetComboboxBrowser::ReadAttributes(const Node* inNode, SShared& ioShared)
{
    SetUpDropDown(inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // An absent colour leaves the member as it is; MakeMenuSettings later replaces one whose ARGB
    // is 0 by the popup menu's own colour.
    const auto colour = [&](const char* inName, juce::Colour& outColour) {
        if (const auto read = AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared))
            outColour = *read;
    };
    const auto text = [&](const char* inName, const std::string& inDefault) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, style, inDefault);
    };
    const auto flag = [&](const char* inName) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, false, ioShared.mDoubleConstants);
    };
    colour("browser-text-color", mHoverTextColour);
    colour("browser-hover-color", mHoverBackgroundColour);
    mHeader = text("browser-header", mHeader);
    mNoneText = text("none-text", "None");
    mShowName = flag("show-preset-name");
    mShowSave = flag("show-save");
    mCustomItem = text("custom-item", "");
    mTarget = uint64_t(XMLUtils::GetBoundedAttribute<int>("target-id", inNode, style, 0, ioShared.mDoubleConstants, INT_MAX));
    mUseGlobal = flag("use-global");
}

// Starts again without a name or selection; the shown name is fetched from the manager at the end
// of InitAfterAllGUILoaded.
void LocalPresetComboboxBrowser::UpdateAfterChildrenLoading()
{
    mCurrentName.clear();
    mSelectedIndex = -1;
    ComboboxView::UpdateAfterChildrenLoading();
}

// The manager must be linked before this runs, otherwise it throws. Both popups are looked up by
// name here, since they are components of the same view and not children of the combobox.
void LocalPresetComboboxBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    ComboboxView::InitAfterAllGUILoaded(ioShared);
    if (mManager == nullptr)
        throw CException("Local Preset Combo Browser : no manager linked.", kLocalPresetComboboxBrowserSource, __LINE__);
    static const char* const kContext = "localpresetcombobrowser";
    const auto required = [&](const char* inName) { return GetRequiredComponent(ioShared, inName, kContext, {}); };
    mTextInputPopup = dynamic_cast<ITextInputPopup*>(required("TextInputPopup"));
    mMessagePopup = dynamic_cast<IMessagePopup*>(required("MessagePopup"));
    // Comparing as plain pointers lets one loop check two unrelated popup types; null here means
    // that the component found under the name is not of the expected type.
    for (const auto& [found, name] : {std::pair<const void*, const char*>{mTextInputPopup, "TextInputPopup"},
                                      std::pair<const void*, const char*>{mMessagePopup, "MessagePopup"}})
        if (found == nullptr)
            throw CException(std::string("[") + kContext + "] Mandatory component " + name + " has wrong type.",
                             "GetRequiredComponentAs", __LINE__);
    UpdateDisplay(false);
}

// Brings the selection in line with a name reported for this target; other targets are ignored.
// The current index is kept when its preset already has that name, otherwise the name is searched
// for in both lists. An empty name selects nothing by the first test and shows the "none" text.
void LocalPresetComboboxBrowser::OnPresetNameChanged(uint64_t inTarget, const std::string& inName)
{
    if (inTarget != mTarget)
        return;
    mCurrentName = inName;
    // The name told is the shown one: a preset of a user subfolder keeps its selection by it.
    const bool kept = mManager != nullptr && mSelectedIndex >= 0 && !inName.empty() &&
                      mManager->GetPresetNameFromIdx(uint64_t(mSelectedIndex)) == inName;
    if (!kept)
        mSelectedIndex = -1;
    if (mManager != nullptr && !kept)
    {
        const auto& factory = mManager->GetFactoryPresets();
        const auto& user = mManager->GetUserPresets();
        // Factory presets are searched first, so a name in both lists selects the factory one,
        // unless the user preset was already selected and kept above. With 3 factory presets, the
        // second user preset becomes index 4.
        if (const auto found = std::find(factory.begin(), factory.end(), inName); found != factory.end())
            mSelectedIndex = int32_t(found - factory.begin());
        else if (const auto inUser = std::find(user.begin(), user.end(), inName); inUser != user.end())
            mSelectedIndex = int32_t(factory.size() + size_t(inUser - user.begin()));
    }
    ShowName(inName);
}

// The manager's name for the target wins; the selected preset's name only fills in when that is
// empty. inKeep turns this fallback off, for a change of target, where the selection still belongs
// to the old one.
void LocalPresetComboboxBrowser::UpdateDisplay(bool inKeep)
{
    if (mManager == nullptr)
        return;
    std::string text = mManager->GetTargetPresetName(mTarget);
    if (!inKeep && text.empty() && mSelectedIndex >= 0)
        text = mManager->GetPresetNameFromIdx(uint64_t(mSelectedIndex));
    mCurrentName = text;
    ShowName(text);
}

void LocalPresetComboboxBrowser::ShowName(const std::string& inText)
{
    // Without "show-preset-name" the displayed text is left alone, though callers have already
    // updated mCurrentName.
    if (mShowName)
        SetDisplayedText(inText.empty() ? mNoneText : inText);
}

std::shared_ptr<LocalPresetComboboxBrowser::MenuSettings> LocalPresetComboboxBrowser::MakeMenuSettings() const
{
    auto settings = std::make_shared<MenuSettings>();
    auto& look = getLookAndFeel();
    settings->mFont = look.getPopupMenuFont();
    // A colour with ARGB 0 counts as not set, so a fully transparent black can't be chosen by
    // attribute.
    const auto unset = [](juce::Colour inColour) { return inColour.getARGB() == 0; };
    settings->mHighlightedBackground = unset(mHoverBackgroundColour)
                                           ? findColour(juce::PopupMenu::highlightedBackgroundColourId)
                                           : mHoverBackgroundColour;
    settings->mText = findColour(juce::PopupMenu::textColourId);
    settings->mHighlightedText =
        unset(mHoverTextColour) ? findColour(juce::PopupMenu::highlightedTextColourId) : mHoverTextColour;
    // A font 15 points high gives rows of 21 pixels.
    settings->mRowHeight = int(std::lround(1.4f * settings->mFont.getHeightInPoints()));
    settings->mScale = GetScale();
    return settings;
}

// Builds the menu as plain entries: id 0 marks what can't be chosen, "-" a separator and "#"
// before a text a section header. Only choosable entries use up an id. With 2 factory presets and
// 1 user preset the ids are 1 to 3, then Save 4, Save As 5 and the custom item 6; without the save
// items the custom item is 4.
std::vector<LocalPresetComboboxBrowser::MenuEntry> LocalPresetComboboxBrowser::BuildMenuEntries()
{
    std::vector<MenuEntry> entries;
    if (mManager == nullptr)
        return entries;
    // Must come before anything reads the lists or the selected index, as the refresh may move
    // presets to other positions.
    mManager->RefreshPresetLists();
    if (!mHeader.empty())
        entries.push_back({0, "#" + mHeader});
    // After a refresh the index may point at another preset. If its name is no longer the current
    // one the selection is dropped, so no wrong row is ticked.
    if (mSelectedIndex >= 0 && mManager->GetPresetNameFromIdx(uint64_t(mSelectedIndex)) != mCurrentName)
        mSelectedIndex = -1;
    int id = 1;
    const auto addList = [&](const std::vector<std::string>& inNames, bool inUser) {
        // Holds the folder of the last header, separately for each list. "Bass/A" and "Bass/B" in
        // a row give one header "Bass" and the rows "A" and "B"; a folder that returns after
        // another one gets a second header.
        std::string folder;
        for (const std::string& name : inNames)
        {
            // The id is the preset's index plus one whatever text is shown, so cutting off the
            // folder below doesn't affect which preset is loaded. User rows are deletable, except
            // "Global" while "use-global" is on.
            MenuEntry entry{id, name, true, id == mSelectedIndex + 1, inUser};
            if (const size_t slash = name.find('/'); slash != std::string::npos)
            {
                if (name.substr(0, slash) != folder)
                {
                    folder = name.substr(0, slash);
                    entries.push_back({0, "#" + folder});
                }
                entry.mText = name.substr(slash + 1);
            }
            else if (inUser && mUseGlobal && name == kGlobal)
                entry.mDeletable = false;
            entries.push_back(entry);
            ++id;
        }
    };
    addList(mManager->GetFactoryPresets(), false);
    entries.push_back({0, "-"});
    addList(mManager->GetUserPresets(), true);
    if (mShowSave)
    {
        entries.push_back({0, "-"});
        // Save is enabled only while a user preset is selected, since their indexes start at the
        // factory count; with no selection (-1) it is off even when there are no factory presets.
        entries.push_back({id++, "Save", mSelectedIndex >= int32_t(FactoryCount())});
        entries.push_back({id++, "Save As"});
    }
    if (!mCustomItem.empty())
    {
        entries.push_back({0, "-"});
        entries.push_back({id++, mCustomItem});
    }
    return entries;
}

std::unique_ptr<juce::PopupMenu::CustomComponent> LocalPresetComboboxBrowser::MakePresetRow(
    const MenuEntry& inEntry, std::shared_ptr<MenuSettings> inSettings)
{
    return std::make_unique<LocalPresetPopupItem>(inEntry.mText, inEntry.mDeletable, inEntry.mTicked, std::move(inSettings));
}

// Opens the menu and returns at once; the choice arrives later in the callback. While a menu is
// open, or without a manager, a click does nothing.
void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent& /*inEvent*/)
{
    if (mManager == nullptr || mMenuOpen)
        return;
    const std::vector<MenuEntry> entries = BuildMenuEntries();
    auto settings = MakeMenuSettings();
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    // Counted after BuildMenuEntries, whose refresh can change the number; ids up to this one get
    // a preset row, higher ones a plain item.
    const int presets = int(PresetCount());
    for (const MenuEntry& entry : entries)
    {
        if (entry.mText == "-")
            menu.addSeparator();
        else if (entry.mId == 0)
            menu.addSectionHeader(juce::String::fromUTF8(entry.mText.c_str() + 1));
        else if (entry.mId <= presets)
        {
            juce::PopupMenu::Item item;
            item.itemID = entry.mId;
            // The menu item keeps a reference-counted pointer to the component, so ownership
            // passes to it here.
            item.customComponent = MakePresetRow(entry, settings).release();
            menu.addItem(std::move(item));
        }
        else
            menu.addItem(entry.mId, ToJuceString(entry.mText), entry.mEnabled, false);
    }
    mMenuOpen = true;
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [this, settings, alive = std::weak_ptr<bool>(mAlive)](int inItemId) {
                           // The combobox may be deleted while the menu is open; nothing of it may
                           // be touched before this test.
                           if (alive.expired())
                               return;
                           // Reset for a dismissed menu too, which reports id 0; otherwise no
                           // further click would open one.
                           mMenuOpen = false;
                           const bool deleteRequested = settings->mDeleteRequested;
                           settings->mDeleteRequested = false;
                           ApplyChoice(inItemId, deleteRequested);
                           mouseExit(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {},
                                                      juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, this,
                                                      juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                                      false));
                       });
}

// Decodes an id in the order BuildMenuEntries gave it out. It counts the presets again, so the
// lists must still be those the menu was built from. Id 0, a menu closed without a choice, does
// nothing.
void LocalPresetComboboxBrowser::ApplyChoice(int inItemId, bool inDelete)
{
    if (inItemId <= 0 || mManager == nullptr)
        return;
    const int presets = int(PresetCount());
    int next = presets + 1;
    // The short-circuit matters: next advances only when the save items exist. With 3 presets the
    // custom item is compared with 6 when they do and with 4 when they don't.
    if (mShowSave && inItemId == next++)
    {
        // Save writes over the preset of the current name, so refusal of an existing one is off.
        SavePreset(mCurrentName, false);
        return;
    }
    if (mShowSave && inItemId == next++)
    {
        OpenSaveAs();
        return;
    }
    if (!mCustomItem.empty() && inItemId == next)
    {
        if (mCustomItemSignal)
            (*mCustomItemSignal)();
        return;
    }
    if (inItemId > presets)
        return;
    const int32_t index = inItemId - 1;
    if (inDelete)
    {
        if (mMessagePopup == nullptr)
            return;
        // The index waits in a member until the popup's Ok calls DeletePendingPreset. Cancel
        // leaves it there, and the next delete request overwrites it.
        mPendingDeletion = index;
        mMessagePopup->SetType(1);
        const std::string question = "Are you sure you want to remove this preset ?";
        mMessagePopup->SetMessage(question);
        mMessagePopup->FitToMessage(question);
        mMessagePopup->SetButton(
            0, "Ok",
            [this, alive = std::weak_ptr<bool>(mAlive)] {
                if (!alive.expired())
                    DeletePendingPreset();
                return true;
            },
            true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
        return;
    }
    // A failed load leaves the selection and the shown name as they were.
    if (!mManager->LoadPreset(size_t(index), int64_t(mTarget)))
    {
        ShowError();
        return;
    }
    mSelectedIndex = index;
    UpdateDisplay(false);
    // Tells listeners 1 when the target now carries the "Global" preset, else 0. Only a load from
    // the menu fires it; the slots that load presets don't.
    if (mGlobalSignal)
        (*mGlobalSignal)(mManager->GetTargetPresetName(mTarget) == kGlobal ? 1 : 0);
}

void LocalPresetComboboxBrowser::OpenSaveAs()
{
    if (mTextInputPopup == nullptr)
        return;
    // The name typed is saved with refusal on, so an existing preset is not replaced from here; a
    // failure is reported by SavePreset itself.
    mTextInputPopup->Setup(
        [this, alive = std::weak_ptr<bool>(mAlive)](const std::string& inName) {
            if (!alive.expired())
                SavePreset(inName, true);
            return true;
        },
        "Save As", juce::String::charToString(kSaveGlyph).toStdString(), mCurrentName, kMaxNameLength);
    // The text field is a child of the popup, found by name; if it isn't there, or the popup is
    // not a SmartComponent, the popup opens without the character restriction.
    if (auto* popup = dynamic_cast<DeclarativeUI::SmartComponent*>(mTextInputPopup))
        if (auto* entry = dynamic_cast<TextBox*>(popup->FindChild("TextInputPopup Text Entry", true)))
            entry->SetInputRestriction(kMaxNameLength, kNameCharacters);
    mTextInputPopup->Open();
}

// Saves for the current target and selects the result. It shows the error itself when the manager
// fails, so callers need no message of their own; false also means that there is no manager.
bool LocalPresetComboboxBrowser::SavePreset(const std::string& inName, bool inRefuseExisting)
{
    if (mManager == nullptr)
        return false;
    if (!mManager->SavePreset(inName, mTarget, inRefuseExisting))
    {
        ShowError();
        return false;
    }
    // Read after the save, so that the new preset can be found in the list; if the name is not
    // there, the selection stays as it was.
    const auto& user = mManager->GetUserPresets();
    if (const auto found = std::find(user.begin(), user.end(), inName); found != user.end())
        mSelectedIndex = int32_t(FactoryCount() + size_t(found - user.begin()));
    UpdateDisplay(false);
    return true;
}

// Removes the preset that ApplyChoice noted. The note is cleared before the removal, so a second
// call does nothing. The selected index is not adjusted here; BuildMenuEntries drops it later if
// its name no longer fits.
bool LocalPresetComboboxBrowser::DeletePendingPreset()
{
    if (mPendingDeletion < 0 || mManager == nullptr)
        return false;
    const auto index = uint64_t(mPendingDeletion);
    mPendingDeletion = -1;
    if (mManager->RemovePreset(index))
        return true;
    ShowError();
    return false;
}

// Call it right after the failed manager call, as the text comes from the manager's last error.
void LocalPresetComboboxBrowser::ShowError()
{
    if (mMessagePopup == nullptr || mManager == nullptr)
        return;
    mMessagePopup->SetType(4);
    const std::string text = LocalPresetManager::ErrorText(mManager->GetLastError());
    if (!text.empty())
    {
        mMessagePopup->SetMessage(text);
        mMessagePopup->FitToMessage(text);
    }
    // Sets button 0 anew because the delete question gives the same popup an Ok that removes a
    // preset.
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->Open();
}

LocalPresetComboboxBrowserControlled* LocalPresetComboboxBrowserControlled::Create(const Node* inNode,
                                                                                   const std::string& inName,
                                                                                   SShared& ioShared)
{
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // A single id is used when there is one (-1 means none), otherwise the first of the list;
    // further parameters are ignored.
    std::vector<uint32_t> ids;
    if (parameters.mParamId != -1)
        ids.push_back(uint32_t(parameters.mParamId));
    else if (!parameters.mParamIds.empty())
        ids.push_back(parameters.mParamIds.front());
    auto combobox = std::make_unique<LocalPresetComboboxBrowserControlled>(inName, ioShared.mParamControllerGenerator, ids);
    // The discrete value count is what ParameterValueChanged scales by, so a parameter with none
    // is refused here.
    if (combobox->GetParameterController(-1)->GetDiscreteValueCount() == 0)
        throw CException("Local Preset Combo Browser Controlled: parameter must be discrete.", kLocalPresetComboboxBrowserSource, __LINE__);
    combobox->ReadAttributes(inNode, ioShared);
    // Read from the element only, not from its style. Text that is no number gives 0.
    if (const auto* offset = inNode->first_attribute("target-id-offset"))
        combobox->mTargetOffset = std::atoi(offset->value());
    return combobox.release();
}

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(
    const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
    const std::vector<uint32_t>& inParamIds)
    : LocalPresetComboboxBrowser(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

// Makes the parameter's step the target, less the offset and never below 0. With 5 steps a value
// of 0.5 is step 2, and an offset of 1 gives target 1; step 0 with that offset also stays at
// target 0.
void LocalPresetComboboxBrowserControlled::ParameterValueChanged(int32_t /*inParamId*/)
{
    DeclarativeUI::IParameterController* controller = GetParameterController(-1);
    const int32_t count = controller->GetDiscreteValueCount();
    const auto value = int32_t(std::lround(controller->GetValue() * float(std::max(count - 1, 1))));
    const uint64_t target = uint64_t(std::max(value - mTargetOffset, 0));
    // Compared before SetTarget overwrites the old one. When the target changed, UpdateDisplay may
    // not fall back to the selected preset's name, so a new target without a preset shows none.
    const bool changed = target != GetTarget();
    SetTarget(target);
    UpdateDisplay(changed);
}

} // namespace Corvane::JuceCorvaneLib
