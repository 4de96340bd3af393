// The sample checks of the factory-bank import against private component and installed folders,
// the import itself, and the in-app export with its zip.

#include "SoundDesignFixture.h"

#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/tools/SoundDesign/PackSampleChecks.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = std::filesystem;

namespace
{
// Makes the parent folders first, so a test can name a deep path directly. The temporary stream
// closes at the end of its statement, and the bytes are on file before the next line reads them.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing parameter throws from at() and fails the test, so it cannot be mistaken for a sample
// slot that is present but empty.
std::string SampleText(const PresetData& preset, const std::string& param)
{
    return AudioSample::Deserialize(preset.mDataValues.at(param)).GetText();
}

// The product's description file, component folder F and installed folder U under one root.
struct SampleFolders
{
    // The description names two sample parameters: Osc Sample, whose reference is resolved, and
    // Preview Sample, which is marked as a preview and is to be emptied. The component folder is
    // made here because not every test puts a file into it.
    explicit SampleFolders(const fs::path& root) : folders{(root / "bin").string(), (root / "res").string()}
    {
        WriteBytes(folders.DescriptionFile(),
                   "<rootnode>\n"
                   "  <samplesmanager value=\"Lumo\"/>\n"
                   "  <samplesmanager value=\"Lumo\" export-all=\"1\">\n"
                   "    <sample param=\"Osc Sample\"/>\n"
                   "    <sample param=\"Preview Sample\" preview=\"1\"/>\n"
                   "  </samplesmanager>\n"
                   "</rootnode>\n");
        fs::create_directories(f);
    }
    // Must stay the first member. The initialisers of f and u read it, and members are built in
    // the order of their declaration, so below them it would be read before it exists.
    SampleCheckFolders folders;
    fs::path f = fs::path(folders.binaryParent) / "lumo" / "data" / "sample" / "Lumo V";
    fs::path u = fs::path(folders.resourcesParent) / "sample" / "Lumo V";
};

// Both parameters are set each time, and an empty text stands for a slot without a sample. The
// tests can then fill one slot and know that the other has nothing to report.
PresetData WithSample(const std::string& sample, const std::string& preview = "")
{
    PresetData p = CleanPreset("Sampled");
    p.mDataValues["Osc Sample"] = AudioSample::Serialize(AudioSample(sample, 0, 1));
    p.mDataValues["Preview Sample"] = AudioSample::Serialize(AudioSample(preview, 0, 1));
    return p;
}
} // namespace

