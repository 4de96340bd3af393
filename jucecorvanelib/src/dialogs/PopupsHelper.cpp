/*
 * Looks up a view's popups in the shared component table and shows simple messages through the
 * message popup. FindPopups() must run first; until then the pointers are null and
 * OpenMessagePopup() does nothing.
 */
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <class T>
T* FindAs(const SShared& inShared, std::string_view inName)
{
    // An absent name and a component of another class both give nullptr.
    const auto found = inShared.mSharedComponents.find(inName);
    return found == inShared.mSharedComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
}
} // namespace

void PopupsHelper::FindPopups(SShared& ioShared)
{
    mMessagePopup = FindAs<MessagePopup>(ioShared, UIStrings::kMessagePopup);
    mTextInputPopup = FindAs<TextInputPopup>(ioShared, UIStrings::kTextInputPopup);
    mProgressBarPopup = FindAs<ProgressBarPopup>(ioShared, UIStrings::kProgressBarPopup);
}

void PopupsHelper::OpenMessagePopup(const std::string& inTitle, const std::string& inMessage, bool inPleaseWait)
{
    if (mMessagePopup == nullptr)
        return;
    // Comes first because it clears the message and puts the default buttons back, which would
    // undo the calls below.
    mMessagePopup->SetType(PopupFrame::kInfo);
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    if (inPleaseWait)
        mMessagePopup->SetButton(0, "Please wait", [] { return true; }, false, true);
    else
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->Open();
}

} // namespace Corvane::JuceCorvaneLib
