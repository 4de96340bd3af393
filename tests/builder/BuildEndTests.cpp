// The end of a build: every component's after-load hook, then the well-known components found
// by name and type, then every component's end step.
#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Records the build's late hooks into the shared journal.
struct Hooked : DeclarativeUI::SmartComponent
{
    Hooked(const std::string& inName, std::vector<std::string>& ioJournal,
           const std::unique_ptr<Corvane::Test::TestBuilder>& inBuilder)
        : SmartComponent(inName), mJournal(ioJournal), mBuilder(inBuilder)
    {
    }
    void InitAfterAllGUILoaded(SShared&) override { mJournal.push_back("loaded " + GetTitle()); }
    void InitAsynchronouslyAtTheEnd() override
    {
        const bool cached = mBuilder != nullptr && mBuilder->GetWellKnownComponents().mAllSoundsButton != nullptr;
        mJournal.push_back("end " + GetTitle() + (cached ? " after the cache" : ""));
    }
    std::vector<std::string>& mJournal;
    const std::unique_ptr<Corvane::Test::TestBuilder>& mBuilder;
};

class BuildEnd : public Corvane::Test::BuilderTest
{
protected:
    BuildEnd()
    {
        mCustomComponents = [this](const rapidxml::xml_node<char>& inNode, const std::string& inTitle)
            -> DeclarativeUI::SmartComponent* {
            if (std::string(inNode.name()) != "hooked")
                return nullptr;
            return new Hooked(inTitle, mJournal, mBuilder);
        };
    }
    std::vector<std::string> mJournal;
};

} // namespace

TEST_F(BuildEnd, TheEndStepFollowsTheAfterLoadHooksAndTheWellKnownComponents)
{
    const std::string document = R"(<rootnode><components x="0" y="0" w="400" h="300">
        <hooked title="A" x="0" y="0" w="10" h="10"/>
        <button title="All Sounds Button" x="20" y="0" w="40" h="20" text="All"/>
        <button title="Toolbar_Preset_Lib" x="70" y="0" w="40" h="20" text="Lib"/>
        <smartcomponent title="Tags List" x="0" y="40" w="100" h="100"/>
        <hooked title="B" x="0" y="200" w="10" h="10"/>
      </components></rootnode>)";
    ASSERT_TRUE(Build(document)) << Error();

    // Both after-load hooks come before both end steps, which see the cache filled.
    ASSERT_EQ(mJournal.size(), 4u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(mJournal[i].rfind("loaded ", 0), 0u) << mJournal[i];
    for (size_t i = 2; i < 4; ++i)
        EXPECT_NE(mJournal[i].find("after the cache"), std::string::npos) << mJournal[i];

    const UIBuilder::WellKnownComponents& known = mBuilder->GetWellKnownComponents();
    EXPECT_EQ(known.mAllSoundsButton, dynamic_cast<Button*>(Find("All Sounds Button")));
    EXPECT_NE(known.mAllSoundsButton, nullptr);
    EXPECT_EQ(known.mPresetLibraryButton, dynamic_cast<Button*>(Find("Toolbar_Preset_Lib")));
    // A component of another type, or none of that name: nothing.
    EXPECT_EQ(known.mTagsList, nullptr);
    EXPECT_EQ(known.mToolbarPreset, nullptr);
    EXPECT_EQ(known.mSearchBar, nullptr);

    // A pointer already found is kept, even when the name now stands for another component.
    Button* all = known.mAllSoundsButton;
    auto& named = mBuilder->GetShared().mSharedComponents;
    named["All Sounds Button"] = Find("Toolbar_Preset_Lib");
    mBuilder->CacheWellKnownComponents();
    EXPECT_EQ(known.mAllSoundsButton, all);
    named["All Sounds Button"] = all;
}
