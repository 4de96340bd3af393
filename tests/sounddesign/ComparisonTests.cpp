// The comparison of presets side by side: how a preset fills its column, the difference mode's
// reduction and the file's layout, and the text of data parameters.

#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/tools/SoundDesign/PresetComparison.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

namespace
{
// The presets built here differ only in name and cutoff, so any other difference a test sees is
// one it added itself. The comment holds quotes so that their escaping in the output can be
// checked.
PresetData Preset(const std::string& name, float cutoff)
{
    PresetData p;
    p.mId.mName = name;
    p.mId.mBank = "Deep Space";
    p.mId.mInstrument = 37;
    p.mId.mSoundDesigner = "Maya Orlov";
    p.mId.mComment = "A \"quoted\" pad.";
    p.mValues["Cutoff"] = cutoff;
    p.mValues["Volume"] = 0.5f;
    return p;
}

// Runs fill, reduce and write in that order. Each preset fills the column of its own index, and
// the reduction compares columns, so it has to wait until the last one is filled. Exactly two
// presets together with the difference mode give the split into "Modified" and "Added" tables.
std::string Compare(const std::vector<PresetData>& presets, bool difference)
{
    PresetComparisonSection section;
    for (std::size_t p = 0; p < presets.size(); ++p)
        FillComparisonSection(section, p, presets[p], false, presets[p].mId, 0, nullptr);
    if (difference)
        ReduceComparisonSection(section, presets.size(), presets.size() == 2);
    return WriteComparisonSection(section, "Preset", presets.size() == 2, difference);
}
} // namespace

TEST(PresetComparison, TwoPresetsInDifferenceModeKeepWhatDiffers)
{
    PresetData a = Preset("Pad A", 0.25f), b = Preset("Pad B", 0.75f);
    a.mValues["Drive"] = 0.1f;       // only the first has it
    b.mDataValues["Label"] = "text";   // only the second has it
    // Volume is 0.5 in both and drops out. The differing names leave Info empty because they
    // already stand in the header row. Drive, held only by the first preset, ends after its value,
    // while Label, held only by the second, needs an empty first cell to stay in its column.
    EXPECT_EQ(Compare({a, b}, true), "Preset,\"Pad A\",\"Pad B\"\n"
                                     "\nInfo\n"
                                     "\nMetadata\n"
                                     "\nModified Parameters\nCutoff,\"0.250000\",\"0.750000\"\n"
                                     "\nAdded Parameters\nDrive,\"0.100000\"\n"
                                     "\nModified Data Parameters\n"
                                     "\nAdded Data Parameters\nLabel,,\"text\"\n");
    // Without the difference mode every row stays and the comment's quotes are doubled.
    const std::string all = Compare({a, b}, false);
    EXPECT_NE(all.find("Comment,\"A \"\"quoted\"\" pad.\",\"A \"\"quoted\"\" pad.\"\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\nParameters\n"), std::string::npos);
    EXPECT_EQ(all.find("Added"), std::string::npos);
    // Three presets keep the plain titles and have no "Added" tables.
    const std::string three = Compare({a, b, Preset("Pad C", 0.25f)}, true);
    // Cutoff is 0.25, 0.75 and 0.25 here: one deviating column is enough to keep the row.
    EXPECT_NE(three.find("\nParameters\nCutoff,"), std::string::npos) << three;
    EXPECT_EQ(three.find("Added"), std::string::npos);
}

TEST(PresetComparison, MetadataCharacteristicsSpreadOverRows)
{
    PresetData a = Preset("Pad A", 0.5f);
    // Semicolons separate the entries and the first comma in each ends its name, so "Moods,Dark,
    // Calm" becomes Moods with the text "Dark, Calm". Solo has no comma and gets an empty value.
    // The rows come out sorted by name, with Origin among them.
    a.mId.mMetadata["Characteristics"] = "Styles,Warm;Moods,Dark, Calm;Solo";
    a.mId.mMetadata["Origin"] = "Studio";
    const std::string text = Compare({a}, false);
    EXPECT_NE(text.find("\nMetadata\nMoods,\"Dark, Calm\"\nOrigin,\"Studio\"\nSolo,\"\"\nStyles,\"Warm\"\n"),
              std::string::npos)
        << text;
}

TEST(PresetComparison, PartsOfAMultiGoToTheirOwnSections)
{
    PresetData multi;
    multi.mId.mName = "Split";
    multi.mId.mInstrument = 60;
    multi.mValues["_Slot2_Cutoff"] = 0.5f;
    multi.mValues["Master"] = 1.0f;
    PresetDataId part2;
    part2.mName = "Upper";
    part2.mInstrument = 37;
    PresetComparisonSection own, second;
    // Slot 0 takes only values without a slot prefix, so "_Slot2_Cutoff" must not show up here.
    FillComparisonSection(own, 0, multi, true, multi.mId, 0, nullptr);
    // Slot 2 takes its own values with "_Slot2_" stripped, and the column is titled by the part's
    // id, not the multi's.
    FillComparisonSection(second, 0, multi, true, part2, 2, nullptr);
    EXPECT_EQ(own.mParameters.size(), 1u);
    EXPECT_EQ(own.mParameters.begin()->first.second, "Master");
    ASSERT_EQ(second.mParameters.size(), 1u);
    EXPECT_EQ(second.mParameters.begin()->first.second, "Cutoff");
    EXPECT_EQ(second.mPresetNames, std::vector<std::string>{"Upper"});
}

TEST(PresetComparison, DataParametersReadAsText)
{
    const std::string sample = AudioSample::Serialize(AudioSample("Pads/Warm.wav", 0, 2));
    const struct
    {
        // The byte strings with zeros are given an explicit length, as a plain literal would end
        // at the first zero. Trailing zeros are dropped, inner ones become a single space, and
        // unprintable bytes turn into hex. The name matters too: under "__Mapped1" four bytes read
        // as a little-endian integer, 07 00 00 00 giving 7 and all ff giving "None".
        std::string name, bytes, text;
    } cases[] = {
        {"Label", std::string("Pad\0\0", 5), "Pad"},
        {"Label", std::string("Pa\0\0d", 5), "Pa d"},
        {"Label", std::string("\x01", 1), "(hexdump) 01"},
        {"Label", std::string("\xff\x0a", 2), "(hexdump) ff0a"},
        {"__Mapped1", std::string("\xff\xff\xff\xff", 4), "None"},
        {"__Mapped1", std::string("\x07\x00\x00\x00", 4), "7"},
        {"Osc_SampleObject", sample, "AudioSample(\"Pads/Warm.wav\", 0, 2)"},
        {"Osc_SampleObject", "", "AudioSample()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataParameterValueText(nullptr, c.name, c.bytes), c.text) << c.name;
}
