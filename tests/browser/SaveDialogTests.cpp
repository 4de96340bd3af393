// The preset save dialog built from a document over an indexed library: what it shows for the
// identity it is opened with, the identity its fields build (trimmed texts, the type of the
// subtype), Ok and Return handing it to the listener, a refusal shown over the open dialog, the
// overwrite question asked with the dialog closed (Cancel brings the entries back, Ok saves), the
// characteristics chosen in its viewers (a new one typed after " + "), and the documents it refuses.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSavePopup.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

// The dialog with the optional artist field when asked; a required part left out when named; the
// extra elements and dialog attributes given.
std::string Document(bool inArtist, const std::string& inLeftOut = {}, const std::string& inExtra = {},
                     const std::string& inAttributes = {})
{
    // Each key is the element's title without the "PresetSavePopup " in front, so a test can name
    // the part to leave out by its short name. The artist editor is not in this table because it
    // is added only on request.
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"Toolbar_Save Title", R"(<label title="PresetSavePopup Toolbar_Save Title" x="10" y="4" w="280" h="20"/>)"},
        {"Save Preset Name Editor",
         R"(<textbox title="PresetSavePopup Save Preset Name Editor" x="10" y="30" w="280" h="22" editable="true"/>)"},
        {"Save Author Name Editor",
         R"(<textbox title="PresetSavePopup Save Author Name Editor" x="10" y="56" w="280" h="22" editable="true"/>)"},
        {"Save Pack Selector", R"(<browsercombobox title="PresetSavePopup Save Pack Selector" x="10" y="82" w="280" h="22" item-type="Packs">
           <textbox title="Pack text" x="0" y="0" w="258" h="22" editable="true"/><button title="Pack button" x="258" y="0" w="22" h="22"/>
         </browsercombobox>)"},
        {"Save Type Selector", R"(<browsercombobox title="PresetSavePopup Save Type Selector" x="10" y="108" w="280" h="22" item-type="Types">
           <textbox title="Type text" x="0" y="0" w="258" h="22" editable="true"/><button title="Type button" x="258" y="0" w="22" h="22"/>
         </browsercombobox>)"},
        {"Save Comment Name Editor",
         R"(<textbox title="PresetSavePopup Save Comment Name Editor" x="10" y="134" w="280" h="40" editable="true"/>)"},
        {"Save Buttons Cancel", R"(<button title="PresetSavePopup Save Buttons Cancel" x="10" y="180" w="80" h="22" text="Cancel"/>)"},
        {"Save Buttons Ok", R"(<button title="PresetSavePopup Save Buttons Ok" x="210" y="180" w="80" h="22" text="Save"/>)"},
    };
    // The dialog starts hidden, so a test that checks visibility has to call ShowPopup first.
    // inAttributes goes unchanged into the opening tag and must therefore be complete XML
    // attributes, such as editable-characteristics="0".
    std::string xml = R"(<rootnode><components x="0" y="0" w="400" h="300">
      <preset-save-popup title="PresetSavePopup" x="50" y="40" w="300" h="210" hide="1" )" + inAttributes + ">";
    // The default empty inLeftOut equals no key, so all parts go in. A misspelled name does the
    // same, and a test expecting a refusal would then get a complete document.
    for (const auto& [name, element] : parts)
        if (name != inLeftOut)
            xml += element;
    if (inArtist)
        xml += R"(<textbox title="PresetSavePopup Save Artist Name Editor" x="10" y="0" w="100" h="20" editable="true"/>)";
    // The extra elements become children of the dialog, while the message popup below is its
    // sibling. That keeps the popup able to show while the dialog is hidden.
    xml += inExtra;
    return xml + "</preset-save-popup>" + std::string(kMessagePopupElement) + "</components></rootnode>";
}

// Keeps every identity handed over instead of only the last, so a test can tell no save, one save
// and a repeated save apart.
class RecordingListener : public SavePopupListener
{
public:
    void OnSaveConfirmed(const PresetDataId& inId) override { mSaved.push_back(inId); }
    // Counts calls rather than setting a flag. The tests expect one call after a successful Ok
    // too, so this count alone does not mean that the user gave up.
    void OnSaveCancelled() override { ++mClosed; }
    std::vector<PresetDataId> mSaved;
    int mClosed = 0;
};

