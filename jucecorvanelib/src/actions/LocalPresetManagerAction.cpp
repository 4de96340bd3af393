// The local preset manager's declaration, targets, preset folder, lists and names. Reading and
// writing the preset files: LocalPresetFiles.cpp.
#include "jucecorvanelib/src/actions/LocalPresetManagerAction.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr const char* kLocalPresetManagerActionLog = "Local Preset Manager";

// Visits direct children only, in document order. The next sibling is fetched after the visit
// returns, so a visitor must not detach the node it is given.
void ForEachChild(const Node* inNode, const char* inName, const std::function<void(const Node&)>& inVisit)
{
    for (const Node* child = inNode->first_node(inName); child != nullptr; child = child->next_sibling(inName))
        inVisit(*child);
}

// The component or action of that name that has parameters; null for any other or none.
DeclarativeUI::IViewControlled* FindControlled(SShared& ioShared, const std::string& inName)
{
    const auto found = ioShared.mSlotTargets.find(inName);
    return found == ioShared.mSlotTargets.end() ? nullptr
                                                 : dynamic_cast<DeclarativeUI::IViewControlled*>(found->second);
}

// An absent attribute reads as false, so each flag read through here is off unless the element
// turns it on.
bool ReadFlag(const Node* inNode, const char* inName, SShared& ioShared)
{
    return XMLUtils::GetBoolAttribute(inName, inNode, nullptr, false, ioShared.mDoubleConstants);
}
} // namespace

