// The product's panel as the bundle ships it loads without a complaint: a misspelt connection,
// attribute or parameter in the GUI documents is logged and the panel goes on, showing the
// control dead or an error pop-up, which no picture test would catch in a part it does not draw.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace
{

// Every category the user interface's code logs to.
const std::vector<std::string> kCategories = {"gui",     "description", "internal", "parameters", "preset",
                                              "message", "controllers", "database", "sample",     "playlists",
                                              "midi",    "common",      "init",     "external"};

class PanelLoadsClean : public Corvane::Test::DisplayTest
{
protected:
    // The capture comes first: it holds the logger the product's start configures.
    Corvane::Test::LogCapture mLog{kCategories, "product-panel-clean", true};
    ProductTest::ProductInProcess mProduct{48000.0, 256, false};
    Corvane::VodizivUdo::VuvorViewComp mRoot;
    Corvane::Lumo::LumoUIBuilder mBuilder{*mProduct.mController, &mRoot, 0};

        // What was posted so far has run once a message posted after it has.
    void Settle()
    {
        using namespace std::chrono_literals;
        bool settled = false;
        juce::MessageManager::callAsync([&settled] { settled = true; });
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&settled] { return settled; }, 20s));
    }

    // The lines at error level or above.
    std::string Complaints() const
    {
        std::istringstream all(mLog.All());
        std::string line, complaints;
        for (; std::getline(all, line);)
            for (const char* level : {"| error ", "| except ", "| assert "})
                if (line.find(level) != std::string::npos)
                    complaints += line + "\n";
        return complaints;
    }
};

TEST_F(PanelLoadsClean, TheShippedPanelBuildsAndShowsWithoutAnErrorLogged)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(mProduct.mPlugin);
    // What the product's start logs in a test process (no host extensions, no configuration file
    // beside the test program) is not the panel's.
    mLog.Clear();
    ASSERT_TRUE(mBuilder.BuildUI(ProductTest::ProductBundle() + "/Contents/Resources/Lumo V_gui.xml", ""))
        << mBuilder.GetLastError();
    EXPECT_EQ(mBuilder.GetLastError(), "");
    mRoot.setTopLeftPosition(0, 0);
    mRoot.addToDesktop(0);
    mRoot.setVisible(true);
    Settle();
    EXPECT_EQ(Complaints(), "");

    // Every page of every tabbed group, chosen as its tab's click chooses it, then the first again.
    size_t pages = 0;
    for (const std::string& title : mBuilder.GetActionTitles())
    {
        auto* group = dynamic_cast<Corvane::JuceCorvaneLib::TabbedGroup*>(mBuilder.GetAction(title));
        if (group == nullptr)
            continue;
        const int32_t count = int32_t(group->GetTabs().size());
        for (int32_t tab = count - 1; tab >= 0; --tab)
        {
            mLog.Clear();
            group->SetCurrentTab(tab, true);
            Settle();
            EXPECT_EQ(Complaints(), "") << title << ", tab " << tab;
            ++pages;
        }
    }
    EXPECT_GT(pages, 20u);
}

} // namespace
