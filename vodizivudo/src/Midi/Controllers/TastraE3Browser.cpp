/*
 * Turns presses of four screen buttons and moves of a browse encoder into calls on a host, with
 * one small state object per browsing mode. Input goes to the current state, which calls the host
 * or asks the browser to go to another mode. GoTo builds a new state object and ChangeState hands
 * over: the old state's OnExit, the new one's OnEnter, then its Refresh, which fills the labels. A
 * state's own fields therefore start from their defaults on entry, while the range field and range
 * mode live in the host and outlast it. Labels and the started flag belong to the browser.
 */
#include "vodizivudo/src/Midi/Controllers/TastraE3Browser.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
using StateId = TastraE3Browser::StateId;

// The display firmware's icon codes.
constexpr uint8_t kIconBack = 2, kIconRemove = 10, kIconFavourite = 28, kIconNotFavourite = 29, kIconPart = 39,
                  kIconPartSelected = 42, kIconNext = 57, kIconPrevious = 58, kIconFilterPrevious = 59,
                  kIconFilterNext = 60, kIconFilterLeave = 61;
constexpr int32_t kLedOff = 0, kLedLit = 1, kLedHighlighted = 2;

// The part the selection value stands for: 0 both, 1 part 1, 2 part 2.
int32_t PartOfSelection(float inValue)
{
    // Cuts 0..1 into thirds by truncation: 0.2 gives 0, 0.5 gives 1 (from 1.5), and 1.0 gives 3,
    // which the clamp brings back to 2.
    return std::clamp(int32_t(inValue * 3.0f), 0, 2);
}

// The labels of the states that browse presets: the filters (none in a playlist or without a
// browser), the part or the favourite mark of the browser's selection, and the two steps.
void SetBrowsingLabels(TastraE3Browser& ioBrowser, bool inChangesOnly)
{
    // The order of the tests for button 1 matters: a selected part of a two-part preset wins over
    // the playlist's blank label, and the playlist wins over the favourite mark.
    TastraE3Browser::IHost& host = ioBrowser.GetHost();
    const bool playlist = host.IsPlaylistActive();
    const bool filters = host.HasPresetBrowser() && !playlist;
    // Not clamped here: a selection of 1.0 gives 3, and the min below turns that into "P2". A
    // result of 0 stands for both parts and falls through to the other labels.
    const auto selected = int32_t(host.GetPartSelection() * 3.0f);
    ioBrowser.SetLabel(0, filters ? "Types" : "", 0, 0, filters ? kLedLit : kLedOff, inChangesOnly);
    if (host.IsCurrentPresetTwoPart() && selected >= 1)
        ioBrowser.SetLabel(1, "P" + std::to_string(std::min(selected, 2)), kIconPartSelected, 0, kLedLit, inChangesOnly);
    else if (playlist)
        ioBrowser.SetLabel(1, "", 0, 0, kLedOff, inChangesOnly);
    else if (host.IsSelectedPresetFavourite())
        ioBrowser.SetLabel(1, "", kIconFavourite, 0, kLedHighlighted, inChangesOnly);
    else
        ioBrowser.SetLabel(1, "", kIconNotFavourite, 0, kLedLit, inChangesOnly);
    // The steps' LEDs go out whenever the labels are set.
    ioBrowser.SetLabel(2, "", kIconPrevious, 0, kLedLit, false);
    ioBrowser.SetLabel(3, "", kIconNext, 0, kLedLit, false);
}

// The states that browse presets: button 0 browses the filters, buttons 2 and 3 step the presets
// (the last one shown is loaded after a pause); button 1 is the state's own.
class PresetStepsState : public TastraE3Browser::State
{
public:
    using State::State;
    void Refresh() override { SetBrowsingLabels(mBrowser, false); }
    // Buttons 0 and 1 send their LED only if it changed since the last call; the text and icons
    // are stored again in any case.
    void Update() override { SetBrowsingLabels(mBrowser, true); }
    bool OnContextButton(int32_t inIndex, bool inPressed) override
    {
        // A release does nothing, so one push acts once. The result just echoes the press and does
        // not tell whether the button had an effect.
        if (!inPressed)
            return inPressed;
        if (inIndex == 0 && Host().HasPresetBrowser())
            mBrowser.GoTo(TastraE3Browser::kBrowsingFilters);
        else if (inIndex == 1)
            OnSecondButton();
        else if (inIndex == 2 || inIndex == 3)
            Host().ShowBrowserStep(inIndex == 2 ? -1 : +1, true);
        return inPressed;
    }

protected:
    // Called for a press of button 1. It may change the state: this object then lives on as the
    // browser's previous state, so the handler can still return normally.
    virtual void OnSecondButton() = 0;
};

