/*
 * Drives one reading of a parameter XML file. Load creates the instrument's descriptor table, runs
 * ReadContent inside a catch-all, drops the parsed XML, then checks the mandatory parameters.
 * ReadContent works in a fixed order: version and options, processors, constants, item lists,
 * mapping tables and finally parameters, so later stages can refer to what earlier ones stored.
 * mInfo carries the shared state between these stages: constants, named lists, included documents
 * and the stack of files being read. Broken rules inside a stage are thrown and become a failed
 * result in Load, while the results themselves stay in the descriptor table.
 */
#include "vodizivudo/src/Params/ContentLoader.h"

#include "basictools/PathUtils.h"
#include "vodizivudo/src/Params/ContentLoaderUtils.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ParamsLog.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Corvane::VodizivUdo
{
using namespace LoaderUtils;

namespace
{
// The duplicate-name check and the registration of a processor must not interleave with
// another reading's.
std::mutex& ProcessorRegistrationMutex()
{
    // A function-local static is constructed on first use, even when several threads arrive
    // together, and is then shared by all loaders in the process.
    static std::mutex sMutex;
    return sMutex;
}

// Gives one spelling per file, so that "a/../b.xml" and "b.xml" compare equal in the include stack
// and in the cache of included files. If the file system reports an error, the path is used as
// written instead of failing the reading.
std::string CanonicalPath(const std::string& inPath)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(inPath, error);
    return error ? inPath : canonical.string();
}
} // namespace

// The test is symmetric and counts equal names as overlapping, so callers need no separate
// duplicate check. For example "Osc" and "Osc1" overlap in either order, while "Osc1" and "Osc2"
// do not.
bool NamesOverlap(std::string_view inFirst, std::string_view inSecond)
{
    if (inFirst.empty() || inSecond.empty())
        return true;
    return inFirst.find(inSecond) != std::string_view::npos || inSecond.find(inFirst) != std::string_view::npos;
}

ContentLoader::ContentLoader(uint32_t inInstrumentId, bool inIsMainInstrument,
                             std::vector<std::string> inMidiControllerNames)
    : mInstrumentId(inInstrumentId),
      mIsMainInstrument(inIsMainInstrument),
      mMidiControllerNames(std::move(inMidiControllerNames))
{
    mInfo.mLoader = this;
    // May be null until Load creates the table. A table that already exists for this instrument is
    // picked up here, so a loader whose Load is not run can still point at it.
    mDescriptors = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(inInstrumentId);
}

ContentLoader::~ContentLoader() = default;

std::string ContentLoader::TransformText(const std::string& inText)
{
    return inText;
}

// Hook for derived loaders, called once item lists and mapping tables are read and before the
// first parameter is.
void ContentLoader::OnTablesParsed(SPredefinedInfo&) {}

// Hook for derived loaders. It runs before item lists, mapping tables and parameters are read, so
// changes made to the numeric constants here are in place for all of them.
void ContentLoader::OnConstantsParsed(NumericConstants&) {}

int32_t ContentLoader::DetectHostType() const
{
    return 0;
}

ParameterDescriptors& ContentLoader::GetParameterDescriptors() const
{
    return InstrumentParamDescArray::GetInstance()->GetDescriptors(mInstrumentId);
}

