#pragma once
// LocalPresetManager: what the widgets see of the local preset manager action
// (actions/LocalPresetManagerAction.h), which loads small presets (envelope shapes and the like)
// into the parameters of a target. The action links itself to the widgets that implement its
// GuiHandler.
// Threads: message thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class LocalPresetManager
{
public:
    // A widget the manager serves; the manager sets the link.
    class GuiHandler
    {
    public:
        virtual ~GuiHandler() { mManager = nullptr; }
        // The preset in the target changed name (a load, a save, the plug-in's restored state).
        virtual void OnPresetNameChanged(uint64_t /*inTarget*/, const std::string& /*inName*/) {}
        LocalPresetManager* mManager = nullptr;
    };

    virtual ~LocalPresetManager() = default;
    virtual size_t GetPresetCount() const = 0;
    // Loads the preset into the target's parameters; false when a load is already running or the
    // load fails (its code in GetLastError, 0 at the start of each load).
    virtual bool LoadPreset(size_t inPresetIndex, int64_t inTarget) = 0;
    virtual int32_t GetLastError() const = 0;

    // The texts of the error codes 0 to 10; empty for any other code.
    static std::string ErrorText(int32_t inCode);
};

} // namespace Corvane::JuceCorvaneLib
