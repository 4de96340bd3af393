// The mini preset manager built from a test GUI document: its members saved to a file of their
// own (only those whose conditions hold, paths inside the samples folder relative to it) and
// loaded back through its slots and its load parameter, the loading flag, one undo step a load,
// the values of a file read kind by kind, the failures shown in the message popup, and the
// refusals of its declaration.

#include "jucecorvanelib/src/actions/MiniPresetManager.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "tests/builder/BuilderTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;

// Runs a preset manager against a fixed set of fake parameters and checks the files it writes, the
// parameter values it sets and the order of its edits. The fixture fills mParams, builds a
// document from them, then calls the manager's slots by name. From then on Param() reads the
// parameters held by the builder, so a change to mParams counts only if made before a build. The
// builder's journal gathers the edits, and tests clear it just before the call they examine. The
// enumerators are the parameter ids, used as indexes into mParams and as the id passed to
// ParameterValueChanged.
enum : uint32_t
{
    kMode,
    kLevel,
    kShape,
    kSamplePath,
    kBlob,
    kLoading,
    kFile,
};

// The sample is a member only in Sample mode and the shape only in Osc mode, so the two are never
// saved together. One condition gives its value as "value" and the other as "value1", which covers
// both spellings, and the loop from 1 to 1 yields a single shape entry. The order here is the
// member order that the undo test relies on.
const std::string kMembers = R"(
      <param key="level" name="Level"/>
      <condition param="Mode" value="Sample"><param key="sample" name="SamplePath"/></condition>
      <condition param="Mode" value1="Osc"><for src="k" from="1" to="1"><param key="shape" name="Shape"/></for></condition>
      <param key="blob" name="Blob"/>)";

// The message popup's element goes into each document because failures are shown through it and
// the tests look it up by title.
std::string Document(const std::string& inAttributes, const std::string& inMembers = kMembers)
{
    return R"(<gui><components x="0" y="0" w="400" h="300">)" + std::string(kMessagePopupElement) +
           R"(</components><actions><mini_preset_manager title="Mini" )" + inAttributes + ">" + inMembers +
           "</mini_preset_manager></actions></gui>";
}