// Each row gives a sample reference, the text that CheckPresetSamples returns, the reference left
// in the preset and whether the preset was changed. The files decide the outcome: some lie only in
// the component folder F, some only in the installed folder U, and some in both with equal or
// different content.
TEST_F(SoundDesignTest, SampleReferencesAreResolvedCopiedOrReported)
{
    const SampleFolders s{fs::path(Root())};
    WriteBytes(s.f / "Factory" / "Kept.wav", "kept");
    WriteBytes(s.u / "Factory" / "Copied" / "New.wav", "new");
    WriteBytes(s.f / "Factory" / "Pads" / "Pad.wav", "pad!");
    WriteBytes(s.u / "User" / "Pad.wav", "pad!");
    WriteBytes(s.f / "Factory" / "Pads" / "Odd.wav", "odd");
    // Same name as the factory file but other content, 14 bytes against 3, so the two must not be
    // taken for the same sample.
    WriteBytes(s.u / "User" / "Odd.wav", "different size");
    WriteBytes(s.f / "Factory" / "Pads" / "Gone.wav", "gone");
    // Lies just where the last row's path leads: five steps up from bin/lumo/data/sample/Lumo V is
    // the root. The file exists, so the row can only be refused for its path and not for a missing
    // file.
    WriteBytes(fs::path(Root()) / "secret.wav", "outside");
    struct Case
    {
        std::string sample, report, after;
        bool changed;
    };
    const std::string n = " for preset Sampled\n";
    // A Factory reference is kept if F has the file, copied from U if only U has it, and reported
    // if neither does. Any other reference is looked up by file name below F's Factory folder:
    // User/Pad.wav is found in Pads with the same content and becomes Factory/Pads/Pad.wav.
    // User/Odd.wav differs and stays as it is. User/Gone.wav is missing from U, which is reported,
    // yet it is still pointed at the factory file. The prefix is case-sensitive, so
    // factory/Nowhere.wav counts as a user sample.
    const std::vector<Case> cases = {
        {"", "", "", false},
        {"Factory/Kept.wav", "", "Factory/Kept.wav", false},
        {"Factory/Copied/New.wav", "", "Factory/Copied/New.wav", false},
        {"Factory/Missing.wav", "Missing Factory Sample : " + (s.u / "Factory/Missing.wav").string() + " not existing" + n,
         "Factory/Missing.wav", false},
        {"User/Pad.wav", "", "Factory/Pads/Pad.wav", true},
        {"User/Odd.wav", "Sample User/Odd.wav found but file not corresponding to the one in Factory" + n, "User/Odd.wav", false},
        {"User/Gone.wav", "Fail to find non Factory sample : " + (s.u / "User/Gone.wav").string() + n, "Factory/Pads/Gone.wav", true},
        {"factory/Nowhere.wav", "User Sample in preset : Sampled not found in Factory : factory/Nowhere.wav\n",
         "factory/Nowhere.wav", false},
        {"../../../../../secret.wav", "Sample path outside the samples folder : ../../../../../secret.wav" + n,
         "../../../../../secret.wav", false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.sample);
        PresetData p = WithSample(k.sample);
        // Starts as true so that the rows expecting false prove that the check sets the flag
        // itself. The preview case below starts from false for the same reason.
        bool changed = true;
        EXPECT_EQ(CheckPresetSamples(p, changed, s.folders), k.report);
        EXPECT_EQ(changed, k.changed);
        EXPECT_EQ(SampleText(p, "Osc Sample"), k.after);
    }
    // The reference to New.wav did not change, so only the file itself shows that it was copied
    // from U to F.
    EXPECT_EQ(ReadFile((s.f / "Factory" / "Copied" / "New.wav").string()), "new");

    // A filled preview slot is emptied, not checked.
    PresetData preview = WithSample("", "Factory/Preview.wav");
    bool changed = false;
    EXPECT_EQ(CheckPresetSamples(preview, changed, s.folders), "");
    EXPECT_TRUE(changed);
    const AudioSample emptied = AudioSample::Deserialize(preview.mDataValues.at("Preview Sample"));
    EXPECT_EQ(emptied.length, 0u);
    EXPECT_EQ(emptied.rootIndex, -1);
    EXPECT_EQ(emptied.GetText(), "");
}

// Exports a bank, imports it under a new name and then looks at the files, the browser's database
// and the message. Two more imports cover a cancel and a bank name that would leave the Factory
// folder.
TEST_F(SoundDesignTest, AnExportedBankBecomesAFactoryBankWithItsSamplesChecked)
{
    const SampleFolders s{fs::path(Root())};
    auto& c = Start();
    manager.SetBankArchiveFolders({[this] { return folder.File("images"); }, [this] { return folder.File("carried"); }});
    std::vector<PresetData> bank = {WithSample("Factory/Missing.wav"), CleanPreset("Plain")};
    // Exported as a user preset, so the factory flag read back below can only come from the
    // import.
    bank[0].mId.mIsFactory = false;
    const std::string archive = folder.File("bank.export");
    ASSERT_TRUE(manager.Export(archive, bank).first);
    // Has to be set before the import runs, so that the checks look into the private folders of
    // this test.
    c.mSampleFolders = s.folders;
    c.mSelectedFilePath = archive;
    c.mSelectedBankName = "New Bank";
    Run(&SoundDesignerModeController::ImportAsFactoryBank);
    // A missing sample is no more than a warning: the loop below finds both presets written,
    // Sampled among them.
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Samples not found in imported presets, please check the logs"),
                                             int32_t(eMessage_Warning)));
    for (const char* name : {"Sampled", "Plain"})
    {
        SCOPED_TRACE(name);
        const std::string path = Root() + "/Lumo V/Factory/New Bank/" + name;
        PresetData written;
        ASSERT_TRUE(ReadPresetFile(path, written, 0));
        EXPECT_TRUE(written.mId.mIsFactory);
        EXPECT_EQ(written.mId.mBank, "New Bank");
        // A key for the path shows that the preset is also in the browser's database and not only
        // on disk.
        EXPECT_FALSE(Browser().GetModel().GetPresetKeyByPath(path).empty());
    }
    // A small tolerance is allowed here, so the progress may be the sum of rounded steps.
    EXPECT_NEAR(c.mProgress.load(), 1.0, 1e-9);

    // A cancel is honoured once the preset in hand is written.
    c.mSelectedBankName = "Cut Bank";
    // The cancel is requested before the operation starts, so it is already pending at the first
    // check. One of the two presets is written all the same, and the progress still ends at 1.
    Run(&SoundDesignerModeController::ImportAsFactoryBank, true);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Import cancelled"), int32_t(eMessage_Warning)));
    EXPECT_DOUBLE_EQ(c.mProgress.load(), 1.0);
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() + "/Lumo V/Factory/Cut Bank"), fs::directory_iterator()), 1);

    c.mSelectedBankName = "../Elsewhere";
    Run(&SoundDesignerModeController::ImportAsFactoryBank);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Invalid bank name ../Elsewhere"), int32_t(eMessage_Error)));
    // From Lumo V/Factory the name ../Elsewhere would lead to Lumo V/Elsewhere, so that is where a
    // folder must not appear.
    EXPECT_FALSE(fs::exists(Root() + "/Lumo V/Elsewhere"));
}