// Browses the presets of the whole instrument. Button 1 loads the browsed preset directly, without
// the pause that follows the two step buttons.
class BrowsingPresetsState : public PresetStepsState
{
public:
    using PresetStepsState::PresetStepsState;
    StateId GetId() const override { return TastraE3Browser::kBrowsingPresets; }
    void OnEnter(const State* inPrevious) override
    {
        // A return from adding or replacing a part does not ask for the selection screen again;
        // coming from filters or part editing does.
        if (inPrevious == nullptr || inPrevious->GetId() != TastraE3Browser::kAddingOrReplacingPart)
            Host().ShowBrowserSelection();
    }

private:
    void OnSecondButton() override { Host().LoadBrowsedPreset(); }
};

// Brackets the host's filter browsing: OnEnter switches it on and OnExit switches it off on
// whichever way the state is left. The encoder goes to the filters instead of the presets.
class BrowsingFiltersState : public TastraE3Browser::State
{
public:
    using State::State;
    StateId GetId() const override { return TastraE3Browser::kBrowsingFilters; }
    void OnEnter(const State*) override { Host().SetFilterBrowsing(true); }
    void OnExit(const State&) override
    {
        // Leaving through Back keeps the filter level it left; any other way takes the choice.
        if (!mBackPressed)
            Host().ValidateFilter(false);
        // Comes last, so that the choice is taken while the host is still in filter browsing.
        Host().SetFilterBrowsing(false);
    }
    bool OnBrowsePress(bool inPressed) override
    {
        // Passes on both the press and the release, unlike the buttons, and claims both so that
        // the manager does not browse presets with them.
        Host().ValidateFilter(inPressed);
        return true;
    }
    bool OnBrowseTurn(int32_t inSteps, float inValue) override
    {
        Host().BrowseFilter(inSteps, inValue);
        return true;
    }
    bool OnContextButton(int32_t inIndex, bool inPressed) override
    {
        if (!inPressed)
            return inPressed;
        switch (inIndex)
        {
        case 0:
            // Set before the call, because going back from the top level leaves filter browsing,
            // and OnExit reads the flag to tell this way out from the others.
            mBackPressed = true;
            Host().BrowseBack();
            break;
        case 1:
            // A Back that merely climbed one level has left the flag set. Without this reset,
            // leaving with button 1 would drop the filter choice.
            mBackPressed = false;
            mBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
            break;
        case 2: Host().ShowFilterStep(-1); break;
        case 3: Host().ShowFilterStep(+1); break;
        default: break;
        }
        return inPressed;
    }
    // Update is not overridden, so it runs this method too and sends the four LEDs again each
    // time.
    void Refresh() override
    {
        mBrowser.SetLabel(0, "", kIconBack, 0, kLedLit, false);
        mBrowser.SetLabel(1, "", kIconFilterLeave, 0, kLedLit, false);
        mBrowser.SetLabel(2, "", kIconFilterPrevious, 0, kLedLit, false);
        mBrowser.SetLabel(3, "", kIconFilterNext, 0, kLedLit, false);
    }

private:
    bool mBackPressed = false;
};

// Has the labels and step buttons of preset browsing, but button 1 leads on to adding or replacing
// the part. There is no OnEnter, so entering sets the labels and asks for no screen.
class ControllingPartState : public PresetStepsState
{
public:
    using PresetStepsState::PresetStepsState;
    StateId GetId() const override { return TastraE3Browser::kControllingPart; }

private:
    void OnSecondButton() override { mBrowser.GoTo(TastraE3Browser::kAddingOrReplacingPart); }
};

