#pragma once

// A presets folder with its database in a temporary folder, indexed by a real browser controller
// behind a preset manager that keeps its slot texts, and the sound-design controller over them.

#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

class SoundDesignPresetManager : public IPresetManager
{
public:
    SoundDesignPresetManager() : IPresetManager(nullptr) {}
    bool IsSoundDesignMode() override { return true; }
    bool IsValidatorMode() override { return validator; }
    // The parameters of every slot: ids 0, 1, ... naming paramNames.
    std::vector<uint32_t> GetParamIds(uint32_t) override
    {
        std::vector<uint32_t> ids(paramNames.size());
        for (uint32_t i = 0; i < ids.size(); ++i)
            ids[i] = i;
        return ids;
    }
    std::string GetParamName(uint32_t id) override { return id < paramNames.size() ? paramNames[id] : std::string(); }
    bool GetSlotText(const std::string& name, std::string& text, int32_t slot) override
    {
        const auto found = texts.find(name);
        if (found == texts.end())
            return false;
        text = found->second;
        return true;
    }
    void SetSlotText(const std::string& name, const std::string& text, bool, int32_t) override { texts[name] = text; }
    void CollectAdditionalFiles(PresetData&, std::vector<FileToExport>& files, bool) override
    {
        files.insert(files.end(), additionalFiles.begin(), additionalFiles.end());
    }
    // The running instrument: what was applied; each macro generation or reload puts the
    // regenerated values into its state. Calls are recorded as "apply", "state",
    // "generate <slot> <index> <single>" and "reload <slot> <index> <single>".
    bool ApplyPresetData(const PresetData& preset) override
    {
        calls.push_back("apply");
        if (refuseApply)
            return false;
        applied = instrument = preset;
        return true;
    }
    bool GenerateSlotMacros(uint32_t slot, uint64_t index, bool single) override
    {
        return Regenerate("generate", slot, index, single);
    }
    bool ReloadSlotMacros(uint32_t slot, uint64_t index, bool single) override
    {
        return Regenerate("reload", slot, index, single);
    }
    PresetData GetCurrentPresetData() override
    {
        calls.push_back("state");
        return instrument;
    }
    bool Regenerate(const std::string& call, uint32_t slot, uint64_t index, bool single)
    {
        calls.push_back(call + " " + std::to_string(slot) + " " + std::to_string(index) + " " + std::to_string(single));
        for (const auto& [name, value] : regenerated)
            instrument.mValues[name] = value;
        return true;
    }
    // The presets the browser asked the manager to load.
    bool LoadThroughPresetLoader(const PresetLoadRequest& request) override
    {
        loadedPaths.push_back(request.path);
        return true;
    }
    std::vector<std::string> loadedPaths;
    PresetData applied;
    PresetData instrument;
    std::map<std::string, float> regenerated;
    std::vector<std::string> calls;
    bool refuseApply = false;

    std::map<std::string, std::string> texts;
    std::vector<FileToExport> additionalFiles;
    bool validator = false;
    std::vector<std::string> paramNames;
};

// A preset that passes every check of a pack validation for the pack "Deep Space".
PresetData CleanPreset(const std::string& name);

class SoundDesignTest : public ::testing::Test
{
protected:
    SoundDesignTest();
    ~SoundDesignTest() override;
    std::string Root() const { return folder.Path().string(); }
    // <root>/Lumo V/<Factory|User>/<bank>/<name>; returns the path.
    std::string WritePreset(const PresetData& preset);
    // Writes the file text as it stands (a damaged or planted file).
    std::string WriteText(const std::string& bank, const std::string& name, const std::string& text);
    // Indexes the folder and makes the controller (pack chosen, exports into <root>/export).
    SoundDesignManager::SoundDesignerModeController& Start(const std::string& pack = "Deep Space");
    // Runs the operation as the pages do (on the worker) and waits for its end; cancelled: the
    // cancel button was pressed as it started.
    void Run(void (SoundDesignManager::SoundDesignerModeController::*operation)(), bool cancelled = false);
    // Any task body, run on the worker as the pages start it; waits for its end.
    void RunBody(std::function<void()> body, bool cancelled = false);
    std::string ExportFolder() const { return folder.File("export"); }
    std::string Message() const { return controller->GetMessage().first; }
    int32_t MessageType() const { return controller->GetMessage().second; }
    PresetBrowserController& Browser() const
    {
        return static_cast<PresetBrowserController&>(manager.GetPresetBrowserController());
    }

    TempFolder folder;
    mutable SoundDesignPresetManager manager;
    std::unique_ptr<SoundDesignManager::SoundDesignerModeController> controller;
};

std::string ReadFile(const std::string& path);

} // namespace Corvane::JuceCorvaneLib::Test

namespace Corvane::JuceCorvaneLib::Test
{
// Standard output of python3 running the script with the arguments, without a shell.
std::string RunPython(const std::string& script, const std::vector<std::string>& args);
} // namespace Corvane::JuceCorvaneLib::Test
