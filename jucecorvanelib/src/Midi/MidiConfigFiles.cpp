// The MIDI configuration files: reading one file with its includes, its factory checks and its
// stored defaults; loading at start; saving the user's lists; export and import of one
// configuration.

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "jucecorvanelib/src/Midi/MidiConfigXml.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/UserFolders.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <filesystem>
#include <system_error>

// The operation must be a string literal, because it is joined to " [" and "] " by literal
// concatenation. At least one further argument is needed after it. __LINE__ expands at the place
// of use, so the log shows the reporting line and not this definition.
#define MIDI_FILE_ERROR(category, operation, ...) \
    CLOG_ERROR(category, CLogFileName(__FILE__), ":", __LINE__, " [" operation "] ", __VA_ARGS__)

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPrefMidiFile = "plugin.prefmidi.xml";
constexpr const char* kControllersPrefMidiFile = "controllers.prefmidi.xml";
// These are the names a configuration in the factory file may carry. One other name makes
// ReadMidiConfigFile stop and return false. "Empty" is not in the list, since that configuration
// is built in code and not read.
const char* const kFactoryLayoutNames[] = {"Tastra", "Kibo 3", "Generic"};

// The error_code overload turns a file system error into false instead of an exception. A folder
// counts as not existing, and so does the empty path that ProductControllerFilePath returns when
// it fails.
bool FileExists(const std::string& inPath)
{
    std::error_code error;
    return !inPath.empty() && std::filesystem::is_regular_file(inPath, error);
}

bool IsFactoryLayoutName(const std::string& inName)
{
    for (const char* layout : kFactoryLayoutNames)
        if (inName == layout)
            return true;
    return false;
}

// The configurations of a further file (an include, the product's controller file): a file that
// cannot be loaded or has no "rootnode" adds nothing; a parse error ends the whole read.
void AppendConfigsOfFile(const std::string& inPath, const MidiParamNameResolver& inResolver,
                         MidiConfigManager::ConfigList& ioRead)
{
    // rapidxml nodes refer to the parsed text instead of copying it, so document and buffer must
    // both outlive the use of root below.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const xml_tools::Node* root = xml_tools::LoadRootNode(inPath, document, buffer, false);
    if (root == nullptr)
    {
        MIDI_FILE_ERROR("midi", "LoadMIDIConfigs", " Error on opening XML file : filename_plug_prefmidi = ", inPath);
        return;
    }
    MidiConfigManager::GetMidiConfigsFromXmlDocument(ioRead, root->first_node(), inResolver);
}

// The product's own controller file in the shared folder; empty when there is no shared folder.
std::string ProductControllerFilePath()
{
    // A failure to find the folder is not an error for the caller: the empty path fails
    // FileExists, and the controller file is then read without the product's additions.
    try
    {
        return Resources::GetSharedFolder() + "controllers/" + GetInstrumentName(kOwnInstrumentId, true) + ".xml";
    }
    catch (const std::exception&)
    {
        return {};
    }
}

// The result of creating the folder is not checked, because a folder that could not be made shows
// up as a failed save. The save alone decides the return value.
bool WriteDocument(const std::string& inPath, const xml_tools::DocumentPtr& inDocument)
{
    std::error_code error;
    std::filesystem::create_directories(GetParentFolder(inPath), error);
    return xml_tools::SaveDocument(inPath, inDocument);
}
} // namespace

std::string GetFactoryPluginPrefMidiPath()
{
    // One trailing slash is dropped so that the join below does not double it: "/res/" and "/res"
    // both give "/res/plugin.prefmidi.xml".
    std::string folder = Resources::GetInstance()->GetResourcesFolder();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + kPrefMidiFile;
}

std::string GetPluginPrefMidiPath()
{
    // The tmp folder need not exist yet: WriteDocument creates it on the first save, and
    // LoadAllMIDIConfigs skips the file until then.
    return GetWritableFolderBeside() + "/tmp/" + kPrefMidiFile;
}

