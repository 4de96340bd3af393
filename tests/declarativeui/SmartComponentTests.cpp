// The smart component itself: named children and their search, listeners and their lifetimes,
// visibility with its veto, the layout of the children by resize mode, opacity and its attribute
// table read and written by name, and the looks of its states.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/CException.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <cmath>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

// Exercises a component through its public calls and through its attribute table, mostly on small
// trees with no window. AddChild builds those trees, and the parent then owns the child through
// its named entry, so tests keep plain pointers and must not use them after a deletion.
// RecordingListener logs callbacks in order and can refuse a visibility change. Get and Set go
// through the same table of getters and setters that copying uses, which lets a test write under
// one attribute name and read the effect under another or through a typed method.
class SmartComponentTest : public Corvane::Test::UiTest
{
};

// Adds a named child the way the builder does: toolkit child first, then the named entry.
SmartComponent* AddChild(SmartComponent& ioParent, const std::string& inName, juce::Rectangle<int> inBounds = {})
{
    auto* child = new SmartComponent(inName);
    // The bounds are given before the child joins the parent, so a test can resize the parent at
    // once and see the child follow. Bounds changed later need RememberChildBounds to count as the
    // new starting point.
    child->setBounds(inBounds);
    ioParent.addAndMakeVisible(child);
    ioParent.AddNamedChild(child);
    return child;
}

// The value returned from the visibility callback decides whether the change goes ahead, so
// setting mAccept to false turns this recorder into a veto.
struct RecordingListener : ISmartComponentListener
{
    RecordingListener() : ISmartComponentListener("recorder") {}
    bool onSmartComponentVisibilityChanged(SmartComponent*, bool inVisible) override
    {
        mEvents.push_back(std::string("visibility ") + (inVisible ? "1" : "0"));
        return mAccept;
    }
    void onSmartComponentShowingChanged(SmartComponent*, bool inShowing) override
    {
        mEvents.push_back(std::string("showing ") + (inShowing ? "1" : "0"));
    }
    void onSmartComponentResized(SmartComponent*) override { mEvents.push_back("resized"); }
    void onSmartComponentDestroyed(SmartComponent*) override { mEvents.push_back("destroyed"); }
    bool mAccept = true;
    std::vector<std::string> mEvents;
};

// Looks the attribute up by name and runs its getter on the component. An unknown name throws
// std::out_of_range from the lookup.
AttributeValue Get(const SmartComponent& inComponent, const char* inName)
{
    return inComponent.GetAttributesMap().GetAttribute(inName).mGetter(inComponent);
}

// The setter gets the value as typed by the caller and does not convert it, so a string given to
// an integer attribute throws std::invalid_argument.
void Set(SmartComponent& ioComponent, const char* inName, const AttributeValue& inValue)
{
    ioComponent.GetAttributesMap().GetAttribute(inName).mSetter(ioComponent, inValue);
}

} // namespace

TEST_F(SmartComponentTest, FindingChildrenLogsOneLineNamingWhereTheSearchEnded)
{
    Corvane::Test::LogCapture log({"gui"}, "declarativeui_find");
    SmartComponent root("root");
    SmartComponent* first = AddChild(root, "first");
    SmartComponent* second = AddChild(root, "second");
    SmartComponent* deep = AddChild(*second, "deep");
    AddChild(root, "second");   // a second entry of the same name: the first one wins

    EXPECT_EQ(root.FindChild("second", false), second);
    // deep is a child of second, not of root, so the plain search misses it and logs one line,
    // while the recursive search that follows finds it.
    EXPECT_EQ(root.FindChild("deep", false), nullptr);
    EXPECT_EQ(root.FindChild("deep", true), deep);
    EXPECT_EQ(log.Count("Child deep not found for component root - recursive search : 0"), 1u);

    log.Clear();
    EXPECT_EQ(root.FindChild("absent", true), nullptr);
    EXPECT_EQ(log.Count("not found for component"), 1u) << log.All();
    // The search began at root, yet the line names first, so a reader of the log must not take the
    // named component for the one that was asked.
    EXPECT_TRUE(log.Contains("Child absent not found for component first - recursive search : 1"));

    log.Clear();
    EXPECT_EQ(first->FindChild("x", false), nullptr);
    EXPECT_TRUE(log.Contains("Child x not found for component first - recursive search : 0"));

    try
    {
        // Unlike FindChild, which answers null, this throws when the child is missing, so callers
        // need no null check.
        root.GetRequiredChild("x", false);
        FAIL();
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("[SmartComponent] Mandatory child x not found"), std::string::npos);
    }
    EXPECT_THROW(root.GetRequiredChild("x", false, "custom text"), CException);
}

