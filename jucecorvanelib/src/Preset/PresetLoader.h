#pragma once

// Applies load requests to the parameters. The plug-in's loader runs them on its worker
// thread; this plain one runs them on the calling thread.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class IPresetParamWrapper;

struct PresetLoadRequest
{
    PresetData preset;
    uint32_t slot = 0;
    std::string path;
    bool flag = false;
};

class PresetLoader
{
public:
    explicit PresetLoader(IPresetManager& manager) : mManager(manager) {}
    virtual ~PresetLoader() = default;

    // Performs one request through the manager's LoadPresetData.
    virtual bool Load(const PresetLoadRequest& request);
    // Applies a preset to the parameters of a slot through the wrapper.
    virtual bool LoadPreset(PresetData& preset, uint32_t slot, IPresetParamWrapper* wrapper, bool restoring, bool flag);

protected:
    IPresetManager& mManager;
};

} // namespace Corvane::JuceCorvaneLib
