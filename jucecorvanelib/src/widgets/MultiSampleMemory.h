#pragma once
// The audio of a fixed number of user samples, one per slot, for the widgets that draw them. Each
// slot follows a data parameter holding its file's path; a change reads the file through the
// sound-file binding, tells the slot's listeners and emits "HasSampleInSlot" (slot, has-sample).
// Not a widget: the view builder makes it from a "multi_sample_memory" element among the shared
// components and hands it to the viewers whose "memory-index" names it. The swappable kind holds
// only the current slot's sample, chosen by a selector parameter.
// Threads: message thread (loading is synchronous, inside the parameter notification).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "libsndfile/include/sndfile_wrapper.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class IMessagePopup;

// The audio of one slot.
struct SampleData
{
    int32_t channels = 0;   // 0 empty, 1 mono, 2 stereo
    float sampleRate = 44100.0f;
    uint64_t frames = 0;   // the length of firstChannel
    std::vector<float> firstChannel;
    std::vector<float> secondChannel;   // empty unless stereo
};

class MultiSampleMemory : public DeclarativeUI::IViewControlled, public DeclarativeUI::Signals
{
public:
    static constexpr uint64_t kAllSlots = ~uint64_t(0);

    // Follows the slots of a memory; registers itself at construction (nowhere with a null memory)
    // and unregisters at destruction unless the memory went first.
    class Listener
    {
    public:
        Listener(MultiSampleMemory* inMemory, uint64_t inSlot);
        virtual ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

        // The sample held in that slot was loaded, replaced or cleared.
        virtual void OnSampleChanged(uint64_t inSlot) = 0;
        // The memory is being destroyed (once per slot the listener follows).
        virtual void OnMemoryDeleted() {}

        // Moves to another slot of the same memory.
        void FollowSlot(uint64_t inSlot);

        uint64_t mSlot;
        MultiSampleMemory* mMemory;
    };

    // The element's creators; the caller owns the result. CException for a missing "title",
    // parameters or "memory-index", or without "sample-path-1".
    static std::unique_ptr<MultiSampleMemory> CreateMultiSampleMemory(const rapidxml::xml_node<char>& inNode,
                                                                      SShared& ioShared,
                                                                      DeclarativeUI::SmartComponent* inOwner);
    static std::unique_ptr<MultiSampleMemory> CreateSwappableSampleMemory(const rapidxml::xml_node<char>& inNode,
                                                                          SShared& ioShared,
                                                                          DeclarativeUI::SmartComponent* inOwner);
    // A viewer's required "listen-slot": "all" follows every slot, otherwise an expression.
    static uint64_t ReadListenSlotAttribute(const rapidxml::xml_node<char>& inNode, SShared& ioShared);

    MultiSampleMemory(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const std::vector<uint32_t>& inAllParams, std::vector<int32_t> inPathParamIds,
                      int32_t inMemoryIndex, uint64_t inMaxDurationMs, DeclarativeUI::SmartComponent* inOwner);
    ~MultiSampleMemory() override;

    void ParameterValueChanged(int32_t inParamId) override;

    // Null outside the slots.
    virtual const SampleData* GetSample(uint64_t inSlot) const;
    virtual bool IsSlotEmpty(uint64_t inSlot) const;
    virtual std::string GetSamplePath(uint64_t inSlot) const;
    virtual bool LoadSlot(uint64_t inSlot, const std::string& inPath);
    virtual bool ClearSlot(uint64_t inSlot);
    // Reads the file into outDestination (kept as it was on failure); outError is the text to
    // show, empty for a refusal without message.
    virtual bool LoadFile(const std::string& inPath, SampleData& outDestination, std::string& outError);
    virtual SampleData MakeEmptySample() const { return {}; }

    void AddListener(Listener* inListener, uint64_t inSlot);
    void RemoveListener(Listener* inListener, uint64_t inSlot);

    const std::string& GetName() const { return mName; }
    int32_t GetMemoryIndex() const { return mMemoryIndex; }
    uint64_t GetSlotCount() const { return mSlotCount; }

protected:
    void NotifySlot(uint64_t inSlot);
    std::string ReadPathParam(int32_t inParamId) const;

    std::string mName;
    int32_t mMemoryIndex;
    uint64_t mMaxDurationMs;
    uint64_t mMinDurationMs = 1;
    uint64_t mSlotCount;
    std::vector<std::set<Listener*>> mListeners;
    std::vector<SampleData> mSamples;
    std::vector<std::string> mPaths;
    std::vector<int32_t> mPathParamIds;
    Sndfile::SndfileWrapper mFile;
    DeclarativeUI::SmartComponent* mOwner;
    IMessagePopup* mPopup = nullptr;
    DeclarativeUI::Signal<void(int, int)> mHasSampleInSlot;
};

class SwappableSampleMemory : public MultiSampleMemory
{
public:
    SwappableSampleMemory(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          const std::vector<uint32_t>& inAllParams, std::vector<int32_t> inPathParamIds,
                          int32_t inSelectorParamId, int32_t inMemoryIndex, uint64_t inMaxDurationMs,
                          DeclarativeUI::SmartComponent* inOwner);

    void ParameterValueChanged(int32_t inParamId) override;
    const SampleData* GetSample(uint64_t inSlot) const override;
    bool IsSlotEmpty(uint64_t inSlot) const override;
    bool LoadSlot(uint64_t inSlot, const std::string& inPath) override;
    bool ClearSlot(uint64_t inSlot) override;

    uint64_t GetCurrentSlot() const { return mCurrentSlot; }

private:
    uint64_t mCurrentSlot = 0;
    int32_t mSelectorParamId;
};

} // namespace Corvane::JuceCorvaneLib
