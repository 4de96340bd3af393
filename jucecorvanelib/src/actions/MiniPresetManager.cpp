/*
 * Loads and saves small XML presets that tie text keys to parameters, some of them saved only
 * while conditions on other parameters hold. Create flattens the nested declaration into one list
 * of key, parameter id and conditions, and loading, saving and undo all go through that list. The
 * slots and a change of the load parameter both lead to Load and on to LoadInternal, which resets
 * the parameters before it applies the file's values. GetValueString and ReadAndNotifyValue are
 * the two directions of one text format and must be changed together. The path of the last load is
 * remembered, and the optional loading parameter is 1 while values are being applied.
 */
#include "jucecorvanelib/src/actions/MiniPresetManager.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamDataText.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"
#include "vodizivudo/src/Params/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using DeclarativeUI::IParameterController;
constexpr const char* kMiniPresetManagerLog = "MiniPresetManager";
// Upper limit for text written into a data parameter, counted with the samples folder in front.
constexpr size_t kMaxPathBytes = 256;

std::string Fixed6(float inValue)
{
    // Large enough for any float: the biggest has 39 digits before the point, and sign, point, six
    // decimals and the end mark bring it to 48 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", double(inValue));
    return text;
}

// The accepted values of a condition: "value", "value2", ... or "value1", "value2", ..., up to the
// first absent or empty one.
std::vector<std::string> ConditionValues(const Node& inNode, SShared& ioShared)
{
    std::vector<std::string> values;
    const auto read = [&](const std::string& inName) {
        const std::string text = XMLUtils::GetResolvedStringAttribute(ioShared, inName, &inNode, nullptr, "");
        if (!text.empty())
            values.push_back(text);
        return !text.empty();
    };
    // Numbering goes on from 2 if a plain "value" was read and starts at 1 otherwise. "value" and
    // "value2" give two values; "value1" and "value3" give only the first, because the gap ends
    // the loop.
    int index = read("value") ? 2 : 1;
    while (read("value" + std::to_string(index)))
        ++index;
    return values;
}

// The id of a parameter named by the attribute (required).
uint32_t ParamIdOf(const Node& inNode, const char* inAttribute, const std::string& inName, SShared& ioShared)
{
    const std::string name = XMLUtils::GetResolvedStringAttribute(
        ioShared, inAttribute, &inNode, nullptr, XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute(inAttribute, &inNode, nullptr)));
    bool internal = false;
    return uint32_t(ParametersAttributes::GetParamIdFromName(inName, ioShared, name, internal));
}

// Collects the parameters of the element tree. mConditions works as a stack: at any moment it
// holds the conditions that enclose the element being read, outermost first.
struct Walker
{
    const std::string& mTitle;
    SShared& mShared;
    std::vector<MiniPresetManager::MiniPresetParam>& mParams;
    std::vector<MiniPresetManager::SaveCondition> mConditions;

