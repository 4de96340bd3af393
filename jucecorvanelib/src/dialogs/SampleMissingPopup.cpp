/*
 * Lists samples reported as missing, with a path and a button in each row. Managers call
 * OnSampleStatusChanged(), which adds or drops rows and opens or closes the popup. A row's click
 * travels as a posted message to LocateSample(), then through the file chooser to
 * UseLocatedFile(), which gives the chosen path to the manager and updates the rows from its
 * answer. mEntries, mButtons and mTextBoxes belong together by index, so a row must be added to or
 * removed from all three before a layout runs. Sizes come from ratios taken in
 * UpdateAfterChildrenLoading().
 */
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/SampleReimport.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A row's button posts this to the popup: the file dialog opens after the mouse event ended.
struct LocateMessage : juce::Message
{
    LocateMessage(int32_t inId, std::string inPath) : mId(inId), mPath(std::move(inPath)) {}
    int32_t mId;
    std::string mPath;
};

// A hover colour equal to this value counts as none: new row buttons then get no hover background
// and do not repaint on mouse activity.
constexpr juce::uint32 kNoHoverColour = 0x00FFFFFFu;
} // namespace

// Builds the popup from its element and hands the caller a raw pointer that it owns. Until then
// the unique_ptr frees the popup if reading an attribute throws.
SampleMissingPopup* SampleMissingPopup::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    const std::string title = XMLUtils::GetResolvedStringAttribute(ioShared, "title", inNode, nullptr, "");
    if (title != UIStrings::kSampleMissingPopup)
        throw CException("sample-missing-popup must have title=\"SampleMissingPopup\".", __FILE__, __LINE__);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto popup = std::make_unique<SampleMissingPopup>(inName);
    const auto colour = [&](std::string_view inAttribute) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared);
    };
    if (const auto background = colour("sample-bg-color"))
        popup->mTextBoxBackground = popup->mButtonBackground = *background;
    // The two sizes are read only along with a font; without "sample-font" they are ignored and
    // the popup keeps its default fonts.
    if (XMLUtils::FindAttribute("sample-font", inNode, style) != nullptr)
    {
        const juce::Font font = AFont::GetInstance()->GetFont(
            XMLUtils::GetResolvedStringAttribute(ioShared, "sample-font", inNode, style, ""));
        const auto size = [&](std::string_view inAttribute) {
            return float(XMLUtils::GetDoubleAttribute(inAttribute, inNode, style, ioShared.mDoubleConstants, 0.0,
                                                      std::numeric_limits<double>::max()));
        };
        popup->mTextBoxFont = font.withPointHeight(size("sample-textbox-fontsize"));
        popup->mButtonFont = font.withPointHeight(size("sample-button-fontsize"));
    }
    if (const auto text = colour("sample-text-color"))
        popup->mTextBoxTextColour = popup->mButtonTextColour = *text;
    if (const auto hover = colour("sample-button-hover"))
        popup->mHoverColour = *hover;
    // Read on the element alone.
    popup->mCopyNoRelocate =
        XMLUtils::GetBoolAttribute("copy-no-relocate", inNode, nullptr, false, ioShared.mDoubleConstants);
    return popup.release();
}

SampleMissingPopup::SampleMissingPopup(const std::string& inName) : SmartComponent(inName)
{
    setVisible(false);
}

SampleMissingPopup::~SampleMissingPopup()
{
    // Managers and buttons refer to this popup as a listener, so it signs off from them here.
    // Registered managers must still exist at this point: one that goes earlier has to be taken
    // out with RemoveSamplesManager() first.
    for (auto& registered : mManagers)
        registered.mManager->mListeners.erase(this);
    if (mOkButton != nullptr)
        mOkButton->RemoveListener(this);
    for (auto& button : mButtons)
        button->RemoveListener(this);
    mOverlay.Hide();
}

// ---- managers and rows ---------------------------------------------------------------------------