class MiniPresetManagerTest : public BuilderTest
{
protected:
    // A parameter with value names is discrete and starts at the given index. One without names is
    // continuous, with a normalized value, unless it is given a data buffer. The length of that
    // buffer is the parameter's fixed size.
    MiniPresetManagerTest()
    {
        mParams[kMode] = {"Mode", {"Osc", "Sample"}, 0};
        mParams[kLevel] = {"Level", {}, 0, 0.25f};
        // With this maximum, the normalized 0.25 stands for 2.5 in a saved file, so a mix-up of
        // the two scales shows up.
        mParams[kLevel].mMax = 10.0f;
        mParams[kShape] = {"Shape", {"Sine", "Saw", "Square"}, 1};
        mParams[kSamplePath] = {"SamplePath", {}, 0, 0.0f, std::string(64, '\0')};
        mParams[kSamplePath].mTextData = true;
        // The explicit length of 4 makes the buffer exactly four bytes, the size that longer and
        // shorter blobs are fitted to later.
        mParams[kBlob] = {"Blob", {}, 0, 0.0f, std::string("\x01\x02\x03\x04", 4)};
        mParams[kLoading] = {"Loading", {"Off", "On"}, 0};
        mParams[kFile] = {"File", {}, 0, 0.0f, std::string(128, '\0')};
        mParams[kFile].mTextData = true;
    }
    // Uses the default members. On failure it returns before touching the manager, leaving the
    // reason in the builder's last error.
    bool BuildManager(const std::string& inAttributes = R"(preset-loading="Loading")")
    {
        if (!Build(Document(inAttributes)))
            return false;
        // Can only be set once the build has created the manager. The closing slash matters
        // because relative paths are appended to this folder directly.
        Manager().mSamplesFolder = mFolder + "/samples/";
        return true;
    }
    // Valid only after a successful build. The cast to a reference throws if the action is of
    // another type.
    MiniPresetManager& Manager() const { return dynamic_cast<MiniPresetManager&>(*mBuilder->GetAction("Mini")); }
    void Slot(const char* inSlot, const std::string& inPath)
    {
        // The any_cast needs exactly this function type, so a slot registered with another
        // signature throws instead of being called wrongly.
        boost::any_cast<std::function<void(const std::string&)>>(Manager().FindSlot(inSlot)->value)(inPath);
    }
    TestParam& Param(uint32_t inId) { return mBuilder->mParams.at(inId); }
    static void SetText(TestParam& ioParam, const std::string& inText)
    {
        // Zeroes the whole buffer first so that no tail of a longer earlier text survives, then
        // overwrites the start. The text must fit in the buffer, since a longer one would make the
        // string grow beyond the parameter's size.
        ioParam.mData.assign(ioParam.mData.size(), '\0');
        ioParam.mData.replace(0, inText.size(), inText);
    }
    // Cuts at the first zero byte; with none, find returns npos and the whole buffer is the text.
    static std::string Text(const TestParam& inParam) { return inParam.mData.substr(0, inParam.mData.find('\0')); }
    static std::string FileText(const std::string& inPath)
    {
        std::ifstream file(inPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string PopupMessage() const
    {
        return dynamic_cast<MessagePopup&>(*Find("MessagePopup")).GetMessageComponent()->GetText();
    }
};

TEST_F(MiniPresetManagerTest, SavesTheMembersThatHoldAndLoadsThemBack)
{
    ASSERT_TRUE(BuildManager()) << mBuilder->GetLastError();
    const std::string first = mFolder + "/mini/osc.xml";
    Slot("SavePreset", first);
    const std::string saved = FileText(first);
    EXPECT_NE(saved.find("<instrument_version value=\"1.9.4.6366\""), std::string::npos) << saved;
    // 0.25 of the range up to 10 is written as 2.5, with the normalized value beside it.
    EXPECT_NE(saved.find(R"(key="level" value="2.500000" normalized="0.250000")"), std::string::npos) << saved;
    // Index 1 of three names is 1 / (3 - 1) = 0.5 normalized, and the name is saved as the value.
    EXPECT_NE(saved.find(R"(key="shape" value="Saw" normalized="0.500000")"), std::string::npos) << saved;
    // The bytes 1, 2, 3, 4 in Base64; six digits carry them and two signs pad the last group.
    EXPECT_NE(saved.find(R"(key="blob" value="AQIDBA==")"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("sample"), std::string::npos) << "the sample is no member while the mode is Osc";

    // Changed, then loaded back: each member through one edit, the loading flag raised meanwhile.
    Param(kLevel).mValue = 0.9f;
    Param(kShape).mIndex = 0;
    Param(kBlob).mData.assign(4, '\0');
    // Drops the entries made so far, so that the positions checked below count from the start of
    // the load.
    mBuilder->mJournal.clear();
    Slot("LoadPreset", first);
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 0.25f);
    EXPECT_EQ(Param(kShape).mIndex, 1);
    EXPECT_EQ(Param(kBlob).mData, std::string("\x01\x02\x03\x04", 4));
    const auto& journal = mBuilder->mJournal;
    // The flag alone accounts for six entries, a begin, a value and an end for both raising and
    // lowering it. The check also keeps the indexes below in range.
    ASSERT_GE(journal.size(), 6u);
    EXPECT_EQ(journal[1], "Loading 1");
    // The last entry is the end of the flag's edit, so the value 0 sits one before it. The flag
    // therefore drops only after the members are done.
    EXPECT_EQ(journal[journal.size() - 2], "Loading 0");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin Level"), 2) << "reset, then the file's value";

    // In sample mode the sample's path is saved inside the samples folder and read back whole.
    Param(kMode).mIndex = 1;
    SetText(Param(kSamplePath), Manager().mSamplesFolder + "drums/kick.wav");
    const std::string second = mFolder + "/mini/sample.xml";
    Slot("SavePreset", second);
    EXPECT_NE(FileText(second).find(R"(key="sample" value="drums/kick.wav")"), std::string::npos) << FileText(second);
    // Emptied so that the path found after the load can only have come from the file.
    SetText(Param(kSamplePath), "");
    Slot("LoadPreset", second);
    EXPECT_EQ(Text(Param(kSamplePath)), Manager().mSamplesFolder + "drums/kick.wav");
    // A member whose condition fails is not saved, yet reset at a load: the shape's default.
    EXPECT_EQ(Param(kShape).mIndex, 0);
}

// Calls the reader directly, without a file or a load around it. The mode stays Osc here, yet the
// sample's value is accepted, so this call does not depend on a member's condition.
TEST_F(MiniPresetManagerTest, AFilesValuesAreReadByTheirParametersKind)
{
    ASSERT_TRUE(BuildManager()) << mBuilder->GetLastError();
    MiniPresetManager& manager = Manager();
    using S = MiniPresetManager::Status;
    EXPECT_EQ(manager.ReadAndNotifyValue("sample", "drums\\snare.wav"), S::kNone);
    EXPECT_EQ(Text(Param(kSamplePath)), manager.mSamplesFolder + "drums/snare.wav") << "Windows separators";
    // An empty value clears the path and is not joined to the samples folder, which would
    // otherwise leave the bare folder as the sample.
    EXPECT_EQ(manager.ReadAndNotifyValue("sample", ""), S::kNone);
    EXPECT_EQ(Text(Param(kSamplePath)), "");
    EXPECT_EQ(manager.ReadAndNotifyValue("blob", "/w=="), S::kNone);
    // The value decodes to the single byte ff, and the other three are filled with zeros. The
    // length is given because the literal holds zero bytes.
    EXPECT_EQ(Param(kBlob).mData, std::string("\xff\0\0\0", 4)) << "padded to the parameter's size";
    // Decodes to six bytes, 1 to 6, of which the parameter keeps the first four.
    EXPECT_EQ(manager.ReadAndNotifyValue("blob", "AQIDBAUG"), S::kNone);
    EXPECT_EQ(Param(kBlob).mData, std::string("\x01\x02\x03\x04", 4)) << "cut to it";
    // One Base64 digit carries only six bits, too few for a byte, so the text cannot be decoded.
    EXPECT_EQ(manager.ReadAndNotifyValue("blob", "A"), S::kContentCorrupted);
    // File values are in the parameter's own units: 7.5 of 10 becomes 0.75 normalized.
    EXPECT_EQ(manager.ReadAndNotifyValue("level", "7.5"), S::kNone);
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 0.75f);
    EXPECT_EQ(manager.ReadAndNotifyValue("level", "40"), S::kNone);
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 1.0f) << "limited to the range";
    // A number followed by other text is refused as a whole. The level stays at the 1.0 of the
    // previous read and does not become 0.75.
    EXPECT_EQ(manager.ReadAndNotifyValue("level", "7.5dB"), S::kContentCorrupted);
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 1.0f);
    EXPECT_EQ(manager.ReadAndNotifyValue("shape", "Square"), S::kNone);
    EXPECT_EQ(Param(kShape).mIndex, 2);
    EXPECT_EQ(manager.ReadAndNotifyValue("shape", "Triangle"), S::kNone);
    EXPECT_EQ(Param(kShape).mIndex, 0) << "a name it does not have is the first value";
    // An unknown key is passed over without an error, so a file with extra entries does not fail
    // for them.
    EXPECT_EQ(manager.ReadAndNotifyValue("volume", "1"), S::kNone) << "no member of that key";
}