// Steps through presets as the browsing state does, but with a mapping slot selected for the part.
// Button 1 ends this and returns to preset browsing, which resets the slot through OnExit.
class AddingOrReplacingPartState : public PresetStepsState
{
public:
    using PresetStepsState::PresetStepsState;
    StateId GetId() const override { return TastraE3Browser::kAddingOrReplacingPart; }
    bool IsPartEditing() const override { return true; }
    void OnEnter(const State*) override
    {
        // The slot follows the part selection at the moment of entry: 0.5 selects part 1, and 0
        // selects slot 0, the whole instrument. It is set before the host shows the preset for
        // that target.
        Host().SelectMappingSlot(PartOfSelection(Host().GetPartSelection()));
        Host().ShowPresetForPartTarget();
    }
    void OnExit(const State& inNext) override
    {
        // Browsing filters for the part keeps its mapping slot.
        if (inNext.GetId() != TastraE3Browser::kBrowsingFilters)
            Host().ResetMappingSlot();
    }

private:
    void OnSecondButton() override { mBrowser.GoTo(TastraE3Browser::kBrowsingPresets); }
};

// The encoder has two uses here: in range editing it changes a note limit, otherwise it picks
// which of the four limits is marked.
class EditingPartsState : public TastraE3Browser::State
{
public:
    using State::State;
    StateId GetId() const override { return TastraE3Browser::kEditingParts; }
    bool IsPartEditing() const override { return true; }
    // Neither the range mode nor the field is reset here, so the screen opens with whatever the
    // host holds.
    void OnEnter(const State*) override { Host().ShowPartRanges(); }
    bool OnBrowsePress(bool inPressed) override
    {
        // A press switches between the split overview and editing one range end.
        if (inPressed)
        {
            // The host returns a reference, so this writes the new mode into the host before the
            // screen is composed from it.
            Host().RangeEditing() = !Host().RangeEditing();
            Host().ShowPartRanges();
        }
        return true;
    }
    bool OnBrowseTurn(int32_t inSteps, float) override
    {
        if (Host().RangeEditing())
        {
            // Just the steps are passed: which range end they move is the host's own field, chosen
            // while range editing was off.
            Host().ChangePartNoteRange(inSteps);
            return true;
        }
        // The four range ends in a ring; a larger step can leave the field outside them, and the
        // editor then marks none.
        int32_t& field = Host().RangeEditField();
        // Changes the host's field in place. Single steps wrap: 3 + 1 gives 4 and becomes 0, and 0
        // - 1 becomes 3. A larger turn back, such as 0 - 2, also lands on 3.
        field += inSteps;
        if (field < 0)
            field = 3;
        else if (field == 4)
            field = 0;
        Host().ShowPartRanges();
        return true;
    }
    bool OnContextButton(int32_t inIndex, bool inPressed) override
    {
        if (!inPressed)
            return inPressed;
        // Indexed by button, so the order must match the labels set in Refresh: back, part 1, part
        // 2, remove part 2.
        static constexpr StateId kTargets[] = {TastraE3Browser::kBrowsingPresets, TastraE3Browser::kEditingPart1,
                                               TastraE3Browser::kEditingPart2, TastraE3Browser::kRemovePart2};
        if (inIndex >= 0 && inIndex < 4)
            mBrowser.GoTo(kTargets[inIndex]);
        return inPressed;
    }
    void Refresh() override
    {
        mBrowser.SetLabel(0, "", kIconBack, 0, kLedLit, false);
        mBrowser.SetLabel(1, "P1", kIconPart, 0, kLedLit, false);
        mBrowser.SetLabel(2, "P2", kIconPart, 0, kLedLit, false);
        mBrowser.SetLabel(3, "P2", kIconRemove, 0, kLedLit, false);
    }
};

