// The older velocity editors built from XML over fake parameters on the private X server: the
// velocity curve editor of the "Ivoren" parts (its points by their corners, written to their
// parameters as one gesture, the count rebuilding the curve) and the browsable velocity editor
// with the shipped factory profiles: each loads into the editor, a save writes the curve as a user
// preset that lists and loads again, names that would leave the folder are refused, a delete
// takes only a user preset away; the rows of its menu as they show, pressed with the X server's
// pointer.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/widgets/ivoren1/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/ivoren1/VelocityCurvePopupItem.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class LegacyVelocity : public Corvane::Test::CurveTest
{
protected:
    void SetUp() override
    {
        mPrevious = Corvane::Resources::GetInstance()->GetResourcesFolder();
        Corvane::Resources::GetInstance()->SetResourcesFolder(mFolder);
    }
    void TearDown() override { Corvane::Resources::GetInstance()->SetResourcesFolder(mPrevious); }
    // The legacy editor's element (inPairs pairs) inside a browsable editor with its list button.
    std::string Element(int inPairs, int inPoints)
    {
        std::string params;
        for (int k = 0; k < 128; ++k)
        {
            Param("Fb" + std::to_string(k), 0.0f);
            params += R"(<multiple_params param="Fb)" + std::to_string(k) + R"("/>)";
        }
        mCount = Param("Count", float(inPoints) / float(inPairs), inPairs + 1);
        params += R"(<multiple_params param="Count"/>)";
        for (int i = 0; i < 2 * inPairs; ++i)
        {
            mPairs.push_back(Param("P" + std::to_string(i), i < 2 ? 0.0f : (i < 4 ? 1.0f : 0.0f)));
            params += R"(<multiple_params param="P)" + std::to_string(i) + R"("/>)";
        }
        return R"(<browsablevelocityeditor title="Browse" x="10" y="10" w="300" h="260">
                    <velocitycurveeditor title="Browse Editor" x="0" y="0" w="240" h="240" fg-color="ff4fc3f7">)" +
               params + R"(</velocitycurveeditor>
                    <smartcomponent title="Browse List Button" x="250" y="0" w="40" h="20" bg-color="ff30343c"/>
                  </browsablevelocityeditor>)";
    }
    std::string mPrevious;
    uint32_t mCount = 0;
    std::vector<uint32_t> mPairs;
};

TEST_F(LegacyVelocity, TheIvorenPartsKeepTheOlderEditorWritingItsPointsAsOneGesture)
{
    // The plug-in's own view builds the newer editor; a part of the "Ivoren" instrument the older one.
    ASSERT_TRUE(BuildCurves(Element(4, 2))) << Error();
    EXPECT_EQ(dynamic_cast<DeprecatedVelocityCurveEditor*>(Find("Browse Editor")), nullptr);
    mIds.clear();
    mPairs.clear();
    ASSERT_TRUE(BuildCurves(Element(4, 2), {}, 1, "Ivoren")) << Error();
    auto& editor = Get<DeprecatedVelocityCurveEditor>("Browse Editor");
    // Points of 40 pixels by their corners: bottom-left and top-right, the identity line.
    ASSERT_EQ(editor.GetPointCount(), 2);
    EXPECT_EQ(editor.GetPoint(0).getPosition(), juce::Point<int>(0, 200));
    EXPECT_EQ(editor.GetPoint(1).getPosition(), juce::Point<int>(200, 0));
    EXPECT_EQ(editor.GetCurvePath().getBounds(), juce::Rectangle<float>(20.0f, 20.0f, 200.0f, 200.0f));

    // A click adds a point that writes the count and every pair, one gesture to the release.
    TakeJournal();
    Corvane::Test::MouseClick(*mView, At("Browse Editor", {120, 60}));
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetPoint(1).getPosition(), juce::Point<int>(100, 40));
    EXPECT_FLOAT_EQ(mBank.mValues[mCount], 0.75f);
    EXPECT_FLOAT_EQ(mBank.mValues[mPairs[2]], 0.5f);
    EXPECT_FLOAT_EQ(mBank.mValues[mPairs[3]], 0.8f);
    const auto journal = TakeJournal();
    EXPECT_EQ(Kinds(journal)["begin"], 7);
    EXPECT_EQ(Kinds(journal)["end"], 7);
    EXPECT_EQ(journal.back().rfind("end", 0), 0u);

    // A count of 4 from outside rebuilds the curve with the extra points at the bottom right.
    mBank.HostSets(editor, mCount, 1.0f);
    EXPECT_EQ(editor.GetPointCount(), 4);
}

