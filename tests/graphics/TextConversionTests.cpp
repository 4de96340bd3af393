// Our texts handed to the toolkit: invalid UTF-8 (a Latin-1 file name, a damaged file) arrives as
// U+FFFD, valid text as it stands, and the text ends at its first NUL as the toolkit's own reader
// ends it. The toolkit's reader itself writes past its string for a Latin-1 "À" before a letter.
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextConversion, InvalidUtf8ArrivesAsReplacementCharacters)
{
    using Corvane::JuceCorvaneLib::ToJuceString;
    const struct
    {
        std::string mBytes;
        const char* mExpected;   // UTF-8
    } cases[] = {
        {"Voil\xC3\xA0 Pad", "Voil\xC3\xA0 Pad"},
        {"\xC0nclude.wav", "\xEF\xBF\xBDnclude.wav"},
        {"Voil\xE0.wav", "Voil\xEF\xBF\xBD.wav"},
        {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80x", "\xEF\xBF\xBDx"},
        {std::string("a\0\xC0", 3), "a"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.mBytes));
        const juce::String text = ToJuceString(c.mBytes);
        EXPECT_EQ(text, juce::String(juce::CharPointer_UTF8(c.mExpected)));
        EXPECT_EQ(text.toStdString(), Corvane::ValidUtf8(c.mBytes));
    }
    EXPECT_EQ(ToJuceString(static_cast<const char*>(nullptr)), juce::String());
}

} // namespace
