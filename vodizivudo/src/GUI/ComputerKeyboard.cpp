/*
 * Plays notes from letter keys and remembers for each key whether it is held. KeyDown starts a
 * note and the check timer; note-offs are sent in Release, which is reached from a key change, the
 * timer, an octave move or a popup menu taking the focus. Release stops the timer with the last
 * held key.
 */
#include "vodizivudo/src/GUI/ComputerKeyboard.h"

#include "vodizivudo/src/VST3/ComputerKeyboardNotes.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int kOctaveDownKey = 'z';
constexpr int kOctaveUpKey = 'x';
// The toolkit names the window of a popup menu so.
constexpr const char* kMenuWindowName = "menu";
} // namespace

ComputerKeyboard::ComputerKeyboard(BaseController& inController, bool inEnabled, std::function<bool(int)> inIsKeyDown)
    : mController(inController), mEnabled(inEnabled), mIsKeyDown(std::move(inIsKeyDown)),
      mKeys{{{'a', 48}, {'w', 49}, {'s', 50}, {'e', 51}, {'d', 52}, {'f', 53}, {'t', 54}, {'g', 55}, {'y', 56},
             {'h', 57}, {'u', 58}, {'j', 59}, {'k', 60}, {'o', 61}, {'l', 62}}}
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ComputerKeyboard::~ComputerKeyboard()
{
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

bool ComputerKeyboard::IsActive() const
{
    return mEnabled && !juce::ModifierKeys::currentModifiers.isAnyModifierKeyDown();
}

bool ComputerKeyboard::KeyDown(int inKeyCode)
{
    if (!IsActive() || inKeyCode < 0)
        return false;
    // An upper-case code such as 'A' (65) becomes 'a' (97), the form mKeys holds; negative codes
    // were turned away above.
    const int code = int(juce::CharacterFunctions::toLowerCase(juce::juce_wchar(inKeyCode)));
    // At the end of the range the octave key fails this test, matches no note key below and counts
    // as unused: 'x' at octave 2 returns false.
    if ((code == kOctaveUpKey && mOctave < kHighestOctave) || (code == kOctaveDownKey && mOctave > kLowestOctave))
    {
        // Must come before the octave changes, since Release computes the note from mOctave: 'a'
        // started as 48 would be released as 60 after a move up, leaving 48 sounding.
        ReleaseAllKeys();
        mOctave += code == kOctaveUpKey ? 1 : -1;
        return true;
    }
    for (Key& key : mKeys)
    {
        if (key.mCode != code)
            continue;
        if (key.mHeld)
            return true;
        key.mHeld = true;
        // The code as it arrived, not the lower-case one, because mIsKeyDown is later asked about
        // this same code.
        key.mPressedBy = inKeyCode;
        SendComputerKeyboardNote(mController, NoteOf(key), true);
        // The check runs while a note is held: it has nothing to do otherwise.
        if (!isTimerRunning())
            startTimer(kCheckMs);
        return true;
    }
    return false;
}

void ComputerKeyboard::KeyStateChanged(bool inIsKeyDown)
{
    if (!inIsKeyDown && IsActive())
        ReleaseKeysNoLongerDown();
}

void ComputerKeyboard::ReleaseAllKeys()
{
    if (!IsActive())
        return;
    for (Key& key : mKeys)
        if (key.mHeld)
            Release(key);
}

void ComputerKeyboard::ReleaseKeysNoLongerDown()
{
    for (Key& key : mKeys)
        if (key.mHeld && !mIsKeyDown(key.mPressedBy))
            Release(key);
}

void ComputerKeyboard::Release(Key& ioKey)
{
    ioKey.mHeld = false;
    ioKey.mPressedBy = -1;
    SendComputerKeyboardNote(mController, NoteOf(ioKey), false);
    if (std::none_of(mKeys.begin(), mKeys.end(), [](const Key& inKey) { return inKey.mHeld; }))
        stopTimer();
}

void ComputerKeyboard::timerCallback()
{
    // A modal component takes the key changes the editor would otherwise hear.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0 && IsActive())
        ReleaseKeysNoLongerDown();
}

void ComputerKeyboard::globalFocusChanged(juce::Component* inFocused)
{
    if (inFocused != nullptr && inFocused->getTopLevelComponent()->getName() == kMenuWindowName && IsActive())
        ReleaseAllKeys();
}

} // namespace Corvane::VodizivUdo