// Turns every outcome into a result code: exceptions from ReadContent are logged and do not leave
// this method. On failure the table created below is not removed, so it may be empty or partly
// filled.
int ContentLoader::Load(const std::string& inHostText)
{
    mHostText = inHostText;
    mInfo.mCurrentFilePath = path;
    // Both separators are accepted: "presets/synth.xml" and "presets\synth.xml" each give
    // "synth.xml". The short name only serves the timing label.
    const size_t separator = path.find_last_of("/\\");
    mFileName = separator == std::string::npos ? path : path.substr(separator + 1);
    const auto start = std::chrono::steady_clock::now();
    // The destructor does the logging, so the elapsed time is written on every return path,
    // including the early failures.
    struct TimingLog
    {
        std::chrono::steady_clock::time_point mStart;
        std::string mLabel;
        ~TimingLog()
        {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart);
            PARAMS_LOG("timing", 1, mLabel, " : ", elapsed.count(), " ms");
        }
    } timing{start, "Read Parameter XML " + mFileName};

    // Comes before the empty-path test, so the instrument gets a table even when there is no file
    // to read.
    mDescriptors = &InstrumentParamDescArray::GetInstance()->CreateDescriptors(mInstrumentId);
    if (path.empty())
    {
        PARAMS_LOG("description", 2, "[XML] File not initialized, unlock and exit.");
        return kFailed;
    }
    PARAMS_LOG("description", 2, "Parsing processor contents file ", path);

    int result = kLoaded;
    try
    {
        ReadContent();
    }
    catch (const std::exception& error)
    {
        PARAMS_LOG("description", 4, "[XML] Error on parse file ", path, " : ", error.what());
        result = kFailed;
    }
    catch (...)
    {
        PARAMS_LOG("description", 4, "[XML] Error on parse file ", path);
        result = kFailed;
    }
    // The node pointer goes first, then the document, then the text its nodes point into. Included
    // documents are released as well, so no XmlNode obtained during the reading may be kept past
    // this point. Constants and item list names in mInfo are not cleared here.
    mRoot = nullptr;
    mDocument.reset();
    mBuffer.clear();
    mInfo.mIncludedFiles.clear();
    mInfo.mIncludeStack.clear();
    if (result != kLoaded)
        return result;

    // Runs after the XML is gone, so the check can only rely on what the reading stored, not on
    // nodes.
    PARAMS_LOG("description", 1, "[XML] Check Internal Params Mandatory.");
    if (!CheckCorvaneMandatoryParameterDescriptors())
    {
        PARAMS_LOG("description", 2, "[XML] CheckCorvaneMandatoryParameterDescriptors failed, exit.", path);
        return kFailed;
    }
    return kLoaded;
}

void ContentLoader::ReadContent()
{
    mDocument = std::make_unique<xml_tools::Document>();
    // Root stays null both when the document can't be loaded and when it has no "rootnode"
    // element, so the single required-node check below covers both cases.
    const XmlNode* root = nullptr;
    if (xml_tools::LoadDocument(path, mDocument, mBuffer, false))
        root = mDocument->first_node("rootnode");
    xml_tools::CheckRequiredNode(root, __FILE__, __LINE__, "rootnode", "");
    mRoot = root;
    // The main file is the outermost entry, so an included file that names it again is refused as
    // a cycle.
    mInfo.mIncludeStack.assign(1, CanonicalPath(path));

    int32_t major = 0, minor = 0, bugfix = 0;
    xml_tools::GetVersionAttribute(root, major, minor, bugfix);
    // Each version part is limited before it is narrowed to uint8_t below. Without a limit, 256
    // would be stored as 0.
    if (major > 127)
        throw CException("Version major should be inferior to 127", "ReadContent", __LINE__);
    if (minor > 127)
        throw CException("Version minor should be inferior to 127", "ReadContent", __LINE__);
    if (bugfix > 127)
        throw CException("Version bugfix should be inferior to 127", "ReadContent", __LINE__);
    mDescriptors->SetVersion(static_cast<uint8_t>(major), static_cast<uint8_t>(minor), static_cast<uint8_t>(bugfix));

    const XmlAttribute* generated = Find(*root, "instrument_version_generated");
    mDescriptors->SetGeneratedVersion(generated != nullptr ? ValueString(*generated) : std::string());

    // An absent option leaves the member at its default from the class: true for orvisk_params,
    // false for allow-assignable-internal-param and true for midi-assignable-by-default.
    if (const XmlAttribute* option = Find(*root, "orvisk_params"))
        mOrviskParams = xml_tools::GetBoolAttribute(option, "rootnode");
    if (const XmlAttribute* option = Find(*root, "allow-assignable-internal-param"))
        mAllowAssignableInternalParam = xml_tools::GetBoolAttribute(option, "rootnode");
    if (const XmlAttribute* option = Find(*root, "midi-assignable-by-default"))
        mMidiAssignableByDefault = xml_tools::GetBoolAttribute(option, "rootnode");

    // Comparing first with last tells a single processor from several. A lone processor is main by
    // default; with two or more, none is unless its own is_main attribute says so.
    const XmlNode* first = FirstChild(*root, "processor");
    const XmlNode* last = first;
    for (const XmlNode* node = first; node != nullptr; node = NextSibling(*node, "processor"))
        last = node;
    // Other instruments skip the registration but still work out a main processor name below.
    if (mIsMainInstrument)
        for (const XmlNode* node = first; node != nullptr; node = NextSibling(*node, "processor"))
            ReadProcessorDescriptor(*node, first == last);
    // With exactly one processor the name comes straight from the XML, whatever its is_main says
    // and whether or not it was registered. With none or several, the process-wide registry is
    // asked, which is why registration has to come first. An empty answer is logged and the
    // reading continues.
    if (first != nullptr && first == last)
        mMainProcessorName = ValueString(LOADER_REQUIRE(*first, "instance"));
    else
    {
        mMainProcessorName = ProcessorDescriptors::GetInstance()->FindMain().mProcessorInstanceName;
        if (mMainProcessorName.empty())
            PARAMS_LOG("description", 4, "ProcessorDescriptors: main processor not found.");
    }

    mInfo.mNumericConstants.clear();
    // False means an unsupported element in this file's own constants block, which ends the whole
    // reading. The same result from an included file is ignored inside ParseConstants.
    if (!ParseConstants(*root, mInfo))
        LOADER_THROW("[Param XML] Couldn't parse constants node.");
    OnConstantsParsed(mInfo.mNumericConstants);
    // Must be set before the lists are read: ReadUnversionnedItemList creates its lists through
    // this pointer, and ReadMappingTables drops its tables when it is null.
    mInfo.mDescriptors = mDescriptors;
    ReadItemLists(*root, mInfo, true);
    ReadMappingTables(*root, mInfo);
    OnTablesParsed(mInfo);
    ReadParameters(*root);
}