// Serves both parts: the part number given by MakeState decides the reported id, the label and the
// part passed to the host. A new object starts on the octave page, so leaving and coming back
// forgets the channel page.
class EditingPartState : public TastraE3Browser::State
{
public:
    enum Page : int32_t
    {
        kOctave = 0,
        kChannel = 1,
    };
    EditingPartState(TastraE3Browser& ioBrowser, int32_t inPart) : State(ioBrowser), mPart(inPart) {}
    StateId GetId() const override
    {
        // Separate ids let GoTo switch from one part to the other; with a shared id it would take
        // the request for the current state and ignore it.
        return mPart == 1 ? TastraE3Browser::kEditingPart1 : TastraE3Browser::kEditingPart2;
    }
    bool IsPartEditing() const override { return true; }
    void OnEnter(const State*) override { ShowPage(); }
    bool OnBrowseTurn(int32_t inSteps, float) override
    {
        if (mPage == kChannel)
            Host().ChangePartMidiChannel(mPart, inSteps);
        else if (mPage == kOctave)
        {
            Host().ChangePartOctave(mPart, inSteps);
            Host().ShowPartOctave(mPart);
        }
        else
            return false;
        return true;
    }
    bool OnContextButton(int32_t inIndex, bool inPressed) override
    {
        if (!inPressed)
            return inPressed;
        switch (inIndex)
        {
        case 0: mBrowser.GoTo(TastraE3Browser::kEditingParts); break;
        case 1:
            Host().SelectMappingSlot(mPart);
            mBrowser.GoTo(TastraE3Browser::kAddingOrReplacingPart);
            break;
        case 2:
            if (mPage == kChannel)
            {
                // The page must change before ShowPage reads it. The labels are not touched here;
                // the highlight moves when Update next runs SetPageLabels. A press for the page
                // already shown is ignored.
                mPage = kOctave;
                ShowPage();
            }
            break;
        case 3:
            if (mPage != kChannel)
            {
                mPage = kChannel;
                ShowPage();
            }
            break;
        default: break;
        }
        return inPressed;
    }
    void Refresh() override
    {
        mBrowser.SetLabel(0, "", kIconBack, 0, kLedLit, false);
        mBrowser.SetLabel(1, "P" + std::to_string(mPart), kIconPartSelected, 0, kLedLit, false);
        SetPageLabels(false);
    }
    // Labels 0 and 1 cannot change while this state lives, since its part is fixed, so just the
    // two page labels are set again.
    void Update() override { SetPageLabels(true); }

private:
    void ShowPage()
    {
        if (mPage == kOctave)
            Host().ShowPartOctave(mPart);
        else
            Host().ShowPartMidiChannel(mPart);
    }
    // The page on display is highlighted.
    void SetPageLabels(bool inChangesOnly)
    {
        const int32_t octave = mPage == kOctave ? kLedHighlighted : kLedLit;
        const int32_t channel = mPage == kChannel ? kLedHighlighted : kLedLit;
        // One number serves as both style and LED state: on the octave page "Oct" gets 2 and 2
        // while "Chan" gets 1 and 1.
        mBrowser.SetLabel(2, "Oct", 0, uint8_t(octave), octave, inChangesOnly);
        mBrowser.SetLabel(3, "Chan", 0, uint8_t(channel), channel, inChangesOnly);
    }

    int32_t mPart;
    int32_t mPage = kOctave;
};

// Asks before part 2 is removed: button 0 goes back to the part overview, button 1 removes.
// Buttons 2 and 3 are blank, dark and without effect.
class RemovePart2State : public TastraE3Browser::State
{
public:
    using State::State;
    StateId GetId() const override { return TastraE3Browser::kRemovePart2; }
    void OnEnter(const State*) override { Host().ShowRemovePart2Prompt(); }
    // The prompt waits for an answer: the encoder browses nothing meanwhile.
    bool OnBrowsePress(bool) override { return true; }
    bool OnBrowseTurn(int32_t, float) override { return true; }
    bool OnContextButton(int32_t inIndex, bool inPressed) override
    {
        if (!inPressed)
            return inPressed;
        if (inIndex == 0)
            mBrowser.GoTo(TastraE3Browser::kEditingParts);
        else if (inIndex == 1)
        {
            // Removed before the change of state, because the browsing labels ask the host whether
            // the preset has two parts and must see the new answer.
            Host().RemovePart2();
            mBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
        }
        return inPressed;
    }
    void Refresh() override
    {
        mBrowser.SetLabel(0, "No", 0, 0, kLedLit, false);
        mBrowser.SetLabel(1, "Yes", 0, 0, kLedLit, false);
        mBrowser.SetLabel(2, "", 0, 0, kLedOff, false);
        mBrowser.SetLabel(3, "", 0, 0, kLedOff, false);
    }
};
} // namespace

