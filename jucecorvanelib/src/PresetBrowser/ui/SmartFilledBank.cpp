#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledBank.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BankImage.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/graphics/PictureFiles.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kDeleteGlyph = "\xEE\xA8\x8A";   // U+EA0A
constexpr const char* kExportGlyph = "\xEE\xA8\x9A";   // U+EA1A
constexpr const char* kImportGlyph = "\xEE\xA8\x9B";   // U+EA1B

// Banks that come with the product and are never changed from a panel.
bool IsProtectedBank(const std::string& inBank)
{
    return inBank == "Factory" || inBank == "Vintage Factory" || inBank == "Orvisk Factory";
}

BankImageChooser& Chooser()
{
    static BankImageChooser chooser;
    return chooser;
}

void ChooseImageFile(std::function<void(const std::string&)> inChosen)
{
    if (Chooser())
    {
        Chooser()(std::move(inChosen));
        return;
    }
    auto dialog = std::make_shared<juce::FileChooser>("Import png Image", juce::File(), "*.png", true, false, nullptr);
    dialog->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                        [dialog, inChosen](const juce::FileChooser& inDialog) {
                            inChosen(inDialog.getResult() == juce::File() ? std::string()
                                                                           : inDialog.getResult().getFullPathName().toStdString());
                        });
}

std::unique_ptr<juce::Drawable> MenuIcon(juce::Component& inPanel, const char* inGlyph)
{
    auto icon = std::make_unique<juce::DrawableText>();
    if (auto* look = dynamic_cast<ALookAndFeel*>(&inPanel.getLookAndFeel()))
        icon->setFont(look->GetIconFont(), false);
    icon->setJustification(juce::Justification::centred);
    icon->setText(juce::String::fromUTF8(inGlyph));
    return icon;
}

// Any bank of the library, the user's or not.
bool IsKnownBank(PresetBrowserController& ioBrowser, const std::string& inBank)
{
    const std::vector<std::string> banks = ioBrowser.GetFilters().GetBankNames(2);
    return std::find(banks.begin(), banks.end(), inBank) != banks.end();
}

bool FileExists(const std::string& inPath)
{
    std::error_code error;
    return !inPath.empty() && std::filesystem::exists(inPath, error);
}
} // namespace

void SetBankImageChooser(BankImageChooser inChooser)
{
    Chooser() = std::move(inChooser);
}

template <class T>
ISmartFilledBank<T>::~ISmartFilledBank() = default;

template <class T>
void ISmartFilledBank<T>::InitAfterAllGUILoaded(SShared& ioShared)
{
    T::InitAfterAllGUILoaded(ioShared);
    const auto shared = [&](const char* inName) -> DeclarativeUI::SmartComponent* {
        const auto found = ioShared.mSharedComponents.find(inName);
        return found != ioShared.mSharedComponents.end() ? found->second : nullptr;
    };
    mMessagePopup = dynamic_cast<IMessagePopup*>(shared("MessagePopup"));
    mTextInputPopup = dynamic_cast<ITextInputPopup*>(shared("TextInputPopup"));
}

template <class T>
PresetBrowserController* ISmartFilledBank<T>::GetBrowserController() const
{
    return this->GetModel() != nullptr ? dynamic_cast<PresetBrowserController*>(this->GetModel()->mController) : nullptr;
}

template <class T>
std::string ISmartFilledBank<T>::BankImagePath(const std::string& inBank)
{
    return Resources::GetSharedPacksImagesFolder() + "/" + inBank + ".png";
}

