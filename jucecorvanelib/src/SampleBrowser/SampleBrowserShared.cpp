// The parts both sample browsers share: path parameters, the loading-failure popup, focus moves,
// buttons and the deletion check.
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserShared.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFiles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::SampleBrowserShared
{

namespace
{
// Stateless helpers that a browser calls with its own view, lists and popup, plus the small struct
// for its buttons. ReadText and WritePath are the two directions of a path parameter, and a path
// that WritePath refuses ends in ShowLoadingFailed. MayDeleteSample decides from both the list's
// rows and the file system. Buttons holds plain pointers it doesn't own, so a destroyed button
// must be passed to Forget before StopListening walks over them.
constexpr int32_t kErrorPopup = 4;
} // namespace

std::string RequiredText(SShared& ioShared, const char* inName, const rapidxml::xml_node<char>* inNode)
{
    // Called only for its check, its result being dropped: a missing attribute throws here, so the
    // empty default below never hides one.
    XMLUtils::GetRequiredAttribute(inName, inNode, nullptr);
    return XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, nullptr, {});
}

std::string ReadText(DeclarativeUI::IViewControlled& ioView, int32_t inParamId)
{
    const DeclarativeUI::DataBlock data = ioView.GetParameterController(inParamId)->GetData();
    if (data.mData == nullptr)
        return {};
    // The search is bounded by the block's size, so a block without a zero is read whole. Six
    // bytes "ab", zero, "xyz" give "ab".
    const auto* begin = reinterpret_cast<const char*>(data.mData);
    return std::string(begin, std::find(begin, begin + data.mSize, '\0'));
}

bool WritePath(DeclarativeUI::IViewControlled& ioView, int32_t inParamId, const std::string& inPath,
               IMessagePopup* ioPopup)
{
    // The size counts bytes, not characters, so accented letters may use up more than one. A path
    // of 256 passes and one of 257 is refused, before the gesture begins, which leaves the
    // parameter as it was.
    if (inPath.size() > kMaxPathLength)
    {
        JCL_LOG_AT("sample", CLog::kError, "The selected sample path is too long to be loaded. (", inPath, ").");
        ShowLoadingFailed(ioPopup, "Sample path is too long.");
        return false;
    }
    DeclarativeUI::IParameterController* controller = ioView.GetParameterController(inParamId);
    // Begin and end must stay paired around the write, so that it counts as one edit.
    controller->BeginGesture();
    ioView.SetParamDataFromString(inParamId, inPath, true);
    controller->EndGesture();
    return true;
}

void ShowLoadingFailed(IMessagePopup* ioPopup, const std::string& inReason)
{
    if (ioPopup == nullptr)
        return;
    ioPopup->SetType(kErrorPopup);
    ioPopup->SetTitle("Loading failed");
    // The reason "Sample path is too long." gives "Failed to load sample: Sample path is too
    // long.", an empty one "Failed to load sample." The popup is fitted to this same text before
    // it opens.
    const std::string message = "Failed to load sample" + (inReason.empty() ? std::string(".") : ": " + inReason);
    ioPopup->SetMessage(message);
    ioPopup->FitToMessage(message);
    ioPopup->SetButton(0, "Ok", [] { return true; }, true, true);
    ioPopup->Open();
}

void FocusSampleList(NewSampleList* ioList)
{
    if (ioList == nullptr)
        return;
    if (ioList->GetSelectedIndex(true) == -1)
        ioList->SetSelectedIndex(0, true);
    // The index is read again because the step above may just have set it. When there is no such
    // row, nothing is chosen.
    if (NewSampleBrowserItem* row = ioList->GetItem(size_t(ioList->GetSelectedIndex(true))))
        ioList->SelectItem(row, true);
}

void FocusBankList(NewSampleBrowserList* ioList)
{
    if (ioList == nullptr || ioList->hasKeyboardFocus(false))
        return;
    // JUCE gives the focus to a component itself only when it wants keyboard focus, so this has to
    // precede the grab.
    ioList->setWantsKeyboardFocus(true);
    ioList->grabKeyboardFocus();
}

bool MayDeleteSample(const NewSampleBrowserList* inList, const std::string& inPath)
{
    bool listed = false;
    // The title must equal the path character for character; folder rows and default rows never
    // count as listed.
    if (inList != nullptr)
        for (const auto& row : inList->GetItems())
            listed = listed || (row->GetTitle() == inPath && !row->mIsFolder && !row->mIsDefault);
    std::error_code error;
    // The order matters: listed can only be true with a list, so the test before it keeps
    // GetFolder from being called on null.
    if (inPath.empty() || !listed || !SampleFiles::IsInside(inPath, inList->GetFolder()) ||
        !std::filesystem::is_regular_file(inPath, error))
    {
        JCL_LOG_AT("sample", CLog::kError, "Refused to delete the sample ", SampleFiles::Quoted(inPath));
        return false;
    }
    return true;
}

void Buttons::Listen(DeclarativeUI::ISmartComponentListener& ioListener)
{
    for (DeclarativeUI::SmartComponent* button : {mClose, mImportFolder, mImportSample})
        if (button != nullptr)
            button->AddListener(&ioListener);
}

void Buttons::StopListening(DeclarativeUI::ISmartComponentListener& ioListener)
{
    for (DeclarativeUI::SmartComponent* button : {mClose, mImportFolder, mImportSample})
        if (button != nullptr)
            button->RemoveListener(&ioListener);
}

void Buttons::Forget(const DeclarativeUI::SmartComponent* inDestroyed)
{
    // Works on the addresses of the members so that the matching one can be cleared; Listen and
    // StopListening then skip it.
    for (DeclarativeUI::SmartComponent** button : {&mClose, &mImportFolder, &mImportSample})
        if (*button == inDestroyed)
            *button = nullptr;
}

} // namespace Corvane::JuceCorvaneLib::SampleBrowserShared