// Registers one engine library under its instance name. A duplicate instance name throws and fails
// the reading, while a refused Add is only logged.
void ContentLoader::ReadProcessorDescriptor(const XmlNode& inNode, bool inIsMainDefault)
{
    const std::string instance = ValueString(LOADER_REQUIRE(inNode, "instance"));
    const std::string libName = ValueString(LOADER_REQUIRE(inNode, "libname"));
    const std::string libPath = ValueString(LOADER_REQUIRE(inNode, "libpath"));
    // The product targets .dylib bundles; the host here loads the .so built beside them.
#if defined(__APPLE__)
    const std::string fullName = libPath + "/" + "lib" + libName + ".dylib";
#else
    const std::string fullName = libPath + "/" + "lib" + libName + ".so";
#endif
    bool isMain = inIsMainDefault;
    if (const XmlAttribute* attribute = Find(inNode, "is_main"))
        isMain = xml_tools::GetBoolAttribute(attribute, "processor");

    ProcessorDescriptors* registry = ProcessorDescriptors::GetInstance();
    {
        std::lock_guard<std::mutex> lock(ProcessorRegistrationMutex());
        // The throw below leaves the scope through the lock guard, so the mutex is released for
        // other readings.
        if (registry->HasInstanceName(instance))
            LOADER_THROW("Duplicate processor name " + instance);
        if (!registry->Add(fullName, instance, isMain))
            PARAMS_LOG("description", 4, "processor descriptor could not be added",
                       ParamsLog::Value("instance_name", instance));
    }
    PARAMS_LOG("description", 1, "Processor : id=", instance, ", name=", fullName);
}

// Stores an already computed value. An existing constant is never overwritten: emplace then
// returns false in the second member, which ParseConstants reports as a duplicate.
std::pair<NumericConstants::iterator, bool> ContentLoader::EvaluateConstant(NumericConstants& ioConstants,
                                                                             const std::string& inName,
                                                                             double inValue)
{
    return ioConstants.emplace(inName, inValue);
}