class SaveDialog : public BrowserLibrary, public BuilderTest
{
protected:
    // The library is indexed and the manager set before Build, so the dialog is built over a
    // filled library. The ASSERT macros here return only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; without that a test would run on with null pointers.
    void BuildDialog(bool inArtist = false, const std::string& inExtra = {}, const std::string& inAttributes = {})
    {
        UseBuiltContent();
        // The two banks differ on purpose: "Mine" can be saved into and holds "Night Pad", the
        // name that triggers the overwrite question, while "Core" is a bank the dialog replaces
        // with "User".
        Index({{"Core", "Amber Pad", "Pad", "Mara"}, {"Mine", "Night Pad", "Pad", "Me", "Atmosphere", true}});
        mManager.SetPresetRootFolder(BrowserLibrary::mFolder.Path().string());
        mPresetManager = &mManager;
        ASSERT_TRUE(Build(Document(inArtist, {}, inExtra, inAttributes))) << Error();
        // The cast gives null both when nothing has the title and when the component found is of
        // another class, so the null checks below cover both cases.
        mDialog = dynamic_cast<PresetSavePopup*>(Find("PresetSavePopup"));
        mPopup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
        ASSERT_NE(mDialog, nullptr);
        ASSERT_NE(mPopup, nullptr);
    }
    // The type, the mode, the factory flag and the characteristics stay at their defaults; a test
    // that depends on one of them sets it afterwards. An empty inSubtype is what the dialog shows
    // as "Default".
    static PresetDataId Identity(const std::string& inName, const std::string& inBank, const std::string& inSubtype = {})
    {
        PresetDataId id;
        id.mName = inName;
        id.mBank = inBank;
        id.mSoundDesigner = "Mara";
        id.mSubtype = inSubtype;
        id.mComment = "warm";
        id.mInstrument = int32_t(PresetBrowserController::kOwnInstrumentId);
        return id;
    }
    // Inserting at the caret runs the editor's input filter as real typing does, whereas JUCE's
    // setText bypasses it. The old text is cleared first because the insertion would otherwise add
    // to it and use up part of the allowed length.
    void Type(TextBox& ioBox, const std::string& inText)
    {
        ioBox.GetEditor().setText("");
        ioBox.GetEditor().insertTextAtCaret(juce::String::fromUTF8(inText.c_str()));
    }
    // Both point into the built component tree and are not deleted here. They stay null until
    // BuildDialog has run.
    PresetSavePopup* mDialog = nullptr;
    MessagePopup* mPopup = nullptr;
    RecordingListener mListener;
};

TEST_F(SaveDialog, OpensWithTheIdentitysFieldsTheBankItMaySaveIntoAndItsTitle)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog());
    struct Case
    {
        PresetDataId id;
        int32_t part;
        std::string bank, type, title;
    };
    // With this instrument and mode the title names the instrument, even though the part is 0 as
    // in the plain "Save As" cases.
    PresetDataId multi = Identity("Duo", "Mine");
    multi.mInstrument = 60;
    multi.mMode = 1;
    // Part 0 adds no part to the title. Other parts count from 1 while GetPartLabel counts from 0,
    // so part 2 expects the caption of label 1.
    const Case cases[] = {
        {Identity("Night Pad", "Mine", "Atmosphere"), 0, "Mine", "Atmosphere", "Save As"},
        // Not a user bank of the library, or the factory's: saved into "User".
        {Identity("Amber Pad", "Core"), 0, "User", "Default", "Save As"},
        {Identity("Amber Pad", "Factory"), 0, "User", "Default", "Save As"},
        {Identity("Solo", "Elsewhere"), 2, "User", "Default", "Save As (" + GetPartLabel(1, kOwnInstrumentId).caption + ")"},
        {multi, 0, "Mine", "Default", "Save As " + GetInstrumentName(InstrumentId(60), false) + " Preset"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id.mName + " in " + c.id.mBank);
        // One dialog is opened again for each case without being closed, so every field has to be
        // replaced. Text left from the case before would show up as a mismatch.
        mDialog->OpenForSave(c.id, &mListener, c.part);
        EXPECT_EQ(mDialog->GetNameEditor()->GetEntryText(), c.id.mName);
        EXPECT_EQ(mDialog->GetAuthorEditor()->GetEntryText(), "Mara");
        EXPECT_EQ(mDialog->GetCommentEditor()->GetEntryText(), "warm");
        EXPECT_EQ(mDialog->GetBankSelector()->GetEntryText(), c.bank);
        EXPECT_EQ(mDialog->GetTypeSelector()->GetEntryText(), c.type);
        EXPECT_EQ(mDialog->GetTitleComponent()->GetText(), c.title);
    }
}

