// The font registry: lookup of installed typefaces and shipped font files, its cache, and font
// files that are missing or damaged.
#include "jucecorvanelib/src/AFont.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <algorithm>
#include <fstream>
#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

class Fonts : public Corvane::Test::UiTest
{
protected:
    void SetUp() override
    {
        Corvane::Test::UseBuiltContent();
        // A fresh registry: other tests of the program load the same fonts.
        AFont::DestroySingleton();
    }
};

TEST_F(Fonts, ARequestedNameIsLookedUpOnceThenServedFromTheCache)
{
    Corvane::Test::LogCapture log({"gui"}, "fonts_cache");
    auto* fonts = AFont::GetInstance();
    const auto first = fonts->GetFont(kFontInterRegular);
    const auto second = fonts->GetFont(kFontInterRegular);
    EXPECT_EQ(first.getTypefaceName(), "Inter");
    EXPECT_EQ(first.getTypefacePtr().get(), second.getTypefacePtr().get());
    EXPECT_EQ(log.Count("Font Inter-Regular.ttf not available on the system"), 1u) << log.All();
    EXPECT_EQ(fonts->GetRequestForTypeface("Inter"), kFontInterRegular);

    // Installed typefaces and JUCE's default names need no file and log nothing.
    log.Clear();
    const auto sans = fonts->GetFont(juce::Font::getDefaultSansSerifFontName().toStdString());
    EXPECT_EQ(sans.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FALSE(log.Contains("not available")) << log.All();
}

TEST_F(Fonts, EveryShippedFontLoadsUnderItsFileName)
{
    const std::pair<const std::string*, const char*> files[] = {
        {&kFontInterRegular, "Inter"}, {&kFontInterSemiBold, "Inter"}, {&kFontAwesome, "FontAwesome"},
        {&kFontIcons, "Corvane Icons"}};
    for (const auto& [file, family] : files)
    {
        SCOPED_TRACE(*file);
        const auto typeface = AFont::GetInstance()->LoadFont(*file);
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), family);
        // Every user of a file shares its typeface (and the glyphs it has loaded).
        EXPECT_EQ(AFont::GetInstance()->LoadFont(*file).get(), typeface.get());
    }
    // The icon font holds its glyphs at our code points.
    const auto icons = AFont::GetInstance()->GetFont(kFontIcons);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    icons.getGlyphPositions(juce::String::fromUTF8("\xee\xa4\x85\xee\xa4\x80"), glyphs, offsets);
    ASSERT_EQ(glyphs.size(), 2);
    EXPECT_GT(glyphs[0], 0);
    EXPECT_GT(glyphs[1], 0);
    EXPECT_NE(glyphs[0], glyphs[1]);
}

TEST_F(Fonts, AMissingFontThrowsEveryTimeAndIsNotCached)
{
    Corvane::Test::LogCapture log({"gui"}, "fonts_missing");
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            AFont::GetInstance()->GetFont("NoSuchFont.ttf");
            FAIL() << "a missing font was found";
        }
        catch (const CException& e)
        {
            EXPECT_NE(std::string(e.what()).find("Font NoSuchFont.ttf not existing on folder fonts/"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(log.Count("Font NoSuchFont.ttf not available on the system"), 2u) << log.All();
}

// A font file that is there but no font the toolkit can draw with (the toolkit would take the face
// FreeType failed to open and end the process at its first use) is refused as a missing one is:
// each shipped font emptied, cut short (before its tables, within them, past its glyphs but
// before its names) or replaced by text, every time it is asked for.
TEST_F(Fonts, ADamagedFontFileThrowsAsAMissingOneDoes)
{
    Corvane::Test::TempFolder folder;
    ASSERT_TRUE(folder.Folder().getChildFile("fonts").createDirectory());
    Corvane::Resources::GetInstance()->AddNewResourcesPath(folder.Folder().getFullPathName().toStdString() + "/");
    struct Damage
    {
        const char* mName;
        std::function<juce::MemoryBlock(const juce::MemoryBlock&)> mApply;
    };
    const auto cut = [](size_t inSize) {
        return [inSize](const juce::MemoryBlock& inBytes) { return juce::MemoryBlock(inBytes.getData(), std::min(inSize, inBytes.getSize())); };
    };
    const Damage damages[] = {{"empty", cut(0)},
                              {"cut-100", cut(100)},
                              {"cut-1000", cut(1000)},
                              {"text", [](const juce::MemoryBlock&) { return juce::MemoryBlock("not a font", 10); }}};
    for (const std::string* file : {&kFontInterRegular, &kFontInterSemiBold, &kFontAwesome, &kFontIcons})
    {
        std::string shipped;
        ASSERT_TRUE(Resources::GetInstance()->FindFile("fonts/" + *file, shipped, false, true)) << *file;
        juce::MemoryBlock bytes;
        ASSERT_TRUE(juce::File(shipped).loadFileAsData(bytes));
        for (const Damage& damage : damages)
        {
            const std::string name = std::string(damage.mName) + "-" + *file;
            SCOPED_TRACE(name);
            // Written as it is (the toolkit's file writer removes a file given no bytes).
            const juce::MemoryBlock damaged = damage.mApply(bytes);
            std::ofstream(folder.Path("fonts/" + name), std::ios::binary)
                .write(static_cast<const char*>(damaged.getData()), std::streamsize(damaged.getSize()));
            ASSERT_TRUE(folder.Folder().getChildFile("fonts/" + name).existsAsFile());
            for (int i = 0; i < 2; ++i)
            {
                try
                {
                    AFont::GetInstance()->GetFont(name);
                    ADD_FAILURE() << "a damaged font was taken";
                }
                catch (const CException& e)
                {
                    EXPECT_NE(std::string(e.what()).find("Font " + name + " on folder fonts/ is damaged"), std::string::npos)
                        << e.what();
                }
            }
        }
    }
}
