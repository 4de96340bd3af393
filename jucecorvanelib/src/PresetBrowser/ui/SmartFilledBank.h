#pragma once
// Bank panels of the preset browser: filter panels whose items are preset banks, each with a
// pop-up menu (the right button, or Ctrl) that deletes, renames or exports the bank and gives it
// a picture or takes it away. The factory banks have no menu; a bank that is not one of the
// user's (an installed sound pack) offers its deletion only.
// SmartFilledBankList, element "smartfilledbanklist": the banks as names.
// SmartFilledBankImage, element "smartfilledbankimage": the banks with their pictures above the
// names ("smartfilledwithimage").
// Deleting asks first in the view's "MessagePopup"; renaming types the new name in its
// "TextInputPopup"; a refused rename is told as "Operation canceled". A bank's picture is
// "<shared packs pictures>/<bank>.png", cut square from the middle of the chosen picture.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledPictures.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;
class ITextInputPopup;
class PresetBrowserController;

// How the bank panels ask for a picture file: the chooser calls back with the chosen path, or with
// an empty one when the user cancels. Tests replace the system's dialog; null puts it back.
using BankImageChooser = std::function<void(std::function<void(const std::string&)>)>;
void SetBankImageChooser(BankImageChooser inChooser);

template <class T>
class ISmartFilledBank : public T
{
public:
    // The menu's entries.
    enum MenuId : int
    {
        kDeleteBank = 1,
        kRenameBank = 2,
        kExportBank = 3,
        kImportImage = 4,
        kDeleteImage = 5,
    };
    static constexpr int kMaxBankNameLength = 24;
    static constexpr const char* kRenameGlyph = "\xEE\xA7\xBE";   // U+E9FE

    using T::T;
    ~ISmartFilledBank() override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;

    // The menu of a bank (empty for a factory bank), as shown.
    juce::PopupMenu BuildBankMenu(const std::string& inBank);
    // The chosen entry's action for the bank.
    void RunMenuEntry(int inId, const std::string& inBank);
    // The confirmation's "Ok": deletes the bank asked about; false without a browser controller.
    bool ConfirmDeleteBank();
    // Writes the bank's picture (an invalid image takes it away), then shows it.
    void ReplaceBankImage(const std::string& inBank, const juce::Image& inImage);
    // The picture file of a bank.
    static std::string BankImagePath(const std::string& inBank);
    // The bank whose deletion the confirmation waits for.
    const std::string& GetPendingDeleteBank() const { return mPendingDeleteBank; }

protected:
    bool OnItemPopupMenu(int inShownIndex, const juce::MouseEvent& inEvent) override;
    // A bank has a new picture at that path.
    virtual void OnBankImageChanged(const std::string& inPath) = 0;
    PresetBrowserController* GetBrowserController() const;

private:
    void RenameBank(const std::string& inOldName, const std::string& inNewName);
    void ImportImage(const std::string& inBank);
    void Tell(const std::string& inTitle, const std::string& inMessage);

    std::string mPendingDeleteBank;
    IMessagePopup* mMessagePopup = nullptr;
    ITextInputPopup* mTextInputPopup = nullptr;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

class SmartFilledBankList : public ISmartFilledBank<SmartFilledComponent>
{
public:
    static SmartFilledBankList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    using ISmartFilledBank<SmartFilledComponent>::ISmartFilledBank;

protected:
    void OnBankImageChanged(const std::string& inPath) override;
};

class SmartFilledBankImage : public ISmartFilledBank<SmartFilledWithImage>
{
public:
    static SmartFilledBankImage* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    using ISmartFilledBank<SmartFilledWithImage>::ISmartFilledBank;

protected:
    void OnBankImageChanged(const std::string& inPath) override;
};

} // namespace Corvane::JuceCorvaneLib
