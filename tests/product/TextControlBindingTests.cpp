// Comboboxes, text boxes and parameter texts built from their elements and bound to the
// product's parameters as the editor binds them: an item chosen in the combobox's menu (by mouse
// or keys) and a number typed into a text box reach the host as one edit (begin, perform, end)
// and the undo history as one step, and the controls follow the host's changes.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/TextBoxControlled.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using Corvane::Test::UiSession;
using namespace ProductTest;

namespace
{
constexpr double kTextControlBindingTestsRate = 48000.0;
constexpr int32_t kTextControlBindingTestsBlock = 256;

class TextControlBinding : public Corvane::Test::DisplayTest
{
};

// An element built as the view's builder builds it, shown in a window of its own at (0, top).
struct Shown
{
    ElementXml mXml;
    std::unique_ptr<DeclarativeUI::SmartComponent> mComponent;
};

template <class Element, class Creator = Element>
Element* Show(Shown& ioShown, const char* inXml, SShared& ioShared, int inTop, int inWidth = 160)
{
    const auto& node = ioShown.mXml.Parse(inXml);
    ioShown.mComponent.reset(Creator::Create(&node, std::string(node.first_attribute("title")->value()), ioShared));
    auto* element = dynamic_cast<Element*>(ioShown.mComponent.get());
    EXPECT_NE(element, nullptr);
    ShowBuilt(*element, node, ioShared, {0, inTop, inWidth, 26});
    return element;
}

// The popup menu's window: the desktop component shown last that is not one of ours.
juce::Component* FindMenuWindow(const std::vector<juce::Component*>& inOurs)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        juce::Component* component = desktop.getComponent(i);
        if (component->isShowing() && std::find(inOurs.begin(), inOurs.end(), component) == inOurs.end())
            return component;
    }
    return nullptr;
}

void PressKey(juce::Component& inTarget, int inKey)
{
    Corvane::Test::PressKey(inTarget, juce::KeyPress(inKey));
}

void Type(juce::Component& inTarget, const std::string& inText)
{
    for (const char c : inText)
        Corvane::Test::PressKey(inTarget, juce::KeyPress(0, juce::ModifierKeys(), juce::juce_wchar(c)));
}
} // namespace

