/*
 * Keeps decoded audio samples in numbered slots, each tied to a data parameter that holds a file
 * path. The factories read the slots from an XML node; from then on a change of a path parameter
 * stores the path, decodes the file into its slot and tells the listeners registered for that
 * slot. Loads go through one shared file object, so each load closes it before it returns. The
 * swappable variant remembers every path but holds audio for the current slot only, and a selector
 * parameter picks that slot. It does so by overriding the virtual slot accessors, which the base
 * code calls.
 */
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// The number after the prefix counts from 1 while slots count from 0, so "sample-path-1" feeds
// slot 0.
constexpr const char* kSamplePathTitle = "sample-path-";
constexpr const char* kSampleSelectorTitle = "selected-slot";
constexpr int32_t kSampleErrorPopup = 4;

// What both factories need from the XML node, gathered before any memory object exists.
struct SampleMemoryNode
{
    // Text references are already resolved here.
    std::string mTitle;
    SParameterAttribute mParams;
    int32_t mMemoryIndex = 0;
    uint64_t mMaxDurationMs = 60000;
    std::vector<int32_t> mPathIds;
    // Stays -1 when no selector is declared; the swappable factory rejects that, the plain one
    // ignores it.
    int32_t mSelectorId = -1;
};

// Shared by both factories, so it only collects: an empty path list or an absent selector is left
// for the caller to judge.
SampleMemoryNode ReadSampleMemoryNode(const Node& inNode, SShared& ioShared)
{
    SampleMemoryNode read;
    read.mTitle = ioShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("title", &inNode, nullptr)));
    read.mParams = ParametersAttributes::ReadParamAttributes(&inNode, read.mTitle, ioShared, "param", 5);
    read.mMemoryIndex = XMLUtils::GetRequiredBoundedAttribute<int32_t>("memory-index", &inNode, nullptr,
                                                                       ioShared.mDoubleConstants,
                                                                       std::numeric_limits<int32_t>::max(), {});
    read.mMaxDurationMs = XMLUtils::GetBoundedAttribute<uint64_t>("max-duration", &inNode, nullptr, 60000,
                                                                  ioShared.mDoubleConstants,
                                                                  std::numeric_limits<uint64_t>::max());
    // Slots in title order: "sample-path-1", then "-2" ...; a title out of sequence is skipped.
    size_t next = 1;
    // Names and ids are parallel lists; stopping at the shorter one keeps both indexes valid.
    for (size_t i = 0; i < read.mParams.mParamNames.size() && i < read.mParams.mParamIds.size(); ++i)
    {
        const std::string& title = read.mParams.mParamNames[i];
        // One pass in declaration order: titles 1, 3, 2 yield the ids of 1 and 2, because 3
        // arrives while 2 is expected and is not looked at again.
        if (title == kSamplePathTitle + std::to_string(next))
        {
            read.mPathIds.push_back(int32_t(read.mParams.mParamIds[i]));
            ++next;
        }
        if (title == kSampleSelectorTitle)
            read.mSelectorId = int32_t(read.mParams.mParamIds[i]);
    }
    return read;
}

// Goes to the IViewControlled base as the parameters to follow, whereas mPathIds only says which
// of them are slots.
std::vector<uint32_t> AllSampleMemoryIds(const SampleMemoryNode& inRead)
{
    return ParametersAttributes::ListedParamIds(inRead.mParams);
}

// "<millis>" as a decimal integer (a minimum of 1 ms gives "1").
std::string DecimalMs(uint64_t inValue)
{
    return std::to_string(inValue);
}
} // namespace

// ---- listener --------------------------------------------------------------------------------

MultiSampleMemory::Listener::Listener(MultiSampleMemory* inMemory, uint64_t inSlot) : mSlot(inSlot), mMemory(inMemory)
{
    // A null memory gives a detached listener, for which the destructor and FollowSlot do nothing.
    if (mMemory != nullptr)
        mMemory->AddListener(this, mSlot);
}

