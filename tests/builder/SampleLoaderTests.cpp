// The sample loader built from a view: the length check on real files, the manager it hands
// paths to, the names it publishes and writes, clearing on deleted files, its error state.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/SampleLoader.h"
#include "libsndfile/include/sndfile_wrapper.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/MessagePopupXml.h"
#include "tests/common/LogCapture.h"
#include "tests/common/SoundFiles.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

namespace Corvane::Test
{
namespace
{
using JuceCorvaneLib::AudioSample;
using JuceCorvaneLib::MessagePopup;
using JuceCorvaneLib::SampleLoader;
using Text = const std::string&;

// Answers each path with the status set for it (success otherwise) and holds one reference per id.
struct FakeSamplesManager : JuceCorvaneLib::ISamplesManager
{
    // Ids 1 and 3 are the two sample parameters the fixture sets up. Id 2 is left out because it
    // holds the short name, not a sample.
    std::vector<int32_t> GetSampleIds() const override { return {1, 3}; }
    std::vector<std::string> GetSupportedExtensions() const override { return {".wav"}; }
    std::vector<std::string> GetSampleFolders() const override { return {}; }
    int32_t SetSamplePath(const std::string& inPath, int32_t inSampleId, bool inStore) override
    {
        // The call is recorded before the status is chosen, so a path answered with an error is
        // listed as well. Clearing sample 1 gives "1  stored" with two spaces, because the path
        // between them is empty.
        mCalls.push_back(std::to_string(inSampleId) + " " + inPath + (inStore ? " stored" : ""));
        mSamples[inSampleId] = AudioSample(inPath, 0, -1);
        // An empty path answers kNoSample whatever mStatus says, so a test that clears a sample
        // need not reset the status first.
        return inPath.empty() ? kNoSample : mStatus;
    }
    void ReportSampleStatuses() override {}
    AudioSample GetSample(int32_t inSampleId) const override
    {
        const auto found = mSamples.find(inSampleId);
        return found != mSamples.end() ? found->second : AudioSample();
    }
    int32_t ResolveSamplePath(const AudioSample& inSample, std::string& outPath) override
    {
        // The reference's text goes out unchanged: a sample held as "kit/snare.wav" resolves to
        // that relative path, with no folder put before it.
        outPath = inSample.GetText();
        return mStatus;
    }
    std::vector<std::string> mCalls;
    std::map<int32_t, AudioSample> mSamples;
    int32_t mStatus = kFound;
};

class SampleLoaders : public BuilderTest
{
protected:
    SampleLoaders()
    {
        // Parameter data is a zero-filled block of fixed size. The 32 bytes of "Short" are the
        // limit the long name is cut to in the name test.
        mParams[1] = {"Sample", {}, 0, 0.0f, std::string(290, '\0')};
        mParams[2] = {"Short", {}, 0, 0.0f, std::string(32, '\0')};
        mParams[3] = {"Other sample", {}, 0, 0.0f, std::string(290, '\0')};
    }
    // inAttributes lands inside the opening sampleloader tag and the short-name parameter becomes
    // its child. The message popup is part of the view because the length check shows its refusals
    // there.
    bool BuildLoader(const std::string& inAttributes, bool inWithShortName = true)
    {
        // The manager must be set before Build, as a sampleloader without one makes the build
        // fail.
        mSamplesManager = &mManager;
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <sampleloader title="Loader" x="10" y="10" w="80" h="24" text="Load" param="Sample" )" +
                     inAttributes + ">" +
                     (inWithShortName ? R"(<multiple_params param="Short" title="sample-short-name"/>)" : "") +
                     "</sampleloader>" + kMessagePopupXml + "</components></gui>");
    }
    // The reference belongs to the view last built, so it is fetched anew for each use and not
    // kept across a BuildLoader call. A component of another type makes the cast throw.
    SampleLoader& Loader() { return dynamic_cast<SampleLoader&>(*Find("Loader")); }
    MessagePopup& Popup() { return dynamic_cast<MessagePopup&>(*Find("MessagePopup")); }
    void Call(const char* inSlot, const std::string& inPath)
    {
        // any_cast needs the exact stored type, a function taking const std::string&; a signature
        // that differs even in the reference throws bad_any_cast.
        boost::any_cast<std::function<void(Text)>>(Loader().FindSlot(inSlot)->value)(inPath);
    }
    // Writes a mono 16-bit WAV whose length in seconds is inFrames / inRate: 80000 frames at 8000
    // give 10 seconds.
    std::string File(const std::string& inName, int32_t inRate, uint64_t inFrames)
    {
        const std::string path = mFolder + "/" + inName;
        WriteSoundFile(path, Sndfile::kFormatWav | Sndfile::kFormatPcm16, 1, inRate, inFrames);
        return path;
    }
    // Both signals append to mNames, so the order of the entries shows the order in which they are
    // sent. The connections are made on the current loader, so this must follow BuildLoader.
    std::vector<std::string> RecordNames()
    {
        for (const char* name : {"SampleNameLoaded", "SampleNameLoadedNoExt"})
            boost::any_cast<JuceCorvaneLib::DeclarativeUI::Signal<void(Text)>*>(Loader().FindSignal(name)->value)
                ->connect([this](Text inName) { mNames.push_back(inName); });
        return {};
    }