    void Walk(const Node& inNode)
    {
        ForEachChildNode(inNode, mShared, "",
                         [this](Node& inChild) {
                             const std::string_view element(inChild.name(), inChild.name_size());
                             if (element == "condition")
                                 Condition(inChild);
                             else if (element == "param")
                                 Param(inChild);
                         },
                         0);
    }
    // Checks a condition in full when the manager is created, so a misspelled value fails at once
    // instead of making a condition that no state can meet.
    void Condition(const Node& inNode)
    {
        const uint32_t id = ParamIdOf(inNode, "param", mTitle, mShared);
        std::vector<std::string> values = ConditionValues(inNode, mShared);
        if (values.empty())
            throw CException("[MiniPresetManager] Condition values are undefined. Make sure to define them as "
                             "value=\"MyFirstValue\" (or value1=\"MyFirstValue\") value2=\"MySecondValue\" etc.",
                             __FILE__, __LINE__);
        auto* generator = mShared.mParamControllerGenerator;
        if (generator == nullptr)
            throw CException("[MiniPresetManager] No parameters for " + mTitle, __FILE__, __LINE__);
        // A temporary controller, used only to check the parameter's type and value names: the
        // manager that will own the lasting ones does not exist yet.
        const std::unique_ptr<IParameterController> controller = generator->CreateParameterController(id, nullptr, nullptr);
        if (controller == nullptr || !controller->IsDiscrete())
            throw CException("[MiniPresetManager] Condition parameter must be discrete: " +
                                 (controller != nullptr ? controller->GetName() : std::to_string(id)) + " [" + mTitle + "]",
                             __FILE__, __LINE__);
        const std::vector<std::string>& names = controller->GetValueNames();
        // Values must equal the parameter's value names exactly, since ConditionsHold compares the
        // same texts later.
        for (const std::string& value : values)
            if (std::find(names.begin(), names.end(), value) == names.end())
                throw CException("[MiniPresetManager] Condition value " + value + " not valid for parameter " +
                                     controller->GetName() + " [" + mTitle + "]",
                                 __FILE__, __LINE__);
        // Pushed before the children are read and removed after them, so a "param" inside two
        // nested conditions gets both, and one that follows the element gets neither.
        mConditions.push_back({id, std::move(values)});
        Walk(inNode);
        mConditions.pop_back();
    }
    void Param(const Node& inNode)
    {
        const std::string key = mShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("key", &inNode, nullptr)));
        // Keys must be unique in the whole element, even under conditions that exclude each other,
        // because a loaded value is matched to its parameter by key alone.
        if (std::any_of(mParams.begin(), mParams.end(), [&](const auto& inParam) { return inParam.mKey == key; }))
            throw CException("[MiniPresetManager] Key: " + key + " already found. [" + mTitle + "]", __FILE__, __LINE__);
        // Stores a copy of the stack as it is now; the walk goes on changing the original.
        mParams.push_back({key, ParamIdOf(inNode, "name", mTitle, mShared), mConditions});
    }
};

// The name of the file without its folders and its last extension.
std::string Stem(const std::string& inPath)
{
    // "a/b.c.xml" gives "b.c".
    return std::filesystem::path(inPath).stem().string();
}
} // namespace

// Reads the element, gathers the ids to bind, then builds the manager, since the base class takes
// the ids in its constructor. The caller owns the result; until the release at the end, an
// exception destroys the manager.
MiniPresetManager* MiniPresetManager::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                             DeclarativeUI::SmartComponent* inRoot)
{
    // An absent or empty attribute gives kNoParam, which turns the matching feature off.
    const auto optionalId = [&](const char* inAttribute) {
        const std::string name = XMLUtils::GetResolvedStringAttribute(ioShared, inAttribute, inNode, nullptr, "");
        bool internal = false;
        return name.empty() ? kNoParam : uint32_t(ParametersAttributes::GetParamIdFromName(inName, ioShared, name, internal));
    };
    const uint32_t load = optionalId("load");
    const uint32_t loading = optionalId("preset-loading");
    std::vector<MiniPresetParam> params;
    Walker{inName, ioShared, params, {}}.Walk(*inNode);

    // A set, because one parameter may appear under several keys or conditions and is to be bound
    // once.
    std::set<uint32_t> bound;
    for (uint32_t id : {load, loading})
        if (id != kNoParam)
            bound.insert(id);
    for (const MiniPresetParam& param : params)
    {
        bound.insert(param.mParamId);
        // Condition parameters are bound too: ConditionsHold needs their controllers to read their
        // current values.
        for (const SaveCondition& condition : param.mConditions)
            bound.insert(condition.mParamId);
    }
    // The parameter list is moved away here, so the ids had to be collected from it before.
    auto manager = std::make_unique<MiniPresetManager>(inName, load, loading, std::move(params),
                                                       ioShared.mParamControllerGenerator,
                                                       std::vector<uint32_t>(bound.begin(), bound.end()), inRoot);
    // The load parameter carries a file path that ParameterValueChanged reads as text, which a
    // plain number could not hold. Its controller can be asked for here because its id was put
    // into the bound set.
    if (load != kNoParam && !manager->GetParameterController(int32_t(load))->IsDataParameter())
        throw CException("[MiniPresetManager] Load param should be a data representing a file path. [" + inName + "]",
                         __FILE__, __LINE__);
    manager->mResourcesFolder =
        ioShared.mResourcesFolder.empty() ? Resources::GetInstance()->GetResourcesFolder() : ioShared.mResourcesFolder;
    // Without a samples manager the folder stays empty, and texts are then saved and loaded
    // without any prefix change.
    if (ioShared.mSamplesManager != nullptr)
        manager->mSamplesFolder = ioShared.mSamplesManager->GetRootFolder();
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, nullptr, inDefault, ioShared.mDoubleConstants);
    };
    manager->mDontReload = flag("dont-reload", false);
    manager->mUndoRedoTransaction = flag("undo-redo-transaction", false);
    // The only one of the three flags that is on by default.
    manager->mReversedUndo = flag("reversed-undo", true);
    return manager.release();
}

