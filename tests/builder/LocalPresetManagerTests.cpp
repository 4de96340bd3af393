// The local preset manager over fake parameters and a private preset folder: its declaration and
// refusals, the preset lists and names, loads (by position, the rest to defaults, one undo step,
// refused files changing nothing), saves and removals, the stepping slots, the preset-name
// parameter, the shared folder of the slot's instrument and the preset manager's flag during
// loads, and the shape-preset browser loading through it.
#include "jucecorvanelib/src/actions/LocalPresetManagerAction.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/UiSession.h"
#include "tests/widgets/FakeParameterBank.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::FakeParameterBank;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace
{

// The program's user data folder is a private one with a Shared folder, the installed layout: the
// shared folder is never looked for in the source tree, and nothing is written into the user's.
struct PrivateDataFolder
{
    // Setting the variable replaces any value inherited from the environment, so a data folder
    // configured by the user is not picked up while this program runs.
    PrivateDataFolder()
    {
        fs::create_directories(mFolder / "Corvane" / "Shared");
        ::setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
    }
    ~PrivateDataFolder()
    {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
    // The process id keeps test programs running at the same time out of each other's folder. As a
    // member initialiser it runs before the constructor's body, which already uses the path.
    const fs::path mFolder = fs::temp_directory_path() / ("lumo-builder-data-" + std::to_string(::getpid()));
};
// Being at namespace scope, it sets the variable during static initialisation, before main runs
// the tests, and removes the folder at normal exit.
const PrivateDataFolder gDataFolder;

// Records the undo steps a load opens instead of performing them. Entry n of mSteps and entry n of
// mReverse belong to the same transaction, so a test can check both the name and the direction.
struct History : DeclarativeUI::IUndoTransactions
{
    bool IsTransactionOpen() const override { return mOpen; }
    // The hook runs last, once the step is recorded and marked open, so a test can look at the
    // program's state in the middle of a load.
    void BeginTransaction(const std::string& inName, bool inReverse) override
    {
        mOpen = true;
        mSteps.push_back(inName);
        mReverse.push_back(inReverse);
        if (mOnBegin)
            mOnBegin();
    }
    void EndTransaction() override { mOpen = false; }
    // Function changes are dropped, so this history can show that a step was opened but cannot
    // undo anything.
    void AddFunctionChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool mOpen = false;
    Strings mSteps;
    std::vector<bool> mReverse;
    std::function<void()> mOnBegin;
};

// A preset manager whose slots hold an instrument of a name of this process; it records each
// change of its local-preset flag.
struct SlotPresetManager : IPresetManager
{
    SlotPresetManager() : IPresetManager(nullptr) {}
    std::string GetSlotInstrumentName(int32_t inSlot) override
    {
        // The process id makes the instrument's folder name unique to this run, and the slot
        // number shows which slot was asked for: slot 2 gives a name ending in "Slot 2".
        return "Local Presets " + std::to_string(::getpid()) + " Slot " + std::to_string(inSlot);
    }
    void SetLocalPresetLoading(bool inLoading) override
    {
        // The value is recorded and then passed to the base class, so both the sequence of changes
        // and the current state from IsLocalPresetLoading can be checked.
        mFlags.push_back(inLoading);
        IPresetManager::SetLocalPresetLoading(inLoading);
    }
    std::vector<bool> mFlags;
};

// Joins the parameter values and the undo history in one object: code that reaches the parameters
// through this bank also gets the history the tests read.
struct Bank : FakeParameterBank
{
    DeclarativeUI::IUndoTransactions* GetUndoTransactions() override { return &mHistory; }
    History mHistory;
};

// Parameters "P<id>" are ids; "Name" (50) is a 16-byte data parameter, "Blob" (60) an 8-byte one.
class LocalPresets : public Corvane::Test::UiTest
{
protected:
    LocalPresets()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/local-presets-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("no temporary folder");
        mRoot = pattern;
        mShared.mResourcesFolder = mRoot + "/app/resources/";
        mShared.mParamControllerGenerator = &mBank;
        // Turns a parameter name into an id: "P10" gives 10, while "X" or "Missing" gives -1,
        // meaning not found. Each branch returns an int, which the lambda's deduced return type
        // requires.
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            if (inName == "Name")
                return 50;
            if (inName == "Blob")
                return 60;
            return inName.size() > 1 && inName[0] == 'P' ? std::atoi(inName.c_str() + 1) : -1;
        };
        // The length of the string set here is the size of the data parameter, so the name test
        // expects exactly 16 bytes back.
        mBank.mData[50] = std::string(16, '\0');
        mBank.mData[60] = std::string(8, '\0');
    }
    ~LocalPresets() override
    {
        // The manager goes before its folder is deleted, and while the bank and the shared state
        // it was created with still exist.
        mManager.reset();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    // Has to match the resources folder set in the constructor plus the path="shapes" attribute
    // the tests use, with the closing slash that GetPresetFolder also returns.
    std::string Folder() const { return mRoot + "/app/resources/shapes/"; }
    // The body is inserted as it is, so callers can write malformed presets on purpose. The
    // temporary stream closes at the end of its statement, so the file is complete on return. A
    // manager that already exists needs RefreshPresetLists before it lists a newly added file.
    void WritePreset(const std::string& inRelative, const std::string& inBody, const char* inFlag = "User")
    {
        const fs::path path = Folder() + inRelative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << R"(<?xml version="1.0" encoding="utf-8"?><rootnode><protection flag=")" << inFlag
                            << "\"/>" << inBody << "</rootnode>";
    }
    // Two values for the first two parameters of a target.
    static std::string TwoValues(const char* inFirst, const char* inSecond)
    {
        // The ids 0 and 1 are positions within the target, not parameter ids: loaded into the
        // second default target, the two values go to parameters 10 and 11.
        return std::string(R"(<size nb-params="2"/><param id="0" value=")") + inFirst + R"("/><param id="1" value=")" +
               inSecond + R"("/>)";
    }

    // rapidxml parses in place and its nodes point into the text, so text and document are both
    // kept for the life of the fixture. Holding them by pointer keeps their addresses fixed when
    // the vectors grow, which matters for short strings stored inside the string object.
    LocalPresetManagerAction& Make(const std::string& inXml)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        // Create runs before reset, so the new manager exists before the previous one is
        // destroyed, and a refusal by exception leaves the previous one in place. The returned
        // reference is valid only until the next successful call.
        mManager.reset(LocalPresetManagerAction::Create(mDocuments.back()->first_node(), "LPM", mShared));
        return *mManager;
    }
    // One target of parameters 1 to 5, a second of 10 and 11.
    LocalPresetManagerAction& MakeDefault(const std::string& inAttributes = "")
    {
        // The two targets differ on purpose: the first has more parameters than TwoValues fills
        // and a name parameter, the second has exactly two parameters and no name.
        return Make(R"(<localpresetmanager extension="shape" path="shapes" )" + inAttributes + R"(>
            <controlled-block preset-name-param="Name"><controlled param="P1"/><controlled param="P2"/>
              <controlled param="P3"/><controlled param="P4"/><controlled param="P5"/></controlled-block>
            <controlled-block><controlled param="P10"/><controlled param="P11"/></controlled-block>
          </localpresetmanager>)");
    }
    // Returns the refusal's text up to its last opening parenthesis, so the rows compare only the
    // part before it. Without a parenthesis rfind gives npos and the whole text is kept. Only
    // CException is caught; another type of exception fails the test.
    std::string ErrorOf(const std::string& inXml)
    {
        try
        {
            Make(inXml);
        }
        catch (const Corvane::CException& e)
        {
            const std::string text = e.what();
            return text.substr(0, text.rfind('('));
        }
        return "no exception";
    }
    // The cast needs the exact signature the slot was stored with, otherwise any_cast throws:
    // "LoadNext" is void() but "LoadIdx" is void(int). The slot is looked up in the current
    // manager, so it must be fetched again after another Make.
    template <class Sig>
    std::function<Sig> Slot(const std::string& inName)
    {
        return boost::any_cast<std::function<Sig>>(mManager->FindSlot(inName)->value);
    }

    std::string mRoot;
    Bank mBank;
    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
    std::unique_ptr<LocalPresetManagerAction> mManager;
};

} // namespace