TEST_F(SoundDesignTest, TheInAppExportEndsInAZipOfThePresetsTheBankAndTheDataSet)
{
    WritePreset(CleanPreset("Alpha"));
    WritePreset(CleanPreset("Beta"));
    auto& c = Start();
    manager.SetBankArchiveFolders({[this] { return folder.File("images"); }, [this] { return folder.File("carried"); }});
    // Gives the bank file its ending, which is why the zip holds Deep Space.lumobank.
    Browser().SetFileExtensions("lumobank", "");
    // An earlier validation's finding does not fail a clean export.
    AddValidationMessage(c.mErrors, 43, "an earlier finding");
    WriteBytes(fs::path(Root()) / "samples" / "Pad.wav", "pad");
    manager.additionalFiles = {{folder.File("samples/Pad.wav"), "", "Lumo V.xml"}};
    Run(&SoundDesignerModeController::ExportPackToInAppFormat);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Successfully exported Deep Space to InApp"), int32_t(eMessage_Success)));
    EXPECT_DOUBLE_EQ(c.mProgress.load(), 1.0);

    // The zip is searched for by its extension, since its name is not known beforehand and the
    // folder it was made from lies next to it.
    std::vector<fs::path> zips;
    for (const auto& entry : fs::directory_iterator(ExportFolder() + "/Deep Space_InApp"))
        if (entry.path().extension() == ".zip")
            zips.push_back(entry.path());
    // An assertion, because the lines below call front(), which is undefined on an empty vector.
    ASSERT_EQ(zips.size(), 1u);
    // testzip returns None only if no entry fails its checksum. If the assertion fails, the script
    // ends before it prints, and the listing cannot match. Folder entries are left out, the names
    // are sorted by code point, and the content of the data set comes last.
    const std::string listing = RunPython("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "assert z.testzip() is None\n"
                                          "for name in sorted(n for n in z.namelist() if not n.endswith('/')):\n"
                                          "    print(name)\n"
                                          "print(z.read('recommendation/dataset_mfcc.json').decode())\n",
                                          {zips.front().string()});
    EXPECT_EQ(listing, "Deep Space.lumobank\n"
                       "presets/lumo-v/Alpha\n"
                       "presets/lumo-v/Beta\n"
                       "recommendation/Deep Space_GENERATED.txt\n"
                       "recommendation/dataset_mfcc.json\n"
                       "samples/lumo-v/Pad.wav\n"
                       "null\n");
    // The unpacked folder has the zip's name without its extension and is still there after the
    // export, so its files can be read directly.
    const fs::path dated = zips.front().parent_path() / zips.front().stem();
    EXPECT_TRUE(nlohmann::json::parse(ReadFile((dated / "recommendation" / "dataset_mfcc.json").string())).is_null());
    const std::string report = ReadFile((dated / "recommendation" / "Deep Space_GENERATED.txt").string());
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << report;
    // The preset files go into the export byte for byte, without being written anew.
    EXPECT_EQ(ReadFile((dated / "presets" / "lumo-v" / "Alpha").string()),
              ReadFile(Root() + "/Lumo V/Factory/Deep Space/Alpha"));

    // A sample the presets need and that is gone stops the export before its zip.
    manager.additionalFiles = {{folder.File("samples/Gone.wav"), "", ""}};
    // The zip of the first run has to go, or the last check would find it and say nothing about
    // the second run.
    fs::remove(zips.front());
    Run(&SoundDesignerModeController::ExportPackToInAppFormat);
    EXPECT_EQ(c.GetMessage(), std::make_pair("Error ! The sample " + folder.File("samples/Gone.wav") + " doesn't exist",
                                             int32_t(eMessage_Error)));
    EXPECT_FALSE(fs::exists(zips.front()));
}