std::string GetControllersPrefMidiPath()
{
    return GetWritableFolderBeside() + "/tmp/" + kControllersPrefMidiFile;
}

// Includes go one level deep. AppendConfigsOfFile does not look at the include elements of the
// file it loads, so two files that name each other cannot loop. An include that is refused or
// cannot be opened is logged and the next one is still read.
void MidiConfigManager::ReadIncludes(const rapidxml::xml_node<char>* inRoot, const std::string& inPath,
                                     const MidiParamNameResolver& inResolver, ConfigList& ioRead)
{
    for (const xml_tools::Node* include = inRoot->first_node("include"); include != nullptr;
         include = include->next_sibling("include"))
    {
        const xml_tools::Attribute* file = include->first_attribute("controllers");
        XMLUtils::CheckRequiredAttribute(file, __FILE__, __LINE__, "controllers", "");
        // A shared configuration file may name only files beside it.
        const std::string name(file->value(), file->value_size());
        // The name is resolved against the folder of the including file, not the working
        // directory. An empty result means the name leads outside that folder.
        const std::string included = ResolveInsideFolder(GetParentFolder(inPath), name);
        if (included.empty())
        {
            MIDI_FILE_ERROR("midi", "LoadMIDIConfigs", " Included file outside the folder of ", inPath,
                            ", not read: ", name);
            continue;
        }
        AppendConfigsOfFile(included, inResolver, ioRead);
    }
}

