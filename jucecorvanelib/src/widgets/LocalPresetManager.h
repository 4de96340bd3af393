#pragma once
// LocalPresetManager: what the widgets see of the local preset manager action
// (actions/LocalPresetManagerAction.h), which loads small presets (envelope shapes and the like)
// into the parameters of a target. The action links itself to the widgets that implement its
// GuiHandler.
// Threads: message thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

    // The preset lists and the per-target names the comboboxes show; a manager without them
    // (the shape browsers need none) lists nothing and refuses saves and removals.
    // Presets are addressed by one combined index: the factory list, then the user list.
    virtual void RefreshPresetLists() {}
    virtual const std::vector<std::string>& GetFactoryPresets() const { return NoPresets(); }
    virtual const std::vector<std::string>& GetUserPresets() const { return NoPresets(); }
    // The shown name (without its subfolder), or an empty text (error 2 out of range).
    virtual std::string GetPresetNameFromIdx(uint64_t /*inPresetIndex*/) { return {}; }
    // Empty for a target beyond the manager's.
    virtual std::string GetTargetPresetName(uint64_t /*inTarget*/) const { return {}; }
    virtual void SetTargetPresetName(uint64_t /*inTarget*/, const std::string& /*inName*/) {}
    // With inRefuseExisting an existing preset is not replaced (error 6).
    virtual bool SavePreset(const std::string& /*inName*/, uint64_t /*inTarget*/, bool /*inRefuseExisting*/)
    {
        return false;
    }
    virtual bool RemovePreset(uint64_t /*inPresetIndex*/) { return false; }

    // The texts of the error codes 0 to 10; empty for any other code.
    static std::string ErrorText(int32_t inCode);

private:
    static const std::vector<std::string>& NoPresets()
    {
        static const std::vector<std::string> none;
        return none;
    }
};

} // namespace Corvane::JuceCorvaneLib
