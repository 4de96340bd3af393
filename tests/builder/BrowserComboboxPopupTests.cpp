// The browser-combobox popup in a window of the private X server: a pack name typed into the
// combobox's text box or the fallback name reaches the selection callback on Ok or the return
// key; Cancel and escape close without it; a click beside the popup does not close it. The preset
// views' combobox is not built here: a small combobox of the test stands for it.
#include "jucecorvanelib/src/dialogs/BrowserComboboxMessagePopup.h"
#include "jucecorvanelib/src/dialogs/IBrowserCombobox.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/ViewTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TestEditor;
using Corvane::Test::UiSession;
using DeclarativeUI::SmartComponent;

namespace
{

// A combobox whose text box is its child named "... Text" (none without one).
class TestCombobox : public SmartComponent, public IBrowserCombobox
{
public:
    using SmartComponent::SmartComponent;
    TextBox* GetTextBox() const override { return mTextBox; }
    void UpdateAfterChildrenLoading() override
    {
        for (const NamedChild& named : GetNamedChildren())
            if (juce::String(named.name).endsWith(" Text"))
                mTextBox = dynamic_cast<TextBox*>(named.child.get());
        // As the preset views' combobox: entering edit mode leaves the focus where it is.
        if (mTextBox != nullptr)
            mTextBox->SetSelectOnEdit(false);
    }

private:
    TextBox* mTextBox = nullptr;
};

SmartComponent* CreateTestElement(const rapidxml::xml_node<char>& inNode, const std::string& inTitle)
{
    return std::string_view(inNode.name(), inNode.name_size()) == "test-combobox" ? new TestCombobox(inTitle) : nullptr;
}

const char* const kBrowserComboboxPopupTestsDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
  <smartcomponent title="Panel" x="20" y="20" w="220" h="60" bg-color="FF3B4252" rounded-corners-size="8"
    text="Cutoff" text-color="FFFFFFFF" text-fontsize="18"/>
  <combobox-popup title="BrowserComboboxMessagePopup" x="80" y="60" w="240" h="130" bg-color="FF23252B"
      border-color="FF6A6F7A" border="1">
    <label title="BrowserComboboxMessagePopup Title" x="10" y="8" w="220" h="22" text="Save into pack"
        text-color="FFFFFFFF" text-fontsize="16"/>
    <label title="BrowserComboboxMessagePopup Message" x="10" y="34" w="220" h="10" text-color="FFD8DEE9"/>
    <test-combobox title="BrowserComboboxMessagePopup Save Pack Selector" x="10" y="50" w="220" h="26"
        bg-color="FF1E1E1E">
      <textbox title="Pack Selector Text" x="0" y="0" w="194" h="26" editable="true" bg-color="FF1E1E1E"
          border="1" border-thickness="1" border-color="FF5A5A5A" focused-border-color="FF88C0D0"/>
      <label title="Pack Selector Arrow" x="196" y="0" w="24" h="26" bg-color="FF4C566A" text="v"
          text-color="FFFFFFFF"/>
    </test-combobox>
    <label title="BrowserComboboxMessagePopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC"
        text-color="FFFFFFFF"/>
    <label title="BrowserComboboxMessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A"
        text-color="FFFFFFFF"/>
  </combobox-popup>
</components></gui>)";

class ComboboxPopup : public Corvane::Test::DisplayTest
{
protected:
    void SetUp() override
    {
        Corvane::Test::UseBuiltContent();
        char pattern[] = "/tmp/builder-combobox-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        mEditor.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    TestEditor& Show(const std::string& inDocument)
    {
        const std::string path = mFolder + "/gui.xml";
        std::ofstream(path) << inDocument;
        mEditor = std::make_unique<TestEditor>(path, nullptr, std::map<uint32_t, Corvane::Test::TestParam>{},
                                               &CreateTestElement);
        mEditor->setTopLeftPosition(30, 30);
        mEditor->addToDesktop(0);
        mEditor->setVisible(true);
        UiSession::RunFor(100ms);
        return *mEditor;
    }
    juce::Point<float> CentreOf(juce::Component& inComponent)
    {
        return mEditor->getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre()).toFloat();
    }
    void Type(const std::string& inText)
    {
        for (const char c : inText)
            Corvane::Test::PressKey(*mEditor, juce::KeyPress(0, juce::ModifierKeys(), juce::juce_wchar(c)));
    }