TEST_F(SaveDialog, TheFieldsRefuseCharactersAndLengthsOutsideTheirRules)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog(true));
    // The name limit depends on the instrument: 13 characters for instrument 66, and 32 for the
    // one Identity sets. The other limits are expected to be the same for both.
    PresetDataId shortNames = Identity("", "Mine");
    shortNames.mInstrument = 66;
    struct Case
    {
        TextBox* box;
        std::string typed, kept;
    };
    for (const PresetDataId& id : {Identity("", "Mine"), shortNames})
    {
        mDialog->OpenForSave(id, &mListener, 0);
        // Forty characters exceed every limit tested, so the length kept is the limit itself: 21
        // for author and artist, 24 for the bank and 20 for the type.
        const std::string long40(40, 'a');
        // The table is rebuilt for each identity because the expected name length depends on it.
        // "a/b:c" loses its slash and colon in the name but keeps them in the comment, which is
        // not part of a file name.
        const Case cases[] = {
            {mDialog->GetNameEditor(), long40, std::string(id.mInstrument == 66 ? 13 : 32, 'a')},
            {mDialog->GetNameEditor(), "a/b:c", "abc"},
            {mDialog->GetCommentEditor(), "a/b:c", "a/b:c"},
            {mDialog->GetAuthorEditor(), long40, std::string(21, 'a')},
            {mDialog->GetArtistEditor(), long40, std::string(21, 'a')},
            {mDialog->GetBankSelector()->GetTextBox(), long40 + "/", std::string(24, 'a')},
            {mDialog->GetTypeSelector()->GetTextBox(), long40 + "#", std::string(20, 'a')},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.box->GetTitle() + " " + std::to_string(id.mInstrument));
            Type(*c.box, c.typed);
            EXPECT_EQ(c.box->GetEditor().getText().toStdString(), c.kept);
        }
    }
}