TEST_F(SmartComponentTest, NamedChildrenAreOwnedReleasedRemovedAndTaken)
{
    SmartComponent root("root");
    SmartComponent* a = AddChild(root, "a");
    SmartComponent* b = AddChild(root, "b");
    SmartComponent* inner = AddChild(*b, "inner");
    EXPECT_EQ(root.GetLastAddedChildName(), "b");

    // Ownership passes to the caller: the entry is gone from root and the returned pointer now
    // deletes the child.
    std::unique_ptr<SmartComponent> released = root.ReleaseNamedChild("a");
    EXPECT_EQ(released.get(), a);
    EXPECT_EQ(root.FindChild("a", false), nullptr);

    // Removing keeps the child alive and a toolkit child.
    root.RemoveNamedChild(b);
    EXPECT_EQ(b->getParentComponent(), &root);
    // Puts the entry back, so that root owns b again and the recursive TakeChild below can reach
    // inner through it.
    root.AddNamedChild(b);

    // Taking removes the child from both lists, the named entries of b and the toolkit children,
    // wherever it sits in the tree; a second attempt then finds nothing and gives null.
    std::unique_ptr<SmartComponent> taken = root.TakeChild("inner", true);
    EXPECT_EQ(taken.get(), inner);
    EXPECT_EQ(inner->getParentComponent(), nullptr);
    EXPECT_TRUE(b->GetNamedChildren().empty());
    EXPECT_EQ(root.TakeChild("inner", true), nullptr);

    // Deletes the component together with its entry, so b dangles from here on.
    root.DeleteNamedChild(b);
    EXPECT_TRUE(root.GetNamedChildren().empty());
}

TEST_F(SmartComponentTest, ListenersAndComponentsForgetEachOtherWhicheverGoesFirst)
{
    // Held by pointer so that the test can end the listener's life before the component's in its
    // second half.
    auto listener = std::make_unique<RecordingListener>();
    {
        SmartComponent component("c");
        component.AddListener(listener.get());
        // Adding the same listener twice keeps one entry, and so "destroyed" arrives only once
        // below.
        component.AddListener(listener.get());
        EXPECT_EQ(component.GetListeners().size(), 1u);
        EXPECT_EQ(listener->mComponents.count(&component), 1u);
    }
    // The component reports its end and also removes itself from the listener's set, which would
    // otherwise hold a dangling pointer.
    EXPECT_EQ(listener->mEvents, std::vector<std::string>{"destroyed"});
    EXPECT_TRUE(listener->mComponents.empty());

    SmartComponent component("c");
    component.AddListener(listener.get());
    // The other order: the listener's destructor takes it off the component's list, so the
    // component will not call a dead listener later.
    listener.reset();
    EXPECT_TRUE(component.GetListeners().empty());
}

TEST_F(SmartComponentTest, AVetoedVisibilityChangeStillReportsTheRequest)
{
    SmartComponent component("c");
    component.setVisible(false);
    RecordingListener listener;
    listener.mAccept = false;
    component.AddListener(&listener);

    // The listener is asked before anything changes. Its refusal leaves the component hidden, and
    // no "showing" event follows the recorded request.
    component.setVisible(true);
    EXPECT_FALSE(component.isVisible());
    EXPECT_EQ(listener.mEvents, std::vector<std::string>{"visibility 1"});

    listener.mAccept = true;
    listener.mEvents.clear();
    component.setVisible(true);
    EXPECT_TRUE(component.isVisible());
    // The component's visible flag is now set, but it has no parent and is not on the desktop, so
    // it is not actually showing and the second event says 0.
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"visibility 1", "showing 0"}));

    component.Close();
    EXPECT_FALSE(component.isVisible());
    // The same argument means opposite things in the two calls: 1 opens with OpenOrClose and
    // closes with CloseOrOpen.
    component.OpenOrClose(1);
    EXPECT_TRUE(component.isVisible());
    component.CloseOrOpen(1);
    EXPECT_FALSE(component.isVisible());
}

