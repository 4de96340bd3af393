// The preset loader element ("presetloader") as the builder makes it: its attributes and their
// errors, the preset it shows and the signal it fires, the modified mark, the hover text and the
// colour while disabled.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Builds a presetloader element over a manager that owns just a real PresetLoader, then drives the
// component directly and checks its text, menu, colour and signals. BuildLoader hands the manager
// to the builder before each build, and Recorder turns every signal it is connected to into one
// line of text, so a test can compare both the content and the order. A test that builds twice
// continues with the component of the second build.
class LoaderManager : public IPresetManager
{
public:
    LoaderManager() : IPresetManager(nullptr) { mPresetLoader = std::make_unique<PresetLoader>(*this); }
};

// Records what the loader's signals carry.
class Recorder : public DeclarativeUI::Slots
{
public:
    Recorder()
    {
        // One lambda serves the three slots. It copies the pointer to the name, which stays valid
        // because the names are string literals.
        for (const char* name : {"Changed", "Hovered", "Opened"})
            RegisterSlot<void(const std::string&)>(name, DeclarativeUI::e_void_string,
                                                   [this, name](const std::string& inText) {
                                                       mHeard.push_back(std::string(name) + ":" + inText);
                                                   });
    }
    std::vector<std::string> mHeard;
};

// The manager outlives the built views, whose menus leave its listeners as they go.
struct ManagerHolder
{
    LoaderManager mManager;
};

// The order of the base classes is needed: the manager is constructed first and destroyed last.
// With the bases swapped it would go while the views still had listeners registered in it.
class PresetLoaderElement : public ManagerHolder, public Corvane::Test::BuilderTest
{
protected:
    // Null means the build failed or Name is of another type. The error text is still in the
    // builder, so a caller can print it.
    PresetLoaderComponent* BuildLoader(const std::string& inAttributes)
    {
        mPresetManager = &mManager;
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><presetloader title="Name" x="0" y="0" w="200" h="30" )" +
                   inAttributes + "/></components></rootnode>"))
            return nullptr;
        return dynamic_cast<PresetLoaderComponent*>(Find("Name"));
    }

    static PresetDataId Id(const std::string& inName, int32_t inMode = eMode_Single, int32_t inInstrument = 37)
    {
        PresetDataId id;
        id.mName = inName;
        id.mBank = "Bank";
        id.mMode = inMode;
        id.mInstrument = inInstrument;
        return id;
    }
};

TEST_F(PresetLoaderElement, AttributesSetTheMenuAndTheNameDisplay)
{
    struct Case
    {
        std::string attributes;
        int32_t mode;
        bool multiChild;
        bool showsName;
    };
    // An unknown mode such as Single with a capital is not an error: it gives the same mode 2 as
    // leaving the attribute out. The display attributes are stricter, as the refused value yes
    // shows below.
    for (const Case& c : std::vector<Case>{{"", 2, true, true},
                                           {R"(mode="single" display-multi-child="0")", 0, false, true},
                                           {R"(mode="multi" display-preset-name="false")", 1, true, false},
                                           {R"(mode="Single")", 2, true, true}})
    {
        SCOPED_TRACE(c.attributes);
        PresetLoaderComponent* loader = BuildLoader(c.attributes);
        ASSERT_NE(loader, nullptr) << mBuilder->GetLastError();
        EXPECT_EQ(loader->GetPopupMenu().mMode, c.mode);
        EXPECT_EQ(loader->GetPopupMenu().mDisplayMultiChild, c.multiChild);
        EXPECT_EQ(loader->GetDisplayPresetName(), c.showsName);
    }
    EXPECT_EQ(BuildLoader(R"(display-preset-name="yes")"), nullptr);
    EXPECT_NE(Error().find("Invalid argument for attribute display-preset-name in node Name: required one of 0, "
                           "false, 1, true instead of : yes"),
              std::string::npos)
        << Error();
    // This calls Build directly because BuildLoader would put the manager back.
    mPresetManager = nullptr;
    EXPECT_FALSE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><presetloader title="Name"/></components></rootnode>)"));
    EXPECT_NE(Error().find("The element presetloader (Name) needs a preset manager"), std::string::npos) << Error();
}