TEST_F(TextControlBinding, ChoicesAndTypedNumbersAreOneEditAndOneUndoStepAndTheControlsFollowTheHost)
{
    ProductInProcess product(kTextControlBindingTestsRate, kTextControlBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kTextControlBindingTestsBlock);
    const auto effect = product.mController->GetParamIdFromName("FX1_ModuleType");
    const auto modMode = product.mController->GetParamIdFromName("ModMode");
    const auto amount = product.mController->GetParamIdFromName("ModAmount");
    ASSERT_TRUE(effect.has_value() && modMode.has_value() && amount.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    SShared& shared = binding.mShared;
    Shown shown[3];
    auto* combobox = Show<Combobox>(shown[0], R"(<combobox title="effect" x="0" y="0" w="160" h="26" param="FX1_ModuleType"
                                                  bg-color="ff303030" text-color="ffffffff"/>)",
                                    shared, 0);
    auto* box = Show<TextBoxControlled, TextBox>(shown[1], R"(<textbox title="mode" x="0" y="0" w="160" h="26" param="ModMode"
                                                      data-type="dec" discrete-offset="1" editable="true"
                                                      bg-color="ff303030" text-color="ffffffff"/>)",
                                        shared, 60);
    auto* text = Show<ParamTextDisplay>(shown[2], R"(<paramtext title="amount" x="0" y="0" w="160" h="26" param="ModAmount"
                                                       text-color="ffffffff"/>)",
                                        shared, 120);
    const std::vector<juce::Component*> ours = {combobox, box, text};
    UiSession::RunFor(std::chrono::milliseconds(300));
    const std::vector<std::string>& names = combobox->GetParameterController(-1)->GetValueNames();
    ASSERT_EQ(names.size(), 10u);

    // The host's changes reach the three controls.
    ASSERT_EQ(editController->setParamNormalized(*effect, 3.0 / 9.0), Steinberg::kResultOk);
    EXPECT_EQ(combobox->GetText(), names[3]);
    EXPECT_EQ(combobox->GetDisplayValue(), 3);
    ASSERT_EQ(editController->setParamNormalized(*modMode, 1.0), Steinberg::kResultOk);
    EXPECT_EQ(box->GetText(), "3");
    ASSERT_EQ(editController->setParamNormalized(*amount, 0.5), Steinberg::kResultOk);
    EXPECT_EQ(text->GetText(), text->GetParameterController(-1)->GetValueText());
    EXPECT_NE(text->GetText().find("50"), std::string::npos) << text->GetText();

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();

    // A press opens the menu; Down highlights the entries one after the other and Return
    // chooses the one highlighted. The menu stays open only while a window of the process has the
    // keyboard focus.
    combobox->toFront(true);
    UiSession::RunFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "80", "13"}));
    Corvane::Test::MouseClick(*combobox, {80.0f, 13.0f});
    ASSERT_TRUE(UiSession::RunUntil([&] { return FindMenuWindow(ours) != nullptr; }, std::chrono::milliseconds(3000)));
    UiSession::RunFor(std::chrono::milliseconds(200));
    for (const int key : {juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey,
                          juce::KeyPress::returnKey})
    {
        juce::Component* menu = FindMenuWindow(ours);
        ASSERT_NE(menu, nullptr);
        PressKey(*menu, key);
    }
    ASSERT_TRUE(UiSession::RunUntil([&] { return !combobox->IsMenuOpen(); }, std::chrono::milliseconds(3000)));
    const int32_t chosen = combobox->GetParamIdxDisplayed();
    EXPECT_NE(chosen, 3);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *effect, chosen / 9.0, 1);
    EXPECT_EQ(combobox->GetText(), names[size_t(chosen)]);
    EXPECT_NEAR(editController->getParamNormalized(*effect), chosen / 9.0, 1e-6);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);

    // By mouse: the pointer goes over another entry (the menu's first child is its header) and
    // clicks it.
    const int32_t clicked = (chosen + 3) % 10;
    UiSession::RunFor(std::chrono::milliseconds(200));
    combobox->toFront(true);
    UiSession::RunFor(std::chrono::milliseconds(100));
    Corvane::Test::MouseClick(*combobox, {80.0f, 13.0f});
    ASSERT_TRUE(UiSession::RunUntil([&] { return FindMenuWindow(ours) != nullptr; }, std::chrono::milliseconds(3000)));
    juce::Component* menu = FindMenuWindow(ours);
    UiSession::RunFor(std::chrono::milliseconds(300));
    ASSERT_EQ(menu->getNumChildComponents(), 11);
    const juce::Point<int> item = menu->getChildComponent(clicked + 1)->getScreenBounds().getCentre();
    // The menu notices the pointer on its own timer: on a loaded machine a click may come before
    // it did, and the menu then stays open; the pointer moves over the entry and clicks again.
    for (int attempt = 0; attempt < 5 && combobox->IsMenuOpen(); ++attempt)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(item.x + attempt), std::to_string(item.y)}));
        UiSession::RunFor(std::chrono::milliseconds(300));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        UiSession::RunUntil([&] { return !combobox->IsMenuOpen(); }, std::chrono::milliseconds(1500));
    }
    ASSERT_FALSE(combobox->IsMenuOpen());
    ProductTest::ExpectOneGesture(host->TakeEdits(), *effect, clicked / 9.0, 1);
    EXPECT_EQ(combobox->GetText(), names[size_t(clicked)]);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 2);

    // A number typed into the text box and validated with Return is one edit; 2 shown is the
    // second step (the offset is 1).
    UiSession::RunFor(std::chrono::milliseconds(200));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "80", "73"}));
    Corvane::Test::MouseClick(*box, {80.0f, 13.0f});
    ASSERT_TRUE(UiSession::RunUntil([&] { return box->GetEditor().hasKeyboardFocus(true); }));
    box->SelectAllText();
    Type(*box, "2");
    PressKey(*box, juce::KeyPress::returnKey);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *modMode, 0.5, 1);
    EXPECT_EQ(box->GetText(), "2");
    EXPECT_FALSE(box->IsEditGestureOpen());
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 3);

    // 0 lies below the first step: the parameter takes the first and the box shows 1.
    UiSession::RunFor(std::chrono::milliseconds(200));
    Corvane::Test::MouseClick(*box, {80.0f, 13.0f});
    box->SelectAllText();
    Type(*box, "0");
    PressKey(*box, juce::KeyPress::returnKey);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *modMode, 0.0, 1);
    EXPECT_EQ(box->GetText(), "1");
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 4);

    // Undoing gives the typed step back, and the box follows.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(editController->getParamNormalized(*modMode), 0.5, 1e-6);
    EXPECT_EQ(box->GetText(), "2");
}