// The bank archive must hold exactly one preset, which then takes the place of the instrument's
// Default file. The refused archive comes first, so the final content can only be from the
// accepted one.
TEST_F(SoundDesignTest, AnExportedPresetBecomesTheInstrumentsDefault)
{
    auto& c = Start();
    manager.SetBankArchiveFolders({[this] { return folder.File("images"); }, [this] { return folder.File("carried"); }});
    PresetData chosen = CleanPreset("Chosen");
    // Differs from the 0.5 of CleanPreset, which the old Default has, so the value read back tells
    // the two apart. 0.25 is exact in binary, and the comparison needs no tolerance.
    chosen.mValues["Volume"] = 0.25f;
    std::vector<PresetData> one = {chosen};
    std::vector<PresetData> two = {chosen, CleanPreset("Other")};
    ASSERT_TRUE(manager.Export(folder.File("one.export"), one).first);
    ASSERT_TRUE(manager.Export(folder.File("two.export"), two).first);
    // Factory appears twice: once as the folder of factory presets and once as the name of the
    // bank inside it.
    const std::string target = Root() + "/Lumo V/Factory/Factory/Default";
    WritePreset([] {
        PresetData old = CleanPreset("Default");
        old.mId.mBank = "Factory";
        return old;
    }());

    c.mSelectedFilePath = folder.File("two.export");
    Run(&SoundDesignerModeController::ImportAsDefaultBank);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Should have only one preset"), int32_t(eMessage_Error)));
    c.mSelectedFilePath = folder.File("one.export");
    Run(&SoundDesignerModeController::ImportAsDefaultBank);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Successfully imported as Default preset"), int32_t(eMessage_Success)));
    PresetData written;
    ASSERT_TRUE(ReadPresetFile(target, written, 0));
    EXPECT_EQ(written.mValues.at("Volume"), 0.25f);
    // The preset takes over its sound values but not its tags. The type Pad becomes Template, and
    // the subtype and the characteristics are cleared.
    EXPECT_EQ(written.mId.mType, "Template");
    EXPECT_TRUE(written.mId.mSubtype.empty());
    EXPECT_TRUE(written.mId.mCharacteristics.empty());
    c.mSelectedFilePath = folder.File("missing.export");
    Run(&SoundDesignerModeController::ImportAsDefaultBank);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Error when trying to open file"), int32_t(eMessage_Error)));
}

