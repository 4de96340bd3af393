#pragma once
// The entry-level keyboard's browsing states. Its display has four screen buttons with a label
// and an LED each, and a browse encoder that turns and can be pressed; it has no SysEx UI of its
// own, so the hardware-controller manager drives it through this state machine. The current
// state decides what the four buttons and the encoder do and what the four labels and LEDs show:
// browsing presets, browsing filters, controlling a part, adding or replacing a part, editing
// the parts, editing one part, and confirming the removal of part 2.
//
// The states never write to the hardware themselves: they call their host (the manager), which
// composes the screens and writes the LED parameters.
// Threads: the message thread only. ChangeState is not re-entrant: entering or leaving a state
// must not change the state again.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::VodizivUdo
{

// What one screen button shows: its text, the display's icon code, a style byte and its LED
// (0 off, 1 lit, 2 highlighted).
struct ScreenButtonLabel
{
    std::string text;
    uint8_t icon = 0;
    uint8_t style = 0;
    int32_t ledState = 1;
};

class TastraE3Browser
{
public:
    enum StateId : int32_t
    {
        kBrowsingPresets = 0,
        kBrowsingFilters = 1,
        kControllingPart = 2,
        kAddingOrReplacingPart = 3,
        kEditingParts = 4,
        kEditingPart1 = 5,
        kEditingPart2 = 6,
        kRemovePart2 = 7,
    };

    // What the states ask of the hardware-controller manager and, through it, of the plug-in
    // controller and the preset browser. Without a preset browser what browses, loads or likes
    // presets does nothing, there are no filters to walk, and the labels show no playlist and no
    // like.
    class IHost
    {
    public:
        virtual ~IHost() = default;
        // Screens of the manager.
        virtual void ShowBrowserSelection() = 0;
        // Shows the preset step places from the browser's selection; with inLoadLater it is loaded
        // once no further step came for 300 ms.
        virtual void ShowBrowserStep(int32_t inStep, bool inLoadLater) = 0;
        // Leaves one filter level or, at the top, filter browsing; whether a level was left.
        virtual bool BrowseBack() = 0;
        virtual void SetFilterBrowsing(bool inOn) = 0;
        // Moves the filter choice by one step and shows it.
        virtual void ShowFilterStep(int32_t inStep) = 0;
        virtual void ShowPartRanges() = 0;
        virtual void ShowPartOctave(int32_t inPart) = 0;
        virtual void ShowPartMidiChannel(int32_t inPart) = 0;
        virtual void ShowRemovePart2Prompt() = 0;
        // The part being added or replaced: the manager takes the preset's modified flag and
        // shows its preset again.
        virtual void ShowPresetForPartTarget() = 0;
        // Presets, filters and parts, through the plug-in controller.
        virtual void LoadBrowsedPreset() = 0;
        virtual void BrowseFilter(int32_t inSteps, float inValue) = 0;
        virtual void ValidateFilter(bool inPressed) = 0;
        virtual void ChangePartNoteRange(int32_t inSteps) = 0;
        virtual void ChangePartMidiChannel(int32_t inPart, int32_t inSteps) = 0;
        virtual void ChangePartOctave(int32_t inPart, int32_t inSteps) = 0;
        // The mapping manager edits the part's slot (0: the whole instrument).
        virtual void SelectMappingSlot(int32_t inPart) = 0;
        virtual void ResetMappingSlot() = 0;
        virtual void RemovePart2() = 0;
        // The range editor's field (0 part 1 start, 1 part 1 stop, 2 part 2 start, 3 part 2 stop)
        // and whether it edits one value rather than showing the split overview.
        virtual int32_t& RangeEditField() = 0;
        virtual bool& RangeEditing() = 0;
        // What the labels show.
        virtual bool HasPresetBrowser() = 0;
        virtual bool IsPlaylistActive() = 0;
        // The part selection "MapControllerTab", 0..1 (0 without it).
        virtual float GetPartSelection() = 0;
        virtual bool IsCurrentPresetTwoPart() = 0;
        virtual bool IsSelectedPresetFavourite() = 0;
        virtual void SetScreenButtonLed(int32_t inIndex, int32_t inState) = 0;
    };

    class State
    {
    public:
        explicit State(TastraE3Browser& ioBrowser) : mBrowser(ioBrowser) {}
        virtual ~State() = default;
        virtual StateId GetId() const = 0;
        virtual void OnEnter(const State* /*inPrevious*/) {}
        virtual void OnExit(const State& /*inNext*/) {}
        // Whether the state handled the encoder; unhandled, the manager browses presets.
        virtual bool OnBrowsePress(bool /*inPressed*/) { return false; }
        virtual bool OnBrowseTurn(int32_t /*inSteps*/, float /*inValue*/) { return false; }
        // Buttons act when pressed (index 0-3); returns inPressed.
        virtual bool OnContextButton(int32_t inIndex, bool inPressed) = 0;
        // Sets the four labels, sending every LED.
        virtual void Refresh() = 0;
        // Sets the labels again before a screen goes out.
        virtual void Update() { Refresh(); }
        virtual bool IsPartEditing() const { return false; }

    protected:
        TastraE3Browser& mBrowser;
        IHost& Host() const { return mBrowser.mHost; }
    };

    explicit TastraE3Browser(IHost& ioHost);
    ~TastraE3Browser();
    TastraE3Browser(const TastraE3Browser&) = delete;
    TastraE3Browser& operator=(const TastraE3Browser&) = delete;

    // The only way to change state; the previous state lives until the next change.
    bool ChangeState(std::unique_ptr<State> inState);
    // Changes to a new state of that id unless the browser has started and is in it already
    // (part 1 and part 2 editing have their own ids).
    void GoTo(StateId inId);

    bool IsStarted() const { return mStarted; }
    State* GetCurrentState() const { return mCurrent.get(); }
    // kBrowsingPresets before the first state.
    StateId GetCurrentId() const;
    const std::array<ScreenButtonLabel, 4>& GetLabels() const { return mLabels; }

    // Stores text, icon and style; sends the LED when started and either every LED is sent or
    // this one changed; then stores it.
    void SetLabel(size_t inIndex, const std::string& inText, uint8_t inIcon, uint8_t inStyle, int32_t inLedState,
                  bool inChangesOnly);
    IHost& GetHost() const { return mHost; }

private:
    std::unique_ptr<State> MakeState(StateId inId);

    IHost& mHost;
    bool mStarted = false;
    std::unique_ptr<State> mCurrent;
    std::unique_ptr<State> mPrevious;
    std::array<ScreenButtonLabel, 4> mLabels{};
};

} // namespace Corvane::VodizivUdo
