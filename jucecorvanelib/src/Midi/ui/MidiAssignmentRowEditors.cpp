/*
 * Turns edits of one row into calls on the assignment manager. The channel menu and the number
 * field both end in MoveRowAssignment, which reads the old entry through ReadRowAssignment, clears
 * both places and writes the entry again at the new one. The range sliders read the same way but
 * send only a new range. Each editor keeps its own copy of the controller and channel it
 * addresses, and the two selectors update theirs once a move is done.
 */
#include "jucecorvanelib/src/Midi/ui/MidiAssignmentRowEditors.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kMidiAssignmentRowEditorsSteps = 127;
constexpr int32_t kHighestTypedController = 127;

TextBox::STextBoxAttribute EditorAttributes(bool inFallback)
{
    TextBox::STextBoxAttribute attributes;
    attributes.mEditable = !inFallback;
    attributes.mIBeamCursor = !inFallback;
    return attributes;
}

// The leading decimal number of the text (0 without one), held to 0..127.
int32_t TypedController(const std::string& inText)
{
    int64_t value = 0;
    for (const char c : inText)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // Capping at each digit keeps a long entry from overflowing: "300" runs through 3, 30 and
        // 127, and further digits leave it at 127. A letter ends the number, so "12a" gives 12.
        value = std::min<int64_t>(value * 10 + (c - '0'), kHighestTypedController);
    }
    return int32_t(value);
}
} // namespace

MidiRowAssignment ReadRowAssignment(IMidiAssignmentManager& inManager, int32_t inCC, int32_t inChannel,
                                    bool inFallback)
{
    MidiRowAssignment row;
    if (inFallback)
    {
        if (const MidiCCAssignment* entry = inManager.GetCurrentMidiConfig(true).FindCC(inCC, inChannel))
        {
            row.paramId = entry->paramId;
            // The fallback entry is read straight from the configuration, whose range counts in
            // steps of 127, so it is scaled to 0..1 here: a stored 32 becomes about 0.252. The
            // other branch takes the manager's values as they come.
            row.min = float(entry->min) / float(kMidiAssignmentRowEditorsSteps);
            row.max = float(entry->max) / float(kMidiAssignmentRowEditorsSteps);
        }
        return row;
    }
    const MidiCCAssignmentInfo info = inManager.GetCCAssignment(inCC, inChannel, false);
    if (info.found)
    {
        row.paramId = info.paramId;
        row.min = info.min;
        row.max = info.max;
    }
    return row;
}

void MoveRowAssignment(IMidiAssignmentManager& ioManager, int32_t inCC, int32_t inChannel, int32_t inNewCC,
                       int32_t inNewChannel, bool inFallback, int32_t inUnassignedParamId)
{
    // Both places are read before anything is cleared, because the range has to outlive the
    // clearing of the parameter it belongs to.
    const MidiRowAssignment current = inCC == -1 ? MidiRowAssignment{inUnassignedParamId, 0.0f, 1.0f}
                                                 : ReadRowAssignment(ioManager, inCC, inChannel, inFallback);
    const MidiRowAssignment target = ReadRowAssignment(ioManager, inNewCC, inNewChannel, inFallback);
    if (target.paramId != -1)
        ioManager.SetMIDICCAssigned(target.paramId, -1, -1, inFallback);
    if (current.paramId == -1)
        return;
    ioManager.SetMIDICCAssigned(current.paramId, -1, -1, inFallback);
    ioManager.SetMIDICCAssigned(current.paramId, inNewCC, inNewChannel, inFallback);
    // The range goes last because it is addressed by controller and channel, which must hold the
    // assignment first. Moving controller 7 with range 0.25 to 0.75 onto 11 clears 7, assigns 11,
    // then gives 11 that same range.
    ioManager.SetCCRange(inNewCC, inNewChannel, inFallback, current.min, current.max);
}

MidiAssignementChannel::MidiAssignementChannel(const std::string& inName, IMidiAssignmentManager* inManager,
                                               int32_t inCC, int32_t inChannel, bool inFallback)
    : SmartComponent(inName)
{
    mManager = inManager;
    mCC = inCC;
    mChannel = inChannel;
    mFallback = inFallback;
}

void MidiAssignementChannel::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    // A disabled parent (the list in controller-edit mode) keeps the channel.
    if (!isEnabled())
        return;
    juce::PopupMenu menu;
    for (int channel = 1; channel <= MidiAssignmentConfig::kNbChannels; ++channel)
        menu.addItem(channel, std::to_string(channel));
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [safe = juce::Component::SafePointer<MidiAssignementChannel>(this)](int inItem) {
                           // The menu answers later, when a rebuild of the row may already have
                           // destroyed this selector; the safe pointer is then null and the choice
                           // is dropped.
                           if (safe != nullptr)
                               safe->ChooseChannel(inItem);
                       });
}