// Works in two phases: the blocks are read first, because the base class takes the parameter ids
// in its constructor, and only then is the manager built and filled. The unique_ptr holds it until
// the end, so an exception on the way destroys it, and the destructor unlinks the handlers tied to
// it so far.
LocalPresetManagerAction* LocalPresetManagerAction::Create(const Node* inNode, const std::string& inName,
                                                           SShared& ioShared, IPresetManager* inPresetManager)
{
    // Grows in step with nameParams: both get one element for each "controlled-block", so a
    // target's number is the position of its block and indexes both.
    std::vector<std::vector<TargetEntry>> targets;
    std::vector<int32_t> nameParams;
    std::vector<uint32_t> ids;
    const auto resolveParam = [&](const std::string& inParamName) {
        bool found = false;
        return ioShared.mParamResolver ? ioShared.mParamResolver(inName, inParamName, found) : -1;
    };
    // The ids gathered here only feed the base class. The target keeps the component itself, and
    // its parameters are read from GetEntries again each time a list is built.
    const auto append = [&](std::vector<TargetEntry>& ioBlock, DeclarativeUI::IViewControlled* inControlled) {
        ioBlock.push_back({inControlled, -1});
        for (const auto& entry : inControlled->GetEntries())
            ids.push_back(entry.mParamId);
    };
    ForEachChild(inNode, "controlled-block", [&](const Node& inBlock) {
        // Added before the children are read, so a block without usable children still takes a
        // target number and later blocks keep theirs. The reference stays valid because nothing in
        // the nested visit grows the outer vector.
        std::vector<TargetEntry>& block = targets.emplace_back();
        const std::string nameParam = ioShared.ApplyConstants(XMLUtils::GetStringAttribute("preset-name-param", &inBlock, nullptr, ""));
        int32_t nameParamId = -1;
        if (!nameParam.empty())
        {
            nameParamId = resolveParam(nameParam);
            ids.push_back(uint32_t(nameParamId));
        }
        nameParams.push_back(nameParamId);
        ForEachChild(&inBlock, "controlled", [&](const Node& inControlled) {
            const std::string name = ioShared.ApplyConstants(XMLUtils::GetStringAttribute("name", &inControlled, nullptr, ""));
            const std::string param = ioShared.ApplyConstants(XMLUtils::GetStringAttribute("param", &inControlled, nullptr, ""));
            // Equal emptiness covers both wrong cases, neither attribute or both; the message then
            // tells them apart by testing the name alone.
            if (name.empty() == param.empty())
                throw CException(inName + ": controlled " +
                                     (name.empty() ? "requires either 'name' or 'param' attribute."
                                                   : "can't have both 'name' and 'param' attribute."),
                                 __FILE__, __LINE__);
            if (!param.empty())
            {
                const int32_t id = resolveParam(param);
                ids.push_back(uint32_t(id));
                block.push_back({nullptr, id});
                return;
            }
            DeclarativeUI::IViewControlled* controlled = FindControlled(ioShared, name);
            auto* component = ioShared.mSlotTargets.count(name) != 0
                                  ? dynamic_cast<DeclarativeUI::SmartComponent*>(ioShared.mSlotTargets.at(name))
                                  : nullptr;
            // Recursion needs a component but not one with parameters of its own: the walk tests
            // each component it meets. A name that yields neither a recursive component nor a
            // controlled one adds nothing to the block.
            if (component != nullptr && ReadFlag(&inControlled, "recursive", ioShared))
            {
                // The component, then its descendants depth first.
                std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
                    // A child without parameters adds no entry, but the walk still goes through
                    // it, so controls nested inside plain containers are found.
                    if (auto* c = dynamic_cast<DeclarativeUI::IViewControlled*>(&inComponent))
                        append(block, c);
                    for (int i = 0; i < inComponent.getNumChildComponents(); ++i)
                        walk(*inComponent.getChildComponent(i));
                };
                walk(*component);
            }
            else if (controlled != nullptr)
                append(block, controlled);
        });
    });

    auto manager = std::make_unique<LocalPresetManagerAction>(inName, ioShared.mParamControllerGenerator, ids);
    manager->mTargets = std::move(targets);
    manager->mPresetNameParams = std::move(nameParams);
    // One empty name for each target keeps the three per-target vectors the same length, so a
    // check against one size is good for all of them.
    manager->mPresetNames.assign(manager->mTargets.size(), std::string());
    manager->mPresetManager = inPresetManager;

    const auto required = [&](const char* inAttribute) {
        const auto* attribute = inNode->first_attribute(inAttribute);
        XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inAttribute, inName);
        // The text is built from pointer and length because a rapidxml value need not end with a
        // NUL byte.
        return ioShared.ApplyConstants(std::string(attribute->value(), attribute->value_size()));
    };
    manager->mExtension = required("extension");
    const std::string path = required("path");
    const auto* shared = inNode->first_attribute("path_shared");
    const bool pathShared =
        shared != nullptr && xml_tools::ParseBool(std::string(shared->value(), shared->value_size()), inNode->name(),
                                                  "path_shared");
    if (path.empty())
        throw CException("Local Preset Manager : The preset path is empty.", __FILE__, __LINE__);
    manager->mShowSubfolders = ReadFlag(inNode, "show-subfolders", ioShared);
    manager->mSaveOnlyShownTargets = ReadFlag(inNode, "save-only-shown-targets", ioShared);
    manager->mSaveAllTargets = ReadFlag(inNode, "save-all-targets", ioShared);
    manager->mHistoryDescription =
        ioShared.ApplyConstants(XMLUtils::GetStringAttribute("history-description", inNode, nullptr, ""));
    manager->mReverseUndo = ReadFlag(inNode, "reverse-undo", ioShared);
    manager->mVerboseSave = ReadFlag(inNode, "verbose-save", ioShared);

    std::string root;
    if (pathShared)
        root = Resources::GetSharedFolder() +
               (inPresetManager != nullptr ? inPresetManager->GetSlotInstrumentName(ioShared.mSlotIndex)
                                           : GetInstrumentName(kOwnInstrumentId, true));
    else
    {
        std::string resources = ioShared.mResourcesFolder.empty() ? Resources::GetInstance()->GetResourcesFolder()
                                                                  : ioShared.mResourcesFolder;
        // Trailing slashes go first, so that the parent is taken from the last real folder name:
        // "/a/skin/" becomes "/a/skin" and leads to "/a/resources". The size test keeps a lone "/"
        // from becoming empty.
        while (resources.size() > 1 && resources.back() == '/')
            resources.pop_back();
        root = (fs::path(GetParentFolder(resources)) / "resources").string();
    }
    // The path operator inserts a separator where one is needed; an absolute "path" replaces the
    // root instead of being added to it.
    std::string folder = (fs::path(root) / path).string();
    // The rest of the class appends "Factory" and "User" straight to this text, so it has to end
    // with a slash.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    manager->mPresetFolder = folder;
    // Folders that already exist are left as they are. These overloads throw on failure, which
    // ends the creation of the manager.
    fs::create_directories(folder);
    fs::create_directories(folder + "Factory");
    fs::create_directories(folder + "User");
    // Must come after the extension, the subfolder flag and the preset folder are set, since the
    // scan reads all three.
    manager->RefreshPresetLists();

    // The attribute may occur several times, and each one may hold several names separated by
    // commas.
    for (const auto* attribute = inNode->first_attribute("handler"); attribute != nullptr;
         attribute = attribute->next_attribute("handler"))
    {
        const std::string names = ioShared.ApplyConstants(std::string(attribute->value(), attribute->value_size()));
        size_t start = 0;
        // A missing comma is clamped to the end of the text, so the last name is read too and
        // start then passes the size. For "a,,b" the names are "a", an empty one that is skipped,
        // and "b"; start ends at 5, past the size of 4.
        while (start <= names.size())
        {
            const size_t comma = std::min(names.find(',', start), names.size());
            const std::string name = names.substr(start, comma - start);
            start = comma + 1;
            if (name.empty())
                continue;
            const auto found = ioShared.mSlotTargets.find(name);
            if (found == ioShared.mSlotTargets.end() ||
                dynamic_cast<DeclarativeUI::SmartComponent*>(found->second) == nullptr)
                throw CException("[Local Preset Manager] Mandatory component " + name +
                                     " not found. Must be a GuiHandler.",
                                 __FILE__, __LINE__);
            auto* handler = dynamic_cast<GuiHandler*>(found->second);
            if (handler == nullptr)
                throw CException("[Local Preset Manager] Mandatory component " + name +
                                     " has wrong type. Must be a GuiHandler.",
                                 __FILE__, __LINE__);
            // The link goes both ways: the manager tells the handler about names, and the handler
            // reaches the manager through mManager. The destructor relies on this list to cut the
            // link again.
            manager->mHandlers.push_back(handler);
            handler->mManager = manager.get();
        }
    }
    // This is a position within a component's entries, not a parameter id. Without the attribute
    // it stays -1 and matches no position; text that is no number becomes 0, the first entry.
    if (const auto* prioritary = inNode->first_attribute("prioritary-param"))
        manager->mPrioritaryParam = std::atoi(std::string(prioritary->value(), prioritary->value_size()).c_str());
    return manager.release();
}