    FakeSamplesManager mManager;
    std::vector<std::string> mNames;
};

TEST_F(SampleLoaders, LengthCheckRefusesTooLongAndTooShortFilesAndAcceptsTheLimits)
{
    // Durations are in milliseconds. 80000 / 8000 is 10 s, over the 5000 allowed; 8000 / 8000 is 1
    // s, under 1500 and 2000. The last two rows lie exactly on their limit (40000 / 8000 = 5 s,
    // and 1 s) and must load, so the comparison is strict. The expected texts end in a space,
    // which the test compares too.
    struct Case
    {
        const char* mAttributes;
        int32_t mRate;
        uint64_t mFrames;
        const char* mRefusal;   // none: loaded
    } cases[] = {
        {R"(max-duration="5000")", 8000, 80000, "Sample is longer than 5 seconds "},
        {R"(min-duration="1500")", 8000, 8000, "Sample is shorter than 1.5 seconds "},
        {R"(min-duration="2000")", 8000, 8000, "Sample is shorter than 2 seconds "},
        {R"(max-duration="5000")", 8000, 40000, nullptr},
        {R"(min-duration="1000")", 8000, 8000, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        ASSERT_TRUE(BuildLoader(c.mAttributes)) << Error();
        // The view is rebuilt for each row but the fake manager stays, so calls from an earlier
        // row would otherwise still be listed.
        mManager.mCalls.clear();
        const std::string file = File("take.wav", c.mRate, c.mFrames);
        Call("FileSelectedChecked", file);
        if (c.mRefusal != nullptr)
        {
            EXPECT_TRUE(Popup().IsOpen());
            EXPECT_EQ(Popup().GetMessageComponent()->GetText(), c.mRefusal);
            // A refused file must not reach the manager at all, so the sample set before it is
            // kept.
            EXPECT_TRUE(mManager.mCalls.empty());
        }
        else
            EXPECT_EQ(mManager.mCalls, std::vector<std::string>{"1 " + file + " stored"});
    }
    // A file that is no sound file is refused with the library's reason.
    ASSERT_TRUE(BuildLoader(""));
    Write("not-a-sample.wav", "text");
    Call("FileSelectedChecked", mFolder + "/not-a-sample.wav");
    // rfind with position 0 tests for a prefix, which leaves the wording of the library's reason
    // open.
    EXPECT_EQ(Popup().GetMessageComponent()->GetText().rfind("An error happened while opening the sample. ", 0), 0u);
}

TEST_F(SampleLoaders, LoadingPublishesTheNameAndWritesTheShortName)
{
    // The limit of 10 ms and a path that is not written to disk show that "FileSelected" passes
    // the path on without opening the file.
    ASSERT_TRUE(BuildLoader(R"(max-duration="10")")) << Error();
    RecordNames();
    // "FileSelected" does not check the length.
    const std::string path = mFolder + "/drums/" + std::string(40, 'k') + ".take.wav";
    Call("FileSelected", path);
    EXPECT_EQ(mManager.mCalls, std::vector<std::string>{"1 " + path + " stored"});
    // The full name is sent first, then the name without its last extension: ".wav" goes and
    // ".take" stays.
    EXPECT_EQ(mNames, (std::vector<std::string>{std::string(40, 'k') + ".take.wav", std::string(40, 'k') + ".take"}));
    // The name without extension has 45 characters, so the first 32 fill the parameter completely,
    // with no room for a closing zero.
    EXPECT_EQ(mBuilder->mParams[2].mData, std::string(32, 'k'));
    EXPECT_TRUE(Loader().GetErrorText().empty());

    Call("FileSelected", mFolder + "/a.wav");
    // A shorter name is padded with zeros over the whole block, so nothing of the previous name is
    // left behind it.
    EXPECT_EQ(mBuilder->mParams[2].mData, "a" + std::string(31, '\0'));

    mNames.clear();
    // This slot takes no path, so it is cast to a different function type and cannot go through
    // Call.
    boost::any_cast<std::function<void()>>(Loader().FindSlot("FileDeleted")->value)();
    EXPECT_EQ(mManager.mCalls.back(), "1  stored");
    EXPECT_EQ(mNames, (std::vector<std::string>{"", ""}));
    // Clearing makes the fake answer kNoSample, which the loader must not show as an error.
    EXPECT_TRUE(Loader().GetErrorText().empty());
}

TEST_F(SampleLoaders, DeletedFilesAndFoldersClearTheSamplesThatUseThem)
{
    ASSERT_TRUE(BuildLoader("", false)) << Error();
    // The samples are put straight into the map, because setting them through SetSamplePath would
    // add entries to mCalls.
    mManager.mSamples[1] = AudioSample("kit/snare.wav", 0, 0);
    mManager.mSamples[3] = AudioSample("kit/other/hat.wav", 0, 0);
    Call("ClearIfMatchCurrent", "/somewhere/unrelated.wav");
    EXPECT_TRUE(mManager.mCalls.empty());
    Call("ClearIfMatchCurrentFolder", "/samples/kit");
    // Sample 3 lies under the same folder but stays: this slot looks at the loader's own sample,
    // id 1, while "ClearIfMatchAny" below goes through the manager's ids.
    EXPECT_EQ(mManager.mCalls, std::vector<std::string>{"1  stored"});
    mManager.mCalls.clear();
    // An empty sample is cleared again: its empty text lies in every path.
    Call("ClearIfMatchAny", "/samples/kit/other/hat.wav");
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"1  stored", "3  stored"}));
}

