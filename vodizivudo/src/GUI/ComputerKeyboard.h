#pragma once
// The computer keyboard as a piano keyboard inside the standalone application (in a plug-in the
// letter keys stay the host's): the home row from A to L plays notes 48 to 62 (the black keys on
// W, E, T, Y, U and O), Z and X move the octave between -3 and +2, releasing the held notes
// first. Notes go through the instrument's keyboard-note parameters. Keys are ignored while
// shift, ctrl, alt or command is held; a held key repeating sends no second note. Held notes are
// released when their key goes up, when the editor loses the focus, when a popup menu takes it,
// and, while a modal component keeps the editor from hearing key changes, by a 50 ms check that
// runs while a note is held.
//
// Keys are the toolkit's key codes of the letters; on Linux these follow the keyboard's layout
// (the physical key is not carried by the toolkit's key events).
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

namespace Corvane::VodizivUdo
{

class BaseController;

class ComputerKeyboard : private juce::Timer, private juce::FocusChangeListener
{
public:
    static constexpr int kCheckMs = 50;
    static constexpr int32_t kLowestOctave = -3;
    static constexpr int32_t kHighestOctave = 2;

    // inEnabled: the editor runs inside the standalone application. inIsKeyDown tells whether the
    // key of a key code is held (the toolkit's state by default).
    ComputerKeyboard(BaseController& inController, bool inEnabled,
                     std::function<bool(int)> inIsKeyDown = [](int inCode) {
                         return juce::KeyPress::isKeyCurrentlyDown(inCode);
                     });
    ~ComputerKeyboard() override;
    ComputerKeyboard(const ComputerKeyboard&) = delete;
    ComputerKeyboard& operator=(const ComputerKeyboard&) = delete;

    // A key went down: whether the keyboard used it (a note key, or an octave key that moved).
    bool KeyDown(int inKeyCode);
    // A key went up or down: held notes whose key is up are released.
    void KeyStateChanged(bool inIsKeyDown);
    void ReleaseAllKeys();

    int32_t GetOctave() const { return mOctave; }

private:
    struct Key
    {
        int mCode;       // the lower-case letter
        int32_t mNote;   // at octave 0
        bool mHeld = false;
        int mPressedBy = -1;   // the key code that pressed it
    };

    // Enabled and no modifier key held.
    bool IsActive() const;
    void ReleaseKeysNoLongerDown();
    void Release(Key& ioKey);
    int32_t NoteOf(const Key& inKey) const { return mOctave * 12 + inKey.mNote; }

    void timerCallback() override;
    void globalFocusChanged(juce::Component* inFocused) override;

    BaseController& mController;
    const bool mEnabled;
    const std::function<bool(int)> mIsKeyDown;
    int32_t mOctave = 0;
    std::array<Key, 15> mKeys;
};

} // namespace Corvane::VodizivUdo
