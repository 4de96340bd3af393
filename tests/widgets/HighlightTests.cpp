// Highlight containers and the overlay built from small documents and driven through fake
// parameters: the derived states, the control's border and the label, the edit button's writes,
// the signal and slot, the hand-over to a highlightable control, the errors and the overlay's
// uncovered areas.
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <map>
#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// Parameters held by the test: values and data by id; a notifying write tells the widget.
struct Params
{
    // Read with operator[], so an id nobody has written yields 0.0f and gains an entry.
    std::map<uint32_t, float> mValues;
    // An unwritten id yields an empty vector here, which GetDataSize reports as 0.
    std::map<uint32_t, std::vector<uint8_t>> mData;
};

// Holds no value of its own: controllers made by one FakeGenerator read and write the same Params,
// so a direct write by a test is what GetValue and GetData return next.
struct FakeController : IParameterController
{
    FakeController(uint32_t inId, Params& inParams, IViewControlled* inListener)
        : mId(inId), mParams(inParams), mListener(inListener)
    {
    }
    uint32_t GetParamId() const override { return mId; }
    // The const method may still insert a missing id, because constness covers the reference
    // member and not the map it refers to.
    float GetValue() const override { return mParams.mValues[mId]; }
    bool IsDiscrete() const override { return false; }
    int32_t GetDiscreteValueCount() const override { return 0; }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return "P" + std::to_string(mId); }
    std::string GetDisplayName() const override { return GetName(); }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetValueNames() const override { return mNames; }
    uint32_t GetDataSize() const override { return uint32_t(mParams.mData[mId].size()); }
    DataBlock GetData() const override
    {
        // The block is built from the stored vector's own pointer, and a later write to the same
        // id can reallocate those bytes.
        const auto& bytes = mParams.mData[mId];
        return {bytes.data(), uint32_t(bytes.size())};
    }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock& inData, bool inNotify) override
    {
        // Copies the bytes before notifying, so a listener that reads back inside
        // ParameterValueChanged gets the new block. The source range must not lie in the vector
        // being assigned.
        mParams.mData[mId].assign(inData.mData, inData.mData + inData.mSize);
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void SetValue(bool inNotify, float inValue) override
    {
        mParams.mValues[mId] = inValue;
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void BeginGesture() override {}
    void EndGesture() override {}

    // Not const, because ReassignParameter points an existing controller at another id.
    uint32_t mId;
    // The Params live in the generator, which therefore has to outlive its controllers. The
    // fixture holds the generator as a member while the containers are locals of the tests, so
    // they go first.
    Params& mParams;
    IViewControlled* mListener;
    // GetDescription returns a reference, so the empty text needs a home that lives as long as the
    // controller.
    std::string mText;
    std::vector<std::string> mNames;
};

struct FakeGenerator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inParamId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<FakeController>(inParamId, mParams, inListener);
    }
    void ReassignParameter(IParameterController& ioController, uint32_t inParamId) override
    {
        // The cast holds because CreateParameterController makes nothing but FakeController. Just
        // the id changes: values stored under the old id stay there, and the next read uses the
        // new one.
        static_cast<FakeController&>(ioController).mId = inParamId;
    }
    Params mParams;
};

// A control that edits its highlighted range itself.
struct Knob : SmartComponent, Highlightable
{
    Knob() : SmartComponent("Cutoff") {}
    // Deliberately outside the default ids 11 to 14, so a test can tell that the range is read
    // from the control's parameter and not from the container's fourth one.
    int32_t GetHighlightParamId() override { return 40; }
    // Records who was clicked and leaves the range alone, so a change of the region after a click
    // could not come from here.
    void BeginHighlightEdit(SmartComponent* inClicked, const juce::MouseEvent&) override { mEditFrom = inClicked; }
    void ClearHighlight() override {}
    SmartComponent* mEditFrom = nullptr;
};