TEST_F(SaveDialog, OkHandsTheTrimmedEntriesWithTheTypeOfTheSubtypeToTheListenerAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog(true));
    struct Case
    {
        std::string subtype, type;
    };
    // A subtype of the built-in table gives its type; "Default" is in none of them.
    const Case cases[] = {{"Atmosphere", "Pad"}, {"Default", "Custom"}, {"Hard Bass", "Bass"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subtype);
        // Clears the entries and the count of the previous case, so the checks for exactly one
        // save and one closing hold in each round. The object stays at the same address, so a
        // pointer the dialog still holds remains valid.
        mListener = {};
        PresetDataId factory = Identity("Amber Pad", "Core");
        // The preset opened is a factory one, but the manager is not in sound design mode, so the
        // identity handed over must have lost the flag.
        factory.mIsFactory = true;
        mDialog->OpenForSave(factory, &mListener, 0);
        mDialog->ShowPopup();
        Type(*mDialog->GetNameEditor(), "  Fresh Pad ");
        Type(*mDialog->GetAuthorEditor(), " Ivo");
        Type(*mDialog->GetArtistEditor(), "Band ");
        Type(*mDialog->GetCommentEditor(), " soft ");
        mDialog->GetBankSelector()->SetText(" Sketches ");
        mDialog->GetTypeSelector()->SetText(c.subtype);
        mDialog->OnOkClicked();
        ASSERT_EQ(mListener.mSaved.size(), 1u);
        const PresetDataId& saved = mListener.mSaved[0];
        EXPECT_EQ(saved.mName, "Fresh Pad");
        EXPECT_EQ(saved.mSoundDesigner, "Ivo");
        EXPECT_EQ(saved.mArtist, "Band");
        EXPECT_EQ(saved.mBank, "Sketches");
        // The comment is free text and keeps its outer blanks, unlike the name, author, artist and
        // bank.
        EXPECT_EQ(saved.mComment, " soft ");
        EXPECT_EQ(saved.mSubtype, c.subtype);
        EXPECT_EQ(saved.mType, c.type);
        // A user copy of a factory preset remembers where it came from.
        EXPECT_FALSE(saved.mIsFactory);
        EXPECT_EQ(saved.mOriginalPresetName, "Amber Pad");
        EXPECT_FALSE(mDialog->isVisible());
        // Closing after Ok also reaches OnSaveCancelled, once for each save.
        EXPECT_EQ(mListener.mClosed, 1);
    }

    // Return in the name field saves too; a subtype of the user's own keeps the preset's type.
    mListener = {};
    PresetDataId own = Identity("Night Pad", "Mine", "Glassy");
    // Identity leaves the type unset, so the "Lead" expected below can only have come from the
    // preset the dialog was opened with.
    own.mType = "Lead";
    mDialog->OpenForSave(own, &mListener, 0);
    mDialog->ShowPopup();
    // "Night Pad" already exists in "Mine". Keeping that name would bring up the overwrite
    // question, and nothing would have reached the listener yet.
    Type(*mDialog->GetNameEditor(), "Night Pad 2");
    mDialog->onSmartComponentReturnKey(mDialog->GetNameEditor());
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    EXPECT_EQ(mListener.mSaved[0].mType, "Lead");
    EXPECT_EQ(mListener.mSaved[0].mSubtype, "Glassy");
}

TEST_F(SaveDialog, ARefusalShowsOverTheOpenDialogAndAnOverwriteIsAskedWithTheDialogClosed)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog());
    mDialog->OpenForSave(Identity("Night Pad", "Mine", "Atmosphere"), &mListener, 0);
    mDialog->ShowPopup();
    Type(*mDialog->GetNameEditor(), "");
    mDialog->OnOkClicked();
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(mPopup->GetTitle(), "Missing information");
    EXPECT_TRUE(mDialog->isVisible());
    EXPECT_TRUE(mListener.mSaved.empty());
    // Closed by hand so that the next IsOpen check proves a new question and not this refusal
    // still standing.
    mPopup->Close();

    // The name of a preset of the bank: asked, the dialog closed; Cancel reopens it as it was.
    Type(*mDialog->GetNameEditor(), "Night Pad");
    // The changed comment marks the user's entries: it differs from the "warm" the dialog was
    // opened with, so finding it after Cancel shows that the fields were not filled again from the
    // preset.
    Type(*mDialog->GetCommentEditor(), "changed");
    mDialog->OnOkClicked();
    EXPECT_FALSE(mDialog->isVisible());
    ASSERT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(mPopup->GetMessageComponent()->GetText(),
              "The preset you chose already exists. Are you sure you want to overwrite it ? This operation cannot be "
              "reverted.");
    EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(mPopup->GetButton(1)->GetText(), "Cancel");
    mPopup->OnButtonClicked(mPopup->GetButton(1));
    EXPECT_FALSE(mPopup->IsOpen());
    EXPECT_TRUE(mDialog->isVisible());
    EXPECT_EQ(mDialog->GetCommentEditor()->GetEntryText(), "changed");
    EXPECT_TRUE(mListener.mSaved.empty());

    // Asked again, Ok saves what the fields hold without showing the dialog.
    mDialog->OnOkClicked();
    // Button 0 is Ok. The save goes on from the hidden dialog, so its fields must still hold the
    // entries at this point.
    mPopup->OnButtonClicked(mPopup->GetButton(0));
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    EXPECT_EQ(mListener.mSaved[0].mComment, "changed");
    EXPECT_FALSE(mDialog->isVisible());
}