TEST_F(LocalPresets, DeclarationsAndTheirRefusals)
{
    EXPECT_NE(ActionFactory::Get().Find(ElementTagHash("localpresetmanager")), nullptr);   // the actions node's row
    const std::string open = R"(<localpresetmanager extension="shape" path="shapes">)";
    const struct
    {
        std::string mXml;
        const char* mError;
    } rows[] = {
        {open + "<controlled-block><controlled/></controlled-block></localpresetmanager>",
         "LPM: controlled requires either 'name' or 'param' attribute."},
        {open + R"(<controlled-block><controlled name="X" param="P1"/></controlled-block></localpresetmanager>)",
         "LPM: controlled can't have both 'name' and 'param' attribute."},
        {R"(<localpresetmanager extension="shape" path=""/>)", "Local Preset Manager : The preset path is empty."},
        {R"(<localpresetmanager extension="shape" path="shapes" handler="Nobody"/>)",
         "[Local Preset Manager] Mandatory component Nobody not found. Must be a GuiHandler."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ErrorOf(row.mXml), row.mError) << row.mXml;
    // Only the refusal itself is checked here, not its wording.
    EXPECT_NE(ErrorOf(R"(<localpresetmanager path="shapes"/>)"), "no exception");   // no extension

    // A plain component is no handler; a name that matches nothing adds nothing.
    DeclarativeUI::SmartComponent plain("Plain");
    // Registering the component under its name lets the handler lookup succeed, so the refusal is
    // about its type and not about a missing component.
    mShared.mSlotTargets["Plain"] = &plain;
    EXPECT_EQ(ErrorOf(R"(<localpresetmanager extension="shape" path="shapes" handler="Plain"/>)"),
              "[Local Preset Manager] Mandatory component Plain has wrong type. Must be a GuiHandler.");
    // "Missing" resolves to -1 and is left out, which leaves two of the three entries, with
    // parameter 1 first even though prioritary-param names 2.
    auto& manager = Make(R"(<localpresetmanager extension="shape" path="shapes" prioritary-param="2">
        <controlled-block><controlled name="Missing"/><controlled param="P1"/><controlled param="P2"/></controlled-block>
        </localpresetmanager>)");
    // The folder and its two lists exist.
    EXPECT_EQ(manager.GetPresetFolder(), Folder());
    EXPECT_TRUE(fs::is_directory(Folder() + "Factory"));
    EXPECT_TRUE(fs::is_directory(Folder() + "User"));
    ASSERT_TRUE(manager.InitParamIdsFromTarget(0));
    ASSERT_EQ(manager.GetListedParams().size(), 2u);
    EXPECT_EQ(manager.GetListedParams()[0].mParamId, 1);
    // The document declares one block, so target 1 is already past the end and gives error 1.
    EXPECT_FALSE(manager.InitParamIdsFromTarget(1));
    EXPECT_EQ(manager.GetLastError(), 1);
}

TEST_F(LocalPresets, ListsNamesAndPaths)
{
    for (const char* name : {"Factory/B.shape", "Factory/a.shape", "Factory/Default.shape", "Factory/Other.txt",
                             "User/Mine.shape", "User/Pads/Soft.shape", "User/Pads/Deep/Lost.shape"})
        WritePreset(name, TwoValues("0.1", "0.2"));
    auto& flat = MakeDefault();
    // "Default" comes first, then the rest with capitals before small letters, so "B" precedes
    // "a". "Other.txt" is left out for its extension.
    EXPECT_EQ(flat.GetFactoryPresets(), (Strings{"Default", "B", "a"}));
    EXPECT_EQ(flat.GetUserPresets(), Strings{"Mine"});
    auto& nested = MakeDefault(R"(show-subfolders="1")");
    // Subfolders are listed one level deep: "Pads/Soft" appears, but "Pads/Deep/Lost" does not.
    EXPECT_EQ(nested.GetUserPresets(), (Strings{"Mine", "Pads/Soft"}));
    // Three factory presets take indices 0 to 2 and two user presets 3 and 4. Index 4 is therefore
    // "Pads/Soft", whose name is given without its folder, and 5 is the first index out of range.
    EXPECT_EQ(nested.GetPresetCount(), 5u);
    EXPECT_EQ(nested.GetPresetNameFromIdx(4), "Soft");
    EXPECT_EQ(nested.GetPresetPathFromIdx(4), Folder() + "User/Pads/Soft.shape");
    EXPECT_EQ(nested.GetPresetPathFromIdx(5), "");
    EXPECT_EQ(nested.GetLastError(), 2);
    // The file is deleted without a refresh, so index 3 is still listed but has no file behind it.
    // That gives error 4, unlike the 2 of an index out of range.
    fs::remove(Folder() + "User/Mine.shape");
    EXPECT_EQ(nested.GetPresetPathFromIdx(3), "");
    EXPECT_EQ(nested.GetLastError(), 4);
}

TEST_F(LocalPresets, ALoadSetsTheTargetByPositionAndTheRestToDefaultsInOneUndoStep)
{
    WritePreset("Factory/Ramp.shape", TwoValues("0.250000", "0.750000"));
    // Starting at 0.5 makes each outcome distinct: a loaded value, a reset to the default 0, or a
    // parameter of another target left alone.
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 10u})
        mBank.mValues[id] = 0.5f;
    auto& manager = MakeDefault();
    // The first argument is the preset's index over both lists, the second the target.
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(mBank.mValues[1], 0.25f);
    EXPECT_FLOAT_EQ(mBank.mValues[2], 0.75f);
    for (uint32_t id : {3u, 4u, 5u})
        EXPECT_FLOAT_EQ(mBank.mValues[id], 0.0f) << id;   // the default
    EXPECT_FLOAT_EQ(mBank.mValues[10], 0.5f);             // another target
    EXPECT_EQ(mBank.mHistory.mSteps, Strings{"Load Ramp"});
    EXPECT_EQ(mBank.mHistory.mReverse, std::vector<bool>{false});   // undone from the first change on
    EXPECT_FALSE(mBank.mHistory.mOpen);
    // The target's name parameter holds the name, cut or padded to its 16 bytes.
    EXPECT_EQ(mBank.mData[50], std::string("Ramp") + std::string(12, '\0'));
    EXPECT_EQ(manager.GetTargetPresetName(0), "Ramp");

    // Refused files change nothing: a count that does not match, a value missing.
    const struct
    {
        const char* mBody;
        int32_t mError;
    } refused[] = {
        {R"(<size nb-params="3"/><param id="0" value="0.9"/>)", 4},
        {R"(<param id="0" value="0.9"/>)", 4},
        {R"(<size nb-params="1"/><param id="0"/>)", 0},
    };
    for (const auto& row : refused)
    {
        // Rewriting a listed file needs no refresh, because the load reads it again. Clearing the
        // journal first means that a single parameter change by the refused load would show up.
        WritePreset("Factory/Ramp.shape", row.mBody);
        mBank.mJournal.clear();
        EXPECT_FALSE(manager.LoadPreset(0, 0)) << row.mBody;
        EXPECT_EQ(manager.GetLastError(), row.mError) << row.mBody;
        EXPECT_TRUE(mBank.mJournal.empty()) << row.mBody;
    }
    std::ofstream(Folder() + "Factory/Ramp.shape") << "not xml <";
    EXPECT_FALSE(manager.LoadPreset(0, 0));
    EXPECT_EQ(manager.GetLastError(), 3);
    // The file is still unreadable at this point, yet error 1 is reported: the target out of range
    // takes precedence over the file's error 3.
    EXPECT_FALSE(manager.LoadPreset(0, 7));
    EXPECT_EQ(manager.GetLastError(), 1);
    // Still only the step of the first load: a refused load opens no undo step.
    EXPECT_EQ(mBank.mHistory.mSteps.size(), 1u);

    // "reverse-undo" undoes a load from its last change back.
    WritePreset("Factory/Ramp.shape", TwoValues("0.250000", "0.750000"));
    ASSERT_TRUE(MakeDefault(R"(reverse-undo="1")").LoadPreset(0, 0));
    // The history belongs to the bank and outlives the replaced manager, so the first load's false
    // is still in front of the new true.
    EXPECT_EQ(mBank.mHistory.mReverse, (std::vector<bool>{false, true}));
}

