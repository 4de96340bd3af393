// The multi-part preset loader ("presetmultiloader") as the builder makes it, over a preset manager
// whose parameters belong to the parts of a ten-voice instrument: its rows and their errors, the
// groups derived from the parts' names, loading a preset into a group, stepping, renaming, the
// active group, the group menu and moving a part into a group, saving and resetting a part.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "tests/builder/FakePopups.h"
#include "tests/builder/PartWrapper.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/Preset/ui/PresetMultiLoaderComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/presets/NeutralBrowserController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Builds a presetmultiloader over a PartManager whose wrapper, browser and undo system keep what
// they are told, then drives it through clicks, menu choices and popup callbacks. BuildMulti
// writes the document from a Rows value and connects the recorder; ShowMulti then makes a preset
// current, from which the component derives its names and groups. Each part has two consecutive
// values in the wrapper, level then tone: ids 0 and 1, 2 and 3, 4 and 5. The manager and the
// recorder last for the whole test while each build replaces the view, so the tests clear the
// recorded lists before the step they check.
constexpr int32_t kVoices = 26;   // an instrument whose parts are "Voice<n>_"
// The wrapper and the default document both use this number, so rows and parameter parts match.
constexpr int32_t kParts = 3;

// Preset files by name; saved presets join them.
class FileBrowser : public Corvane::Test::NeutralBrowserController
{
public:
    // Presets are keyed by name alone: bank, mode and instrument are ignored, and saving a second
    // preset of the same name replaces the path.
    std::string RecordSavedPreset(const PresetDataId& inId, const std::string& inPath) override
    {
        mFiles[inId.mName] = inPath;
        return {};
    }
    bool IsPresetInDatabase(const PresetDataId& inId, bool) override { return mFiles.count(inId.mName) != 0; }
    // An unknown name gives an empty path rather than an exception.
    std::string GetPresetFilePath(const PresetDataId& inId, bool) override
    {
        const auto found = mFiles.find(inId.mName);
        return found == mFiles.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> mFiles;
};

// Transactions and recorded changes by label; Undo runs the last change's undo as a replay.
class RecordingUndo : public IPresetUndoTransactions
{
public:
    bool IsTransactionOpen() const override { return mOpen; }
    // The open state is a flag and not a depth, so one end closes whatever was begun. Transaction
    // labels share a list with the change labels, which lets a test check how they nest.
    void BeginTransaction(const std::string& inName, bool) override
    {
        mOpen = true;
        mLabels.push_back("begin " + inName);
    }
    void EndTransaction(bool) override
    {
        mOpen = false;
        mLabels.push_back("end");
    }
    void AddLambdaChange(std::function<void()> inRedo, std::function<void()> inUndo, const std::string& inLabel) override
    {
        // Undoing runs code that would normally record its own change. Dropping it during a replay
        // keeps the history as it was.
        if (mReplaying)
            return;
        mLabels.push_back(inLabel);
        mChanges.push_back({std::move(inRedo), std::move(inUndo)});
    }
    bool IsReplaying() const override { return mReplaying; }
    // The change is not removed, so a second call would run the same undo again. At least one
    // change must have been recorded, since back() on an empty vector is undefined.
    void UndoLast()
    {
        mReplaying = true;
        mChanges.back().second();
        mReplaying = false;
    }
    bool mOpen = false;
    bool mReplaying = false;
    std::vector<std::string> mLabels;
    // Each pair holds redo first and undo second. Clearing mLabels between steps leaves these
    // changes in place.
    std::vector<std::pair<std::function<void()>, std::function<void()>>> mChanges;
};

class PartManager : public IPresetManager
{
public:
    PartManager() : IPresetManager(nullptr)
    {
        mPresetLoader = std::make_unique<PresetLoader>(*this);
        auto wrapper = std::make_unique<Corvane::Test::PartWrapper>(this, kParts);
        // The raw pointer is taken before ownership moves to the base class. It stays valid for as
        // long as the manager keeps that wrapper, and the browser below is handled in the same
        // way.
        mWrapper = wrapper.get();
        mPresetParamWrapper = std::move(wrapper);
        auto browser = std::make_unique<FileBrowser>();
        mBrowser = browser.get();
        mPresetBrowserController = std::move(browser);
    }
    // A null result means there is no undo system; the tests leave the switch on.
    IPresetUndoTransactions* GetUndoSystem() override { return mUndoOn ? &mUndo : nullptr; }
    // Records the flag without calling the base class, so a test can check that loading was raised
    // and then lowered.
    void SetPresetLoading(bool inLoading, bool) override { mLoadings.push_back(inLoading); }
    Corvane::Test::PartWrapper* mWrapper;
    FileBrowser* mBrowser;
    RecordingUndo mUndo;
    bool mUndoOn = true;
    std::vector<bool> mLoadings;
};

// Stands in for the save dialog: it stores what it was opened with and counts how often it was
// shown. The tests then play the user by calling the stored listener themselves.
class FakeSavePopup : public DeclarativeUI::SmartComponent, public IPresetSavePopup
{
public:
    using SmartComponent::SmartComponent;
    void OpenForSave(const PresetDataId& inId, SavePopupListener* inListener, int32_t inPart) override
    {
        mId = inId;
        mListener = inListener;
        mPart = inPart;
    }
    void ShowPopup() override { ++mShown; }
    PresetDataId mId;
    SavePopupListener* mListener = nullptr;
    // This number counts from 1, unlike the part indices of the component: saving part index 1
    // arrives here as 2.
    int32_t mPart = 0;
    int mShown = 0;
};

using Corvane::Test::FakeMessagePopup;

// Records what the component's signals carry.
class Recorder : public DeclarativeUI::Slots
{
public:
    // Each slot writes a line with its own prefix, so one list shows the order across the four
    // signals. Part numbers are written as received, from 0, while the group text counts from 1.
    Recorder()
    {
        RegisterSlot<void(int, int)>("State", DeclarativeUI::e_void_int_int, [this](int inPart, int inState) {
            mHeard.push_back("state " + std::to_string(inPart) + "=" + std::to_string(inState));
        });
        RegisterSlot<void(const std::string&)>("Name", DeclarativeUI::e_void_string,
                                               [this](const std::string& inText) { mHeard.push_back("name " + inText); });
        RegisterSlot<void(const std::string&)>("Group", DeclarativeUI::e_void_string,
                                               [this](const std::string& inText) { mHeard.push_back("group " + inText); });
        RegisterSlot<void(int)>("Reset", DeclarativeUI::e_void_int,
                                [this](int inPart) { mHeard.push_back("reset " + std::to_string(inPart)); });
    }
    std::vector<std::string> mHeard;
};

// Kept as a separate base so that it can be listed before BuilderTest: the manager then exists
// before the views and outlives them.
struct ManagerHolder
{
    PartManager mManager;
};

// The defaults describe a complete, valid document. A refusal test changes one field, so the error
// can be traced to that omission.
struct Rows
{
    // A negative count leaves the nb-child attribute out altogether, while 0 writes it and asks
    // for no rows.
    int32_t nbChild = kParts;
    // Rows numbered above this get their buttons but no preset loader: with 1, row 2 is the first
    // incomplete one.
    int32_t loaders = kParts;
    bool groupLabels = true;
    bool singleButtons = false;
    bool resets = true;
    bool messagePopup = true;
    bool savePopup = true;
    std::string attributes;
};

class PresetMultiLoaderElement : public ManagerHolder, public Corvane::Test::BuilderTest
{
protected:
    PresetMultiLoaderElement()
    {
        mPresetManager = &mManager;
        // The builder asks this function about tags, and null means the tag is not one of the two
        // test popups. Both are created under the titles that the multi loader looks for.
        mCustomComponents = [](const rapidxml::xml_node<char>& inNode,
                            const std::string& inTitle) -> DeclarativeUI::SmartComponent* {
            // A rapidxml name comes with a length and need not end in a zero byte, so the string
            // is made from both.
            const std::string tag(inNode.name(), inNode.name_size());
            if (tag == "test-save-popup")
                return new FakeSavePopup(inTitle);
            if (tag == "test-message-popup")
                return new FakeMessagePopup(inTitle);
            return nullptr;
        };
    }

