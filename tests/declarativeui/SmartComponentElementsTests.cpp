// Plain elements in a window of the private X server: the mouse group's one entry and one exit
// for the whole group, its switch and start state; the drop group's drag signals; the copy of
// drawables by class.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"

#include "basictools/CException.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace std::chrono_literals;

namespace {

// Drives mouse groups, drop groups and drawables directly and compares what comes out of them.
// Signals are reached by name: Listen registers one and appends each emission to a log, so both
// the order and the number of emissions can be compared, while CallSlot reaches a slot in the same
// way. The mouse group needs a real window and pointer moves, because its state follows the
// pointer across its children; the drop group is fed drag calls by hand. In both group tests the
// listeners are connected before InitAfterAllGUILoaded, since that call emits the start state. The
// last test needs no window and checks the dynamic type and one property of each copy.
class PlainElements : public Corvane::Test::DisplayTest
{
};

// Records the signal as "<name>" or "<name> <argument>".
template <class Sig>
void Listen(SmartComponent& ioComponent, const std::string& inName, std::vector<std::string>& ioLog)
{
    // Registration has to come first, because the FindSignal result is dereferenced without a null
    // check. A failed ASSERT leaves only this helper, so the calling test goes on.
    ASSERT_TRUE(ioComponent.RegisterSignalImpl(inName)) << inName;
    // The any holds a pointer to the exact signal type, so a Sig that differs from the registered
    // signature makes the cast throw boost::bad_any_cast.
    auto* signal = boost::any_cast<Signal<Sig>*>(ioComponent.FindSignal(inName)->value);
    // The branch is chosen at compile time because a lambda taking an int cannot be connected to a
    // signal without arguments, nor the reverse.
    if constexpr (std::is_same_v<Sig, void()>)
        signal->connect([&ioLog, inName] { ioLog.push_back(inName); });
    else
        signal->connect([&ioLog, inName](int inValue) { ioLog.push_back(inName + " " + std::to_string(inValue)); });
}

void CallSlot(SmartComponent& ioComponent, const std::string& inName, int inValue)
{
    ASSERT_TRUE(ioComponent.RegisterSlotImpl(inName)) << inName;
    // The cast needs exactly std::function<void(int)>; a slot with another argument type throws
    // here instead of being called.
    boost::any_cast<std::function<void(int)>>(ioComponent.FindSlot(inName)->value)(inValue);
}

juce::DragAndDropTarget::SourceDetails DragAt(juce::Point<int> inPosition)
{
    return {juce::var("item"), nullptr, inPosition};
}

} // namespace