TEST_F(PresetLoaderElement, ShowsThePresetItIsGivenAndTellsWhenAsked)
{
    PresetLoaderComponent* loader = BuildLoader("");
    ASSERT_NE(loader, nullptr);
    Recorder recorder;
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*loader, recorder).Connect("ComponentChanged", "Changed"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*loader, recorder).Connect("CurrentPresetNameHovered", "Hovered"));

    // The second argument decides whether ComponentChanged fires. The text changes either way, and
    // the signal carries the component's title, not the preset's name. The single entry expected
    // below proves that this first call was silent.
    loader->SetPreset({Id("Quiet"), 0}, false);
    EXPECT_EQ(loader->GetText(), "Quiet");
    loader->SetPreset({Id("Loud"), 0}, true);
    EXPECT_EQ(loader->GetText(), "Loud");
    EXPECT_EQ(loader->GetPopupMenu().mSelectedPreset.mName, "Loud");
    EXPECT_EQ(recorder.mHeard, std::vector<std::string>{"Changed:Name"});

    // The mark is added once while modified and stays until the next preset.
    mManager.SetModified(true);
    loader->RefreshModifiedMark();
    loader->RefreshModifiedMark();
    EXPECT_EQ(loader->GetText(), "Loud*");
    // Clearing the flag and refreshing does not take the star away. SetPreset does, as it writes
    // the name anew.
    mManager.SetModified(false);
    loader->RefreshModifiedMark();
    EXPECT_EQ(loader->GetText(), "Loud*");
    loader->SetPreset({Id("Loud"), 0}, false);
    EXPECT_EQ(loader->GetText(), "Loud");

    // Hovering a part of a multi preset names the part.
    recorder.mHeard.clear();
    // The menu's selected part is what the hover text uses to name a part of the multi preset.
    loader->GetPopupMenu().mSelectedPartIndex = 1;
    loader->SetPreset({Id("Split", eMode_Multi, 60), 1}, false);
    const juce::MouseEvent event = DeclarativeUI::SmartComponent::SyntheticMouseEvent();
    loader->mouseEnter(event);
    loader->mouseExit(event);
    // An assertion, because the lines below index the list.
    ASSERT_EQ(recorder.mHeard.size(), 2u);
    // A rfind from position 0 is a starts-with test. Together with the length check it requires
    // some part name after the preset's name, without fixing its wording.
    EXPECT_EQ(recorder.mHeard[0].rfind("Hovered:Split ", 0), 0u) << recorder.mHeard[0];
    EXPECT_GT(recorder.mHeard[0].size(), std::string("Hovered:Split ").size());
    // Leaving sends an empty text, so a display fed by the signal is cleared.
    EXPECT_EQ(recorder.mHeard[1], "Hovered:");

    // Without the name display the text stays while the signal still fires.
    PresetLoaderComponent* silent = BuildLoader(R"(display-preset-name="0")");
    ASSERT_NE(silent, nullptr);
    // A fresh recorder keeps the lines of the first component out of the comparison.
    Recorder other;
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*silent, other).Connect("ComponentChanged", "Changed"));
    silent->SetPreset({Id("Loud"), 0}, true);
    EXPECT_EQ(silent->GetText(), "");
    EXPECT_EQ(other.mHeard, std::vector<std::string>{"Changed:Name"});
}

TEST_F(PresetLoaderElement, ADisabledLoaderTakesTheDisableColour)
{
    PresetLoaderComponent* loader = BuildLoader(R"(disable-color="FF112233")");
    ASSERT_NE(loader, nullptr);
    loader->setEnabled(false);
    EXPECT_EQ(loader->GetDrawable().mForeground.GetColour(), juce::Colour(0xFF112233u));
    // Enabling again brings back the colour used when the document sets none, so the disable
    // colour does not stick.
    loader->setEnabled(true);
    EXPECT_EQ(loader->GetDrawable().mForeground.GetColour(), juce::Colour(0x00FFFFFFu));
}

} // namespace
