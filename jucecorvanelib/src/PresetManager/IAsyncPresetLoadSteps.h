#pragma once

// What the asynchronous loader needs of the preset manager and the controller. The loader
// calls every entry on the thread that runs the load (its worker for asynchronous requests,
// the requesting thread for synchronous ones), except where said otherwise.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetManager/PresetToLoadInfo.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetParamWrapper;

class IAsyncPresetLoadSteps
{
public:
    virtual ~IAsyncPresetLoadSteps() = default;

    // Reads the request's file into the record: 0 ready, 1 file not found, 2 unreadable.
    virtual int InitPresetToLoad(const PresetToLoadInfo& request, PresetData& preset, bool announce) = 0;
    // Makes the read record live (through the preset manager's two-step load).
    virtual bool LoadInitialisedPreset(const PresetToLoadInfo& request, PresetData& preset) = 0;
    // Applies the record to the parameters of a slot through the wrapper.
    virtual bool LoadPreset(PresetData& preset, uint32_t slot, IPresetParamWrapper* wrapper, bool async) = 0;

    virtual bool HasController() const = 0;
    virtual bool IsMultiPartMode() const = 0;
    virtual void PrepareSlotInstrument(uint32_t slot, InstrumentId instrument) = 0;

    // The outcome of an asynchronous load (0 nothing to show, 1 not found, other values an
    // error); the implementation carries it to the message thread. May throw: the loader
    // contains it.
    virtual void DeliverLoadResult(int status) = 0;
    // The request ended without being loaded, and why (replaced or dropped while it waited, a
    // failed read or step 1). Any thread; the first end reported for a request counts.
    virtual void ReportLoadFailure(const PresetToLoadInfo& /*request*/, const std::string& /*problem*/) {}
};

} // namespace Corvane::JuceCorvaneLib