void SampleMissingPopup::AddSamplesManager(ISamplesManager& ioManager)
{
    // The ids are fetched once at registration and later tell which manager owns a sample. Adding
    // the same manager again changes nothing, so new ids need a removal and a fresh add.
    if (std::any_of(mManagers.begin(), mManagers.end(),
                    [&](const Registered& inEntry) { return inEntry.mManager == &ioManager; }))
        return;
    mManagers.push_back({&ioManager, ioManager.GetSampleIds()});
    ioManager.mListeners.insert(this);
}

void SampleMissingPopup::RemoveSamplesManager(ISamplesManager& ioManager)
{
    const auto found = std::find_if(mManagers.begin(), mManagers.end(),
                                    [&](const Registered& inEntry) { return inEntry.mManager == &ioManager; });
    if (found == mManagers.end())
        return;
    // Rows go before the manager's entry is erased, because the id list being walked lives in that
    // entry.
    for (const int32_t id : found->mIds)
        RemoveMissingSample(id);
    mManagers.erase(found);
    // A manager the popup forgot keeps no pointer to it either.
    ioManager.mListeners.erase(this);
}

void SampleMissingPopup::OnSamplesManagerChanged(ISamplesManager& inOld, ISamplesManager& inNew)
{
    RemoveSamplesManager(inOld);
    AddSamplesManager(inNew);
}

void SampleMissingPopup::OnSampleStatusChanged(int32_t inSampleId, int32_t inStatus, const std::string& inPath)
{
    // Tells UseLocatedFile() that the manager has already reported, so it need not apply the
    // status itself.
    mStatusNotified = true;
    // These three statuses take the sample off the list; any other counts as missing. The popup
    // closes with its last row. If it was closed while rows remained, the next missing report
    // opens it with those rows still there.
    if (inStatus == ISamplesManager::kFound || inStatus == ISamplesManager::kWrongType ||
        inStatus == ISamplesManager::kNoSample)
    {
        RemoveMissingSample(inSampleId);
        if (mEntries.empty() && isVisible())
            Close();
        return;
    }
    SetMissingSample(inSampleId, inPath);
    if (!isVisible())
        Open();
}

void SampleMissingPopup::SetMissingSample(int32_t inSampleId, const std::string& inPath)
{
    // One row per id: a second report for the same sample replaces its path.
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].mId == inSampleId)
        {
            mEntries[i].mPath = inPath;
            mTextBoxes[i]->SetTextBoxText(inPath);
            return;
        }
    mEntries.push_back({inSampleId, inPath});

    auto button = std::make_unique<IButton>("", nullptr, std::vector<uint32_t>{});
    button->SetMonostable(true);
    button->SetText(mCopyNoRelocate ? "Reimport" : "Locate");
    button->SetDrawableContext(GetDrawableContext());
    button->GetDrawable().SetTextColour(mButtonTextColour);
    button->GetDrawable().SetBackgroundColour(mButtonBackground);
    const bool hover = mHoverColour.getARGB() != kNoHoverColour;
    if (hover)
        button->GetHoverDrawable().SetBackgroundColour(mHoverColour);
    button->SetRepaintsOnMouseActivity(hover);
    button->GetDrawable().SetFont(mButtonFont, true);

    TextBox::STextBoxAttribute attributes;
    attributes.mEditable = true;
    auto textBox = std::make_unique<TextBox>("", attributes);
    textBox->GetDrawable().SetTextDisplay(false);
    textBox->SetTextBoxText(inPath);
    textBox->SetDrawableContext(GetDrawableContext());
    textBox->SetTextColour(mTextBoxTextColour);
    textBox->GetDrawable().SetBackgroundColour(mTextBoxBackground);
    textBox->GetDrawable().SetFont(mTextBoxFont, true);

    button->AddListener(this);
    addAndMakeVisible(*button);
    addAndMakeVisible(*textBox);
    mButtons.push_back(std::move(button));
    mTextBoxes.push_back(std::move(textBox));
    // Runs last, as the layout reads a button and a text box for each entry.
    ApplyHeight();
}

void SampleMissingPopup::RemoveMissingSample(int32_t inSampleId)
{
    const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const Entry& inEntry) { return inEntry.mId == inSampleId; });
    if (found == mEntries.end())
        return;
    const size_t row = size_t(found - mEntries.begin());
    mEntries.erase(found);
    mButtons[row]->RemoveListener(this);
    mButtons.erase(mButtons.begin() + std::ptrdiff_t(row));
    mTextBoxes.erase(mTextBoxes.begin() + std::ptrdiff_t(row));
    ApplyHeight();
}

