// Reading single "param" elements: names, routing, value kinds, mapping, flags and every
// rule between attributes.

#include "ParamsTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// One row of a table test: a document given in pieces, and either the error it must produce or a
// check on what was loaded.
struct Case
{
    // Put into the trace of a failing row, so that the row can be found in the test output.
    std::string mName;
    std::string mVst;        // content of the vst node
    std::string mInternal;   // content of the internal node
    std::string mError;      // expected error text; empty when the document loads
    // Called only when the document loads; it may be null, as it is in the rows that expect an
    // error.
    std::function<void(const LoadResult&)> mCheck;
    // Content placed at the root, such as shared item lists or constants. It comes last and has a
    // default, so rows that need none can leave it out.
    std::string mRoot = "";
};

// Loads each row in a scratch folder of its own. Code 2 means the document was refused and code 1
// that it was loaded; a row with an error text expects the first, a row without one the second.
void RunCases(const std::vector<Case>& inCases)
{
    LogCapture log;
    for (const Case& c : inCases)
    {
        SCOPED_TRACE(c.mName);
        ScratchFolder folder;
        const LoadResult result = LoadMain(folder, c.mVst, c.mInternal, c.mRoot);
        if (!c.mError.empty())
        {
            EXPECT_EQ(result.mCode, 2);
            // The path is part of the expected text, so the message must name this row's document.
            // Contains looks for a part of the log, so an expected error may be just the beginning
            // of the real one.
            EXPECT_TRUE(log.Contains("[XML] Error on parse file " + result.mPath + " : " + c.mError)) << log.All();
        }
        else
        {
            // A failed ASSERT leaves the whole function, so the rows after this one are not run.
            // The EXPECT checks above let the loop go on.
            ASSERT_EQ(result.mCode, 1) << log.All();
            if (c.mCheck)
                c.mCheck(result);
        }
        // Without this, an error logged by one row could satisfy a later row that expects the same
        // text.
        log.Clear();
    }
}

// Throws instead of using ASSERT, which works only in functions that return nothing. GoogleTest
// reports the exception as a failure of the running test, and the check never dereferences a null
// descriptor.
const ParamDescriptor& Get(const LoadResult& inResult, const std::string& inName)
{
    const ParamDescriptor* descriptor = inResult.Find(inName);
    if (descriptor == nullptr)
        throw std::runtime_error("missing " + inName);
    return *descriptor;
}

// Copies the raw content for comparison with a list of bytes. Pointers cannot become byte
// elements, so the braces pick the constructor that takes a range. A value of size 0 gives an
// empty vector.
std::vector<uint8_t> Bytes(const ParamValue& inValue)
{
    return {inValue.GetData(), inValue.GetData() + inValue.GetSize()};
}
} // namespace

// Fixes what a parameter gets when only its name is written, once as a host parameter and once as
// an internal one. Most other tests in these tables rely on these values as their starting point,
// so a changed default shows up here first.
TEST(ParamElement, DefaultsOfAPlainParameter)
{
    RunCases({{"plain", "<param name=\"P\"/>", "<param name=\"I\"/>", "", [](const LoadResult& r) {
              const ParamDescriptor& p = Get(r, "P");
              EXPECT_EQ(p.mFlags, 0x10003u);
              EXPECT_EQ(p.mVstFlags, 1);
              EXPECT_TRUE(p.mDefaultValue == 0.5f);
              // The reset value follows the default value when neither is written.
              EXPECT_FLOAT_EQ(p.mResetValNorm, 0.5f);
              // The display name falls back to the parameter name.
              EXPECT_EQ(p.mDisplayName, "P");
              EXPECT_EQ(p.mMapping.kind, Corvane::MappingTools::MappingKind::Linear);
              EXPECT_EQ(p.mMapping.precision, -1);
              EXPECT_EQ(p.mSingleId, -1);
              EXPECT_EQ(p.mEngineParamIndex, ~0u);
              EXPECT_EQ(p.mTransmission, kToProcessor);
              // Without a processor_instance attribute the parameter gets the same processor as
              // VST3_CtrlAllNotesOff, a parameter this row does not declare itself.
              EXPECT_EQ(p.mProcessorIndex, r.mTable->GetDescriptor(r.IndexOf("VST3_CtrlAllNotesOff")).mProcessorIndex);
              const ParamDescriptor& i = Get(r, "I");
              // Internal parameters carry no host flags and are not MIDI-assignable by default.
              EXPECT_EQ(i.mVstFlags, 0);
              EXPECT_FALSE(i.HasFlag(kFlagMidiAssignable));
          }}});
}

