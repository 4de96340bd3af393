// Parameter rules of the slots: reading a slot's parameter-actions files, the registry that
// turns each element into its rule and keeps it in the slot, and the operations rules use to
// attach themselves and write values with their own source.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/actions/ActionFileParsingHelper.h"
#include "vodizivudo/src/actions/CustomablePresetParam.h"
#include "vodizivudo/src/actions/DiscreteParamSwapper.h"
#include "vodizivudo/src/actions/EngineCache.h"
#include "vodizivudo/src/actions/ModMatrixManager.h"
#include "vodizivudo/src/actions/ParamForcer.h"
#include "vodizivudo/src/actions/ParamInfoModifier.h"
#include "vodizivudo/src/actions/ParamLinked.h"
#include "vodizivudo/src/actions/ParamReseter.h"
#include "vodizivudo/src/actions/ParamRuleCreators.h"
#include "vodizivudo/src/actions/ParamSplitter.h"
#include "vodizivudo/src/actions/PresetLoadResets.h"
#include "vodizivudo/src/actions/PresetParametersLock.h"
#include "vodizivudo/src/actions/ProxyParam.h"
#include "vodizivudo/src/actions/SlotPolyLimiter.h"
#include "vodizivudo/src/actions/XMLDataLoader.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;

// Where the registry keeps what an element creates.
enum class Place
{
    // Places for lists take any number of rules in element order; places for one rule take a
    // single owner per slot.
    kActions,
    kPresetParametersLocks,
    kLinkedParams,
    kSamplesManager,
    kPolyLimiter,
    kEngineCache,
};

// One registry row per known element name. An empty creator is allowed and means that the rule has
// to come from ParamRuleCreators.
struct ElementEntry
{
    Place mPlace;
    // The controller's own rule; one registered in ParamRuleCreators under the element's name
    // takes its place.
    RuleCreator mOwnCreator;
};

// Wraps the static Create of a rule class so that different classes fit one table. The lambda
// spells out its return type because Create may return a pointer to the concrete rule, which then
// converts to the interface pointer.
template <class Rule>
RuleCreator Own()
{
    return [](const RuleCreation& inCreation) -> std::unique_ptr<IParamAction> { return Rule::Create(inCreation); };
}

// Built on the first call and shared afterwards. The string_view keys stay valid because they
// point at string literals; a key made from a temporary string would dangle.
const std::map<std::string_view, ElementEntry>& ElementTable()
{
    static const std::map<std::string_view, ElementEntry> table = {
        {"param_info_modifier", {Place::kActions, Own<ParamInfoModifier>()}},
        {"param_reseter", {Place::kActions, Own<ParamReseter>()}},
        {"param_reseter_onload", {Place::kActions, Own<ParamReseterOnLoad>()}},
        {"local_preset_reseter", {Place::kActions, Own<LocalPresetReseter>()}},
        {"param_linked", {Place::kLinkedParams, Own<ParamLinked>()}},
        {"preset_parameters_lock", {Place::kPresetParametersLocks, Own<PresetParametersLock>()}},
        {"samplesmanager", {Place::kSamplesManager, {}}},
        {"modmatrixmanager", {Place::kActions, Own<ModMatrixManager>()}},
        {"xml_data_loader", {Place::kActions, Own<XMLDataLoader>()}},
        {"proxy_param", {Place::kActions, Own<ProxyParam>()}},
        {"param_forcer", {Place::kActions, Own<ParamForcer>()}},
        {"param_splitter", {Place::kActions, Own<ParamSplitter>()}},
        {"customablepresetparam", {Place::kActions, Own<CustomablePresetParam>()}},
        {"discrete_param_swapper", {Place::kActions, Own<DiscreteParamSwapper>()}},
        {"poly_limiter", {Place::kPolyLimiter, Own<SlotPolyLimiter>()}},
        {"engine_cache", {Place::kEngineCache, Own<EngineCache>()}},
    };
    return table;
}

// Gives one spelling per file, so that "a/../a/x.xml" and "a/x.xml" compare equal when includes
// are checked. If the file system reports an error the path is used as it was given, and the
// comparison is then one of plain text.
std::string Canonical(const std::string& inPath)
{
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(inPath, error);
    return error ? inPath : path.string();
}

