// The popups a view finds by name and opens with one call, and the reimport of a missing sample.
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/dialogs/SampleReimport.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
namespace fs = std::filesystem;

namespace
{

// Builds small GUI documents and checks the popups in them, then copies files on disk through
// ReimportSampleFile. Both fixtures rest on BuilderTest: Build turns XML into components, Find and
// the builder's shared object reach them, Error tells why a build was refused, and Write puts
// files under mFolder. In the popup tests a document must be built before anything is looked up,
// and a new build calls for a new lookup. The reimport test is one sequence on one folder, where
// the first copy is the input of the next step.
class PopupsHelperTest : public Corvane::Test::BuilderTest
{
protected:
    // The popups' icons use the fonts the build makes.
    PopupsHelperTest() { Corvane::Test::UseBuiltContent(); }
};

TEST_F(PopupsHelperTest, PopupsAreFoundByNameAndClass)
{
    ASSERT_TRUE(Build(Corvane::Test::kPopupsDocument)) << mBuilder->GetLastError();
    PopupsHelper helper;
    helper.FindPopups(mBuilder->GetShared());
    // The message and progress popups are dereferenced below, so a null must end the test here;
    // the text input popup is only compared, so its check may fail and let the rest run.
    ASSERT_NE(helper.GetMessagePopup(), nullptr);
    EXPECT_NE(helper.GetTextInputPopup(), nullptr);
    ASSERT_NE(helper.GetProgressBarPopup(), nullptr);
    // The progress popup starts with its one button, Cancel, and is not cancelled.
    EXPECT_EQ(helper.GetProgressBarPopup()->GetButton(0)->GetText(), "Cancel");
    EXPECT_FALSE(helper.GetProgressBarPopup()->IsCancelled());

    MessagePopup& popup = *helper.GetMessagePopup();
    // The empty text hides the message component, and the last argument, true, hides both buttons.
    helper.OpenMessagePopup("Loading", "", true);
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.GetTitle(), "Loading");
    EXPECT_FALSE(popup.GetMessageComponent()->isVisible());
    for (int i : {0, 1})
        EXPECT_FALSE(popup.GetButton(i)->isVisible()) << i;
    // Buttons 0 and 1 exist, so index 2 is one past the end and gives null.
    EXPECT_EQ(popup.GetButton(2), nullptr);
    popup.Close();
    // The same popup opens again with a text and its button: what the first call hid must be shown
    // again, or a popup once used for loading could no longer be answered.
    helper.OpenMessagePopup("Saved", "Your preset is saved.", false);
    EXPECT_EQ(popup.GetButton(0)->GetText(), "Ok");
    EXPECT_TRUE(popup.GetButton(0)->isVisible());
    EXPECT_TRUE(popup.GetMessageComponent()->isVisible());

    // A component of that name that is no message popup is not taken.
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><label title="MessagePopup" x="0" y="0" w="1" h="1"/>
        </components></gui>)"));
    // The helper still has the result of the first search. Searching again must replace the
    // pointer with null when the name belongs to another class, not leave the old one.
    helper.FindPopups(mBuilder->GetShared());
    EXPECT_EQ(helper.GetMessagePopup(), nullptr);
    // With no popup found, opening one must be harmless: the test passes this line if the call
    // returns.
    helper.OpenMessagePopup("Nothing", "", false);
}

TEST_F(PopupsHelperTest, AMessagePopupEmptiesAndHidesItsDetailsWithEachType)
{
    // The title and message labels are shared by both documents, so the element named as the
    // details box is the only difference between them.
    const std::string parts = R"(<label title="Info MessagePopup Title" x="0" y="0" w="100" h="20"/>
        <label title="Info MessagePopup Message" x="0" y="20" w="100" h="20"/>)";
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><message-popup title="Info MessagePopup" x="0" y="0" w="100" h="80">)" +
                      parts + R"(<textbox title="Info MessagePopup_Message_Details" x="0" y="40" w="100" h="40"/>
        </message-popup></components></gui>)"))
        << mBuilder->GetLastError();
    // The cast to a reference throws if the class is wrong, which fails the test before the popup
    // is used.
    auto& popup = dynamic_cast<MessagePopup&>(*Find("Info MessagePopup"));
    TextBox* details = popup.GetDetailsBox();
    ASSERT_EQ(details, Find("Info MessagePopup_Message_Details"));
    EXPECT_FALSE(details->isVisible());
    // The box is filled and shown by hand first; otherwise the two checks after SetType would hold
    // even if it did nothing.
    details->SetTextBoxText("line 12: unknown tag");
    details->setVisible(true);
    popup.SetType(PopupFrame::kError);
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(details->GetEntryText(), "");

    // A label of that name is no details box.
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><message-popup title="Info MessagePopup" x="0" y="0" w="100" h="80">)" +
                      parts + R"(<label title="Info MessagePopup_Message_Details" x="0" y="40" w="100" h="40"/>
        </message-popup></components></gui>)"))
        << mBuilder->GetLastError();
    EXPECT_EQ(dynamic_cast<MessagePopup&>(*Find("Info MessagePopup")).GetDetailsBox(), nullptr);
}

