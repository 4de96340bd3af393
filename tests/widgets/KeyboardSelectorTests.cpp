// The keyboard selector's creation over fake parameters: its attributes and their refusals, the
// parameters of its roles, its slots.
#include "tests/widgets/SliderTestSupport.h"

#include "jucecorvanelib/src/widgets/KeyboardSelector.h"

namespace {

// Builds keyboard selectors from small XML elements over fake parameters and checks the result.
// The fixture's helpers assemble the element, parse it and either return the widget or the text of
// the refusal. The tests then read the widget's fields, compare refusals from tables, check which
// parameter ids the roles bind, and call the slots by name to see the values and edits reach the
// fake parameters. The fixture's shared state supplies the parameters, so it must outlive each
// widget created from it.
class KeyboardSelectors : public Sliders
{
protected:
    // The trailing space matters: the caller's attributes are appended directly after this text.
    static constexpr const char* kColours =
        R"(white-inactive="ffe0e0e0" white-active="ff4fb3ff" black-inactive="ff202020" black-active="ff2060a0" )";

    // The element with the colours, the attributes and the parameter children given.
    std::unique_ptr<KeyboardSelector> Create(const std::string& inAttributes, const std::string& inParams = "")
    {
        // The colours go in here so that each test spells out just the attributes it is about.
        // Role children land between the tags in the order given, which the binding rules depend
        // on.
        const auto* node = Parse(std::string("<keyboardselector ") + kColours + inAttributes + ">" + inParams +
                                 "</keyboardselector>");
        // The factory hands back a raw pointer; the unique_ptr takes ownership at once.
        return std::unique_ptr<KeyboardSelector>(KeyboardSelector::Create(node, "kbd", mShared));
    }
    std::string ErrorOf(const std::string& inAttributes, const std::string& inParams = "")
    {
        try
        {
            Create(inAttributes, inParams);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            // The exception text ends with its source location in parentheses. Cutting at the last
            // "(" keeps earlier ones, such as "(max 128)", in the message.
            return text.substr(0, text.rfind("("));
        }
        // An element accepted by mistake yields this text, so the comparison fails with a readable
        // difference.
        return "no exception";
    }
    static std::string Role(const char* inParam, const char* inRole)
    {
        // The param attribute picks the parameter by name, and the title says which role it plays.
        return std::string(R"(<multiple_params param=")") + inParam + R"(" title=")" + inRole + R"("/>)";
    }
};

} // namespace

TEST_F(KeyboardSelectors, TheKeysMustStartAndEndOnWhiteKeysInsideTheMidiRange)
{
    // Keys 36 to 96 are five octaves of 7 white keys plus the closing C: 36.
    EXPECT_EQ(Create(R"(nb-keys="61" first-key="36")")->mWhiteKeyCount, 36);
    // Without first-key the strip starts at 0: ten octaves give 70 white keys, and 120 to 127 add
    // 5.
    EXPECT_EQ(Create(R"(nb-keys="128")")->mWhiteKeyCount, 75);
    EXPECT_EQ(Create(R"(nb-keys="12" first-key="60")")->mWhiteKeyCount, 7);
    struct Row
    {
        const char* mAttributes;
        const char* mError;
    };
    // The last key is first-key + nb-keys - 1. From 59, a white B, 12 keys end on 70, a black A
    // sharp; from 72, 61 keys would end on 132, past 127.
    for (const Row& row : std::vector<Row>{
             {R"(first-key="36")", "kbd: Attribute (nb-keys) required not defined"},
             {R"(nb-keys="300")", "kbd: attribute nb-keys too big: 300 (max 128)"},
             {R"(nb-keys="-1")", "kbd: attribute nb-keys too big: -1 (max 128)"},
             {R"(nb-keys="12" first-key="128")", "attribute first-key too big: 128 (max 127)"},
             {R"(nb-keys="12" first-key="37")", "kbd: first key must be white"},
             {R"(nb-keys="12" first-key="59")", "kbd: last key must be white"},
             {R"(nb-keys="61" first-key="72")", "kbd: keys must be in [0,127]"},
             {R"(nb-keys="12" first-key="60" black-width="1.5")", "attribute black-width too big: 1.500000 (max 1.000000)"},
         })
        EXPECT_EQ(ErrorOf(row.mAttributes), row.mError) << row.mAttributes;
    // Parsed without the helper, which would add the missing colours. The key range is valid, so
    // it cannot be the cause of the throw.
    const auto* node = Parse(R"(<keyboardselector nb-keys="12" first-key="60" white-inactive="ff000000"/>)");
    EXPECT_THROW(KeyboardSelector::Create(node, "kbd", mShared), CException);
}

TEST_F(KeyboardSelectors, ColoursAndFlagsTakeTheirDefaults)
{
    auto plain = Create(R"(nb-keys="12" first-key="60")");
    // Unset pressed colours are blends from inactive towards active: 0.7 of the way for the active
    // one, 0.3 for the inactive one.
    EXPECT_EQ(plain->mWhitePressedActive, juce::Colour(0xffe0e0e0).interpolatedWith(juce::Colour(0xff4fb3ff), 0.7f));
    EXPECT_EQ(plain->mBlackPressedInactive, juce::Colour(0xff202020).interpolatedWith(juce::Colour(0xff2060a0), 0.3f));
    // The root note defaults to the white colours swapped, so it stands out in either state.
    EXPECT_EQ(plain->mRootInactive, juce::Colour(0xff4fb3ff));
    EXPECT_EQ(plain->mRootActive, juce::Colour(0xffe0e0e0));
    EXPECT_EQ(plain->mBorderColour, juce::Colour(0u));
    EXPECT_FALSE(plain->mHideWhenAllRangeAvailable);
    EXPECT_EQ(plain->mRootNote, KeyboardSelector::kNoNote);
    EXPECT_EQ(plain->mActiveFirst, 127);
    EXPECT_FLOAT_EQ(plain->mFadingBarFraction, 0.0f);
    auto given = Create(R"(nb-keys="12" first-key="60" white-pressed-active="ff010203" fading-color="80ff0000" )"
                        R"(black-height="0.6")");
    EXPECT_EQ(given->mWhitePressedActive, juce::Colour(0xff010203));
    EXPECT_EQ(given->mFadingBarColour, juce::Colour(0x80ff0000));
    EXPECT_FLOAT_EQ(given->mBlackHeight, 0.6f);
    // Keys 64 and 65 are the neighbouring whites E and F, so even two keys pass the range rules.
    // The note parameter is needed because is-real-kbd is refused without one.
    auto real = Create(R"(nb-keys="2" first-key="64" is-real-kbd="1")", Role("Cutoff", "NotePressed"));
    EXPECT_TRUE(real->mHideWhenAllRangeAvailable);
}

TEST_F(KeyboardSelectors, RolesAreBoundByTitleInPairsAndNotePressedBindsOneParameterPerKey)
{
    const std::string zone = Role("Upper", "FirstNote") + Role("Lower", "LastNote");
    auto both = Create(R"(nb-keys="12" first-key="60")",
                       zone + Role("Fourth", "LowFading") + Role("Fifth", "HighFading") + Role("Cutoff", "NotePressed"));
    // Ids sit at fixed places by role, not in the order of the children: the note parameter comes
    // last, and -1 marks a place that no role here fills.
    EXPECT_EQ(both->mParamIds, (std::vector<int32_t>{8, 9, -1, 10, 11, 7}));
    EXPECT_FLOAT_EQ(both->mFadingBarFraction, 0.2f);
    // Key k of the strip uses the note parameter's id plus k: 7 to 18.
    for (const uint32_t key : {7u, 8u, 18u})
        EXPECT_NE(both->GetParameterController(int32_t(key)), nullptr) << key;
    // Twelve keys from id 7 end at 18, so 19 must never have been requested.
    EXPECT_EQ(mGenerator.mParameters.count(19), 0u);

    struct Row
    {
        std::string mAttributes;
        std::string mParams;
        const char* mError;
    };
    // Each row breaks one rule on an otherwise valid strip. The third has the same roles as a
    // valid element, but with NotePressed placed first.
    for (const Row& row : std::vector<Row>{
             {R"(is-real-kbd="1")", zone, "kbd: Can't be real kbd if no note linked"},
             {"", zone + Role("Fourth", "LowFading"), "kbd: You need to provide both 2 fading parameters or none"},
             {"", Role("Cutoff", "NotePressed") + zone, "kbd: NotePressed must be the last parameter."},
             {"", Role("Lower", "LastNote"),
              "kbd: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."},
             {"", Role("Upper", "Octave"), "kbd : unsupported parameter Octave"},
         })
        EXPECT_EQ(ErrorOf(std::string(R"(nb-keys="12" first-key="60" )") + row.mAttributes, row.mParams), row.mError)
            << row.mParams;
}

TEST_F(KeyboardSelectors, TheZoneAndColourSlotsWriteTheirParametersAndColours)
{
    auto keyboard = Create(R"(nb-keys="61" first-key="36")", Role("Upper", "FirstNote") + Role("Lower", "LastNote"));
    mGenerator.Take();
    // The end 300 is clamped to 127, and the parameters receive note / 127.
    CallSlot<void(int, int)>(*keyboard, "SetActiveZone", 48, 300);
    EXPECT_EQ(keyboard->mActiveFirst, 48);
    EXPECT_EQ(keyboard->mActiveLast, 127);
    EXPECT_FLOAT_EQ(Param(8).mValue, 48.0f / 127.0f);
    EXPECT_FLOAT_EQ(Param(9).mValue, 1.0f);
    // A single note is a zone whose two ends are equal, so both parameters move to 60 / 127.
    CallSlot<void(int)>(*keyboard, "SetActiveNote", 60);
    EXPECT_EQ(keyboard->mActiveLast, 60);
    EXPECT_FLOAT_EQ(Param(9).mValue, 60.0f / 127.0f);
    // Each slot call is one complete gesture on the parameter: 48 / 127 is 0.378 and 60 / 127 is
    // 0.4724.
    EXPECT_EQ(Param(8).mJournal, (Strings{"begin", "set 0.378", "end", "begin", "set 0.4724", "end"}));
    CallSlot<void(const std::string&)>(*keyboard, "SetAllPressedColor", std::string("ff112233"));
    EXPECT_EQ(keyboard->mBlackPressedInactive, juce::Colour(0xff112233));
    EXPECT_EQ(keyboard->mWhitePressedActive, juce::Colour(0xff112233));
    // The word "none" gives a fully transparent colour instead of being refused.
    CallSlot<void(const std::string&)>(*keyboard, "SetWhiteActiveColor", std::string("none"));
    EXPECT_EQ(keyboard->mWhiteActive, juce::Colour(0x00ffffff));
    // Without zone parameters the slot only stores the zone.
    auto alone = Create(R"(nb-keys="12" first-key="60")");
    CallSlot<void(int, int)>(*alone, "SetActiveZone", 62, 65);
    EXPECT_EQ(alone->mActiveFirst, 62);
}
