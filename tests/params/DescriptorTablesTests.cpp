// Descriptor tables filled by hand: classification lists, lookups with fallbacks, ids from
// texts, engine bindings, the names file and value texts.

#include "ParamsTestUtils.h"
#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "vodizivudo/src/Params/InstrumentParamDescProxy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Uses one text for both name and display name, so a test that needs them to differ must overwrite
// mDisplayName afterwards, as the names file test does.
ParamDescriptor Named(const std::string& inName, uint64_t inFlags = kDefaultParamFlags)
{
    ParamDescriptor descriptor;
    descriptor.mName = inName;
    descriptor.mDisplayName = inName;
    descriptor.mFlags = inFlags;
    return descriptor;
}

// Takes a new instrument id per call because the tables hang off the shared
// InstrumentParamDescArray instance. Reusing an id would mix rows from different tests, and the
// exact indices and counts expected below would no longer hold.
ParameterDescriptors& FreshTable(uint32_t& outInstrument)
{
    outInstrument = NextInstrumentId();
    return InstrumentParamDescArray::GetInstance()->CreateDescriptors(outInstrument);
}

// Passes the list's next free index, so VST ids follow the order of the calls from 0. Reordering
// AddVst calls in a test changes the ids it has to expect.
void AddVst(ParameterDescriptors& ioTable, ParamDescriptor inDescriptor)
{
    ioTable.AddDescriptor(ParameterDescriptors::List::kVst, std::move(inDescriptor),
                          ioTable.NextIndex(ParameterDescriptors::List::kVst));
}

// Internal rows count separately from VST rows. Their public id is the index with the top bit set,
// so the first one is 0x80000000 and the third 0x80000002.
void AddInternal(ParameterDescriptors& ioTable, ParamDescriptor inDescriptor)
{
    ioTable.AddDescriptor(ParameterDescriptors::List::kInternal, std::move(inDescriptor),
                          ioTable.NextIndex(ParameterDescriptors::List::kInternal));
}
} // namespace

TEST(DescriptorTables, DefaultDescriptor)
{
    const ParamDescriptor d;
    EXPECT_EQ(d.mFlags, 0x10003u);
    EXPECT_EQ(d.mVstFlags, 1);
    EXPECT_TRUE(d.mDefaultValue == 0.5f);
    EXPECT_FLOAT_EQ(d.mResetValNorm, 0.5f);
    EXPECT_EQ(d.mMapping.kind, Corvane::MappingTools::MappingKind::Linear);
    EXPECT_EQ(d.mMapping.precision, -1);
    EXPECT_EQ(d.mMappedSlot, -1);
    EXPECT_EQ(d.mMappingIndex, -1);
    EXPECT_EQ(d.mLinkId, -1);
    EXPECT_EQ(d.mSingleId, -1);
    EXPECT_EQ(d.mProcessorIndex, -1);
    EXPECT_EQ(d.mStreamId, -1);
    // The engine index is unsigned, so "not bound" is written as ~0 here, where the signed fields
    // above use -1.
    EXPECT_EQ(d.mEngineParamIndex, ~0u);
    EXPECT_FALSE(d.mSecondEngineParamIndex.has_value());
}