MultiSampleMemory::Listener::~Listener()
{
    // Null too when the memory died first: its destructor resets this pointer, so the two may be
    // destroyed in either order.
    if (mMemory != nullptr)
        mMemory->RemoveListener(this, mSlot);
}

void MultiSampleMemory::Listener::FollowSlot(uint64_t inSlot)
{
    if (mMemory == nullptr)
        return;
    // Leave with the old slot number before overwriting it. RemoveListener searches only the slot
    // it is given, so the reverse order would leave this pointer behind in the old slot's set.
    mMemory->RemoveListener(this, mSlot);
    mSlot = inSlot;
    mMemory->AddListener(this, mSlot);
}

// ---- creation --------------------------------------------------------------------------------

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::CreateMultiSampleMemory(const Node& inNode, SShared& ioShared,
                                                                              DeclarativeUI::SmartComponent* inOwner)
{
    SampleMemoryNode read = ReadSampleMemoryNode(inNode, ioShared);
    if (read.mPathIds.empty())
        throw CException(std::string("MultiSampleMemory : multi_sample_memory must declare at least one sample with a "
                                     "multiple_params titled ") +
                             kSamplePathTitle + "N.",
                         __FILE__, __LINE__);
    return std::make_unique<MultiSampleMemory>(read.mTitle, ioShared.mParamControllerGenerator, AllSampleMemoryIds(read),
                                               read.mPathIds, read.mMemoryIndex, read.mMaxDurationMs, inOwner);
}

// Differs from the plain factory in also demanding a selector parameter; the caller receives the
// object through the base type.
std::unique_ptr<MultiSampleMemory> MultiSampleMemory::CreateSwappableSampleMemory(
    const Node& inNode, SShared& ioShared, DeclarativeUI::SmartComponent* inOwner)
{
    SampleMemoryNode read = ReadSampleMemoryNode(inNode, ioShared);
    if (read.mPathIds.empty())
        throw CException(std::string("SwappableSampleMemory : swappable_sample_memory must declare at least one "
                                     "sample with a multiple_params titled ") +
                             kSamplePathTitle + "N.",
                         __FILE__, __LINE__);
    if (read.mSelectorId == -1)
        throw CException(std::string("SwappableSampleMemory : swappable_sample_memory must declare one selected-slot "
                                     "parameter with a multiple_params titled ") +
                             kSampleSelectorTitle + ".",
                         __FILE__, __LINE__);
    return std::make_unique<SwappableSampleMemory>(read.mTitle, ioShared.mParamControllerGenerator, AllSampleMemoryIds(read),
                                                   read.mPathIds, read.mSelectorId, read.mMemoryIndex,
                                                   read.mMaxDurationMs, inOwner);
}

uint64_t MultiSampleMemory::ReadListenSlotAttribute(const Node& inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode.first_attribute("predefined-style"));
    const std::string text = ioShared.ResolveText(
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("listen-slot", &inNode, style)));
    if (text == "all")
        return kAllSlots;
    // The slot counts from 0 here. Passing through a signed integer makes a negative result wrap
    // to a huge number, -1 becoming 2^64 - 1, rather than converting a negative value straight to
    // unsigned.
    return uint64_t(int64_t(VodizivUdo::ArithmeticExpression::Evaluate(text, ioShared.mDoubleConstants)));
}

