// The preset browser's "+ New Bank" entry through the view's real text-input and message popups,
// in a window of the private X server: the name typed and confirmed by mouse makes the bank and
// copies the preset into it; a refused name leaves the text popup open and shows the error.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
using Corvane::Test::UiSession;

namespace
{

// The fixture owns the whole chain from preset files to window, and its order matters: the presets
// are written before the controller initializes, and the controller is handed to the manager
// before the editor goes on screen.
class NewBankFlow : public BrowserControllerTest
{
protected:
    // The display session starts once for the suite, ahead of the first fixture object, because
    // the constructor below already puts a window on the desktop.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

    NewBankFlow()
    {
        Corvane::Test::UseBuiltContent();
        // What is returned for Delta is kept because the test passes it to GetBanksSubMenu as the
        // preset to copy.
        delta = WriteOwnPreset(true, "Factory", "Delta");
        WriteOwnPreset(false, "Mine", "Alpha");
        // The manager becomes the owner two lines down. The raw pointer only keeps the concrete
        // type within reach and is valid until the manager lets its controller go in the
        // destructor.
        browser = new CountingController(DatabasePath(), &manager,
                                         std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
        manager.SetPresetBrowserController(std::unique_ptr<IPresetBrowserController>(browser));
        browser->Initialize(true, false, false);
        browser->filterPresetList(true, true);

        const std::string gui = Root() + "/gui.xml";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the editor reads the file.
        std::ofstream(gui) << Corvane::Test::kPopupsDocument;
        editor = std::make_unique<Corvane::Test::TestEditor>(gui);
        editor->setTopLeftPosition(30, 30);
        editor->addToDesktop(0);
        editor->setVisible(true);
        UiSession::RunFor(100ms);
    }
    ~NewBankFlow() override
    {
        // The editor must go first: a member left to itself would be destroyed after this body,
        // and its popups would then outlive the controller that their confirmation works on. After
        // the next line browser points to nothing.
        editor.reset();
        manager.SetPresetBrowserController(nullptr);
    }

    template <class T>
    T& Popup(const std::string& inName)
    {
        // inName must name a shared component of type T, since a pointer cast gives null for
        // anything else and the result is dereferenced at once.
        return *dynamic_cast<T*>(editor->mTestBuilder->GetSharedComponent(inName));
    }
    void Replace(const std::string& inText)
    {
        // Backspace removes the selection or what lies before the caret. Twenty presses are more
        // than the longest text replaced here ("New bank", 8 characters), and those left over find
        // an empty field.
        for (int i = 0; i < 20; ++i)
            Corvane::Test::PressKey(*editor, juce::KeyPress(juce::KeyPress::backspaceKey));
        // Key code 0 with a text character makes each press plain text, so "." or a space is
        // entered as typed and matches no command key.
        for (const char c : inText)
            Corvane::Test::PressKey(*editor, juce::KeyPress(0, juce::ModifierKeys(), juce::juce_wchar(c)));
    }
    void ClickOk(TextInputPopup& inPopup)
    {
        // The button's centre is converted from its own coordinates to the editor's, because the
        // click is sent to the editor as a whole and has to find the button as a real one would.
        juce::Component& ok = *inPopup.GetButton(0);
        Corvane::Test::MouseClick(*editor, editor->getLocalPoint(&ok, ok.getLocalBounds().getCentre()).toFloat());
    }
    std::string Key(const std::string& bank, const std::string& name) const
    {
        return Sql("SELECT pi.key_id FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = '" +
                   bank + "' AND pi.name = '" + name + "'");
    }

    CountingController* browser = nullptr;
    std::unique_ptr<Corvane::Test::TestEditor> editor;
    std::string delta;
};

TEST_F(NewBankFlow, TheTypedNameMakesTheBankAndARefusedOneKeepsThePopupOpen)
{
    auto& input = Popup<TextInputPopup>("TextInputPopup");
    auto& messages = Popup<MessagePopup>("MessagePopup");
    // The record is kept in a named variable because newBank refers to an item inside it, and its
    // action is run later.
    const PresetMenuRecord record = browser->GetBanksSubMenu({delta}, messages, input);
    const PresetMenuItem& newBank = record.subMenus.at("Copy To Bank").items.back();
    ASSERT_EQ(newBank.text, "+ New Bank");

    // A name that stands for another folder is refused with the view's message popup.
    newBank.action();
    // The field starts editing only as messages are handled, and keys sent before that would miss
    // it. The wait ends as soon as editing begins, and 20 seconds is just the limit.
    ASSERT_TRUE(UiSession::RunUntil([&] { return input.GetTextEntry()->IsEditing(); }, 20000ms));
    EXPECT_EQ(input.GetTitle(), "New bank");
    EXPECT_EQ(input.GetTextEntry()->GetEntryText(), "New bank");
    Replace("..");
    ClickOk(input);
    EXPECT_TRUE(input.isVisible());
    EXPECT_TRUE(messages.isVisible());
    EXPECT_EQ(messages.GetTitle(), "Cannot create bank");
    // The message is closed so that the next click reaches the text popup, and so that the later
    // check on it speaks for the second name alone.
    messages.Close();

    // Back in the name field, as the user clicks into it.
    juce::Component& entry = *input.GetTextEntry();
    Corvane::Test::MouseClick(*editor, editor->getLocalPoint(&entry, entry.getLocalBounds().getCentre()).toFloat());
    Replace("Live Set");
    ClickOk(input);
    EXPECT_FALSE(input.isVisible());
    EXPECT_FALSE(messages.isVisible());
    EXPECT_TRUE(std::filesystem::is_directory(Root() + "/" + PresetBrowserController::kOwnInstrumentFolder +
                                              "/User/Live Set"));
    // The folder alone would only prove that the bank was made. This row shows that Delta is also
    // listed in the database under the new bank.
    EXPECT_FALSE(Key("Live Set", "Delta").empty());
}

} // namespace
