#pragma once
// The MIDI configuration manager as the rest of the system reaches it, with the operations that
// need a plug-in controller: MIDI learn mode, the learn target and parameter names. The plug-in
// controller provides them for its instance; tools without one use BasicMidiAssignmentManager.
// Threads: message thread (see MidiConfigManager for the readers).

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/Singleton.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMidiAssignmentManager : public MidiConfigManager
{
public:
    virtual bool IsAftertouchController(int32_t inCC) const = 0;
    virtual bool IsPitchBendController(int32_t inCC) const = 0;
    virtual bool CheckMidiAssignmentConstants(int32_t inChannels, int32_t inControllersPerChannel) const = 0;
    virtual bool IsMidiLearnActive() const = 0;
    virtual void SetMidiLearnActive(bool inOn) = 0;
    virtual int32_t GetMidiLearnParam() const = 0;
    virtual void SetMidiLearnParam(int32_t inParamId, bool inFallback) = 0;
    virtual int32_t GetMidiLearnActiveParamId() const = 0;
    virtual int32_t GetMidiAssignmentParamId() const = 0;
    virtual std::string GetParamName(int32_t inParamId) const = 0;
};

// The process-wide manager of tools that run without a plug-in controller.
class BasicMidiAssignmentManager : public IMidiAssignmentManager, public CSingleton<BasicMidiAssignmentManager>
{
public:
    bool IsAftertouchController(int32_t) const override { return false; }
    bool IsPitchBendController(int32_t) const override { return false; }
    bool CheckMidiAssignmentConstants(int32_t, int32_t) const override { return true; }
    bool IsMidiLearnActive() const override { return false; }
    void SetMidiLearnActive(bool) override {}
    int32_t GetMidiLearnParam() const override { return -1; }
    void SetMidiLearnParam(int32_t, bool) override {}
    int32_t GetMidiLearnActiveParamId() const override { return -1; }
    int32_t GetMidiAssignmentParamId() const override { return -1; }
    std::string GetParamName(int32_t) const override { return {}; }
    // Deletes the process-wide instance; the next GetInstance makes a fresh one.
    static void Release() { DestroyInstance(); }

protected:
    // Tools use the process-wide instance; tests make their own.
    friend class CSingleton<BasicMidiAssignmentManager>;
    BasicMidiAssignmentManager() = default;
};

} // namespace Corvane::JuceCorvaneLib
