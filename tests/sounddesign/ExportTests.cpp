// The pack's files in the export folder, read back byte for byte or by python's csv module, and
// the comments imported into the preset files.

#include "SoundDesignFixture.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = std::filesystem;

namespace
{
// The bank, instrument, subtype and comment stay those of CleanPreset, so presets made here share
// the pack Deep Space and differ only in name, designer and type.
PresetData Designed(const std::string& name, const std::string& designer, const std::string& type)
{
    PresetData p = CleanPreset(name);
    p.mId.mSoundDesigner = designer;
    p.mId.mType = type;
    return p;
}
} // namespace

// Three presets are enough to show the counting rules. Ann made two of them and is listed once,
// and Anne gets her own entry although her name contains Ann. Types are counted by their exact
// spelling and lower-cased only when written: Keys, Pad and keys sort in byte order and come out
// as keys 1, pad 1, keys 1.
TEST_F(SoundDesignTest, ThePackDescriptionIsWrittenLineForLine)
{
    WritePreset(Designed("Alpha", "Ann", "Keys"));
    WritePreset(Designed("Beta", "Ann", "keys"));
    WritePreset(Designed("Gamma", "Anne", "Pad"));
    auto& c = Start();
    Run(&SoundDesignerModeController::ExportPackDescription);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Successfully exported Deep Space to .YAML"), int32_t(eMessage_Success)));
    // The preset names are taken in the order GetPresets returns them, so the expected text
    // follows the selection's order and does not fix one of its own.
    std::string names;
    for (const auto& id : c.GetPresets())
        names += "    - " + id.mName + "\n";
    EXPECT_EQ(ReadFile(ExportFolder() + "/Deep Space_info.yml"),
              "---\n"
              "  product_id: TBD\n"
              "  slug: TBD\n"
              "  is_inapp: true\n"
              "  name: Deep Space\n"
              "  baseline: TBD\n"
              "  intro_phrase: TBD\n"
              "  sound_designer: Ann , Anne , \n"
              "  preset_count: 3\n"
              "  price: 500\n"
              "  title_color: 0xFFFF0000\n"
              "  bg_color: 0xFFFF0000\n"
              "  description: TBD\n"
              "\n"
              "  previewable: \n"
              "    - \n    - \n    - \n    - \n    - \n"
              "\n"
              "  subgenres: \n"
              "    - genre: TBD\n"
              "      subgenre: TBD\n"
              "\n"
              "  all_presets: \n" +
                  names +
                  "\n"
                  "  sounds_distribution: \n"
                  "    - type: keys\n      nb: 1\n"
                  "    - type: pad\n      nb: 1\n"
                  "    - type: keys\n      nb: 1\n"
                  "\n"
                  "  plugins_distribution: \n"
                  "    - slug: lumo-v\n      version: 1\n      nb: 3\n"
                  "\n"
                  "  hosts: \n"
                  "    - slug: orvisk\n      version: 5\n"
                  "    - slug: orvisk-intro\n      version: 5\n"
                  "    - slug: orvisk-play\n      version: 5\n"
                  "    - slug: selvyn-61\n      version: 5\n"
                  "\n"
                  "  demo_songs: \n"
                  "    - title:\n"
                  "      file:\n");
    EXPECT_DOUBLE_EQ(c.mProgress.load(), 1.0);

    // A pack name that is not one file name is refused.
    c.mPackName = "../Deep Space";
    Run(&SoundDesignerModeController::ExportPackDescription);
    EXPECT_EQ(c.GetMessage().second, eMessage_Error);
    // The refusal has to come before any writing: the name with its ../ must not leave a
    // description file in the test folder itself.
    EXPECT_FALSE(fs::exists(folder.File("Deep Space_info.yml")));
}