LocalPresetManagerAction::LocalPresetManagerAction(const std::string& inName,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                   const std::vector<uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName), mGenerator(inGenerator)
{
    RegisterSignal("LocalPresetLoading", DeclarativeUI::e_void_int, &mLoadingSignal);
    // Steps back and wraps at the start: with 5 presets, 3 leads to 2 and 0 leads to 4. With no
    // presets the result is -1, which LoadRelative turns into a load that fails.
    RegisterSlot<void()>("LoadPrevious", DeclarativeUI::e_void_void, [this] {
        const size_t count = GetPresetCount();
        LoadRelative(int64_t(mCurrentPresetIdx != 0 ? mCurrentPresetIdx : count) - 1);
    });
    RegisterSlot<void()>("LoadNext", DeclarativeUI::e_void_void, [this] {
        // The count is tested first because the modulo needs a divisor other than 0. With 5
        // presets, index 4 leads back to 0.
        if (const size_t count = GetPresetCount(); count != 0)
            LoadRelative(int64_t((mCurrentPresetIdx + 1) % count));
    });
    RegisterSlot<void(int)>("LoadIdx", DeclarativeUI::e_void_int, [this](int inIndex) {
        // An index out of range is dropped here without an error code, unlike in LoadPrevious,
        // where it goes on to the load.
        if (inIndex >= 0 && size_t(inIndex) < GetPresetCount())
            LoadRelative(inIndex);
    });
}

LocalPresetManagerAction::~LocalPresetManagerAction()
{
    // A handler may have been linked to another manager since, so only a link that still points
    // here is cleared.
    for (GuiHandler* handler : mHandlers)
        if (handler->mManager == this)
            handler->mManager = nullptr;
}