TEST_F(SampleLoaders, ErrorStateFollowsTheManagersStatusesAndNeedsAManager)
{
    LogCapture log({"internal"}, "sample-loader");
    ASSERT_TRUE(BuildLoader("", false)) << Error();
    // The fake tells no listener about the status, so the error text that follows comes from the
    // value SetSamplePath returned.
    mManager.mStatus = 6;
    Call("FileSelected", "/gone.wav");
    EXPECT_EQ(Loader().GetErrorText(), "Error");
    EXPECT_TRUE(log.Contains("[SAMPLE LOADER] Error loading sample: File not found on filesystem")) << log.All();
    // The status call is made directly, as a manager would make it. It names the loader's own
    // sample, so the good status removes the error text.
    Loader().OnSampleStatusChanged(1, 0, "/back.wav");
    EXPECT_TRUE(Loader().GetErrorText().empty());
    Loader().OnSampleStatusChanged(3, 6, "/other.wav");   // another sample's
    EXPECT_TRUE(Loader().GetErrorText().empty());

    // BuildLoader would set the manager again, so this document is written out here.
    mSamplesManager = nullptr;
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <sampleloader title="Loader" x="10" y="10" w="80" h="24" param="Sample"/></components></gui>)"));
    EXPECT_EQ(Error(), "[SAMPLE LOADER] Unable to find samples manager");
}

} // namespace
} // namespace Corvane::Test
