#pragma once
// MiniPresetManager ("mini_preset_manager"): a declared set of parameters saved to a small XML
// file of its own and loaded back, apart from the presets. Each member ("param" with "key" and
// "name") is kept in the file under its key; members inside "condition" nodes (a discrete "param"
// and its accepted value names "value", "value2"... or "value1", "value2"...) are only saved while
// every enclosing condition holds. Slots (string): "LoadPreset" (a path), "LoadPresetFromSampleFolder",
// "LoadPresetFromResourcesFolder" (relative paths) and "SavePreset". A data parameter "load" holding
// a path is loaded whenever it changes (not while a preset is applied); "preset-loading" is 1 while
// a load runs. "dont-reload" skips the file already loaded, "undo-redo-transaction" makes each load
// one undo step ("reversed-undo": restored in reverse member order). Failures are shown in the
// view's "MessagePopup".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class IMessagePopup;

class MiniPresetManager : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots
{
public:
    struct SaveCondition
    {
        uint32_t mParamId = kNoParam;
        std::vector<std::string> mValues;
    };
    struct MiniPresetParam
    {
        std::string mKey;
        uint32_t mParamId = kNoParam;
        std::vector<SaveCondition> mConditions;
    };
    enum LoadMode : int32_t
    {
        kPath = 0,
        kSampleFolder = 1,
        kResourcesFolder = 2,
    };
    enum Status : int32_t
    {
        kNone = 0,
        kOpenFailed,
        kContentCorrupted,
        kCreationFailed,
        kWriteFailed,
    };

    // CException for a missing attribute, an unknown parameter, a "load" that is no data
    // parameter, a condition without values, on a continuous parameter or with a value the
    // parameter does not name, or a key used twice.
    static MiniPresetManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared, DeclarativeUI::SmartComponent* inRoot);
    MiniPresetManager(const std::string& inName, uint32_t inLoadParamId, uint32_t inLoadingParamId,
                      std::vector<MiniPresetParam> inParams, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const std::vector<uint32_t>& inBoundIds, DeclarativeUI::SmartComponent* inRoot);

    // Nothing for an empty path; the path completed by the mode, one undo step when asked.
    void Load(const std::string& inPath, LoadMode inMode);
    // Reads the file into the members (the members reset first); failures are shown.
    bool LoadInternal(const std::string& inFullPath);
    void SaveInternal(const std::string& inPath);
    // Stores one value of the file; a key of no member is ignored.
    Status ReadAndNotifyValue(const std::string& inKey, const std::string& inText);
    std::string GetValueString(const DeclarativeUI::IParameterController& inController) const;
    bool ConditionsHold(const std::vector<SaveCondition>& inConditions) const;
    void ShowError(Status inStatus, const std::string& inFileName);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    const std::vector<MiniPresetParam>& GetParams() const { return mParams; }
    const std::string& GetCurrentPath() const { return mCurrentPath; }
    std::string mResourcesFolder;
    std::string mSamplesFolder;
    bool mDontReload = false;
    bool mUndoRedoTransaction = false;
    bool mReversedUndo = true;

private:
    void SetLoadingFlag(float inValue);
    const MiniPresetParam* FindParam(const std::string& inKey) const;
    // The keys and value texts of the members that hold now, for an undo.
    std::vector<std::pair<std::string, std::string>> PresentValues() const;

    uint32_t mLoadParamId;
    uint32_t mPresetLoadingParamId;
    std::vector<MiniPresetParam> mParams;
    std::string mCurrentPath;
    DeclarativeUI::SmartComponent* mRootComponent;
    IMessagePopup* mMessagePopup = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
