#pragma once
// The plug-in controller's MIDI configuration manager: the configurations of its instance, with
// learn mode, the learn target and parameter names answered by the controller. It is also what
// the audio thread reads for the MIDI-CC helper parameters (bank 1 of the takeover memory).
// Threads: message thread, except Find and Takeover (the thread that processes slot 0).

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "vodizivudo/src/CorvaneProcessor/IAudioMidiAssignments.h"

#include <optional>

namespace Corvane::VodizivUdo
{

class BaseController;

class ControllerMidiAssignments : public JuceCorvaneLib::IMidiAssignmentManager, public IAudioMidiAssignments
{
public:
    // The takeover banks: the controller's own parameter path and the audio thread.
    static constexpr size_t kControllerPathBank = 0;
    static constexpr size_t kAudioBank = 1;

    explicit ControllerMidiAssignments(BaseController& inController);

    bool IsAftertouchController(int32_t inCC) const override { return inCC == 128; }
    bool IsPitchBendController(int32_t inCC) const override { return inCC == 129; }
    bool CheckMidiAssignmentConstants(int32_t inChannels, int32_t inControllersPerChannel) const override
    {
        return inChannels == 16 && inControllersPerChannel == 130;
    }
    bool IsMidiLearnActive() const override;
    void SetMidiLearnActive(bool inOn) override;
    int32_t GetMidiLearnParam() const override;
    void SetMidiLearnParam(int32_t inParamId, bool inFallback) override;
    // The learn target changed (from a widget or from SetMidiLearnParam): the listeners hear it.
    void NotifyMidiLearnParamChanged(int32_t inParamId, bool inFallback);
    int32_t GetMidiLearnActiveParamId() const override;
    int32_t GetMidiAssignmentParamId() const override;
    std::string GetParamName(int32_t inParamId) const override;

    void DeleteMidiConfig(const JuceCorvaneLib::MidiConfigKey& inKey) override;
    // Edits of the plug-in's configurations mark the edited configuration modified first (an
    // edited factory configuration becomes a user configuration before it changes), also the
    // edits that change nothing.
    void SetCCRelative(bool inIsRelative, int32_t inCC, int32_t inChannel, bool inFallback) override;
    void SetCCRange(int32_t inCC, int32_t inChannel, bool inFallback, float inMin, float inMax) override;
    bool SetCCEditable(bool inEditable, int32_t inCC, int32_t inChannel, bool inFallback) override;
    bool SetMIDICCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback) override;
    void NotifyMidiConfigChanged() override;
    void NotifyMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback, float inMin,
                              float inMax) override;

    // The parameter an RPN or NRPN drives: the fallback configuration's, else the current one's,
    // from the published table (real-time safe, for the controller's parameter path).
    std::optional<int32_t> FindRpnParam(int32_t inNumber, int32_t inChannel, bool inIsNrpn) const;

    // IAudioMidiAssignments: real-time safe.
    AudioMidiAssignment Find(int32_t inController, int32_t inChannel) const override;
    bool Takeover(int32_t inController, int32_t inChannel, int32_t inMode, float inIncoming, float inCurrent,
                  float& outValue) override;

private:
    BaseController& mController;
};

} // namespace Corvane::VodizivUdo
