// Building a controller's screen tree from its SysEx UI XML: the errors of a document that cannot
// be built, the "for" and "if" elements, the common attributes and visibility, the refresh
// throttle of a component, the dispatch of hardware events and the connections of the actions.

#include "ScreenTreeSupport.h"

#include "vodizivudo/src/Midi/Controllers/SysexButton.h"

#include <limits>

using namespace Corvane::VodizivUdo;
using namespace HardwareTest;

namespace
{
// The tag is left open so that a test can append children; each user closes it with
// "</tastra3_browser>". A document needs this element to build, since a tree without a browser is
// rejected even when its components are valid.
const std::string kBrowser = "<tastra3_browser title=\"B\">";
}

// All the cases go through the fixture's one manager, so a tree surviving a failed build would
// show up in the null checks. A failure has to be visible in three ways: Build returns false, the
// log holds the path of the document together with the specific message, and neither the root nor
// the browser remains.
TEST_F(ScreenTree, ADocumentThatCannotBeBuiltIsLoggedAndLeavesNoTree)
{
    struct Case
    {
        // The error is matched as a part of the log, so it can leave out whatever the logger puts
        // around it.
        std::string components, actions, error;
    };
    // The cases with empty actions fail while the components are built. The later ones have a
    // valid browser, so their components succeed and the error comes from the actions that refer
    // to them.
    const std::vector<Case> cases = {
        {"<syxcomponent/>", "", "Attribute (title) required not defined"},
        {"<screen title=\"A\"/>", "", "[SYXML] Cannot create component with tag screen: tag not recognized"},
        {"<syxcomponent title=\"A\"><syxcomponent title=\"A\"/></syxcomponent>", "", "[SYXML] Component A already found."},
        {"<tastra3_screen2l title=\"S\"/>", "", "[SYXML] Controller browser not initialized "},
        {"<syxcomponent title=\"A\" color=\"nope\"/>", "", "Attribute color malformed nope"},
        {kBrowser + "</tastra3_browser>", "<connect src=\"Nobody\" signal=\"Shown\" dest=\"B\" slot=\"SetText\"/>",
         "[SYXML] 'Nobody' not found in components and actions."},
        {kBrowser + "</tastra3_browser>", "<connect src=\"B\" signal=\"Shown\" dest=\"B\" slot=\"SetText\"/>",
         "[SYXML] Cannot connect signal Shown from component  (B) to slot SetText for component (B)"},
        {kBrowser + "</tastra3_browser>", "<multi_connect signal=\"Shown\" slot=\"ResetColor\"><to name=\"B\"/></multi_connect>",
         "[SYXML][multi_connect] Unknown node to, or missing name attribute"},
        {kBrowser + "</tastra3_browser>", "<multi_connect signal=\"Shown\" slot=\"ResetColor\"><src name=\"B\"/></multi_connect>",
         "[SYXML][multi_connect] Missing sources or destinations"},
        {kBrowser + "</tastra3_browser>", "<timeline title=\"T\"/>", "[SYXML] Unsupported action timeline title = T"},
        {kBrowser + "</tastra3_browser>", "<tab_group title=\"T\"><controller control=\"B\"/></tab_group>",
         "[SYXML] Cannot point non-button component 'B' to tab group 'T'"},
        {kBrowser + "<tastra3_button title=\"K\"/></tastra3_browser>",
         "<tab_group title=\"T\"><controller control=\"K\"><component name=\"Z\"/></controller></tab_group>",
         "[SYXML] Cannot find component named Z in tab_group T"},
        {kBrowser + "</tastra3_browser>", "<tab_group title=\"T\"><controller control=\"Gone\"/></tab_group>",
         "[SYXML] Cannot find reference to component named Gone in XML"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps a message logged for one document from satisfying the
        // check of the next.
        Corvane::Test::LogCapture log({"controllers"}, "sysex-builder", true);
        EXPECT_FALSE(Build(c.components, c.actions)) << c.error;
        EXPECT_TRUE(log.Contains(": [SYXML] Error on parse file " + (mFolder / "screens.xml").string() + " : "))
            << log.All();
        EXPECT_TRUE(log.Contains(c.error)) << c.error << "\n" << log.All();
        EXPECT_EQ(mManager->GetRootComponent(), nullptr);
        EXPECT_EQ(mManager->GetSysexBrowser(), nullptr);
    }
}

TEST_F(ScreenTree, ForRepeatsWithItsVariablesAndIfTruncatesItsConstant)
{
    // N counts 1, 2, 3 while L takes a, b, c in step, and both are replaced inside attribute
    // values, so the second pass gives title C_2 with text b. An "if" takes the constant 1 but not
    // 2, unless positive_or_negative is set. 0.9 truncates to 0, which is left out even with that
    // attribute.
    ASSERT_TRUE(Build(kBrowser +
                          "<for src=\"N\" from=\"1\" to=\"3\" src2=\"L\" in2=\"a,b,c\">"
                          "  <syxcomponent title=\"C_N\" text=\"L\"/></for>"
                          "<if constant=\"TWO\"><syxcomponent title=\"Plain2\"/></if>"
                          "<if constant=\"TWO\" positive_or_negative=\"1\"><syxcomponent title=\"Signed2\"/></if>"
                          "<if constant=\"NEARLY\" positive_or_negative=\"true\"><syxcomponent title=\"Signed09\"/></if>"
                          "<if constant=\"ONE\"><syxcomponent title=\"Plain1\"/></if>"
                          "</tastra3_browser>",
                      "", "<double name=\"TWO\" value=\"2\"/><double name=\"NEARLY\" value=\"0.9\"/><double name=\"ONE\" value=\"1\"/>"));
    std::vector<std::string> names;
    for (const auto& child : mManager->GetSysexBrowser()->GetChildren())
        names.push_back(child->GetName() + "=" + child->GetText());
    // Comparing the whole list also checks that children keep the order of the document and that
    // nothing extra was built. A component without text leaves its name followed by a bare "=".
    EXPECT_EQ(names, (std::vector<std::string>{"C_1=a", "C_2=b", "C_3=c", "Signed2=", "Plain1="}));
}

namespace
{
// Counts its renders.
struct Counting : SysexComponent
{
    using SysexComponent::SysexComponent;
    // Display() only requests a render and this is what carries it out, so the count tells renders
    // apart from requests.
    void DisplayImpl() override { ++mRenders; }
    // It takes button events only, and only once a test sets mTakes; by default it lets everything
    // pass.
    bool OnEvent(const HardwareEvent& inEvent) override { return mTakes && inEvent.type == HardwareEvent::kButton; }
    int mRenders = 0;
    bool mTakes = false;
};
} // namespace

TEST_F(ScreenTree, DisplaysAreThrottledPerComponent)
{
    ASSERT_TRUE(Build(kBrowser + "</tastra3_browser>"));
    auto& browser = *mManager->GetSysexBrowser();
    // The component is added by hand instead of coming from the document, so the test has to call
    // SetBuilt() itself before it can render. The tree owns it from here on, and the reference
    // found below is valid only as long as the tree is.
    browser.AddChild(std::make_unique<Counting>("Counted"));
    auto& counted = Find<Counting>("Counted");
    // Not built yet: nothing renders, and visibility updates do nothing.
    counted.Display(true);
    EXPECT_EQ(counted.mRenders, 0);
    counted.SetBuilt();

    // A burst renders at once, then once more when the 66 ms timer fires, which then stops.
    Corvane::Test::LogCapture log({"controllers"}, "sysex-builder", true);
    // The first request renders and starts the timer; the next two arrive while it runs and merge
    // into one pending render. Three requests therefore give two renders in all.
    counted.Display(false);
    counted.Display(false);
    counted.Display(false);
    // The count is exact here because timers run only inside PumpUntil, on this same thread, so
    // the pending render cannot slip in before the check.
    EXPECT_EQ(counted.mRenders, 1);
    EXPECT_TRUE(PumpUntil([&] { return counted.mRenders == 2; }));
    // The first wait ends as soon as the second render is counted, when the timer may still be
    // running. Waiting for it to stop and then checking for 2 again shows that stopping adds no
    // render.
    EXPECT_TRUE(PumpUntil([&] { return !counted.isTimerRunning(SysexComponent::kRefreshTimer); }));
    EXPECT_EQ(counted.mRenders, 2);
    // Each request, the timer's start and its render are logged with the file and function.
    EXPECT_TRUE(log.Contains("SysexComponent.cpp:")) << log.All();
    // The log counts requests, not renders: three here, although only two renders took place.
    EXPECT_EQ(log.Count("[Display] Display component Counted"), 3u) << log.All();
    EXPECT_EQ(log.Count("[Display] startTimer(Refresh) in Counted"), 1u) << log.All();
    EXPECT_EQ(log.Count("[timerCallback] Counted DisplayImpl() in timerCallback()"), 1u) << log.All();
    // With the timer stopped this request renders immediately, taking the count from 2 to 3, and
    // starts the timer again for the step below.
    counted.Display(false);
    EXPECT_EQ(counted.mRenders, 3);

    // Hidden while a refresh waits: the timer stops and the pending render never comes.
    counted.Display(false);
    // The request just before came while the timer was running, so it is only pending and the
    // count is still 3. Showing the component again then accounts for the single step to 4.
    counted.SetVisible(false);
    EXPECT_FALSE(counted.isTimerRunning(SysexComponent::kRefreshTimer));
    counted.SetVisible(true);   // a visible again component renders at once
    EXPECT_EQ(counted.mRenders, 4);
}

TEST_F(ScreenTree, VisibilitySignalsAndHiddenSubtreesTakeNoEvents)
{
    ASSERT_TRUE(Build(kBrowser + "<syxcomponent title=\"Page\"><syxcomponent title=\"Inner\" hide=\"1\"/></syxcomponent>"
                                 "</tastra3_browser>"));
    auto& page = Find("Page");
    auto& inner = Find("Inner");
    EXPECT_FALSE(inner.IsVisible());
    std::vector<std::string> heard;
    // The signal is stored as a boost::any, so the cast must name its exact signature; any other
    // type throws boost::bad_any_cast.
    auto* changed = boost::any_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signal<void(int)>*>(
        inner.FindSignal("VisibilityChanged")->value);
    auto* hidden = boost::any_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signal<void()>*>(inner.FindSignal("Hidden")->value);
    // The handlers capture the list by reference. Being scoped and declared after it, the
    // connections are cut before the list is destroyed.
    boost::signals2::scoped_connection a = changed->connect([&](int inShown) { heard.push_back("changed " + std::to_string(inShown)); });
    boost::signals2::scoped_connection b = hidden->connect([&] { heard.push_back("hidden"); });
    // Under a hidden parent every change of its own flag reports it hidden.
    page.SetVisible(false);
    // Drops whatever hiding the parent reported, so that only the change of the inner flag is
    // compared.
    heard.clear();
    // The component's own flag becomes true, but the signal carries the effective state: with the
    // page hidden it sends 0, followed by Hidden.
    inner.SetVisible(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed 0", "hidden"}));

    auto taker = std::make_unique<Counting>("Taker");
    taker->mTakes = true;
    // It does not come from the document either, so it has to be marked as built by hand.
    taker->SetBuilt();
    inner.AddChild(std::move(taker));
    HardwareEvent press;
    press.type = HardwareEvent::kButton;
    // The inner component's own flag is already true, so only the hidden page two levels above the
    // taker keeps the event from it. Showing the page is the one change before the same event is
    // accepted.
    EXPECT_FALSE(mManager->DispatchHardwareEvent(press));
    page.SetVisible(true);
    EXPECT_TRUE(mManager->DispatchHardwareEvent(press));
}

TEST_F(ScreenTree, TheDocumentItsRootAndItsConstantsAreCheckedBeforeAnyScreen)
{
    const std::string path = (mFolder / "whole.xml").string();
    const std::string browser = "<syxcomponents>" + kBrowser + "</tastra3_browser></syxcomponents>";
    // Wraps the constants in a document that is otherwise valid, so that a failure can only come
    // from them.
    const auto constants = [&](const std::string& inChildren) {
        return "<rootnode><constants>" + inChildren + "</constants>" + browser + "</rootnode>";
    };
    const std::string parseFailure = " : [SYXML] Error on parse file " + path + " : ";
    // 10^310, past the largest double.
    std::string kHuge = "10";
    // Ten multiplied by 31 factors of 10^10 gives 10^311, while a double ends near 1.8 * 10^308.
    // The product is worked out when the attribute is evaluated, and overflows to the infinity
    // named in the expected message.
    for (int i = 0; i < 31; ++i)
        kHuge += " * 10000000000";
    struct Case
    {
        std::string document, logged;
    };
    // A wrong root element and an empty document are reported as errors on opening, without the
    // parse prefix, whereas unfinished XML gets the prefix. The last document parses and its
    // component is valid, but it has no browser, so the tree is still discarded.
    const std::vector<Case> cases = {
        {"<screens>" + browser + "</screens>", " [BuildSysexBrowserFromXML]  Error on opening XML document " + path},
        {"", " [BuildSysexBrowserFromXML]  Error on opening XML document " + path},
        {"<rootnode><syxcomponents>", parseFailure + "Failed to parse file: " + path + "\nwith message: \""},
        {"<rootnode><constants/></rootnode>", parseFailure + "Node (syxcomponents) required not defined "},
        {constants("<xmlfile name=\"more.xml\"/>"), parseFailure + "[SYXML] No support for xmlfile in constants node."},
        {constants("<number value=\"1\"/>"), parseFailure + "Attribute (name) required not defined"},
        {constants("<string name=\"A\"/>"), parseFailure + "Attribute (value) required not defined"},
        {constants("<double name=\"A\" value=\"1\" ignore-if-exists=\"yes\"/>"),
         parseFailure + "Invalid argument for attribute ignore-if-exists in node double"},
        {constants("<color name=\"A\" value=\"FF000000\"/><color name=\"A\" value=\"FFFFFFFF\"/>"),
         parseFailure + "Color constant A already exists !"},
        {constants("<double name=\"HUGE\" value=\"" + kHuge + "\"/>"),
         parseFailure + ": attribute value too big: inf (max " + std::to_string(std::numeric_limits<double>::max()) + ")"},
        {"<rootnode><syxcomponents><syxcomponent title=\"Page\"/></syxcomponents></rootnode>",
         " [BuildSysexBrowser] : Midi Controller Browser not created"},
    };
    for (const Case& c : cases)
    {
        // The temporary stream is closed at the end of this statement, so the text is completely
        // on disk before the manager reads it.
        std::ofstream(path, std::ios::trunc) << c.document;
        Corvane::Test::LogCapture log({"controllers"}, "sysex-builder", true);
        EXPECT_FALSE(mManager->BuildSysexBrowserAt(path, "Test Keyboard")) << c.document;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged << "\n" << log.All();
        EXPECT_EQ(mManager->GetRootComponent(), nullptr);
        EXPECT_EQ(mManager->GetSysexBrowser(), nullptr);
    }
    // A missing file reads as an empty text.
    Corvane::Test::LogCapture log({"controllers"}, "sysex-builder", true);
    EXPECT_FALSE(mManager->BuildSysexBrowserAt((mFolder / "none.xml").string(), "Test Keyboard"));
    EXPECT_TRUE(log.Contains("Error on opening XML document " + (mFolder / "none.xml").string())) << log.All();

    // A constant may keep the value it had; other kinds of elements are passed over once named;
    // "IS_ORVISK" is defined as 0 before the document's constants.
    ASSERT_TRUE(Build(kBrowser +
                          "<if constant=\"ONE\"><syxcomponent title=\"One\" text=\"WORD\"/></if>"
                          "<if constant=\"IS_ORVISK\"><syxcomponent title=\"Orvisk\"/></if>"
                          "<if constant=\"1 - IS_ORVISK\"><syxcomponent title=\"NotOrvisk\"/></if>"
                          "</tastra3_browser>",
                      "",
                      "<double name=\"ONE\" value=\"1\"/><double name=\"ONE\" value=\"2\" ignore-if-exists=\"true\"/>"
                      "<string name=\"WORD\" value=\"first\"/><string name=\"WORD\" value=\"second\" ignore-if-exists=\"1\"/>"
                      "<number name=\"N\" value=\"3\"/>"));
    std::vector<std::string> names;
    for (const auto& child : mManager->GetSysexBrowser()->GetChildren())
        names.push_back(child->GetName() + "=" + child->GetText());
    // ONE stays 1 and WORD stays "first" because the second definitions are ignored; with ONE at 2
    // the first component would be missing. The condition is evaluated as an expression: 1 - 0
    // gives 1, so NotOrvisk is built while Orvisk is not.
    EXPECT_EQ(names, (std::vector<std::string>{"One=first", "NotOrvisk="}));
    // The root is named after the controller name given to the build, not after the browser's
    // title "B".
    EXPECT_EQ(mManager->GetRootComponent()->GetName(), "Test Keyboard");
}

TEST_F(ScreenTree, AControllersScreensAreBuiltOnceFromItsNameAndAControllerWithoutThemHasNone)
{
    // A controller over resources that hold the shipped controllers and their screens (the
    // fixture's have none); taken away again for the other tests of the process.
    namespace fs = std::filesystem;
    const fs::path controllers = fs::path(mInstance.mController->GetParamXMLPath()).parent_path() / "controllers";
    // Without an overwrite option the copy throws when a file is already there, so a folder left
    // behind would break a later run in the same place.
    fs::copy(fs::path(LUMO_SOURCE_DIR) / "data" / "resources" / "controllers", controllers, fs::copy_options::recursive);
    // Removes the folder on every way out of the test, including the early return of a failed
    // ASSERT. It is declared before the second controller and its manager, so it is destroyed
    // after both.
    struct Removal
    {
        fs::path folder;
        ~Removal()
        {
            // The overload taking an error code is used so that a failed removal does not throw
            // out of the destructor.
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removal{controllers};
    // A second controller is needed because the fixture's was initialised before the copy. The
    // manager is built on a reference to it and so has to come after it.
    ControllerTest::ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    OutputHWManager manager(*instance.mController);

    // The third-generation keyboard has screens; the same name again keeps its tree.
    ASSERT_TRUE(manager.BuildSysexBrowser("Tastra mk3", false));
    const SysexComponent* first = manager.GetRootComponent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Tastra mk3");
    ASSERT_NE(manager.GetSysexBrowser(), nullptr);
    EXPECT_TRUE(manager.BuildSysexBrowser("Tastra mk3", false));
    // Comparing addresses shows that the tree was kept; an equal one built again would also pass a
    // check by name.
    EXPECT_EQ(manager.GetRootComponent(), first);

    // A rebuild reads the current tree's document again, whatever name it is given.
    EXPECT_TRUE(manager.BuildSysexBrowser("", true));
    // After the rebuild the earlier pointer may refer to a destroyed tree, so the new root is
    // checked by its name instead.
    ASSERT_NE(manager.GetRootComponent(), nullptr);
    EXPECT_EQ(manager.GetRootComponent()->GetName(), "Tastra mk3");
    EXPECT_NE(manager.GetSysexBrowser(), nullptr);

    // Another controller without a document: no tree, and no failure; a rebuild then looks for
    // the document of an empty name and builds nothing either.
    Corvane::Test::LogCapture log({"controllers"}, "sysex-builder", true);
    // True means only that nothing failed, not that there is a tree; a caller has to check the
    // root or the browser for null.
    EXPECT_TRUE(manager.BuildSysexBrowser("Kibo 3", false));
    EXPECT_EQ(manager.GetRootComponent(), nullptr);
    EXPECT_EQ(manager.GetSysexBrowser(), nullptr);
    EXPECT_TRUE(manager.BuildSysexBrowser("", true));
    EXPECT_EQ(manager.GetRootComponent(), nullptr);
    EXPECT_FALSE(log.Contains("[SYXML]")) << log.All();
}