TEST_F(LegacyVelocity, TheFactoryProfilesLoadAndASavedCurveComesBackAsAUserPreset)
{
    // The shipped profiles, in the private resources folder.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LUMO_SOURCE_DIR) / "data/resources/vel_profiles/Factory"))
    {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        Write("vel_profiles/Factory/" + entry.path().filename().string(), text.str());
    }
    ASSERT_TRUE(BuildCurves(Element(6, 2), {}, 1, "Ivoren")) << Error();
    auto& browser = Get<BrowsableVelocityEditor>("Browse");
    auto& editor = Get<DeprecatedVelocityCurveEditor>("Browse Editor");
    ASSERT_EQ(browser.GetCurveEditor(), &editor);
    const std::vector<std::string> names = browser.GetPresetNames();
    ASSERT_GE(names.size(), 6u);
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        TakeJournal();
        ASSERT_TRUE(browser.LoadProfile(int(i)));
        EXPECT_GE(editor.GetPointCount(), 2);
        EXPECT_FALSE(editor.mModified);
        EXPECT_TRUE(TakeJournal().empty());   // a load writes no parameter
    }
    // "Soft": four points, the second at (0.25, 0.45).
    const auto soft = std::find(names.begin(), names.end(), "Soft");
    ASSERT_NE(soft, names.end());
    ASSERT_TRUE(browser.LoadProfile(int(soft - names.begin())));
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_NEAR(editor.ValuesOf(1).x, 0.25f, 0.01f);
    EXPECT_NEAR(editor.ValuesOf(1).y, 0.45f, 0.01f);
    EXPECT_EQ(browser.GetCurrentPresetName(), "Soft");

    // Saved under a new name it lists as a user preset and loads back the same points.
    for (const std::string refused : {"", ".", "..", "../Escape", "a/b"})
        EXPECT_FALSE(browser.SaveVelocityCurveFile(refused)) << refused;
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/vel_profiles/Escape.vel"));
    ASSERT_TRUE(browser.SaveVelocityCurveFile("Mine"));
    browser.RefreshPresetList();
    const auto& listed = browser.GetPresetNames();
    const auto mine = std::find(listed.begin(), listed.end(), "Mine");
    ASSERT_NE(mine, listed.end());
    const int index = int(mine - listed.begin());
    EXPECT_TRUE(browser.GetPresetIsUser()[size_t(index)]);
    browser.LoadProfile(0);
    ASSERT_TRUE(browser.LoadProfile(index));
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_NEAR(editor.ValuesOf(1).y, 0.45f, 0.01f);

    // A factory preset cannot be deleted; the user's can.
    EXPECT_FALSE(browser.DeletePreset(int(soft - names.begin())));
    EXPECT_TRUE(browser.DeletePreset(index));
    EXPECT_EQ(std::count(browser.GetPresetNames().begin(), browser.GetPresetNames().end(), "Mine"), 0);
}

// The profiles list by name (byte order), the factory ones first, whatever order the file system
// lists their folders in (creation order on tmpfs, hashed on ext4): the files are written in
// neither.
TEST_F(LegacyVelocity, TheProfilesListByNameWhateverTheFolderOrder)
{
    const std::string curve = R"(<rootnode><velocity-curve-point x="0" y="0"/><velocity-curve-point x="1" y="1"/></rootnode>)";
    const std::vector<std::string> factory = {"Hard", "Linear", "Soft"};
    const std::vector<std::string> user = {"Amber", "B 2", "Bright", "Mine", "Other", "Pad", "Z", "Zed", "a"};
    for (const std::string& name : {"Linear", "Soft", "Hard"})
        Write("vel_profiles/Factory/" + name + ".vel", curve);
    for (const std::string& name : {"Pad", "Zed", "a", "Mine", "B 2", "Z", "Other", "Amber", "Bright"})
        Write("vel_profiles/User/" + name + ".vel", curve);
    ASSERT_TRUE(BuildCurves(Element(6, 2), {}, 1, "Ivoren")) << Error();
    std::vector<std::string> expected = factory;
    expected.insert(expected.end(), user.begin(), user.end());
    EXPECT_EQ(Get<BrowsableVelocityEditor>("Browse").GetPresetNames(), expected);
}