// Reads the "constants" child of the node in document order, descending into included files where
// they appear. Having no such child is not an error. Returns false only for an unsupported
// element; other broken rules throw, and a throw from an included file also ends the reading of
// the including one.
bool ContentLoader::ParseConstants(const XmlNode& inNode, SPredefinedInfo& ioInfo)
{
    const XmlNode* constants = FirstChild(inNode, "constants");
    if (constants == nullptr)
        return true;
    for (const XmlNode* child = FirstChild(*constants); child != nullptr; child = NextSibling(*child))
    {
        const std::string_view element = Name(*child);
        if (element == "xmlfile")
        {
            std::string canonical;
            const XmlNode& included = LoadIncludedXmlFile(*child, ioInfo, canonical);
            // Declared after the file is loaded, because its filename is resolved against the
            // including file, and before the recursion, so that the state describes the included
            // file while its constants are read.
            IncludeScope scope(ioInfo, canonical);
            // A failure inside the included file is logged there; this file goes on.
            ParseConstants(included, ioInfo);
            continue;
        }
        const std::string name = ValueString(LOADER_REQUIRE(*child, "name"));
        // Applies to string constants too: "2nd" and "-gain" are refused, "gain2" passes. The
        // empty test comes first so that name[0] is a real character.
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            LOADER_THROW("Constants can't begin with a '-' or a number: " + name);
        const XmlAttribute* ignore = Find(*child, "ignore-if-exists");
        // Only the exact value "1" turns this on; "true" does not. The earlier definition then
        // wins, and the new value is neither required nor evaluated.
        const bool ignoreIfExists = ignore != nullptr && Value(*ignore) == "1";
        if (element == "double")
        {
            if (ignoreIfExists && ioInfo.mNumericConstants.find(name) != ioInfo.mNumericConstants.end())
                continue;
            const std::string value = ValueString(LOADER_REQUIRE(*child, "value"));
            // Only constants stored so far are visible. With A = 2 read first, B = "A*3" becomes
            // 6; B can't refer to a constant declared after it.
            const double number = ArithmeticExpression::Evaluate(value, ioInfo.mNumericConstants);
            // These characters are operators, brackets or spaces in a formula, so a name such as
            // "a-b" could not be told apart from a subtraction. String constants are not held to
            // this rule.
            if (name.find_first_of(" ()*/\\%+-<>=!&|") != std::string::npos)
                LOADER_THROW("Invalid arithmetic constant name \"" + name +
                             "\": contains reserved characters ( ()*/\\%+-<>=!&|)");
            if (!EvaluateConstant(ioInfo.mNumericConstants, name, number).second)
                LOADER_THROW("Arithmetic constant \"" + name + "\" already exists !");
        }
        else if (element == "string")
        {
            if (ignoreIfExists && ioInfo.mStringConstants.count(name) != 0)
                continue;
            // Earlier string constants are applied to the value before it is stored, so a constant
            // can be built from those above it but not from itself.
            const std::string value =
                ApplyStringConstants(Value(LOADER_REQUIRE(*child, "value")), ioInfo.mStringConstants);
            // Checks against every stored string constant, whatever file it came from. An
            // identical name overlaps too, so this is also the duplicate check.
            for (const auto& [existing, text] : ioInfo.mStringConstants)
                if (NamesOverlap(name, existing))
                    LOADER_THROW("Conflict in constant names (one is a substring of the other): " + name + " vs " +
                                 existing + " ");
            ioInfo.mStringConstants.emplace(name, value);
        }
        else
        {
            PARAMS_LOG("gui", 4, "[XML] Constants Node not supported in param xml: ", element, " title = ", name);
            // Stops at the first unsupported element: constants before it stay stored, those after
            // it in this block are not read.
            return false;
        }
    }
    return true;
}

void ContentLoader::ReadItemLists(const XmlNode& inNode, SPredefinedInfo& ioInfo, bool inClear)
{
    // Forgets the names only; the lists they point to are not deleted here. Passing false adds to
    // the names already known, and duplicates among them still throw.
    if (inClear && !ioInfo.mItemLists.empty())
        ioInfo.mItemLists.clear();
    for (const XmlNode* list = FirstChild(inNode, "item_list"); list != nullptr; list = NextSibling(*list, "item_list"))
    {
        const std::string name = ValueString(LOADER_REQUIRE(*list, "name"));
        if (ioInfo.mItemLists.find(name) != ioInfo.mItemLists.end())
            LOADER_THROW("Duplicated Item List name " + name);
        // The name is stored only after its content is read, so a list can refer to lists above it
        // but not to itself or to later ones.
        ItemList* items = ReadUnversionnedItemList(*list, ioInfo, name, false);
        ioInfo.mItemLists.emplace(name, items);
    }
}

// Handles three forms: a single nested item_list is a reference to a named list, a single child
// with a "from" attribute is a generated range, and anything else is read item by item.
// inProcessorValuesRequired only affects the last form. An empty element takes the last form as
// well, since the count is tested before the only child is touched.
ItemList* ContentLoader::ReadUnversionnedItemList(const XmlNode& inList, SPredefinedInfo& ioInfo,
                                                  std::string_view inListName, bool inProcessorValuesRequired)
{
    const XmlNode* only = FirstChild(inList);
    const size_t count = CountChildren(inList);
    if (count == 1 && Name(*only) == "item_list")
    {
        const std::string name = ValueString(LOADER_REQUIRE(*only, "name"));
        auto found = ioInfo.mItemLists.find(name);
        if (found == ioInfo.mItemLists.end())
            LOADER_THROW("Item List " + name + " not existing");
        // Returns the same pointer, not a copy, so a later change to the list shows under both
        // names.
        return found->second;
    }
    if (count == 1 && Find(*only, "from") != nullptr)
    {
        int32_t nextValue = 0;
        return GetPrecomputedFromToList(nullptr, *only, inListName, ioInfo, nextValue);
    }
    ItemList* list = ioInfo.mDescriptors->CreateItemList();
    // The child count is only a starting capacity. Texts and processor values are reserved alike.
    list->mTexts.reserve(std::max<size_t>(count, 1));
    list->mProcessorValues.reserve(std::max<size_t>(count, 1));
    int32_t nextValue = 0;
    ReadItemListContent(inList, *list, inListName, nextValue, inProcessorValuesRequired, ioInfo);
    return list;
}