// Keeps a reference to the host, which must outlive the browser. No state is made and no host call
// happens until the first change.
TastraE3Browser::TastraE3Browser(IHost& ioHost) : mHost(ioHost) {}

// Destroying the browser runs no OnExit, so filter browsing or a mapping slot still set in the
// host is not undone here.
TastraE3Browser::~TastraE3Browser() = default;

TastraE3Browser::StateId TastraE3Browser::GetCurrentId() const
{
    return mCurrent ? mCurrent->GetId() : kBrowsingPresets;
}

std::unique_ptr<TastraE3Browser::State> TastraE3Browser::MakeState(StateId inId)
{
    switch (inId)
    {
    case kBrowsingPresets: return std::make_unique<BrowsingPresetsState>(*this);
    case kBrowsingFilters: return std::make_unique<BrowsingFiltersState>(*this);
    case kControllingPart: return std::make_unique<ControllingPartState>(*this);
    case kAddingOrReplacingPart: return std::make_unique<AddingOrReplacingPartState>(*this);
    case kEditingParts: return std::make_unique<EditingPartsState>(*this);
    case kEditingPart1: return std::make_unique<EditingPartState>(*this, 1);
    case kEditingPart2: return std::make_unique<EditingPartState>(*this, 2);
    case kRemovePart2: return std::make_unique<RemovePart2State>(*this);
    }
    // Reached for a number outside the enum; GoTo then keeps the current state.
    return nullptr;
}

void TastraE3Browser::GoTo(StateId inId)
{
    // Without this test a repeated request would run OnExit and OnEnter again and throw away the
    // state's fields, such as the page on display.
    if (mStarted && mCurrent && mCurrent->GetId() == inId)
        return;
    if (std::unique_ptr<State> state = MakeState(inId))
        ChangeState(std::move(state));
}

// Takes ownership of inState, which must not be null. Since one earlier state is kept alive, a
// handler may cause at most one change: a second would destroy the object whose handler is still
// running.
bool TastraE3Browser::ChangeState(std::unique_ptr<State> inState)
{
    if (mStarted)
    {
        // The state that was current stays alive for one change: its own handler may be running.
        mPrevious = std::move(mCurrent);
        // Swapped in before the hooks run, so during OnExit the browser already reports the new
        // state's id.
        mCurrent = std::move(inState);
        if (mPrevious)
            mPrevious->OnExit(*mCurrent);
        mCurrent->OnEnter(mPrevious.get());
    }
    else
        mCurrent = std::move(inState);
    // Runs after OnEnter, so the labels see what that changed in the host. For the first state
    // OnEnter is skipped and the started flag is still false, so its labels are stored without
    // sending an LED.
    mCurrent->Refresh();
    mStarted = true;
    return true;
}

void TastraE3Browser::SetLabel(size_t inIndex, const std::string& inText, uint8_t inIcon, uint8_t inStyle,
                               int32_t inLedState, bool inChangesOnly)
{
    if (inIndex >= mLabels.size())
        return;
    // Text, icon and style are just stored, whatever inChangesOnly says; it governs the LED alone.
    ScreenButtonLabel& label = mLabels[inIndex];
    label.text = inText;
    label.icon = inIcon;
    label.style = inStyle;
    if (mStarted && (!inChangesOnly || label.ledState != inLedState))
        mHost.SetScreenButtonLed(int32_t(inIndex), inLedState);
    // Stored after the comparison above, which needs the old value: going from 1 to 2 sends, and a
    // second 2 with inChangesOnly does not.
    label.ledState = inLedState;
}

} // namespace Corvane::VodizivUdo
