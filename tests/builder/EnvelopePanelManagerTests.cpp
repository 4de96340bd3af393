// The envelope panel choosers built from a GUI document: the panel manager opens the panel of the
// selected envelope's mode, and the envelope tabbed group the component of its tab, the last tab
// in its free or synchronised variant; what they refuse, with their texts.
#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"

#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class EnvelopePanels : public Corvane::Test::BuilderTest
{
protected:
    EnvelopePanels()
    {
        const std::vector<std::string> modes = {"Stages", "ADSR", "Multi"};
        mParams[1] = {"Edited", {"None", "Amp", "DCW"}, 1, 0.0f};
        mParams[2] = {"AmpMode", modes, 1, 0.0f};
        mParams[3] = {"DcwMode", modes, 2, 0.0f};
        mParams[4] = {"Tab", {"Amp", "Filter", "Mod"}, 0, 0.0f};
        mParams[5] = {"Sync", {"Free", "Sync"}, 0, 0.0f};
        mParams[6] = {"AmpLoop", {"Off", "On"}, 0, 0.0f};
        mParams[7] = {"DcwLoop", {"Off", "On"}, 0, 0.0f};
    }
    bool BuildWith(const std::string& inAction, const std::string& inStyles = {})
    {
        return Build(R"(<gui>)" + inStyles + R"(<components x="0" y="0" w="PW" h="PH">
              <smartcomponent title="Stages" x="0" y="0" w="10" h="10"/><smartcomponent title="ADSR" x="0" y="0" w="10" h="10"/>
              <smartcomponent title="Multi" x="0" y="0" w="10" h="10"/><smartcomponent title="Extra" x="0" y="0" w="10" h="10"/>
            </components><actions>)" +
                     inAction + "</actions></gui>");
    }
    // The components open, in the document's order.
    std::vector<std::string> Open() const
    {
        std::vector<std::string> open;
        for (const char* name : {"Stages", "ADSR", "Multi", "Extra"})
            if (Find(name)->isVisible())
                open.push_back(name);
        return open;
    }
    void Set(DeclarativeUI::IViewControlled& ioAction, uint32_t inId, int inItem, int inItems) const
    {
        ioAction.GetParameterController(int32_t(inId))->SetValue(true, float(inItem) / float(inItems - 1));
    }
};

const char* const kManager = R"(<envelopepanelmanager title="Area" nb-env="2">
      <multiple_params param="Edited"/><multiple_params param="AmpMode"/><multiple_params param="DcwMode"/>
      <panel name="Stages"/><panel name="ADSR"/><panel name="Multi"/></envelopepanelmanager>)";

} // namespace

TEST_F(EnvelopePanels, TheSelectedEnvelopesModeOpensItsPanel)
{
    // The view built, the amplitude envelope (ADSR) selected: its panel alone is open.
    ASSERT_TRUE(BuildWith(kManager)) << Error();
    auto& manager = *dynamic_cast<EnvelopePanelManager*>(mBuilder->GetAction("Area"));
    EXPECT_EQ(Open(), (std::vector<std::string>{"ADSR", "Extra"}));
    // The DCW envelope's mode changes while it is not selected: nothing moves; selected, it shows.
    Set(manager, 3, 0, 3);
    EXPECT_EQ(Open(), (std::vector<std::string>{"ADSR", "Extra"}));
    Set(manager, 1, 2, 3);
    EXPECT_EQ(manager.GetSelectedEnvelope(), 1);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Stages", "Extra"}));
    Set(manager, 3, 2, 3);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Multi", "Extra"}));
    // None selected: the selector is its own mode (panel 0) and mode changes wait.
    Set(manager, 1, 0, 3);
    EXPECT_EQ(manager.GetSelectedEnvelope(), -1);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Stages", "Extra"}));
    Set(manager, 2, 2, 3);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Stages", "Extra"}));
}