TEST_F(PopupsHelperTest, PopupsNeedTheirNameAndParts)
{
    // A row holds a popup's XML and the exact error its build must give. The last popup has
    // neither a valid name nor any parts, yet the name is what is reported, so the name is checked
    // before the parts.
    const struct
    {
        const char* popup;
        const char* error;
    } cases[] = {
        {R"(<message-popup title="Preset Popup" x="0" y="0" w="100" h="50"><label title="Preset Popup Title" x="0" y="0" w="1" h="1"/></message-popup>)",
         "Popup title must have the format \"<some optional string> MessagePopup\""},
        {R"(<message-popup title="Preset MessagePopup" x="0" y="0" w="100" h="50"><label title="Preset MessagePopup Title" x="0" y="0" w="1" h="1"/></message-popup>)",
         "Missing mandatory component in IMessagePopup"},
        {R"(<text-input-popup title="TextInputPopup" x="0" y="0" w="100" h="50"><label title="TextInputPopup Title" x="0" y="0" w="1" h="1"/>
            <label title="TextInputPopup Message" x="0" y="0" w="1" h="1"/><label title="TextInputPopup Text Entry" x="0" y="0" w="1" h="1"/></text-input-popup>)",
         "Missing mandatory TextBox in TextInputPopup"},
        // The progress bar is the status bar named after the popup and " ProgressBar".
        {R"(<progressbar-popup title="ProgressBarPopup" x="0" y="0" w="100" h="50"><label title="ProgressBarPopup Title" x="0" y="0" w="1" h="1"/>
            <label title="ProgressBarPopup Message" x="0" y="0" w="1" h="1"/><progressbar title="ProgressBarPopup Bar" x="0" y="0" w="1" h="1"/></progressbar-popup>)",
         "Missing mandatory ProgressBar in ProgressBarPopup"},
        {R"(<progressbar-popup title="ProgressBarPopup" x="0" y="0" w="100" h="50"><label title="ProgressBarPopup Title" x="0" y="0" w="1" h="1"/>
            <label title="ProgressBarPopup Message" x="0" y="0" w="1" h="1"/><label title="ProgressBarPopup ProgressBar" x="0" y="0" w="1" h="1"/></progressbar-popup>)",
         "Missing mandatory ProgressBar in ProgressBarPopup"},
        {R"(<progressbar-popup title="Import Popup" x="0" y="0" w="100" h="50"/>)",
         "Popup title must have the format \"<some optional string> ProgressBarPopup\""},
    };
    for (const auto& c : cases)
    {
        // The popup is wrapped in the same outer document in each round, so a refusal comes from
        // the popup itself.
        EXPECT_FALSE(Build(std::string(R"(<gui><components x="0" y="0" w="PW" h="PH">)") + c.popup + "</components></gui>"));
        EXPECT_EQ(Error(), c.error) << c.popup;
    }
}

class SampleReimport : public Corvane::Test::BuilderTest
{
protected:
    std::string File(const std::string& inRelative, const std::string& inText)
    {
        return Write(inRelative, inText);
    }
    // A file that cannot be opened reads as an empty string, so comparing with the expected text
    // also fails when the file is missing.
    static std::string Read(const std::string& inPath)
    {
        std::ifstream file(inPath);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
};

TEST_F(SampleReimport, TheChosenFileIsCopiedIntoTheExpectedFolderOnly)
{
    const std::string samples = mFolder + "/Samples";
    const std::string chosen = File("Downloads/kick.wav", "new kick");
    // The expected folder is made; the chosen file stays.
    const std::string copied = ReimportSampleFile(chosen, samples + "/Drums/kick.wav", {samples});
    EXPECT_EQ(copied, samples + "/Drums/kick.wav");
    EXPECT_EQ(Read(copied), "new kick");
    EXPECT_EQ(Read(chosen), "new kick");
    // The copy goes through a neighbour named with ".part", which must be gone once the copy has
    // succeeded.
    EXPECT_FALSE(fs::exists(copied + ".part"));

    // The destination already is the chosen file: nothing is removed.
    EXPECT_EQ(ReimportSampleFile(copied, copied, {samples}), copied);
    EXPECT_EQ(Read(copied), "new kick");

    // Outside the sample folders nothing is written and the chosen file is used where it is.
    EXPECT_EQ(ReimportSampleFile(chosen, samples + "/../Elsewhere/kick.wav", {samples}), chosen);
    // The destination begins with the text of the sample folder, but its ".." leads to Elsewhere
    // beside it. Comparing the bare prefix would accept it, so the path has to be resolved before
    // it is judged.
    EXPECT_FALSE(fs::exists(mFolder + "/Elsewhere"));

    // A copy that cannot be made keeps what was at the destination.
    File("Samples/Keys/pad.wav", "old pad");
    // A directory takes the name the temporary copy needs, which makes the copy fail before the
    // destination is touched.
    fs::create_directory(samples + "/Keys/pad.wav.part");
    // A file inside keeps the directory from being empty, so a plain remove cannot clear it out of
    // the way.
    std::ofstream(samples + "/Keys/pad.wav.part/blocker") << "x";
    const std::string pad = File("Downloads/pad.wav", "new pad");
    // On failure the chosen path comes back, so the caller still gets a file that exists, with the
    // new sound in it.
    EXPECT_EQ(ReimportSampleFile(pad, samples + "/Keys/pad.wav", {samples}), pad);
    EXPECT_EQ(Read(samples + "/Keys/pad.wav"), "old pad");
}

} // namespace
