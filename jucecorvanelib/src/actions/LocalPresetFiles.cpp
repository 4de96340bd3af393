// The local preset files: a "rootnode" with "protection" ("flag" User or Factory), "size"
// ("nb-params") and one "param" per saved parameter ("id": its position in the target's list,
// "value": the normalised value with six decimals, or the Base64 text of a data parameter), and
// the manager's load, save and removal of them.
#include "jucecorvanelib/src/actions/LocalPresetManagerAction.h"

#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr const char* kLog = "Local Preset Manager";

// Gives an empty string for a missing attribute as well as for an empty one, so callers that must
// tell them apart test first_attribute themselves.
std::string AttributeText(const Node* inNode, const char* inName)
{
    const auto* attribute = inNode->first_attribute(inName);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// The root element of a preset file, read into outDocument and outBuffer; null, logged, when the
// file cannot be opened or parsed.
const Node* LoadPresetRoot(const std::string& inPath, xml_tools::DocumentPtr& outDocument, std::string& outBuffer)
{
    // The caller owns both objects because rapidxml nodes point into the parsed text: they must
    // live as long as the returned root is used.
    outDocument = std::make_unique<xml_tools::Document>();
    // A parse error arrives as an exception and other failures may give null; both end at the same
    // log line and the null return.
    try
    {
        if (const Node* root = xml_tools::LoadRootNode(inPath, outDocument, outBuffer, false))
            return root;
    }
    catch (const std::exception&)
    {
    }
    CLOG_ERROR(kLog, " Error on opening XML file (", inPath, ")");
    return nullptr;
}

// A name that stays inside the User folder: relative, without "." or ".." parts.
bool IsSafePresetName(const std::string& inName)
{
    // The empty name is refused first, as front() needs a character. The test for a leading slash
    // is separate because on Windows a path such as "/x" has no drive and does not count as
    // absolute.
    const fs::path path(inName);
    if (inName.empty() || path.is_absolute() || inName.front() == '/')
        return false;
    // A trailing slash gives an empty last part, so "Bass/" is refused while "Bass/Deep" passes.
    for (const auto& part : path)
        if (part == "." || part == ".." || part.empty())
            return false;
    return true;
}
} // namespace

// Appends one pair of list position and raw text per "param", in file order, and touches no
// parameter. On false, outValues may already hold some pairs, so the caller must not use them.
bool LocalPresetManagerAction::ReadPresetValues(const std::string& inPath,
                                                std::vector<std::pair<int64_t, std::string>>& outValues)
{
    xml_tools::DocumentPtr document;
    std::string buffer;
    const Node* root = LoadPresetRoot(inPath, document, buffer);
    if (root == nullptr)
    {
        mLastError = kCannotOpen;
        return false;
    }
    const Node* size = root->first_node("size");
    const char* failure = nullptr;
    if (size == nullptr)
        failure = " Invalid preset : no size node found.";
    else if (size->first_attribute("nb-params") == nullptr)
        failure = " Invalid preset : invalid size node format.";
    else
    {
        // Counts the nodes before reading any value, so a file that lost some is refused whole:
        // "nb-params" 12 with 11 "param" nodes is reported as corrupted. Text that is not a number
        // reads as 0.
        int64_t count = 0;
        for (const Node* param = root->first_node("param"); param != nullptr; param = param->next_sibling("param"))
            ++count;
        if (count != std::atoll(AttributeText(size, "nb-params").c_str()))
            failure = " Invalid preset : inconsistent nb of param between size node and param nodes.";
    }
    if (failure != nullptr)
    {
        CLOG_ERROR(kLog, failure);
        mLastError = kCorrupted;
        return false;
    }
    int64_t position = 0;
    for (const Node* param = root->first_node("param"); param != nullptr; param = param->next_sibling("param"))
    {
        // Without a value the load stops, changing nothing (no error code).
        if (param->first_attribute("value") == nullptr)
            return false;
        // The fallback counts the nodes already read, with or without an "id": the third "param"
        // without one gets position 2.
        const int64_t index = param->first_attribute("id") != nullptr ? std::atoll(AttributeText(param, "id").c_str())
                                                                       : position;
        outValues.emplace_back(index, AttributeText(param, "value"));
        ++position;
    }
    return true;
}

