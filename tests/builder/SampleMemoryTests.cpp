// Sample memories built from a view's shared components: their slots follow path parameters and
// hold the audio of real files, tell their listeners and say whether a slot has a sample.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "libsndfile/include/sndfile_wrapper.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/MessagePopupXml.h"
#include "tests/common/SoundFiles.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <utility>

namespace Corvane::Test
{
namespace
{
using JuceCorvaneLib::MessagePopup;
using JuceCorvaneLib::MultiSampleMemory;
using JuceCorvaneLib::SampleData;
using JuceCorvaneLib::SwappableSampleMemory;

// Keeps what the memory tells it, in order. The inherited constructor takes the memory and the
// slot to listen to, or kAllSlots.
struct Listening : MultiSampleMemory::Listener
{
    using Listener::Listener;
    void OnSampleChanged(uint64_t inSlot) override { mChanged.push_back(inSlot); }
    // Counts calls instead of setting a flag, because a listener on all slots is told once for
    // each slot.
    void OnMemoryDeleted() override { ++mDeleted; }
    std::vector<uint64_t> mChanged;
    int mDeleted = 0;
};

class SampleMemories : public BuilderTest
{
protected:
    SampleMemories()
    {
        // Parameters 1 to 3 hold paths as zero-filled blocks of 300 bytes; SetPath writes blocks
        // of the same size.
        for (uint32_t id = 1; id <= 3; ++id)
            mParams[id] = {"Path " + std::to_string(id), {}, 0, 0.0f, std::string(300, '\0')};
        // The selected slot runs from 0 to 4 and its stored value is normalised, which is why
        // Select divides by 4.
        mParams[4] = {"Selected", {}, 0, 0.0f, {}, 0.0f, 4.0f};
    }

    bool BuildMemory(const std::string& inMemory)
    {
        return Build("<gui><sharedcomponents>" + inMemory + R"(</sharedcomponents>
            <components x="0" y="0" w="PW" h="PH">)" + kMessagePopupXml + "</components></gui>");
    }
    // inMore adds attributes to the opening tag and inParams becomes the children. The index 3
    // must match the one TheMemory looks up.
    static std::string Memory(const std::string& inTag, const std::string& inParams, const std::string& inMore = {})
    {
        return "<" + inTag + R"( title="Samples" memory-index="3" )" + inMore + ">" + inParams + "</" + inTag + ">";
    }
    // Each pair is a parameter id and the N of its sample-path-N title. The elements keep the
    // order of the pairs, which the sequence test relies on.
    static std::string PathParams(const std::vector<std::pair<uint32_t, int>>& inTitles)
    {
        std::string text;
        for (const auto& [id, n] : inTitles)
            text += R"(<multiple_params param="Path )" + std::to_string(id) + R"(" title="sample-path-)" +
                    std::to_string(n) + R"("/>)";
        return text;
    }
    // Needs a successful build, hence the ASSERT_TRUE around BuildMemory in the tests. The
    // reference ends with the builder or the next build.
    MultiSampleMemory& TheMemory() { return *mBuilder->FindSampleMemory(3); }
    // Writes the path into the parameter as the host would, and tells the memory.
    void SetPath(uint32_t inId, const std::string& inPath)
    {
        // A fresh zeroed block keeps the tail of a longer earlier path from showing up behind a
        // shorter one. The size stays 300 as long as the path fits in it.
        std::string data(300, '\0');
        data.replace(0, inPath.size(), inPath);
        mBuilder->mParams[inId].mData = data;
        TheMemory().ParameterValueChanged(int32_t(inId));
    }
    void Select(float inSlot)
    {
        // Slot 2 is stored as 2 / 4 = 0.5. Slot -1 gives -0.25, outside the normalised range,
        // which the swappable test uses on purpose.
        mBuilder->mParams[4].mValue = inSlot / 4.0f;
        TheMemory().ParameterValueChanged(4);
    }
    std::string File(const std::string& inName, int32_t inChannels, int32_t inRate, uint64_t inFrames,
                     int32_t inFormat = Sndfile::kFormatWav | Sndfile::kFormatPcm16)
    {
        const std::string path = mFolder + "/" + inName;
        WriteSoundFile(path, inFormat, inChannels, inRate, inFrames);
        return path;
    }
    // Records "HasSampleInSlot" as (slot, has).
    std::vector<std::pair<int, int>>& RecordHasSample()
    {
        // Connects to the memory of the current build, so it must follow BuildMemory. The returned
        // reference is to the fixture's list, so a caller sees the entries added later.
        const auto* signal = TheMemory().FindSignal("HasSampleInSlot");
        EXPECT_NE(signal, nullptr);
        boost::any_cast<JuceCorvaneLib::DeclarativeUI::Signal<void(int, int)>*>(signal->value)
            ->connect([this](int inSlot, int inHas) { mHasSample.emplace_back(inSlot, inHas); });
        return mHasSample;
    }
    MessagePopup& Popup() { return dynamic_cast<MessagePopup&>(*Find("MessagePopup")); }