    static std::string Xml(const Rows& inRows)
    {
        std::string rows;
        // Rows count from 1 because the number is part of the titles by which the component finds
        // its children. Part index 1 therefore has the title ending in 2.
        for (int32_t n = 1; n <= inRows.nbChild; ++n)
        {
            const std::string i = std::to_string(n);
            const std::string y = std::to_string(n * 30);
            if (n <= inRows.loaders)
                rows += R"(<presetloader title="PresetMultiLoader_Preset_Single)" + i + R"(" x="0" y=")" + y + R"(" w="100" h="20"/>)";
            for (const char* button : {"previous", "next", "save"})
                rows += "<button title=\"PresetMultiLoader_Button_" + std::string(button) + i + "\" x=\"110\" y=\"" + y +
                        "\" w=\"10\" h=\"10\"/>";
            if (inRows.resets)
                rows += R"(<button title="PresetMultiLoader_Button_reset)" + i + R"(" x="130" y=")" + y + R"(" w="10" h="10"/>)";
            if (inRows.singleButtons)
                rows += R"(<button title="PresetMultiLoader_Button_Single)" + i + R"(" x="150" y=")" + y + R"(" w="10" h="10"/>)";
            if (inRows.groupLabels)
                rows += R"(<label title="PresetMultiLoader_SC_Group)" + i + R"(" x="170" y=")" + y + R"(" w="10" h="10"/>)";
        }
        std::string xml = R"(<rootnode><components x="0" y="0" w="400" h="300"><presetmultiloader title="Multi" x="0" y="0" w="300" h="200" )";
        xml += inRows.nbChild >= 0 ? "nb-child=\"" + std::to_string(inRows.nbChild) + "\" " : "";
        xml += inRows.attributes + ">" + rows + "</presetmultiloader>";
        // The popups are siblings of the multi loader and come after it in the document, so it
        // must be able to find components outside its own children.
        if (inRows.savePopup)
            xml += R"(<test-save-popup title="PresetSavePopup" x="0" y="0" w="10" h="10"/>)";
        if (inRows.messagePopup)
            xml += R"(<test-message-popup title="MessagePopup" x="0" y="0" w="10" h="10"/>)";
        return xml + "</components></rootnode>";
    }

