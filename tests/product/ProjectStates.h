#pragma once
// The plug-in states of a user's project as the product tests make them: read and written as the
// plug-in does, with the browser's view entries apart, and a project made from a default state.

#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace ProductTest
{

using Corvane::JuceCorvaneLib::PresetData;

inline const char* const kBrowserStateKeys[] = {"__STATE__RESERVED__LIKED", "__STATE__RESERVED__PL",
                                                "__STATE__RESERVED__PL__UUID", "__STATE__RESERVED__STAGE_VIEW"};

inline PresetData ParseState(const std::string& inState)
{
    std::istringstream in(inState);
    return Corvane::JuceCorvaneLib::ReadPresetArchive(in);
}

inline std::string WriteState(PresetData inRecord)
{
    std::ostringstream out;
    Corvane::JuceCorvaneLib::WritePresetArchive(out, inRecord);
    return out.str();
}

// The entries of the preset browser's view (liked page, playlist and its preset, stage view).
inline std::map<std::string, std::string> BrowserEntries(const PresetData& inRecord)
{
    std::map<std::string, std::string> entries;
    for (const char* key : kBrowserStateKeys)
        if (const auto found = inRecord.mDataValues.find(key); found != inRecord.mDataValues.end())
            entries.emplace(key, found->second);
    return entries;
}

inline PresetData WithoutBrowserEntries(PresetData inRecord)
{
    for (const char* key : kBrowserStateKeys)
        inRecord.mDataValues.erase(key);
    return inRecord;
}

// A project's state: a default state with another sound and the reserved entries a user's session
// leaves (a liked preset on the liked page, a playlist and its preset, the stage view, an edited
// preset, a hardware controller, a MIDI configuration of the user's where CC 74 moves the first
// line's DCW).
inline std::string ProjectState(const std::string& inDefault)
{
    PresetData record = ParseState(inDefault);
    for (const auto& [name, value] : std::map<std::string, float>{{"MasterVolume", 0.6f},
                                                                  {"Osc1_WaveA", 0.4f},
                                                                  {"Osc1_DCWBase", 0.8f},
                                                                  {"Osc1_DCWEGDepth", 0.3f},
                                                                  {"Osc1_DCWEGADSRDecay", 0.5f},
                                                                  {"Osc1_DCWEGADSRSustain", 0.2f}})
    {
        EXPECT_EQ(record.mValues.count(name), 1u) << name;
        record.mValues[name] = value;
    }
    // A hardware controller chosen: its screens show the browser's presets.
    std::string& controller = record.mDataValues["MidiControllerName"];
    EXPECT_EQ(controller.size(), 32u);
    controller.assign(controller.size(), '\0');
    controller.replace(0, 10, "Tastra mk3");
    record.mId.mIsFavorite = true;
    record.mDataValues["__STATE__RESERVED__LIKED"] = "1";
    record.mDataValues["__STATE__RESERVED__PL"] = "Live Set";
    record.mDataValues["__STATE__RESERVED__PL__UUID"] = "0a1b-2c3d-4e5f-6789";
    record.mDataValues["__STATE__RESERVED__STAGE_VIEW"] = "1";
    record.mDataValues["__STATE__RESERVED__MODIFIED"] = "1";
    std::string& midi = record.mDataValues["__STATE__RESERVED__MIDICONFIG"];
    const size_t generic = midi.find("name=\"Generic\" factory=\"1\"");
    const size_t wheel = midi.find("controller=\"1\" paramid=\"20\"");
    EXPECT_NE(generic, std::string::npos) << midi;
    EXPECT_NE(wheel, std::string::npos) << midi;
    if (generic != std::string::npos && wheel != std::string::npos)
    {
        midi.replace(wheel, 27, "controller=\"74\" paramid=\"64\"");
        midi.replace(generic, 26, "name=\"Stage Rig\" factory=\"0\"");
    }
    return WriteState(record);
}

} // namespace ProductTest