    std::string mFolder;
    std::unique_ptr<TestEditor> mEditor;
};

TEST_F(ComboboxPopup, TakesATypedOrFallbackNameAndClosesOnOkCancelAndKeys)
{
    TestEditor& editor = Show(kBrowserComboboxPopupTestsDocument);
    auto* popup = dynamic_cast<BrowserComboboxMessagePopup*>(
        editor.mTestBuilder->GetSharedComponent("BrowserComboboxMessagePopup"));
    ASSERT_NE(popup, nullptr) << editor.mTestBuilder->GetLastError();
    TextBox* box = popup->GetTextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(popup->GetButton(1)->GetText(), "Cancel");
    std::vector<std::string> chosen;
    popup->SetSelectionCallback([&](const std::string& inName) { chosen.push_back(inName); });
    popup->SetFallbackName("User");
    popup->SetTitle("Save into pack");
    // Half a second after opening, the text box edits and the popup holds the keys.
    const auto open = [&] {
        popup->Open();
        ASSERT_TRUE(UiSession::RunUntil([&] { return box->IsEditing() && popup->hasKeyboardFocus(false); }, 20000ms));
    };

    // An empty text box: Ok hands over the fallback name.
    open();
    Corvane::Test::MouseClick(editor, CentreOf(*popup->GetButton(0)));
    EXPECT_FALSE(popup->isVisible());

    // A name typed into the box (a slash is refused), confirmed by the return key in the box.
    open();
    Corvane::Test::MouseClick(editor, CentreOf(*box));
    Type("My Pack/");
    EXPECT_EQ(box->GetEntryText(), "My Pack");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "combobox-popup"));
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(popup->isVisible());

    // At most 32 characters; Cancel and escape close without a choice; a click beside the popup
    // leaves it open.
    open();
    Corvane::Test::MouseClick(editor, CentreOf(*box));
    Type(" Drums and Percussion 2026 Extra");
    EXPECT_EQ(box->GetEntryText().size(), 32u);
    Corvane::Test::MouseClick(editor, CentreOf(*popup->GetButton(1)));
    EXPECT_FALSE(popup->isVisible());
    open();
    Corvane::Test::MouseClick(editor, {10.0f, 290.0f});
    EXPECT_TRUE(popup->isVisible());
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(popup->isVisible());

    // The return key on the popup itself; one reported by another component is ignored.
    open();
    popup->onSmartComponentReturnKey(editor.mTestBuilder->GetSharedComponent("Panel"));
    EXPECT_TRUE(popup->isVisible());
    box->SetTextBoxText("");
    Corvane::Test::PressKey(editor, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(chosen, (std::vector<std::string>{"User", "My Pack", "User"}));
}

TEST_F(ComboboxPopup, TheElementNeedsItsCombobox)
{
    const struct
    {
        std::string mFrom, mTo;
        const char* mError;
    } rows[] = {
        {"title=\"BrowserComboboxMessagePopup Save Pack Selector\"", "title=\"Pack Selector\"",
         "Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup"},
        {"<test-combobox", "<smartcomponent", "Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup"},
        {"title=\"BrowserComboboxMessagePopup\"", "title=\"PackPopup\"",
         "Popup title must have the format \"<some optional string> BrowserComboboxMessagePopup\""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mError);
        std::string document = kBrowserComboboxPopupTestsDocument;
        document.replace(document.find(row.mFrom), row.mFrom.size(), row.mTo);
        if (row.mFrom == "<test-combobox")
            document.replace(document.find("</test-combobox>"), 16, "</smartcomponent>");
        TestEditor& editor = Show(document);
        EXPECT_NE(editor.mTestBuilder->GetLastError().find(row.mError), std::string::npos)
            << editor.mTestBuilder->GetLastError();
    }
}

} // namespace
