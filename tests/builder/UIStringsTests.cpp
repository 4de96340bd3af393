// The library's shared names and tables: names built from others, the character sets, the
// reserved device names, the placeholder document, the scales and the enumeration names.
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"

#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"

#include <gtest/gtest.h>

#include <bitset>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{

// Returns an owned string, so the views passed in need to live only for the duration of the call.
std::string Join(std::initializer_list<std::string_view> inParts)
{
    std::string text;
    for (const auto part : inParts)
        text += part;
    return text;
}

TEST(UIStrings, ShadowNamesAreMadeOfTheirParts)
{
    using namespace UIStrings::Shadow;
    // Each row compares a constant with a name rebuilt from shorter ones, so changing one part
    // without its compounds fails here. mBuilt owns its text because Join returns a temporary,
    // which a string_view would outlive.
    const struct
    {
        std::string_view mName;
        std::string mBuilt;
    } rows[] = {
        {kColour, Join({kShadow, "-color"})},
        {kRadius, Join({kShadow, "-radius"})},
        {kOffset, Join({kShadow, "-offset"})},
        {kDropShadow, Join({kDropPrefix, kShadow})},
        {kDropShadowApproximation, Join({kDropShadow, "-allow-approximation"})},
        {kInnerShadow, Join({kInnerPrefix, kShadow})},
        {kInnerShadowOverChildren, Join({kInnerShadow, "-over-children"})},
        {kInnerShadowApproximation, Join({kInnerShadow, "-allow-approximation"})},
        {kDualInnerShadow, Join({"dual-", kInnerShadow})},
        {kDualInnerShadowOverChildren, Join({kDualInnerShadow, "-over-children"})},
        {kDualInnerShadowApproximation, Join({"dual-", kInnerShadow, "-allow-approximation"})},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.mName, row.mBuilt);
}

TEST(UIStrings, CharacterSetsAndReservedNames)
{
    EXPECT_EQ(kAllowedNameCharacters.size(), 74u);
    // The space counts as one of the 74 allowed characters, so names of several words are
    // possible.
    EXPECT_NE(kAllowedNameCharacters.find(' '), std::string::npos);
    EXPECT_EQ(kForbiddenNameCharacters, "+,;:!?=<>#/\\\"");
    // The total fits four device names plus COM1 to COM9 and LPT1 to LPT9: 4 + 9 + 9 = 22.
    EXPECT_EQ(ReservedSystemNames.size(), 22u);
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9"})
        EXPECT_EQ(ReservedSystemNames.count(name), 1u) << name;
    // Ports numbered zero are not reserved, and the lookup is case-sensitive: "con" is not found
    // although "CON" is.
    for (const char* name : {"COM0", "LPT0", "con"})
        EXPECT_EQ(ReservedSystemNames.count(name), 0u) << name;
}

TEST(UIStrings, PlaceholderDocumentShowsTheFragmentOrTheMessage)
{
    // The whole text is compared, so attribute order and spacing count too, including the space
    // before the closing tag.
    EXPECT_EQ(UIStrings::PlaceholderViewXml(""),
              R"(<components title="GUI" x="0" y="0" w="PW" h="PH"><smartcomponent title="message" center-x="PW/2" )"
              R"(center-y="PH/2" w="FILL" h="20" text-color="BABABA" font-size="20" text="No widget to show"/>)"
              R"(<smartcomponent title="Toolbar_bottom_BG" x="0" y="0" w="PW" h="PH" hide="1" /> </components>)");
    const std::string withFragment = UIStrings::PlaceholderViewXml("<knob title=\"K\"/>");
    // The searched text runs from the end of the opening tag to the toolbar element, which proves
    // that the fragment sits directly between them.
    EXPECT_NE(withFragment.find(R"(h="PH"><knob title="K"/><smartcomponent title="Toolbar_bottom_BG")"),
              std::string::npos);
    EXPECT_EQ(withFragment.find("No widget to show"), std::string::npos);
}

TEST(UIStrings, TablesHoldTheirEntriesInOrder)
{
    EXPECT_EQ(UIStrings::Scales().size(), 29u);
    EXPECT_EQ(UIStrings::Scales().front().mName, "Chromatic");
    EXPECT_EQ(UIStrings::Scales().back().mName, "Swinggity");
    const struct
    {
        const char* mName;
        size_t mNotes;
        // One bit per semitone, the lowest bit being the root. 0x081 sets bits 0 and 7, the root
        // and the fifth; 0xab5 sets bits 0, 2, 4, 5, 7, 9 and 11, the seven notes of the major
        // scale.
        uint16_t mMask;
    } scales[] = {{"Chromatic", 12, 0xfff}, {"Fifth", 2, 0x081}, {"Major", 7, 0xab5}, {"Maj/Min", 5, 0x499}};
    for (const auto& row : scales)
    {
        const UIStrings::Scale* scale = UIStrings::FindScale(row.mName);
        // An assertion that stops the test, since the next lines dereference the pointer.
        ASSERT_NE(scale, nullptr) << row.mName;
        EXPECT_EQ(scale->mMask, row.mMask);
        EXPECT_EQ(std::bitset<12>(scale->mMask).count(), row.mNotes) << row.mName;
        EXPECT_EQ(scale->mWeights[0], 6);
    }
    // Scale names match by exact case, and an unknown name gives a null pointer.
    EXPECT_EQ(UIStrings::FindScale("major"), nullptr);

    EXPECT_EQ(UIStrings::kEasingNames.front(), "Linear");
    // Checking an entry in the middle as well as both ends catches an insertion or a swap that
    // would shift the indices.
    EXPECT_EQ(UIStrings::kEasingNames[13], "SineEaseIn");
    EXPECT_EQ(UIStrings::kEasingNames.back(), "BounceEaseInOut");
    EXPECT_EQ(UIStrings::kNoteNames[1], "C#");
    EXPECT_EQ(UIStrings::kNoteNames[11], "B");
    EXPECT_EQ(UIStrings::kTextKinds.NameOf(10), "above-header");
    EXPECT_EQ(UIStrings::kTextKinds.ValueOf("maintitle"), 9);
    // A failed lookup, in either direction, gives an empty optional instead of a default value.
    EXPECT_EQ(UIStrings::kTextKinds.ValueOf("Title"), std::nullopt);
    EXPECT_EQ(UIStrings::kSwitchCommands.NameOf(2), "SwitchOff");
    EXPECT_EQ(UIStrings::kSwitchCommands.NameOf(0), std::nullopt);
    EXPECT_EQ(UIStrings::kAttributeAssignmentForms[3], " = \"");
    EXPECT_EQ(UIStrings::kPianoRollParams[1], "CurentPosition");
}

} // namespace