// The file is checked by a parser that is not our own. Python prints the number of fields and then
// the fields joined by a bar, so a stray separator changes the count and an empty field shows as
// two bars in a row.
TEST_F(SoundDesignTest, ThePresetListReadsBackThroughPythonsCsv)
{
    PresetData a = Designed("Alpha", "Ann", "Keys");
    // The semicolon is also the separator of the file. The export turns it into a full stop, so
    // this comment comes back as "Bright. then dark." and the row keeps its 8 fields.
    a.mId.mComment = "Bright; then dark.";
    a.mId.mArtist = "Someone";
    WritePreset(a);
    WritePreset(Designed("Beta", "Bob", "Pad"));
    auto& c = Start();
    Run(&SoundDesignerModeController::ExportPackToCSV);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Successfully exported to CSV"), int32_t(eMessage_Success)));
    const std::string rows = RunPython(
        "import csv, sys\n"
        "for row in csv.reader(open(sys.argv[1], newline=''), delimiter=';'):\n"
        "    print(len(row), '|'.join(row))\n",
        {ExportFolder() + "/Deep Space.csv"});
    // The header line ends in a separator and so reads as 9 fields, the last one empty, while the
    // preset rows have 8.
    const std::string header = "9 Preset|Designer|Bank|Instrument|Type|Subtype|Artist|Comment|\n";
    const std::string alpha = "8 Alpha|Ann|Deep Space|Lumo|Keys|Evolving Pad|Someone|Bright. then dark.\n";
    const std::string beta = "8 Beta|Bob|Deep Space|Lumo|Pad|Evolving Pad||A slowly evolving pad with a warm tone.\n";
    // Either order of the two rows is accepted, as the test does not depend on the order of the
    // selection.
    EXPECT_TRUE(rows == header + alpha + beta || rows == header + beta + alpha) << rows;
}

TEST_F(SoundDesignTest, CommentsGoOutAndComeBackIntoThePresetFiles)
{
    PresetData a = CleanPreset("Alpha");
    a.mId.mComment = "Soft; warm.";
    const std::string alphaPath = WritePreset(a);
    const std::string betaPath = WritePreset(CleanPreset("Beta"));
    auto& c = Start();
    Run(&SoundDesignerModeController::ExportComments);
    EXPECT_EQ(c.GetMessage().first, "Successfully exported comments to text");
    const std::string exported = ReadFile(ExportFolder() + "/Deep Space_COMMENTS.csv");
    // Each row starts with the preset's path below the preset root, the same key that
    // ImportComments uses to find the file again.
    EXPECT_NE(exported.find("Lumo V/Factory/Deep Space/Alpha;Soft. warm.\n"), std::string::npos) << exported;

    Run(&SoundDesignerModeController::ExportArtists);
    EXPECT_EQ(c.GetMessage().first, "Exporting artists to csv");
    EXPECT_NE(ReadFile(ExportFolder() + "/Deep Space_ARTISTS.csv").find("Alpha;\n"), std::string::npos);

    const std::string input = folder.File("comments.csv");
    // One line for each case: a comma with a quoted field, a semicolon with a CRLF ending, an
    // empty line, and a row behind it. The import works line by line and stops at the empty one,
    // so the two rows before it are already in their preset files and Gamma, which has no file, is
    // never looked up.
    std::ofstream(input, std::ios::binary) << "Lumo V/Factory/Deep Space/Alpha,\"Quoted, kept\"\n"
                                           << "Lumo V/Factory/Deep Space/Beta;Plain\r\n"
                                           << "\n"
                                           << "Lumo V/Factory/Deep Space/Gamma;never read\n";
    c.mSelectedFilePath = input;
    Run(&SoundDesignerModeController::ImportComments);
    // Nothing follows the colon because the line that was refused is empty.
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Bad formatted: "), int32_t(eMessage_Error)));
    PresetData reread;
    ASSERT_TRUE(ReadPresetFile(alphaPath, reread, 0));
    // The quotes are taken off and the comma inside them does not split the comment.
    EXPECT_EQ(reread.mId.mComment, "Quoted, kept");
    ASSERT_TRUE(ReadPresetFile(betaPath, reread, 0));
    // Lines are cut at the line feed alone, so the carriage return of the CRLF stays in the
    // comment.
    EXPECT_EQ(reread.mId.mComment, "Plain\r");

    // A path from the file never leaves the presets folder.
    std::ofstream(input, std::ios::binary | std::ios::trunc) << "../outside;x\n";
    std::ofstream(folder.Path() / "outside", std::ios::binary) << "not a preset";
    Run(&SoundDesignerModeController::ImportComments);
    EXPECT_EQ(c.GetMessage().first, "Cannot load preset ../outside;x");
    EXPECT_EQ(ReadFile(folder.File("outside")), "not a preset");
}

