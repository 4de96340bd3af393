// The preset views' editable combobox built from documents over an indexed library: the banks and
// the types menus as the database fills them, what choosing an entry does (the text, the type of
// a subtype, a new subtype typed after " + New"), the refusals of a document, the narrowing of an
// ellipsizing text box, and on the private X server the menu opened by a press on the button and
// an entry chosen with the X server's pointer.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

// A combobox of each form with its text box and button.
const char* const kDocument = R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
  <browsercombobox title="Bank" x="20" y="20" w="200" h="26" item-type="Packs" bg-color="FF1E222A">
    <textbox title="Bank text" x="0" y="0" w="174" h="26" editable="true" bg-color="FF1E222A" text-color="FFE6E9EF" text-fontsize="13"/>
    <button title="Bank button" x="174" y="0" w="26" h="26" text="v" bg-color="FF323845" text-color="FFE6E9EF"/>
  </browsercombobox>
  <browsercombobox title="Type" x="20" y="60" w="200" h="26" item-type="Types" bg-color="FF1E222A">
    <textbox title="Type text" x="0" y="0" w="174" h="26" editable="true" bg-color="FF1E222A" text-color="FFE6E9EF" text-fontsize="13"/>
    <button title="Type button" x="174" y="0" w="26" h="26" text="v" bg-color="FF323845" text-color="FFE6E9EF"/>
  </browsercombobox>
</components></rootnode>)";

// Records the ends of edit its components report.
class EditRecorder : public DeclarativeUI::ISmartComponentListener
{
public:
    void onSmartComponentTextEdited(DeclarativeUI::SmartComponent* inComponent, bool inAccepted) override
    {
        mEdits.push_back(inComponent->GetTitle() + (inAccepted ? " accepted" : " cancelled"));
    }
    std::vector<std::string> mEdits;
};

struct MenuEntry
{
    int id;
    std::string text;
    bool ticked;
};

// The entries of a menu (one level), and the entries of each submenu under its title.
std::vector<MenuEntry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        entries.push_back({it.getItem().itemID, it.getItem().text.toStdString(), it.getItem().isTicked});
    return entries;
}

std::map<std::string, std::vector<MenuEntry>> Submenus(const juce::PopupMenu& inMenu)
{
    std::map<std::string, std::vector<MenuEntry>> submenus;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        if (it.getItem().subMenu != nullptr)
            submenus[it.getItem().text.toStdString()] = Entries(*it.getItem().subMenu);
    return submenus;
}

// The tests of this file share a process with one private X server, started before the toolkit.
class BrowserComboboxTest : public BrowserLibrary, public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    void BuildCombos(const std::string& inDocument = kDocument)
    {
        UseBuiltContent();
        Index({{"Core", "Amber Pad", "Pad", "Mara", "Evolving Pad"},
               {"Core", "Deep Bass", "Bass", "Ivo", "Wobble"},
               {"Mine", "Night Pad", "Pad", "Me", "", true},
               {"Sketches", "Odd Lead", "Lead", "Me", "", true}});
        mPresetManager = &mManager;
        ASSERT_TRUE(Build(inDocument)) << Error();
        mBank = dynamic_cast<BrowserCombobox*>(Find("Bank"));
        mType = dynamic_cast<BrowserCombobox*>(Find("Type"));
        ASSERT_NE(mBank, nullptr);
        ASSERT_NE(mType, nullptr);
        mBank->AddListener(&mRecorder);
        mType->AddListener(&mRecorder);
    }
    BrowserCombobox* mBank = nullptr;
    BrowserCombobox* mType = nullptr;
    EditRecorder mRecorder;
};

TEST_F(BrowserComboboxTest, TheBanksMenuListsTheUserBanksWithTheShownOneTickedAndAChoiceEndsTheEditAccepted)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    mBank->SetText("Sketches");
    const std::vector<MenuEntry> entries = Entries(mBank->BuildMenu());
    ASSERT_EQ(entries.size(), 2u) << "the factory bank is not offered";
    EXPECT_EQ(entries[0].text, "Mine");
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_FALSE(entries[0].ticked);
    EXPECT_EQ(entries[1].text, "Sketches");
    EXPECT_TRUE(entries[1].ticked);

    mBank->ApplyMenuChoice(1);
    EXPECT_EQ(mBank->GetEntryText(), "Mine");
    EXPECT_EQ(mBank->GetSelectedIndex(), 0);
    // The shown bank chosen again is reported all the same; nothing chosen reports nothing.
    mBank->ApplyMenuChoice(1);
    mBank->ApplyMenuChoice(0);
    EXPECT_EQ(mRecorder.mEdits, (std::vector<std::string>{"Bank accepted", "Bank accepted"}));
    // The bank text stays free: a new bank is typed.
    EXPECT_TRUE(mBank->GetTextBox()->IsEditable());
}