    // Returns null when the build fails or Multi has another type. Each call destroys the earlier
    // view, so pointers from a former build must not be used after it.
    PresetMultiLoaderComponent* BuildMulti(const Rows& inRows = {})
    {
        if (!Build(Xml(inRows)))
            return nullptr;
        auto* multi = dynamic_cast<PresetMultiLoaderComponent*>(Find("Multi"));
        if (multi == nullptr)
            return nullptr;
        // The same recorder is connected to each new view. Lines from earlier steps stay in it
        // until a test clears them.
        for (const auto& [signal, slot] : std::vector<std::pair<std::string, std::string>>{
                 {"Children_State_Changed", "State"},
                 {"CurrentGroupChanged_PresetName", "Name"},
                 {"CurrentGroupChanged_Id", "Group"},
                 {"SingleWasReset", "Reset"}})
            EXPECT_TRUE(DeclarativeUI::SignalConnector(*multi, mRecorder).Connect(signal, slot));
        return multi;
    }

    static PresetDataId Id(const std::string& inName, int32_t inMode = eMode_Single, int32_t inInstrument = kVoices)
    {
        PresetDataId id;
        id.mName = inName;
        id.mBank = "Bank";
        id.mMode = inMode;
        id.mInstrument = inInstrument;
        return id;
    }

    // A multi preset whose parts show the names.
    void ShowMulti(const std::vector<std::string>& inNames, int32_t inMode = eMode_Multi)
    {
        // The names become the children in part order. With no names and single mode the preset
        // has no children, and the parts then show the preset's own name.
        PresetData multi;
        multi.mId = Id("Layered", inMode);
        for (const std::string& name : inNames)
            multi.mChildren.push_back(Id(name));
        mManager.SetCurrentPreset(multi, "/multi", 0);
    }

    // A preset file of the instrument whose voice 1 has the level and tone.
    void WriteVoicePreset(const std::string& inName, float inLevel, float inTone)
    {
        PresetData preset;
        preset.mId = Id(inName);
        // Only voice 1 is written, as in a single preset. Loading it into another part has to map
        // these names to that part's parameters.
        preset.mValues = {{"Voice1_Level", inLevel}, {"Voice1_Tone", inTone}};
        const std::string path = mFolder + "/files/" + inName;
        std::filesystem::create_directories(mFolder + "/files");
        // The assertion stops the helper before the registration below, so the browser does not
        // list a file that could not be written.
        ASSERT_TRUE(WritePresetFile(path, preset));
        mManager.mBrowser->mFiles[inName] = path;
    }

    // Reads the text on screen, including the star of a modified part. A part's presetId can
    // differ from it.
    std::vector<std::string> ShownNames(const PresetMultiLoaderComponent& inMulti) const
    {
        std::vector<std::string> names;
        for (const auto& part : inMulti.GetParts())
            names.push_back(part.loader->GetText());
        return names;
    }

    // Group ids count from 0, whereas the labels, menu entries, undo texts and the group signal
    // show them from 1.
    std::vector<int32_t> Groups(const PresetMultiLoaderComponent& inMulti) const
    {
        std::vector<int32_t> groups;
        for (const auto& part : inMulti.GetParts())
            groups.push_back(part.groupId);
        return groups;
    }

    // An id that the wrapper does not know makes at() throw, so a wrong id cannot pass as a zero
    // value.
    float Value(uint32_t inId) const { return mManager.mWrapper->mValues.at(inId); }