// The slot count is taken from the path list before that list is moved. Members initialise in
// their declaration order, so mSlotCount has to be declared ahead of mPathParamIds.
MultiSampleMemory::MultiSampleMemory(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<uint32_t>& inAllParams, std::vector<int32_t> inPathParamIds,
                                     int32_t inMemoryIndex, uint64_t inMaxDurationMs,
                                     DeclarativeUI::SmartComponent* inOwner)
    : IViewControlled(inGenerator, inAllParams, nullptr),
      mName(inName),
      mMemoryIndex(inMemoryIndex),
      mMaxDurationMs(inMaxDurationMs),
      mSlotCount(inPathParamIds.size()),
      mPathParamIds(std::move(inPathParamIds)),
      mOwner(inOwner)
{
    // ReadPathParam later uses these controllers without a null test and reads them as data, so
    // both conditions are settled here.
    for (const int32_t id : mPathParamIds)
    {
        const DeclarativeUI::IParameterController* controller = GetParameterController(id);
        if (controller == nullptr || !controller->IsDataParameter())
            throw CException("MultiSampleMemory : sample path parameters should all be data.", __FILE__, __LINE__);
    }
    // One entry per slot in all three containers, which is why a single comparison with mSlotCount
    // guards every index below.
    mListeners.resize(mSlotCount);
    mSamples.assign(mSlotCount, SampleData{});
    mPaths.resize(mSlotCount);
    RegisterSignal("HasSampleInSlot", DeclarativeUI::SignatureIndexOf<void(int, int)>, &mHasSampleInSlot);
}

MultiSampleMemory::~MultiSampleMemory()
{
    for (std::set<Listener*>& listeners : mListeners)
        for (Listener* listener : listeners)
        {
            // The loop walks the live sets, so OnMemoryDeleted must neither destroy a listener nor
            // call FollowSlot. A listener on all slots sits in each set and is told once per slot.
            listener->OnMemoryDeleted();
            listener->mMemory = nullptr;
        }
    mFile.close();
}

// ---- loading ---------------------------------------------------------------------------------

std::string MultiSampleMemory::ReadPathParam(int32_t inParamId) const
{
    const DeclarativeUI::DataBlock data = GetParameterController(inParamId)->GetData();
    if (data.mData == nullptr)
        return {};
    const auto* begin = reinterpret_cast<const char*>(data.mData);
    // The path ends at the first zero byte or at the end of the block, whichever comes first, so
    // padding is dropped and a block without a terminator is still read within its size.
    return std::string(begin, std::find(begin, begin + data.mSize, '\0'));
}

// Turns a path parameter into a slot by its position in mPathParamIds; other parameters are
// ignored.
void MultiSampleMemory::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find(mPathParamIds.begin(), mPathParamIds.end(), inParamId);
    if (found == mPathParamIds.end())
        return;
    const uint64_t slot = uint64_t(found - mPathParamIds.begin());
    const std::string path = ReadPathParam(inParamId);
    if (!path.empty())
    {
        // Stored before loading and whatever the outcome: the swappable variant refuses to load a
        // slot that is not current, and finds the path here when that slot is selected.
        mPaths[slot] = path;
        if (LoadSlot(slot, path))
            NotifySlot(slot);
    }
    else if (!mPaths[slot].empty())
    {
        // Reached only when the slot had a path, so a repeated empty value does not clear and
        // notify again.
        mPaths[slot].clear();
        if (ClearSlot(slot))
            NotifySlot(slot);
    }
    // Sent after every path change, successful or not, with the slot and 1 or 0 for its present
    // state. IsSlotEmpty is virtual, so a swappable memory reports 0 for any slot but the current
    // one.
    mHasSampleInSlot(int(slot), IsSlotEmpty(slot) ? 0 : 1);
}

void MultiSampleMemory::NotifySlot(uint64_t inSlot)
{
    // A listener may leave the memory while it is told.
    const std::set<Listener*> listeners = mListeners[inSlot];
    // The copy may still list a listener that an earlier callback moved with FollowSlot; comparing
    // mSlot again skips it.
    for (Listener* listener : listeners)
        if (listener->mSlot == inSlot || listener->mSlot == kAllSlots)
            listener->OnSampleChanged(inSlot);
}

// Null for a slot out of range. The pointer leads to the slot's own storage, whose contents the
// next successful load or clear replaces.
const SampleData* MultiSampleMemory::GetSample(uint64_t inSlot) const
{
    return inSlot < mSlotCount ? &mSamples[inSlot] : nullptr;
}