// A label that can be toggled.
struct ToggleLabel : SmartComponent, ISettableToggleState
{
    ToggleLabel() : SmartComponent("Cutoff Text") {}
    bool GetToggleState() const override { return mOn; }
    void SetToggleState(bool inOn) override { mOn = inOn; }
    bool mOn = false;
};

// Builds the region's data block: two floats in native byte order, start in bytes 0 to 3 and end
// in bytes 4 to 7. The tests use -1, -1 for no region and 0, 1 for the whole range.
std::vector<uint8_t> RegionBytes(float inStart, float inEnd)
{
    std::vector<uint8_t> bytes(8);
    // memcpy moves the float's bytes without needing the byte buffer to be aligned for a float.
    std::memcpy(bytes.data(), &inStart, 4);
    std::memcpy(bytes.data() + 4, &inEnd, 4);
    return bytes;
}

// Each test registers the overlay itself rather than the constructor doing it, because the error
// test needs a state without one. The usual order is register, Create, Load, then
// InitAfterAllGUILoaded where the label or border matters.
class Highlights : public UiTest
{
protected:
    Highlights()
    {
        // Parameters are named by their ids.
        mShared.mParamControllerGenerator = &mGenerator;
        // The resolver finds no name at all, so a param attribute has to be a number such as "11".
        mShared.mParamResolver = [](const std::string&, const std::string&, bool&) { return -1; };
    }

    // "Cutoff bg" around a control "Cutoff", bound to four parameters from the first id (11 to
    // 14 by default).
    std::unique_ptr<HighlightContainer> Create(const std::string& inAttributes, std::string* outError = nullptr,
                                               int inFirstId = 11)
    {
        std::string xml = "<highlightcontainer " + inAttributes + ">";
        // The id follows the position in kParamNames: from 11 the tests use 11 for on, 12 for
        // edit, 13 for hover and 14 for the region. A first id of 21 gives 21 to 24, which keeps
        // two containers apart.
        for (size_t i = 0; i < HighlightContainer::kParamNames.size(); ++i)
            xml += "<multiple_params param=\"" + std::to_string(inFirstId + int(i)) + "\" title=\"" +
                   HighlightContainer::kParamNames[i] + "\"/>";
        xml += "</highlightcontainer>";
        // rapidxml parses in place and its nodes point into this text, so it must live as long as
        // the document. The unique_ptr keeps the string's address fixed when the vector grows.
        mTexts.push_back(std::make_unique<std::string>(xml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        try
        {
            // Create hands back a raw pointer, which is owned from here on. Its errors arrive as
            // CException.
            return std::unique_ptr<HighlightContainer>(
                HighlightContainer::Create(mDocuments.back()->first_node(), "Cutoff bg", mShared));
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            // Without outError an exception fails the test. With it, the text is cut at the last
            // '(' so that tests compare the message without its trailing part; if there is no '(',
            // rfind gives npos and the whole text is kept.
            if (outError == nullptr)
                ADD_FAILURE() << text;
            else
                *outError = text.substr(0, text.rfind('('));
        }
        // Reached after an exception, so callers check the result before using it.
        return nullptr;
    }

    // The control inside the container, loaded as the builder loads children.
    SmartComponent* Load(HighlightContainer& ioContainer)
    {
        // "Cutoff" is the name that a container called "Cutoff bg" looks for when it has no comp
        // attribute.
        return Load(ioContainer, std::make_unique<SmartComponent>("Cutoff"));
    }
    // Returns the control's own type, so a test can read members such as mEditFrom without a cast.
    template <class Control>
    Control* Load(HighlightContainer& ioContainer, std::unique_ptr<Control> inControl)
    {
        ioContainer.setBounds(0, 0, 100, 60);
        Control* control = inControl.release();
        control->setBounds(10, 10, 80, 40);
        ioContainer.addAndMakeVisible(control);
        // The control must be a named child before UpdateAfterChildrenLoading, which looks it up
        // and throws when it is absent or does not suit the highlight method.
        ioContainer.AddNamedChild(control);
        ioContainer.UpdateAfterChildrenLoading();
        return control;
    }

    void SetValue(uint32_t inId, float inValue, HighlightContainer& ioContainer)
    {
        // Writes past the controller, so nobody is told; the explicit call below stands in for the
        // notification and makes the container update its state.
        mGenerator.mParams.mValues[inId] = inValue;
        ioContainer.ParameterValueChanged(int32_t(inId));
    }
    // The default id is the fourth one counted from 11. Containers with other first ids, or with a
    // control that brings its own parameter, need inId.
    void SetRegion(float inStart, float inEnd, HighlightContainer& ioContainer, uint32_t inId = 14)
    {
        mGenerator.mParams.mData[inId] = RegionBytes(inStart, inEnd);
        ioContainer.ParameterValueChanged(int32_t(inId));
    }

    // A single click without a drag: press and current position are both (2, 2) in the component,
    // at the same time. The enter and exit calls use it too, where the position decides whether
    // the pointer is still inside.
    static juce::MouseEvent ClickOn(juce::Component& ioComponent)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at(2.0f, 2.0f);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, at, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &ioComponent,
                                &ioComponent, now, at, now, 1, false);
    }