// Top, bottom and rows scale with the width. With a loaded width of 512, a top of 64 and a bottom
// of 128, three rows give 64 + 128 + 300 = 492; at width 1024 the same popup is 128 + 256 + 600 =
// 984 high.
int SampleMissingPopup::TargetHeight() const
{
    const float width = float(getWidth());
    return int(width * mTopRatio) + int(width * mBottomRatio) + int(width * mRowRatio * float(mEntries.size()));
}

void SampleMissingPopup::ApplyHeight()
{
    SetHeight(TargetHeight());
}

// ---- showing and layout ----------------------------------------------------------------------------

void SampleMissingPopup::Open()
{
    mOverlay.ShowBehind(*this);
    setVisible(true);
    toFront(true);
}

void SampleMissingPopup::Close()
{
    setVisible(false);
    mOverlay.Hide();
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mTop = FindChild("SampleMissingPopup Top", true);
    mBottom = FindChild("SampleMissingPopup Bottom", true);
    if (mTop == nullptr || mBottom == nullptr)
        throw CException("Missing mandatory Top and/or Bottom part in SampleMissingPopup", __FILE__, __LINE__);
    // The ratios are taken at the loaded width, which must not be 0. UpdateLayout() below
    // multiplies by them, so they have to be set first.
    const float width = float(getWidth());
    mTopRatio = float(mTop->getHeight()) * (1.0f / width);
    mBottomRatio = float(mBottom->getHeight()) * (1.0f / width);
    mOkButton = dynamic_cast<ButtonBase*>(FindChild("SampleMissingPopup Ok Button", true));
    if (mOkButton == nullptr)
        throw CException("Missing mandatory Ok Button in SampleMissingPopup", __FILE__, __LINE__);
    mOkButton->AddListener(this);
    mRowRatio = 100.0f / width;
    mTextBoxFontRatio = mTextBoxFont.getHeightInPoints() / width;
    mButtonFontRatio = mButtonFont.getHeightInPoints() / width;
    UpdateLayout();
    // Hidden until a sample is missing.
    setVisible(false);
}

void SampleMissingPopup::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // An open popup stays centred over its darkened parent as its rows come and go.
    if (isVisible())
        mOverlay.ShowBehind(*this);
    if (mOwnResize || mTop == nullptr || mBottom == nullptr)
        return;
    int width = getWidth();
    int topHeight = int(float(width) * mTopRatio);
    if (const int target = TargetHeight(); target != getHeight())
    {
        // If SetHeight() leads back into this method, the flag makes that inner call stop before
        // it places the parts; the outer call goes on with the new size.
        mOwnResize = true;
        SetHeight(target);
        mOwnResize = false;
        width = getWidth();
        topHeight = int(float(width) * mTopRatio);
    }
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), topHeight);
    const int bottomHeight = int(float(width) * mBottomRatio);
    mBottom->setBounds(mBottom->getX(), getHeight() - bottomHeight, mBottom->getWidth(), bottomHeight);

    // Width 512 with a row ratio of 100 / 512 gives row 100, margin 10, row height 80 and gap 14.
    // The text box is 409 wide from x 14; the button starts at 14 + 14 + 409 = 437 and is 61 wide,
    // which leaves a gap at the right. With a top of 64, the second row starts at y 174.
    const int row = int(mRowRatio * float(width));
    const int margin = row / 10;
    const int rowHeight = row - 2 * margin;
    const int gap = (width * 70) / 2400;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const int y = mTop->getY() + mTop->getHeight() + margin + int(i) * row;
        mTextBoxes[i]->setBounds(gap, y, (4 * width) / 5, rowHeight);
        const int x = gap + mTextBoxes[i]->getX() + mTextBoxes[i]->getWidth();
        mButtons[i]->setBounds(x, y, width - x - gap, rowHeight);
    }
    // New rows take the fonts of the current width.
    mTextBoxFont = mTextBoxFont.withPointHeight(mTextBoxFontRatio * float(width));
    mButtonFont = mButtonFont.withPointHeight(mButtonFontRatio * float(width));
}