TEST_F(LocalPresets, SavedPresetsLoadBackAndOnlyUserPresetsAreRemoved)
{
    mBank.mValues[1] = 0.125f;
    mBank.mValues[2] = 0.5f;
    mBank.mData[60] = "abcdefgh";
    // The data parameter sits between two plain ones, so the round trip also checks that positions
    // 0, 1 and 2 stay aligned across both kinds of value.
    auto& manager = Make(R"(<localpresetmanager extension="shape" path="shapes">
        <controlled-block><controlled param="P1"/><controlled param="Blob"/><controlled param="P2"/></controlled-block>
        </localpresetmanager>)");
    ASSERT_TRUE(manager.SavePreset("Mine", 0, true));
    EXPECT_EQ(manager.GetUserPresets(), Strings{"Mine"});
    // With the last argument true an existing name is refused with error 6; with false the file is
    // replaced.
    EXPECT_FALSE(manager.SavePreset("Mine", 0, true));
    EXPECT_EQ(manager.GetLastError(), 6);
    EXPECT_TRUE(manager.SavePreset("Mine", 0, false));   // replaced
    // Names that would leave the User folder are refused.
    for (const char* name : {"", "../Escaped", "/tmp/Escaped", "Pads/../../Escaped"})
    {
        EXPECT_FALSE(manager.SavePreset(name, 0, false)) << name;
        EXPECT_EQ(manager.GetLastError(), 8) << name;
    }
    // From the User folder both "../Escaped" and "Pads/../../Escaped" lead to this path, so its
    // absence shows that the refusals wrote nothing there.
    EXPECT_FALSE(fs::exists(Folder() + "Escaped.shape"));

    // The values are changed after the save, so the checks below pass only if the load really
    // restores them.
    mBank.mValues[1] = 0.9f;
    mBank.mValues[2] = 0.9f;
    mBank.mData[60] = "zzzzzzzz";
    // No factory preset exists yet, so index 0 is the user preset "Mine".
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(mBank.mValues[1], 0.125f);
    EXPECT_FLOAT_EQ(mBank.mValues[2], 0.5f);
    EXPECT_EQ(mBank.mData[60], "abcdefgh");

    WritePreset("Factory/Locked.shape", TwoValues("0", "0"), "Factory");
    // After the refresh the new factory preset takes index 0 and "Mine" moves to 1, so the two
    // removals below address different presets than the load above did.
    manager.RefreshPresetLists();
    EXPECT_FALSE(manager.RemovePreset(0));
    EXPECT_EQ(manager.GetLastError(), 10);
    EXPECT_TRUE(fs::exists(Folder() + "Factory/Locked.shape"));
    EXPECT_TRUE(manager.RemovePreset(1));
    EXPECT_TRUE(manager.GetUserPresets().empty());
    EXPECT_FALSE(fs::exists(Folder() + "User/Mine.shape"));
}