TEST(DescriptorTables, CopiesAskTheCurveAgain)
{
    ParamDescriptor source;
    Corvane::MappingTools::CreatePotardMapping(source.mMapping, Corvane::MappingTools::PotardMappingType::Harmonic, -1,
                                               0.0f, 1.0f, 4.0f, 0.5f);
    source.mMapping.hasOwnRange = false;   // a stale cache is not copied
    ParamVersionEntry entry;
    Corvane::MappingTools::CreatePotardMapping(entry.mMapping, Corvane::MappingTools::PotardMappingType::Exp, -1, 5.0f,
                                               50.0f, 2.0f, 0.5f);
    source.mVersionedItems.push_back(entry);
    {
        // The copy lives in an inner scope so that it is destroyed before the last check, which
        // then shows that the source's versioned mappings do not depend on the copy.
        const ParamDescriptor copy = source;
        EXPECT_TRUE(copy.mMapping.hasOwnRange);
        // Normalised 1 must land on the top of the curve: 4 for the harmonic mapping here, 50 for
        // the versioned exponential one below.
        EXPECT_FLOAT_EQ(copy.GetDisplayValue(1.0f), 4.0f);
        EXPECT_FLOAT_EQ(copy.mVersionedItems[0].mMapping.ToPlain(1.0f), 50.0f);
    }
    EXPECT_FLOAT_EQ(source.mVersionedItems[0].mMapping.ToPlain(0.0f), 5.0f);
}

// Rows get their index from the order they are added: VST 0 to 3 are Both, StateOnly, Unsaved and
// ResetOnLoad, and internal 0 to 2 are Data, Sample and Float. The expectations below are written
// in those numbers.
TEST(DescriptorTables, Classification)
{
    uint32_t instrument = 0;
    ParameterDescriptors& t = FreshTable(instrument);
    AddVst(t, Named("Both"));
    AddVst(t, Named("StateOnly", kFlagSavedInState));
    AddVst(t, Named("Unsaved", 0));
    AddVst(t, Named("ResetOnLoad", kFlagResetOnLoad));
    ParamDescriptor data = Named("Data", kDefaultParamFlags | kFlagIgnoreOnLoad);
    // A default value that holds data, even with a null source pointer, sends the row to the
    // internal data group instead of the float group.
    data.mDefaultValue.SetData(nullptr, 8);
    AddInternal(t, data);
    ParamDescriptor sample = Named("Sample", kFlagIgnoreOnLoad | kFlagAudioSamplePath);
    sample.mDefaultValue.SetData(nullptr, 260);
    AddInternal(t, sample);
    AddInternal(t, Named("Float"));

    EXPECT_EQ(t.GetStateOnlyList(), std::vector<uint32_t>{1});
    // This list holds full ids, hence 0x80000001 for Sample. ResetOnLoad appears neither here nor
    // in the state-only list, although its flags do not include the saved-in-state one.
    EXPECT_EQ(t.GetUnsavedList(), (std::vector<uint32_t>{2, 0x80000001u}));
    EXPECT_EQ(t.GetVstGroup().mState.size(), 2u);
    EXPECT_EQ(t.GetVstGroup().mPreset.size(), 1u);
    EXPECT_EQ(t.GetInternalDataGroup().mState.size(), 1u);
    // Group entries hold the plain index without the top bit, so 1 is Sample. It sits in the state
    // group while also being listed as unsaved, and Data, at index 0, is left out of the state
    // group.
    EXPECT_EQ(t.GetInternalDataGroup().mState[0].first, 1u);
    EXPECT_EQ(t.GetInternalDataGroup().mPreset.size(), 1u);
    EXPECT_EQ(t.GetInternalFloatGroup().mState.size(), 1u);
    // The index counts through the whole internal list and not within the group, so the sole float
    // row is 2 and not 0.
    EXPECT_EQ(t.GetInternalFloatGroup().mState[0].first, 2u);

    // A duplicate changes nothing.
    EXPECT_THROW(AddVst(t, Named("Both")), Corvane::CException);
    // The name clashes with a VST row although this call adds to the internal list, so names have
    // to be unique across both lists. The counts below show that the throw comes before anything
    // is stored.
    EXPECT_THROW(AddInternal(t, Named("Unsaved")), Corvane::CException);
    EXPECT_EQ(t.GetVstParamCount(), 4u);
    EXPECT_EQ(t.GetInternalParamCount(), 3u);
    EXPECT_EQ(t.GetUnsavedList().size(), 2u);
}