MiniPresetManager::MiniPresetManager(const std::string& inName, uint32_t inLoadParamId, uint32_t inLoadingParamId,
                                     std::vector<MiniPresetParam> inParams,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<uint32_t>& inBoundIds, DeclarativeUI::SmartComponent* inRoot)
    : IViewControlled(inGenerator, inBoundIds, nullptr), ISmartComponentListener(inName), mLoadParamId(inLoadParamId),
      mPresetLoadingParamId(inLoadingParamId), mParams(std::move(inParams)), mRootComponent(inRoot)
{
    // Gives the four slots one signature, a single text; the three loading slots differ only in
    // the folder that Load puts in front of it.
    const auto slot = [this](const char* inSlot, std::function<void(const std::string&)> inCall) {
        RegisterSlot<void(const std::string&)>(inSlot, DeclarativeUI::SignatureIndexOf<void(const std::string&)>,
                                               std::move(inCall));
    };
    slot("LoadPreset", [this](const std::string& inPath) { Load(inPath, kPath); });
    slot("LoadPresetFromSampleFolder", [this](const std::string& inPath) { Load(inPath, kSampleFolder); });
    slot("LoadPresetFromResourcesFolder", [this](const std::string& inPath) { Load(inPath, kResourcesFolder); });
    slot("SavePreset", [this](const std::string& inPath) { SaveInternal(inPath); });
}

void MiniPresetManager::SetLoadingFlag(float inValue)
{
    // The loading parameter is optional; without it the calls around a load do nothing.
    if (mPresetLoadingParamId != kNoParam)
        ParameterEdits::WriteValue(*this, mPresetLoadingParamId, false, inValue);
}

const MiniPresetManager::MiniPresetParam* MiniPresetManager::FindParam(const std::string& inKey) const
{
    const auto found = std::find_if(mParams.begin(), mParams.end(), [&](const auto& inParam) { return inParam.mKey == inKey; });
    return found == mParams.end() ? nullptr : &*found;
}

// All conditions must hold, and each one holds if the current value is any of its accepted ones.
// An empty list is true, so a parameter outside any condition is always included.
bool MiniPresetManager::ConditionsHold(const std::vector<SaveCondition>& inConditions) const
{
    for (const SaveCondition& condition : inConditions)
    {
        const IParameterController* controller = ParameterEdits::ControllerOf(*this, condition.mParamId);
        if (controller == nullptr)
            return false;
        const std::vector<std::string>& names = controller->GetValueNames();
        const int32_t index = ParameterEdits::ValueIndex(*controller);
        // The cast turns a negative index into a huge number, so one comparison catches both ends
        // of the range.
        if (size_t(index) >= names.size() ||
            std::find(condition.mValues.begin(), condition.mValues.end(), names[size_t(index)]) == condition.mValues.end())
            return false;
    }
    return true;
}

// Writes a value in the form ReadAndNotifyValue expects: text as it is, other data as Base64, a
// discrete value by its name and a continuous one as a plain number.
std::string MiniPresetManager::GetValueString(const IParameterController& inController) const
{
    if (inController.IsDataParameter())
    {
        if (inController.IsTextData())
        {
            std::string text = DeclarativeUI::ParamDataText(inController);
            // Finding the folder at position 0 is a test for a prefix. It is cut off so that the
            // preset does not depend on where the samples lie: with the folder "/s/",
            // "/s/kick.wav" is saved as "kick.wav".
            if (!mSamplesFolder.empty() && text.rfind(mSamplesFolder, 0) == 0)
                text.erase(0, mSamplesFolder.size());
            return text;
        }
        const DeclarativeUI::DataBlock data = inController.GetData();
        return VodizivUdo::EncodeBase64(
            data.mData == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data.mData), data.mSize));
    }
    if (inController.IsDiscrete())
    {
        const std::vector<std::string>& names = inController.GetValueNames();
        const int32_t index = ParameterEdits::ValueIndex(inController);
        // Names are stored rather than numbers, so the text still fits if the order of the values
        // changes. An index out of range gives an empty text.
        return size_t(index) < names.size() ? names[size_t(index)] : std::string();
    }
    // Stores the value in the parameter's own unit, not the normalized one; loading converts it
    // back through the same mapping.
    return Fixed6(inController.GetMapping().ToPlain(inController.GetValue()));
}