TEST_F(EnvelopePanels, TheTwoPanelManagerFollowsTheSelectedEnvelopesSwitchWithItsPresets)
{
    mParams[1].mIndex = 2;   // DCW selected
    ASSERT_TRUE(BuildWith(R"(<msegpanelmanager title="Area" predefined-style="Two Envelopes">
          <multiple_params param="Edited"/><multiple_params param="AmpLoop"/><multiple_params param="DcwLoop"/>
          <panel name="Stages"/><panel name="Multi"/><presets name="ADSR"/></msegpanelmanager>)",
                          R"(<predefined-styles><predefined-style title="Two Envelopes" nb-envs="2"/></predefined-styles>)"))
        << Error();
    auto& manager = *dynamic_cast<MsegPanelManager*>(mBuilder->GetAction("Area"));
    // Off: the first panel and the one preset component; on: the second panel alone.
    EXPECT_EQ(Open(), (std::vector<std::string>{"Stages", "ADSR", "Extra"}));
    Set(manager, 7, 1, 2);
    EXPECT_TRUE(manager.IsOn());
    EXPECT_EQ(Open(), (std::vector<std::string>{"Multi", "Extra"}));
    // The amplitude envelope's switch, not selected: nothing moves.
    Set(manager, 6, 0, 2);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Multi", "Extra"}));
    Set(manager, 1, 1, 3);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Stages", "ADSR", "Extra"}));

    EXPECT_FALSE(BuildWith(R"(<msegpanelmanager title="Area" param="Edited"><presets name="ADSR"/><presets name="Multi"/>
          <presets name="Extra"/></msegpanelmanager>)"));
    EXPECT_NE(Error().find("[Envelope Panel Manager] Trying to have more than 2 presets."), std::string::npos) << Error();
}

TEST_F(EnvelopePanels, TheTabbedGroupsLastTabShowsItsFreeOrSynchronisedVariant)
{
    ASSERT_TRUE(BuildWith(R"(<env_tabbed_group title="Tabs"><multiple_params param="Tab"/><multiple_params param="Sync"/>
          <envelope component="Stages"/><envelope component="ADSR"/><envelope component="Multi"/><envelope component="Extra"/>
          <envelope component="Stages"/></env_tabbed_group>)"))
        << Error();
    auto& group = *dynamic_cast<EnvelopeTabbedGroup*>(mBuilder->GetAction("Tabs"));
    EXPECT_EQ(Open(), std::vector<std::string>{"Stages"});
    // Sync switched on while tab 0 shows: recorded, applied when the last tab is chosen.
    Set(group, 5, 1, 2);
    EXPECT_EQ(Open(), std::vector<std::string>{"Stages"});
    Set(group, 4, 2, 3);
    EXPECT_EQ(Open(), std::vector<std::string>{"Extra"});
    EXPECT_EQ(group.GetCurrentTab(), 3);
    // On the last tab, the sync swaps the two variants.
    Set(group, 5, 0, 2);
    EXPECT_EQ(Open(), std::vector<std::string>{"Multi"});
    Set(group, 4, 1, 3);
    EXPECT_EQ(Open(), std::vector<std::string>{"ADSR"});

    // The plain form: one parameter, three tabs.
    ASSERT_TRUE(BuildWith(R"(<env_tabbed_group title="Tabs" synced-param="0"><multiple_params param="Tab"/>
          <envelope component="Stages"/><envelope component="ADSR"/><envelope component="Multi"/></env_tabbed_group>)"))
        << Error();
    auto& plain = *dynamic_cast<EnvelopeTabbedGroup*>(mBuilder->GetAction("Tabs"));
    Set(plain, 4, 2, 3);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Multi", "Extra"}));
}

TEST_F(EnvelopePanels, TheirFaultsAreRefusedWithTheirTexts)
{
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<envelopepanelmanager title="A"><multiple_params param="Edited"/><multiple_params param="AmpMode"/></envelopepanelmanager>)",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 1, actual : 2"},
        {R"(<envelopepanelmanager title="A" param="Edited"><panel name="Nowhere"/></envelopepanelmanager>)",
         "[Env Panel Manager] Component Nowhere does not exist."},
        {R"(<envelopepanelmanager title="A" param="Edited"><panel name="Stages"/><panel name="ADSR"/><panel name="Multi"/>
            <panel name="Extra"/></envelopepanelmanager>)",
         "[Envelope Panel Manager] Trying to have more than 3 panels."},
        {R"(<env_tabbed_group title="T" param="Tab"/>)",
         "[Envelope tabbed group] Wrong number of parameters, expected : 2, actual : 1"},
        {R"(<env_tabbed_group title="T" param="Tab" synced-param="0"><envelope component="Nowhere"/></env_tabbed_group>)",
         "[EnvTabbedGroup] Component Nowhere does not exist."},
        {R"(<env_tabbed_group title="T" param="Tab" synced-param="maybe"/>)", "Invalid argument for attribute synced-param"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildWith(c.mAction));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