// The two flags select one of four readings: factory file, user file, controller file, and the
// user's edits of controller files. Everything is parsed into a local list first, so an exception
// during parsing leaves the manager's lists as they were. Storing is not undone, though: when a
// factory name is refused, the configurations before it are already in the list. The default
// elements come last, because selecting a default looks it up among the configurations just
// stored.
bool MidiConfigManager::ReadMidiConfigFile(const std::string& inPath, bool inController,
                                           const MidiParamNameResolver& inResolver, bool inUser)
{
    const bool factoryFile = !inController && !inUser;
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = xml_tools::LoadRootNode(inPath, document, buffer, false);
        if (root == nullptr)
        {
            MIDI_FILE_ERROR("midi", "LoadMIDIConfigs", " Error on opening XML file : filename_plug_prefmidi = ",
                            inPath);
            return false;
        }
        ConfigList read;
        GetMidiConfigsFromXmlDocument(read, root->first_node(), inResolver);
        // The order of reading decides between equal names: StoreMidiConfig replaces an entry with
        // the same key, so an included configuration wins over one in the file itself, and the
        // last include wins over those before it.
        ReadIncludes(root, inPath, inResolver, read);
        if (inController)
            if (const std::string product = ProductControllerFilePath(); FileExists(product))
                AppendConfigsOfFile(product, inResolver, read);

        // In a user file an entry named "Empty" is skipped, which reserves that name for the
        // read-only configuration added below.
        for (MidiAssignmentConfig& config : read)
        {
            if (factoryFile)
            {
                config.factory = true;
                // "Default" is accepted as another name for "Generic". The renaming has to come
                // before the check, which would refuse "Default" and end the read.
                if (config.GetName() == "Default")
                    config.SetName("Generic");
                if (!IsFactoryLayoutName(config.GetName()))
                {
                    MIDI_FILE_ERROR("midi", "LoadMIDIConfigs", "The factory midi config ", config.GetName(),
                                    " is not recognized as one of the expected layout");
                    return false;
                }
            }
            else if (inController)
                config.factory = true;
            else if (config.GetName() == kEmptyConfigKey.name)
                continue;
            // The key is built only now because the name and the factory flag may have changed
            // above. Controller configurations are marked as factory ones, and the lookups in the
            // fallback list, such as HasFallbackMidiConfig, ask for exactly that flag.
            const MidiConfigKey key{config.GetName(), config.factory};
            // The user's controller file does not replace configurations: it only fills the
            // editable entries of those already in the fallback list. The controller files must
            // therefore be loaded before it, since an entry whose configuration is not in the list
            // is ignored.
            if (inController && inUser)
                StoreEditableAssignments(key, config, true);
            else
                StoreMidiConfig(key, config, inController);
        }
        // DeleteMidiConfig selects this configuration when the current one goes away, so the list
        // has to hold it. The check matters when the factory file is read again, as SaveMidiConfig
        // does after writing it.
        if (factoryFile && !HasMidiConfig(kEmptyConfigKey))
        {
            MidiAssignmentConfig empty;
            empty.SetName(kEmptyConfigKey.name);
            empty.factory = true;
            empty.readOnly = true;
            StoreMidiConfig(kEmptyConfigKey, empty, false);
        }
        // Selecting the same fallback name again copies the updated list entry into the working
        // copy. As the name does not change, the old working copy is not written back over the
        // entry, takeover states stay and listeners are not called. The default elements of this
        // file are not looked at.
        if (inController && inUser)
        {
            SetCurrentFallbackMidiConfigName(GetCurrentFallbackMidiConfigName());
            return true;
        }
        // A default named in a factory file has no effect; only controller and user files select
        // one here. Without a name attribute the key's name is empty, and without a factory
        // attribute a user configuration is meant.
        if (const xml_tools::Node* defaults = root->first_node("defaultmidiconfig"))
        {
            const xml_tools::Attribute* name = defaults->first_attribute("name");
            const xml_tools::Attribute* factory = defaults->first_attribute("factory");
            // The length is passed along because a rapidxml value is not zero-terminated under
            // every parse setting.
            MidiConfigKey key{name != nullptr ? std::string(name->value(), name->value_size()) : std::string(),
                              factory != nullptr && xml_tools::GetBoolAttribute(factory, "defaultmidiconfig")};
            if (inController)
                SetCurrentFallbackMidiConfigName(key.name);
            else if (inUser)
            {
                // The key is kept apart from the current selection: SaveMIDIConfigs writes this
                // one back, so choosing another configuration during a session does not change the
                // stored default.
                mDefaultConfigKey = key;
                SetCurrentMidiConfigName(key);
            }
        }
        // The configurations are stored by now, so an exception in this loop makes the method
        // return false without taking them out again.
        for (const xml_tools::Node* node = root->first_node("defaultconfigcontrollers"); node != nullptr;
             node = node->next_sibling("defaultconfigcontrollers"))
        {
            const xml_tools::Attribute* controller = node->first_attribute("midicontrollername");
            XMLUtils::CheckRequiredAttribute(controller, __FILE__, __LINE__, "midicontrollername", "");
            const xml_tools::Attribute* config = node->first_attribute("config");
            XMLUtils::CheckRequiredAttribute(config, __FILE__, __LINE__, "config", "");
            SetControllerDefaultConfigName(
                FindControllerByName(std::string(controller->value(), controller->value_size())),
                std::string(config->value(), config->value_size()));
        }
        return true;
    }
    catch (const std::exception& error)
    {
        MIDI_FILE_ERROR("description", "ReadMidiConfigFile", "[XML] Error on parse midi config file ", inPath, " : ",
                        error.what());
        return false;
    }
}

// inIsFactory is passed on inverted, as the reader asks whether the file is the user's. The reader
// already logs its own failures; the extra message here is for the factory file alone.
bool MidiConfigManager::LoadMIDIConfigs(const std::string& inPath, bool inIsFactory)
{
    const bool ok = ReadMidiConfigFile(inPath, false, MidiParamNameResolver(), !inIsFactory);
    if (!ok && inIsFactory)
        MIDI_FILE_ERROR("midi", "LoadMIDIConfigs", "Failed to load factory MIDI Config on file ", inPath);
    return ok;
}