TEST_F(BrowserComboboxTest, TheTypesMenuOffersEachTypesSubtypesAndNewAndKeepsTheTypeOfWhatIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    const juce::PopupMenu menu = mType->BuildMenu();
    std::vector<std::string> types;
    for (const MenuEntry& entry : Entries(menu))
        types.push_back(entry.text);
    EXPECT_EQ(types, GetBuiltInTypeOrder());
    const auto submenus = Submenus(menu);
    // The subtypes the library uses beside the built-in ones, in name order, then " + New".
    const std::vector<MenuEntry>& pads = submenus.at("Pad");
    ASSERT_GE(pads.size(), 3u);
    EXPECT_EQ(pads.front().text, "Atmosphere");
    EXPECT_EQ(pads.back().text, " + New");
    const std::vector<MenuEntry>& basses = submenus.at("Bass");
    EXPECT_NE(std::find_if(basses.begin(), basses.end(), [](const MenuEntry& e) { return e.text == "Wobble"; }),
              basses.end());
    // Ids run on across the types: every subtype first, then the " + New" entries in type order.
    int subtypes = 0;
    for (const auto& [type, entries] : submenus)
        subtypes += int(entries.size()) - 1;
    EXPECT_EQ(basses.front().id, 1);
    EXPECT_EQ(basses.back().id, subtypes + 1);
    EXPECT_EQ(pads.back().id, subtypes + 5);

    // A subtype chosen: its text and its type; the text stays read-only.
    mType->ApplyMenuChoice(pads.front().id);
    EXPECT_EQ(mType->GetEntryText(), "Atmosphere");
    EXPECT_EQ(mType->GetSelectedType(), "Pad");
    EXPECT_FALSE(mType->GetTextBox()->IsEditable());
    EXPECT_EQ(mRecorder.mEdits, std::vector<std::string>{"Type accepted"});

    // " + New" under Lead: an empty editable text whose end keeps Lead for the typed subtype.
    mType->ApplyMenuChoice(submenus.at("Lead").back().id);
    EXPECT_EQ(mType->GetEntryText(), "");
    EXPECT_TRUE(mType->IsEditingNewSubtype());
    EXPECT_TRUE(mType->GetTextBox()->IsEditable());
    EXPECT_EQ(mType->GetSelectedType(), "Lead");
    EXPECT_EQ(mType->GetPreviousType(), "Pad");
    mType->GetTextBox()->SetTextBoxText("Glassy");
    mType->GetTextBox()->NotifyTextValidated(true);
    EXPECT_EQ(mType->GetEntryText(), "Glassy");
    EXPECT_EQ(mType->GetSelectedType(), "Lead");
    EXPECT_FALSE(mType->GetTextBox()->IsEditable());

    // " + New" again, the edit ended empty: back to the type chosen before.
    mType->BuildMenu();
    mType->ApplyMenuChoice(submenus.at("Bass").back().id);
    EXPECT_EQ(mType->GetSelectedType(), "Bass");
    mType->GetTextBox()->NotifyTextValidated(false);
    EXPECT_EQ(mType->GetSelectedType(), "Lead");
    EXPECT_EQ(mRecorder.mEdits.back(), "Type cancelled");
}

TEST_F(BrowserComboboxTest, AnItemTypeOtherThanTheTwoNamesGivesNoEntriesAndADocumentWithoutItsPartsIsRefused)
{
    struct Case
    {
        std::string element;
        std::string error;   // empty: builds
    };
    const std::string text = R"(<textbox title="C text" x="0" y="0" w="100" h="26"/>)";
    const std::string button = R"(<button title="C button" x="100" y="0" w="26" h="26"/>)";
    const Case cases[] = {
        {R"(<browsercombobox title="C" x="0" y="0" w="126" h="26" item-type="types">)" + text + button, ""},
        {R"(<browsercombobox title="C" x="0" y="0" w="126" h="26" item-type="Banks">)" + text + button, ""},
        {R"(<browsercombobox title="C" x="0" y="0" w="126" h="26">)" + text + button,
         "Attribute (item-type) required not defined"},
        {R"(<browsercombobox title="C" x="0" y="0" w="126" h="26" item-type="Packs">)" + button,
         "[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox"},
        {R"(<browsercombobox title="C" x="0" y="0" w="126" h="26" item-type="Packs">)" + text,
         "[BrowserCombobox] Missing mandatory component <button> or <ibutton> in BrowserCombobox"},
        {R"(<browsercombobox title="C" x="0" y="0" w="126" h="26" item-type="Packs"><label title="C text" x="0" y="0" w="9" h="9"/>)" +
             button,
         "[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox"},
    };
    UseBuiltContent();
    Index({{"Mine", "Night Pad", "Pad", "Me", "", true}});
    mPresetManager = &mManager;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        const bool built = Build("<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + c.element +
                                 "</browsercombobox></components></rootnode>");
        if (!c.error.empty())
        {
            EXPECT_FALSE(built);
            EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
            continue;
        }
        ASSERT_TRUE(built) << Error();
        auto* combobox = dynamic_cast<BrowserCombobox*>(Find("C"));
        ASSERT_NE(combobox, nullptr);
        EXPECT_EQ(combobox->GetItemType(), BrowserCombobox::ItemType::None);
        EXPECT_EQ(combobox->BuildMenu().getNumItems(), 0);
    }
}