TEST_F(LocalPresets, SteppingSlotsWrapOverBothLists)
{
    auto& empty = MakeDefault();
    // With both lists empty there is nothing to step to: no parameter is touched, and stepping
    // back reports error 2 as for an index out of range.
    Slot<void()>("LoadNext")();
    EXPECT_TRUE(mBank.mJournal.empty());
    Slot<void()>("LoadPrevious")();
    EXPECT_EQ(empty.GetLastError(), 2);

    WritePreset("Factory/F1.shape", TwoValues("0.1", "0.1"));
    WritePreset("User/U1.shape", TwoValues("0.2", "0.2"));
    auto& manager = MakeDefault();
    ASSERT_TRUE(manager.LoadPreset(1, 1));   // U1 into the second target
    Slot<void()>("LoadNext")();               // wraps to F1, same target
    // Two presets are listed, so the step after index 1 wraps to 0. Parameter 10 receiving F1's
    // first value shows that the target was kept from the last load.
    EXPECT_EQ(manager.GetCurrentPresetIdx(), 0u);
    EXPECT_FLOAT_EQ(mBank.mValues[10], 0.1f);
    // Stepping back from index 0 wraps to the last preset, 1.
    Slot<void()>("LoadPrevious")();
    EXPECT_EQ(manager.GetCurrentPresetIdx(), 1u);
    Slot<void(int)>("LoadIdx")(5);            // out of range: nothing
    EXPECT_EQ(manager.GetCurrentPresetIdx(), 1u);
    Slot<void(int)>("LoadIdx")(0);
    EXPECT_EQ(manager.GetCurrentPresetIdx(), 0u);
    // None of the slots takes a target; each works on the one the last LoadPreset call set.
    EXPECT_EQ(manager.GetCurrentTarget(), 1u);
}