    FakeGenerator mGenerator;
    SShared mShared;
    HighlightOverlay mOverlay{HighlightOverlay::kName};
    // Declared before mDocuments, so the documents are destroyed before the texts they point into.
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

} // namespace

// Runs one table twice, without and with hover-only. The rows amount to this: highlighted needs a
// region and either on or hover, editable needs on and edit, and hover-only replaces on by on with
// edit.
TEST_F(Highlights, TheStatesFollowTheFourParameters)
{
    // Must precede Create, which looks the overlay up and throws without it.
    mShared.mSharedComponents[HighlightOverlay::kName] = &mOverlay;
    for (const bool hoverOnly : {false, true})
    {
        auto container = Create(std::string(R"(highlight-method="none" hover-only=")") + (hoverOnly ? "1" : "0") + "\"");
        ASSERT_TRUE(container);
        Load(*container);
        // Each row sets all four parameters, because the stored values carry over from the row
        // before and from the first pass to the second.
        const struct
        {
            float on, edit, hover;
            bool region;
            bool highlighted, editable;
            bool highlightedHoverOnly;
        } cases[] = {
            {1, 0, 0, false, false, false, false},   // nothing marked
            {1, 0, 0, true, true, false, false},     // hover-only needs Edit
            {1, 1, 0, true, true, true, true},
            {0, 0, 1, true, true, false, true},      // hovering always highlights
            {0, 1, 0, true, false, false, false},
        };
        for (const auto& c : cases)
        {
            // Every write notifies, so the container passes through mixed states on the way; the
            // checks wait until the region, the last of the four, is set.
            SetValue(11, c.on, *container);
            SetValue(12, c.edit, *container);
            SetValue(13, c.hover, *container);
            c.region ? SetRegion(0.2f, 0.6f, *container) : SetRegion(-1.0f, -1.0f, *container);
            const bool expected = hoverOnly ? c.highlightedHoverOnly : c.highlighted;
            EXPECT_EQ(container->IsHighlighted(), expected) << c.on << c.edit << c.hover << c.region << hoverOnly;
            if (!hoverOnly)
                EXPECT_EQ(container->IsEditable(), c.editable) << c.on << c.edit << c.hover << c.region;
            // The button shows only while the range can be edited and there is one.
            EXPECT_EQ(container->GetEditButton()->isVisible(), container->IsEditable() && c.region);
            // The toggle follows the region even while the button is hidden, as in the last row,
            // where on is 0 but a range is marked.
            EXPECT_EQ(container->GetEditButton()->GetToggleState(), c.region);
        }
        // A dark background while hovering a marked range.
        SetValue(13, 1.0f, *container);
        // The last row left a region marked, so raising hover is enough: black at alpha 0x90.
        // Hover stays at 1 below, and clearing the region alone makes the background transparent
        // again.
        EXPECT_EQ(container->GetDrawable().mBackground.GetColour(), juce::Colour(0x90000000u));
        SetRegion(-1.0f, -1.0f, *container);
        EXPECT_EQ(container->GetDrawable().mBackground.GetColour(), juce::Colour(0x00000000u));
        EXPECT_EQ(container->GetDrawable().GetRoundedCorners(), 15);
    }
    // Create enters each container in the overlay's list, so the two passes give two entries.
    EXPECT_EQ(mOverlay.GetContainers().size(), 2u);
}