void ContentLoader::ReadMappingTables(const XmlNode& inNode, SPredefinedInfo& ioInfo)
{
    for (const XmlNode* table = FirstChild(inNode, "mapping-table"); table != nullptr;
         table = NextSibling(*table, "mapping-table"))
    {
        const std::string name = ValueString(LOADER_REQUIRE(*table, "name"));
        const std::string text = ValueString(LOADER_REQUIRE(*table, "values"));
        std::vector<float> values;
        size_t position = 0;
        // Separators and the suffix 'f' are skipped one at a time, and strtof consumes each
        // number. With "0.5f, 1" it reads 0.5 and stops at position 3, then 'f', the comma and the
        // space are skipped, and 1 is read from position 6. Separators may be repeated or left at
        // the end, and an empty text gives an empty table.
        while (position < text.size())
        {
            const char c = text[position];
            if (c == ',' || c == ' ' || c == '\t' || c == 'f')
            {
                ++position;
                continue;
            }
            const char* begin = text.c_str() + position;
            char* end = nullptr;
            const float value = std::strtof(begin, &end);
            // When nothing is converted, end equals begin; without this throw the position would
            // not advance and the loop would not end.
            if (end == begin)
                LOADER_THROW("mapping-table '" + name + "': Can't convert value to float: " + text.substr(position));
            values.push_back(value);
            position = static_cast<size_t>(end - text.c_str());
        }
        if (ioInfo.mDescriptors != nullptr)
            ioInfo.mDescriptors->AddCustomMapping(name, std::make_unique<MappingTools::TablePotardMapping>(std::move(values)));
    }
}

// Returns the first child of the included document. The reference points into the cached entry in
// mIncludedFiles, so it is valid until Load clears that map.
const XmlNode& ContentLoader::LoadIncludedXmlFile(const XmlNode& inIncluding, SPredefinedInfo& ioInfo,
                                                  std::string& outCanonicalPath)
{
    const std::string fileName = ValueString(LOADER_REQUIRE(inIncluding, "filename"));
    const std::string folder = GetParentFolder(ioInfo.mCurrentFilePath);
    const std::string joined = folder.empty() ? fileName : folder + "/" + fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(joined, error))
        LOADER_THROW("xml file '" + joined + "' not found.");
    outCanonicalPath = CanonicalPath(joined);
    // Tested before the cache, because a file still being read is already cached and would
    // otherwise be handed out again without end. Files that include each other are caught the same
    // way, since every file on the stack is compared.
    if (std::find(ioInfo.mIncludeStack.begin(), ioInfo.mIncludeStack.end(), outCanonicalPath) !=
        ioInfo.mIncludeStack.end())
        LOADER_THROW("xml file '" + outCanonicalPath + "' includes itself.");

    // A file included again is not parsed a second time, but its constants are still read again by
    // the caller. Repeated names then throw unless they carry ignore-if-exists="1".
    auto found = ioInfo.mIncludedFiles.find(outCanonicalPath);
    if (found == ioInfo.mIncludedFiles.end())
    {
        // Built in place: the parsed nodes point into the entry's buffer, which must not move.
        auto [entry, inserted] = ioInfo.mIncludedFiles.try_emplace(outCanonicalPath);
        IncludedDocument& document = entry->second;
        document.mDocument = std::make_unique<xml_tools::Document>();
        bool loaded = false;
        // The entry exists before parsing starts, so both failure paths erase it. Otherwise a
        // later include would find it and take a half-built document for a parsed one.
        try
        {
            loaded = xml_tools::LoadDocument(outCanonicalPath, document.mDocument, document.mBuffer, false);
        }
        catch (...)
        {
            ioInfo.mIncludedFiles.erase(entry);
            throw;
        }
        if (!loaded)
        {
            ioInfo.mIncludedFiles.erase(entry);
            LOADER_THROW("Failed to parse xml file '" + joined + "'");
        }
        found = entry;
    }
    const XmlNode* root = FirstChild(*found->second.mDocument);
    if (root == nullptr)
        LOADER_THROW("xml file '" + joined + "' has no root node.");
    return *root;
}

} // namespace Corvane::VodizivUdo