TEST_F(MiniPresetManagerTest, EachLoadIsOneUndoStepAndTheLoadParameterLoadsItsFile)
{
    // Has to be set before the build, like the parameters.
    mWithUndo = true;
    ASSERT_TRUE(BuildManager(R"(preset-loading="Loading" load="File" undo-redo-transaction="1" dont-reload="1")"))
        << mBuilder->GetLastError();
    const std::string path = mFolder + "/mini/a.xml";
    Slot("SavePreset", path);
    Param(kLevel).mValue = 0.6f;
    Param(kShape).mIndex = 2;

    // The path written into the load parameter is loaded as one step of the history.
    SetText(Param(kFile), path);
    // SetText only changes the stored bytes, so the test itself reports the change that starts the
    // load.
    Manager().ParameterValueChanged(int32_t(kFile));
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 0.25f);
    EXPECT_EQ(Param(kShape).mIndex, 1);
    // The step is named after the file without its folder and extension: a.xml gives "Load a".
    EXPECT_EQ(mBuilder->mUndo.mNames, std::vector<std::string>{"Load a"});
    EXPECT_EQ(Manager().GetCurrentPath(), path);

    // The same file again reads nothing: the flag only pulses.
    Param(kLevel).mValue = 0.5f;
    mBuilder->mJournal.clear();
    Slot("LoadPreset", path);
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 0.5f);
    EXPECT_EQ(mBuilder->mJournal,
              (std::vector<std::string>{"begin Loading", "Loading 1", "end Loading", "begin Loading", "Loading 0",
                                        "end Loading"}));

    // The first load's undo puts back what the members held before it.
    ASSERT_TRUE(mBuilder->mUndo.mUndos.front()());
    EXPECT_FLOAT_EQ(Param(kLevel).mValue, 0.6f);
    EXPECT_EQ(Param(kShape).mIndex, 2);
    EXPECT_EQ(Param(kLoading).mIndex, 0);

    // An empty path does nothing, not even the flag.
    mBuilder->mJournal.clear();
    Slot("LoadPreset", "");
    EXPECT_TRUE(mBuilder->mJournal.empty());
}