// A listener whose save fails says why in the view's message popup, as the toolbar does.
class FailingListener : public RecordingListener
{
public:
    // Only a reference is kept, so the popup has to outlive the listener.
    explicit FailingListener(MessagePopup& ioPopup) : mPopup(ioPopup) {}
    void OnSaveConfirmed(const PresetDataId& inId) override
    {
        // Recorded before the failure is shown, so the test can check that the save was really
        // tried, and only once.
        RecordingListener::OnSaveConfirmed(inId);
        mPopup.SetType(PopupFrame::kError);
        mPopup.SetTitle("Preset not saved");
        mPopup.SetMessage("The disk is full.");
        mPopup.Open();
    }
    MessagePopup& mPopup;
};

// The question and the failure use the same popup. If the question were closed after the listener
// had run, it would take the new message down with it, so the closing has to come first.
TEST_F(SaveDialog, AnOverwriteWhoseSaveFailsLeavesTheReasonShown)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog());
    FailingListener failing(*mPopup);
    mDialog->OpenForSave(Identity("Night Pad", "Mine", "Atmosphere"), &failing, 0);
    mDialog->ShowPopup();
    // Nothing was typed, so the name is still that of the indexed "Night Pad" and Ok leads to the
    // overwrite question.
    mDialog->OnOkClicked();
    ASSERT_TRUE(mPopup->IsOpen());
    mPopup->OnButtonClicked(mPopup->GetButton(0));
    ASSERT_EQ(failing.mSaved.size(), 1u);
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(mPopup->GetTitle(), "Preset not saved");
    EXPECT_EQ(mPopup->GetMessageComponent()->GetText(), "The disk is full.");
}

// Viewers of two of the three categories (a text box under the third's name is none).
const std::string kViewers = R"(
  <smartfilledcomponent title="PresetSavePopup Save Viewer Characteristics Styles" x="0" y="180" w="150" h="24" item-h="20"/>
  <smartfilledcomponent title="PresetSavePopup Save Viewer Characteristics Characteristics" x="150" y="180" w="150" h="24" item-h="20"/>
  <textbox title="PresetSavePopup Save Viewer Characteristics Genres" x="0" y="0" w="10" h="10"/>)";