    Recorder mRecorder;
};

TEST_F(PresetMultiLoaderElement, RowsAreFoundByNameAndWhatIsMissingIsRefused)
{
    PresetMultiLoaderComponent* multi = BuildMulti();
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    ASSERT_EQ(multi->GetParts().size(), size_t(kParts));
    const auto& second = multi->GetParts()[1];
    EXPECT_EQ(second.loader->getName(), "PresetMultiLoader_Preset_Single2");
    EXPECT_EQ(second.nextButton->getName(), "PresetMultiLoader_Button_next2");
    // The single buttons are optional: their absence leaves a null pointer in the part and no
    // error. Code using them has to check for that.
    EXPECT_EQ(second.singleButton, nullptr);
    EXPECT_NE(second.groupLabel, nullptr);
    EXPECT_FALSE(second.loader->GetPopupMenu().mShowFilterMenu);
    EXPECT_EQ(multi->singleType, "single");

    Rows none;
    // No rows is a valid document and gives an empty list of parts, unlike a missing count.
    none.nbChild = 0;
    multi = BuildMulti(none);
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    EXPECT_TRUE(multi->GetParts().empty());

    struct Case
    {
        const char* what;
        Rows rows;
        std::string error;
    };
    Rows noCount;
    noCount.nbChild = -1;
    Rows noLoader;
    noLoader.loaders = 1;
    Rows noSave;
    noSave.savePopup = false;
    Rows noMessage;
    noMessage.messagePopup = false;
    for (const Case& c : std::vector<Case>{
             {"no nb-child", noCount, "nb-child"},
             {"a row without loader", noLoader, "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single2"},
             {"no save dialog", noSave, "Mandatory component PresetSavePopup not found"},
             {"reset buttons without message popup", noMessage, "Required if you have Reset buttons."}})
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildMulti(c.rows), nullptr);
        EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
    }
    Rows noResets;
    // The message popup is needed just for the reset question, so a document without reset buttons
    // may leave it out.
    noResets.resets = false;
    noResets.messagePopup = false;
    EXPECT_NE(BuildMulti(noResets), nullptr) << mBuilder->GetLastError();
    // BuildMulti does not set the manager again, so the null stays in force for this build.
    mPresetManager = nullptr;
    EXPECT_EQ(BuildMulti(), nullptr);
    EXPECT_NE(Error().find("The element presetmultiloader (Multi) needs a preset manager"), std::string::npos) << Error();
}