// Inverse of ValueText; both choose the format by GetDataSize, where 0 means a plain value. The id
// must have a controller, as the pointer is used unchecked. Text that does not start with a number
// sets the value to 0.
void LocalPresetManagerAction::ApplyValue(int32_t inParamId, const std::string& inText)
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    const uint32_t size = controller->GetDataSize();
    if (size == 0)
    {
        SetParamValue(inParamId, true, std::strtof(inText.c_str(), nullptr));
        return;
    }
    // Bad Base64 is logged but does not stop the load: whatever was decoded is still applied.
    juce::MemoryOutputStream bytes;
    if (!juce::Base64::convertFromBase64(bytes, inText))
        CLOG_ERROR(kLog, " Error while reading preset (bad data for param index ", inParamId, " - name ",
                   controller->GetName(), ")");
    // Cut or padded with zero bytes to the parameter's size.
    std::vector<uint8_t> data(size, 0);
    // Copies the shorter of the two lengths. For a parameter of 8 bytes, 5 decoded bytes leave 3
    // zeros at the end, and 12 are cut to 8.
    std::memcpy(data.data(), bytes.getData(), std::min<size_t>(size, bytes.getDataSize()));
    SetParamData(inParamId, {data.data(), size}, true);
}

// Produces the text ApplyValue reads back. A value of 0.5 becomes "0.500000", so differences below
// the sixth decimal are lost.
std::string LocalPresetManagerAction::ValueText(int32_t inParamId)
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller->GetDataSize() == 0)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", double(controller->GetValue()));
        return text;
    }
    const DeclarativeUI::DataBlock data = controller->GetData();
    // A null block is encoded with length 0, giving an empty text that ApplyValue turns into zero
    // bytes.
    return juce::Base64::toBase64(data.mData, data.mData != nullptr ? data.mSize : 0).toStdString();
}

// Reads and checks the whole file before changing a parameter, so a file that cannot be used
// leaves the values as they were. The loading flag, the signal and the preset manager's notice are
// raised first and must be taken back on both ways out.
bool LocalPresetManagerAction::LoadPreset(size_t inPresetIndex, int64_t inTarget)
{
    // A call made while a load is running is refused and leaves mLastError alone.
    if (mLoading)
        return false;
    if (mPresetManager != nullptr)
        mPresetManager->SetLocalPresetLoading(true);
    mLoading = true;
    mLoadingSignal(1);
    mLastError = kNoError;
    std::vector<std::pair<int64_t, std::string>> values;
    std::string path;
    // The order matters: the target must be known to be non-negative before the cast, and its
    // parameter list must be ready before values are applied. The first failing step skips the
    // rest.
    const bool read = inTarget >= 0 && InitParamIdsFromTarget(uint64_t(inTarget)) &&
                      !(path = GetPresetPathFromIdx(inPresetIndex)).empty() && ReadPresetValues(path, values);
    // A negative target stops the chain before any step can set a code, so the code is set here.
    if (inTarget < 0 && mLastError == kNoError)
        mLastError = kParametersError;
    if (!read)
    {
        mLoading = false;
        mLoadingSignal(0);
        if (mPresetManager != nullptr)
            mPresetManager->SetLocalPresetLoading(false);
        return false;
    }
    // One undo step, unless the caller already holds one open (a widget's own step).
    DeclarativeUI::IUndoTransactions* undo = mGenerator != nullptr ? mGenerator->GetUndoTransactions() : nullptr;
    // Remembers who opened the step: only then is it ended below, so a caller's open step is not
    // closed early.
    const bool opened = undo != nullptr && !undo->IsTransactionOpen();
    if (opened)
        undo->BeginTransaction((mHistoryDescription.empty() ? std::string("Load") : mHistoryDescription) + " " +
                               GetPresetNameFromIdx(inPresetIndex),
                               mReverseUndo);
    // Positions outside the target's list are skipped, so a file made for a longer list still
    // loads. If a position occurs twice, the later value wins.
    for (const auto& [index, text] : values)
        if (index >= 0 && size_t(index) < mListedParams.size())
            ApplyValue(mListedParams[size_t(index)].mParamId, text);
    // The parameters the file does not reach go back to their defaults; data stays.
    for (size_t i = values.size(); i < mListedParams.size(); ++i)
    {
        const int32_t id = mListedParams[i].mParamId;
        const DeclarativeUI::IParameterController* controller = GetParameterController(id);
        if (controller->GetDataSize() == 0)
            SetParamValue(id, true, controller->GetDefaultValue());
    }
    mListedParams.clear();
    // Done before EndTransaction, so that whatever this changes falls within the same undo step.
    SetTargetPresetName(uint64_t(inTarget), GetPresetNameFromIdx(inPresetIndex));
    mCurrentTarget = uint64_t(inTarget);
    mCurrentPresetIdx = inPresetIndex;
    if (opened)
        undo->EndTransaction();
    mLoadingSignal(0);
    mLoading = false;
    if (mPresetManager != nullptr)
        mPresetManager->SetLocalPresetLoading(false);
    return true;
}