// The "rootnode" element of an actions document; the document and its text stay in the holders.
Node& LoadActionsRoot(const std::string& inPath, xml_tools::DocumentPtr& outDocument, std::string& outBuffer)
{
    // Nodes point into the document and its text, so the caller has to keep both holders alive for
    // as long as it uses the returned reference.
    outDocument = std::make_unique<xml_tools::Document>();
    if (!xml_tools::LoadDocument(inPath, outDocument, outBuffer, false))
        throw CException("Failed to parse file: " + inPath, __FILE__, __LINE__);
    Node* root = outDocument->first_node("rootnode");
    xml_tools::CheckRequiredNode(root, __FILE__, __LINE__, "rootnode", "");
    return *root;
}

// Marks an actions file as being read for the lifetime of the guard.
class FileBeingRead
{
public:
    // The path is added at the end and the destructor removes the last entry, so guards must end
    // in the reverse order of their creation. Local variables in nested calls do that by
    // themselves, also when an exception unwinds them.
    FileBeingRead(std::vector<std::string>& ioFiles, std::string inPath) : mFiles(ioFiles)
    {
        mFiles.push_back(std::move(inPath));
    }
    ~FileBeingRead() { mFiles.pop_back(); }
    // A copy would remove a second entry, one that belongs to an outer file.
    FileBeingRead(const FileBeingRead&) = delete;
    FileBeingRead& operator=(const FileBeingRead&) = delete;

private:
    std::vector<std::string>& mFiles;
};
} // namespace

void BaseController::AttachParamAction(uint32_t inParamId, IParamAction* inAction)
{
    GetParamInterface(inParamId);   // logs and throws for an id without parameter
    if (inAction == nullptr)
        return;
    // Registrations of a load into bank 1 wait for its commit (merged there).
    if (GetLoadingBankIndex() == 1)
        mParamListeners.AddPendingListener(inParamId, inAction);
    else
        mParamListeners.AddListener(inParamId, inAction);
}

namespace
{
// The line and function come from the caller, since __LINE__ in here would point at this helper.
// The last number printed is the id with the internal bit cleared, worked out here.
void LogListenerParamNotFound(const char* inIdName, uint32_t inParamId, int inLine, const char* inFunction)
{
    CLOG("internal", 4, "assert fail  => param != nullptr\nat file : BaseController:", inLine, "\n", inFunction,
         "\n[LOG] ## ", inIdName, " = ", inParamId, "\n[LOG] ## InternalParamIds::GetParamIndex(", inIdName,
         ") = ", inParamId & ~kInternalParamBit);
}
} // namespace

// An action id is taken and returned even when nothing was registered, that is for kNoParamId or a
// null listener, so the result does not tell whether the listener was added.
int32_t BaseController::RegisterController(uint32_t inParamId, IParamListener* inListener)
{
    if (inParamId != kNoParamId && inListener != nullptr)
    {
        if (GetLoadingBankIndex() == 1)
            mParamListeners.AddPendingListener(inParamId, inListener);
        else
            mParamListeners.AddListener(inParamId, inListener);
    }
    return int32_t(TakeNextActionId());
}

void BaseController::UnregisterController(uint32_t inParamId, IParamListener* inListener)
{
    if (inParamId == kNoParamId)
        return;
    // FindParameter is used because GetParamInterface would throw for an unknown id. Here such an
    // id is logged and the call ends quietly.
    if (FindParameter(inParamId) == nullptr)
    {
        LogListenerParamNotFound("inParamId", inParamId, __LINE__,
                                 "virtual void Corvane::VodizivUdo::BaseController::UnregisterController(uint32_t, "
                                 "GuiParamController *)");
        return;
    }
    UnregisterListener(inParamId, inListener);
}

// Moves a listener from one parameter to another, old id first. An unknown old id is logged but
// does not stop the new registration. kNoParamId on either side skips that half, so the call can
// also just add or just remove.
void BaseController::ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId)
{
    if (inOldId != kNoParamId)
    {
        if (FindParameter(inOldId) == nullptr)
            LogListenerParamNotFound("inOldParamId", inOldId, __LINE__,
                                     "virtual void Corvane::VodizivUdo::BaseController::ChangeRegisteredController("
                                     "GuiParamController *, uint32_t, uint32_t)");
        else
            UnregisterListener(inOldId, inListener);
    }
    if (inNewId != kNoParamId && inListener != nullptr)
        mParamListeners.AddListener(inNewId, inListener);
}

