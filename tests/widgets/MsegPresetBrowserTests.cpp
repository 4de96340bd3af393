// The envelope-shape preset browser over a scripted local preset manager: the window of preset
// buttons in its slots scrolled by its buttons, a click that loads into the target the parameter
// selects as one undo step and signals it, the error popup of a failed load, and its refusals.
#include "MultiPointFixture.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"

namespace {

// Stands in for the real preset store. Every load attempt is logged, and mFail alone decides
// whether it succeeds, so a test can switch from success to failure between two clicks.
struct Manager : LocalPresetManager
{
    size_t GetPresetCount() const override { return mCount; }
    bool LoadPreset(size_t inIndex, int64_t inTarget) override
    {
        // Logged before the outcome is decided, so failed attempts count too. The pair holds the
        // zero-based preset index and the target envelope.
        mLoads.emplace_back(inIndex, inTarget);
        mError = mFail ? 3 : 0;
        return !mFail;
    }
    int32_t GetLastError() const override { return mError; }
    size_t mCount = 8;
    bool mFail = false;
    int32_t mError = 0;
    std::vector<std::pair<size_t, int64_t>> mLoads;
};

// Being both a SmartComponent and an IMessagePopup lets it sit among the shared components and
// still record what the browser reports. Only the type, message, button and opening are kept.
struct Popup : SmartComponent, IMessagePopup
{
    Popup() : SmartComponent("MessagePopup") {}
    void SetType(int32_t inType) override { mType = inType; }
    void SetTitle(const std::string&) override {}
    std::string GetTitle() const override { return {}; }
    void SetMessage(const std::string& inText) override { mMessage = inText; }
    void FitToMessage(const std::string&) override {}
    void SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()>, bool, bool) override
    {
        // Index and label are joined so that one comparison checks both, as in "0 Ok".
        mButton = std::to_string(inIndex) + " " + inLabel;
    }
    void Open() override { mOpened = true; }
    void Close() override {}
    int32_t mType = 0;
    std::string mMessage;
    std::string mButton;
    bool mOpened = false;
};

// Undo steps as the controller's history records them.
struct History : IUndoTransactions
{
    bool IsTransactionOpen() const override { return mOpen; }
    void BeginTransaction(const std::string& inName, bool) override
    {
        mOpen = true;
        // Names are added at the beginning of a step and never removed, so the size of mSteps
        // counts the steps begun.
        mSteps.push_back(inName);
    }
    void EndTransaction() override { mOpen = false; }
    void AddFunctionChange(std::function<bool()> inRedo, std::function<bool()>, const std::string&) override
    {
        // Only the latest redo function is kept, for a test to call by hand; the undo function is
        // dropped.
        mRedo = std::move(inRedo);
    }
    bool mOpen = false;
    std::vector<std::string> mSteps;
    std::function<bool()> mRedo;
};

struct UndoBank : Bank
{
    IUndoTransactions* GetUndoTransactions() override { return &mHistory; }
    History mHistory;
};

class PresetBrowser : public MultiPointEditor
{
protected:
    PresetBrowser()
    {
        // The base constructor has already pointed this at mBank. Replacing it gives the browser
        // an undo history, and from here on values must be set in mUndoBank to reach it.
        mShared.mParamControllerGenerator = &mUndoBank;
        mShared.mSharedComponents["MessagePopup"] = &mPopup;
        mIds["Target"] = 80;
        mUndoBank.mSteps[80] = 4;
    }

