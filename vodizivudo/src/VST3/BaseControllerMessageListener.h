#pragma once
// The controller's message listener: a multi-timer whose five timers poll, on the message thread,
// for what other threads or the hardware controller set: engine instances to release, the
// browser selection after a hardware browse step, the editor's keyboard focus, a long press of
// the part button and the sound preview's clean-up.
//
// The controller creates it in initialize and deletes it in terminate. Ticks run through the
// controller's delayed tasks (DispatchMessages); deleting the listener stops every timer and the
// ticks still queued then do nothing. Without a controller every callback returns at once.
// Threads: message thread only.

#include <array>
#include <cstdint>
#include <memory>

namespace Corvane::VodizivUdo
{

class BaseController;

namespace MessageTimer
{
constexpr int32_t kEngineRelease = 0, kBrowserSelection = 1, kEditorFocus = 2, kLongPress = 3, kSoundPreview = 4;
constexpr int32_t kCount = 5;
// The interval each starter uses.
constexpr int32_t kIntervalsMs[kCount] = {10, 1000, 50, 1000, 50};
constexpr bool IsValid(int32_t inTimerId)
{
    return inTimerId >= 0 && inTimerId < kCount;
}
} // namespace MessageTimer

class BaseControllerMessageListener
{
public:
    explicit BaseControllerMessageListener(BaseController* inController);
    virtual ~BaseControllerMessageListener();
    BaseControllerMessageListener(const BaseControllerMessageListener&) = delete;
    BaseControllerMessageListener& operator=(const BaseControllerMessageListener&) = delete;

    BaseController* GetController() const { return mController; }
    // Null when the controller goes before the listener.
    void SetController(BaseController* inController) { mController = inController; }

    // Ids outside 0-4 and intervals below 1 ms are ignored. Starting a running timer starts its
    // interval again.
    void startTimer(int32_t inTimerId, int32_t inIntervalMs);
    void stopTimer(int32_t inTimerId);
    void stopAllTimers();
    bool isTimerRunning(int32_t inTimerId) const;
    // 0 while the timer does not run.
    int32_t getTimerInterval(int32_t inTimerId) const;

    // The timer's work on the controller; a failure is logged and the timer goes on.
    virtual void timerCallback(int32_t inTimerId);

private:
    struct Timer
    {
        int32_t mIntervalMs = 0;
        bool mRunning = false;
        uint64_t mGeneration = 0;
    };
    // Shared with the queued ticks, which find it expired once the listener is gone.
    struct Liveness
    {
        BaseControllerMessageListener* mListener;
    };

    void Schedule(int32_t inTimerId);
    void Tick(int32_t inTimerId, uint64_t inGeneration);

    BaseController* mController;
    std::array<Timer, MessageTimer::kCount> mTimers{};
    std::shared_ptr<Liveness> mLiveness;
};

} // namespace Corvane::VodizivUdo