// Asks the listener itself whether it is registered for this id, and leaves the list alone if it
// is not.
void BaseController::UnregisterListener(uint32_t inParamId, IParamListener* inListener)
{
    if (inListener != nullptr && inListener->GetRegisteredParameter(inParamId) != nullptr)
        mParamListeners.RemoveListener(inParamId, inListener);
}

void BaseController::SetParamValueWithSource(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue)
{
    // Off the message thread the value is queued together with its source, so it may not have been
    // applied yet when this returns. The range check below is not made on this path.
    if (!IsMessageThread())
    {
        PostMessageToMessageQueue(kForceParam, int32_t(inSource), inParamId, inValue);
        return;
    }
    // An id is slot * kParamIdSlotFactor + index, so the division gives back the slot: 2 * factor
    // + 5 yields 2. The internal bit is cleared first because it is not part of that sum and would
    // distort the quotient.
    if ((inParamId & ~kInternalParamBit) / kParamIdSlotFactor >= kControllerSlotCount)
    {
        CLOG("internal", 4, "out of range slot id ", inParamId);
        return;
    }
    ApplyParamValue(int32_t(inSource), inParamId, inValue);
}

// The returned function captures this and must not outlive the controller. It looks up the bank
// and the instrument at every call, so its answers follow later changes of the slot record.
JuceCorvaneLib::ParamNameToId BaseController::GetFunParamNameToId(uint32_t inSlot) const
{
    return [this, inSlot](const std::string& inName) {
        // Needed before the unchecked [] on the slot records below.
        if (inSlot >= kControllerSlotCount)
            return kNoParamId;
        // The slot record of the bank that the calling thread works on.
        const int32_t instrument = mSlotBanks.at(GetLoadingBankIndex())[inSlot].mInstrumentId;
        const auto index = InstrumentParamDescArray::GetInstance()->FindParamIndexByName(uint32_t(instrument), inName);
        // The test is for a found index, not for its value, so a name at index 0 still counts as
        // found. In slot 2, index 7 becomes 2 * kParamIdSlotFactor + 7.
        return index ? inSlot * kParamIdSlotFactor + *index : kNoParamId;
    };
}

void BaseController::CreateAndAddAllParamActions(uint32_t inSlot, const std::string& inPath)
{
    // A load into bank 1 builds the rules it commits later; the playing rules stay meanwhile.
    SlotRules& slot = GetSlotRulesOfBank(GetLoadingBankIndex(), inSlot);
    // The build appends to the slot's lists, so without this a second load would add its rules to
    // the old ones. It also means that a failed load does not bring the previous rules back.
    slot.Clear();
    // The slot records point at the rules held now, whatever the outcome of the reading.
    struct Relink
    {
        BaseController& mController;
        // Runs on the normal return and also while an exception leaves the function. A destructor
        // is noexcept by default, so an exception escaping LinkSlotRules here would end the
        // program.
        ~Relink() { mController.LinkSlotRules(); }
    } relink{*this};
    // Both fields have to be set before the build, which reads them for name lookups and passes
    // them to the rule creators.
    slot.mSlotIndex = inSlot;
    slot.mInstrumentId = mSlotBanks.at(GetLoadingBankIndex()).at(inSlot).mInstrumentId;
    try
    {
        // The document and its text end with this block, so a rule must copy what it needs from
        // its element instead of keeping a pointer to the node.
        xml_tools::DocumentPtr document;
        std::string buffer;
        Node& root = LoadActionsRoot(inPath, document, buffer);
        JuceCorvaneLib::SShared shared;
        shared.mSyntaxVersion = ::XMLUtils::GetBoundedAttribute<int>("syntax_version", &root, nullptr, 1,
                                                                   std::numeric_limits<int>::max());
        // Version 1 gives false, 2 and above give true. Included files are built with the same
        // shared state, and IncludeActionsFile does not read a version of its own.
        shared.mNewerSyntax = shared.mSyntaxVersion >= 2;
        shared.mSlotIndex = int32_t(inSlot);
        const std::string folder = GetParentFolder(inPath);
        shared.mResourcesFolder = Resources::GetInstance()->GetResourcesFolder();
        // The instrument is read once, for the rules of this file.
        const uint32_t instrument = uint32_t(slot.mInstrumentId);
        // Captures by value, so the function depends neither on the locals here nor on later
        // changes of the slot.
        shared.mParamNameToId = [instrument, inSlot](const std::string& inName) {
            const auto index = InstrumentParamDescArray::GetInstance()->FindParamIndexByName(instrument, inName);
            return index ? inSlot * kParamIdSlotFactor + *index : kNoParamId;
        };
        shared.mDocumentPath = inPath;
        // The file and the files it includes share one expansion count.
        const ::XMLUtils::ExpansionScope expansion(shared);
        ActionFileParsingHelper::ParseActionFile(root, shared, folder);
        // The top file is entered too, so an included file that names it again is caught.
        const FileBeingRead reading(mActionFilesBeingRead, Canonical(inPath));
        BuildActionsNode(slot, root, shared, folder);
    }
    catch (const std::exception& error)
    {
        CLOG("description", 4, "[XML] Error on parse file ", inPath, " : ", error.what());
        // Rethrows the original exception with its type. Rules built before the failure remain in
        // the slot, and the caller has to deal with the failed load.
        throw;
    }
    catch (...)
    {
        CLOG("description", 4, "[XML] Error on parse file ", inPath);
        throw;
    }
}

