#pragma once
// Debug copies of the plug-in state, written into the resources folder only while the "state"
// log category admits debug lines: what the host handed over, and the record read from it or
// written for it. Nothing is reported on failure: they are diagnostics, never part of the state.
// Any thread (the host calls getState and setState where it likes).

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "vodizivudo/src/VST3/sdk/SingleComponentEffect.h"

#include <string>

namespace Corvane::VodizivUdo
{

bool IsStateDebugDumpOn();
// The record as a text archive in the file of that name.
void DumpStateRecord(const JuceCorvaneLib::PresetData& inRecord, const std::string& inFileName);
// An archive already written, as it is, in the file of that name.
void DumpStateText(const std::string& inText, const std::string& inFileName);
// The stream's remaining bytes, unchanged, in the file of that name; the stream is put back where
// it was.
void DumpStateStream(Steinberg::IBStream* inStream, const std::string& inFileName);

} // namespace Corvane::VodizivUdo