    // The browser with its scroll buttons, the slots and the preset buttons of the numbers given.
    std::unique_ptr<MsegPresetBrowser> Build(const std::string& inAttributes, int inSlots,
                                             const std::vector<int>& inPresets)
    {
        // rapidxml parses in place and its nodes point into this text, so text and document both
        // stay in the fixture for the whole test. Holding each string by pointer keeps its
        // characters where they are when the vector grows.
        mTexts.push_back(std::make_unique<std::string>("<msegpresetbrowser param=\"Target\" " + inAttributes + "/>"));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        std::unique_ptr<MsegPresetBrowser> browser(
            MsegPresetBrowser::Create(mDocuments.back()->first_node(), "B", mShared));
        browser->setBounds(0, 0, 300, 40);
        const auto child = [&](const std::string& inName, juce::Rectangle<int> inBounds) {
            auto* component = new SmartComponent(inName);
            // Every child starts out visible, so a preset found hidden later was hidden by the
            // browser.
            browser->addAndMakeVisible(component);
            component->setBounds(inBounds);
            browser->AddNamedChild(component);
        };
        child("B_ScrollLeft", {0, 0, 20, 40});
        child("B_ScrollRight", {280, 0, 20, 40});
        for (int k = 1; k <= inSlots; ++k)
            child("B_Slot" + std::to_string(k), {20 + (k - 1) * 60, 0, 60, 40});
        for (const int k : inPresets)
            child("B_Preset" + std::to_string(k), {});
        // Must follow the creation of the children, since this call throws when the left scroll
        // button is absent. The manager is linked next, before any InitAfterAllGUILoaded, which
        // refuses a null one.
        browser->UpdateAfterChildrenLoading();
        browser->mManager = &mManager;
        return browser;
    }
    SmartComponent& Child(MsegPresetBrowser& inBrowser, const std::string& inName)
    {
        return *inBrowser.FindChild(inName, false);
    }
    void Click(MsegPresetBrowser& ioBrowser, const std::string& inName)
    {
        // Calls the handler directly, without JUCE's mouse dispatch, so the click arrives even if
        // the button is disabled or hidden.
        ioBrowser.onSmartComponentClicked(&Child(ioBrowser, inName), SmartComponent::SyntheticMouseEvent());
    }
    std::string ErrorOf(const std::function<void()>& inCall)
    {
        try
        {
            inCall();
        }
        catch (const CException& e)
        {
            // Cuts off the throw site, which starts at the library's path. Without that marker,
            // find gives npos and the whole text is kept.
            const std::string text = e.what();
            return text.substr(0, text.find("(jucecorvanelib"));
        }
        return "no exception";
    }

    UndoBank mUndoBank;
    Manager mManager;
    Popup mPopup;
};

} // namespace

TEST_F(PresetBrowser, TheScrollButtonsMoveTheWindowOfPresets)
{
    auto browser = Build(R"(scroll-step="2")", 3, {1, 2, 3, 4, 5, 6, 7, 8});
    // Passes because the eight preset buttons equal the manager's default count of 8.
    browser->InitAfterAllGUILoaded(mShared);
    EXPECT_FALSE(Child(*browser, "B_ScrollLeft").isEnabled());
    EXPECT_TRUE(Child(*browser, "B_Preset1").isVisible());
    EXPECT_EQ(Child(*browser, "B_Preset2").getBounds(), Child(*browser, "B_Slot2").getBounds());
    EXPECT_FALSE(Child(*browser, "B_Preset4").isVisible());
    // With 8 presets in 3 slots the window can start at 5 at most, so the third step of 2 goes
    // from 4 to 5 and not to 6.
    for (const uint64_t expected : {2u, 4u, 5u})
    {
        Click(*browser, "B_ScrollRight");
        EXPECT_EQ(browser->GetFirstVisible(), expected);
    }
    EXPECT_FALSE(Child(*browser, "B_ScrollRight").isEnabled());
    EXPECT_EQ(Child(*browser, "B_Preset8").getBounds(), Child(*browser, "B_Slot3").getBounds());
    EXPECT_FALSE(Child(*browser, "B_Preset5").isVisible());
    // Two steps back lead from 5 through 3 to 1; the next one stops at 0.
    Click(*browser, "B_ScrollLeft");
    Click(*browser, "B_ScrollLeft");
    EXPECT_EQ(browser->GetFirstVisible(), 1u);
    Click(*browser, "B_ScrollLeft");
    EXPECT_EQ(browser->GetFirstVisible(), 0u);
    // A gap ends the list of presets.
    auto gap = Build("", 2, {1, 2, 4});
    EXPECT_EQ(gap->GetPresetButtonCount(), 2u);
}

