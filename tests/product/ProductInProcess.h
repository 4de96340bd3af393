#pragma once
// The product's audio module created by its factory linked into the test, driven by the headless
// host like a bundle, so that a test can also reach the controller behind it (its preset manager,
// its message-thread work). The resources are those of the built bundle.

#include "lumo/src/controller/LumoController.h"
#include "tools/host/Vst3Module.h"

#include <memory>
#include <string>
#include <vector>

namespace ProductTest
{

struct ProductInProcess
{
    // Null plug-in with a failure added when the product cannot be created or prepared. Blocks are
    // rendered offline unless inRealtime (a live host's mode, in which the engine also draws the
    // pictures of an open editor).
    // inResources: another resources folder than the bundle's (a private copy, with the presets
    // folder beside it).
    ProductInProcess(double inRate, int32_t inMaxBlock, bool inRealtime = false, const std::string& inResources = "");

    // The message thread's periodic work (posted messages, output values), as the editor's timer
    // runs it.
    void RunMessageTimers() { mController->RunMessageTimers(); }
    // Host blocks of inBlockSize with the messages in the first and the message thread's work
    // after each; the rendered samples of the left channel.
    std::vector<float> Play(int inBlocks, int32_t inBlockSize, const std::vector<Corvane::Host::MidiMessage>& inMidi = {});
    // The level of a held middle C once the parameter changes have settled.
    double NoteLevel(int32_t inBlockSize);
    // The id of a parameter by name; 0 with a failure added when the product has none of that name.
    uint32_t ParamId(const std::string& inName) const;
    // The normalised value the engine of slot 0 plays for the parameter; -1 with a failure added
    // when it holds none.
    float EngineValue(const std::string& inName) const;

    std::unique_ptr<Corvane::Host::Vst3Plugin> mPlugin;
    Corvane::Lumo::LumoController* mController = nullptr;
};

// A preset of the factory bank shipped in the bundle.
std::string FactoryPresetPath(const std::string& inName);

} // namespace ProductTest