// Call this with inUser false for a controller's file before calling it with inUser true for the
// user's edits, because the edits only apply to configurations already in the fallback list.
bool MidiConfigManager::LoadFallbackMIDIConfigs(const std::string& inPath, const MidiParamNameResolver& inResolver,
                                                bool inUser)
{
    const bool ok = ReadMidiConfigFile(inPath, true, inResolver, inUser);
    if (!ok)
        MIDI_FILE_ERROR("midi", "LoadFallbackMIDIConfigs", "Failed to load controller MIDI Config on file ", inPath);
    return ok;
}

// The factory file goes first so that a default in the user's file can name a factory
// configuration and find it in the list. A file that does not exist counts as success, and a
// failed factory file does not keep the user's file from being read.
bool MidiConfigManager::LoadAllMIDIConfigs(bool inLoadFactory)
{
    bool factoryOk = true;
    if (inLoadFactory && FileExists(GetFactoryPluginPrefMidiPath()))
        factoryOk = LoadMIDIConfigs(GetFactoryPluginPrefMidiPath(), true);
    bool userOk = true;
    if (FileExists(GetPluginPrefMidiPath()))
        userOk = LoadMIDIConfigs(GetPluginPrefMidiPath(), false);
    return factoryOk && userOk;
}

// Reading the user's file selects the default it names and so overwrites the working copy. The
// copy being edited is therefore set aside by value and put back afterwards, with its unsaved
// changes and its modified flag.
bool MidiConfigManager::ReloadUserMidiConfigs()
{
    const MidiAssignmentConfig editing = mCurrentConfig;
    const std::string name = mCurrentConfigName;
    const bool ok = LoadAllMIDIConfigs(false);
    // A controller may have moved while the file's default was selected, so its takeover state
    // could belong to that configuration. The states are reset once more for the way back.
    if (name != mCurrentConfigName)
        ResetTakeoverStates();
    mCurrentConfig = editing;
    mCurrentConfigName = name;
    // The working copy was restored without SetCurrentMidiConfigName, so the table still describes
    // the configuration the file selected.
    PublishLookup();
    return ok;
}

// With inControllers the pending edits of the fallback copy are filed first. For the main list
// nothing is filed here: a caller that wants the current copy's edits in the file calls
// StoreCurrentConfig(false) beforehand, as SaveMidiConfigToFile does.
bool MidiConfigManager::SaveMIDIConfigs(const std::string& inPath, bool inControllers)
{
    try
    {
        if (inControllers)
            StoreCurrentConfig(true);
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        xml_tools::Node* root = xml_tools::CreateDocument(document);
        if (root == nullptr)
        {
            MIDI_FILE_ERROR("midi", "SaveMIDIConfigs", " Error on opening XML document.");
            return false;
        }
        xml_tools::AddAttribute(*document, root, "version", "2");
        if (!inControllers)
        {
            xml_tools::Node* defaults = xml_tools::AddElement(*document, "defaultmidiconfig", root);
            xml_tools::AddAttribute(*document, defaults, "deprecated", "1");
            xml_tools::AddAttribute(*document, defaults, "name", mDefaultConfigKey.name);
            xml_tools::AddAttribute(*document, defaults, "factory", mDefaultConfigKey.factory ? "1" : "0");
            // A model without a default gets no element. When the file is read, a model without an
            // element keeps the value it has in memory.
            for (int32_t model = 0; model < kMidiControllerModelCount; ++model)
            {
                if (mControllerDefaultConfigNames[size_t(model)].empty())
                    continue;
                xml_tools::Node* node = xml_tools::AddElement(*document, "defaultconfigcontrollers", root);
                xml_tools::AddAttribute(*document, node, "midicontrollername", GetMidiControllerModelName(model));
                xml_tools::AddAttribute(*document, node, "config", mControllerDefaultConfigNames[size_t(model)]);
            }
            // Factory configurations stay out of the user's file; they come from the factory file
            // at each start.
            for (const MidiAssignmentConfig& config : mConfigs)
                if (!config.factory)
                    WriteMidiConfigToXml(*document, root, config, false);
        }
        else
            for (const MidiAssignmentConfig& config : mFallbackConfigs)
                WriteMidiConfigToXml(*document, root, config, true);
        // The file is touched only once the document is complete, so an exception while building
        // it leaves the earlier file in place.
        if (!WriteDocument(inPath, document))
        {
            MIDI_FILE_ERROR("midi", "SaveMIDIConfigs", " Failed to save midi config pref on file ", inPath);
            return false;
        }
        return true;
    }
    catch (const std::exception& error)
    {
        MIDI_FILE_ERROR("description", "SaveMIDIConfigs", "[XML] Error on write midi config file ", inPath, " : ",
                        error.what());
        return false;
    }
}