TEST(DescriptorTables, LookupsAndFallbacks)
{
    LogCapture log;
    uint32_t instrument = 0;
    ParameterDescriptors& t = FreshTable(instrument);
    for (int i = 0; i < 6; ++i)
        AddVst(t, Named("P" + std::to_string(i)));
    AddInternal(t, Named("I0"));

    EXPECT_EQ(t.GetDescriptor(5).mName, "P5");
    EXPECT_EQ(t.GetDescriptor(0x80000000u).mName, "I0");
    // Id 6 is one past the last row. Comparing addresses proves that the shared fallback object
    // itself comes back, which a copy with equal content would not satisfy.
    EXPECT_EQ(&t.GetDescriptor(6), &t.GetFallbackDescriptor());
    EXPECT_EQ(log.Count("out of range vst param id "), 1u);
    EXPECT_TRUE(log.Contains("[LOG] ## inId = 6"));
    EXPECT_EQ(&t.GetDescriptor(0x80000001u), &t.GetFallbackDescriptor());
    EXPECT_TRUE(log.Contains("out of range internal param idx "));
    // Unlike GetDescriptor, this lookup throws for a missing id instead of handing out the
    // fallback.
    EXPECT_THROW(t.GetDescriptorForCorvaneMandatoryParameter(7), Corvane::CException);

    auto* array = InstrumentParamDescArray::GetInstance();
    // A slot prefix adds one million per slot to the id, so slot 2 and index 5 give 2000005.
    // Without a prefix the plain id comes back, and a slot that is not a number gives no id.
    EXPECT_EQ(array->GetParamIdFromText(instrument, "_Slot2_P5"), 2000005u);
    EXPECT_EQ(array->GetParamIdFromText(instrument, "P5"), 5u);
    EXPECT_EQ(array->GetParamIdFromText(instrument, "_SlotX_P5"), std::nullopt);
    // The slot offset is added on top of the internal bit: 1000000 + 0x80000000 is 2148483648,
    // which still fits in 32 bits and keeps the top bit set.
    EXPECT_EQ(array->GetParamIdFromText(instrument, "_Slot1_I0"), 1000000u + 0x80000000u);
    EXPECT_EQ(InstrumentParamDescArray::MakeSlotParamName(0, "P1"), "P1");
    EXPECT_EQ(InstrumentParamDescArray::MakeSlotParamName(3, "P1"), "_Slot3_P1");
    EXPECT_EQ(array->GetVstParamCount(instrument), 6u);
    // An unknown instrument is handled in three ways: counts return 0, GetDescriptorsOrNull
    // returns null, and GetDescriptors throws std::out_of_range.
    EXPECT_EQ(array->GetInternalParamCount(9999), 0u);
    EXPECT_EQ(array->GetDescriptorsOrNull(0), nullptr);
    EXPECT_THROW(array->GetDescriptors(NextInstrumentId()), std::out_of_range);
    // No MIDI helper row was added, so the index still has its unset value. The getter returns
    // that value and logs the failed condition rather than throwing.
    EXPECT_EQ(array->GetFirstMIDICCHelperVstIndex(instrument), ~0u);
    EXPECT_TRUE(log.Contains("Condition failed  => mFirstMIDIHelper != static_cast<uint32_t>(~0)"));
    EXPECT_TRUE(log.Contains("First midi helper index is not initialized "));
}

TEST(DescriptorTables, ReservedRange)
{
    uint32_t instrument = 0;
    ParameterDescriptors& t = FreshTable(instrument);
    for (int i = 0; i < 200; ++i)
        AddVst(t, Named("V" + std::to_string(i)));
    // With 200 rows the reserved part is the tail of 94, from 106 to 199. Index 105 is the last
    // free one, so the checks sit on both sides of the border.
    EXPECT_FALSE(t.IsReservedParam(105));
    EXPECT_TRUE(t.IsReservedParam(106));
    EXPECT_TRUE(t.IsReservedParam(199));
    for (int i = 0; i < 10; ++i)
        AddInternal(t, Named("I" + std::to_string(i)));
    // Fewer than 63 internal parameters: none is reserved.
    EXPECT_FALSE(t.IsReservedParam(0x80000009u));
}