TEST_F(SmartComponentTest, ChildrenFollowTheirParentByResizeMode)
{
    SmartComponent root("root");
    root.setBounds(0, 0, 100, 100);
    SmartComponent* resizing = AddChild(root, "resizing", {25, 10, 50, 20});
    SmartComponent* fixed = AddChild(root, "fixed", {5, 5, 10, 10});
    fixed->SetResizeMode(SmartComponent::None);
    SmartComponent* scaled = AddChild(root, "scaled", {10, 10, 20, 20});
    scaled->SetResizeMode(SmartComponent::UsingDesktopScale);

    // The width grows by 1.01 and the height by 2. For the resizing child, the width 50 becomes
    // 50.5, plus 0.5 and truncated 51, and y and h double to 20 and 40.
    root.setSize(101, 200);
    EXPECT_EQ(resizing->getBounds(), juce::Rectangle<int>(25, 20, 51, 40));   // 25.25 + 0.5 truncated
    EXPECT_EQ(fixed->getBounds(), juce::Rectangle<int>(5, 5, 10, 10));
    EXPECT_EQ(scaled->getBounds(), juce::Rectangle<int>(5, 5, 10, 10));       // half of the desktop scale 1

    // The child is 202 wide in a parent of 101, a ratio of 2, and 50 high in a parent of 200, a
    // ratio of 0.25. Once remembered, these give 100 by 25 in a parent of 50 by 100.
    resizing->setBounds(0, 0, 202, 50);
    resizing->RememberChildBounds();
    root.setSize(50, 100);
    EXPECT_EQ(resizing->getBounds(), juce::Rectangle<int>(0, 0, 100, 25));
}

TEST_F(SmartComponentTest, AParentOfZeroSizeLaysItsChildrenOutAtZero)
{
    SmartComponent root("root");
    // The root has no size yet, so there is no ratio to take from these bounds, and a later width
    // of 80 does not bring the child's width back.
    SmartComponent* child = AddChild(root, "child", {10, 10, 20, 20});
    root.setSize(0, 50);
    root.setSize(80, 0);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 0, 0, 0));
    child->setBounds(4, 4, 8, 8);
    // The parent is now 80 by 0, so the horizontal ratios can be remembered but the vertical ones
    // cannot. That is why x and w return as 4 and 8 while y and h stay 0.
    child->RememberChildBounds();
    root.setSize(80, 40);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(4, 0, 8, 0));
}