// ---- clicks and locating -----------------------------------------------------------------------------

void SampleMissingPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                 const juce::MouseEvent& /*inEvent*/)
{
    // Ok hides the popup but keeps its rows, since the samples are still missing.
    if (inComponent != nullptr && inComponent == mOkButton)
    {
        Close();
        return;
    }
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].get() == inComponent)
        {
            // The message carries copies, since the row may be gone when it is handled. JUCE takes
            // ownership of the posted object.
            postMessage(new LocateMessage(mEntries[i].mId, mEntries[i].mPath));
            return;
        }
}

void SampleMissingPopup::handleMessage(const juce::Message& inMessage)
{
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&inMessage))
        LocateSample(locate->mId, locate->mPath);
}

ISamplesManager* SampleMissingPopup::FindManager(int32_t inSampleId) const
{
    for (const auto& registered : mManagers)
        if (std::find(registered.mIds.begin(), registered.mIds.end(), inSampleId) != registered.mIds.end())
            return registered.mManager;
    return nullptr;
}

void SampleMissingPopup::LocateSample(int32_t inSampleId, const std::string& inPath)
{
    ISamplesManager* manager = FindManager(inSampleId);
    if (manager == nullptr)
        return;
    std::string patterns;
    // Extensions ".wav" and ".aif" become "*.wav;*.aif".
    for (const std::string& extension : manager->GetSupportedExtensions())
        patterns += (patterns.empty() ? "*" : ";*") + extension;
    // Takes the part after the last slash. Without a slash, find_last_of() gives npos, and npos +
    // 1 wraps to 0, so the whole text is used.
    const std::string title = "Locate Sample " + inPath.substr(inPath.find_last_of('/') + 1);
    const std::vector<std::string> folders = manager->GetSampleFolders();
    // The dialog answers later, when the popup may have been deleted; the safe pointer is then
    // null. The lambda also holds its own copies of the path and folders.
    juce::Component::SafePointer<SampleMissingPopup> self(this);
    auto answer = [self, inPath, folders](std::optional<std::string> inChosen) {
        if (self == nullptr || !inChosen.has_value())
            return;
        // A reimport copies into the expected folder, only inside the sample folders.
        const std::string newPath =
            self->mCopyNoRelocate ? ReimportSampleFile(*inChosen, inPath, folders) : *inChosen;
        self->UseLocatedFile(inPath, newPath);
    };
    if (mChooseFile)
    {
        mChooseFile(title, inPath, patterns, answer);
        return;
    }
    // Kept as a member because JUCE needs the chooser alive until the asynchronous dialog has
    // finished.
    mNativeChooser = std::make_unique<juce::FileChooser>(title, juce::File(inPath), patterns, true, false);
    mNativeChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [answer](const juce::FileChooser& inChooser) {
                                    const juce::File chosen = inChooser.getResult();
                                    answer(chosen == juce::File() ? std::nullopt
                                                                  : std::optional(chosen.getFullPathName().toStdString()));
                                });
}

void SampleMissingPopup::UseLocatedFile(const std::string& inExpected, const std::string& inNewPath)
{
    // One choice serves the samples that share the expected path. They are copied first, because
    // OnSampleStatusChanged() can change mEntries during the loop below.
    std::vector<Entry> sharing;
    for (const Entry& entry : mEntries)
        if (entry.mPath == inExpected)
            sharing.push_back(entry);
    for (const Entry& entry : sharing)
    {
        mStatusNotified = false;
        ISamplesManager* manager = FindManager(entry.mId);
        if (manager == nullptr)
            continue;
        const int32_t status = manager->SetSamplePath(inNewPath, entry.mId, true);
        // If the popup was notified during SetSamplePath(), the rows are already up to date.
        // Otherwise the returned status is applied here: a found sample loses its row, and one
        // still missing shows the new path.
        if (!mStatusNotified)
            OnSampleStatusChanged(entry.mId, status, inNewPath);
    }
}

} // namespace Corvane::JuceCorvaneLib