TEST(DescriptorTables, EngineBindings)
{
    LogCapture log;
    uint32_t instrument = 0;
    ParameterDescriptors& t = FreshTable(instrument);
    AddVst(t, Named("A"));
    AddInternal(t, Named("B"));
    EXPECT_TRUE(t.SetDescriptorPlugInsBinding(0, std::nullopt, 42));
    // The optional second engine index comes before the main one in the argument list: 7 ends up
    // in mSecondEngineParamIndex and 43 in mEngineParamIndex.
    EXPECT_TRUE(t.SetDescriptorPlugInsBinding(0x80000000u, 7u, 43));
    EXPECT_EQ(t.GetDescriptor(0).mEngineParamIndex, 42u);
    EXPECT_EQ(t.GetDescriptor(0x80000000u).mSecondEngineParamIndex, 7u);
    EXPECT_FALSE(t.SetDescriptorPlugInsBinding(5, std::nullopt, 1));
    EXPECT_TRUE(log.Contains("out of range vst param index "));
    EXPECT_FALSE(t.SetShouldBeSentToEngine(0x80000004u, true));
    EXPECT_TRUE(log.Contains("out of range internal param index "));
    EXPECT_TRUE(t.SetShouldBeSentToEngine(0, false));
    EXPECT_EQ(t.GetDescriptor(0).mTransmission, kNotTransmitted);

    uint32_t id = 0;
    auto* array = InstrumentParamDescArray::GetInstance();
    EXPECT_TRUE(array->GetParamIdFromEngineIndex(instrument, 2, 43, id));
    EXPECT_EQ(id, 2000000u + 0x80000000u);
    // The search also matches the second engine index, so 7 finds the same internal row that 43
    // found.
    EXPECT_TRUE(array->GetParamIdFromEngineIndex(instrument, 0, 7, id));
    // A marker value shows that a failed search leaves the output argument as it was.
    id = 12;
    EXPECT_FALSE(array->GetParamIdFromEngineIndex(instrument, 0, 99, id));
    EXPECT_EQ(id, 12u);
}

TEST(DescriptorTables, NamesFileIsEscapedXml)
{
    uint32_t instrument = 0;
    ParameterDescriptors& t = FreshTable(instrument);
    ParamDescriptor quoted = Named("Cut<off>");
    quoted.mDisplayName = "Say \"hi\" & 'bye'";
    AddVst(t, quoted);
    ParamDescriptor helper = Named("Helper");
    // This replaces the default VST flags, which keeps the row out of the names file: the expected
    // text below has no entry for Helper.
    helper.mVstFlags = kVstMidiCCHelper;
    AddVst(t, helper);
    AddInternal(t, Named("Inner"));
    ScratchFolder folder;
    const std::string path = folder.Path() + "/names.xml";
    ASSERT_TRUE(InstrumentParamDescArray::GetInstance()->DumpXml(path, instrument));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // The whole text is compared, so the order of the lists, the line breaks and the two newlines
    // at the end are part of the format.
    EXPECT_EQ(text.str(), "<rootnode>\n<vst>\n"
                          "<param name=\"Cut&lt;off&gt;\" display_name=\"Say &quot;hi&quot; &amp; &apos;bye&apos;\"/>\n"
                          "</vst>\n<internal>\n<param name=\"Inner\" display_name=\"Inner\"/>\n</internal>\n"
                          "</rootnode>\n\n");
    // The file reads back as XML with the original texts.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    ASSERT_TRUE(xml_tools::LoadDocument(path, document, buffer, false));
    const xml_tools::Node* param = document->first_node("rootnode")->first_node("vst")->first_node("param");
    EXPECT_EQ(std::string(param->first_attribute("display_name")->value()), "Say \"hi\" & 'bye'");
    // An unknown instrument throws, whereas a path that cannot be opened makes the call return
    // false.
    EXPECT_THROW(InstrumentParamDescArray::GetInstance()->DumpXml(path, NextInstrumentId()), std::out_of_range);
    EXPECT_FALSE(InstrumentParamDescArray::GetInstance()->DumpXml(folder.Path() + "/no/such/dir/x.xml", instrument));
}