    std::vector<std::pair<int, int>> mHasSample;
};

TEST_F(SampleMemories, SlotsComeFromTheSamplePathTitlesInSequence)
{
    // In the second case title 2 comes while title 1 is still awaited, so it makes no slot; title
    // 1 then makes the single one.
    const std::pair<std::vector<std::pair<uint32_t, int>>, uint64_t> cases[] = {
        {{{1, 1}, {2, 2}, {3, 3}}, 3},
        {{{2, 2}, {1, 1}}, 1},
    };
    for (const auto& [titles, slots] : cases)
    {
        ASSERT_TRUE(BuildMemory(Memory("multi_sample_memory", PathParams(titles)))) << Error();
        EXPECT_EQ(TheMemory().GetSlotCount(), slots);
    }
    EXPECT_FALSE(BuildMemory(Memory("multi_sample_memory", R"(<multiple_params param="Path 1" title="other"/>)")));
    EXPECT_NE(Error().find("multi_sample_memory must declare at least one sample with a multiple_params titled "
                           "sample-path-N."),
              std::string::npos)
        << Error();
    // The path alone is enough for a multi_sample_memory, but the swappable kind must also be
    // given the parameter that selects its slot.
    EXPECT_FALSE(BuildMemory(Memory("swappable_sample_memory", PathParams({{1, 1}}))));
    EXPECT_NE(Error().find("selected-slot"), std::string::npos) << Error();
    // Written by hand because Memory() puts a memory-index on each element it makes.
    EXPECT_FALSE(BuildMemory(R"(<multi_sample_memory title="Samples"><multiple_params param="Path 1" title="sample-path-1"/></multi_sample_memory>)"));
    EXPECT_NE(Error().find("memory-index"), std::string::npos) << Error();
}

TEST_F(SampleMemories, LoadsRealFilesTellsListenersAndReportsEachSlot)
{
    ASSERT_TRUE(BuildMemory(Memory("multi_sample_memory", PathParams({{1, 1}, {2, 2}})))) << Error();
    // Three listeners on slot 0, on all slots and on slot 1 show who is told. Slots count from 0
    // while titles count from 1, so sample-path-1 is slot 0.
    Listening first(&TheMemory(), 0);
    Listening every(&TheMemory(), MultiSampleMemory::kAllSlots);
    Listening second(&TheMemory(), 1);
    auto& hasSample = RecordHasSample();

    const std::string stereo = File("stereo.wav", 2, 48000, 4800);
    SetPath(1, stereo);
    const SampleData* sample = TheMemory().GetSample(0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->channels, 2);
    EXPECT_EQ(sample->sampleRate, 48000.0f);
    EXPECT_EQ(sample->frames, 4800u);
    // Channels count from 0 in SoundFileValue, so 1 is the second channel; comparing it proves
    // that the stereo frames were split correctly.
    EXPECT_EQ(sample->secondChannel[17], SoundFileValue(17, 1));
    EXPECT_EQ(TheMemory().GetSamplePath(0), stereo);
    EXPECT_EQ(first.mChanged, std::vector<uint64_t>{0});
    EXPECT_EQ(every.mChanged, std::vector<uint64_t>{0});
    EXPECT_TRUE(second.mChanged.empty());

    const std::string aiff = File("mono.aiff", 1, 22050, 2205, Sndfile::kFormatAiff | Sndfile::kFormatPcm16);
    SetPath(2, aiff);
    EXPECT_EQ(TheMemory().GetSample(1)->channels, 1);
    EXPECT_EQ(TheMemory().GetSample(1)->frames, 2205u);
    // A mono file leaves the second channel empty instead of repeating the first, so code that
    // reads it must check for that.
    EXPECT_TRUE(TheMemory().GetSample(1)->secondChannel.empty());
    EXPECT_EQ(second.mChanged, std::vector<uint64_t>{1});

    // A missing file keeps the sample there and says so in the popup.
    SetPath(1, mFolder + "/missing.wav");
    EXPECT_EQ(TheMemory().GetSample(0)->frames, 4800u);
    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
              "An error occured when trying to load the sample " + mFolder +
                  "/missing.wav. The file may be missing or is not a valid audio file.");
    // A failed load changes no sample, so the listener's count stays at the one load before it.
    EXPECT_EQ(first.mChanged.size(), 1u);

    // Emptied twice on purpose: the second call finds the slot already empty, so the listener is
    // told once, while "HasSampleInSlot" is sent both times.
    SetPath(1, "");
    SetPath(1, "");
    EXPECT_TRUE(TheMemory().IsSlotEmpty(0));
    EXPECT_EQ(first.mChanged.size(), 2u);
    // One entry for each SetPath: the stereo file, the AIFF in slot 1, the missing file, which
    // still reports 1 because the old sample stayed, and the two empty paths.
    EXPECT_EQ(hasSample, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0}}));
}