TEST_F(PresetMultiLoaderElement, PartsFollowTheCurrentPresetAndShareGroupsByName)
{
    Rows rows;
    rows.attributes = R"(reset-preset-name="Init")";
    PresetMultiLoaderComponent* multi = BuildMulti(rows);
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    EXPECT_EQ(multi->resetPresetName, "Init");

    // A single preset: one group, only the first part active, the rows' controls hidden.
    mRecorder.mHeard.clear();
    ShowMulti({}, eMode_Single);
    // A single preset puts all parts in one group but activates just the first. In a multi, every
    // part of the active group gets state 1.
    EXPECT_EQ(Groups(*multi), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(ShownNames(*multi), (std::vector<std::string>{"Layered", "Layered", "Layered"}));
    EXPECT_FALSE(multi->GetParts()[0].loader->isEnabled());
    EXPECT_FALSE(multi->GetParts()[0].nextButton->isVisible());
    // The order is fixed: one state per part, then the name, then the group. Other tests rely on
    // the group being the fifth line.
    EXPECT_EQ(mRecorder.mHeard, (std::vector<std::string>{"state 0=1", "state 1=0", "state 2=0", "name Layered", "group 1"}));

    // A multi: parts with equal names and labels share a group; the first part's group is active.
    mRecorder.mHeard.clear();
    ShowMulti({"Pad", "Pad", "Bass"});
    // Ids are given in the order in which names first appear: Pad takes 0, the second Pad joins
    // it, and Bass takes 1.
    EXPECT_EQ(Groups(*multi), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(multi->GetParts()[2].groupLabel->GetText(), "2");
    EXPECT_TRUE(multi->GetParts()[0].loader->isEnabled());
    EXPECT_TRUE(multi->GetParts()[0].nextButton->isVisible());
    EXPECT_EQ(mRecorder.mHeard, (std::vector<std::string>{"state 0=1", "state 1=1", "state 2=0", "name Pad", "group 1"}));

    // Without labels every part stands alone.
    Rows unlabelled;
    // Group labels are what allow sharing. Without them, two parts named Pad get separate ids, so
    // loading into one does not reach the other.
    unlabelled.groupLabels = false;
    multi = BuildMulti(unlabelled);
    ASSERT_NE(multi, nullptr);
    ShowMulti({"Pad", "Pad", "Bass"});
    EXPECT_EQ(Groups(*multi), (std::vector<int32_t>{0, 1, 2}));

    // The modified mark follows the manager's flag, once.
    mRecorder.mHeard.clear();
    mManager.SetModified(true);
    multi->RefreshPartModifiedMarks(0);
    multi->RefreshPartModifiedMarks(0);
    // The refresh was asked for part 0, and in this unlabelled view part 1 is a group of its own,
    // so it keeps its plain name. Two refreshes add one star and send one name signal.
    EXPECT_EQ(ShownNames(*multi), (std::vector<std::string>{"Pad*", "Pad", "Bass"}));
    EXPECT_EQ(mRecorder.mHeard, std::vector<std::string>{"name Pad*"});
    multi->RefreshPartModifiedMarks(7);   // out of range: ignored
}

TEST_F(PresetMultiLoaderElement, APresetChosenInAPartLoadsIntoItsWholeGroup)
{
    WriteVoicePreset("Brass", 0.9f, 0.1f);
    PresetMultiLoaderComponent* multi = BuildMulti();
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    // Parts 0 and 2 share group 0 although they are not neighbours, and Bass between them is group
    // 1. This shows that a load follows the group and not a range of parts.
    ShowMulti({"Pad", "Bass", "Pad"});
    mManager.mUndo.mLabels.clear();

    // Chosen in the third part's menu: parts 1 and 3 (one group) take the preset's voice.
    PresetLoaderComponent& third = *multi->GetParts()[2].loader;
    // The index picks the part within the chosen preset, here its voice 1, and not the part that
    // receives it. The receiver is the one whose loader fires, with the rest of its group.
    third.GetPopupMenu().mSelectedPartIndex = 0;
    third.SetPreset({Id("Brass"), 0}, true);
    EXPECT_EQ(ShownNames(*multi), (std::vector<std::string>{"Brass", "Bass", "Brass"}));
    EXPECT_EQ(Value(0), 0.9f);
    EXPECT_EQ(Value(1), 0.1f);
    EXPECT_EQ(Value(2), 0.5f);   // part 2 kept its defaults
    // The file names these values Voice1_Level and Voice1_Tone, yet they reach ids 4 and 5 as
    // well, which belong to the third part.
    EXPECT_EQ(Value(4), 0.9f);
    EXPECT_EQ(Value(5), 0.1f);
    const auto& children = mManager.GetCurrentPreset().mChildren;
    EXPECT_EQ(children[0].mName, "Brass");
    EXPECT_EQ(children[1].mName, "Bass");
    EXPECT_EQ(children[2].mName, "Brass");
    EXPECT_TRUE(mManager.IsModified());
    // The whole group loads within one transaction, so both parts can be undone as a single step.
    EXPECT_EQ(mManager.mUndo.mLabels, (std::vector<std::string>{"begin Group 1 Load : Brass", "end"}));

    // A whole multi from the Filter list is refused.
    mManager.mUndo.mLabels.clear();
    PresetLoaderComponent& second = *multi->GetParts()[1].loader;
    // The Filter list has its own part index and can offer whole multi presets, which do not fit
    // into one part. The refusal comes before a transaction is begun, so no empty undo step is
    // left.
    second.GetPopupMenu().mSelectedPartIndex = PresetPopupMenu::kFilterPartIndex;
    second.SetPreset({Id("Layered", eMode_Multi, 60), -1}, true);
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[1].mName, "Bass");
    EXPECT_TRUE(mManager.mUndo.mLabels.empty());
}

TEST_F(PresetMultiLoaderElement, PreviousAndNextStepThroughTheMenuWithoutWrapping)
{
    WriteVoicePreset("A", 0.1f, 0.1f);
    WriteVoicePreset("B", 0.2f, 0.2f);
    PresetMultiLoaderComponent* multi = BuildMulti();
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    ShowMulti({"A", "Bass", "Lead"});
    // The reference stays usable for the whole test, as no further build replaces the loader.
    PresetPopupMenu& menu = multi->GetParts()[0].loader->GetPopupMenu();
    // As the database lists them: without the stamps the manager gives the edited preset's parts;
    // a preset listed twice in a row is stepped over.
    menu.mEntries = {{Id("A"), 0}, {Id("A"), 0}, {Id("B"), 0}};

    const juce::MouseEvent click = DeclarativeUI::SmartComponent::SyntheticMouseEvent();
    // A part's buttons are identified by the component passed to the click handler, so no real
    // pointer is needed.
    multi->onSmartComponentClicked(multi->GetParts()[0].previousButton, click);   // first entry: nothing
    EXPECT_EQ(ShownNames(*multi)[0], "A");
    // The entries are A, A, B. From the first A, the second is passed over because it is the same
    // preset, and B is loaded. Without that, the click would seem to do nothing.
    multi->onSmartComponentClicked(multi->GetParts()[0].nextButton, click);
    EXPECT_EQ(ShownNames(*multi)[0], "B");
    // The value comes from B's file, which proves that the step loaded the preset and did not just
    // change the text.
    EXPECT_EQ(Value(0), 0.2f);
    multi->onSmartComponentClicked(multi->GetParts()[0].nextButton, click);   // last entry: nothing
    EXPECT_EQ(ShownNames(*multi)[0], "B");
    // Going back from B at index 2 reaches the A at index 1. The doubled entry does not matter in
    // this direction.
    multi->onSmartComponentClicked(multi->GetParts()[0].previousButton, click);
    EXPECT_EQ(ShownNames(*multi)[0], "A");
    EXPECT_EQ(Value(0), 0.1f);
}

TEST_F(PresetMultiLoaderElement, RenamingAPartRenamesItsGroupInThePresetAndIsUndoable)
{
    PresetMultiLoaderComponent* multi = BuildMulti();
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    ShowMulti({"Pad", "Pad", "Pad"});
    mManager.mUndo.mLabels.clear();
    multi->SetSingleName("Choir", 1);
    for (const auto& child : mManager.GetCurrentPreset().mChildren)
        EXPECT_EQ(child.mName, "Choir");
    // One change is recorded for each child of the group. All three labels say Single 2, because
    // they name the part that was renamed and not the child they alter.
    EXPECT_EQ(mManager.mUndo.mLabels, std::vector<std::string>(3, "Single 2 rename : Pad --> Choir"));
    EXPECT_EQ(ShownNames(*multi), (std::vector<std::string>{"Choir*", "Choir*", "Choir*"}));
    // Renaming changes the child in the current preset and the text shown. The identity of the
    // preset that the part was loaded from stays Pad.
    for (const auto& part : multi->GetParts())
        EXPECT_EQ(part.presetId.mName, "Pad");

    // Runs the last of the three records, the one for child 2, which is why that child is the one
    // checked.
    mManager.mUndo.UndoLast();
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[2].mName, "Pad");
    EXPECT_EQ(mManager.mUndo.mLabels.size(), 3u);   // a replay records nothing
    multi->SetSingleName("Choir", 5);               // out of range: ignored
}