bool MultiSampleMemory::IsSlotEmpty(uint64_t inSlot) const
{
    const SampleData* sample = GetSample(inSlot);
    // Judged by the decoded channel count and not by the stored path; a slot out of range counts
    // as empty.
    return sample == nullptr || sample->channels == 0;
}

std::string MultiSampleMemory::GetSamplePath(uint64_t inSlot) const
{
    return inSlot < mSlotCount ? mPaths[inSlot] : std::string();
}

bool MultiSampleMemory::LoadSlot(uint64_t inSlot, const std::string& inPath)
{
    if (inSlot >= mSlotCount)
        return false;
    std::string error;
    const bool loaded = LoadFile(inPath, mSamples[inSlot], error);
    // A load can fail without a message, as with a file of more than two channels; no popup opens
    // then.
    if (!loaded && !error.empty())
    {
        // Looked up at the first failure and kept. Without an owner or a matching child the
        // message is dropped, and the search is repeated at the next failure.
        if (mPopup == nullptr && mOwner != nullptr)
            mPopup = dynamic_cast<IMessagePopup*>(mOwner->FindChild("MessagePopup", true));
        if (mPopup != nullptr)
        {
            mPopup->SetType(kSampleErrorPopup);
            mPopup->SetMessage(error);
            mPopup->FitToMessage(error);
            mPopup->Open();
        }
    }
    return loaded;
}

// Fills the destination only once every check has passed, so a failed load leaves the slot's
// previous sample untouched.
bool MultiSampleMemory::LoadFile(const std::string& inPath, SampleData& outDestination, std::string& outError)
{
    // Failures of the binding itself (no library) leave from the open.
    if (!mFile.open(inPath.c_str(), Sndfile::kReadMode) || mFile.mInfo.frames < 1)
    {
        outError = "An error occured when trying to load the sample " + inPath +
                   ". The file may be missing or is not a valid audio file.";
        mFile.close();
        return false;
    }
    bool loaded = false;
    try
    {
        std::vector<float> first;
        std::vector<float> second;
        ReadSampleChannels(mFile, first, second, mMaxDurationMs);
        const int32_t channels = mFile.mInfo.channels;
        if (channels == 1 || channels == 2)
        {
            const float sampleRate = float(mFile.mInfo.samplerate);
            // Milliseconds from the frames actually read: 22050 frames at 44100 Hz give 22050 /
            // 44.1 = 500.
            const float duration = float(first.size()) / (sampleRate * 0.001f);
            if (duration < float(mMinDurationMs))
                outError = inPath + " length is less than " + DecimalMs(mMinDurationMs) + "ms.";
            else
            {
                outDestination.channels = channels;
                outDestination.sampleRate = sampleRate;
                // Must be read before the next line moves the vector away.
                outDestination.frames = first.size();
                outDestination.firstChannel = std::move(first);
                // A mono file replaces the second channel with an empty one, so nothing remains of
                // an earlier stereo sample.
                outDestination.secondChannel = channels == 2 ? std::move(second) : std::vector<float>();
                loaded = true;
            }
        }
    }
    catch (const std::exception& error)
    {
        // Running out of memory with std::bad_alloc also lands here, as it derives from
        // std::exception.
        CLOG_ERROR("sample", "[MultiSampleMemory] ", inPath, ": ", error.what());
        outError = "The following error occured when trying to load the sample " + inPath + ": " + UserMessageOf(error);
    }
    catch (...)
    {
        outError = "An unknown error occured when trying to load the sample " + inPath +
                   ". It is possible that you are trying to load a file too heavy for your system.";
    }
    // Both handlers fall through to this point, so the shared file is closed after success,
    // rejection and exception alike.
    mFile.close();
    return loaded;
}

// True means the slot exists, even if it was empty already; callers use it to decide whether to
// notify.
bool MultiSampleMemory::ClearSlot(uint64_t inSlot)
{
    if (inSlot >= mSlotCount)
        return false;
    mSamples[inSlot] = MakeEmptySample();
    return true;
}

