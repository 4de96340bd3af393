// The screens of controllers with a plain text display, as keyed lines in the "Hardware Display"
// parameter: a preset (instrument or part line, the loaded preset's mark, sub-type, liked mark),
// the filter being browsed (brackets, centring).

#include "HardwareDisplayText.h"
#include "ScreenTreeSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/BrowseNode.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

using namespace Corvane::VodizivUdo;
using namespace HardwareTest;
using Corvane::JuceCorvaneLib::PresetData;

namespace
{
PresetData Preset(const std::string& inName, int32_t inInstrument, const std::string& inType, const std::string& inSubtype)
{
    PresetData preset;
    preset.mId.mName = inName;
    preset.mId.mInstrument = inInstrument;
    preset.mId.mType = inType;
    preset.mId.mSubtype = inSubtype;
    return preset;
}

class TextDisplay : public ScreenTree
{
protected:
    std::string Shown() const { return HardwareDisplayText(*mInstance.mController); }
    std::string Loaded() const { return mInstance.mController->GetPresetManager()->GetCurrentPreset().mId.mName; }
};
} // namespace

TEST_F(TextDisplay, APresetShowsItsInstrumentNameMarkAndType)
{
    const std::string own = Corvane::JuceCorvaneLib::GetInstrumentName(37, true);
    ASSERT_FALSE(own.empty());
    PresetData liked = Preset("Warm Pad", 37, "Pad", "");
    liked.mId.mIsFavorite = true;
    PresetData contained = Preset("Split", 60, "Keys", "Stage");
    contained.mId.mInstrumentPart1 = 0;
    contained.mId.mInstrumentPart2 = 37;
    struct Case
    {
        PresetData preset;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Another preset than the loaded one: a blank before its name; its type, the liked mark.
        {liked, TextLines({{1, own}, {2, " Warm Pad"}, {3, "Pad"}, {4, "F "}})},
        // A single-part container shows the instrument it holds; the sub-type before the type.
        {contained, TextLines({{1, own}, {2, " Split"}, {3, "Stage"}, {4, ""}})},
        // No instrument: "Preset"; no name: the browsing prompt.
        {Preset("", 0, "Bass", ""), TextLines({{1, "Preset"}, {2, " Browse to load"}, {3, "Bass"}, {4, ""}})},
    };
    for (const Case& c : cases)
    {
        mManager->ShowPreset(c.preset);
        EXPECT_EQ(Shown(), c.expected) << c.preset.mId.mName;
    }
    // While part 1 is filled: the part and the instrument of the preset's first part ("Replace"
    // without one), no liked mark.
    mManager->SetPartSlotTarget(1);
    PresetData parts = Preset("Layers", 60, "Pad", "");
    parts.mId.mIsFavorite = true;
    mManager->ShowPreset(parts);
    EXPECT_EQ(Shown(), TextLines({{1, "Part1 Replace"}, {2, " Layers"}, {3, "Pad"}, {4, ""}}));
    parts.mChildren.push_back(Preset("Lower", 37, "", "").mId);
    mManager->ShowPreset(parts);
    EXPECT_EQ(Shown(), TextLines({{1, "Part1 " + own}, {2, " Layers"}, {3, "Pad"}, {4, ""}}));
    mManager->SetPartSlotTarget(0);

    // The loaded preset is marked.
    mManager->ShowCurrentPreset(false);
    const std::string name = Loaded().empty() ? "Browse to load" : Loaded();
    EXPECT_NE(Shown().find(std::string("\x02*") + name + std::string(1, '\0')), std::string::npos) << Shown();
}

TEST_F(TextDisplay, TheBrowsedFilterIsBracketedAndCentred)
{
    Corvane::JuceCorvaneLib::BrowseDisplayTexts texts;
    texts.contextText = "Types";
    texts.itemText = "Bass";
    mManager->ShowBrowseTexts(texts);
    // Titles between "<" and ">", centred in 14 bytes; the value centred in 16; line 3 repeats
    // line 1 when there is no third text.
    EXPECT_EQ(Shown(), TextLines({{1, "<    Types >"}, {2, "      Bass"}, {3, "<    Types >"}}));
    texts.extraText = "F ";
    texts.isCurrent = true;
    texts.itemText = "A name that is far too long";
    mManager->ShowBrowseTexts(texts);
    EXPECT_EQ(Shown(), TextLines({{1, "<    Types >"}, {2, "*A name that is "}, {3, "F "}}));
}