// The rows of the presets' menu, shown by a press on the list button: 52 pixels high, the name
// from 9% of the width in the button's font, the preset in the editor and the row under the
// pointer in their colours, the delete mark of a user preset; a press on that mark deletes the
// preset and shows the menu again, a press on the rest of a user row loads it.
TEST_F(LegacyVelocity, TheMenuRowsShowThePresetsAndAPressOnTheDeleteMarkRemovesAUserPreset)
{
    const std::string soft = R"(<rootnode><velocity-curve-point x="0" y="0"/><velocity-curve-point x="0.25" y="0.45"/>
        <velocity-curve-point x="1" y="1"/></rootnode>)";
    Write("vel_profiles/Factory/Soft.vel", soft);
    Write("vel_profiles/User/Mine.vel", soft);
    Write("vel_profiles/User/Other.vel", soft);
    // The fonts of the built content; the presets stay in the private folder.
    Corvane::Test::UseBuiltContent();
    Corvane::Resources::GetInstance()->SetResourcesFolder(mFolder);
    std::string element = Element(6, 2);
    element.replace(element.find(R"("Browse" x="10" y="10" w="300" h="260")"), 38,
                    R"("Browse" x="10" y="10" w="300" h="260" browser-text-color="FFFFCC00" browser-hover-color="FF2E6AB0")");
    element.replace(element.find(R"(bg-color="ff30343c")"), 19,
                    R"(bg-color="ff30343c" text-color="FFC3C9D4" text-fontsize="14" font="Inter-Regular.ttf")");
    ASSERT_TRUE(BuildCurves(element, {}, 1, "Ivoren")) << Error();
    auto& browser = Get<BrowsableVelocityEditor>("Browse");
    const auto index = [&](const std::string& inName) {
        const auto& names = browser.GetPresetNames();
        return int(std::find(names.begin(), names.end(), inName) - names.begin());
    };
    ASSERT_TRUE(browser.LoadProfile(index("Soft")));
    ShowOnScreen();
    const int windows = juce::Desktop::getInstance().getNumComponents();
    // The rows of the menu on the screen, by name; empty while none shows.
    const auto rows = [&] {
        std::map<std::string, VelocityCurvePopupItem*> found;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (auto* row = dynamic_cast<VelocityCurvePopupItem*>(&inComponent); row != nullptr && row->isShowing())
                found[row->GetTitle()] = row;
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        for (int i = windows; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            walk(*juce::Desktop::getInstance().getComponent(i));
        return found;
    };
    // A menu takes a release only once it has shown for 250 ms: the button is held until then.
    juce::uint32 shownAt = 0;
    const auto click = [&](juce::Component& inComponent, juce::Point<int> inLocal) {
        const juce::Point<int> at = inComponent.localPointToGlobal(inLocal);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == at; }, std::chrono::seconds(20)));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        ASSERT_TRUE(UiSession::RunUntil(
            [&] { return inComponent.isMouseButtonDown() && juce::Time::getMillisecondCounter() > shownAt + 300; },
            std::chrono::seconds(20)));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    };
    const auto waitForRows = [&](size_t inCount) {
        ASSERT_TRUE(UiSession::RunUntil([&] { return rows().size() == inCount; }, std::chrono::seconds(20)));
        shownAt = juce::Time::getMillisecondCounter();
    };
    const auto open = [&] {
        click(*Find("Browse List Button"), {20, 10});
        waitForRows(3);
    };
    ASSERT_NO_FATAL_FAILURE(open());
    auto shown = rows();
    ASSERT_EQ(shown.count("Soft"), 1u);
    for (const auto& [name, row] : shown)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(row->getHeight(), 52);
        EXPECT_EQ(row->getWidth(), 300);
        EXPECT_EQ(row->IsUser(), name != "Soft");
        EXPECT_EQ(row->IsCurrent(), name == "Soft");
        EXPECT_EQ(row->GetDrawable().mText.GetFont(), Find("Browse List Button")->GetDrawable().mText.GetFont());
    }
    // Over "Other": the menu highlights it.
    VelocityCurvePopupItem& other = *shown["Other"];
    const juce::Point<int> over = other.localPointToGlobal(juce::Point<int>(100, 26));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(over.x), std::to_string(over.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return other.IsHighlighted(); }, std::chrono::seconds(20)));
    EXPECT_EQ(VelocityCurvePopupItem::CurrentBackground(juce::Colour(0xFF2E6AB0u)), juce::Colour(0xFF5082BDu));
    UiSession::RunFor(std::chrono::milliseconds(200));
    juce::Component& menu = *other.getTopLevelComponent();
    const juce::Image picture = Corvane::Test::CaptureScreen(menu.getScreenBounds());
    Corvane::Test::SavePicture(picture, "builder", "velocity_menu_rows");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "builder", "velocity_menu_rows"));

    // The delete mark of "Mine" (right of 93% of the row): the file goes, the menu shows again.
    ASSERT_NO_FATAL_FAILURE(click(*shown["Mine"], {290, 26}));
    ASSERT_NO_FATAL_FAILURE(waitForRows(2));
    EXPECT_EQ(rows().count("Mine"), 0u);
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/vel_profiles/User/Mine.vel"));
    EXPECT_EQ(browser.GetCurrentPresetName(), "Soft");
    // The rest of a user row loads it.
    ASSERT_NO_FATAL_FAILURE(click(*rows()["Other"], {200, 26}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return browser.GetCurrentPresetName() == "Other"; }, std::chrono::seconds(20)));
    EXPECT_TRUE(std::filesystem::exists(mFolder + "/vel_profiles/User/Other.vel"));
    EXPECT_TRUE(rows().empty());
}

} // namespace