// An all-slots listener is entered in every set, so NotifySlot needs to look at one set only. Any
// other number out of range registers nowhere, and adding twice has no effect.
void MultiSampleMemory::AddListener(Listener* inListener, uint64_t inSlot)
{
    if (inSlot < mSlotCount)
        mListeners[inSlot].insert(inListener);
    else if (inSlot == kAllSlots)
        for (std::set<Listener*>& listeners : mListeners)
            listeners.insert(inListener);
}

// Needs the same slot value the listener was added with.
void MultiSampleMemory::RemoveListener(Listener* inListener, uint64_t inSlot)
{
    if (inSlot < mSlotCount)
        mListeners[inSlot].erase(inListener);
    else if (inSlot == kAllSlots)
        for (std::set<Listener*>& listeners : mListeners)
            listeners.erase(inListener);
}

// ---- swappable -------------------------------------------------------------------------------

SwappableSampleMemory::SwappableSampleMemory(const std::string& inName,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             const std::vector<uint32_t>& inAllParams,
                                             std::vector<int32_t> inPathParamIds, int32_t inSelectorParamId,
                                             int32_t inMemoryIndex, uint64_t inMaxDurationMs,
                                             DeclarativeUI::SmartComponent* inOwner)
    : MultiSampleMemory(inName, inGenerator, inAllParams, std::move(inPathParamIds), inMemoryIndex, inMaxDurationMs,
                        inOwner),
      mSelectorParamId(inSelectorParamId)
{
}

// Path parameters take the base route; only the selector is handled here.
void SwappableSampleMemory::ParameterValueChanged(int32_t inParamId)
{
    if (inParamId != mSelectorParamId)
    {
        MultiSampleMemory::ParameterValueChanged(inParamId);
        return;
    }
    const DeclarativeUI::IParameterController* selector = GetParameterController(inParamId);
    // The plain value, not the normalised one, is the slot number counted from 0, and its fraction
    // is cut: 2.7 selects slot 2.
    const float plain = selector->ToPlain(selector->GetValue());
    // Negative and not-a-number values fall outside the slots.
    const uint64_t slot = (std::isnan(plain) || plain < 0.0f) ? MultiSampleMemory::kAllSlots : uint64_t(plain);
    // Selecting the current slot again does not decode its file a second time.
    if (slot >= mSlotCount || slot == mCurrentSlot)
        return;
    // The order matters because ClearSlot and LoadSlot act on the current slot only: clear while
    // the old number still stands, then switch, then load. Clearing first also avoids holding both
    // samples at once.
    ClearSlot(mCurrentSlot);
    mCurrentSlot = slot;
    if (!mPaths[slot].empty() && LoadSlot(slot, mPaths[slot]))
        NotifySlot(slot);
}

// Other slots give null even when their path is known.
const SampleData* SwappableSampleMemory::GetSample(uint64_t inSlot) const
{
    return inSlot == mCurrentSlot ? MultiSampleMemory::GetSample(inSlot) : nullptr;
}

bool SwappableSampleMemory::IsSlotEmpty(uint64_t inSlot) const
{
    return inSlot != mCurrentSlot || MultiSampleMemory::IsSlotEmpty(inSlot);
}

// The base calls this through the virtual table, so a new path for another slot returns false here
// and triggers neither decoding nor a notification.
bool SwappableSampleMemory::LoadSlot(uint64_t inSlot, const std::string& inPath)
{
    return inSlot == mCurrentSlot && MultiSampleMemory::LoadSlot(inSlot, inPath);
}

// Clearing the path of another slot returns false, which keeps its listeners from being told.
bool SwappableSampleMemory::ClearSlot(uint64_t inSlot)
{
    return inSlot == mCurrentSlot && MultiSampleMemory::ClearSlot(inSlot);
}

} // namespace Corvane::JuceCorvaneLib