// Takes a combined preset index, not an offset; the slots have done the stepping already. The
// count serves as the index that is sure to be out of range, because a negative number can't be
// passed as size_t.
void LocalPresetManagerAction::LoadRelative(int64_t inIndex)
{
    // An index below 0 is out of range: the load reports it.
    LoadPreset(inIndex < 0 ? GetPresetCount() : size_t(inIndex), int64_t(mCurrentTarget));
}

void LocalPresetManagerAction::ListPresetFiles(const std::string& inFolder, const std::string& inPrefix,
                                               std::vector<std::string>& ioList)
{
    // With the error code, a folder that can't be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(inFolder, error))
    {
        std::error_code ignored;
        // The extension of a path includes its dot and starts at the last one, so mExtension is
        // given without a dot and "a.b.ext" is listed as "a.b". The comparison is case sensitive.
        if (!entry.is_regular_file(ignored) || entry.path().extension().string() != "." + mExtension)
            continue;
        const std::string stem = entry.path().stem().string();
        // Files of a subfolder keep its name in front, as in "Bank/Pad", so GetPresetPathFromIdx
        // can rebuild the path from the list entry alone.
        ioList.push_back(inPrefix.empty() ? stem : inPrefix + "/" + stem);
    }
}

// Rebuilds both lists from disk. Combined indices held elsewhere, mCurrentPresetIdx among them,
// are not adjusted, so after files come or go they may name another preset.
void LocalPresetManagerAction::RefreshPresetLists()
{
    for (auto* list : {&mFactoryPresets, &mUserPresets})
    {
        list->clear();
        const std::string folder = mPresetFolder + (list == &mFactoryPresets ? "Factory" : "User");
        std::error_code error;
        if (!fs::is_directory(folder, error))
            continue;
        ListPresetFiles(folder, "", *list);
        // Directory iteration has no defined order; sorting keeps an index on the same preset as
        // long as the files are the same.
        std::sort(list->begin(), list->end());
        if (list == &mFactoryPresets)
            if (auto found = std::find(list->begin(), list->end(), "Default"); found != list->end())
                std::rotate(list->begin(), found, found + 1);
        if (mShowSubfolders)
        {
            // Only the part added from here on is sorted, so presets in subfolders follow the
            // top-level ones and "Default" stays first. One level of subfolders is searched.
            const size_t first = list->size();
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (std::error_code ignored; entry.is_directory(ignored))
                    ListPresetFiles(entry.path().string(), entry.path().filename().string(), *list);
            std::sort(list->begin() + std::ptrdiff_t(first), list->end());
        }
    }
}

// Turns a combined index into a file path: with 3 factory presets, index 4 is the user preset at
// 1. The file is checked on disk again, since it may have gone after the last refresh. Success
// leaves mLastError as it was.
std::string LocalPresetManagerAction::GetPresetPathFromIdx(uint64_t inPresetIndex)
{
    const size_t factory = mFactoryPresets.size();
    if (inPresetIndex >= GetPresetCount())
    {
        CLOG_ERROR(kLocalPresetManagerActionLog, " Preset idx out of bounds.");
        mLastError = kFileNotFound;
        return {};
    }
    const std::string path = mPresetFolder +
                             (inPresetIndex < factory ? "Factory/" + mFactoryPresets[inPresetIndex]
                                                      : "User/" + mUserPresets[inPresetIndex - factory]) +
                             "." + mExtension;
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return path;
    mLastError = kCorrupted;
    return {};
}

std::string LocalPresetManagerAction::GetPresetNameFromIdx(uint64_t inPresetIndex)
{
    const size_t factory = mFactoryPresets.size();
    if (inPresetIndex >= GetPresetCount())
    {
        CLOG_ERROR(kLocalPresetManagerActionLog, " Preset idx out of bounds.");
        mLastError = kFileNotFound;
        return {};
    }
    const std::string& name =
        inPresetIndex < factory ? mFactoryPresets[inPresetIndex] : mUserPresets[inPresetIndex - factory];
    // With subfolders shown, "Bank/Pad" gives "Pad". The name alone is therefore not unique; two
    // subfolders can hold the same one.
    const size_t slash = name.find('/');
    return mShowSubfolders && slash != std::string::npos ? name.substr(slash + 1) : name;
}

