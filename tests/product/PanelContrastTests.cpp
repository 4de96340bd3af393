// The colours of the panel's styles against what they are drawn on: text at least 4.5:1 (3:1
// from 18 px up, and for a disabled control), a control's outline and the unfilled ring of a knob
// at least 3:1 (the contrast ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05)). And no text of
// the panel's files is set below 11 px at 100 %.

#include "basictools/xml_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace
{

using Node = rapidxml::xml_node<char>;

// The styles of the panel file by title (cut before ':'), each with its attributes merged over
// those of the style it names after ':'.
std::map<std::string, std::map<std::string, std::string>> Styles()
{
    auto gui = xml_tools::MakeDocumentFromText(
        xml_tools::ReadFileToString(std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V_gui.xml"), false);
    std::map<std::string, std::map<std::string, std::string>> styles;
    if (!gui)
        return styles;
    const Node* list = gui->first_node()->first_node("predefined-styles");
    for (const Node* style = list != nullptr ? list->first_node("predefined-style") : nullptr; style != nullptr;
         style = style->next_sibling("predefined-style"))
    {
        const std::string title = style->first_attribute("title")->value();
        const size_t colon = title.find(':');
        auto& attributes = styles[title.substr(0, colon)];
        if (colon != std::string::npos)
            attributes = styles[title.substr(colon + 1)];
        for (const auto* a = style->first_attribute(); a != nullptr; a = a->next_attribute())
            attributes[a->name()] = a->value();
    }
    return styles;
}

double Luminance(const std::string& inArgb)
{
    const auto channel = [&](size_t inAt) {
        const double c = double(std::strtol(inArgb.substr(inAt, 2).c_str(), nullptr, 16)) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(2) + 0.7152 * channel(4) + 0.0722 * channel(6);
}

double Contrast(const std::string& inA, const std::string& inB)
{
    const double a = Luminance(inA), b = Luminance(inB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

TEST(PanelContrast, TextOutlinesAndRingsStandOutFromWhatTheyAreDrawnOn)
{
    const auto styles = Styles();
    ASSERT_FALSE(styles.empty());
    const struct
    {
        const char* mStyle;
        const char* mColour;
        const char* mOnStyle;   // the style of what it is drawn on
        const char* mOn;
        double mAtLeast;
    } pairs[] = {
        {"Section Title", "text-color", "Section", "bg-color", 4.5},
        {"Caption", "text-color", "Section", "bg-color", 4.5},
        {"Choice", "text-color", "Choice", "bg-color", 4.5},
        // A choice's background is close to its section's: its outline marks it.
        {"Choice", "border-color", "Section", "bg-color", 3.0},
        {"Choice", "border-color", "Message Bar", "bg-color", 3.0},
        {"Line Switch", "text-color", "Line Switch", "bg-color", 4.5},
        {"Line Switch", "text-color-active", "Line Switch", "bg-active-color", 4.5},
        {"Mode Tab", "text-color", "Mode Tab", "bg-color", 4.5},
        {"Mode Tab", "text-color-active", "Mode Tab", "bg-active-color", 4.5},
        {"Effect Target", "text-color", "Section", "bg-color", 4.5},
        {"Shape Hint", "text-color", "Section", "bg-color", 4.5},
        {"Time Axis", "marker-text-color", "Section", "bg-color", 4.5},
        {"Time Axis", "marker-line-color", "Section", "bg-color", 3.0},
        {"Message", "text-color", "Message Bar", "bg-color", 4.5},
        {"Knob", "center-value-color", "Knob", "center-color", 4.5},
        {"Knob", "bg-color", "Section", "bg-color", 3.0},
        {"Knob", "fg-color", "Section", "bg-color", 3.0},
        {"Mod Knob", "bg-color", "Section", "bg-color", 3.0},
        // Disabled, a control's text stays readable: the history's Redo, a filter without presets.
        {"History Button", "text-disable-color", "History Button", "bg-color", 3.0},
        {"Browser Filter", "item-disable-color", "Browser Filter", "item-bg-color", 3.0},
    };
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(std::string(pair.mStyle) + " " + pair.mColour + " on " + pair.mOnStyle + " " + pair.mOn);
        ASSERT_EQ(styles.count(pair.mStyle), 1u);
        ASSERT_EQ(styles.count(pair.mOnStyle), 1u);
        const auto& style = styles.at(pair.mStyle);
        const auto& on = styles.at(pair.mOnStyle);
        ASSERT_EQ(style.count(pair.mColour), 1u);
        ASSERT_EQ(on.count(pair.mOn), 1u);
        EXPECT_GE(Contrast(style.at(pair.mColour), on.at(pair.mOn)), pair.mAtLeast);
    }
    // The history's buttons draw their own disabled look, with no grey veil over it (the default
    // veil would bring text and background together again).
    EXPECT_EQ(styles.at("History Button").at("disable-color"), "00FFFFFF");
}

TEST(PanelContrast, TheRatioIsTheOneOfRelativeLuminances)
{
    EXPECT_NEAR(Contrast("FF000000", "FFFFFFFF"), 21.0, 1e-9);
    EXPECT_NEAR(Contrast("FF777777", "FFFFFFFF"), 4.48, 0.01);
    EXPECT_NEAR(Contrast("FF3F7FCC", "FFF2F4F8"), 3.73, 0.01);
}

TEST(PanelContrast, NoTextIsSetBelowElevenPixels)
{
    const std::filesystem::path resources = std::filesystem::path(LUMO_SOURCE_DIR) / "data" / "resources";
    std::vector<std::filesystem::path> files = {resources / "Lumo V_gui.xml"};
    for (const auto& entry : std::filesystem::directory_iterator(resources / "panel"))
        files.push_back(entry.path());
    const std::regex size(R"re((?:^|[\s"])(?:text-)?fontsize(?:-title)?="([0-9.]+)")re");
    int sizes = 0;
    for (const auto& file : files)
    {
        const std::string text = xml_tools::ReadFileToString(file.string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), size); it != std::sregex_iterator(); ++it, ++sizes)
            EXPECT_GE(std::atof((*it)[1].str().c_str()), 11.0) << file.filename() << ": " << it->str();
    }
    EXPECT_GT(sizes, 50);
}