TEST_F(BrowserComboboxTest, WithoutABrowserControllerTheComboboxIsRefused)
{
    UseBuiltContent();
    mPresetManager = &mManager;
    EXPECT_FALSE(Build(kDocument));
    EXPECT_NE(Error().find("The preset Browser Controller hasn't been created yet"), std::string::npos) << Error();
}

TEST_F(BrowserComboboxTest, AnEllipsizingTextNarrowsOnEnablingAndWidensOnDisablingUnlessTheButtonIsFixed)
{
    for (const bool fixed : {false, true})
    {
        SCOPED_TRACE(fixed ? "fixed button" : "button follows");
        const std::string attribute = fixed ? R"( fixed-button-w="1")" : "";
        ASSERT_NO_FATAL_FAILURE(BuildCombos(R"(<rootnode><components x="0" y="0" w="400" h="300">
          <browsercombobox title="Bank" x="20" y="20" w="200" h="26" item-type="Packs")" + attribute + R"(>
            <textbox title="Bank text" x="0" y="0" w="200" h="26" editable="true" ellipsize="1"/>
            <button title="Bank button" x="174" y="0" w="20" h="26"/>
          </browsercombobox>
          <browsercombobox title="Type" x="20" y="60" w="200" h="26" item-type="Types">
            <textbox title="Type text" x="0" y="0" w="200" h="26"/><button title="Type button" x="174" y="0" w="26" h="26"/>
          </browsercombobox></components></rootnode>)"));
        TextBox& text = *mBank->GetTextBox();
        const int wide = text.getWidth();
        mBank->setEnabled(false);
        EXPECT_EQ(text.getWidth(), wide + 26);
        EXPECT_FALSE(mBank->GetButton()->isVisible());
        mBank->setEnabled(true);
        EXPECT_EQ(text.getWidth(), wide);
        EXPECT_TRUE(mBank->GetButton()->isVisible());
        EXPECT_EQ(mBank->GetButton()->getWidth(), fixed ? 20 : 26);
    }
}

class BrowserComboboxOnScreen : public BrowserComboboxTest
{
protected:
    void Show()
    {
        mView->setTopLeftPosition(30, 30);
        mView->addToDesktop(0);
        mView->setVisible(true);
        // The menu stays open only while a window of the process has the keyboard focus.
        mView->toFront(true);
        UiSession::RunFor(200ms);
    }
    juce::Component* MenuWindow() const { return ShowingWindowBesides(mView.get()); }
};

TEST_F(BrowserComboboxOnScreen, APressOnTheButtonOpensTheBanksAndAPointerPressChoosesOne)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    Show();
    mBank->SetText("Sketches");
    const juce::Point<int> button = mBank->GetButton()->getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(button.x), std::to_string(button.y)}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mBank->IsMenuOpen() && MenuWindow() != nullptr; }, 20s));
    UiSession::RunFor(300ms);
    juce::Component* window = MenuWindow();
    EXPECT_TRUE(MatchesPicture(RenderComponent(*window), "browser", "combobox_banks_menu"));
    // "Mine", the first entry, a little below the window's top.
    const juce::Rectangle<int> menu = window->getScreenBounds();
    const juce::Point<int> mine{menu.getX() + 30, menu.getY() + 14};
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(mine.x), std::to_string(mine.y)}));
    // The menu looks at the buttons on its own timer: the press is held long enough to be seen,
    // and given again when a loaded machine missed it.
    for (int attempt = 0; attempt < 5 && mBank->IsMenuOpen(); ++attempt)
    {
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        UiSession::RunFor(300ms);
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        UiSession::RunUntil([&] { return !mBank->IsMenuOpen(); }, 1500ms);
    }
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mBank->IsMenuOpen(); }, 20s));
    EXPECT_EQ(mBank->GetEntryText(), "Mine");
    EXPECT_EQ(mRecorder.mEdits, std::vector<std::string>{"Bank accepted"});

    // Down opens the menu from the keyboard; with Shift it does not.
    mBank->keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_FALSE(mBank->IsMenuOpen());
    mBank->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_TRUE(mBank->IsMenuOpen());
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mBank->IsMenuOpen(); }, 20s));
    EXPECT_EQ(mBank->GetEntryText(), "Mine");
}

} // namespace
} // namespace Corvane::Test