MiniPresetManager::Status MiniPresetManager::ReadAndNotifyValue(const std::string& inKey, const std::string& inText)
{
    const MiniPresetParam* param = FindParam(inKey);
    // A key that is not declared is passed over without an error, so a file may hold more keys
    // than this manager knows.
    if (param == nullptr)
        return kNone;
    const IParameterController* controller = ParameterEdits::ControllerOf(*this, param->mParamId);
    if (controller == nullptr)
        return kNone;
    if (controller->IsDataParameter())
    {
        std::string bytes;
        if (controller->IsTextData())
        {
            bytes = inText;
            // Paths may have been written with backslashes; they are brought to forward slashes
            // before the folder is put in front.
            std::replace(bytes.begin(), bytes.end(), '\\', '/');
            // An empty text stays empty. With the prefix it would turn into the path of the
            // samples folder itself.
            if (!bytes.empty())
                bytes = mSamplesFolder + bytes;
            bytes.resize(std::min(bytes.size(), kMaxPathBytes));
        }
        else
        {
            if (!VodizivUdo::DecodeBase64(inText, bytes))
            {
                CLOG(kMiniPresetManagerLog, CLog::kError, CLogFileName(__FILE__), ":", __LINE__,
                     " [ReadAndNotifyValue]  cannot decode data for key ", inKey);
                return kContentCorrupted;
            }
            // The block must have the parameter's exact size, so shorter data is filled with zeros
            // and longer data is cut.
            bytes.resize(controller->GetDataSize(), '\0');
        }
        ParameterEdits::WriteData(*this, param->mParamId,
                                  {reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())}, false);
        return kNone;
    }
    if (controller->IsDiscrete())
    {
        const std::vector<std::string>& names = controller->GetValueNames();
        const auto found = std::find(names.begin(), names.end(), inText);
        // A name the parameter does not have selects the first value and is not reported as an
        // error.
        const int32_t index = found == names.end() ? 0 : int32_t(found - names.begin());
        ParameterEdits::WriteValue(*this, param->mParamId, false,
                                   ParameterEdits::IndexValue(index, int32_t(names.size())));
        return kNone;
    }
    char* end = nullptr;
    const float plain = std::strtof(inText.c_str(), &end);
    // The whole text must be a finite number. "0.5x" fails because the parse stops before the end,
    // "nan" and "inf" fail the last test, and so does "1e99", which overflows to infinity. The
    // parameter then keeps its value.
    if (inText.empty() || end == nullptr || *end != '\0' || !std::isfinite(plain))
    {
        CLOG(kMiniPresetManagerLog, CLog::kError, CLogFileName(__FILE__), ":", __LINE__,
             " [ReadAndNotifyValue]  cannot decode float value for key ", inKey);
        return kContentCorrupted;
    }
    ParameterEdits::WriteValue(*this, param->mParamId, false, controller->GetMapping().ToNormalized(plain));
    return kNone;
}

// Takes the values a save would write at this moment, in the same text form and with conditions
// judged by the current state. Load keeps them as the state to return to.
std::vector<std::pair<std::string, std::string>> MiniPresetManager::PresentValues() const
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const MiniPresetParam& param : mParams)
        if (ConditionsHold(param.mConditions))
            if (const IParameterController* controller = ParameterEdits::ControllerOf(*this, param.mParamId))
                values.emplace_back(param.mKey, GetValueString(*controller));
    return values;
}