template <class T>
juce::PopupMenu ISmartFilledBank<T>::BuildBankMenu(const std::string& inBank)
{
    juce::PopupMenu menu;
    if (IsProtectedBank(inBank))
        return menu;
    menu.addItem(juce::PopupMenu::Item("Delete bank " + inBank).setID(kDeleteBank).setImage(MenuIcon(*this, kDeleteGlyph)));
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr || !browser->GetFilters().BankExists(inBank))
        return menu;
    menu.addItem(juce::PopupMenu::Item("Rename bank " + inBank).setID(kRenameBank).setImage(MenuIcon(*this, kRenameGlyph)));
    menu.addItem(juce::PopupMenu::Item("Export bank " + inBank).setID(kExportBank).setImage(MenuIcon(*this, kExportGlyph)));
    menu.addItem(juce::PopupMenu::Item("Import image").setID(kImportImage).setImage(MenuIcon(*this, kImportGlyph)));
    std::string picture;
    try
    {
        picture = BankImagePath(inBank);
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "no folder for bank pictures: ", exception.what());
    }
    if (FileExists(picture))
        menu.addItem(juce::PopupMenu::Item("Delete image").setID(kDeleteImage).setImage(MenuIcon(*this, kDeleteGlyph)));
    return menu;
}

template <class T>
bool ISmartFilledBank<T>::OnItemPopupMenu(int inShownIndex, const juce::MouseEvent&)
{
    // A pop-up press on a bank panel never selects.
    if (inShownIndex < 0 || size_t(inShownIndex) >= this->GetShownItems().size())
        return true;
    const std::string bank = this->GetShownItems()[size_t(inShownIndex)];
    juce::PopupMenu menu = BuildBankMenu(bank);
    if (menu.getNumItems() == 0)
        return true;
    const juce::Rectangle<int> item = this->localAreaToGlobal(this->GetItemBounds(inShownIndex));
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(item).withMinimumWidth(item.getWidth()),
                       [this, bank, alive = std::weak_ptr<bool>(mAlive)](int inChosen) {
                           if (!alive.expired() && inChosen != 0)
                               RunMenuEntry(inChosen, bank);
                       });
    return true;
}

template <class T>
void ISmartFilledBank<T>::RunMenuEntry(int inId, const std::string& inBank)
{
    switch (inId)
    {
    case kDeleteBank:
        CLOG_INFO("gui", "Right-Click - Delete ", inBank);
        if (mMessagePopup == nullptr)
        {
            CLOG_ERROR("gui", "no message popup to confirm the deletion of bank ", inBank);
            return;
        }
        mPendingDeleteBank = inBank;
        mMessagePopup->SetType(1);
        mMessagePopup->SetMessage("Are you sure you want to delete bank " + inBank +
                                  " ? This will delete any presets it contains. This process cannot be undone.");
        mMessagePopup->SetButton(0, "Ok", [this, alive = std::weak_ptr<bool>(mAlive)] {
            return !alive.expired() && ConfirmDeleteBank();
        }, true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
        return;
    case kRenameBank:
        if (mTextInputPopup == nullptr)
        {
            CLOG_ERROR("gui", "no text input popup to rename bank ", inBank);
            return;
        }
        mTextInputPopup->Setup(
            [this, inBank, alive = std::weak_ptr<bool>(mAlive)](const std::string& inNewName) {
                if (!alive.expired())
                    RenameBank(inBank, inNewName);
                return true;
            },
            "Please choose a new name for this bank :", kRenameGlyph, inBank, kMaxBankNameLength);
        mTextInputPopup->Open();
        return;
    case kExportBank:
        CLOG_INFO("gui", "Right-Click - Export ", inBank);
        if (PresetBrowserController* browser = GetBrowserController())
            if (auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(browser->GetToolbar()))
                toolbar->onExportPack(inBank);
        return;
    case kImportImage:
        CLOG_INFO("gui", "Right-Click - Import Pack Image ", inBank);
        ImportImage(inBank);
        return;
    case kDeleteImage:
        ReplaceBankImage(inBank, juce::Image());
        return;
    default:
        return;
    }
}

template <class T>
bool ISmartFilledBank<T>::ConfirmDeleteBank()
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr)
        return false;
    std::string left;
    if (!browser->DeletePack(mPendingDeleteBank, &left))
        CLOG_ERROR("preset", "the bank ", mPendingDeleteBank, " was not deleted");
    if (left.empty())
        return true;
    // What stays and why takes the question's place in the pop-up, which stays open for it.
    Tell("Bank not wholly deleted", "The bank \"" + mPendingDeleteBank + "\" was not wholly deleted: " + left + ".");
    return false;
}