// The undo of a load restores the members it recorded, in reverse member order unless
// "reversed-undo" is off; a recorded value it cannot read (a level that printed as infinite)
// stops the restore there and is shown with no file name.
TEST_F(MiniPresetManagerTest, AnUndoRestoresTheRecordedMembersInItsOrderAndStopsAtABadValue)
{
    // In Osc mode the recorded members are level, shape and blob. A bad level comes last in
    // reverse order, so blob and shape are restored before the stop; in forward order it comes
    // first and nothing is restored.
    const struct
    {
        const char* mReversed;
        bool mBadLevel;
        std::vector<std::string> mRestored;   // the members edited by the undo, in order
    } cases[] = {
        {"1", false, {"Blob", "Shape", "Level"}},
        {"0", false, {"Level", "Shape", "Blob"}},
        {"1", true, {"Blob", "Shape"}},
        {"0", true, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("reversed ") + c.mReversed + (c.mBadLevel ? ", bad level" : ""));
        mWithUndo = true;
        mParams[kLevel].mMax = c.mBadLevel ? std::numeric_limits<float>::infinity() : 10.0f;
        ASSERT_TRUE(BuildManager(std::string(R"(preset-loading="Loading" undo-redo-transaction="1" reversed-undo=")") +
                                 c.mReversed + "\""))
            << mBuilder->GetLastError();
        const std::string path = mFolder + "/mini/u.xml";
        // Names only the shape. The undo still edits level and blob, because a load resets every
        // current member and not just those in the file.
        Write("mini/u.xml", R"(<rootnode><param key="shape" value="Square"/></rootnode>)");
        Slot("LoadPreset", path);
        ASSERT_EQ(mBuilder->mUndo.mUndos.size(), 1u);
        // Hidden after the load so that its visibility below tells of the undo alone.
        Find("MessagePopup")->setVisible(false);
        mBuilder->mJournal.clear();
        // The undo reports true even when a bad value cuts it short; the popup is what shows the
        // failure.
        EXPECT_TRUE(mBuilder->mUndo.mUndos.back()());
        std::vector<std::string> restored;
        // Keeps the names of the members edited, in order, by stripping the six characters of
        // "begin ". The flag's own edits are left out.
        for (const std::string& line : mBuilder->mJournal)
            if (line.rfind("begin ", 0) == 0 && line != "begin Loading")
                restored.push_back(line.substr(6));
        EXPECT_EQ(restored, c.mRestored);
        EXPECT_EQ(Find("MessagePopup")->isVisible(), c.mBadLevel);
        if (c.mBadLevel)
            EXPECT_EQ(PopupMessage(), "An error occured when loading file . File content is corrupted.");
        // The flag must come down even when the restore stops early.
        EXPECT_EQ(Param(kLoading).mIndex, 0);
        if (!c.mBadLevel)
            EXPECT_EQ(Param(kShape).mIndex, 1) << "the shape before the load";
        mBuilder->mUndo.mUndos.clear();
        mBuilder->mUndo.mNames.clear();
    }
}