void MiniPresetManager::Load(const std::string& inPath, LoadMode inMode)
{
    if (inPath.empty())
        return;
    const std::string full = inMode == kSampleFolder      ? mSamplesFolder + inPath
                             : inMode == kResourcesFolder ? mResourcesFolder + "/" + inPath
                                                          : inPath;
    DeclarativeUI::IUndoTransactions* undo = mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    // Without a transaction list, or with the flag off, the file is loaded directly and no
    // function change is added.
    if (undo == nullptr || !mUndoRedoTransaction)
    {
        LoadInternal(full);
        return;
    }
    // Must be taken before LoadInternal runs, which overwrites these parameters.
    std::vector<std::pair<std::string, std::string>> before = PresentValues();
    // Puts the values back from the last declared to the first, which matters where writing one
    // parameter affects another.
    if (mReversedUndo)
        std::reverse(before.begin(), before.end());
    // One step with two sides: the first keeps only the path and loads from the file, the second
    // keeps the old values themselves and needs no file.
    undo->AddFunctionChange([this, full] { return LoadInternal(full); },
                            [this, before] {
                                SetLoadingFlag(1.0f);
                                for (const auto& [key, text] : before)
                                    if (const Status status = ReadAndNotifyValue(key, text); status != kNone)
                                    {
                                        ShowError(status, {});
                                        // Leaves the loop only, so the loading flag is lowered
                                        // even after a value that can't be restored.
                                        break;
                                    }
                                SetLoadingFlag(0.0f);
                                return true;
                            },
                            "Load " + Stem(inPath));
    // Recording is off during the load, so the single parameter writes do not join the function
    // change as steps of their own. It must be switched on again afterwards.
    undo->SetRecording(false);
    LoadInternal(full);
    undo->SetRecording(true);
}

// Does the actual load for the direct path and for the function change. Problems are shown to the
// user here; the result is true in either case.
bool MiniPresetManager::LoadInternal(const std::string& inFullPath)
{
    SetLoadingFlag(1.0f);
    Status status = kNone;
    // The path of the last load is skipped only with mDontReload. The loading flag still goes up
    // and down then.
    if (inFullPath != mCurrentPath || !mDontReload)
    {
        mCurrentPath = inFullPath;
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        // Has to live as long as the nodes are used: rapidxml keeps names and values as pointers
        // into the parsed text.
        std::string buffer;
        const Node* root = nullptr;
        // An exception and a null root are treated alike. Both end before the reset below, so a
        // file that can't be read changes no parameter.
        try
        {
            root = xml_tools::LoadRootNode(inFullPath, document, buffer, false);
        }
        catch (const std::exception&)
        {
            root = nullptr;
        }
        if (root == nullptr)
            status = kOpenFailed;
        else
        {
            // A save leaves out parameters whose conditions fail, so a file need not name them
            // all. Resetting first gives those missing from the file their defaults instead of
            // values left over from the previous preset.
            for (const MiniPresetParam& param : mParams)
            {
                const IParameterController* controller = ParameterEdits::ControllerOf(*this, param.mParamId);
                if (controller == nullptr || !ParameterEdits::IsResettable(*controller))
                    continue;
                if (controller->IsDataParameter())
                {
                    // Emptied: zeros over the whole block.
                    const std::string zeros(controller->GetDataSize(), '\0');
                    ParameterEdits::WriteData(*this, param.mParamId,
                                              {reinterpret_cast<const uint8_t*>(zeros.data()), uint32_t(zeros.size())},
                                              false);
                }
                else
                    ParameterEdits::WriteValue(*this, param.mParamId, false, controller->GetDefaultValue());
            }
            // Values are applied in file order. Only "param" elements are visited, so the version
            // element is ignored, and of their attributes only "key" and "value" are read.
            for (const Node* element = root->first_node("param"); element != nullptr;
                 element = element->next_sibling("param"))
            {
                const auto* key = element->first_attribute("key");
                const auto* value = element->first_attribute("value");
                status = key == nullptr || value == nullptr
                             ? kContentCorrupted
                             : ReadAndNotifyValue(std::string(key->value(), key->value_size()),
                                                  std::string(value->value(), value->value_size()));
            }
        }
    }
    if (status != kNone)
        ShowError(status, inFullPath);
    SetLoadingFlag(0.0f);
    return true;
}