// Returns false with a code in mLastError on each failure. The name is checked before anything
// touches the disk, and an existing file is refused only when inRefuseExisting is set.
bool LocalPresetManagerAction::SavePreset(const std::string& inName, uint64_t inTarget, bool inRefuseExisting)
{
    mLastError = kNoError;
    if (!IsSafePresetName(inName))
    {
        mLastError = kInvalidName;
        return false;
    }
    if (!InitParamIdsFromTarget(inTarget))
    {
        mLastError = kCannotCreate;
        return false;
    }
    const std::string folder = mPresetFolder + "User";
    // The overloads taking an error_code do not throw on file system errors, which matters because
    // these calls stand outside the try block below.
    std::error_code error;
    fs::create_directories(folder, error);
    const std::string path = folder + "/" + inName + "." + mExtension;
    if (inRefuseExisting && fs::exists(path, error))
    {
        mLastError = kAlreadyExisting;
        return false;
    }
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        Node* root = xml_tools::CreateDocument(document);
        if (root == nullptr)
        {
            CLOG_ERROR(kLog, " Error on creating XML document.");
            mLastError = kCannotCreate;
            return false;
        }
        const auto add = [&](const char* inElement) { return xml_tools::AddElement(*document, inElement, root); };
        xml_tools::AddAttribute(*document, add("protection"), "flag", "User");
        // "nb-params" must equal the number of "param" nodes written, or ReadPresetValues refuses
        // the file. Hence the same mShown test here and in the loop below: 12 listed with 2 hidden
        // give 10 and ten nodes.
        size_t shown = 0;
        for (const ListedParam& listed : mListedParams)
            shown += listed.mShown ? 1 : 0;
        xml_tools::AddAttribute(*document, add("size"), "nb-params", std::to_string(shown));
        for (size_t p = 0; p < mListedParams.size(); ++p)
        {
            if (!mListedParams[p].mShown)
                continue;
            const int32_t id = mListedParams[p].mParamId;
            Node* param = add("param");
            // These extra attributes are for people reading the file; ReadPresetValues looks only
            // at "id" and "value".
            if (mVerboseSave)
            {
                const DeclarativeUI::IParameterController* controller = GetParameterController(id);
                xml_tools::AddAttribute(*document, param, "param-name", controller->GetName());
                if (controller->GetDataSize() == 0)
                {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.6f", double(controller->ToPlain(controller->GetValue())));
                    xml_tools::AddAttribute(*document, param, "mapped-value",
                                            controller->GetValueNames().empty() ? text : controller->GetValueText());
                }
            }
            // The position in the full list, hidden entries included, as LoadPreset uses it to
            // index mListedParams. With position 1 hidden, the ids run 0, 2, 3.
            xml_tools::AddAttribute(*document, param, "id", std::to_string(p));
            xml_tools::AddAttribute(*document, param, "value", ValueText(id));
        }
        if (!xml_tools::SaveDocument(path, document))
        {
            CLOG_ERROR(kLog, " Failed to save preset ", path);
            mLastError = kCannotCreate;
            return false;
        }
    }
    catch (const std::exception& e)
    {
        CLOG_ERROR(kLog, "[XML] Error on write preset file ", path, " : ", e.what());
        mLastError = kCannotWrite;
        return false;
    }
    // Reached only once the file is saved; after a failure the target keeps its preset name.
    mListedParams.clear();
    RefreshPresetLists();
    SetTargetPresetName(inTarget, inName);
    return true;
}

// The flag must match exactly: "factory" in lower case is logged and counts as User. A file
// without a protection flag is not a factory preset either.
bool LocalPresetManagerAction::IsFactory(const std::string& inPath)
{
    xml_tools::DocumentPtr document;
    std::string buffer;
    const Node* root = LoadPresetRoot(inPath, document, buffer);
    if (root == nullptr)
    {
        mLastError = kCannotOpen;
        return false;
    }
    const Node* protection = root->first_node("protection");
    if (protection == nullptr || protection->first_attribute("flag") == nullptr)
        return false;
    const std::string flag = AttributeText(protection, "flag");
    if (flag != "Factory" && flag != "User")
        CLOG_ERROR(kLog, " Unkonwn protection flag. Set to User by default");
    return flag == "Factory";
}

bool LocalPresetManagerAction::RemovePreset(uint64_t inPresetIndex)
{
    mLastError = kNoError;
    const std::string path = GetPresetPathFromIdx(inPresetIndex);
    if (path.empty())
        return false;
    // The decision rests on the flag inside the file, not on the folder it lies in.
    if (IsFactory(path))
    {
        mLastError = kFactoryRemoval;
        return false;
    }
    std::error_code error;
    fs::remove(path, error);
    // Must follow the removal; run earlier, the lists would be refreshed while the file still
    // existed.
    RefreshPresetLists();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