TEST_F(Highlights, BorderLabelEditButtonSignalAndSlot)
{
    mShared.mSharedComponents[HighlightOverlay::kName] = &mOverlay;
    auto container =
        Create(R"(highlight-method="border" label-highlight-method="toggle" highlight-color="FF00FF00")");
    ASSERT_TRUE(container);
    ToggleLabel label;
    label.GetDrawable().SetTextColour(juce::Colour(0xFF808080u));
    // No attribute names the label; it is found as "Cutoff Text" and so has to be registered
    // before InitAfterAllGUILoaded.
    mShared.mSharedComponents["Cutoff Text"] = &label;
    SmartComponent* control = Load(*container);
    container->InitAfterAllGUILoaded(mShared);

    // A control without a border gets one, 2 pixels wide and transparent until highlighted.
    EXPECT_TRUE(control->GetDrawable().GetBorderEnabled());
    EXPECT_EQ(control->GetDrawable().mBorder.GetThickness(), 2.0f);
    EXPECT_EQ(control->GetDrawable().mBorder.GetColour(), juce::Colour(0x00FFFFFFu));
    // The edit button: 24 x 34 at (6, 6) by default, a named child.
    EXPECT_EQ(container->GetEditButton()->getBounds(), juce::Rectangle<int>(6, 6, 24, 34));
    EXPECT_EQ(container->FindChild("Cutoff bg Edit", false), container->GetEditButton());

    std::vector<int> told;
    // The signal is registered before FindSignal is asked for it. The any_cast then needs the
    // exact type, a pointer to Signal<void(int)>, and throws on any other.
    ASSERT_TRUE(container->RegisterSignalImpl("HasHighlight"));
    auto* signal = boost::any_cast<Signal<void(int)>*>(container->FindSignal("HasHighlight")->value);
    signal->connect([&](int inValue) { told.push_back(inValue); });

    // On and edit together make the range editable. There is still no region, so neither write
    // adds an entry to told.
    SetValue(11, 1.0f, *container);
    SetValue(12, 1.0f, *container);
    // Switching the button on marks the whole range; off takes it away.
    container->GetEditButton()->SetToggleState(true);
    container->onSmartComponentClicked(container->GetEditButton(), ClickOn(*container->GetEditButton()));
    EXPECT_EQ(container->GetRegion(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(control->GetDrawable().mBorder.GetColour(), juce::Colour(0xFF00FF00u));
    EXPECT_TRUE(label.mOn);
    container->GetEditButton()->SetToggleState(false);
    container->onSmartComponentClicked(container->GetEditButton(), ClickOn(*container->GetEditButton()));
    EXPECT_EQ(container->GetRegion(), std::make_pair(-1.0f, -1.0f));
    EXPECT_EQ(control->GetDrawable().mBorder.GetColour(), juce::Colour(0x00FFFFFFu));
    EXPECT_FALSE(label.mOn);

    SetRegion(0.1f, 0.3f, *container);
    ASSERT_TRUE(container->RegisterSlotImpl("RemoveHighlight"));
    boost::any_cast<std::function<void()>>(container->FindSlot("RemoveHighlight")->value)();
    EXPECT_FALSE(container->HasRegion());
    // Traced in order: button on gives 1, button off 0, SetRegion(0.1, 0.3) 1 and the slot 0.
    EXPECT_EQ(told, (std::vector<int>{1, 0, 1, 0}));

    // Without a range the button shows while the pointer is over the container or inside it.
    EXPECT_FALSE(container->GetEditButton()->isVisible());
    // On and edit are still 1 from above, so the container is editable and the pointer alone
    // decides whether the button shows.
    container->onSmartComponentMouseEnter(control, ClickOn(*control));
    EXPECT_TRUE(container->IsMouseOver());
    EXPECT_TRUE(container->GetEditButton()->isVisible());
    // The event's (2, 2) in the control, which sits at (10, 10), is (12, 12) in the 100 x 60
    // container, so leaving the control does not leave the container.
    container->onSmartComponentMouseExit(control, ClickOn(*control));   // still inside the container
    EXPECT_TRUE(container->IsMouseOver());
    SetValue(13, 0.0f, *container);   // the hover parameter resets it
    EXPECT_FALSE(container->IsMouseOver());
    EXPECT_FALSE(container->GetEditButton()->isVisible());
}

TEST_F(Highlights, AHighlightableControlEditsItsOwnRange)
{
    mShared.mSharedComponents[HighlightOverlay::kName] = &mOverlay;
    // Overrides x and width only, so the button keeps the default y of 6 and height of 34.
    auto container = Create(R"(highlight-method="knob" enable-x="50" enable-w="10")");
    ASSERT_TRUE(container);
    Knob* knob = Load(*container, std::make_unique<Knob>());
    // Loading the knob moved the region from id 14 to the id the knob returns, while on, edit and
    // hover keep 11 to 13.
    EXPECT_EQ(container->GetParamIdFromIdx(HighlightContainer::kRegion), 40u);
    EXPECT_EQ(container->GetEditButton()->getBounds(), juce::Rectangle<int>(50, 6, 10, 34));

    SetValue(11, 1.0f, *container);
    SetValue(12, 1.0f, *container);
    SetRegion(0.25f, 0.5f, *container, 40);
    EXPECT_TRUE(container->IsHighlighted());
    container->GetEditButton()->SetToggleState(true);
    container->onSmartComponentClicked(container->GetEditButton(), ClickOn(*container->GetEditButton()));
    // The click goes to the knob instead of marking the whole range: a container that wrote the
    // region itself would have left (0, 1) rather than (0.25, 0.5).
    EXPECT_EQ(knob->mEditFrom, container->GetEditButton());
    EXPECT_EQ(container->GetRegion(), std::make_pair(0.25f, 0.5f));
}

TEST_F(Highlights, Errors)
{
    std::string error;
    // Nothing is registered yet, so the lookup of the overlay fails.
    EXPECT_FALSE(Create(R"(highlight-method="none")", &error));
    EXPECT_EQ(error, "highlightcontainer: can't find component \"Highlight Overlay\"");
    SmartComponent other("Highlight Overlay");
    // The lookup key differs from the name in the message: registering under this key is what
    // turns "can't find" into the wrong-type error.
    mShared.mSharedComponents["SD Tips Overlay"] = &other;
    EXPECT_FALSE(Create(R"(highlight-method="none")", &error));
    EXPECT_EQ(error, "highlightcontainer: component \"Highlight Overlay\" doesn't have the right type.");
    // Replaces the plain component with a real overlay, so that the cases below fail for their own
    // reasons.
    mShared.mSharedComponents[HighlightOverlay::kName] = &mOverlay;

    // Both attributes report an unknown value with the same wording, so the label's message also
    // says highlight-method.
    const struct
    {
        const char* attributes;
        const char* error;
    } cases[] = {
        {R"(highlight-method="ring")", "Cutoff bg: highlight-method unknown: ring"},
        {R"(label-highlight-method="blink")", "Cutoff bg: highlight-method unknown: blink"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Create(c.attributes, &error)) << c.attributes;
        EXPECT_EQ(error, c.error);
    }

    // A plain control cannot take the range edit; a missing control is named.
    auto knobless = Create("");
    ASSERT_TRUE(knobless);
    try
    {
        Load(*knobless);
        ADD_FAILURE() << "a plain control was taken as highlightable";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("HighlightContainer: comp 'Cutoff' is not highlightable."),
                  std::string::npos);
    }
    // The comp attribute replaces the name taken from the container's own. Nothing is loaded here,
    // so the lookup of "Resonance" fails.
    auto lonely = Create(R"(comp="Resonance" highlight-method="none")");
    ASSERT_TRUE(lonely);
    EXPECT_THROW(lonely->UpdateAfterChildrenLoading(), CException);

    // Four parameters are required.
    const std::string missing = R"(<highlightcontainer highlight-method="none">
  <multiple_params param="11" title="highlight-on"/>
</highlightcontainer>)";
    mTexts.push_back(std::make_unique<std::string>(missing));
    mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
    mDocuments.back()->parse<0>(mTexts.back()->data());
    try
    {
        // The delete frees the container if Create returns instead of throwing. With just
        // highlight-on given, highlight-edit is the first name found missing.
        delete HighlightContainer::Create(mDocuments.back()->first_node(), "Cutoff bg", mShared);
        ADD_FAILURE() << "three parameters missing";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Cutoff bg: Missing required parameter highlight-edit."),
                  std::string::npos);
    }

    rapidxml::xml_document<char> overlay;
    std::string text = R"(<highlight_overlay leds="a,b"/>)";
    overlay.parse<0>(text.data());
    // The list "a,b" is refused while the element is read, whereas a single name passes Create and
    // is looked up later, in InitAfterAllGUILoaded.
    EXPECT_THROW(HighlightOverlay::Create(overlay.first_node(), "Overlay", mShared), CException);
}

