#pragma once
// SampleMissingPopup, element "sample-missing-popup" (its title must be "SampleMissingPopup"):
// one row per sample its samples managers cannot find, each with the expected path and a button.
// "Locate" points the sample at a file the user chooses; with "copy-no-relocate", "Reimport"
// copies the chosen file into the expected folder (inside the manager's sample folders) and uses
// the copy. One located file serves every sample that expected the same path. The popup opens
// with the first missing sample, closes with the last resolved one, and its Ok button closes it.
// Its parts are the children "SampleMissingPopup Top", "SampleMissingPopup Bottom" and
// "SampleMissingPopup Ok Button"; a row is 100 units high at the width the popup was built with.
// Threads: the message thread (the file dialog opens from the message loop after the click).

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/DarkeningOverlay.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IButton;
class TextBox;

class SampleMissingPopup : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           public ISamplesManager::IListener,
                           public juce::MessageListener
{
public:
    // Asks the user for a file (title, folder or file to start at, patterns such as "*.wav;*.aif");
    // the answer, none when cancelled, goes to the callback.
    using FileChooser = std::function<void(const std::string& inTitle, const std::string& inStart,
                                           const std::string& inPatterns,
                                           std::function<void(std::optional<std::string>)> inAnswer)>;

    // The element's creator; the caller owns the result. A title other than "SampleMissingPopup"
    // throws.
    static SampleMissingPopup* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);

    explicit SampleMissingPopup(const std::string& inName);
    ~SampleMissingPopup() override;

    void AddSamplesManager(ISamplesManager& ioManager);
    void RemoveSamplesManager(ISamplesManager& ioManager);
    // Adds the sample's row, or shows the new path in its row.
    void SetMissingSample(int32_t inSampleId, const std::string& inPath);
    void RemoveMissingSample(int32_t inSampleId);
    // Asks for the file of the sample and hands it (or its copy) to the managers.
    void LocateSample(int32_t inSampleId, const std::string& inPath);
    // The native file dialog unless replaced.
    void SetFileChooser(FileChooser inChooser) { mChooseFile = std::move(inChooser); }

    void Open() override;
    void Close() override;
    bool IsCopyNoRelocate() const { return mCopyNoRelocate; }
    size_t GetRowCount() const { return mEntries.size(); }
    IButton* GetRowButton(size_t inRow) const { return mButtons[inRow].get(); }
    TextBox* GetRowTextBox(size_t inRow) const { return mTextBoxes[inRow].get(); }

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnSampleStatusChanged(int32_t inSampleId, int32_t inStatus, const std::string& inPath) override;
    void OnSamplesManagerRemoved(ISamplesManager& inManager) override { RemoveSamplesManager(inManager); }
    void OnSamplesManagerChanged(ISamplesManager& inOld, ISamplesManager& inNew) override;
    void handleMessage(const juce::Message& inMessage) override;

private:
    struct Entry
    {
        int32_t mId;
        std::string mPath;
    };
    struct Registered
    {
        ISamplesManager* mManager;
        std::vector<int32_t> mIds;
    };

    ISamplesManager* FindManager(int32_t inSampleId) const;
    int TargetHeight() const;
    void ApplyHeight();
    void UseLocatedFile(const std::string& inExpected, const std::string& inNewPath);

    bool mCopyNoRelocate = false;
    std::vector<Entry> mEntries;
    std::vector<std::unique_ptr<IButton>> mButtons;
    std::vector<std::unique_ptr<TextBox>> mTextBoxes;
    std::vector<Registered> mManagers;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    float mTextBoxFontRatio = 1.0f;
    float mButtonFontRatio = 1.0f;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    DeclarativeUI::SmartComponent* mOkButton = nullptr;
    bool mOwnResize = false;
    juce::Colour mTextBoxTextColour{0x00000000u};
    juce::Colour mTextBoxBackground{0x00000000u};
    juce::Font mTextBoxFont;
    juce::Colour mButtonTextColour{0x00000000u};
    juce::Colour mButtonBackground{0x00000000u};
    juce::Colour mHoverColour{0x00000000u};
    juce::Font mButtonFont;
    bool mStatusNotified = false;
    DarkeningOverlay mOverlay;
    FileChooser mChooseFile;
    std::unique_ptr<juce::FileChooser> mNativeChooser;
};

} // namespace Corvane::JuceCorvaneLib
