#pragma once
// The local preset manager ("localpresetmanager"): presets that hold one group of parameters
// only (an envelope shape, the settings of one module). Each "controlled-block" child declares a
// target: parameters by "param", components and actions by "name" (with "recursive" their
// children too). Presets are the files "<name>.<extension>" under "Factory" and "User" of the
// preset folder ("path" in the resources' sibling folder "resources", or with "path_shared" in
// the shared folder's folder of the instrument that the view's slot holds), addressed by one
// combined index: the factory list, then the user list, each in
// byte order ("Default" first among the factory presets). A load applies a file to a target's
// parameters by position and puts the target's other parameters back to their defaults, as one
// undo step; a save writes a target into a user preset; a removal deletes a user preset. The name
// of the preset in a target is kept in its "preset-name-param" (so it survives the plug-in's
// state) and told to the "handler" widgets, which the manager links to itself.
// Signal "LocalPresetLoading" (int: 1 when a load begins, 0 when it ends; the preset manager's
// local-preset flag is set meanwhile, also for a load that fails); slots "LoadPrevious",
// "LoadNext" and "LoadIdx" (int) load into the target of the last load.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
struct SShared;

class LocalPresetManagerAction : public LocalPresetManager,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public DeclarativeUI::Signals,
                                 public DeclarativeUI::Slots
{
public:
    // One entry of a target: a component or action with all its parameters, or one parameter.
    struct TargetEntry
    {
        DeclarativeUI::IViewControlled* mComponent = nullptr;
        int32_t mParamId = -1;
    };
    // The parameters a load or save works on, in order; a hidden component's are not saved.
    struct ListedParam
    {
        int32_t mParamId = -1;
        bool mShown = true;
    };
    enum Error : int32_t
    {
        kNoError = 0,
        kParametersError = 1,
        kFileNotFound = 2,
        kCannotOpen = 3,
        kCorrupted = 4,
        kCannotRead = 5,
        kAlreadyExisting = 6,
        kCannotCreate = 7,
        kInvalidName = 8,
        kCannotWrite = 9,
        kFactoryRemoval = 10
    };

    // The element's creator (the caller owns the result); errors throw CException. The preset
    // manager names the slot's instrument and hears of loads; without one the instrument is the
    // product's own.
    static LocalPresetManagerAction* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            SShared& ioShared, IPresetManager* inPresetManager = nullptr);
    LocalPresetManagerAction(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inParamIds);
    ~LocalPresetManagerAction() override;

    // LocalPresetManager
    size_t GetPresetCount() const override { return mFactoryPresets.size() + mUserPresets.size(); }
    bool LoadPreset(size_t inPresetIndex, int64_t inTarget) override;
    int32_t GetLastError() const override { return mLastError; }

    // Writes the target's parameters into the user preset of that name (a "/" addresses an
    // existing subfolder; names that leave the User folder are refused); with inRefuseExisting an
    // existing preset is not replaced.
    bool SavePreset(const std::string& inName, uint64_t inTarget, bool inRefuseExisting) override;
    // Deletes a user preset; a file flagged "Factory" stays.
    bool RemovePreset(uint64_t inPresetIndex) override;
    void RefreshPresetLists() override;
    // The file of a combined index, or an empty text (error 2 out of range, 4 when no file).
    std::string GetPresetPathFromIdx(uint64_t inPresetIndex);
    // The shown name (without its subfolder), or an empty text (error 2 out of range).
    std::string GetPresetNameFromIdx(uint64_t inPresetIndex) override;
    std::string GetTargetPresetName(uint64_t inTarget) const override;
    void SetTargetPresetName(uint64_t inTarget, const std::string& inName) override;
    // The parameters of the target (of every target with "save-all-targets") into the list.
    bool InitParamIdsFromTarget(uint64_t inTarget);

    void ParameterValueChanged(int32_t inParamId) override;

    const std::vector<std::string>& GetFactoryPresets() const override { return mFactoryPresets; }
    const std::vector<std::string>& GetUserPresets() const override { return mUserPresets; }
    const std::string& GetPresetFolder() const { return mPresetFolder; }
    const std::vector<ListedParam>& GetListedParams() const { return mListedParams; }
    uint64_t GetCurrentTarget() const { return mCurrentTarget; }
    uint64_t GetCurrentPresetIdx() const { return mCurrentPresetIdx; }

private:
    void ListPresetFiles(const std::string& inFolder, const std::string& inPrefix, std::vector<std::string>& ioList);
    void CollectTargetParamIds(const TargetEntry& inEntry);
    // The (position, value text) pairs of the preset file, its "size" checked against its
    // "param" elements; false (nothing read) when it cannot be opened or is inconsistent.
    bool ReadPresetValues(const std::string& inPath, std::vector<std::pair<int64_t, std::string>>& outValues);
    void ApplyValue(int32_t inParamId, const std::string& inText);
    std::string ValueText(int32_t inParamId);
    bool IsFactory(const std::string& inPath);
    // A load of the stepping slots into the target of the last load.
    void LoadRelative(int64_t inIndex);

    std::vector<std::vector<TargetEntry>> mTargets;
    std::vector<int32_t> mPresetNameParams;
    std::vector<std::string> mPresetNames;
    std::string mExtension;
    std::string mPresetFolder;   // ends with a separator
    std::string mHistoryDescription;
    // A load's undo step takes its changes back from the last to the first ("reverse-undo"); by
    // default from the first to the last.
    bool mReverseUndo = false;
    bool mShowSubfolders = false;
    bool mSaveOnlyShownTargets = false;
    bool mSaveAllTargets = false;
    bool mVerboseSave = false;
    bool mLoading = false;
    std::vector<ListedParam> mListedParams;
    int32_t mPrioritaryParam = -1;
    std::vector<std::string> mFactoryPresets;
    std::vector<std::string> mUserPresets;
    int32_t mLastError = kNoError;
    std::vector<GuiHandler*> mHandlers;
    uint64_t mCurrentTarget = 0;
    uint64_t mCurrentPresetIdx = 0;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    IPresetManager* mPresetManager = nullptr;
    DeclarativeUI::Signal<void(int)> mLoadingSignal;
};

} // namespace Corvane::JuceCorvaneLib