TEST_F(PresetMultiLoaderElement, TheActiveGroupMovesOverEnabledGroups)
{
    Rows rows;
    rows.singleButtons = true;
    PresetMultiLoaderComponent* multi = BuildMulti(rows);
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    struct Case
    {
        const char* what;
        // One toggle per part. With distinct names each part is its own group, so a part's button
        // decides whether its group can become active.
        std::vector<bool> singles;
        int32_t start;
        // +1 and -1 move to the next or previous enabled group, while 0 checks the current one and
        // leaves it only if it is disabled.
        int32_t direction;
        int32_t active;
    };
    for (const Case& c : std::vector<Case>{{"next", {true, true, true}, 0, +1, 1},
                                           {"next wraps", {true, true, true}, 2, +1, 0},
                                           {"previous wraps", {true, true, true}, 0, -1, 2},
                                           {"next skips disabled", {true, false, true}, 0, +1, 2},
                                           {"all others disabled", {true, false, false}, 0, +1, 0},
                                           {"check keeps an enabled group", {true, true, true}, 1, 0, 1},
                                           {"check leaves a disabled group forward", {true, true, false}, 2, 0, 0}})
    {
        SCOPED_TRACE(c.what);
        ShowMulti({"A", "B", "C"});
        // All groups are enabled before the walk to the starting group. Disabled ones are skipped,
        // so in the last case, where group 2 starts disabled, the loop below would never reach it.
        for (int32_t i = 0; i < kParts; ++i)
            multi->GetParts()[size_t(i)].singleButton->SetToggleState(true);
        while (multi->GetActiveGroup() != c.start)
            multi->ChangeActiveGroup(+1);
        // The toggles of the case are set once the starting group is active, which is how a
        // disabled group can be the active one.
        for (int32_t i = 0; i < kParts; ++i)
            multi->GetParts()[size_t(i)].singleButton->SetToggleState(c.singles[size_t(i)]);
        mRecorder.mHeard.clear();
        multi->ChangeActiveGroup(c.direction);
        EXPECT_EQ(multi->GetActiveGroup(), c.active);
        // Three states, one name and one group make five lines, even when the active group stays
        // the same. It is an assertion because the next line reads index 4.
        ASSERT_EQ(mRecorder.mHeard.size(), 5u);   // the states are sent in every case
        EXPECT_EQ(mRecorder.mHeard[4], "group " + std::to_string(c.active + 1));
    }
}