template <class T>
void ISmartFilledBank<T>::Tell(const std::string& inTitle, const std::string& inMessage)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(6);
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->FitToMessage(inMessage);
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->SetButton(1, "", [] { return true; }, false, true);
    mMessagePopup->Open();
}

template <class T>
void ISmartFilledBank<T>::RenameBank(const std::string& inOldName, const std::string& inNewName)
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr || inNewName == inOldName)
        return;
    std::string refusal;
    if (inNewName.empty() || !IsSinglePathComponent(inNewName))
        refusal = "A bank name cannot be empty or hold \"/\" or \"\\\".";
    else if (IsProtectedBank(inNewName) || IsKnownBank(*browser, inNewName))
        refusal = "A bank named \"" + inNewName + "\" already exists.";
    else
    {
        try
        {
            if (!browser->RenamePack(inOldName, inNewName))
                refusal = "The bank \"" + inOldName + "\" could not be renamed to \"" + inNewName + "\".";
        }
        catch (const std::exception& exception)
        {
            CLOG_ERROR("preset", "rename of bank ", inOldName, " failed: ", exception.what());
            refusal = "The bank \"" + inOldName + "\" could not be renamed: " + UserMessageOf(exception);
        }
    }
    if (!refusal.empty())
    {
        CLOG_ERROR("preset", "rename of bank ", inOldName, " refused: ", refusal);
        Tell("Operation canceled", refusal);
        return;
    }
    this->ForgetItemImages();
}

template <class T>
void ISmartFilledBank<T>::ImportImage(const std::string& inBank)
{
    ChooseImageFile([this, inBank, alive = std::weak_ptr<bool>(mAlive)](const std::string& inPath) {
        if (alive.expired() || inPath.empty())
            return;
        std::string target;
        try
        {
            target = BankImagePath(inBank);
            const juce::Image picture = DecodePictureFile(juce::File(ToJuceString(inPath)));
            if (!picture.isValid())
                return;
            const int side = std::min(picture.getWidth(), picture.getHeight());
            if (side < 1)
                return;
            // The middle square, at the picture's own size.
            const juce::Image square = picture.getClippedImage(
                {(picture.getWidth() - side) / 2, (picture.getHeight() - side) / 2, side, side}).createCopy();
            ReplaceBankImage(inBank, square);
        }
        catch (const std::exception& exception)
        {
            CLOG_ERROR("preset", "could not find bank image for : ", target, ". error : ", exception.what());
        }
    });
}

template <class T>
void ISmartFilledBank<T>::ReplaceBankImage(const std::string& inBank, const juce::Image& inImage)
{
    std::string folder;
    try
    {
        folder = Resources::GetSharedPacksImagesFolder();
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "no folder for bank pictures: ", exception.what());
        return;
    }
    std::error_code error;
    if (inImage.isValid())
        std::filesystem::create_directories(folder, error);
    if (!::Corvane::JuceCorvaneLib::ReplaceBankImage(folder, inBank, inImage))
    {
        Tell("Operation canceled", "The picture of the bank \"" + inBank + "\" could not be changed.");
        return;
    }
    this->ForgetItemImages();
    if (inImage.isValid())
        OnBankImageChanged(folder + "/" + inBank + ".png");
    else if (this->GetModel() != nullptr)
        this->GetModel()->RefreshViews();
    this->repaint();
}

template class ISmartFilledBank<SmartFilledComponent>;
template class ISmartFilledBank<SmartFilledWithImage>;

// ---- the two panels -----------------------------------------------------------------------------

SmartFilledBankList* SmartFilledBankList::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    auto panel = std::make_unique<SmartFilledBankList>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    return panel.release();
}

void SmartFilledBankList::OnBankImageChanged(const std::string&)
{
    if (GetModel() != nullptr)
        GetModel()->RefreshViews();
}

SmartFilledBankImage* SmartFilledBankImage::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    auto panel = std::make_unique<SmartFilledBankImage>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    ReadPictureAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    return panel.release();
}

void SmartFilledBankImage::OnBankImageChanged(const std::string& inPath)
{
    CorvaneImageManager::GetInstance()->ReloadImage(inPath);
    if (GetModel() != nullptr)
        GetModel()->RefreshViews();
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