TEST_F(Highlights, TheOverlayCoversAllButTheMarkedContainersAndTheLeds)
{
    rapidxml::xml_document<char> document;
    std::string text = R"(<highlight_overlay leds="led"/>)";
    document.parse<0>(text.data());
    std::unique_ptr<HighlightOverlay> overlay(
        HighlightOverlay::Create(document.first_node(), HighlightOverlay::kName, mShared));
    EXPECT_EQ(overlay->GetLedNames(), std::vector<std::string>{"led"});
    // This test's own overlay takes the place of the fixture's, so both containers created below
    // enter the list that PaintContent goes through.
    mShared.mSharedComponents[HighlightOverlay::kName] = overlay.get();

    SmartComponent view("view");
    view.setBounds(0, 0, 200, 100);
    view.addAndMakeVisible(*overlay);
    overlay->setBounds(view.getLocalBounds());
    // Black at alpha 0xC0, so the alpha of a pixel tells whether the overlay painted there.
    overlay->GetDrawable().SetBackgroundColour(juce::Colour(0xC0000000u));
    auto marked = Create(R"(highlight-method="none")");
    auto unmarked = Create(R"(highlight-method="none")", nullptr, 21);
    ASSERT_TRUE(marked && unmarked);
    Load(*marked);
    Load(*unmarked);
    view.addAndMakeVisible(*marked);
    view.addAndMakeVisible(*unmarked);
    // Load gives every container the bounds (0, 0, 100, 60), so the final places must be set after
    // it.
    marked->setBounds(10, 10, 40, 30);
    unmarked->setBounds(60, 10, 40, 30);
    // On and edit are left at 0 for both containers; the region is the one difference between
    // them.
    SetRegion(0.0f, 1.0f, *marked);
    SetRegion(-1.0f, -1.0f, *unmarked, 24);
    SmartComponent led("led");
    view.addAndMakeVisible(led);
    led.setBounds(150, 60, 20, 20);

    // An unknown led name is refused; the known one stays visible.
    mShared.mSharedComponents.erase("led");
    // The led was not known when the overlay was created, so this call is where its name is
    // resolved. Calling it again after the failure works once the led is registered.
    EXPECT_THROW(overlay->InitAfterAllGUILoaded(mShared), CException);
    mShared.mSharedComponents["led"] = &led;
    overlay->InitAfterAllGUILoaded(mShared);

    // Offscreen nothing is showing: the areas are only left uncovered on a desktop window.
    view.addToDesktop(0);
    view.setVisible(true);
    // The image starts cleared, so alpha 0 below means that nothing was painted at that pixel.
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    {
        // The inner scope ends the Graphics before the pixels are read.
        juce::Graphics g(image);
        overlay->PaintContent(g);
    }
    view.removeFromDesktop();
    // (20, 20) lies in the marked container's 10 to 50 by 10 to 40, (70, 20) in the unmarked one's
    // 60 to 100 by 10 to 40, (160, 70) in the led's 150 to 170 by 60 to 80, and (5, 90) in none of
    // them.
    EXPECT_EQ(image.getPixelAt(20, 20).getAlpha(), 0) << "inside the marked container";
    EXPECT_EQ(image.getPixelAt(70, 20).getAlpha(), 0xC0) << "inside the unmarked one";
    EXPECT_EQ(image.getPixelAt(160, 70).getAlpha(), 0) << "the led";
    EXPECT_EQ(image.getPixelAt(5, 90).getAlpha(), 0xC0);

    // Close also drops always-on-top, and Open has to bring it back.
    overlay->Close();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isAlwaysOnTop());
    overlay->Open();
    EXPECT_TRUE(overlay->isAlwaysOnTop());
    view.removeAllChildren();
}