// Covers the texts of a parameter and where it is sent. The routing attributes are checked against
// each other, and for several of them being present is what counts: preprocessor written as 0
// still conflicts with transmittedtoprocessor 0, and send_to_prepro_during_transition written as 0
// still needs a pre-processor to send to.
TEST(ParamElement, NamesGroupsAndRouting)
{
    // In the singleid row the expected text comes from the exception the standard library throws
    // for a text that is no number, not from a message of the loader. A repeated parameter name is
    // refused, while a repeated attribute inside one element simply overrides the earlier one.
    RunCases({
        {"texts",
         "<param name=\"Cut\" display_name=\"Cutoff\" short_display_name=\"Cf\" group_name=\"G\" "
         "parent_group_name=\"PG\" text_desc=\"Filter cutoff\" unit=\"Hz\" midiprefixname=\"F\" rpnscalefactor=\"2\"/>",
         "", "",
         [](const LoadResult& r) {
             const ParamDescriptor& p = Get(r, "Cut");
             EXPECT_EQ(p.mDisplayName, "Cutoff");
             EXPECT_EQ(p.mShortDisplayName, "Cf");
             EXPECT_EQ(p.mGroupName, "G");
             EXPECT_EQ(p.mParentGroupName, "PG");
             EXPECT_EQ(p.mTextDesc, "Filter cutoff");
             EXPECT_EQ(p.mUnit, "Hz");
             EXPECT_EQ(p.mMidiPrefixName, "F");
             EXPECT_FLOAT_EQ(p.mRpnScaleFactor, 2.0f);
         }},
        {"noUnit and a zero scale factor", "<param name=\"U\" unit=\"noUnit\" rpnscalefactor=\"0\"/>", "", "",
         [](const LoadResult& r) {
             // The word noUnit is a marker for having no unit and is stored as an empty text.
             EXPECT_EQ(Get(r, "U").mUnit, "");
             // A scale factor of 0 is replaced by 1, the neutral factor.
             EXPECT_FLOAT_EQ(Get(r, "U").mRpnScaleFactor, 1.0f);
         }},
        {"unknown attributes are ignored, repeated ones count last",
         "<param name=\"A\" colour=\"red\" sendatendloading=\"x\" is_file_indexer=\"y\" indexer_max_paths_count=\"z\" "
         "unit=\"a\" unit=\"b\"/>",
         "", "", [](const LoadResult& r) { EXPECT_EQ(Get(r, "A").mUnit, "b"); }},
        {"engine name", "<param name=\"A\" processor_paramname=\"EngineA\"/>", "", "",
         [](const LoadResult& r) { EXPECT_EQ(Get(r, "A").mProcessorParamName, "EngineA"); }},
        {"not transmitted", "<param name=\"A\" processor_paramname=\"E\" transmittedtoprocessor=\"0\"/>", "", "",
         [](const LoadResult& r) {
             // Switching the transmission off also drops the engine name: the E given in
             // processor_paramname is gone.
             EXPECT_EQ(Get(r, "A").mTransmission, kNotTransmitted);
             EXPECT_EQ(Get(r, "A").mProcessorParamName, "");
         }},
        {"shared", "<param name=\"A\" shared_by_pre_and_processor=\"1\" send_to_prepro_during_transition=\"0\"/>", "", "",
         [](const LoadResult& r) {
             // Sharing gives the third routing value, which sends to both sides. It cannot be
             // combined with preprocessor, as a row below shows.
             EXPECT_EQ(Get(r, "A").mTransmission, kToBoth);
             // The attribute was written with the value 0 and the flag is set all the same,
             // because its presence decides.
             EXPECT_TRUE(Get(r, "A").mSendToPreproDuringTransition);
         }},
        {"pre-processor", "<param name=\"A\" preprocessor=\"true\" trigger_transition=\"\" updatepresetchangefromengine=\"1\"/>",
         "", "",
         [](const LoadResult& r) {
             EXPECT_EQ(Get(r, "A").mTransmission, kToPreProcessor);
             // Here too presence is enough: the attribute has an empty value.
             EXPECT_TRUE(Get(r, "A").mTriggerTransition);
             EXPECT_TRUE(Get(r, "A").mUpdatePresetChangeFromEngine);
         }},
        {"missing name", "<param unit=\"x\"/>", "", "Attribute (name) required not defined", nullptr},
        {"unknown processor", "<param name=\"A\" processor_instance=\"Nobody\"/>", "", "Processor name not defined Nobody",
         nullptr},
        {"preprocessor not transmitted", "<param name=\"A\" transmittedtoprocessor=\"0\" preprocessor=\"0\"/>", "",
         "A: `preprocessor` param MUST have transmittedtoprocessor=\"1\"", nullptr},
        {"shared not transmitted", "<param name=\"A\" transmittedtoprocessor=\"0\" shared_by_pre_and_processor=\"1\"/>", "",
         "A: `shared_by_pre_and_processor` param MUST have transmittedtoprocessor=\"1\"", nullptr},
        {"pre and shared", "<param name=\"A\" preprocessor=\"1\" shared_by_pre_and_processor=\"1\"/>", "",
         "A: `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive", nullptr},
        {"transition without pre-processor", "<param name=\"A\" send_to_prepro_during_transition=\"0\"/>", "",
         "A: `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` or "
         "`shared_by_pre_and_processor=\"1\"`",
         nullptr},
        {"trigger not transmitted", "<param name=\"A\" transmittedtoprocessor=\"0\" trigger_transition=\"1\"/>", "",
         "A: `trigger_transition=\"1\"` requires to be sent to processor or preprocessor", nullptr},
        {"bad boolean", "<param name=\"A\" resetable=\"yes\"/>", "",
         "Invalid argument for attribute resetable in node A: required one of 0, false, 1, true instead of : yes", nullptr},
        {"duplicate name", "<param name=\"A\"/><param name=\"A\"/>", "", "A: duplicate parameter name.", nullptr},
        {"singleid", "<param name=\"A\" singleid=\"x\"/>", "", "stoi", nullptr},
    });
}

