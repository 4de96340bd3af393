// The samples rule over a small host of data parameters: its element, its folder table and path
// rules, both directions of each sample/processor-path pair, the listeners' statuses, and the
// preset operations that export, import and collect a preset's sample files.

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "tests/common/LogCapture.h"
#include "vodizivudo/src/actions/SampleExportHelper.h"
#include "vodizivudo/src/actions/SamplesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace Corvane::Test
{
namespace
{
using namespace VodizivUdo;
using JuceCorvaneLib::AudioSample;
namespace fs = std::filesystem;

// Data parameters by id; a write tells the rules attached to the parameter at once, as the
// controller does on the message thread.
class SampleHost : public IParamRuleHost
{
public:
    // One action is kept per parameter and it is not owned. A second rule made for the same names
    // replaces the first here, so later writes reach the newer rule.
    void AttachParamAction(uint32_t inParamId, IParamAction* inAction) override { mAttached[inParamId] = inAction; }
    float GetParamValue(uint32_t) const override { return 0.0f; }
    void SetParamValueWithSource(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue) override
    {
        // The value is stored and recorded before the rule is told. The rule then reads the new
        // value back, and the writes it makes in answer are nested in this call and come later in
        // mWrites.
        mValues[inParamId] = inValue;
        mWrites.push_back({inSource, inParamId, Text(inParamId)});
        if (const auto rule = mAttached.find(inParamId); rule != mAttached.end())
            rule->second->OnParamChanged(inParamId, inValue, int32_t(inSource));
    }
    uint32_t TakeNextActionId() override { return mNextId++; }
    const ParamDescriptor& GetParamDescOrDefault(uint32_t inParamId) const override
    {
        // The caller receives a reference, so the descriptors must outlive the call. Map entries
        // do not move when others are added, and the name is refreshed on each request, empty for
        // an unknown id.
        static std::map<uint32_t, ParamDescriptor> descriptors;
        descriptors[inParamId].mName = mNames.count(inParamId) != 0 ? mNames.at(inParamId) : std::string();
        return descriptors[inParamId];
    }
    ParamValue GetParamCurrentValue(uint32_t inParamId) const override
    {
        const auto found = mValues.find(inParamId);
        return found != mValues.end() ? found->second : ParamValue();
    }
    void SetParamValueIfChanged(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue) override
    {
        // Equal values are written and reported again despite the method's name. The host
        // therefore does not end an exchange between the two parameters of a pair; the rule must
        // stop answering its own writes.
        SetParamValueWithSource(inSource, inParamId, inValue);
    }
    void ResendParamToEngine(uint32_t) override {}
    void BeginRuleEdit(uint32_t) override {}
    void EndRuleEdit(uint32_t) override {}
    // The state queries give fixed answers: nothing is loading, restoring, building or undoing,
    // and the controller is ready. A test therefore sees the rule's behaviour outside those
    // phases.
    bool IsPresetLoadInProgress() const override { return false; }
    bool IsRestoringStateFromPreset() const override { return false; }
    bool IsBuildingAnySlotGui() const override { return false; }
    bool IsUndoSystemBusy() const override { return false; }
    bool IsControllerInitialised() const override { return true; }
    void SetParamDisplayName(uint32_t, const std::string&) override {}
    void SetParamDescMapping(uint32_t, const ParamMapping&) override {}
    void SetParamDescUnit(uint32_t, const std::string&) override {}
    void SetParamDescDefault(uint32_t, float) override {}
    void AddPresetListener(JuceCorvaneLib::IPresetManager::IListener*) override {}
    void RemovePresetListener(JuceCorvaneLib::IPresetManager::IListener*) override {}
    void MarkPresetEditedByRule(uint32_t) override {}
    int32_t GetRuleSlotInstrument(uint32_t) const override { return 0; }
    std::string GetRuleSlotInstrumentName(uint32_t) const override { return {}; }
    std::optional<uint32_t> GetReservedRuleParamId(uint32_t, uint32_t) const override { return std::nullopt; }

    // The raw bytes of the parameter (empty without data).
    std::string Bytes(uint32_t inParamId) const
    {
        const ParamValue value = GetParamCurrentValue(inParamId);
        // The size is passed along with the pointer because archives contain zero bytes and a
        // chosen path may end in one. A string built from the pointer alone would stop at the
        // first of them.
        return value.IsFloat() ? std::string()
                               : std::string(reinterpret_cast<const char*>(value.GetData()), value.GetSize());
    }
    std::string Text(uint32_t inParamId) const { return Bytes(inParamId); }
    // A write from outside the rule (a preset, the user's file choice).
    void Write(uint32_t inParamId, const std::string& inBytes, uint32_t inSource = 1)
    {
        ParamValue value;
        value.SetData(inBytes.data(), inBytes.size());
        SetParamValueWithSource(inSource, inParamId, value);
    }

    struct Written
    {
        uint32_t mSource;
        uint32_t mParamId;
        std::string mBytes;
    };
    // Sample parameters 10 and 20 pair with path parameters 11 and 21. The elements name them by
    // these texts, which Make turns back into ids.
    std::map<uint32_t, std::string> mNames = {{10, "Sample A"}, {11, "Path A"}, {20, "Sample B"}, {21, "Path B"}};
    std::map<uint32_t, ParamValue> mValues;
    std::map<uint32_t, IParamAction*> mAttached;
    std::vector<Written> mWrites;
    uint32_t mNextId = 13;
};

struct StatusListener : JuceCorvaneLib::ISamplesManager::IListener
{
    void OnSampleStatusChanged(int32_t inSampleId, int32_t inStatus, const std::string& inPath) override
    {
        mStatuses.push_back({inSampleId, inStatus, inPath});
    }
    void OnSamplesManagerRemoved(JuceCorvaneLib::ISamplesManager&) override { ++mRemoved; }
    // The listener moves its own registration, so a manager making this call must tolerate its
    // listener set changing meanwhile.
    void OnSamplesManagerChanged(JuceCorvaneLib::ISamplesManager& inOld, JuceCorvaneLib::ISamplesManager& inNew) override
    {
        inOld.RemoveListener(this);
        inNew.AddListener(this);
    }
    struct Status
    {
        int32_t mId;
        int32_t mStatus;
        std::string mPath;
    };
    std::vector<Status> mStatuses;
    int mRemoved = 0;
};

class SamplesRule : public ::testing::Test
{
protected:
    SamplesRule()
    {
        // Each test works in a folder named after itself, so tests running side by side do not
        // disturb each other's files.
        mFolder = fs::path(LUMO_BINARY_DIR) / "test-samples-rule" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An aborted run leaves its folder behind, and files from it would change what counts as
        // missing or already present.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "main" / "kit");
        mMain = (mFolder / "main").string();
    }
    ~SamplesRule() override { fs::remove_all(mFolder); }

    // The rule of the element text, for the instrument; its folder 0 is replaced by mMain.
    std::unique_ptr<SamplesManager> Make(const std::string& inElement, int32_t inInstrument = 0)
    {
        // Each call overwrites the text and parses the document anew. A rule made earlier stays in
        // use in some tests, so it must not hold on to nodes of its element.
        mText = inElement;
        // rapidxml parses in place and writes terminators into the text, hence the mutable buffer.
        mDocument.parse<0>(mText.data());
        const RuleCreation creation{*mDocument.first_node(),
                                    "SamplesManager",
                                    [this](const std::string& inName) {
                                        for (const auto& [id, name] : mHost.mNames)
                                            if (name == inName)
                                                return id;
                                        // This value stands for a name the host does not know, and
                                        // creation answers it with the unknown parameter
                                        // exception. The u suffix matters too: both returns of the
                                        // lambda must have the same type.
                                        return 0xFFFFFFFFu;
                                    },
                                    mHost,
                                    mShared,
                                    0,
                                    inInstrument};
        std::unique_ptr<SamplesManager> rule = SamplesManager::Create(creation);
        rule->SetSampleFolder(0, mMain);
        return rule;
    }
    // The attributes are pasted into the opening tag as they are, so a test can even repeat one.
    // Pair A has no export subfolder and pair B has Drums, which shows both forms side by side.
    std::unique_ptr<SamplesManager> MakePairs(const std::string& inAttributes = {})
    {
        return Make("<samplesmanager " + inAttributes +
                    R"(><sample param="Sample A" processor_param="Path A"/>
                       <sample param="Sample B" processor_param="Path B" export-subfolder="Drums"/></samplesmanager>)");
    }
    std::string Touch(const std::string& inRelative, const std::string& inBytes = "RIFF")
    {
        // The name is taken relative to the test's folder, not to the main samples folder, so
        // files inside the latter need the prefix main/. The returned path is the full one.
        const fs::path path = mFolder / inRelative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the contents are
        // complete on disk before the path is returned. Binary mode keeps them byte for byte.
        std::ofstream(path, std::ios::binary) << inBytes;
        return path.string();
    }
    static std::string Stored(const std::string& inText, int32_t inRoot)
    {
        return AudioSample::Serialize(AudioSample(inText, 0, inRoot));
    }

    fs::path mFolder;
    std::string mMain;
    // Rules refer to this host, so they must be gone before the fixture is. The tests hold them in
    // local variables, which end earlier.
    SampleHost mHost;
    JuceCorvaneLib::SShared mShared;
    // The nodes of mDocument point into this buffer, so it must stay unchanged while they are
    // read.
    std::string mText;
    rapidxml::xml_document<char> mDocument;
};

TEST_F(SamplesRule, ElementGivesPairsExtensionsAndRefusals)
{
    auto plain = MakePairs();
    EXPECT_EQ(plain->GetSampleExtensions(), std::vector<std::string>{".wav"});
    EXPECT_EQ(plain->GetSampleParamIds(), (std::vector<uint32_t>{10, 20}));
    EXPECT_EQ(plain->GetProcessorParamIds(), (std::vector<uint32_t>{11, 21}));
    EXPECT_EQ(mHost.mAttached.size(), 4u);
    // Repeated extension attributes add up, and the trailing semicolon of ".flac;" yields no
    // entry. The ignore list keeps its empty middle item instead, so "a;;b" gives three.
    auto listed = MakePairs(R"(extension=".wav;.aif" extension=".flac;" ignore-export-ext="a;;b" full-inapp-export="1")");
    EXPECT_EQ(listed->GetSampleExtensions(), (std::vector<std::string>{".wav", ".aif", ".flac"}));
    const SampleExportHelper helper = listed->GetSampleExportHelper();
    EXPECT_EQ(helper.ignoreExportExtensions, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(helper.sampleParamNames, (std::vector<std::string>{"Sample A", "Sample B"}));
    EXPECT_EQ(helper.processorParamNames, (std::vector<std::string>{"Path A", "Path B"}));
    // The helper's lists run in parallel: index 1 is Sample B, Path B and Drums. A pair without a
    // subfolder contributes an empty string so that the indexes stay aligned.
    EXPECT_EQ(helper.exportSubfolders, (std::vector<std::string>{"", "Drums"}));
    EXPECT_TRUE(helper.fullInAppExport);

    const std::pair<std::string, std::string> refused[] = {
        {"<samplesmanager><samples/></samplesmanager>", "[SAMPLES MANAGER] unknown tag name samples"},
        {R"(<samplesmanager><sample param="Sample A"/></samplesmanager>)",
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
        {R"(<samplesmanager><sample param="Nothing" processor_param="Path A"/></samplesmanager>)",
         "[SAMPLES MANAGER] unknown parameter Nothing"},
    };
    for (const auto& [element, message] : refused)
    {
        try
        {
            Make(element);
            ADD_FAILURE() << element;
        }
        catch (const CException& error)
        {
            // Position 0 means the message must begin with the expected text; more may follow it.
            EXPECT_EQ(std::string(error.what()).find(message), 0u) << error.what();
        }
    }
    // The rules above left their entries here. Once cleared, anything found afterwards can come
    // only from the refused creation. Instrument 15 is still accepted and 16 is not.
    mHost.mAttached.clear();
    EXPECT_THROW(Make("<samplesmanager/>", 16), CException);
    EXPECT_TRUE(mHost.mAttached.empty());
    EXPECT_NO_THROW(Make("<samplesmanager/>", 15));
}

TEST_F(SamplesRule, FolderTableAndPathRules)
{
    FilePathIndexer table;
    // The start value is neither a slot nor the -1 of a failed Add, so the check for 0 proves that
    // the index was written.
    int32_t index = -2;
    EXPECT_TRUE(table.Add("/a/b/", index));
    EXPECT_EQ(index, 0);
    // Both spellings normalize to /a/b, so the existing slot is returned and the count stays at 1.
    EXPECT_TRUE(table.Add("/a/./b", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(table.GetCount(), 1);
    for (int i = 1; i < 16; ++i)
        ASSERT_TRUE(table.Add("/f" + std::to_string(i), index));
    // With slots 0 to 15 taken, even a folder already in slot 0 is refused: a full table wins over
    // finding the duplicate.
    EXPECT_FALSE(table.Add("/a/b", index));
    EXPECT_EQ(index, -1);
    // An empty text clears the slot without moving the others, and the count drops from 16 to 15.
    EXPECT_TRUE(table.Set(3, ""));
    EXPECT_EQ(table.GetCount(), 15);
    std::string folder;
    EXPECT_EQ(table.Get(3, folder), SampleResult::PathNotFoundInIndexer);
    EXPECT_FALSE(table.Set(16, "/x"));
    // Slot 3 is empty again, so the table is not full when this path of 259 characters is refused.
    EXPECT_FALSE(table.Add(std::string(259, 'a'), index));

    // The names alone decide, without touching the disk: "b/.." cancels out and "." is dropped. A
    // leading ".." has nothing to cancel and stays, and a lone "." does not shrink to an empty
    // path.
    const std::pair<const char*, const char*> lexical[] = {
        {"a/./b/../c", "a/c"}, {"a/b/", "a/b"}, {"../x", "../x"}, {".", "."}, {"/r/../s/t", "/s/t"}};
    for (const auto& [path, normal] : lexical)
        EXPECT_EQ(NormalizePathLexically(path), normal) << path;
    EXPECT_EQ(SampleResultToString(6), "File not found on filesystem");
    EXPECT_EQ(SampleResultToString(11), "");
}

TEST_F(SamplesRule, ChoosingAFileAndLoadingAPresetKeepThePairsConsistent)
{
    auto rule = MakePairs(R"(extension=".wav")");
    StatusListener listener;
    rule->AddListener(&listener);
    LogCapture log({"preset"}, "samples-rule");

    // The user picks a file inside the main folder: the reference becomes relative to folder 0.
    const std::string kick = Touch("main/kit/kick.WAV");
    mHost.Write(11, kick + std::string(1, '\0'), 2);
    EXPECT_EQ(AudioSample::Deserialize(mHost.Bytes(10)), AudioSample("kit/kick.WAV", 0, 0));
    EXPECT_EQ(mHost.mWrites.back().mParamId, 10u);   // the path is not written again

    // A preset brings the reference back: the path is resolved and written without terminator.
    mHost.mWrites.clear();
    mHost.Write(10, Stored("kit/kick.WAV", 0));
    EXPECT_EQ(mHost.Bytes(11), kick);
    // The list was not cleared after the file choice, so both writes together produce one status.
    ASSERT_EQ(listener.mStatuses.size(), 1u);
    EXPECT_EQ(listener.mStatuses[0].mStatus, 0);
    EXPECT_EQ(listener.mStatuses[0].mPath, kick);

    // A missing file: the path emptied, the listeners told the last candidate, the miss logged.
    const std::pair<std::string, SampleResult> misses[] = {
        {"kit/missing.wav", SampleResult::FileNotFound},
        {"", SampleResult::EmptySample},
        {"kit/kick.aif", SampleResult::FileNotFound},
    };
    for (const auto& [text, result] : misses)
    {
        SCOPED_TRACE(text);
        log.Clear();
        mHost.Write(10, Stored(text, 0));
        EXPECT_EQ(mHost.Bytes(11), "");
        EXPECT_EQ(listener.mStatuses.back().mStatus, int32_t(result));
        // An empty reference is an unused slot rather than a lost file, so it empties the path and
        // reports a status without a log entry.
        EXPECT_EQ(log.Contains("Missing sample: "), result != SampleResult::EmptySample) << log.All();
    }
    // This file exists, so its unlisted extension decides the result. The absent kit/kick.aif
    // above has the same extension but gave FileNotFound, so existence is tested before the
    // extension.
    Touch("main/kit/snare.aif");
    std::string path;
    EXPECT_EQ(rule->ResolveSample(AudioSample("kit/snare.aif", 0, 0), path), SampleResult::InvalidFilenameFormat);
    // A full path that is gone falls back to the folders with the whole text.
    EXPECT_EQ(rule->ResolveSample(AudioSample("/gone/kit/kick.WAV", 0, -1), path), SampleResult::FileNotFound);
    // The out path is filled on failure too, with the last candidate: the folder followed by the
    // whole text, leading slash included.
    EXPECT_EQ(path, mMain + "/gone/kit/kick.WAV");

    // A relative processor path is made absolute against the main samples folder.
    mHost.Write(21, "kit/other.wav" + std::string(1, '\0'), 2);
    // The file does not exist, so a choice is made absolute without looking for it, and its
    // terminator is kept.
    EXPECT_EQ(mHost.Bytes(21), rule->GetMainSamplesFolder() + "/kit/other.wav" + std::string(1, '\0'));

    // Too long: 256 characters resolved refuse, 259 may be chosen.
    const std::string longName = std::string(255 - mMain.size(), 'x') + ".wav";
    Touch("main/" + longName);
    EXPECT_EQ(rule->LoadSample(AudioSample(longName, 0, 0), 10, false, path), SampleResult::PathTooLong);
    EXPECT_EQ(mHost.Bytes(11), "");
    // The slash counts: 259 characters in all pass and 260 do not.
    EXPECT_EQ(rule->SetProcessorPath("/" + std::string(258, 'y'), 11), SampleResult::Success);
    EXPECT_EQ(rule->SetProcessorPath("/" + std::string(259, 'y'), 11), SampleResult::PathTooLong);

    // The listener is still registered and, being declared later, would be destroyed before the
    // rule. Resetting here lets the rule's farewell reach a live object.
    rule.reset();
    EXPECT_EQ(listener.mRemoved, 1);
}

TEST_F(SamplesRule, ListenersMoveToTheManagerThatReplacesOne)
{
    auto playing = MakePairs();
    // This rule takes over the host's attachments for the same four parameters, while the first
    // remains alive to hand over its listeners.
    auto loaded = MakePairs();
    StatusListener listener;
    playing->AddListener(&listener);
    playing->HandOverSampleUsers(*loaded);
    EXPECT_TRUE(playing->mListeners.empty());
    EXPECT_EQ(loaded->mListeners.count(&listener), 1u);
    loaded->NotifyAllSamples();
    // One status arrives per pair, even though neither sample parameter has been written.
    EXPECT_EQ(listener.mStatuses.size(), 2u);
    // The listener is destroyed before the managers, so it has to leave first or the manager's
    // destructor would notify a dead object.
    loaded->RemoveListener(&listener);
}

// A preset with two samples leaves with its files and comes into a fresh samples folder: the
// files are placed and the references follow them; an archive that would write outside is refused.
TEST_F(SamplesRule, PresetSamplesExportedAndImportedIntoAFreshFolder)
{
    auto rule = MakePairs();
    SampleExportHelper helper = rule->GetSampleExportHelper();
    helper.samplesFolder = mMain;
    Touch("main/MyKit/kick.wav", "kick bytes");
    const std::string outside = Touch("elsewhere/snare.wav", "snare bytes");

    JuceCorvaneLib::PresetData preset;
    preset.mId.mBank = "P";
    preset.mDataValues["Sample A"] = Stored("MyKit/kick.wav", 0);
    // Root -1 marks a text that is a full path, here to a file outside the samples folder.
    preset.mDataValues["Sample B"] = Stored(outside, -1);
    std::vector<ExportedSampleFile> exported;
    GetSampleExportOperations().mProcessPresetSamplePaths(preset, &exported, helper, {}, false);
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[0].sourcePath, mMain + "/MyKit/kick.wav");
    // The file's own folder MyKit is dropped. The new place is User, the pair's export subfolder
    // if it has one, the bank, then the file name, which gives User/Drums/P/snare.wav for the
    // second pair.
    EXPECT_EQ(exported[0].relativePath, "User/P/kick.wav");
    EXPECT_EQ(exported[0].baseFolder, mMain);
    EXPECT_EQ(exported[1].sourcePath, outside);
    EXPECT_EQ(exported[1].relativePath, "User/Drums/P/snare.wav");
    // A file from outside the samples folder has no base folder.
    EXPECT_EQ(exported[1].baseFolder, "");
    // The preset's references are rewritten along with the list, so the exported preset already
    // points at the new places.
    EXPECT_EQ(AudioSample::Deserialize(preset.mDataValues["Sample B"]).GetText(), "User/Drums/P/snare.wav");

    // Into a fresh samples folder, with the files' bytes as the archive holds them.
    SampleExportHelper fresh = helper;
    fresh.samplesFolder = (mFolder / "fresh").string();
    fs::create_directories(fresh.samplesFolder);
    ImportedSampleFiles files = {{exported[0].relativePath, "kick bytes"}, {exported[1].relativePath, "snare bytes"}};
    GetSampleExportOperations().mProcessPresetSampleFiles(preset, &files, fresh, {}, false);
    ASSERT_EQ(files.size(), 2u);
    // The entries come back with full destination paths in place of archive names, while the
    // references stay relative to folder 0. The test writes the files itself further down.
    EXPECT_EQ(files[0].first, fresh.samplesFolder + "/User/P/kick.wav");
    EXPECT_EQ(files[1].first, fresh.samplesFolder + "/User/Drums/P/snare.wav");
    EXPECT_EQ(AudioSample::Deserialize(preset.mDataValues["Sample A"]), AudioSample("User/P/kick.wav", 0, 0));

    // The same files already there: nothing to write; another file of that name: a numbered one.
    for (const auto& [path, bytes] : files)
        Touch(fs::relative(path, mFolder).string(), bytes);
    // Name and bytes both match the file on disk, so the entry is removed and the existing file
    // serves the reference.
    ImportedSampleFiles again = {{"User/P/kick.wav", "kick bytes"}};
    RelocateImportedSamples(preset, again, fresh, {});
    EXPECT_TRUE(again.empty());
    preset.mDataValues["Sample A"] = Stored("User/P/kick.aif", 0);
    // The same name with different contents must not be overwritten. The newcomer becomes
    // kick_1.aif, and the reference has to change with it or the preset would play the old file.
    Touch("fresh/User/P/kick.aif", "old");
    ImportedSampleFiles other = {{"User/P/kick.aif", "new"}};
    RelocateImportedSamples(preset, other, fresh, {});
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].first, fresh.samplesFolder + "/User/P/kick_1.aif");
    EXPECT_EQ(AudioSample::Deserialize(preset.mDataValues["Sample A"]).GetText(), "User/P/kick_1.aif");

    // Hostile names: nothing may land outside the samples folder.
    const std::pair<std::string, std::string> hostile[] = {
        {"Factory/../../escaped.aif", "P"}, {"/tmp/escaped.aif", "P"}, {"x.aif", "../../up"}};
    // The first entry climbs out by itself and the second is absolute. The third is harmless, but
    // its bank climbs: User/../../up ends one level above the samples folder. A refused entry is
    // dropped and its reference keeps the old text.
    for (const auto& [entry, pack] : hostile)
    {
        SCOPED_TRACE(entry + " " + pack);
        preset.mId.mBank = pack;
        preset.mDataValues["Sample A"] = Stored(entry, 0);
        ImportedSampleFiles bad = {{entry, "bytes"}};
        RelocateImportedSamples(preset, bad, fresh, {});
        EXPECT_TRUE(bad.empty());
        EXPECT_EQ(AudioSample::Deserialize(preset.mDataValues["Sample A"]).GetText(), entry);
    }

    // Hardware collection lists a file two slots share once.
    preset.mId.mBank = "P";
    preset.mDataValues["Sample A"] = Stored("MyKit/kick.wav", 0);
    preset.mDataValues["Sample B"] = Stored("MyKit/kick.wav", 0);
    std::vector<ExportedSampleFile> hardware;
    GetSampleExportOperations().mPrepareToSendToHardware(preset, &hardware, helper, {});
    ASSERT_EQ(hardware.size(), 1u);
    // The path stays as it is in the samples folder, without the User and bank folders that an
    // export adds.
    EXPECT_EQ(hardware[0].relativePath, "MyKit/kick.wav");
}

TEST_F(SamplesRule, ActionsDocumentGivesTheLastSamplesManagerElement)
{
    // Two elements show that the last one replaces the first rather than adding to it. The file
    // named between them does not exist, and the lookup must succeed regardless.
    std::string text = R"(<rootnode><samplesmanager ignore-export-ext=".a"/>
        <xmlfile_actions filename="/nowhere/never-opened.xml"/>
        <samplesmanager ignore-export-ext=".b"><sample param="Unknown" processor_param="Other"/></samplesmanager>
        </rootnode>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    // The document is read from the given node; x_actions.xml is never created in the test's
    // folder.
    const std::optional<SampleExportHelper> helper =
        GetSampleExportHelperFromXML((mFolder / "x_actions.xml").string(), *document.first_node(), mShared, 15);
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->ignoreExportExtensions, std::vector<std::string>{".b"});
    // Names are taken as plain text here, with no parameter lookup, whereas creating the rule
    // throws on a name the host does not know.
    EXPECT_EQ(helper->sampleParamNames, std::vector<std::string>{"Unknown"});

    std::string none = "<rootnode><other/></rootnode>";
    document.parse<0>(none.data());
    // Without the element there is no helper at all, rather than one with default values.
    EXPECT_FALSE(GetSampleExportHelperFromXML((mFolder / "y.xml").string(), *document.first_node(), mShared, 15));
}

} // namespace
} // namespace Corvane::Test