// A relative path is completed by the slot: "/" between the resources folder and the path, the
// samples folder (which ends in its separator) and the path put together as they are.
TEST_F(MiniPresetManagerTest, TheFolderSlotsCompleteARelativePathEachTheirWay)
{
    ASSERT_TRUE(BuildManager()) << mBuilder->GetLastError();
    Manager().mResourcesFolder = mFolder + "/resources";
    Write("resources/mini/r.xml", R"(<rootnode><param key="shape" value="Square"/></rootnode>)");
    Write("samples/s.xml", R"(<rootnode><param key="shape" value="Sine"/></rootnode>)");
    const struct
    {
        const char* mSlot;
        std::string mPath, mFull;
        int mShape;
    } cases[] = {
        {"LoadPresetFromResourcesFolder", "mini/r.xml", mFolder + "/resources/mini/r.xml", 2},
        {"LoadPresetFromSampleFolder", "s.xml", mFolder + "/samples/s.xml", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSlot);
        // Saw is named by neither file, so an index still at 1 would mean that the load did not
        // happen.
        Param(kShape).mIndex = 1;
        Find("MessagePopup")->setVisible(false);
        Slot(c.mSlot, c.mPath);
        EXPECT_EQ(Manager().GetCurrentPath(), c.mFull);
        EXPECT_EQ(Param(kShape).mIndex, c.mShape);
        EXPECT_FALSE(Find("MessagePopup")->isVisible()) << PopupMessage();
    }
}

TEST_F(MiniPresetManagerTest, FailuresAreShownInTheMessagePopup)
{
    ASSERT_TRUE(BuildManager()) << mBuilder->GetLastError();
    struct Case
    {
        std::string file;
        const char* contents;
        std::string message;
    };
    const std::string folder = mFolder + "/mini/";
    const std::vector<Case> cases = {
        {folder + "none.xml", nullptr,
         "An error occured when loading file " + folder + "none.xml. File could not be opened."},
        {folder + "other.xml", "<other/>",
         "An error occured when loading file " + folder + "other.xml. File could not be opened."},
        {folder + "bad.xml", R"(<rootnode><param key="level" value="loud"/></rootnode>)",
         "An error occured when loading file " + folder + "bad.xml. File content is corrupted."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A null entry stands for a file that is never written, which gives the
        // could-not-be-opened case. A file with the wrong root element gets the same message.
        if (c.contents != nullptr)
            Write("mini/" + std::filesystem::path(c.file).filename().string(), c.contents);
        Find("MessagePopup")->setVisible(false);
        Slot("LoadPreset", c.file);
        EXPECT_TRUE(Find("MessagePopup")->isVisible());
        EXPECT_EQ(PopupMessage(), c.message);
        // A failed load must lower the flag too, or whatever watches it would see a load that
        // never ends.
        EXPECT_EQ(Param(kLoading).mIndex, 0);
    }
    // A folder that cannot be made.
    Write("blocked", "a file");
    // The parent of the target is a regular file, so no directory can be created under that name.
    Slot("SavePreset", mFolder + "/blocked/mini.xml");
    EXPECT_EQ(PopupMessage(),
              "An error occured when saving file " + mFolder + "/blocked/mini.xml. File could not be written on disk.");
}

// Each case breaks one rule of the declaration, and the build as a whole must fail.
TEST_F(MiniPresetManagerTest, ADeclarationItCannotServeIsRefused)
{
    struct Case
    {
        std::string attributes;
        std::string members;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"(load="Level")", "", "[MiniPresetManager] Load param should be a data representing a file path. [Mini]"},
        {"", R"(<condition param="Mode"><param key="a" name="Level"/></condition>)",
         "[MiniPresetManager] Condition values are undefined."},
        {"", R"(<condition param="Level" value="1"><param key="a" name="Shape"/></condition>)",
         "[MiniPresetManager] Condition parameter must be discrete: Level [Mini]"},
        {"", R"(<condition param="Mode" value="Wave"><param key="a" name="Level"/></condition>)",
         "[MiniPresetManager] Condition value Wave not valid for parameter Mode [Mini]"},
        {"", R"(<param key="a" name="Level"/><param key="a" name="Shape"/>)",
         "[MiniPresetManager] Key: a already found. [Mini]"},
        {"", R"(<param name="Level"/>)", "Attribute (key) required not defined"},
        {"", R"(<param key="a"/>)", "Attribute (name) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Builds directly because BuildManager takes no members of its own.
        EXPECT_FALSE(Build(Document(c.attributes, c.members)));
        // Searched for as a part of the error, so any text around the message does not matter.
        EXPECT_NE(mBuilder->GetLastError().find(c.message), std::string::npos) << mBuilder->GetLastError();
    }
}

} // namespace
} // namespace Corvane::Test