// Slot 1 already has a factory reference and slot 2 a user one that needs rewriting. A check that
// stopped after the first slot would leave User/Pad.wav in the file.
TEST_F(SoundDesignTest, BothSlotsOfAMultiPresetAreChecked)
{
    const SampleFolders s{fs::path(Root())};
    WriteBytes(s.f / "Factory" / "Pads" / "Pad.wav", "pad!");
    WriteBytes(s.u / "User" / "Pad.wav", "pad!");
    auto& c = Start();
    manager.SetBankArchiveFolders({[this] { return folder.File("images"); }, [this] { return folder.File("carried"); }});
    c.mSampleFolders = s.folders;

    PresetData multi = WithSample("Factory/Pads/Pad.wav");
    ASSERT_TRUE(ConvertPresetToOrviskSlot(multi, 1, eMode_Multi));
    PresetData second = WithSample("User/Pad.wav");
    second.mId.mName = "Second";
    ASSERT_TRUE(ReplaceOrviskSlotWithPluginSingle(multi, second, 2));
    multi.mId.mName = "Layered";
    std::vector<PresetData> bank = {multi};
    ASSERT_TRUE(manager.Export(folder.File("multi.export"), bank).first);
    c.mSelectedFilePath = folder.File("multi.export");
    c.mSelectedBankName = "Layers";
    Run(&SoundDesignerModeController::ImportAsFactoryBank);
    // Both references are resolved without a report, so the import ends in success and not in the
    // warning about missing samples.
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Successfully imported as Factory"), int32_t(eMessage_Success)));
    PresetData written;
    // A multi preset is filed under instrument 60 and not under the instrument whose single
    // presets fill its slots.
    ASSERT_TRUE(ReadPresetFile(Root() + "/" + GetInstrumentName(60, true) + "/Factory/Layers/Layered", written, 0));
    // The parameters of a slot carry its prefix, so the same Osc Sample exists once for each slot.
    EXPECT_EQ(SampleText(written, "_Slot2_Osc Sample"), "Factory/Pads/Pad.wav");
    EXPECT_EQ(SampleText(written, "_Slot1_Osc Sample"), "Factory/Pads/Pad.wav");
}

// A multi-slot preset whose second slot cannot be taken out stops the import at once: the presets
// before it stay written, none after it is.
TEST_F(SoundDesignTest, AMultiPresetWithASlotThatCannotBeTakenOutStopsTheImport)
{
    const SampleFolders s{fs::path(Root())};
    auto& c = Start();
    manager.SetBankArchiveFolders({[this] { return folder.File("images"); }, [this] { return folder.File("carried"); }});
    c.mSampleFolders = s.folders;

    PresetData before = CleanPreset("Amber");
    PresetData broken = CleanPreset("Half Layer");
    // A multi container that lost its second part: slot 2 cannot be converted.
    ASSERT_TRUE(ConvertPresetToOrviskSlot(broken, 1, eMode_Multi));
    // Both lists are cut together to keep them at the same length. Slot 1 stays whole, which puts
    // the failure at slot 2.
    broken.mChildren.resize(1);
    broken.mChildrenSubLists.resize(1);
    // A whole multi-slot preset after it in the bank's order (by instrument, then by name).
    PresetData after = CleanPreset("Zinc");
    ASSERT_TRUE(ConvertPresetToOrviskSlot(after, 1, eMode_Multi));
    ASSERT_TRUE(ReplaceOrviskSlotWithPluginSingle(after, CleanPreset("Zinc Top"), 2));
    std::vector<PresetData> bank = {before, broken, after};
    // The export accepts the damaged preset, so the error checked below comes from the import.
    ASSERT_TRUE(manager.Export(folder.File("broken.export"), bank).first);
    c.mSelectedFilePath = folder.File("broken.export");
    c.mSelectedBankName = "Stopped";
    Run(&SoundDesignerModeController::ImportAsFactoryBank);
    EXPECT_EQ(c.GetMessage(),
              std::make_pair(std::string("Invalid Slot 2  for preset Half Layer"), int32_t(eMessage_Error)));
    // Two folders are needed because the plain preset is stored under the own instrument and the
    // multi presets under instrument 60.
    const std::string bankFolder = Root() + "/" + GetInstrumentName(kOwnInstrumentId, true) + "/Factory/Stopped/";
    EXPECT_TRUE(fs::exists(bankFolder + "Amber"));
    const std::string multiFolder = Root() + "/" + GetInstrumentName(60, true) + "/Factory/Stopped/";
    EXPECT_FALSE(fs::exists(multiFolder + "Half Layer"));
    // Zinc is whole and would import by itself. That it is missing shows that the import stopped,
    // and did not just skip Half Layer.
    EXPECT_FALSE(fs::exists(multiFolder + "Zinc"));
}