TEST_F(SaveDialog, TheViewersOfferTheCatalogueWithThePresetsCharacteristicsChosenAndSaveWhatTheUserChose)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog(false, kViewers));
    SmartFilledComponent* styles = mDialog->GetCharacteristicViewer("Styles");
    SmartFilledComponent* characteristics = mDialog->GetCharacteristicViewer("Characteristics");
    ASSERT_NE(styles, nullptr);
    ASSERT_NE(characteristics, nullptr);
    EXPECT_EQ(mDialog->GetCharacteristicViewer("Genres"), nullptr);

    PresetDataId id = Identity("Night Pad", "Mine", "Atmosphere");
    id.mCharacteristics = {{"Styles", {"Warm"}}, {"Characteristics", {"Analog"}}, {"Genres", {"Ambient"}}};
    mDialog->OpenForSave(id, &mListener, 0);
    mDialog->ShowPopup();
    const auto catalogue = mDialog->GetCharacteristicsCatalogue();
    // A copy, so adding the " + " entry leaves the catalogue itself alone. That entry is expected
    // last, after all the names.
    std::vector<std::string> offered = catalogue.at("Styles");
    offered.push_back(" + ");
    EXPECT_EQ(styles->GetShownItems(), offered);
    EXPECT_EQ(styles->GetSelectedItems(), std::vector<std::string>{"Warm"});
    EXPECT_EQ(characteristics->GetSelectedItems(), std::vector<std::string>{"Analog"});

    // A press turns a characteristic on or off; " + " opens a field whose name is added, chosen.
    const auto press = [](SmartFilledComponent& ioViewer, const std::string& inName) {
        // The index is worked out from the list as shown before the click, since a click can
        // change the list. A name that is not shown gives false instead of a click at a wrong
        // position, and the ASSERT_TRUE around each call reports it.
        const auto& shown = ioViewer.GetShownItems();
        const auto found = std::find(shown.begin(), shown.end(), inName);
        return found != shown.end() && ioViewer.ClickItem(int(found - shown.begin()));
    };
    // "Warm" was chosen on opening, so this press turns it off, and the next turns "Dark" on. That
    // leaves only "Dark" to be saved under Styles.
    ASSERT_TRUE(press(*styles, "Warm"));
    ASSERT_TRUE(press(*styles, "Dark"));
    ASSERT_TRUE(press(*characteristics, "Reverb"));
    ASSERT_TRUE(press(*characteristics, " + "));
    juce::TextEditor* field = characteristics->GetNewItemEditor();
    ASSERT_NE(field, nullptr);
    field->insertTextAtCaret("  Glassy ");
    // Calling an empty std::function throws, so the handler is checked before it is called.
    ASSERT_TRUE(field->onReturnKey);
    // Return takes the new-item editor away, so field must not be used after this call. The loop
    // below fetches the editor anew for each name for the same reason.
    field->onReturnKey();
    EXPECT_EQ(characteristics->GetNewItemEditor(), nullptr);
    // A known name or an empty one adds nothing.
    for (const char* typed : {"Analog", "   "})
    {
        ASSERT_TRUE(press(*characteristics, " + "));
        characteristics->GetNewItemEditor()->insertTextAtCaret(typed);
        characteristics->GetNewItemEditor()->onReturnKey();
    }
    const auto& shown = characteristics->GetShownItems();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Glassy"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Analog"), 1);
    EXPECT_EQ(shown.back(), " + ");

    // A name not yet in the bank, so Ok saves at once without the overwrite question.
    Type(*mDialog->GetNameEditor(), "Night Pad 3");
    mDialog->OnOkClicked();
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    const auto& saved = mListener.mSaved[0].mCharacteristics;
    EXPECT_EQ(saved.at("Styles"), std::vector<std::string>{"Dark"});
    // In the viewer's order: the catalogue's, the typed name before " + ".
    EXPECT_EQ(saved.at("Characteristics"), (std::vector<std::string>{"Analog", "Reverb", "Glassy"}));
    // A category the dialog does not show keeps the preset's.
    EXPECT_EQ(saved.at("Genres"), std::vector<std::string>{"Ambient"});

    // Opened again for a preset without characteristics: nothing chosen, the typed name gone.
    mDialog->OpenForSave(Identity("Amber Pad", "Core"), &mListener, 0);
    EXPECT_TRUE(styles->GetSelectedItems().empty());
    EXPECT_TRUE(characteristics->GetSelectedItems().empty());
    // The listener only records and writes nothing to the library, so "Glassy" existed only in the
    // viewer and reopening has to drop it.
    EXPECT_EQ(std::count(characteristics->GetShownItems().begin(), characteristics->GetShownItems().end(), "Glassy"), 0);
}

TEST_F(SaveDialog, WithoutEditableCharacteristicsTheViewersOfferNoNewName)
{
    ASSERT_NO_FATAL_FAILURE(BuildDialog(false, kViewers, R"(editable-characteristics="0")"));
    mDialog->OpenForSave(Identity("Night Pad", "Mine", "Atmosphere"), &mListener, 0);
    const auto& shown = mDialog->GetCharacteristicViewer("Styles")->GetShownItems();
    // An empty list would also hold no " + ", so the list is first shown to have entries.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), " + "), 0);
}

TEST_F(SaveDialog, ADocumentWithoutARequiredPartIsRefusedAndTheArtistIsOptional)
{
    // These steps are repeated here because BuildDialog asserts that the build succeeds, while
    // this test needs it to fail.
    UseBuiltContent();
    Index({{"Mine", "Night Pad", "Pad", "Me", "", true}});
    mPresetManager = &mManager;
    // Each name has to match a key of the table in Document exactly, or nothing is left out and
    // the build succeeds.
    for (const char* part : {"Toolbar_Save Title", "Save Preset Name Editor", "Save Type Selector", "Save Buttons Ok"})
    {
        SCOPED_TRACE(part);
        EXPECT_FALSE(Build(Document(false, part)));
        EXPECT_NE(Error().find("Missing mandatory components in PresetSavePopup"), std::string::npos) << Error();
    }
    // Built last in the same fixture, this also shows that the refused documents before it do not
    // keep a complete one from being built.
    EXPECT_TRUE(Build(Document(false))) << Error();
}

} // namespace
} // namespace Corvane::Test