TEST_F(PresetBrowser, APresetLoadsIntoTheSelectedEnvelopeAsOneUndoStep)
{
    auto browser = Build("", 3, {1, 2, 3, 4, 5, 6, 7, 8});
    browser->InitAfterAllGUILoaded(mShared);
    int loaded = 0;
    auto* signal = boost::any_cast<Signal<void()>*>(browser->FindSignal("PresetLoaded")->value);
    signal->connect([&loaded] { ++loaded; });
    // Step 2 of the target parameter selects envelope 1 (step 1 selects 0).
    mUndoBank.mValues[80] = 0.6f;
    // Writing the fake value notifies nobody, so the change is announced by hand.
    browser->ParameterValueChanged(80);
    EXPECT_EQ(browser->GetTarget(), 1);
    Click(*browser, "B_Preset3");
    ASSERT_EQ(mManager.mLoads.size(), 1u);
    // Button 3 is preset index 2, and the target is envelope 1.
    EXPECT_EQ(mManager.mLoads.back(), (std::pair<size_t, int64_t>(2, 1)));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(mUndoBank.mHistory.mSteps, std::vector<std::string>{"MSEG Envelope : Preset Load"});
    EXPECT_FALSE(mUndoBank.mHistory.mOpen);
    // Undo and redo of the step signal the load again.
    ASSERT_TRUE(mUndoBank.mHistory.mRedo);
    mUndoBank.mHistory.mRedo();
    EXPECT_EQ(loaded, 2);
    // Inside a step already open: no step of its own.
    mUndoBank.mHistory.mOpen = true;
    // This load still signals, which makes the third count checked after the failed load.
    Click(*browser, "B_Preset1");
    EXPECT_EQ(mUndoBank.mHistory.mSteps.size(), 1u);
    mUndoBank.mHistory.mOpen = false;

    // A failed load shows the manager's error and signals nothing.
    mManager.mFail = true;
    Click(*browser, "B_Preset2");
    EXPECT_EQ(loaded, 3);
    EXPECT_TRUE(mPopup.mOpened);
    EXPECT_EQ(mPopup.mType, 4);
    EXPECT_EQ(mPopup.mMessage, "Could not open file.");
    EXPECT_EQ(mPopup.mButton, "0 Ok");

    // With "index-at-zero" the first step selects envelope 0.
    auto zero = Build(R"(index-at-zero="true")", 3, {1, 2, 3, 4, 5, 6, 7, 8});
    mUndoBank.mValues[80] = 0.0f;
    zero->ParameterValueChanged(80);
    EXPECT_EQ(zero->GetTarget(), 0);
}

TEST_F(PresetBrowser, RefusalsOfAnIncompleteBrowser)
{
    EXPECT_EQ(ErrorOf([&] {
                  // Built by hand because Build always adds the scroll buttons.
                  mTexts.push_back(std::make_unique<std::string>(R"(<msegpresetbrowser param="Target"/>)"));
                  rapidxml::xml_document<char> document;
                  document.parse<0>(mTexts.back()->data());
                  std::unique_ptr<MsegPresetBrowser> browser(MsegPresetBrowser::Create(document.first_node(), "B", mShared));
                  browser->UpdateAfterChildrenLoading();
              }),
              "Mseg Preset Browser : No left scroll button defined");
    auto browser = Build("", 3, {1, 2, 3});
    // Three buttons stand against the manager's eight presets.
    EXPECT_EQ(ErrorOf([&] { browser->InitAfterAllGUILoaded(mShared); }),
              "Mseg Preset Browser : Number of buttons and presets don't match.");
    // The counts still differ, yet the missing manager is what gets reported, so that check comes
    // first.
    browser->mManager = nullptr;
    EXPECT_EQ(ErrorOf([&] { browser->InitAfterAllGUILoaded(mShared); }), "Mseg Preset Browser : no manager linked.");
}
