/*
 * Registers a small set of parameters whose flags, item lists and ranges trigger particular rules
 * of preset loading, storing and version conversion. BuildTestInstruments fills the shared
 * descriptor table, with the helpers above it preparing the lists, version entries and
 * descriptors. The constants serve both as ids in the tests and as the index given at
 * registration, so the two must change together. Expected values in the tests follow from the
 * defaults and ranges set here.
 */
#pragma once
// Descriptor tables of the instruments used by the preset manager's tests, built once per
// process: instrument 37 (this product) and the multi instrument 60.

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <string>
#include <vector>

namespace PresetManagerTest
{

using namespace Corvane::VodizivUdo;

// Host-visible indices of instrument 37.
enum : uint32_t
{
    kCutoff = 0,      // continuous, linear 20..20000
    kMode = 1,        // list A B (1.0.0), A B C (1.2.0, current)
    kReset = 2,       // resetonload, reset value 0.25
    kLazy = 3,        // optimizeload
    kSparse = 4,      // optimizesave
    kRange = 5,       // continuous, 0..10 in 1.0.0, 0..20 in 2.0.0
    kStateOnly = 6,   // savedinstate only
};
// Internal indices of instrument 37 (with the internal bit).
constexpr uint32_t kBlob = kInternalParamBit | 0;   // 4-byte data
constexpr uint32_t kWave = kInternalParamBit | 1;   // list A B C D (1.0.0), B C E (2.0.0, current)

// The list is created through the table that will use it. Callers receive a plain pointer and do
// not free it.
inline ItemList* Items(ParameterDescriptors& ioTable, std::vector<std::string> inTexts)
{
    ItemList* list = ioTable.CreateItemList();
    list->mTexts = std::move(inTexts);
    return list;
}

// Continuous parameters pass a null list and give a range; list parameters pass their names and
// keep 0..1.
inline ParamVersionEntry Version(int32_t inMajor, int32_t inMinor, ItemList* inItems, float inMin = 0.0f,
                                 float inMax = 1.0f)
{
    ParamVersionEntry entry;
    entry.mMajor = inMajor;
    entry.mMinor = inMinor;
    entry.mItemList = inItems;
    entry.mMapping.min = inMin;
    entry.mMapping.max = inMax;
    return entry;
}

// The default of 0.5 matters to the tests: Lazy and Sparse are skipped or erased when their live
// value equals it.
inline ParamDescriptor Descriptor(const std::string& inName, uint64_t inFlags, float inDefault = 0.5f)
{
    ParamDescriptor descriptor;
    descriptor.mName = inName;
    descriptor.mDisplayName = inName + " Display";
    descriptor.mFlags = inFlags;
    descriptor.mDefaultValue = ParamValue(inDefault);
    return descriptor;
}

inline void BuildTestInstruments()
{
    // Initialising a static runs the lambda once per process, so the SetUp of every later test
    // finds the tables ready and registers nothing twice.
    static const bool sBuilt = [] {
        auto& tables = *InstrumentParamDescArray::GetInstance();
        ParameterDescriptors& own = tables.CreateDescriptors(37);
        const uint64_t kSaved = kFlagSavedInState | kFlagSavedInPreset;
        using List = ParameterDescriptors::List;

        ParamDescriptor cutoff = Descriptor("Cutoff", kSaved | kFlagMidiAssignable);
        cutoff.mMapping.min = 20.0f;
        cutoff.mMapping.max = 20000.0f;
        own.AddDescriptor(List::kVst, cutoff, kCutoff);

        ParamDescriptor mode = Descriptor("Mode", kSaved, 0.0f);
        mode.mHasItems = true;
        mode.mItemList = Items(own, {"A", "B", "C"});
        // The 1.2 entry points to the current list itself, so both describe the same names.
        mode.mVersionedItems = {Version(1, 0, Items(own, {"A", "B"})), Version(1, 2, mode.mItemList)};
        own.AddDescriptor(List::kVst, mode, kMode);

        ParamDescriptor reset = Descriptor("Reset", kFlagSavedInPreset | kFlagResetOnLoad);
        // Differs from the 0.5 default, so a test can tell a reset from a fallback to the default.
        reset.mResetValNorm = 0.25f;
        own.AddDescriptor(List::kVst, reset, kReset);
        own.AddDescriptor(List::kVst, Descriptor("Lazy", kSaved | kFlagOptimizeLoad), kLazy);
        own.AddDescriptor(List::kVst, Descriptor("Sparse", kFlagSavedInPreset | kFlagOptimizeSave), kSparse);

        ParamDescriptor range = Descriptor("Range", kSaved, 0.0f);
        // Entries run from oldest to newest. The descriptor's own mapping is not set here, so
        // 0..20 appears just in the 2.0 entry.
        range.mVersionedItems = {Version(1, 0, nullptr, 0.0f, 10.0f), Version(2, 0, nullptr, 0.0f, 20.0f)};
        own.AddDescriptor(List::kVst, range, kRange);
        own.AddDescriptor(List::kVst, Descriptor("StateOnly", kFlagSavedInState), kStateOnly);

        ParamDescriptor blob = Descriptor("Blob", kSaved);
        // The length is given explicitly because the text is all zeros and would otherwise count
        // as empty. These four bytes also set the size expected of stored data.
        blob.mDefaultValue.SetData("\0\0\0\0", 4);
        own.AddDescriptor(List::kInternal, blob, kBlob);
        ParamDescriptor wave = Descriptor("Wave", kSaved, 0.0f);
        wave.mHasItems = true;
        wave.mItemList = Items(own, {"B", "C", "E"});
        // From the old list to the new one B and C change position, A and D disappear and E is
        // added, which gives both moved and removed items to convert.
        wave.mVersionedItems = {Version(1, 0, Items(own, {"A", "B", "C", "D"})), Version(2, 0, wave.mItemList)};
        own.AddDescriptor(List::kInternal, wave, kWave);

        ParameterDescriptors& multi = tables.CreateDescriptors(60);
        ParamDescriptor single = Descriptor("PartVolume", kSaved);
        single.mSingleId = 3;
        multi.AddDescriptor(List::kVst, single, 0);
        multi.AddDescriptor(List::kVst, Descriptor("Split", kSaved), 1);
        return true;
    }();
    (void)sBuilt;
}

} // namespace PresetManagerTest