TEST_F(SmartComponentTest, AlphaIsATransparencyByte)
{
    SmartComponent root("root");
    SmartComponent* child = AddChild(root, "child");
    root.SetAlpha(0.5f, false);
    // Opacity is kept in 256 steps: 0.5 * 255 = 127.5 ends up as 128, so the value read back is
    // slightly above 0.5.
    EXPECT_FLOAT_EQ(root.getAlpha(), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(child->getAlpha(), 1.0f);
    // Values outside 0 to 1 are clamped, 2 to 1 and -1 to 0, and the true argument applies the
    // value to the children too.
    root.SetAlpha(2.0f, true);
    EXPECT_FLOAT_EQ(root.getAlpha(), 1.0f);
    root.SetAlpha(-1.0f, true);
    EXPECT_FLOAT_EQ(child->getAlpha(), 0.0f);
}

TEST_F(SmartComponentTest, NoImageIsStoredAndGivesNothing)
{
    SmartComponent component("c");
    EXPECT_FALSE(component.SetImageAttribute("bg-image", "", true));
    // NO_IMAGE is accepted as a value and reads back as text, yet it yields an invalid image and
    // no size, so callers must check the image and not just whether the attribute is set.
    EXPECT_TRUE(component.SetImageAttribute("bg-image", "NO_IMAGE", true));
    EXPECT_FALSE(component.GetImageAttribute("bg-image").isValid());
    int width = 0;
    int height = 0;
    EXPECT_FALSE(component.GetImageSizeAttribute("bg-image", width, height));
    EXPECT_EQ(Get(component, "bg-image"), AttributeValue(std::string("NO_IMAGE")));
    EXPECT_EQ(Get(component, "bg-image-hover"), AttributeValue(std::string()));
}

TEST_F(SmartComponentTest, DrawableAttributesActOnTheOwnHoverAndDisabledLooks)
{
    SmartComponent component("c");
    Set(component, "bg-color", juce::Colour(0xFF203040u));
    Set(component, "border-thickness", 2.0);
    EXPECT_EQ(component.GetDrawable().mBackground.GetOwnColour(), juce::Colour(0xFF203040u));
    EXPECT_EQ(component.GetDrawable().mBorder.GetThickness(), 2.0f);

    // The hover look inherits from the component's own until it sets its own value; "hover-color"
    // is the same fill colour, and its transparent white takes the hover colour away again.
    EXPECT_EQ(Get(component, "hover-bg-color"), AttributeValue(juce::Colour(0xFF203040u)));
    // Writing the hover colour gives the hover look a value of its own and leaves the component's
    // colour as it was.
    Set(component, "hover-bg-color", juce::Colour(0xFF405060u));
    EXPECT_EQ(Get(component, "hover-color"), AttributeValue(juce::Colour(0xFF405060u)));
    EXPECT_EQ(Get(component, "bg-color"), AttributeValue(juce::Colour(0xFF203040u)));
    Set(component, "hover-color", juce::Colour(0x00FFFFFFu));
    EXPECT_EQ(Get(component, "hover-bg-color"), AttributeValue(juce::Colour(0xFF203040u)));
    EXPECT_FALSE(component.GetRepaintsOnMouseActivity());
    Set(component, "hover-border-thickness", 4.0);
    EXPECT_EQ(component.GetHoverDrawable().mBorder.GetThickness(), 4.0f);

    Set(component, "disable-text-color", juce::Colour(0xFF808080u));
    // Both spellings reach the same value in the disabled look, so writing one changes what the
    // other reads.
    EXPECT_EQ(Get(component, "text-disable-color"), AttributeValue(juce::Colour(0xFF808080u)));
    EXPECT_EQ(component.GetDisabledDrawable().mText.GetColour(), juce::Colour(0xFF808080u));

    // The title is the drawable's name, also when the drawable was renamed by itself.
    Set(component, "title", std::string("renamed"));
    EXPECT_EQ(component.getName(), "renamed");
    component.GetDrawable().SetName("drawn");
    EXPECT_EQ(Get(component, "title").AsString(), "drawn");

    // An attribute slot reaches the sub-tables like any name.
    ASSERT_TRUE(component.RegisterSlotImpl("SetHoverTextColor"));
    // The slot takes the value as text and turns it into a colour, unlike Set, which needs a typed
    // value. The cast must name this exact function type or it throws.
    boost::any_cast<std::function<void(const std::string&)>>(component.FindSlot("SetHoverTextColor")->value)(
        "FF00FF00");
    EXPECT_EQ(component.GetHoverDrawable().mText.GetColour(), juce::Colour(0xFF00FF00u));

    // Image attributes are the component's own, never under a drawable prefix.
    EXPECT_THROW(component.GetAttributesMap().GetAttribute("hover-bg-image"), std::out_of_range);
}

// A state's look is made when something writes to it or the component shows the state; reading it
// or copying attributes that change nothing makes none (thousands of components keep theirs), and
// until it is made it reads as the component's own look.
TEST_F(SmartComponentTest, StateLooksAreMadeOnlyWhenWrittenOrShown)
{
    SmartComponent source("source");
    SmartComponent copy("copy");
    source.GetDrawable().SetBackgroundColour(juce::Colour(0xFF102030u));
    AttributesMap::CopyAttributes(copy, source);
    for (const SmartComponent* component : {&source, &copy})
    {
        EXPECT_EQ(Get(*component, "hover-bg-color"), AttributeValue(juce::Colour(0xFF102030u)));
        EXPECT_EQ(component->GetDisabledLook().Read().mBackground.GetOwnColour(), std::nullopt);
        // Checked after the reads above, because a getter that made the look on demand would only
        // show up now.
        EXPECT_FALSE(component->GetHoverLook().IsMade() || component->GetDisabledLook().IsMade());
    }

    Set(source, "hover-bg-color", juce::Colour(0xFF405060u));
    // Only the hover look differs from the inherited one, so the copy gets a hover look and still
    // no disabled one.
    AttributesMap::CopyAttributes(copy, source);
    ASSERT_TRUE(copy.GetHoverLook().IsMade());
    EXPECT_EQ(copy.GetHoverLook().Read().mBackground.GetOwnColour(), juce::Colour(0xFF405060u));
    EXPECT_FALSE(copy.GetDisabledLook().IsMade());

    // Shown, the disabled state paints with a look of its own that still reads the component's.
    copy.setEnabled(false);
    // Asking for the current drawable while disabled is what creates the disabled look, so the
    // IsMade check must come after this call.
    const auto* shown = copy.GetCurrentDrawable();
    EXPECT_TRUE(copy.GetDisabledLook().IsMade());
    EXPECT_EQ(shown, copy.GetDisabledLook().Find());
    // The new look has no background of its own, so it falls back to the component's colour, which
    // the first copy brought over from source.
    EXPECT_EQ(shown->mBackground.GetColour(), juce::Colour(0xFF102030u));
}

TEST_F(SmartComponentTest, AttributesAreReadAndWrittenByName)
{
    SmartComponent parent("parent");
    SmartComponent* component = AddChild(parent, "c", {5, 6, 100, 50});

    Set(*component, "x", 10);
    EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(10, 6, 100, 50));
    Set(*component, "h", 70);
    EXPECT_EQ(Get(*component, "h"), AttributeValue(70));
    EXPECT_THROW(Set(*component, "x", std::string("12")), std::invalid_argument);

    const struct
    {
        // Any positive number hides, and zero or a negative number shows, so 2 acts like 1 and -3
        // acts like 0.
        int value;
        bool hidden;
    } hides[] = {{1, true}, {0, false}, {2, true}, {-3, false}};
    for (const auto& h : hides)
    {
        Set(*component, "hide", h.value);
        EXPECT_EQ(component->isVisible(), !h.hidden) << h.value;
    }

    Set(*component, "using-scale", true);
    // Writing false does not undo the mode: the component stays in UsingScale. Turning resizing
    // off takes is-resizing set to false, which gives None.
    Set(*component, "using-scale", false);
    EXPECT_EQ(component->GetResizeMode(), SmartComponent::UsingScale);
    EXPECT_EQ(Get(*component, "is-resizing"), AttributeValue(true));
    Set(*component, "is-resizing", false);
    EXPECT_EQ(component->GetResizeMode(), SmartComponent::None);
    Set(*component, "using-desktop-scale", true);
    // is-resizing reads true for desktop scaling as well, so it tells None from the rest and not
    // which mode is active.
    EXPECT_EQ(Get(*component, "is-resizing"), AttributeValue(true));

    Set(*component, "fit-width-to-text", true);
    // Fitting the height switches fitting the width off, so at most one of the two is active.
    // Writing false to the width afterwards leaves the height setting alone.
    Set(*component, "fit-height-to-text", true);
    EXPECT_EQ(Get(*component, "fit-width-to-text"), AttributeValue(false));
    Set(*component, "fit-width-to-text", false);
    EXPECT_EQ(Get(*component, "fit-height-to-text"), AttributeValue(true));

    Set(*component, "disable", true);
    EXPECT_FALSE(component->isEnabled());
    Set(*component, "intercept-mouse", false);
    Set(*component, "allow-click-on-children", true);
    EXPECT_EQ(Get(*component, "intercept-mouse"), AttributeValue(false));
    EXPECT_EQ(Get(*component, "allow-click-on-children"), AttributeValue(true));
    Set(*component, "align-self", 3);
    EXPECT_EQ(component->GetFlexItem().alignSelf, juce::FlexItem::AlignSelf::center);
    Set(*component, "juceRepaintOnMouseActivity", true);
    EXPECT_EQ(Get(*component, "juceRepaintOnMouseActivity"), AttributeValue(true));

    Set(*component, "tooltip", std::string("help"));
    EXPECT_EQ(Get(*component, "tooltip").AsString(), "help");
    Set(*component, "url", std::string("https://example.org"));
    EXPECT_EQ(component->GetUrl(), "https://example.org");

    // Copying between components keeps the names.
    SmartComponent other("other");
    // The destination comes first. The copied resize mode is the desktop scaling set above, the
    // last mode written to the source.
    AttributesMap::CopyAttributes(other, *component);
    EXPECT_EQ(other.getName(), "other");
    EXPECT_EQ(other.GetUrl(), "https://example.org");
    EXPECT_EQ(other.GetResizeMode(), SmartComponent::UsingDesktopScale);
}