TEST_F(SoundDesignTest, TheSpellingReportListsTheCommentsFindingsOnly)
{
    PresetData comment = CleanPreset("Glass Pad");
    comment.mId.mComment = "A brigth glassy pad with a warm tone.";
    WritePreset(comment);
    WritePreset(CleanPreset("Warm Paad"));   // a misspelt name alone is not reported
    auto& c = Start();
    Run(&SoundDesignerModeController::ValidatePack);
    EXPECT_EQ(c.GetMessage().first, "Deep Space is not valid");
    Run(&SoundDesignerModeController::ExportSpellIssues);
    EXPECT_EQ(c.GetMessage(), std::make_pair(std::string("Successfully exported spell issues to text"), int32_t(eMessage_Success)));
    const std::string report = ReadFile(ExportFolder() + "/preset_spell_issues.txt");
    // rfind with position 0 tests only the start of the text. The check ends at the opening
    // bracket, so the suggestions that follow may differ with the dictionary.
    EXPECT_EQ(report.rfind("Glass Pad: brigth -> (", 0), 0u) << report;
    // One line feed means one finding, which shows that the misspelt name Warm Paad got no line.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1);
}

// Runs one call under four sets of flags and compares its return value, message, data set and
// report. The call is made on the test's thread and not through Run, which takes only operations
// without arguments or result.
TEST_F(SoundDesignTest, TheRecommendationDataSetStaysEmptyAndItsReportListsEveryPreset)
{
    WritePreset(CleanPreset("Alpha"));
    WritePreset(CleanPreset("Beta"));
    auto& c = Start();
    const std::string out = folder.File("reco");
    fs::create_directories(out + "/recommendation");
    struct Case
    {
        std::string pack;
        bool resultList, checkOnly, completionRequired;
        bool result;
        std::string message;
        int reportLines;   // -1: no report
    };
    // The first two rows select nothing, one for want of a pack name and one because the result
    // list was never filled. Both say 0 / 0, and the result differs with completionRequired. The
    // third counts 2 / 2 and still returns false, since completion is required and the data set is
    // null. The fourth only checks, and returns false although completion is not required.
    const std::vector<Case> cases = {
        {"", false, false, true, false, "Generated 0 / 0 files", -1},
        {"Deep Space", true, false, false, true, "Generated 0 / 0 files", -1},
        {"Deep Space", false, false, true, false, "Generated 2 / 2 files", 2},
        {"Deep Space", false, true, false, false, "Failed to generate 2 files", 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.message);
        // Starts each case with an empty folder. Otherwise a report or data set of the case before
        // could satisfy the checks of this one.
        fs::remove_all(out + "/recommendation");
        fs::create_directories(out + "/recommendation");
        c.mPackName = k.pack;
        c.mUseResultList = k.resultList;
        EXPECT_EQ(c.GenerateRecommendationData(out, false, k.checkOnly, true, k.completionRequired), k.result);
        EXPECT_EQ(c.GetMessage().first, k.message);
        EXPECT_EQ(ReadFile(out + "/recommendation/dataset_mfcc.json"), "null");
        // The name is made of the pack and the mode, for example Deep Space_GENERATED.txt or, when
        // only checking, Deep Space_CHECKED.txt.
        const std::string report =
            out + "/recommendation/" + k.pack + (k.checkOnly ? "_CHECKED" : "_GENERATED") + ".txt";
        if (k.reportLines < 0)
        {
            EXPECT_FALSE(fs::exists(report));
        }
        else
        {
            const std::string text = ReadFile(report);
            // The report has one line for each preset, so Alpha and Beta give 2.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), k.reportLines);
            EXPECT_NE(text.find("Deep Space/Alpha - Lumo V - Path : Lumo V/Factory/Deep Space/Alpha\n"), std::string::npos)
                << text;
        }
    }
}
