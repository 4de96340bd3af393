#pragma once

// Delivers preset notifications through the JUCE message loop: at once on the message
// thread, posted from any other thread (dropped when no message manager exists).

#include "jucecorvanelib/src/Preset/IPresetManager.h"

namespace Corvane::JuceCorvaneLib
{

class JucePresetMessageDispatcher : public IPresetMessageDispatcher
{
public:
    bool IsMessageThread() const override;
    void Post(std::function<void()> message) override;
};

// Installs the process-wide JUCE dispatcher for every preset manager (message thread, at start).
void InstallJucePresetMessageDispatcher();

} // namespace Corvane::JuceCorvaneLib
