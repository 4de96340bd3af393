#pragma once
// A controller initialised with the shipped resources through a headless host context, a log
// sink that records the controller's categories, and a message-loop clock the test moves.

#include "basictools/Log.h"
#include "tests/common/LogCapture.h"
#include "tools/host/HostContext.h"
#include "vodizivudo/src/Params/IParamListener.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ControllerTest
{

// Records the controller's log categories while holding the logger, so that controllers
// coming and going do not reset its settings.
struct LogCapture : Corvane::Test::LogCapture
{
    LogCapture();
};

// The message loop's clock, from the time it is made on moved only by the test: a delayed task
// runs once the test has moved the clock to its time, however loaded the machine.
class MovedClock
{
public:
    MovedClock()
    {
        sNow.store(Corvane::VodizivUdo::MessageLoop::Now());
        Corvane::VodizivUdo::MessageLoop::SetClockForTesting(&Now);
    }
    ~MovedClock() { Corvane::VodizivUdo::MessageLoop::SetClockForTesting(nullptr); }
    MovedClock(const MovedClock&) = delete;
    MovedClock& operator=(const MovedClock&) = delete;

    void Advance(std::chrono::milliseconds inTime) { sNow.store(sNow.load() + inTime); }

private:
    static Corvane::VodizivUdo::MessageLoop::TimePoint Now() { return sNow.load(); }
    static inline std::atomic<Corvane::VodizivUdo::MessageLoop::TimePoint> sNow{};
};

struct ControllerInstance
{
    // With the engine, the resources folder also holds the engine library the processor
    // descriptors name.
    // A given controller (a derived one) is owned by the instance.
    explicit ControllerInstance(bool inWithEngine = false, Corvane::VodizivUdo::BaseController* inController = nullptr);
    ~ControllerInstance();
    Steinberg::tresult Initialize();

    LogCapture mLog;
    Steinberg::IPtr<Corvane::Host::HostContext> mHost;
    Steinberg::IPtr<Corvane::VodizivUdo::BaseController> mController;
    std::string mEngineLink;
};

// The instance's preset browser with its playlist controller replaced (by a double), once the
// first start's scan has ended: the scan rebuilds the playlists' rows through that controller on
// a thread of its own. Null (and a failure) when the scan does not end.
Corvane::JuceCorvaneLib::PresetBrowserController* ReplacePlaylistsAfterScan(
    Corvane::VodizivUdo::BaseController& inController,
    std::unique_ptr<Corvane::JuceCorvaneLib::IPlaylistController> inPlaylists);

// Adds host-visible float parameters of the names (not marking the preset modified, not sent to
// the engine) to the instrument's process-wide descriptor table, after a first controller has
// read the shipped parameter XML into it (with inItems, stepped parameters with those value
// names). Every controller made afterwards has them: a test that adds parameters has a binary of
// its own.
void AddInstrumentParameters(const std::vector<std::string>& inNames, const std::vector<std::string>& inItems = {});

// The first parameter of slot 0 whose descriptor satisfies the predicate.
template <class Predicate>
Corvane::VodizivUdo::VstParam* FindVstParam(Corvane::VodizivUdo::BaseController& inController, Predicate inPredicate)
{
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        auto* param = dynamic_cast<Corvane::VodizivUdo::VstParam*>(inController.FindParameter(info.id));
        if (param != nullptr && inPredicate(*param))
            return param;
    }
    return nullptr;
}

// The first internal parameter of slot 0 that satisfies the predicate (looked up without the
// controller's "not found" report, which the end of the list would raise).
template <class Predicate>
Corvane::VodizivUdo::BaseParameter* FindInternalParam(Corvane::VodizivUdo::BaseController& inController,
                                                      Predicate inPredicate)
{
    for (uint32_t index = 0;; ++index)
    {
        Corvane::VodizivUdo::BaseParameter* param =
            inController.GetParameterInBank(Corvane::VodizivUdo::kInternalParamBit | index, 0);
        if (param == nullptr || inPredicate(*param))
            return param;
    }
}

// A data value holding the bytes.
Corvane::VodizivUdo::ParamValue DataValue(const std::vector<uint8_t>& inBytes);

// Every value of slot 0's host-visible and internal parameters, by id (the hardware-controller
// choice left out).
using ParamValues = std::map<uint32_t, Corvane::VodizivUdo::ParamValue>;
ParamValues SnapshotParams(Corvane::VodizivUdo::BaseController& inController);
// The plug-in state as getState writes it (a failure is a test failure).
std::string StateBytes(Corvane::VodizivUdo::BaseController& inController);
Steinberg::tresult SetStateBytes(Corvane::VodizivUdo::BaseController& inController, const std::string& inBytes);
// The state bytes a controller saves again after restoring inBytes: the record brought up to
// date as every restored state is.
std::string UpgradedStateBytes(const std::string& inBytes);

// The float values a listener of the controller's parameters heard, in order, as the editor's
// controls hear them.
struct HeardValues : Corvane::VodizivUdo::IParamListener
{
    void OnParamChanged(uint32_t inId, const Corvane::VodizivUdo::ParamValue& inValue, int32_t) override
    {
        if (inValue.IsFloat())
            mHeard.emplace_back(inId, inValue.GetFloat());
    }
    // The last value heard of the id (-1: none).
    float Last(uint32_t inId) const
    {
        for (auto heard = mHeard.rbegin(); heard != mHeard.rend(); ++heard)
            if (heard->first == inId)
                return heard->second;
        return -1.0f;
    }
    std::vector<std::pair<uint32_t, float>> mHeard;
};

// A host's note on (velocity 0.8) or off at inOffset frames into its block.
Steinberg::Vst::Event NoteEvent(int16_t inPitch, bool inOn, Steinberg::int32 inOffset);

} // namespace ControllerTest