TEST_F(PresetMultiLoaderElement, TheGroupMenuMovesAPartIntoAGroup)
{
    WriteVoicePreset("Pad", 0.8f, 0.6f);
    PresetMultiLoaderComponent* multi = BuildMulti();
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();

    // Three groups: nothing to create.
    ShowMulti({"A", "B", "C"});
    EXPECT_EQ(multi->BuildGroupMenu().items,
              (std::vector<std::pair<int32_t, std::string>>{{1, "G1: A"}, {2, "G2: B"}, {3, "G3: C"}}));
    // There are as many groups as parts, so no new one is offered and the result is 0. Choosing 0
    // changes nothing, the same as closing the menu without a choice.
    EXPECT_EQ(multi->BuildGroupMenu().createResult, 0);
    multi->ChooseGroup(0, 0);
    EXPECT_EQ(Groups(*multi), (std::vector<int32_t>{0, 1, 2}));

    // A new group splits a shared name apart; a later split replaces the group suffix.
    ShowMulti({"Strings", "Strings", "Strings"});
    const auto menu = multi->BuildGroupMenu();
    EXPECT_EQ(menu.items, (std::vector<std::pair<int32_t, std::string>>{{1, "G1: Strings"}}));
    // The entry for a new group returns the next number after the existing ones: with G1 alone,
    // that is 2.
    EXPECT_EQ(menu.createResult, 2);
    mManager.mUndo.mLabels.clear();
    // ChooseGroup takes a part index from 0 but a menu result from 1, so result 2 means group
    // index 1.
    multi->ChooseGroup(1, menu.createResult);
    EXPECT_EQ(Groups(*multi), (std::vector<int32_t>{0, 1, 0}));
    // The suffix carries the group index from 0, hence (1) for what the menu calls G2. It also
    // gives the part a name of its own, so grouping by name keeps it apart.
    EXPECT_EQ(ShownNames(*multi)[1], "Strings (1)");
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[1].mName, "Strings (1)");
    EXPECT_EQ(mManager.mUndo.mLabels, std::vector<std::string>{"Assign Voice 2 to Group : 1 --> 2"});
    // Unlike ChooseGroup, this takes the group index itself. Group 1 already exists with part 1 in
    // it, so part 2 takes over that name.
    multi->AssignGroupId(2, 1);
    EXPECT_EQ(ShownNames(*multi)[2], "Strings (1)");
    // The old suffix is removed before the new one is added: Strings (1) becomes Strings (2), not
    // Strings (1) (2).
    multi->AssignGroupId(1, 2);
    EXPECT_EQ(ShownNames(*multi)[1], "Strings (2)");
    // A part that received another preset since keeps that name whole.
    multi->AssignGroupId(1, 0);
    // Joining group 0 gave the part the plain name Strings, so splitting it off again starts from
    // there.
    multi->AssignGroupId(1, 2);
    EXPECT_EQ(ShownNames(*multi)[1], "Strings (2)");

    // An existing group gives the part its first part's preset and values.
    ShowMulti({"Pad", "Bass", "Lead"});
    // These match the values in Pad's file, so the expected result is the same whether the values
    // come from the file or from the part.
    mManager.mWrapper->mValues[0] = 0.8f;
    mManager.mWrapper->mValues[1] = 0.6f;
    mManager.mUndo.mLabels.clear();
    // Part index 2 goes to menu result 1, which is group index 0. Its level and tone are ids 4 and
    // 5.
    multi->ChooseGroup(2, 1);
    EXPECT_EQ(Groups(*multi), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(ShownNames(*multi)[2], "Pad");
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[2].mName, "Pad");
    EXPECT_EQ(Value(4), 0.8f);
    EXPECT_EQ(Value(5), 0.6f);
    EXPECT_EQ(mManager.mUndo.mLabels, std::vector<std::string>{"Assign Voice 3 to Group : 3 --> 1"});
    mManager.mUndo.UndoLast();
    // The undo gives back the group id the part had before, and not just its name and values.
    EXPECT_EQ(Groups(*multi)[2], 2);

    // Out of range: the part is ignored; the group only after its record.
    mManager.mUndo.mLabels.clear();
    multi->AssignGroupId(4, 0);
    // The change is recorded before the group is checked, so a label for group 10 appears while
    // the part stays in group 0.
    multi->AssignGroupId(0, 9);
    EXPECT_EQ(mManager.mUndo.mLabels, std::vector<std::string>{"Assign Voice 1 to Group : 1 --> 10"});
    EXPECT_EQ(Groups(*multi)[0], 0);

    // A record undone after its view went (an editor closed) does nothing.
    ASSERT_NE(BuildMulti(), nullptr);
    // The record was made by the view just replaced. Its undo function must therefore notice that
    // the component is gone before it touches it.
    mManager.mUndo.UndoLast();
}

