#pragma once
// Reads one instrument's parameter XML into its descriptor table and registers the engine
// processors the file names. Run through MultiThreadLoader::LoadOnce, so one path is read once
// per process; the descriptor tables it fills outlive the loader.
//
// Threads: Load runs on the thread that calls LoadOnce (the controller's initialisation).
// Readings of different paths may run at once: the shared registries guard their own writes.

#include "basictools/MultiThreadLoader.h"
#include "basictools/stlutils/StringUtils.h"
#include "basictools/xml_tools.h"
#include "vodizivudo/src/Params/NumericConstants.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <tsl/robin_map.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::VodizivUdo
{

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// Host flags of a "hidden" host parameter: hidden from the host's lists and read only, so never
// automated; it keeps its id among the automatable parameters.
constexpr int32_t kVstHidden = 16 | kVstReadOnly;

// True when either name is empty or one occurs inside the other.
bool NamesOverlap(std::string_view inFirst, std::string_view inSecond);

class ContentLoader : public MultiThreadLoader
{
public:
    // A parsed included file with the text it points into.
    struct IncludedDocument
    {
        xml_tools::DocumentPtr mDocument;
        std::string mBuffer;
    };

    // The parsing state shared by every step of one reading.
    struct SPredefinedInfo
    {
        tsl::robin_map<std::string, ItemList*, TransparentStringHash, std::equal_to<>> mItemLists;
        NumericConstants mNumericConstants;
        StringConstants mStringConstants;
        std::map<std::string, IncludedDocument> mIncludedFiles;   // canonical path -> document
        std::string mCurrentFilePath;
        // Canonical paths of the files being read, outermost first: a file that includes
        // itself, directly or not, is refused instead of read without end.
        std::vector<std::string> mIncludeStack;
        ContentLoader* mLoader = nullptr;
        ParameterDescriptors* mDescriptors = nullptr;
    };

    // What an enclosing block hands to its content.
    struct NamingContext
    {
        std::string mNamePrefix;
        std::string mDisplayPrefix;
        std::string mProcessorPrefix;
        bool mJoin = true;
        bool mNoProcessorPrefix = false;
        std::string mParentGroup;
        std::string mGroup;
    };

    class ParametersParsingHelper
    {
    public:
        ParametersParsingHelper(ParameterDescriptors* inDescriptors, bool inHostList, bool inMidiHelpers,
                                bool inAllowAssignableInternal, bool inMidiAssignableByDefault);
        virtual ~ParametersParsingHelper();
        // Called after a param was read, before it is inserted.
        virtual void OnParameterRead(ParamDescriptor& ioDescriptor, const XmlNode& inElement);

        void InsertParameter(ParamDescriptor&& inDescriptor);
        void InsertParameter(const ParamDescriptor& inDescriptor);

        ParameterDescriptors* mDescriptors;
        tsl::robin_map<const XmlNode*, int32_t> mParameterCounts;
        bool mHostList;
        bool mMidiHelpers;
        bool mAllAutomatableSoFar = true;
        bool mAllowAssignableInternal;
        bool mMidiAssignableByDefault;
        std::string mDefaultProcessorInstance;
        // The list's <reserved/> element, where the loader's own parameters go (none: after the
        // list), and whether they were added.
        const XmlNode* mLoaderPlace = nullptr;
        bool mLoaderParametersAdded = false;
    };

    ContentLoader(uint32_t inInstrumentId, bool inIsMainInstrument, std::vector<std::string> inMidiControllerNames);
    ~ContentLoader() override;

    // The task: 1 when the file was read and passed the checks, 2 when it failed.
    int Load(const std::string& inHostText) override;
    // Not used by the load sequence; answers its argument.
    virtual std::string TransformText(const std::string& inText);
    virtual void OnTablesParsed(SPredefinedInfo& ioInfo);
    virtual void OnConstantsParsed(NumericConstants& ioConstants);
    virtual ParamMapping CreateMappingFromName(const std::string& inName, SPredefinedInfo& ioInfo);
    virtual std::unique_ptr<ParametersParsingHelper> CreateParametersParsingHelper(
        ParameterDescriptors* inDescriptors, bool inHostList, bool inMidiHelpers, bool inAllowAssignableInternal,
        bool inMidiAssignableByDefault);
    // The host the plug-in runs in (the controller's host detection); 38 is "Studio One".
    virtual int32_t DetectHostType() const;

    // Throws std::out_of_range when the instrument has no table.
    ParameterDescriptors& GetParameterDescriptors() const;
    void ReadProcessorDescriptor(const XmlNode& inNode, bool inIsMainDefault);

    // --- Readers of the parameter XML (each throws CException on the first broken rule) ---
    bool ParseConstants(const XmlNode& inNode, SPredefinedInfo& ioInfo);
    static std::pair<NumericConstants::iterator, bool> EvaluateConstant(NumericConstants& ioConstants,
                                                                         const std::string& inName, double inValue);
    void ReadItemLists(const XmlNode& inNode, SPredefinedInfo& ioInfo, bool inClear);
    ItemList* ReadUnversionnedItemList(const XmlNode& inList, SPredefinedInfo& ioInfo, std::string_view inListName,
                                       bool inProcessorValuesRequired);
    void ReadItemListContent(const XmlNode& inElement, ItemList& ioList, std::string_view inListName,
                             int32_t& ioNextValue, bool inStrict, SPredefinedInfo& ioInfo);
    static void AppendItemList(ItemList& ioTarget, const ItemList& inSource);
    ItemList* GetPrecomputedFromToList(ItemList* inTarget, const XmlNode& inItem, std::string_view inListName,
                                       SPredefinedInfo& ioInfo, int32_t& ioNextValue);
    void ReadMappingTables(const XmlNode& inNode, SPredefinedInfo& ioInfo);
    // Resolves "filename" against the current file's folder; parses each file once per reading.
    const XmlNode& LoadIncludedXmlFile(const XmlNode& inIncluding, SPredefinedInfo& ioInfo,
                                       std::string& outCanonicalPath);

    void ReadParameters(const XmlNode& inRoot);
    int32_t CountParameters(const XmlNode& inNode, ParametersParsingHelper& ioHelper, SPredefinedInfo& ioInfo);
    void ReadAndInsertParamsTags(const XmlNode& inList, SPredefinedInfo& ioInfo, ParametersParsingHelper& ioHelper,
                                 const NamingContext& inContext);
    ParamDescriptor ReadParam(const XmlNode& inElement, SPredefinedInfo& ioInfo, bool inHostParameter,
                              const NamingContext& inContext, const std::string& inDefaultProcessorInstance,
                              bool inAllowAssignableInternal, bool inMidiAssignableByDefault);
    static std::string ReplaceBlockIndexes(std::string_view inTemplate, std::string_view inFullName, int32_t inOffset);

    // Mapping attributes of an element: "mapping", "mapping-min", "mapping-max",
    // "mapping-precision", "mapping-precision-finetune", "mapping-flipped", "mapping-table".
    struct MappingAttributes
    {
        std::string_view mTagName;
        const XmlAttribute* mMapping = nullptr;
        const XmlAttribute* mMin = nullptr;
        const XmlAttribute* mMax = nullptr;
        const XmlAttribute* mPrecision = nullptr;
        const XmlAttribute* mPrecisionFinetune = nullptr;
        const XmlAttribute* mFlipped = nullptr;
        const XmlAttribute* mTable = nullptr;
    };
    static void ReadMappingAttributes(std::optional<ParamMapping>& outMapping, const MappingAttributes& inAttributes,
                                      const std::string& inContext, SPredefinedInfo& ioInfo);
    static void ReadAttributes(std::optional<ParamMapping>& outMapping, const XmlNode& inElement,
                               const std::string& inContext, SPredefinedInfo& ioInfo);

    void BuildProgramChangeDescriptor(ParamDescriptor& outDescriptor, ParametersParsingHelper& ioHelper,
                                      int32_t inChannel);

    bool GetOrviskParams() const { return mOrviskParams; }
    bool GetAllowAssignableInternalParam() const { return mAllowAssignableInternalParam; }
    bool GetMidiAssignableByDefault() const { return mMidiAssignableByDefault; }
    const std::string& GetMainProcessorName() const { return mMainProcessorName; }
    SPredefinedInfo& GetPredefinedInfo() { return mInfo; }

private:
    void ReadContent();
    void ReadBlock(const XmlNode& inBlock, SPredefinedInfo& ioInfo, ParametersParsingHelper& ioHelper,
                   const NamingContext& inContext);
    void AddReservedVstParameters(ParametersParsingHelper& ioHelper);
    void AddAutomaticInternalParameters(ParametersParsingHelper& ioHelper);
    // The reserved host parameters or the automatic internal ones, once, where the helper's list
    // is: at its <reserved/> element or after it.
    void AddLoaderParameters(ParametersParsingHelper& ioHelper);
    struct MainProcessor
    {
        int32_t mId = -1;
        std::string mName;
    };
    MainProcessor FindMainProcessor() const;
    bool CheckCorvaneMandatoryParameterDescriptors();

    uint32_t mInstrumentId;
    bool mIsMainInstrument;
    std::vector<std::string> mMidiControllerNames;
    SPredefinedInfo mInfo;
    ParameterDescriptors* mDescriptors = nullptr;
    const XmlNode* mRoot = nullptr;
    xml_tools::DocumentPtr mDocument;
    std::string mBuffer;
    std::string mHostText;
    std::string mMainProcessorName;
    std::string mFileName;
    bool mOrviskParams = true;
    bool mAllowAssignableInternalParam = false;
    bool mMidiAssignableByDefault = true;
};

} // namespace Corvane::VodizivUdo