// The results are kept in two variables so that a failure of the first save does not skip the
// second, as joining the calls with && would.
bool MidiConfigManager::SaveAllMIDIConfigs()
{
    const bool configs = SaveMIDIConfigs(GetPluginPrefMidiPath(), false);
    const bool controllers = SaveMIDIConfigs(GetControllersPrefMidiPath(), true);
    return configs && controllers;
}

// The configuration is taken by value because the load below can overwrite the list entry or the
// working copy that a caller's reference would point to. The result tells whether a configuration
// of that key was there before, not whether the file was written; a failed write is only logged.
bool MidiConfigManager::SaveMidiConfigToFile(MidiAssignmentConfig inConfig, const std::string& inPath,
                                             bool inToFallbackList)
{
    // Reading first brings the configurations in the file into the list, so that rewriting it
    // below does not lose them. The result is ignored, as a file that does not exist yet has
    // nothing to add.
    LoadMIDIConfigs(inPath, inConfig.factory);
    const MidiConfigKey key{inConfig.GetName(), inConfig.factory};
    // This has to be asked after the load, which may bring the key in, and before the store, which
    // would make it true in every case.
    const bool had = HasMidiConfig(key);
    StoreMidiConfig(key, inConfig, inToFallbackList);
    SetCurrentMidiConfigName(key);
    StoreCurrentConfig(false);
    SaveMIDIConfigs(inPath, false);
    return had;
}

// The result has two meanings: for the user's file it is that of SaveMidiConfigToFile, whether the
// key existed; for the resources it is whether the file was written and could be read back.
bool MidiConfigManager::SaveMidiConfig(const MidiAssignmentConfig& inConfig, bool inToResources)
{
    if (!inToResources)
        return SaveMidiConfigToFile(inConfig, GetPluginPrefMidiPath(), false);
    // The factory file keeps every element it holds: only the configuration of that name is
    // replaced, and only a factory layout's name can be read back from it.
    const std::string path = GetFactoryPluginPrefMidiPath();
    const std::string name = inConfig.GetName();
    // The name is checked before the file is opened, because a single foreign name in it would
    // make later reads of the factory file stop and return false.
    if (!IsFactoryLayoutName(name))
    {
        MIDI_FILE_ERROR("midi", "SaveMidiConfig", "The factory midi config ", name,
                        " is not recognized as one of the expected layout");
        return false;
    }
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        // The kept elements still refer to the text they were parsed from, so buffer must live
        // until the document is written.
        std::string buffer;
        xml_tools::Node* root = xml_tools::LoadRootNode(path, document, buffer, false);
        if (root == nullptr)
        {
            document = std::make_unique<xml_tools::Document>();
            root = xml_tools::CreateDocument(document);
        }
        for (xml_tools::Node* node = root->first_node("midiconfig"); node != nullptr;)
        {
            // The next element is fetched before the removal, since a removed node has lost the
            // parent that next_sibling relies on.
            xml_tools::Node* next = node->next_sibling("midiconfig");
            const xml_tools::Attribute* nodeName = node->first_attribute("name");
            const std::string text = nodeName != nullptr ? std::string(nodeName->value(), nodeName->value_size()) : "";
            // Reading turns "Default" into "Generic", so saving "Generic" must remove an element
            // of either name. With name="Default" left beside the new name="Generic", both would
            // be read under one key and the later would hide the other.
            if (text == name || (name == kGenericConfigKey.name && text == "Default"))
                root->remove_node(node);
            node = next;
        }
        MidiAssignmentConfig copy = inConfig;
        copy.factory = true;
        WriteMidiConfigToXml(*document, root, copy, false);
        if (!WriteDocument(path, document))
        {
            MIDI_FILE_ERROR("midi", "SaveMidiConfig", " Failed to save midi config pref on file ", path);
            return false;
        }
    }
    catch (const std::exception& error)
    {
        MIDI_FILE_ERROR("description", "SaveMidiConfig", "[XML] Error on write midi config file ", path, " : ",
                        error.what());
        return false;
    }
    // Reading the file again brings the in-memory list in line with it. This also fails when
    // another element in the file has an unexpected name.
    return LoadMIDIConfigs(path, true);
}