// Recursive by way of includes: each child goes to BuildActionElement, which may call
// IncludeActionsFile, which comes back here with the included root.
void BaseController::BuildActionsNode(SlotRules& ioSlot, Node& inNode, JuceCorvaneLib::SShared& ioShared,
                                      const std::string& inFolder)
{
    JuceCorvaneLib::ForEachChildNode(
        inNode, ioShared, {},
        [&](Node& inChild) { BuildActionElement(ioSlot, inChild, ioShared, inFolder); },
        1 | JuceCorvaneLib::ChildNodeFlags::kRefuseArrays);
}

void BaseController::BuildActionElement(SlotRules& ioSlot, Node& inElement, JuceCorvaneLib::SShared& ioShared,
                                        const std::string& inFolder)
{
    const std::string name(inElement.name(), inElement.name_size());
    if (name == "constants")
        return;
    if (name == "xmlfile_actions")
    {
        IncludeActionsFile(ioSlot, inElement, ioShared, inFolder);
        return;
    }
    const JuceCorvaneLib::ParamNameToId nameToId = GetFunParamNameToId(ioSlot.mSlotIndex);
    const auto entry = ElementTable().find(name);
    if (entry == ElementTable().end())
    {
        // A name missing from the table is offered to CreateProductAction. A null result means
        // that nobody knows the name, and the exception ends the reading of the whole file. A
        // known name without a creator is milder: it is logged and skipped below.
        std::unique_ptr<IParamAction> custom = CreateProductAction(ioSlot, inElement, ioShared, nameToId);
        if (!custom)
            throw CException("Unknown action: " + name, __FILE__, __LINE__);
        ioSlot.mParamActions.push_back(std::move(custom));
        return;
    }
    const RuleCreator* creator = ParamRuleCreators::Find(name);
    // An empty creator is passed over here. So "samplesmanager" with nothing registered leaves the
    // pointer null and is skipped with a log entry.
    if (creator == nullptr && entry->second.mOwnCreator)
        creator = &entry->second.mOwnCreator;
    if (creator == nullptr)
    {
        CLOG("description", 4, "[XML] Parameter action not available: ", name, ", skipped");
        return;
    }
    const RuleCreation creation{inElement,
                                entry->second.mPlace == Place::kSamplesManager ? std::string("SamplesManager") : name,
                                nameToId,
                                *this,
                                ioShared,
                                ioSlot.mSlotIndex,
                                ioSlot.mInstrumentId};
    std::unique_ptr<IParamAction> rule = (*creator)(creation);
    // A creator may return null. The three list places check for it, so their lists gain no null
    // entries from here, while the samples manager and engine cache are assigned whatever came
    // back.
    switch (entry->second.mPlace)
    {
    case Place::kActions:
        if (rule)
            ioSlot.mParamActions.push_back(std::move(rule));
        break;
    case Place::kPresetParametersLocks:
        if (rule)
            ioSlot.mPresetParametersLocks.push_back(std::move(rule));
        break;
    case Place::kLinkedParams:
        if (rule)
            ioSlot.mLinkedParams.push_back(std::move(rule));
        break;
    case Place::kSamplesManager:
        // The last manager wins, and a null result clears the earlier one. The cast below yields
        // null both for an empty place and for a rule that is no ISamplesManager.
        ioSlot.mSamplesManager = std::move(rule);
        // With the editor open its missing-sample popup lists the new manager's samples.
        if (auto* manager = dynamic_cast<JuceCorvaneLib::ISamplesManager*>(ioSlot.mSamplesManager.get());
            manager != nullptr && mEditorView != nullptr)
            mEditorView->RegisterSamplesManager(*manager);
        break;
    case Place::kEngineCache: ioSlot.mEngineCache = std::move(rule); break;
    case Place::kPolyLimiter:
    {
        // The limiter names its slot; the first limiter of a slot stays.
        const rapidxml::xml_attribute<char>* slotId = inElement.first_attribute("slot_id");
        // Kept signed so that "-1" fails the range test instead of wrapping to a large slot. In a
        // file of slot 1, slot_id="3" puts the limiter into slot 3, and without the attribute it
        // goes to slot 1.
        const long target = slotId != nullptr ? std::atol(slotId->value()) : long(ioSlot.mSlotIndex);
        if (target >= 0 && target < long(kControllerSlotCount))
        {
            // The owner is taken from the bank being loaded, which keeps a load into bank 1 away
            // from the playing rules. A limiter that is not kept is destroyed when this function
            // ends.
            SlotRules& owner = GetSlotRulesOfBank(GetLoadingBankIndex(), uint32_t(target));
            if (!owner.mPolyLimiter)
                owner.mPolyLimiter = std::move(rule);
        }
        break;
    }
    }
}

