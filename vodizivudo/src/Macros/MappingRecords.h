#pragma once
// The records of the macro and mapping manager: the mapping families a slot holds, the curve of
// a mapping slot, the entries that say which mapping slots drive a target, and the family
// definitions read from the mapping configuration.
//
// A mapping lives only in plug-in parameters: a mapping-slot parameter holds the slot-relative id
// of its target (-1: empty) as 4 bytes of data; amount, curve, range and display parameters sit
// beside it. The records below only say where those parameters are.

#include "vodizivudo/src/Macros/ParamMappingInstrumentData.h"

#include <boost/container/static_vector.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::VodizivUdo
{

constexpr int32_t kNoMapping = -1;
// The destination slot of a family whose stored ids are absolute.
constexpr int32_t kAbsoluteIds = -2;
constexpr size_t kMaxCurvePoints = 32;
constexpr size_t kMaxMappingsOnTarget = 36;

// The curve of one mapping slot: which parameters hold its active-segment count and its points.
struct MacroEnvelope
{
    int32_t mPointIndexParam = kNoMapping;
    boost::container::static_vector<int32_t, kMaxCurvePoints> mXParams;
    boost::container::static_vector<int32_t, kMaxCurvePoints> mYParams;
    int32_t mTaken = 0;
    uint64_t mPointCount = 0;
};

// One mapping slot that acts on a target, with the parameters its arithmetic reads.
struct MappingListEntry
{
    int32_t mSource = kNoMapping;
    float mSourceOverride = -1.0f;   // -1: read the source
    int32_t mBaseDisplay = kNoMapping;
    int32_t mValueDisplay = kNoMapping;
    int32_t mMinimum = kNoMapping;
    int32_t mMaximum = kNoMapping;
    int32_t mAmount = kNoMapping;    // -1: a direct link without amount
    MacroEnvelope mCurve;
};

// Built afresh for every modulation pass; inline so that no pass allocates.
using SlotMappingList = boost::container::static_vector<MappingListEntry, kMaxMappingsOnTarget>;

// The definition of a mapping family.
struct MappedParam
{
    std::string mName;
    int32_t mType = 0;   // 0 one page, 1 a page per instrument, 2 a page per slot
    std::vector<std::vector<MappingDest>> mPages;
    bool mDefaultMapping = true;
    std::vector<std::string> mNames;   // per-slot prefix texts
    int32_t mMacroIndex = -1;
    int32_t mDestSlot = -1;            // 0..2, -1 the slot being loaded, -2 absolute ids
};

// A mappable parameter of a slot.
struct SourceEntry
{
    const MappedParam* mDefinition = nullptr;   // not owned: an element of the manager's definitions
    std::string mName;
    std::string mMappingParam;
    uint64_t mNbMapping = 1;
    int32_t mSlot = -1;
};

// Where the target cached for a mapping-slot parameter lives.
struct SlotParamRef
{
    std::string mFamily;
    int32_t mIndex = 0;
    int32_t mSlot = 0;
    int32_t mDestSlot = -1;
};

// The state of a mapping family inside one slot: parallel lists by mapping-slot index.
struct MappingFamily
{
    std::vector<int32_t> mSlotParams;
    std::vector<int32_t> mTargets;   // absolute ids, -1 empty
    std::vector<int32_t> mSources;
    std::vector<int32_t> mAmounts;
    std::vector<int32_t> mBaseDisplays;
    std::vector<int32_t> mValueDisplays;
    std::vector<int32_t> mMinimums;
    std::vector<int32_t> mMaximums;
    std::vector<MacroEnvelope> mCurves;
    uint64_t mPointCount = 0;
    std::set<std::string> mExtraTargetNames;
    int32_t mType = 0;   // 3 for "__Mapped__" and "__HW_Mapped__"
};

class IParamSelectorLabel;

// The mapping state of one slot (three current, three staged).
struct SlotRecord
{
    int32_t mSlotIndex = 3;
    int32_t mInstrumentId = 0;
    bool mSlotButtonHeld = false;
    std::map<std::string, MappingFamily> mFamilies;
    std::vector<int32_t> mMacroParams;
    std::vector<int32_t> mMacroNameParams;
    std::vector<std::string> mMacroNames;
    std::unordered_map<int32_t, SourceEntry> mSources;
    std::map<int32_t, std::vector<IParamSelectorLabel*>> mLabels;
    std::set<int32_t> mMappedTargets;
    std::unordered_map<int32_t, SlotParamRef> mSlotParams;
};

// What the editor's parameter selectors offer the manager (the selectors register under the
// source they show).
// What a selector shows of the target of its mapping slot.
struct SelectorTarget
{
    std::string mText;              // empty: no target
    std::string mPrefix;            // the part's prefix, shown before the text by a selector that shows prefixes
    std::string mPartPrefix;        // "P1 " or "P2 " for a part's target of a two-part preset, shown by the macro panel's rows
    bool mDefined = false;          // the slot drives a parameter
    // Whether the macro shown (the target when it is a macro, else the source when it is one)
    // drives anything; none when neither is a macro (a selector keeps what it was told).
    std::optional<bool> mMacroDefined;
    int32_t mSteps = 0;             // how the target steps: 2 for a two-item one, 0 continuous
    bool mBipolar = false;          // the target's range runs from below 0 to above 0, or the instrument says so
};

class IParamSelectorLabel
{
public:
    virtual ~IParamSelectorLabel() = default;
    virtual void ShowTarget(const SelectorTarget& inTarget) = 0;
    // While assign mode is on every selector of the current slot counts as having a target
    // (any of them may take the next one); when it ends each shows its own again.
    virtual void ShowAssignMode(bool inOn) = 0;
    // The manager has loaded the slot's mappings: a selector made to take clicks takes them again.
    virtual void EnableClick() = 0;
    virtual int32_t GetMappingIndex() const = 0;   // -1: any
};

} // namespace Corvane::VodizivUdo