// The export takes the working copy, including edits not yet filed in the list. Name and factory
// flag are changed on a copy, so the current configuration keeps both, and the file holds a user
// configuration.
bool MidiConfigManager::ExportCurrentMIDIConfigOnFile(const std::string& inPath, const std::string& inName)
{
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        xml_tools::Node* root = xml_tools::CreateDocument(document);
        if (root == nullptr)
        {
            MIDI_FILE_ERROR("midi", "ExportCurrentMIDIConfigOnFile", " Error on opening XML document.");
            return false;
        }
        MidiAssignmentConfig copy = GetCurrentMidiConfig(false);
        copy.SetName(inName);
        copy.factory = false;
        WriteMidiConfigToXml(*document, root, copy, false);
        if (!WriteDocument(inPath, document))
        {
            MIDI_FILE_ERROR("midi", "ExportCurrentMIDIConfigOnFile", " Failed to save midi config pref on file ",
                            inPath);
            return false;
        }
        return true;
    }
    catch (const std::exception& error)
    {
        MIDI_FILE_ERROR("description", "ExportCurrentMIDIConfigOnFile", "[XML] Error on write midi config file ",
                        inPath, " : ", error.what());
        return false;
    }
}

// Adds the file's configurations to the main list as user configurations, without selecting them
// or saving the list. outName receives the stored name if there was exactly one, is emptied for
// several, and stays as passed in if there was none, which still returns true.
bool MidiConfigManager::ImportMIDIConfigFromFile(const std::string& inPath, std::string& outName)
{
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const xml_tools::Node* root = xml_tools::LoadRootNode(inPath, document, buffer, false);
        if (root == nullptr)
        {
            MIDI_FILE_ERROR("midi", "ImportMIDIConfigFromFile",
                            " Error on opening XML file : filename_plug_prefmidi = ", inPath);
            return false;
        }
        ConfigList read;
        GetMidiConfigsFromXmlDocument(read, root->first_node(), MidiParamNameResolver());
        for (MidiAssignmentConfig& config : read)
        {
            std::string name = config.GetName();
            // Here the name is tested with the factory flag as it was read: if "Lead" and "Lead_1"
            // are taken, the result is "Lead_1_1". The size limit ends the loop for long names,
            // and the step below then finds a free one.
            while (HasMidiConfig({name, config.factory}) && name.size() <= 99)
                name += "_1";
            // Nor may it take the place of a user configuration of that name, however long.
            config.SetName(FreeUserConfigName(name));
            config.factory = false;
            // Storing inside the loop makes the name count as taken for the next configuration, so
            // two of the same name in one file end up under different names.
            MidiConfigKey key{config.GetName(), false};
            StoreMidiConfigInList(key, config, mConfigs);
            outName = key.name;
        }
        if (read.size() > 1)
            outName.clear();
        return true;
    }
    catch (const std::exception& error)
    {
        MIDI_FILE_ERROR("description", "ImportMIDIConfigFromFile", "[XML] Error on parse midi config file ", inPath,
                        " : ", error.what());
        return false;
    }
}

} // namespace Corvane::JuceCorvaneLib