// Builds the included file's rules into the same slot at the position of the include, before the
// elements that follow it.
void BaseController::IncludeActionsFile(SlotRules& ioSlot, Node& inElement, JuceCorvaneLib::SShared& ioShared,
                                        const std::string& inFolder)
{
    const rapidxml::xml_attribute<char>* filename = inElement.first_attribute("filename");
    XMLUtils::CheckRequiredAttribute(filename, __FILE__, __LINE__, "filename", "");
    const std::string value(filename->value(), filename->value_size());
    // inFolder stays that of the top file through all levels. If A/top.xml includes "sub/b.xml"
    // and that includes "c.xml", the file read is A/c.xml, not A/sub/c.xml.
    const std::string path = inFolder + "/" + value;
    // A missing file is logged and skipped, while one that exists but cannot be parsed throws and
    // ends the whole load.
    if (!std::filesystem::exists(path))
    {
        CLOG("description", 4, "[XML] Could not get file: ", value);
        return;
    }
    // A file that includes itself, directly or through others, would be read without end.
    const std::string canonical = Canonical(path);
    // The list holds the chain of files open at this moment, not those already finished. Two
    // includes of one file in a row are therefore both read, and just a loop is refused.
    if (std::find(mActionFilesBeingRead.begin(), mActionFilesBeingRead.end(), canonical) != mActionFilesBeingRead.end())
    {
        CLOG("description", 4, "[XML] Actions file already being read, not included again: ", value);
        return;
    }
    xml_tools::DocumentPtr document;
    std::string buffer;
    Node& root = LoadActionsRoot(path, document, buffer);
    const ::XMLUtils::DocumentPathScope documentPath(ioShared, path);
    ActionFileParsingHelper::ParseActionFile(root, ioShared, inFolder);
    // Must be in place before the build, since that is where nested includes are met. It is
    // removed when this function returns or throws.
    const FileBeingRead reading(mActionFilesBeingRead, canonical);
    BuildActionsNode(ioSlot, root, ioShared, inFolder);
}

} // namespace Corvane::VodizivUdo
