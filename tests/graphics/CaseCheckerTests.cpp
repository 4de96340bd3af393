// Case checks of resource paths and the check of configuration names.
#include "jucecorvanelib/src/CaseChecker.h"

#include "basictools/CException.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

TEST(CaseCheck, ExactPathsPassOnceAndWrongOnesFailUntilTheyPass)
{
    Corvane::Test::TempFolder folder;
    const std::string file = folder.Write("Images/Knob.png", "x");
    EXPECT_NO_THROW(CaseChecker::CheckCase(file));
    EXPECT_NO_THROW(CaseChecker::CheckCase(folder.Path("Images/../Images/Knob.png")));   // canonical form
    EXPECT_ANY_THROW(CaseChecker::CheckCase(folder.Path("images/knob.png")));

    CaseChecker checker;
    // Off: nothing is checked.
    EXPECT_NO_THROW(checker.CheckCaseOnce(folder.Path("images/knob.png")));
    checker.SetCheckEnabled(true);
    EXPECT_ANY_THROW(checker.CheckCaseOnce(folder.Path("images/knob.png")));
    EXPECT_ANY_THROW(checker.CheckCaseOnce(folder.Path("images/knob.png")));   // failures are not remembered
    checker.CheckCaseOnce(file);
    // A path that passed is not listed again, even once the file is gone ...
    juce::File(file).deleteFile();
    EXPECT_NO_THROW(checker.CheckCaseOnce(file));
    // ... until the cache is cleared or checking is switched off and on.
    checker.ClearCache();
    EXPECT_ANY_THROW(checker.CheckCaseOnce(file));
    folder.Write("Images/Knob.png", "x");
    checker.CheckCaseOnce(file);
    checker.SetCheckEnabled(false);
    juce::File(file).deleteFile();
    checker.SetCheckEnabled(true);
    EXPECT_ANY_THROW(checker.CheckCaseOnce(file));
}

TEST(ConfigName, NamesAreCheckedForLengthCharactersAndDots)
{
    const std::string length = "The name's length cannot exceed 20 characters";
    const std::string characters = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
    const struct
    {
        std::string name;
        bool valid;
        std::string message;
    } cases[] = {
        {"Bass (2) & Lead's", true, ""},
        {"My_Config-1.v2 [x]{y}", false, length},   // 21 characters
        {std::string(21, '/'), false, length},      // the length is checked first
        {"", false, "Please enter a name for this config"},
        {"Caf\xc3\xa9", false, characters},
        {"a/b", false, characters},
        {"a\\b", false, characters},
        {".", false, "A name cannot be made only of dots"},
        {"..", false, "A name cannot be made only of dots"},
        {"...", false, "A name cannot be made only of dots"},
        {".hidden", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string message = "unchanged";
        EXPECT_EQ(ValidateConfigName(c.name, 20, message), c.valid);
        EXPECT_EQ(message, c.valid ? "unchanged" : c.message);
    }
}