std::string LocalPresetManagerAction::GetTargetPresetName(uint64_t inTarget) const
{
    return inTarget < mPresetNames.size() ? mPresetNames[inTarget] : std::string();
}

void LocalPresetManagerAction::SetTargetPresetName(uint64_t inTarget, const std::string& inName)
{
    // The test against mTargets also covers mPresetNames and mPresetNameParams, which Create fills
    // to the same length.
    if (inTarget >= mTargets.size())
        return;
    mPresetNames[inTarget] = inName;
    for (GuiHandler* handler : mHandlers)
        handler->OnPresetNameChanged(inTarget, inName);
    const int32_t param = mPresetNameParams[inTarget];
    if (param == -1)
        return;
    // The parameter holds a fixed number of bytes: the name is cut or padded with NUL bytes.
    std::string bytes = inName;
    // For a parameter of 8 bytes, "Pad" gets 5 NUL bytes. A name of 8 bytes or more fills the
    // block without an end mark, which ParameterValueChanged can read as well.
    bytes.resize(GetParameterController(param)->GetDataSize(), '\0');
    SetParamData(param, {reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())}, false);
}

// Rebuilds mListedParams from scratch. A target out of range leaves the previous list in place, so
// callers must look at the result before they use it.
bool LocalPresetManagerAction::InitParamIdsFromTarget(uint64_t inTarget)
{
    if (inTarget >= mTargets.size())
    {
        CLOG_ERROR(kLocalPresetManagerActionLog, " Trying to set param ids from an out of bounds target");
        mLastError = kParametersError;
        return false;
    }
    mListedParams.clear();
    for (size_t t = 0; t < mTargets.size(); ++t)
        if (mSaveAllTargets || t == inTarget)
            for (const TargetEntry& entry : mTargets[t])
                CollectTargetParamIds(entry);
    return true;
}

void LocalPresetManagerAction::CollectTargetParamIds(const TargetEntry& inEntry)
{
    if (inEntry.mComponent == nullptr)
    {
        mListedParams.push_back({inEntry.mParamId, true});
        return;
    }
    bool shown = true;
    // isShowing is true only if the component and its parents are visible on screen, so a control
    // on a hidden page counts as hidden. An entry that is no juce::Component has no visibility and
    // counts as shown.
    if (mSaveOnlyShownTargets)
        if (auto* component = dynamic_cast<juce::Component*>(inEntry.mComponent))
            shown = component->isShowing();
    const auto& entries = inEntry.mComponent->GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const ListedParam listed{int32_t(entries[i].mParamId), shown};
        // The entry goes to the front of the whole list, not of its component. With position 1 and
        // components holding 10, 11 and 20, 21, the list becomes 21, 11, 10, 20. Preset values are
        // matched by position, so a change to this order changes what existing files mean.
        if (int32_t(i) == mPrioritaryParam)
            mListedParams.insert(mListedParams.begin(), listed);
        else
            mListedParams.push_back(listed);
    }
}

// Brings the name back from the parameter when it changes, for example with restored state. It
// updates the cache and the handlers itself, because SetTargetPresetName would write the parameter
// again.
void LocalPresetManagerAction::ParameterValueChanged(int32_t inParamId)
{
    // Blocks without a name parameter store -1, so an id of -1 would match one of them. With no
    // handlers the cached name is not updated either.
    if (inParamId == -1 || mHandlers.empty())
        return;
    const auto found = std::find(mPresetNameParams.begin(), mPresetNameParams.end(), inParamId);
    if (found == mPresetNameParams.end())
        return;
    const size_t target = size_t(found - mPresetNameParams.begin());
    const DeclarativeUI::DataBlock data = GetParameterController(inParamId)->GetData();
    std::string name(reinterpret_cast<const char*>(data.mData), data.mData != nullptr ? data.mSize : 0);
    // Cuts the padding off at the first NUL. If there is none, the search gives npos and the whole
    // block is the name.
    name = name.substr(0, name.find('\0'));
    mPresetNames[target] = name;
    for (GuiHandler* handler : mHandlers)
        handler->OnPresetNameChanged(target, name);
}

} // namespace Corvane::JuceCorvaneLib