// Builds the document in memory and writes it at the end. Each failure is both logged and shown.
void MiniPresetManager::SaveInternal(const std::string& inPath)
{
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    Node* root = xml_tools::CreateDocument(document);
    if (root == nullptr)
    {
        CLOG(kMiniPresetManagerLog, CLog::kError, CLogFileName(__FILE__), ":", __LINE__, " [SaveInternal]  Error on creating XML document.");
        ShowError(kCreationFailed, inPath);
        return;
    }
    // Records which release wrote the file; LoadInternal does not read it.
    Node* version = xml_tools::AddElement(*document, "instrument_version", root);
    xml_tools::AddAttribute(*document, version, "value", kReleaseVersion);
    for (const MiniPresetParam& param : mParams)
    {
        const IParameterController* controller = ParameterEdits::ControllerOf(*this, param.mParamId);
        // The same choice as in PresentValues: a parameter is written only if it has a controller
        // and its conditions hold now.
        if (controller == nullptr || !ConditionsHold(param.mConditions))
            continue;
        Node* element = xml_tools::AddElement(*document, "param", root);
        xml_tools::AddAttribute(*document, element, "key", param.mKey);
        xml_tools::AddAttribute(*document, element, "value", GetValueString(*controller));
        // Extra information for numeric and discrete parameters. The value that counts on loading
        // is the one in "value".
        if (!controller->IsDataParameter())
            xml_tools::AddAttribute(*document, element, "normalized", Fixed6(controller->GetValue()));
    }
    std::error_code error;
    // A bare file name has no parent folder, and then there is nothing to create. An error here is
    // not handled on its own, because the write that follows fails and is reported.
    const std::filesystem::path folder = std::filesystem::path(inPath).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    bool saved = false;
    try
    {
        // Failure can come as false or as an exception; both lead to the same message.
        saved = xml_tools::SaveDocument(inPath, document);
    }
    catch (const std::exception&)
    {
        saved = false;
    }
    if (!saved)
    {
        CLOG(kMiniPresetManagerLog, CLog::kError, CLogFileName(__FILE__), ":", __LINE__, " [SaveInternal]  Failed to save preset ", inPath);
        ShowError(kWriteFailed, inPath);
    }
}

// Builds the message from the status: the two statuses that only a save produces choose the word
// "saving", the others "loading". kNone returns before the popup is touched.
void MiniPresetManager::ShowError(Status inStatus, const std::string& inFileName)
{
    const char* action = inStatus == kCreationFailed || inStatus == kWriteFailed ? "saving" : "loading";
    std::string reason;
    switch (inStatus)
    {
    case kOpenFailed:
        reason = "File could not be opened.";
        break;
    case kContentCorrupted:
        reason = "File content is corrupted.";
        break;
    case kCreationFailed:
        reason = "File content could not be created.";
        break;
    case kWriteFailed:
        reason = "File could not be written on disk.";
        break;
    case kNone:
        return;
    }
    // The popup is searched for at the first error and then kept. While none has been found, each
    // error searches again, and without one the message is dropped.
    if (mMessagePopup == nullptr && mRootComponent != nullptr)
        mMessagePopup = dynamic_cast<IMessagePopup*>(mRootComponent->FindChild("MessagePopup", true));
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(PopupFrame::kError);
    mMessagePopup->SetTitle("Error");
    mMessagePopup->SetMessage(std::string("An error occured when ") + action + " file " + inFileName + ". " + reason);
    mMessagePopup->Open();
}

// Lets the load parameter trigger a load. The base class is bound to the preset's own parameters
// as well, so any other id is turned away first.
void MiniPresetManager::ParameterValueChanged(int32_t inParamId)
{
    if (mLoadParamId == kNoParam || uint32_t(inParamId) != mLoadParamId)
        return;
    const IParameterController* controller = ParameterEdits::ControllerOf(*this, mLoadParamId);
    if (controller == nullptr)
        return;
    const std::string path = DeclarativeUI::ParamDataText(*controller);
    // While a preset is being loaded around this manager, only the path is noted. Reading the file
    // at that point would reset and overwrite the parameters. With mDontReload, a later load of
    // the same path is then skipped too.
    if (controller->IsLoadingPreset())
        mCurrentPath = path;
    else
        Load(path, kPath);
}

} // namespace Corvane::JuceCorvaneLib