TEST_F(Highlights, PictureOfAMarkedAndAnUnmarkedControl)
{
    UseBuiltContent();   // the icon font
    mShared.mSharedComponents[HighlightOverlay::kName] = &mOverlay;
    SmartComponent panel("panel");
    // Room for two containers 100 wide and 60 high: they span x from 5 to 105 and from 115 to 215,
    // and y from 5 to 65.
    panel.setBounds(0, 0, 220, 70);
    panel.GetDrawable().SetBackgroundColour(juce::Colour(0xFF2A2D34u));
    const struct
    {
        int x;
        bool marked;
        int firstId;
    } controls[] = {{5, true, 11}, {115, false, 21}};
    std::vector<std::unique_ptr<HighlightContainer>> containers;
    for (const auto& c : controls)
    {
        auto container = Create(R"(highlight-method="border" highlight-color="FFF2C94C")", nullptr, c.firstId);
        ASSERT_TRUE(container);
        SmartComponent* control = Load(*container);
        control->GetDrawable().SetBackgroundColour(juce::Colour(0xFF4A5060u));
        control->GetDrawable().SetText("Cutoff");
        control->GetDrawable().SetTextColour(juce::Colours::white);
        container->InitAfterAllGUILoaded(mShared);
        // Both controls get on and edit, so they differ in the region alone. The unmarked one is
        // editable but has no range and no pointer over it, which keeps its button hidden.
        SetValue(uint32_t(c.firstId), 1.0f, *container);
        SetValue(uint32_t(c.firstId + 1), 1.0f, *container);
        c.marked ? SetRegion(0.0f, 1.0f, *container, uint32_t(c.firstId + 3))
                 : SetRegion(-1.0f, -1.0f, *container, uint32_t(c.firstId + 3));
        // Moves the container without changing the size Load gave it.
        container->setTopLeftPosition(c.x, 5);
        panel.addAndMakeVisible(*container);
        // The panel does not own its children, so the vector keeps the containers alive until the
        // picture is rendered.
        containers.push_back(std::move(container));
    }
    // The marked control: a yellow border and its edit toggle on; the other plain.
    EXPECT_TRUE(MatchesPicture(RenderComponent(panel), "widgets", "highlight_marked_and_unmarked"));
    panel.removeAllChildren();
}