// A parameter with items takes its normalised default from the item's position: index divided by
// the number of items minus one. With a single item that divisor would be 0, and the default is 0.
// Indices start at 0, so default_item 3 is out of range for three items.
TEST(ParamElement, DiscreteParameters)
{
    // Items are either written inside the parameter or taken from named lists in the root part,
    // one list per version. The two ways cannot be mixed in one parameter, and versions must rise:
    // 1.9.9 after 2.0.0 is refused.
    RunCases({
        {"default item", "<param name=\"D\" default_item=\"2\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></param>",
         "", "",
         [](const LoadResult& r) {
             const ParamDescriptor& d = Get(r, "D");
             EXPECT_TRUE(d.mHasItems);
             // Item 2 of three items lies at 2 / (3 - 1) = 1.
             EXPECT_TRUE(d.mDefaultValue == 1.0f);
             EXPECT_FLOAT_EQ(d.mResetValNorm, 1.0f);
             // Items that give no processor value of their own are numbered by position.
             EXPECT_EQ(d.mItemList->mProcessorValues, (std::vector<int32_t>{0, 1, 2}));
         }},
        {"one item", "<param name=\"D\" default_item=\"0\"><item text=\"a\"/></param>", "", "",
         [](const LoadResult& r) { EXPECT_TRUE(Get(r, "D").mDefaultValue == 0.0f); }},
        {"no default item", "<param name=\"D\"><item text=\"a\"/><item text=\"b\"/></param>", "", "",
         [](const LoadResult& r) {
             // Without default_item the first item is the default, but the reset value does not
             // follow it and stays at 0.5.
             EXPECT_TRUE(Get(r, "D").mDefaultValue == 0.0f);
             EXPECT_FLOAT_EQ(Get(r, "D").mResetValNorm, 0.5f);
         }},
        {"default item out of range",
         "<param name=\"D\" default_item=\"3\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/></param>", "",
         "D: default_item 3 invalid. Parameter has 3 discrete values.", nullptr},
        {"versioned lists",
         "<param name=\"V\"><item_list name=\"Old\" version=\"1.0.0\"/><item_list name=\"New\" version=\"1.2.0\"/></param>",
         "", "",
         [](const LoadResult& r) {
             const ParamDescriptor& v = Get(r, "V");
             ASSERT_EQ(v.mVersionedItems.size(), 2u);
             EXPECT_EQ(v.mVersionedItems[1].mMinor, 2);
             // The list in force is that of the last version: New has three texts, Old only two.
             EXPECT_EQ(v.mItemList->mTexts.size(), 3u);
             // The table lists the parameter once, however many versions it carries.
             EXPECT_EQ(r.mTable->GetVersionedList().size(), 1u);
         },
         "<item_list name=\"Old\"><item text=\"x\"/><item text=\"y\"/></item_list>"
         "<item_list name=\"New\"><item text=\"x\"/><item text=\"y\"/><item text=\"z\"/></item_list>"},
        {"versioned lists out of order",
         "<param name=\"V\"><item_list name=\"Old\" version=\"2.0.0\"/><item_list name=\"Old\" version=\"1.9.9\"/></param>",
         "", "Versionned item lists must be ordered by version number", nullptr,
         "<item_list name=\"Old\"><item text=\"x\"/></item_list>"},
        {"versioned and normal items",
         "<param name=\"V\"><item_list name=\"Old\" version=\"1.0.0\"/><item text=\"z\"/></param>", "",
         "V: can't have versionned item_list and normal items in the same param.", nullptr,
         "<item_list name=\"Old\"><item text=\"x\"/></item_list>"},
    });
}