TEST_F(LocalPresets, TheShapeBrowserLoadsThroughItsManager)
{
    WritePreset("Factory/A.shape", TwoValues("0.1", "0.2"));
    WritePreset("Factory/B.shape", TwoValues("0.3", "0.4"));
    mBank.mSteps[80] = 4;   // the envelope the browser loads into
    const char* xml = R"(<msegpresetbrowser param="P80"/>)";
    rapidxml::xml_document<char> document;
    // The parser writes into its buffer, so it gets a copy of the literal.
    std::string text = xml;
    document.parse<0>(text.data());
    std::unique_ptr<MsegPresetBrowser> browser(MsegPresetBrowser::Create(document.first_node(), "B", mShared));
    browser->setBounds(0, 0, 200, 40);
    // The browser's parts are named after its title "B" plus a suffix. They have to be in place
    // before UpdateAfterChildrenLoading is called.
    for (const char* name : {"B_ScrollLeft", "B_ScrollRight", "B_Slot1", "B_Slot2", "B_Preset1", "B_Preset2"})
    {
        auto* child = new DeclarativeUI::SmartComponent(name);
        browser->addAndMakeVisible(child);
        child->setBounds(0, 0, 20, 20);
        browser->AddNamedChild(child);
    }
    browser->UpdateAfterChildrenLoading();
    // The handler attribute is resolved while the manager is being created, so the browser must be
    // registered before Make.
    mShared.mSlotTargets["B"] = browser.get();
    auto& manager = Make(R"(<localpresetmanager extension="shape" path="shapes" handler="B">
        <controlled-block><controlled param="P1"/><controlled param="P2"/></controlled-block>
        <controlled-block><controlled param="P3"/><controlled param="P4"/></controlled-block>
        </localpresetmanager>)");
    EXPECT_EQ(browser->mManager, &manager);
    // Step 2 of the browser's parameter selects the second envelope.
    mBank.HostSets(*browser, 80, 0.6f);
    // The second preset button stands for the second listed preset, "B", with the values 0.3 and
    // 0.4. The target counts from 0, so the second envelope is target 1, and the values land in
    // parameters 3 and 4.
    browser->onSmartComponentClicked(browser->FindChild("B_Preset2", false),
                                     DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    // The browser's own undo step holds the load.
    EXPECT_EQ(browser->GetTarget(), 1);
    EXPECT_FLOAT_EQ(mBank.mValues[3], 0.3f);
    EXPECT_FLOAT_EQ(mBank.mValues[4], 0.4f);
    // The list holds one step, under the browser's name: no separate "Load B" step is added by the
    // manager.
    EXPECT_EQ(mBank.mHistory.mSteps, Strings{"MSEG Envelope : Preset Load"});
    // The manager is destroyed while the browser is still alive, and must clear the browser's
    // pointer to it, which would otherwise dangle.
    mManager.reset();
    EXPECT_EQ(browser->mManager, nullptr);
}

TEST_F(LocalPresets, TheSharedFolderIsTheSlotInstrumentsAndLoadsFlagThePresetManager)
{
    SlotPresetManager presets;
    const std::string instrumentFolder = Corvane::Resources::GetSharedFolder() + presets.GetSlotInstrumentName(2);
    // The instrument's folder lies outside the fixture's own root, so the fixture does not remove
    // it. A destructor does so even when a failed ASSERT returns early from the test.
    struct Cleanup
    {
        std::string mFolder;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(mFolder, ignored);
        }
    } cleanup{instrumentFolder};
    // Built through the actions node's row, with the builder's preset manager and slot.
    DeclarativeUI::SmartComponent view("View");
    // The slot number 2 given here has to agree with mSlotIndex and with the slot used for
    // instrumentFolder, or the expected path would name another instrument.
    Corvane::Test::TestBuilder builder(&view, 2);
    builder.mPresetManager = &presets;
    mShared.mSlotIndex = 2;
    std::string text = R"(<localpresetmanager extension="shape" path="shapes" path_shared="true">
        <controlled-block><controlled param="P1"/><controlled param="P2"/></controlled-block></localpresetmanager>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    const std::string title = "LPM";
    // The row is a function that returns the general action type. The cast gives null if the tag
    // created something else, which the next check catches.
    mManager.reset(dynamic_cast<LocalPresetManagerAction*>(ActionFactory::Get().Find(ElementTagHash("localpresetmanager"))(
        {*document.first_node(), title, mShared, builder})));
    ASSERT_NE(mManager, nullptr);
    const std::string folder = instrumentFolder + "/shapes/";
    EXPECT_EQ(mManager->GetPresetFolder(), folder);
    EXPECT_TRUE(fs::is_directory(folder + "Factory"));
    EXPECT_TRUE(fs::is_directory(folder + "User"));

    // The flag is up while the values are applied, and down after a load, also after one refused.
    fs::path preset = folder + "Factory/Ramp.shape";
    std::ofstream(preset) << R"(<?xml version="1.0" encoding="utf-8"?><rootnode><protection flag="Factory"/>)"
                          << TwoValues("0.25", "0.75") << "</rootnode>";
    mManager->RefreshPresetLists();
    std::vector<bool> seen;
    // The hook fires when the load opens its undo step, so it samples the flag in mid-load;
    // reading it after LoadPreset returns would only show false.
    mBank.mHistory.mOnBegin = [&] { seen.push_back(presets.IsLocalPresetLoading()); };
    ASSERT_TRUE(mManager->LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(mBank.mValues[2], 0.75f);
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_EQ(presets.mFlags, (std::vector<bool>{true, false}));
    std::ofstream(preset) << "not xml <";
    EXPECT_FALSE(mManager->LoadPreset(0, 0));
    EXPECT_FALSE(mManager->LoadPreset(9, 0));
    // Each of the three loads adds one true and one false, including the load refused for its
    // unreadable file and the one refused for index 9, which is out of range.
    EXPECT_EQ(presets.mFlags, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_FALSE(presets.IsLocalPresetLoading());
}