TEST_F(SampleMemories, LongFilesAreCutAndOtherChannelCountsRefusedWithoutMessage)
{
    ASSERT_TRUE(BuildMemory(Memory("multi_sample_memory", PathParams({{1, 1}}), R"(max-duration="1500")")))
        << Error();
    SetPath(1, File("long.wav", 1, 8000, 8000 * 3));
    // The limit is 1500 ms, so at 8000 frames a second 12000 of the 24000 frames are kept.
    EXPECT_EQ(TheMemory().GetSample(0)->frames, 12000u);

    SetPath(1, File("six.wav", 6, 8000, 800));
    // The six-channel file is not taken, so the frames of long.wav are still there. The slot's
    // path below already names six.wav, so path and audio can differ after a refusal.
    EXPECT_EQ(TheMemory().GetSample(0)->frames, 12000u);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(TheMemory().GetSamplePath(0), mFolder + "/six.wav");
}

TEST_F(SampleMemories, SwappableMemoryHoldsOnlyTheSelectedSlot)
{
    ASSERT_TRUE(BuildMemory(Memory("swappable_sample_memory",
                                   PathParams({{1, 1}, {2, 2}, {3, 3}}) +
                                       R"(<multiple_params param="Selected" title="selected-slot"/>)")))
        << Error();
    Listening third(&TheMemory(), 2);
    auto& hasSample = RecordHasSample();
    // "Selected" starts at 0, so slot 0 is the current one and its file is loaded at once.
    SetPath(1, File("a.wav", 1, 8000, 800));
    // Slot 2 is not selected: its path is kept in the parameter but no audio is loaded and its
    // listener hears nothing.
    SetPath(3, File("c.wav", 2, 8000, 1600));
    EXPECT_FALSE(TheMemory().IsSlotEmpty(0));
    EXPECT_TRUE(TheMemory().IsSlotEmpty(2));
    EXPECT_TRUE(third.mChanged.empty());

    Select(2.0f);
    auto& swappable = dynamic_cast<SwappableSampleMemory&>(TheMemory());
    EXPECT_EQ(swappable.GetCurrentSlot(), 2u);
    // Selecting slot 2 gives up the audio of slot 0 and loads the file its own parameter already
    // names, without another SetPath.
    EXPECT_EQ(TheMemory().GetSample(0), nullptr);
    ASSERT_NE(TheMemory().GetSample(2), nullptr);
    EXPECT_EQ(TheMemory().GetSample(2)->frames, 1600u);
    EXPECT_EQ(third.mChanged, std::vector<uint64_t>{2});
    // Slot 2 is already current, 3 is past the last of the three slots and -1 is below the first;
    // none of them may reload or tell the listener.
    for (const float ignored : {2.0f, 3.0f, -1.0f})
        Select(ignored);
    EXPECT_EQ(swappable.GetCurrentSlot(), 2u);
    EXPECT_EQ(third.mChanged.size(), 1u);
    // Both entries come from the SetPath calls, with 0 for the unselected slot; changing the
    // selection sends none.
    EXPECT_EQ(hasSample, (std::vector<std::pair<int, int>>{{0, 1}, {2, 0}}));
}

TEST_F(SampleMemories, ListenSlotAttributeAndTheMemoryGoingFirst)
{
    ASSERT_TRUE(BuildMemory(Memory("multi_sample_memory", PathParams({{1, 1}, {2, 2}, {3, 3}})))) << Error();
    rapidxml::xml_document<char> document;
    // rapidxml parses in place and writes into the text, so it needs an array that can be changed
    // and that outlives the nodes pointing into it.
    char all[] = R"(<v listen-slot="all"/>)";
    document.parse<0>(all);
    EXPECT_EQ(MultiSampleMemory::ReadListenSlotAttribute(*document.first_node(), mBuilder->GetShared()),
              MultiSampleMemory::kAllSlots);
    // The attribute is evaluated as an expression, so "1+1" means slot 2.
    char sum[] = R"(<v listen-slot="1+1"/>)";
    document.parse<0>(sum);
    EXPECT_EQ(MultiSampleMemory::ReadListenSlotAttribute(*document.first_node(), mBuilder->GetShared()), 2u);

    // Held by pointer so that the listener can be destroyed at a chosen moment, after the memory
    // it listens to.
    auto every = std::make_unique<Listening>(&TheMemory(), MultiSampleMemory::kAllSlots);
    mBuilder.reset();   // the builder owns the memory
    EXPECT_EQ(every->mDeleted, 3);
    // The memory clears the listener's pointer as it goes, which tells the listener's destructor
    // that there is nothing left to unregister from.
    EXPECT_EQ(every->mMemory, nullptr);
    every.reset();   // touches no memory
}

} // namespace
} // namespace Corvane::Test