// Data parameters hold a block of bytes instead of a float, and are accepted only in the internal
// list. The initial value is read as floats unless datainittype says otherwise. With "bytes" each
// byte is listed, with "byte" one value fills the block, and with "string" the text itself is the
// content.
TEST(ParamElement, DataParameters)
{
    // Sizes are evaluated as expressions, so 2*4 gives 8 bytes and 0-4 is refused as -4. Each byte
    // must lie between 0 and 255, and a list of bytes must match the size exactly: 1,,3 holds two
    // values, which fits a size of 2 but not one of 3.
    RunCases({
        {"float data", "", "<param name=\"F\" datasize=\"8\" datainitval=\"0.5\"/>", "",
         [](const LoadResult& r) {
             const ParamValue& value = Get(r, "F").mDefaultValue;
             // One initial value fills the whole block: 8 bytes hold two floats, both 0.5. That is
             // why a size such as 6, which is no multiple of 4, is refused when an initial float
             // is given.
             ASSERT_EQ(value.GetSize(), 8u);
             float floats[2];
             // Copied out because a byte buffer need not be aligned for floats and must not be
             // read through a float pointer.
             std::memcpy(floats, value.GetData(), 8);
             EXPECT_EQ(floats[0], 0.5f);
             EXPECT_EQ(floats[1], 0.5f);
         }},
        {"zeros", "", "<param name=\"Z\" datasize=\"2*4\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Bytes(Get(r, "Z").mDefaultValue), std::vector<uint8_t>(8, 0)); }},
        // Commas in a row give no empty part.
        {"bytes", "", "<param name=\"B\" datasize=\"2\" datainittype=\"bytes\" datainitval=\"1,,3\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Bytes(Get(r, "B").mDefaultValue), (std::vector<uint8_t>{1, 3})); }},
        {"byte", "", "<param name=\"B\" datasize=\"4\" datainittype=\"byte\" datainitval=\"255\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Bytes(Get(r, "B").mDefaultValue), std::vector<uint8_t>(4, 255)); }},
        {"string", "", "<param name=\"S\" datainittype=\"string\" datainitval=\"hello\" transmittedtoprocessor=\"0\" variablesize=\"1\"/>",
         "",
         [](const LoadResult& r) {
             const ParamDescriptor& s = Get(r, "S");
             // No datasize is written, so the text sets the size: 5 bytes, without a closing NUL.
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.mDefaultValue.GetData()), s.mDefaultValue.GetSize()), "hello");
             // A variable size is allowed here because the parameter is not transmitted; the same
             // attribute on a transmitted one is refused further down.
             EXPECT_TRUE(s.HasFlag(kFlagVariableSize));
             // Transmitted internal data go to the data group; this one is not transmitted.
             EXPECT_TRUE(r.mTable->GetInternalDataGroup().mState.empty());
         }},
        {"string without text", "", "<param name=\"S\" datainittype=\"string\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Get(r, "S").mDefaultValue.GetSize(), 0u); }},
        {"float size not a multiple of 4", "", "<param name=\"F\" datasize=\"6\" datainitval=\"1\"/>",
         "F: When using datainitval, the datasize should be a multiple of 4", nullptr},
        {"bytes count mismatch", "", "<param name=\"B\" datasize=\"2\" datainittype=\"bytes\" datainitval=\"1,2,3\"/>",
         "B: you need to provide as many values as there are bytes in the data. Expected `2` but found `3`", nullptr},
        {"bytes count with empty parts", "", "<param name=\"B\" datasize=\"3\" datainittype=\"bytes\" datainitval=\"1,,3\"/>",
         "B: you need to provide as many values as there are bytes in the data. Expected `3` but found `2`", nullptr},
        {"bytes out of range", "", "<param name=\"B\" datasize=\"1\" datainittype=\"bytes\" datainitval=\"300\"/>",
         "B: bytes datainitval must be between 0 and 255.", nullptr},
        {"byte out of range", "", "<param name=\"B\" datasize=\"1\" datainittype=\"byte\" datainitval=\"-1\"/>",
         "B: byte datainitval must be between 0 and 255.", nullptr},
        {"unknown type", "", "<param name=\"B\" datasize=\"1\" datainittype=\"word\" datainitval=\"1\"/>",
         "B: unknown value `word` for attribute `datainittype`", nullptr},
        {"data in the vst list", "<param name=\"B\" datasize=\"4\"/>", "", "Param Data not allowed in vst params B", nullptr},
        {"negative size", "", "<param name=\"N\" datasize=\"0-4\"/>", "N: datasize must not be negative: -4", nullptr},
        {"variable size transmitted", "", "<param name=\"V\" datasize=\"4\" variablesize=\"1\"/>",
         "V: variablesize param MUST have transmittedtoprocessor=\"0\"", nullptr},
        {"sample path", "", "<param name=\"S\" is_audio_sample_path=\"1\"/>", "",
         [](const LoadResult& r) {
             const ParamDescriptor& s = Get(r, "S");
             // A sample path gets a block of 260 bytes although the element gives no datasize.
             EXPECT_EQ(s.mDefaultValue.GetSize(), 260u);
             EXPECT_TRUE(s.HasFlag(kFlagAudioSamplePath));
             // A transmitted sample path is listed in both lists of the internal data group.
             EXPECT_EQ(r.mTable->GetInternalDataGroup().mState.size(), 1u);
             EXPECT_EQ(r.mTable->GetInternalDataGroup().mPreset.size(), 1u);
         }},
        {"sample path with a default path", "", "<param name=\"S\" is_audio_sample_path=\"1\" default_sample_path=\"a.wav\"/>",
         "S: default_sample_path must be on the audio_sample_object, not on the audio_sample_path.", nullptr},
        {"sample object transmitted", "", "<param name=\"S\" is_audio_sample_object=\"1\"/>",
         "S: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"", nullptr},
        {"sample object", "", "<param name=\"S\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\"/>", "",
         [](const LoadResult& r) {
             // Both bits of the mask must be set, hence the comparison with the mask itself and
             // not with 0.
             EXPECT_EQ(Get(r, "S").mFlags & 0x240u, 0x240u);
             // A sample object is a data value even though neither a size nor an initial value is
             // written.
             EXPECT_FALSE(Get(r, "S").mDefaultValue.IsFloat());
         }},
    });
}

// Roles tie a parameter to the mapping slots: as a target, as a slot that points to a target, as
// the amount of a slot, or as the name of a macro. A parameter cannot be both a slot and an
// amount.
TEST(ParamElement, MappingRoles)
{
    // The role attributes bring their demands with them even when written as 0: is_mapping_param 0
    // still needs mappable_param, and is_macro_name_param 0 is still refused on a parameter
    // without datasize.
    RunCases({
        {"mappable", "<param name=\"M\" mappable=\"1\" mapping_param=\"MapM\" nb_mapping=\"2+1\"/>", "", "",
         [](const LoadResult& r) {
             const ParamDescriptor& m = Get(r, "M");
             // The single attribute mappable gives two roles, so a test for one of them must mask
             // the value and not compare it whole.
             EXPECT_EQ(m.mMappingRoles, kRoleMappable | kRoleMapAssignable);
             // Counts and indices are evaluated as expressions: 2+1 gives 3, while 0-1 is refused
             // as negative.
             EXPECT_EQ(m.mNbMapping, 3u);
             // With the 40 automatic mapping slots.
             EXPECT_EQ(r.mTable->GetMappingRoleList().size(), 41u);
         }},
        {"mapping parameter", "", "<param name=\"Slot\" is_mapping_param=\"1\" mappable_param=\"X\" transmittedtoprocessor=\"0\"/>",
         "",
         [](const LoadResult& r) {
             const ParamDescriptor& s = Get(r, "Slot");
             EXPECT_EQ(s.mMappingRoles, kRoleMappingParam);
             EXPECT_EQ(s.mMappableParam, "X");
             // The initial content is four bytes of 0xFF, which reads as -1 in a signed 32-bit
             // integer, without any datainitval in the element.
             EXPECT_EQ(Bytes(s.mDefaultValue), std::vector<uint8_t>(4, 0xFF));
         }},
        {"amount", "", "<param name=\"A\" is_mapping_amount_param=\"1\" mappable_param=\"X\" mapping_index=\"1+1\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Get(r, "A").mMappingIndex, 2); }},
        {"macro name", "", "<param name=\"N\" datasize=\"16\" is_macro_name_param=\"1\" transmittedtoprocessor=\"0\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Get(r, "N").mMappingRoles, kRoleMacroName); }},
        {"negative mapping count", "<param name=\"M\" mappable=\"1\" mapping_param=\"X\" nb_mapping=\"0-1\"/>", "",
         "M: nb_mapping must not be negative: -1", nullptr},
        {"mappable without mapping_param", "<param name=\"M\" mappable=\"1\"/>", "",
         "Attribute (mapping_param) required not defined", nullptr},
        {"mapping parameter false still needs its target", "", "<param name=\"S\" is_mapping_param=\"0\"/>",
         "Attribute (mappable_param) required not defined", nullptr},
        {"mapping and amount", "",
         "<param name=\"S\" is_mapping_param=\"1\" is_mapping_amount_param=\"1\" mappable_param=\"X\" mapping_index=\"0\"/>",
         "Param S can't have is_mapping_param and is_mapping_amount_param at the same time.", nullptr},
        {"macro name on a float", "", "<param name=\"N\" is_macro_name_param=\"0\"/>",
         "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)", nullptr},
    });
}

// Covers the curve of a parameter, its range and precision, and the ways to give a default. A
// range without a mapping name is accepted and works as a linear one, but mapping-min without
// mapping-max is refused. Curves with a range of their own, such as Harmonic, need neither.
TEST(ParamElement, MappingAttributes)
{
    // Mapping names are case-sensitive: linear is known and Linear is not. The flipped row mirrors
    // the range, so position 0.2 on 0 to 10 shows 8 instead of 2. A parameter takes its mapping
    // either from attributes or from versioned children, never from both.
    RunCases({
        {"exponential", "<param name=\"E\" mapping=\"Exp(3)\" mapping-min=\"20\" mapping-max=\"2*10000\" mapping-precision=\"2\"/>",
         "", "",
         [](const LoadResult& r) {
             const ParamDescriptor& e = Get(r, "E");
             EXPECT_EQ(e.mMapping.kind, Corvane::MappingTools::MappingKind::Exponential);
             EXPECT_FLOAT_EQ(e.mMapping.mapping->GetParameter(), 3.0f);
             // The bounds are expressions too: 2*10000 gives 20000.
             EXPECT_FLOAT_EQ(e.mMapping.max, 20000.0f);
             EXPECT_EQ(e.mMapping.precision, 2);
             // The fine-tune precision takes the normal one when it is not written; a row below
             // shows that -1 does the same.
             EXPECT_EQ(e.mMapping.fineTunePrecision, 2);
         }},
        {"fine tune", "<param name=\"L\" mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"2\" mapping-precision-finetune=\"4\"/>",
         "", "", [](const LoadResult& r) { EXPECT_EQ(Get(r, "L").mMapping.fineTunePrecision, 4); }},
        {"fine tune -1", "<param name=\"L\" mapping-min=\"0\" mapping-max=\"1\" mapping-precision=\"2\" mapping-precision-finetune=\"-1\"/>",
         "", "", [](const LoadResult& r) { EXPECT_EQ(Get(r, "L").mMapping.fineTunePrecision, 2); }},
        {"self-ranged", "<param name=\"H\" mapping=\"Harmonic(4)\"/>", "", "",
         [](const LoadResult& r) { EXPECT_TRUE(Get(r, "H").mMapping.hasOwnRange); }},
        {"flipped", "<param name=\"F\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"10\" mapping-flipped=\"1\"/>", "", "",
         [](const LoadResult& r) { EXPECT_FLOAT_EQ(Get(r, "F").GetDisplayValue(0.2f), 8.0f); }},
        {"default in mapped units",
         "<param name=\"C\" mapping=\"linear\" mapping-min=\"20\" mapping-max=\"20000\" defaultvalmapped=\"1000\"/>", "", "",
         [](const LoadResult& r) {
             // A default in mapped units is turned back into a position: (1000 - 20) / (20000 -
             // 20), about 0.049. A value outside the range is clamped, so 900 on a range of 20 to
             // 200 gives 1.
             EXPECT_FLOAT_EQ(ParamValue::GetFloat(&Get(r, "C").mDefaultValue), 980.0f / 19980.0f);
             // The reset value follows the converted default, not the number in the document.
             EXPECT_FLOAT_EQ(Get(r, "C").mResetValNorm, 980.0f / 19980.0f);
         }},
        {"mapped default clamped", "<param name=\"C\" mapping-min=\"20\" mapping-max=\"200\" defaultvalmapped=\"900\"/>", "", "",
         [](const LoadResult& r) { EXPECT_TRUE(Get(r, "C").mDefaultValue == 1.0f); }},
        {"normalised defaults", "<param name=\"N\" defaultvalnorm=\"0.25\"/><param name=\"E\" defaultvalnormeval=\"1/8\" resetvalnorm=\"0.75\"/>",
         "", "",
         [](const LoadResult& r) {
             EXPECT_TRUE(Get(r, "N").mDefaultValue == 0.25f);
             // defaultvalnormeval takes an expression, here 1/8. Only one form of default may be
             // written, and two are refused even if both say 0.
             EXPECT_TRUE(Get(r, "E").mDefaultValue == 0.125f);
             // A written resetvalnorm overrides the rule that the reset value follows the default.
             EXPECT_FLOAT_EQ(Get(r, "E").mResetValNorm, 0.75f);
         }},
        {"versioned mappings",
         "<param name=\"V\"><mapping version=\"1.0.0\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"1\"/>"
         "<mapping version=\"2.0.0\" mapping=\"X(2)\" mapping-min=\"0\" mapping-max=\"5\"/></param>",
         "", "",
         [](const LoadResult& r) {
             const ParamDescriptor& v = Get(r, "V");
             // Versions of a mapping are kept in the same member as versions of an item list, and
             // they must rise in the same way.
             ASSERT_EQ(v.mVersionedItems.size(), 2u);
             // The last version is the one in force: the polynomial curve up to 5, not the linear
             // one up to 1.
             EXPECT_EQ(v.mMapping.kind, Corvane::MappingTools::MappingKind::Polynomial);
             EXPECT_FLOAT_EQ(v.mMapping.max, 5.0f);
         }},
        {"min without max", "<param name=\"M\" mapping=\"Exp(2)\" mapping-min=\"0\"/>", "",
         "M: Attribute (mapping-max) required not defined", nullptr},
        {"range without name", "<param name=\"M\" mapping-min=\"0\"/>", "", "M: Attribute (mapping-max) required not defined",
         nullptr},
        {"unknown mapping", "<param name=\"M\" mapping=\"Linear\" mapping-min=\"0\" mapping-max=\"1\"/>", "",
         "Potard Mapping not found Linear", nullptr},
        {"mapping child with attributes",
         "<param name=\"M\" mapping-min=\"0\" mapping-max=\"1\"><mapping version=\"1.0.0\" mapping=\"linear\"/></param>", "",
         "M: can't have <mapping> child node if the param already has mapping attributes", nullptr},
        {"mapping child without info", "<param name=\"M\"><mapping version=\"1.0.0\"/></param>", "",
         "M: missing mapping info in <mapping> child node.", nullptr},
        {"mapping child without version", "<param name=\"M\"><mapping mapping=\"Harmonic(2)\"/></param>", "",
         "M: Attribute (version) required not defined", nullptr},
        {"mapping children out of order",
         "<param name=\"M\"><mapping version=\"2.0.0\" mapping=\"Harmonic(2)\"/><mapping version=\"1.0.0\" "
         "mapping=\"Harmonic(2)\"/></param>",
         "", "Versionned mappings must be ordered by version number", nullptr},
        {"both normalised defaults", "<param name=\"D\" defaultvalnorm=\"0\" defaultvalnormeval=\"0\"/>", "",
         "Param D: can't have both defaultvalnorm and defaultvalnormeval.", nullptr},
        {"normalised and mapped defaults", "<param name=\"D\" defaultvalnorm=\"0\" defaultvalmapped=\"0\"/>", "",
         "Param D: can't have both defaultvalnorm and defaultvalmapped.", nullptr},
        {"bad flipped", "<param name=\"F\" mapping=\"Harmonic(2)\" mapping-flipped=\"no\"/>", "",
         "Invalid argument for attribute mapping-flipped in node param", nullptr},
    });
}

// Checks two sets of bits: mVstFlags, which the host sees, and mFlags, which steers saving,
// loading and history. Internal parameters may be read-only but refuse the other host attributes
// tried here and cannot be made MIDI-assignable.
TEST(ParamElement, HostAndBehaviourFlags)
{
    // Order matters in the first row: Auto and Bypass come before the read-only parameters,
    // because an automatable parameter may not follow a non-automatable one. Attributes that would
    // change nothing are refused as useless, such as vstnoflag, midicc or ismetervalue with the
    // value 0. bypass must be written as 1, and even true is turned down, while midicc accepts
    // yes.
    RunCases({
        {"host flags",
         "<param name=\"Auto\"/><param name=\"Bypass\" bypass=\"1\"/><param name=\"NoFlag\" vstnoflag=\"1\"/>"
         "<param name=\"CC\" midicc=\"yes\"/><param name=\"Meter\" ismetervalue=\"1\"/>"
         "<param name=\"Prog\" isprogramchange=\"true\"/><param name=\"RO\" automatable=\"0\"/>"
         "<param name=\"RO2\" automatable=\"0\" bypass=\"1\"/>",
         "", "",
         [](const LoadResult& r) {
             EXPECT_EQ(Get(r, "Bypass").mVstFlags, 0x10001);
             EXPECT_EQ(Get(r, "NoFlag").mVstFlags, 0);
             EXPECT_EQ(Get(r, "CC").mVstFlags, 0x400);
             EXPECT_EQ(Get(r, "Meter").mVstFlags, 0x802);
             // Of the low four bits only 0x8 is set; the 0x3 that a plain parameter has there is
             // gone.
             EXPECT_EQ(Get(r, "Meter").mFlags & 0xFu, 0x8u);
             EXPECT_EQ(Get(r, "Prog").mVstFlags, 0x8000);
             EXPECT_EQ(Get(r, "RO").mVstFlags, 2);
             // When automatable is 0 it wins over bypass: the result is the same as for RO, with
             // no bypass bit left.
             EXPECT_EQ(Get(r, "RO2").mVstFlags, 2);
         }},
        {"internal read-only", "", "<param name=\"I\" automatable=\"0\"/>", "",
         [](const LoadResult& r) { EXPECT_EQ(Get(r, "I").mVstFlags, 2); }},
        {"exclusive", "<param name=\"X\" bypass=\"1\" midicc=\"1\"/>", "",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.", nullptr},
        {"bypass true", "<param name=\"X\" bypass=\"true\"/>", "", "Useless parameters bypass", nullptr},
        {"vstnoflag 0", "<param name=\"X\" vstnoflag=\"0\"/>", "", "Useless parameters vstnoflag", nullptr},
        {"midicc 0", "<param name=\"X\" midicc=\"0\"/>", "", "Useless parameters IsMidiCCHelper", nullptr},
        {"meter 0", "<param name=\"X\" ismetervalue=\"0\"/>", "", "Useless parameters metervalue", nullptr},
        {"internal host flag", "", "<param name=\"I\" bypass=\"1\"/>", "Internal parameter I can't have vst flags.", nullptr},
        {"internal midi assignable", "", "<param name=\"I\" midiassignable=\"1\"/>",
         "An internal parameter cannot be midiassignable : I", nullptr},
        {"automatable after read-only", "<param name=\"A\" automatable=\"0\"/><param name=\"B\"/>", "",
         "Parameter B can't be automatable because the previous parameter  is non automatable.", nullptr},
        // A hidden host parameter is neither listed nor automated, and keeps its place among the
        // automatable ones.
        {"hidden", "<param name=\"A\"/><param name=\"H\" hidden=\"1\"/><param name=\"B\"/>", "", "",
         [](const LoadResult& r) {
             // Hiding sets its own bit together with the 0x2 that a read-only parameter gets.
             EXPECT_EQ(Get(r, "H").mVstFlags, 0x10 | 0x2);
             EXPECT_FALSE(Get(r, "H").IsAutomatable());
             EXPECT_TRUE(Get(r, "B").IsAutomatable());
             // B directly follows H and still loads as automatable, so a hidden parameter does not
             // end the run of automatable ones as a read-only one does.
             EXPECT_EQ(r.IndexOf("B"), r.IndexOf("H") + 1);
         }},
        {"hidden with another host flag", "<param name=\"X\" hidden=\"1\" bypass=\"1\"/>", "",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.", nullptr},
        {"internal hidden", "", "<param name=\"I\" hidden=\"1\"/>", "Internal parameter I can't have vst flags.", nullptr},
        {"behaviour",
         "<param name=\"Pref\" savedinpreffile=\"1\"/><param name=\"NSM\" notsetmodified=\"true\"/>"
         "<param name=\"Flags\" savedinstate=\"0\" savedinpreset=\"1\" ignoreonload=\"1\" resetonload=\"1\" "
         "hide-on-mono=\"1\" historyignorefromUI=\"1\" historyignorefromprocessor=\"1\" "
         "savedinpresetifuserchangemacro=\"1\" realtimemidi=\"1\" param-transfer-target=\"1\" midiassignable=\"0\" "
         "enginelistener=\"1\" can-lose-message-from-processor=\"1\" stream=\"7\" optimizesave=\"1\"/>"
         "<param name=\"Opt\" optimizesaveload=\"1\"/><param name=\"Const\" savedinstate=\"${OFF}\"/>",
         "", "",
         [](const LoadResult& r) {
             // Saving in the preference file replaces the 0x3 of a plain parameter with 0xC.
             EXPECT_EQ(Get(r, "Pref").mFlags & 0xFu, 0xCu);
             EXPECT_EQ(Get(r, "NSM").mFlags & 0xFu, 0x8u);
             const ParamDescriptor& f = Get(r, "Flags");
             // The whole value is compared, so a stray bit fails the test. Against the 0x10003 of
             // a plain parameter, 0x1 and 0x10000 are missing because savedinstate and
             // midiassignable are 0. The engine listener, lossy message and stream attributes set
             // no bit here; they have fields of their own.
             EXPECT_EQ(f.mFlags, 0x2u | 0x10u | 0x100u | 0x1000u | 0x2000u | 0x4000u | 0x8000u | 0x20000u | 0x40000u | 0x400u);
             EXPECT_TRUE(f.mEngineListener);
             EXPECT_TRUE(f.mCanLoseMessageFromProcessor);
             // The stream attribute sets both this mark and the id, so an id is meaningful only
             // when the mark is true.
             EXPECT_TRUE(f.mIsStream);
             EXPECT_EQ(f.mStreamId, 7);
             // optimizesaveload sets both bits, while optimizesave alone gives only 0x400, as in
             // Flags. Loading in the optimized way cannot be combined with ignoreonload, and
             // optimizeload may not be repeated beside optimizesaveload.
             EXPECT_EQ(Get(r, "Opt").mFlags & 0xC00u, 0xC00u);
             // The constant from the root part is put in before the boolean is read, so
             // savedinstate is 0 here.
             EXPECT_FALSE(Get(r, "Const").HasFlag(kFlagSavedInState));
             // The set holds parameter indices, not the stream ids.
             EXPECT_EQ(r.mTable->GetStreamSet().count(r.IndexOf("Flags")), 1u);
             EXPECT_EQ(r.mTable->GetEngineListenerList().size(), 1u);
             // Three automatic internal parameters live in the preference file too.
             EXPECT_EQ(r.mTable->GetPrefFileList().size(), 4u);
             // Only Opt is listed. Flags optimizes its saving alone and does not belong here.
             EXPECT_EQ(r.mTable->GetOptimizedLoadList().size(), 1u);
         },
         "<constants><double name=\"OFF\" value=\"0\"/></constants>"},
        {"optimizesaveload with optimizeload", "<param name=\"O\" optimizesaveload=\"1\" optimizeload=\"1\"/>", "",
         "O: Can't have optimizeload if optimizesaveload is present.", nullptr},
        {"optimizesaveload with ignoreonload", "<param name=\"O\" optimizesaveload=\"1\" ignoreonload=\"true\"/>", "",
         "O: Can't have optimizeload and ignoreonload on a parameter.", nullptr},
        {"optimizeload with ignoreonload", "<param name=\"O\" optimizeload=\"1\" ignoreonload=\"1\"/>", "",
         "O: Can't have optimizeload and ignoreonload on a parameter.", nullptr},
    });
}