TEST_F(PresetMultiLoaderElement, SavingAPartWritesASinglePresetOfItsValues)
{
    PresetMultiLoaderComponent* multi = BuildMulti();
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    mManager.SetPresetRootFolder(mFolder + "/presets");
    ShowMulti({"Pad", "Bass", "Bass"});
    // Values are set directly in the wrapper, so the saved file can match them only if it is
    // written from the current parameters and not copied from a preset.
    mManager.mWrapper->mValues[2] = 0.7f;   // part 2's level and tone
    mManager.mWrapper->mValues[3] = 0.3f;

    auto* popup = dynamic_cast<FakeSavePopup*>(Find("PresetSavePopup"));
    ASSERT_NE(popup, nullptr);
    multi->onSmartComponentClicked(multi->GetParts()[1].saveButton, DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    // The part is remembered between the click and the confirmation, because the listener's
    // callback receives nothing but the chosen id.
    EXPECT_EQ(multi->GetSavePartIndex(), 1);
    EXPECT_EQ(popup->mId.mName, "Bass");
    EXPECT_EQ(popup->mPart, 2);
    EXPECT_EQ(popup->mShown, 1);
    ASSERT_EQ(popup->mListener, multi);

    // No bank: nothing is written, the parts are shown again.
    PresetDataId chosen = Id("Deep Bass");
    chosen.mBank.clear();
    // The text is altered by hand so that the refresh after the rejected save can be seen.
    multi->GetParts()[1].loader->SetText("edited");
    popup->mListener->OnSaveConfirmed(chosen);
    EXPECT_EQ(mManager.mBrowser->mFiles.count("Deep Bass"), 0u);
    EXPECT_EQ(ShownNames(*multi)[1], "Bass");

    chosen.mBank = "Mine";
    // The same listener call now has a bank, so the preset is written, registered with the browser
    // and loaded into the group of the saved part.
    popup->mListener->OnSaveConfirmed(chosen);
    ASSERT_EQ(mManager.mBrowser->mFiles.count("Deep Bass"), 1u);
    PresetData saved;
    ASSERT_TRUE(ReadPresetFile(mManager.mBrowser->mFiles["Deep Bass"], saved, 3));
    EXPECT_EQ(saved.mId.mBank, "Mine");
    EXPECT_EQ(saved.mId.mMode, eMode_Single);
    EXPECT_TRUE(saved.mChildren.empty());
    // The values came from ids 2 and 3 of the second part but are stored under voice 1, the form
    // in which a single preset can be loaded into any part.
    EXPECT_EQ(saved.mValues, (std::map<std::string, float>{{"Voice1_Level", 0.7f}, {"Voice1_Tone", 0.3f}}));
    // The saved preset went into every part of the group.
    EXPECT_EQ(ShownNames(*multi), (std::vector<std::string>{"Pad", "Deep Bass", "Deep Bass"}));
    // The third part shares the group Bass, so it receives the saved level in id 4 although its
    // own button was not used.
    EXPECT_EQ(Value(4), 0.7f);
}

TEST_F(PresetMultiLoaderElement, ResettingAPartAsksAndPutsItBack)
{
    WriteVoicePreset("Init", 0.05f, 0.95f);
    Rows rows;
    // The type word appears in the reset question. The default checked in the rows test is single.
    rows.attributes = R"(single-type="voice")";
    PresetMultiLoaderComponent* multi = BuildMulti(rows);
    ASSERT_NE(multi, nullptr) << mBuilder->GetLastError();
    auto* popup = dynamic_cast<FakeMessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    ShowMulti({"Pad", "Bass", "Lead"});
    mManager.mWrapper->mValues[2] = 0.9f;
    mManager.mWrapper->mValues[3] = 0.9f;

    multi->onSmartComponentClicked(multi->GetParts()[1].resetButton, DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    EXPECT_EQ(popup->mOpened, 1);
    EXPECT_EQ(popup->mType, 6);
    EXPECT_EQ(popup->mTitle, "Reset");
    EXPECT_EQ(popup->mMessage, "Are you sure you want to reset this voice?");
    // The button list is checked first, as the lines below index it. Each entry pairs a caption
    // with the action that a real popup would run on a click.
    ASSERT_EQ(popup->mButtons.size(), 2u);
    EXPECT_EQ(popup->mButtons[0].first, "Reset");
    EXPECT_EQ(popup->mButtons[1].first, "Cancel");

    // Cancel changes nothing.
    mRecorder.mHeard.clear();
    // The action returns true for Cancel as well as for Reset, so the result does not tell whether
    // anything was reset.
    EXPECT_TRUE(popup->mButtons[1].second());
    EXPECT_EQ(Value(2), 0.9f);
    EXPECT_TRUE(mRecorder.mHeard.empty());

    // Reset: the part's parameters take their defaults; the part keeps its preset, shown nameless.
    mManager.mLoadings.clear();
    EXPECT_TRUE(popup->mButtons[0].second());
    // These are the wrapper's defaults for level and tone. A file named Init exists, but this
    // document does not name it as the reset preset, so it is not used.
    EXPECT_EQ(Value(2), 0.5f);
    EXPECT_EQ(Value(3), 0.25f);
    EXPECT_EQ(Value(0), 0.5f);
    // The loading flag is raised before the parameters are written and lowered afterwards, once
    // each for the whole reset.
    EXPECT_EQ(mManager.mLoadings, (std::vector<bool>{true, false}));
    EXPECT_EQ(ShownNames(*multi)[1], "");
    // The blank name is a matter of display: the part still knows which preset it was loaded from.
    EXPECT_EQ(multi->GetParts()[1].presetId.mName, "Bass");
    ASSERT_FALSE(mRecorder.mHeard.empty());
    EXPECT_EQ(mRecorder.mHeard[0], "reset 1");

    // With a reset preset the part loads it.
    Rows named;
    named.attributes = R"(reset-preset-name="Init")";
    multi = BuildMulti(named);
    ASSERT_NE(multi, nullptr);
    // The rebuild replaced the popup too, so it is looked up again. The earlier pointer belongs to
    // the destroyed view.
    popup = dynamic_cast<FakeMessagePopup*>(Find("MessagePopup"));
    ShowMulti({"Pad", "Bass", "Lead"});
    // Opens the question directly for part index 2, without a click on its reset button.
    multi->AskReset(2);
    EXPECT_TRUE(popup->mButtons[0].second());
    EXPECT_EQ(Value(4), 0.05f);
    EXPECT_EQ(Value(5), 0.95f);
    EXPECT_EQ(ShownNames(*multi)[2], "Init");
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[2].mName, "Init");

    // A confirmation answered after the component went does nothing.
    auto resetAction = popup->mButtons[0].second;
    Rows plain;
    plain.resets = false;
    plain.messagePopup = false;
    multi = BuildMulti(plain);
    ASSERT_NE(multi, nullptr);
    // The action was copied out of the popup before the rebuild, as the popup goes with its view.
    // It has to see that its component is gone, and it still returns true.
    EXPECT_TRUE(resetAction());
    // A component built without a message popup cannot ask, so a reset request throws instead of
    // resetting without confirmation.
    EXPECT_THROW(multi->AskReset(0), std::runtime_error);
}

} // namespace