TEST(DescriptorTables, ValueTexts)
{
    // The descriptor keeps a pointer to this list, so the list has to outlive it.
    ItemList items;
    items.mTexts = {"a", "b", "c", "d"};
    ParamDescriptor discrete = Named("D");
    discrete.mItemList = &items;
    discrete.mUnit = "u";
    EXPECT_EQ(GetParamValueText(discrete, ParamValue(0.0f), false), "a");
    // Half way through four texts lies between b and c, and the upper one, index 2, is taken. The
    // value 1 gives the last text, not an index past the end.
    EXPECT_EQ(GetParamValueText(discrete, ParamValue(0.5f), false), "c");
    EXPECT_EQ(GetParamValueText(discrete, ParamValue(1.0f), true), "d u");

    ParamDescriptor level = Named("L");
    Corvane::MappingTools::CreatePotardMapping(level.mMapping, Corvane::MappingTools::PotardMappingType::Linear, 1, 0.0f,
                                               10.0f, 1.0f, 0.5f);
    level.mUnit = "dB";
    // 0.25 on a linear range of 0 to 10 is 2.5, printed with the one decimal set in the mapping.
    // The last argument adds the unit after a space.
    EXPECT_EQ(GetParamValueText(level, ParamValue(0.25f), true), "2.5 dB");
    // With precision -1 the number of decimals depends on the size of the value: 2.5 gets two
    // decimals, 123.4 gets none, and 0.0001 shows as 0.00.
    level.mMapping.precision = -1;
    EXPECT_EQ(GetParamValueText(level, ParamValue(0.25f), false), "2.50");
    EXPECT_EQ(FormatParamValue(0.0001f, -1), "0.00");
    EXPECT_EQ(FormatParamValue(123.4f, -1), "123");
}

TEST(DescriptorTables, Proxy)
{
    LogCapture log;
    const uint32_t instrument = NextInstrumentId();
    // Constructing the proxy is enough to create the table. GetDescriptors on the next line would
    // throw for an instrument that has none.
    InstrumentParamDescProxy proxy(3, instrument);
    ParameterDescriptors& t = InstrumentParamDescArray::GetInstance()->GetDescriptors(instrument);
    AddVst(t, Named("A"));
    EXPECT_EQ(proxy.GetDescriptor(instrument, 0).mName, "A");
    EXPECT_EQ(&proxy.GetDescriptor(NextInstrumentId(), 0), &proxy.GetFallbackDescriptor());
    EXPECT_FALSE(proxy.IsOutOfRange(instrument, 0, true));
    EXPECT_TRUE(proxy.IsOutOfRange(instrument, 1, true));
    EXPECT_TRUE(log.Contains("InstrumentParamDescProxy: out of range vst param index "));
    int32_t slot = -1;
    // The slot is the id divided by one million, so 2000001 is parameter 1 of slot 2. Built with
    // 3, this proxy accepts slot 2 and rejects slot 3.
    EXPECT_TRUE(proxy.GetSlotIdFromParamId(2000001u, slot));
    EXPECT_EQ(slot, 2);
    EXPECT_FALSE(proxy.GetSlotIdFromParamId(3000000u | 0x80000000u, slot));
    // The slot is written even when the call fails, so callers must go by the return value and not
    // by the slot having changed.
    EXPECT_EQ(slot, 3);
    EXPECT_TRUE(log.Contains("out of range slot id "));
}