void MidiAssignementChannel::ChooseChannel(int inItem)
{
    // Menu items count from 1 because 0 means dismissed, while channels are stored from 0: item 10
    // is stored as 9. Refusing the current channel also keeps the move from having the same source
    // and target.
    if (inItem <= 0 || inItem > MidiAssignmentConfig::kNbChannels || inItem == mChannel + 1 || mManager == nullptr)
        return;
    const int32_t newChannel = inItem - 1;
    mEditingAssignment = true;
    MoveRowAssignment(*mManager, mCC, mChannel, mCC, newChannel, mFallback);
    mChannel = newChannel;
    mEditingAssignment = false;
}

MidiAssignementCC::MidiAssignementCC(const std::string& inName, IMidiAssignmentManager* inManager, int32_t inCC,
                                     int32_t inChannel, bool inFallback, int32_t inLearnParamId)
    : TextBox(inName, EditorAttributes(inFallback)), mCommittedText(inCC == -1 ? std::string() : std::to_string(inCC)),
      mLearnParamId(inLearnParamId)
{
    mManager = inManager;
    mCC = inCC;
    mChannel = inChannel;
    mFallback = inFallback;
    SetTextBoxText(mCommittedText);
}

void MidiAssignementCC::NotifyTextValidated(bool inEmit)
{
    TextBox::NotifyTextValidated(inEmit);
    if (inEmit)
        Commit();
    else
        SetTextBoxText(mCommittedText);
}

void MidiAssignementCC::Commit()
{
    mCommittedText = GetEntryText();
    const int32_t value = TypedController(mCommittedText);
    // Numbers are compared, not texts, so "07" typed on controller 7 sends nothing.
    if (value == mCC || mManager == nullptr)
        return;
    // Nothing typed on a row without a controller leaves it so.
    if (mCC == -1 && (mCommittedText.empty() || mLearnParamId == -1))
        return;
    const int32_t channel = mChannel == -1 ? 0 : mChannel;
    mEditingAssignment = true;
    MoveRowAssignment(*mManager, mCC, mChannel, value, channel, mFallback, mLearnParamId);
    // Taken over only after the move, which needs the old controller and channel to find the
    // entry. The next edit then starts from the new place.
    mCC = value;
    mChannel = channel;
    mEditingAssignment = false;
}

MidiMinMaxSlider::MidiMinMaxSlider(const std::string& inName, IMidiAssignmentManager* inManager,
                                   DeclarativeUI::IParameterController* inController, int32_t inCC, int32_t inChannel,
                                   bool inIsMax, bool inFallback)
    : IUncontrolledSlider(inName), mManager(inManager), mController(inController), mCC(inCC), mChannel(inChannel),
      mIsMax(inIsMax), mFallback(inFallback)
{
}

void MidiMinMaxSlider::SetValue(float inValue)
{
    if (mManager == nullptr)
        return;
    // SetCCRange takes both ends, so the end this slider does not own is read afresh from the
    // manager; a copy kept here could undo an edit made by the other slider.
    const MidiRowAssignment range = ReadRowAssignment(*mManager, mCC, mChannel, mFallback);
    const float stepped = float(RoundToSteps(std::clamp(inValue, 0.0f, 1.0f), kMidiAssignmentRowEditorsSteps)) / float(kMidiAssignmentRowEditorsSteps);
    if (mIsMax)
        mManager->SetCCRange(mCC, mChannel, mFallback, range.min, stepped);
    else
        mManager->SetCCRange(mCC, mChannel, mFallback, stepped, range.max);
    mShownValue = stepped;
    SetText(FormatValue(stepped));
}

// Where nothing is assigned, the range read is the default 0 to 1, so a minimum slider falls back
// to 0 and a maximum slider to 1.
void MidiMinMaxSlider::RefreshFromConfig()
{
    if (mManager == nullptr)
        return;
    const MidiRowAssignment range = ReadRowAssignment(*mManager, mCC, mChannel, mFallback);
    mShownValue = mIsMax ? range.max : range.min;
    SetText(FormatValue(mShownValue));
}

std::string MidiMinMaxSlider::FormatValue(float inValue) const
{
    return mController != nullptr ? mController->GetValueTextOf(std::clamp(inValue, 0.0f, 1.0f)) : std::string();
}

} // namespace Corvane::JuceCorvaneLib