TEST_F(PlainElements, AMouseGroupEntersAndLeavesAsOne)
{
    SmartComponent window("window");
    window.setBounds(0, 0, 300, 100);
    SmartComponentMouseGroup group("group");
    // The group spans x 0 to 199 and its two children fill it, so x = 50 is over left, x = 150
    // over right, and x = 250 is in the window but outside the group.
    group.setBounds(0, 0, 200, 100);
    SmartComponent left("left");
    SmartComponent right("right");
    left.setBounds(0, 0, 100, 100);
    right.setBounds(100, 0, 100, 100);
    group.addAndMakeVisible(left);
    group.addAndMakeVisible(right);
    window.addAndMakeVisible(group);
    window.addToDesktop(0);
    window.setVisible(true);

    std::vector<std::string> log;
    Listen<void()>(group, "MouseEnterVoid", log);
    Listen<void()>(group, "MouseExitVoid", log);
    Listen<void(int)>(group, "MouseIsOverGroup", log);
    SShared shared;
    // The start state goes out during this call, so a listener connected afterwards would miss
    // "MouseIsOverGroup 0".
    group.InitAfterAllGUILoaded(shared);
    EXPECT_EQ(log, std::vector<std::string>{"MouseIsOverGroup 0"});
    log.clear();

    const auto moveTo = [&](float inX) {
        Corvane::Test::MouseMove(window, {inX, 50.0f});
        // The move reaches the components through the message loop, so the loop has to run before
        // the log is compared.
        Corvane::Test::UiSession::RunFor(30ms);
    };
    // Starting outside the group makes the next move a real entry, wherever the pointer was
    // before.
    moveTo(250.0f);
    moveTo(50.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseEnterVoid", "MouseIsOverGroup 1"}));
    moveTo(150.0f);   // from one child to the other: nothing
    EXPECT_EQ(log.size(), 2u);
    moveTo(250.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseEnterVoid", "MouseIsOverGroup 1", "MouseExitVoid",
                                             "MouseIsOverGroup 0"}));

    // Silenced, the group still follows the mouse: switching back on replays nothing.
    log.clear();
    CallSlot(group, "DisableMouseEvents", 1);
    moveTo(50.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(group.IsMouseOverGroup());
    CallSlot(group, "DisableMouseEvents", 0);
    // The pointer is still inside the group, which it entered while silenced, so no late enter is
    // sent; the next move out gives an ordinary exit.
    moveTo(150.0f);
    EXPECT_TRUE(log.empty());
    moveTo(250.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseExitVoid", "MouseIsOverGroup 0"}));
    EXPECT_FALSE(group.RegisterSignalImpl("NoSuchSignal"));
    window.removeFromDesktop();
}

TEST_F(PlainElements, ADropGroupTellsOneEnterAndTheExitAtTheOrigin)
{
    DropComponentMouseGroup drop("drop");
    std::vector<std::string> log;
    Listen<void()>(drop, "ItemDragEnterVoid", log);
    Listen<void()>(drop, "ItemDragExitVoid", log);
    Listen<void(int)>(drop, "ItemDragIsOverGroup", log);
    SShared shared;
    drop.InitAfterAllGUILoaded(shared);
    EXPECT_TRUE(drop.isInterestedInDragSource(DragAt({3, 4})));
    drop.itemDragEnter(DragAt({3, 4}));
    // A second enter while already over adds nothing to the log, which holds a single
    // "ItemDragEnterVoid" at the end.
    drop.itemDragEnter(DragAt({5, 4}));
    drop.itemDragExit(DragAt({5, 4}));   // not at the origin: still over
    EXPECT_TRUE(drop.IsDragOver());
    // A drop does not end the over state either; only the exit at (0, 0) below does.
    drop.itemDropped(DragAt({5, 4}));
    EXPECT_TRUE(drop.IsDragOver());
    drop.itemDragExit(DragAt({0, 0}));
    EXPECT_FALSE(drop.IsDragOver());
    EXPECT_EQ(log, (std::vector<std::string>{"ItemDragIsOverGroup 0", "ItemDragEnterVoid", "ItemDragIsOverGroup 1",
                                             "ItemDragExitVoid", "ItemDragIsOverGroup 0"}));
}

TEST_F(PlainElements, DrawablesAreCopiedByTheirClass)
{
    EXPECT_EQ(CopyDrawable(nullptr), nullptr);
    DrawableImage image("logo");
    image.SetBackgroundColour(juce::Colour(0xFF123456u));
    const auto imageCopy = CopyDrawable(&image);
    // A fatal check, because the static_cast on the next line is valid only if the copy really is
    // a DrawableImage.
    ASSERT_NE(dynamic_cast<DrawableImage*>(imageCopy.get()), nullptr);
    EXPECT_EQ(static_cast<DrawableImage&>(*imageCopy).mBackground.GetColour(), juce::Colour(0xFF123456u));
    ADrawable plain("plain");
    plain.SetText("text");
    const auto plainCopy = CopyDrawable(&plain);
    EXPECT_EQ(dynamic_cast<DrawableImage*>(plainCopy.get()), nullptr);
    EXPECT_EQ(static_cast<ADrawable&>(*plainCopy).GetText(), "text");
    DrawableLine line("rule");
    line.SetThickness(3.0f);
    const auto lineCopy = CopyDrawable(&line);
    ASSERT_NE(dynamic_cast<DrawableLine*>(lineCopy.get()), nullptr);
    EXPECT_EQ(static_cast<DrawableLine&>(*lineCopy).GetThickness(), 3.0f);
    FilledDrawable fill("fill");
    try
    {
        CopyDrawable(&fill);
        ADD_FAILURE() << "no error";
    }
    catch (const CException& e)
    {
        // rfind with start position 0 returns 0 only when the message begins with this text, so
        // whatever follows the prefix is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Can't copy drawable fill: Unknown drawable type.", 0), 0u) << e.what();
    }
}
