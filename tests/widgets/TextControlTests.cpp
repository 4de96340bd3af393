// Text controls and comboboxes: the combobox's item order (display orders, sub-menus, index
// mapping) as tables, the combobox and the parameter-bound text box over a fake parameter (what
// they show, what they write, their attribute errors), the text box's number forms and input
// filters, and pictures of both in their states.
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/ComboboxItemOrder.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/TextBoxControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace
{

// Runs the call and gives back the CException message up to its last opening parenthesis, so a
// message with parentheses of its own keeps them when another one follows. Without any parenthesis
// rfind returns npos and the whole text stays. Exceptions of unrelated types, such as the
// std::logic_error from Build, pass through and fail the test.
std::string ErrorText(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& e)
    {
        const std::string text = e.what();
        return text.substr(0, text.rfind('('));
    }
    return "no exception";
}

// ---- the item order ---------------------------------------------------------------------------

TEST(ComboboxOrder, DisplayOrdersReadTheirRangesAndRefuseMalformedOnes)
{
    struct Case
    {
        const char* mValue;
        int32_t mCount;
        std::vector<int32_t> mIndices;
        const char* mError;
    };
    // An empty mError stands for "no exception". In "5_0_2-3" the range 2-3 unfolds to 2, 3 after
    // the single entries 5 and 0. "0_1_2_3_0" names five indices for four entries, and "0-5"
    // reaches past index 3.
    const std::vector<Case> cases = {
        {"5_0_2-3", 6, {5, 0, 2, 3}, ""},
        {"0_1-3", 4, {0, 1, 2, 3}, ""},
        {"01-2", 4, {}, "display-order 01-2 attribute on component c not well formed"},
        {"0_1_2_3_0", 4, {}, "display-order 0_1_2_3_0 attribute on component c not well formed (idxVstX_idxVstY_...)"},
        {"0-5", 4, {}, "display-order 0-5 attribute on component c not well formed (idxVstX_idxVstY_...)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        // Declared anew for each case: when the parser throws, the assignment never happens, so a
        // refused order must compare equal to the empty mIndices.
        std::vector<int32_t> indices;
        const std::string error = ErrorText([&] { indices = ComboboxItemOrder::ParseDisplayOrder(c.mValue, c.mCount, "c"); });
        EXPECT_EQ(error, *c.mError != 0 ? c.mError : "no exception");
        EXPECT_EQ(indices, c.mIndices);
    }
}

TEST(ComboboxOrder, MapsHideSkippedEntriesAndSubMenusTakeTheFollowingPositions)
{
    ComboboxItemOrder order;
    order.Reset(6);
    order.SetDisplayOrder({5, 0, 2}, "c");
    // The map runs from text index to position: text 5 comes first, text 0 second and text 2
    // third, while -1 marks the texts the order leaves out.
    EXPECT_EQ(order.GetParamToDisplay(), (std::vector<int32_t>{1, -1, 2, -1, -1, 0}));
    EXPECT_EQ(order.TextIndexOf(0), 5);
    EXPECT_EQ(order.TextIndexOf(3), -1);
    EXPECT_EQ(order.GetMainCount(), 3u);
    // Texts 1 and 4 get positions 3 and 4, right after the three main ones. The total rises to
    // five and the main count stays at three.
    order.AddSubMenu("More", {1, 4}, "1_4", "c");
    EXPECT_EQ(order.GetItemCount(), 5u);
    EXPECT_EQ(order.GetMainCount(), 3u);
    EXPECT_EQ(order.DisplayOf(4), 4);
    EXPECT_EQ(order.GetSubMenus().at(0).mPositions, (std::vector<uint32_t>{3, 4}));
    // The next and previous positions wrap over the positions in use.
    EXPECT_EQ(order.Next(4), 0);
    EXPECT_EQ(order.Previous(0), 4);
    // A sub-menu entry that is no text, or that finds every position taken, is refused whole.
    EXPECT_NE(ErrorText([&] { order.AddSubMenu("Bad", {7}, "7", "c"); }), "no exception");
    // Takes position 5, the last of the six. It is called outside ErrorText, so it would fail the
    // test by throwing if the refused "Bad" menu had kept that position.
    order.AddSubMenu("Last", {3}, "3", "c");
    EXPECT_EQ(ErrorText([&] { order.AddSubMenu("Full", {0}, "0", "c"); }),
              "display-order 0 attribute on component c out of order for indexParam 6");
    EXPECT_EQ(ErrorText([&] { order.SetDisplayOrder({0, 6}, "c"); }),
              "display-order attribute on component c out of order for indexParam 6");
    // No position in use: next and previous stay where they are.
    ComboboxItemOrder empty;
    empty.Reset(3);
    empty.SetDisplayOrder({}, "c");
    EXPECT_EQ(empty.Next(0), 0);
    EXPECT_EQ(empty.Previous(0), 0);
}

TEST(ComboboxOrder, ValuesAndTextIndices)
{
    // The pairs fit value times count, cut to a whole number and held at the last index: 0.75 * 4
    // gives 3, and 1.0 * 4 gives 4, held at 3. Rounding value * (count - 1) would not fit, since
    // 0.75 * 3 is 2.25 and would show entry 2.
    const std::vector<std::pair<float, int32_t>> shown = {{0.0f, 0}, {0.33f, 1}, {0.5f, 2}, {0.75f, 3}, {1.0f, 3}};
    for (const auto& [value, index] : shown)
        EXPECT_EQ(ComboboxItemOrder::TextIndexOfValue(value, 4), index) << value;
    // The way back divides by count - 1, so the last entry lands on 1. Index 1 of 4 becomes 1/3,
    // and 1/3 * 4 = 1.33 reads as index 1 again.
    EXPECT_FLOAT_EQ(ComboboxItemOrder::ValueOfTextIndex(1, 4), 1.0f / 3.0f);
    // With a single entry count - 1 is zero, so this case needs an answer of its own: value 0.
    EXPECT_EQ(ComboboxItemOrder::ValueOfTextIndex(0, 1), 0.0f);
    EXPECT_EQ(ComboboxItemOrder::TextIndexOfValue(1.0f, 1), 0);
}

// ---- a fake parameter -------------------------------------------------------------------------

struct FakeParam : IParameterController
{
    // Lives outside the controllers, which the widgets own, so a test can set values and read the
    // writes without reaching into a widget. Controllers hold it by reference, so it must outlive
    // them; two widgets bound to the same id see the same value.
    struct State
    {
        // The writes and gesture marks in call order, from all controllers together. Reads leave
        // no entry.
        std::vector<std::string> mJournal;
        float mValue = 0.0f;
        std::vector<std::string> mNames;
        std::vector<uint8_t> mData;
        float mSecondValue = 0.0f;
    };
    FakeParam(uint32_t inId, IViewControlled* inListener, State& ioState)
        : mId(inId), mListener(inListener), mState(ioState)
    {
    }
    // Id 8 selects the two-valued "Sync" parameter with its own value; every other id acts as
    // "Mode".
    bool Second() const { return mId == 8; }
    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return Second() ? mState.mSecondValue : mState.mValue; }
    // Follows from the names alone: a test that clears mNames turns "Mode" into a parameter that
    // is not discrete.
    bool IsDiscrete() const override { return !GetValueNames().empty(); }
    int32_t GetDiscreteValueCount() const override { return int32_t(GetValueNames().size()); }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return Second() ? "Sync" : "Mode"; }
    std::string GetDisplayName() const override { return GetName(); }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetValueNames() const override { return Second() ? mOffOn : mState.mNames; }
    uint32_t GetDataSize() const override { return Second() ? 0 : uint32_t(mState.mData.size()); }
    // Points into mData without copying, so the block is valid only until the vector is next
    // assigned.
    DataBlock GetData() const override { return {mState.mData.data(), uint32_t(mState.mData.size())}; }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    // The vector takes the size of the incoming block, with no padding or cutting here. A test
    // that expects eight bytes after typing "abc" therefore checks that the text box itself sent
    // all eight.
    void SetData(const DataBlock& inData, bool inNotify) override
    {
        mState.mData.assign(inData.mData, inData.mData + inData.mSize);
        mState.mJournal.push_back("data");
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    // Stores the value before notifying, because the listener is called back at once and may read
    // GetValue. The journal line tells a notifying write from a silent one, and %.4g shortens the
    // value: 2/7 is logged as "set 7 0.2857".
    void SetValue(bool inNotify, float inValue) override
    {
        (Second() ? mState.mSecondValue : mState.mValue) = inValue;
        char text[48];
        std::snprintf(text, sizeof text, "set %u %.4g%s", mId, double(inValue), inNotify ? " notify" : "");
        mState.mJournal.push_back(text);
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void BeginGesture() override { mState.mJournal.push_back("begin"); }
    void EndGesture() override { mState.mJournal.push_back("end"); }

    uint32_t mId;
    IViewControlled* mListener;
    State& mState;
    // Stays empty; GetDescription returns a reference and needs an object that lives as long as
    // the controller. mOffOn is a member for the same reason.
    std::string mText;
    std::vector<std::string> mOffOn = {"Off", "On"};
};

// Hands out a new controller for each request, all of them working on the one mState, so the
// journal shows how writes to both parameters interleave.
struct FakeGenerator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<FakeParam>(inId, inListener, mState);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    // Empties the journal while returning it, so each expectation covers only what was written
    // since the previous call. Tests also call it just to drop the entries made while building.
    std::vector<std::string> Take() { return std::exchange(mState.mJournal, {}); }
    FakeParam::State mState;
};

// Elements built by a test are locals of its body, so they are gone before the members here, which
// their controllers and XML nodes refer to, are destroyed.
class TextControls : public UiTest
{
protected:
    TextControls()
    {
        UseBuiltContent();
        mShared.mParamControllerGenerator = &mGenerator;
        // Maps the two parameter names used in the XML to the ids FakeParam knows; any other name
        // gives -1.
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName == "Mode" ? 7 : inName == "Sync" ? 8 : -1;
        };
    }

    // rapidxml parses in place: it writes into the text, and its nodes point into that buffer.
    // Text and document are therefore both kept until the test ends. Each string sits behind a
    // unique_ptr because a growing vector would otherwise move short strings, and their characters
    // with them, to a new address.
    const rapidxml::xml_node<char>* Parse(const std::string& inXml)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return mDocuments.back()->first_node();
    }

    // Builds the element as the builder does: create, size, read the common attributes, load.
    template <class Element, class Creator = Element>
    std::unique_ptr<Element> Build(const std::string& inXml, juce::Rectangle<int> inBounds = {0, 0, 120, 24})
    {
        const auto* node = Parse(inXml);
        // Creator supplies the factory and Element names the class expected back. For a bound text
        // box TextBox::Create is called and has to return a TextBoxControlled, which the cast
        // below checks.
        std::unique_ptr<SmartComponent> made(Creator::Create(node, "c", mShared));
        auto* element = dynamic_cast<Element*>(made.get());
        if (element == nullptr)
            throw std::logic_error("built another class");
        made.release();
        element->setBounds(inBounds);
        element->InitFromXML(node, mShared);
        // Repeated so that the element has the requested bounds whatever reading the attributes
        // did to them.
        element->setBounds(inBounds);
        element->UpdateAfterChildrenLoading();
        return std::unique_ptr<Element>(element);
    }

    // Builds the element only for its error and drops it at once. With two template arguments the
    // call needs extra parentheses inside EXPECT_EQ, as the macro would split it at the comma.
    template <class Element, class Creator = Element>
    std::string ErrorOf(const std::string& inXml)
    {
        return ErrorText([&] { Build<Element, Creator>(inXml); });
    }

    SShared mShared;
    FakeGenerator mGenerator;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

// Starts with a space because it is appended directly to the tag name. Width and height agree with
// the default bounds of Build.
constexpr const char* kPlace = R"( x="0" y="0" w="120" h="24")";

// The element is always bound to "Mode"; a combobox with two parameters has to be written out by
// hand.
std::string Combo(const std::string& inAttributes, const std::string& inChildren = {})
{
    return std::string("<combobox") + kPlace + R"( param="Mode" )" + inAttributes + ">" + inChildren + "</combobox>";
}

// Has no parameter of its own, so a bound text box gets its param through inAttributes.
std::string Box(const std::string& inAttributes)
{
    return std::string("<textbox") + kPlace + " " + inAttributes + "/>";
}

// ---- the combobox -----------------------------------------------------------------------------

TEST_F(TextControls, ComboboxShowsTheValuesTextAndWritesAChoiceAsOneEdit)
{
    mGenerator.mState.mNames = {"Sine", "Saw", "Square", "Noise"};
    mGenerator.mState.mValue = 0.5f;
    // renamed-elements holds pairs, a text and then its replacement. The value 0.5 * 4 selects
    // entry 2, "Square", which has no replacement.
    auto combobox = Build<Combobox>(Combo(R"(renamed-elements="Saw,Ramp")"));
    EXPECT_EQ(combobox->GetText(), "Square");
    std::vector<int> switched;
    combobox->RegisterSignalImpl("SwitchIdx");
    // any_cast needs the exact stored type, here a pointer to the signal, and throws
    // boost::bad_any_cast for another. Connecting after the build keeps the initial value out of
    // the list.
    boost::any_cast<Signal<void(int)>*>(combobox->FindSignal("SwitchIdx")->value)->connect([&](int i) { switched.push_back(i); });

    // The host moves the value: the renamed text shows in the closed combobox only.
    mGenerator.mState.mValue = 0.34f;
    // Setting the fake's state directly notifies nobody, so the test makes the call itself. 0.34 *
    // 4 = 1.36 selects entry 1.
    combobox->ParameterValueChanged(7);
    EXPECT_EQ(combobox->GetText(), "Ramp");
    EXPECT_EQ(combobox->GetMenuText(1), "Saw");
    EXPECT_EQ(switched, std::vector<int>{1});

    // A choice from the menu (item id 4, the fourth entry) is one gesture; the same choice again
    // writes nothing.
    mGenerator.Take();
    // Item ids start at 1, so id 4 is index 3 and is written as 3 / 3 = 1.
    combobox->ApplyMenuResult(4);
    EXPECT_EQ(mGenerator.Take(), (std::vector<std::string>{"begin", "set 7 1 notify", "end"}));
    EXPECT_EQ(combobox->GetText(), "Noise");
    combobox->ApplyMenuResult(4);
    EXPECT_EQ(mGenerator.Take(), (std::vector<std::string>{"begin", "end"}));
    // A JUCE popup menu returns 0 when it is closed without a choice; not even a gesture may be
    // opened then.
    combobox->ApplyMenuResult(0);
    EXPECT_TRUE(mGenerator.Take().empty());

    // Out-of-range values are held in range.
    LogCapture log({"gui"}, "text_controls_combobox");
    mGenerator.mState.mValue = -0.2f;
    combobox->ParameterValueChanged(7);
    EXPECT_EQ(combobox->GetText(), "Sine");
    EXPECT_TRUE(log.Contains("Combobox updated to a negative value")) << log.All();
}

TEST_F(TextControls, ComboboxOrdersHidesAndDisablesEntriesAndTogglesItsSecondParameter)
{
    mGenerator.mState.mNames = {"Sine", "Saw", "Square", "Noise"};
    auto combobox = Build<Combobox>(Combo(R"(exclude-elements="Saw" disable-elements="Square")"));
    // Without "Saw" the later entries move up: "Square" goes to position 1 and "Noise" to 2. A
    // disabled entry keeps its position, and IsDisabled is asked by text index, where 2 is
    // "Square".
    EXPECT_EQ(combobox->GetItemOrder().GetParamToDisplay(), (std::vector<int32_t>{0, -1, 1, 2}));
    EXPECT_TRUE(combobox->GetItemOrder().IsDisabled(2));
    // The slots step over the positions in use.
    combobox->RegisterSlotImpl("SetNextItem");
    // Steps from position 0 to 1, which is "Square": stepping leaves out hidden entries but not
    // disabled ones. The value is 2 / (4 - 1), computed from the text index and not from the
    // position.
    boost::any_cast<std::function<void()>>(combobox->FindSlot("SetNextItem")->value)();
    EXPECT_EQ(combobox->GetText(), "Square");
    EXPECT_FLOAT_EQ(mGenerator.mState.mValue, 2.0f / 3.0f);

    // An unknown text is named in the message, alone or after a valid one. A single "Saw" fails
    // because renaming needs pairs, and "0_4" because four names end at index 3.
    const std::vector<std::pair<std::string, std::string>> errors = {
        {R"(display-order="0_1" exclude-elements="Saw")", "c: display-order and exclude-elements are not compatible"},
        {R"(exclude-elements="Sin")", "c: exclude-elements: 'Sin' not found in text array."},
        {R"(disable-elements="Saw,Tri")", "c: disable-elements: 'Tri' not found in text array."},
        {R"(renamed-elements="Saw")", "c: renamed-elements badly formatted"},
        {R"(renamed-elements="Tri,T")", "c: renamed-elements: 'Tri' not found in text array."},
        {R"(display-order="0_4")", "display-order attribute on component c out of order for indexParam 4"},
    };
    for (const auto& [attributes, error] : errors)
        EXPECT_EQ(ErrorOf<Combobox>(Combo(attributes)), error) << attributes;

    // "main-param" and "additional-param": the last menu item flips the second, two-valued one.
    auto both = Build<Combobox>(std::string("<combobox") + kPlace +
                                R"(><multiple_params title="main-param" param="Mode"/><multiple_params title="additional-param" param="Sync"/></combobox>)");
    mGenerator.Take();
    // Four names take the ids 1 to 4, so the extra item is 5. It switches "Sync" from 0 to 1 as
    // its own gesture, and the entry shown for "Mode" has to stay the same.
    const int32_t shown = both->GetDisplayValue();
    both->ApplyMenuResult(5);
    EXPECT_EQ(mGenerator.Take(), (std::vector<std::string>{"begin", "set 8 1 notify", "end"}));
    EXPECT_EQ(both->GetDisplayValue(), shown);
}

// ---- the text box -----------------------------------------------------------------------------

TEST(TextBoxNumbers, NumbersAreReadLimitedAndWrittenBack)
{
    // A plain TEST has no UiTest fixture, so the session is started here.
    UiSession::Start();
    LogCapture log({"gui"}, "text_controls_numbers");
    struct Case
    {
        const char* mText;
        bool mHex;
        const char* mShown;
        const char* mLogged;
    };
    // Both forms are held at the largest 32-bit number, 4294967295, but only the decimal one logs
    // it. Text that is no number gives an empty result and a log line; leading zeros are dropped
    // and hexadecimal comes back in lower case with its prefix.
    const std::vector<Case> cases = {
        {"FF", true, "0xff", ""},
        {"0x1A2B", true, "0x1a2b", ""},
        {"123456789abc", true, "0xffffffff", ""},
        {"zz", true, "", "the text entered in textbox is non hexadecimal : zz"},
        {"007", false, "7", ""},
        {"99999999999999999999999", false, "4294967295", "the integer entered in textbox is too big : 99999999999999999999999."},
        {"x", false, "", "the text entered in textbox is non decimal : x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Keeps a message of an earlier case from satisfying or breaking this one.
        log.Clear();
        EXPECT_EQ(TextBox::NormaliseNumber(c.mText, c.mHex, "FilterInputText"), c.mShown);
        if (*c.mLogged != 0)
            EXPECT_TRUE(log.Contains(c.mLogged)) << log.All();
        else
            EXPECT_FALSE(log.Contains("textbox")) << log.All();
    }
}

TEST_F(TextControls, TextBoxFiltersWhatIsTypedAndRefusesBadAttributes)
{
    auto box = Build<TextBox>(Box(R"(data-type="filename" max-length="5" editable="true")"));
    juce::TextEditor& editor = box->GetEditor();
    editor.setText("ab", false);
    editor.setHighlightedRegion({0, 2});
    // Two selected of two: room for five, the forbidden characters dropped.
    editor.insertTextAtCaret("x/y:z*w?q");
    EXPECT_EQ(editor.getText(), "xyzwq");
    editor.setHighlightedRegion({0, 2});
    // Two of five characters are selected, so three remain and there is room for two: "12"
    // replaces "xy" and the "3" is dropped.
    editor.insertTextAtCaret("123");
    EXPECT_EQ(editor.getText(), "12zwq");

    auto hex = Build<TextBox>(Box(R"(data-type="hex")"));
    hex->SetTextBoxText("FF");
    EXPECT_EQ(hex->GetText(), "0xff");
    auto limited = Build<TextBox>(Box(R"(data-type="limited-string")"));
    limited->SetTextBoxText("a/b<c>");
    EXPECT_EQ(limited->GetText(), "abc");

    // Data types are case-sensitive. The four-byte UTF-8 character is refused although it is a
    // single one, while the three-byte one after the loop passes. The last row has two errors and
    // expects the data type to be reported, which fixes the order of the checks.
    const std::vector<std::pair<std::string, std::string>> errors = {
        {R"(data-type="Hex")", "textbox: unknown data type 'Hex'"},
        {R"(password-char="ab")", "textbox: password-char: must be only one unicode character."},
        {"password-char=\"\xF0\x9F\x8E\xB9\"", "textbox: password-char: must be only one unicode character."},
        {R"(highlight-color="00ffffff")",
         "Cannot use transparentwhite colour for attribute highlight-color on component textbox as it is the default value"},
        {R"(data-type="bad" highlight-color="00ffffff")", "textbox: unknown data type 'bad'"},
    };
    for (const auto& [attributes, error] : errors)
        EXPECT_EQ(ErrorOf<TextBox>(Box(attributes)), error) << attributes;
    EXPECT_EQ(ErrorOf<TextBox>(Box("password-char=\"\xE2\x80\xA2\"")), "no exception");
}

TEST_F(TextControls, ParameterTextBoxShowsStepsAndDataAndWritesWhatIsAccepted)
{
    // Eight names give the steps 0 to 7, and the offset of 1 shows them as 1 to 8.
    mGenerator.mState.mNames = std::vector<std::string>(8, "x");
    auto box = Build<TextBoxControlled, TextBox>(Box(R"(param="Mode" data-type="dec" discrete-offset="1" editable="true")"));
    EXPECT_EQ(box->GetText(), "1");
    mGenerator.mState.mValue = 1.0f;
    box->ParameterValueChanged(7);
    EXPECT_EQ(box->GetText(), "8");
    // A typed step opens the gesture, the validation closes it; 0 and 12 are limited and shown so.
    mGenerator.Take();
    box->SetTextBoxText("3");
    EXPECT_TRUE(box->IsEditGestureOpen());
    box->NotifyTextValidated(true);
    // Typing 3 means step 2, written as 2 / 7. It is written without notifying, since the box
    // already shows the right text.
    EXPECT_EQ(mGenerator.Take(), (std::vector<std::string>{"begin", "set 7 0.2857", "end"}));
    box->SetTextBoxText("0");
    EXPECT_EQ(box->GetText(), "1");
    box->SetTextBoxText("12");
    EXPECT_EQ(box->GetText(), "8");
    box->NotifyTextValidated(true);
    // Limited entries are written with a notification, which makes the box replace the typed text:
    // 0 becomes 1 (value 0) and 12 becomes 8 (value 1). Two texts share one gesture because it
    // stays open until the validation.
    EXPECT_EQ(mGenerator.Take(), (std::vector<std::string>{"begin", "set 7 0 notify", "set 7 1 notify", "end"}));

    // Hexadecimal steps; a text of ten characters writes nothing and shows the step again.
    auto hex = Build<TextBoxControlled, TextBox>(Box(R"(param="Mode" data-type="hex" editable="true")"));
    // The new box reads the value 1 left in the shared state; without an offset that is step 7.
    EXPECT_EQ(hex->GetText(), "0x7");
    mGenerator.Take();
    hex->SetTextBoxText("0xffffffff");
    EXPECT_EQ(hex->GetText(), "0x7");
    // The gesture opens as soon as text arrives, before the text is found unusable, so "begin"
    // stands without a "set".
    EXPECT_EQ(mGenerator.Take(), (std::vector<std::string>{"begin"}));
    hex->NotifyTextValidated(false);

    EXPECT_EQ((ErrorOf<TextBoxControlled, TextBox>(Box(R"(param="Mode" data-type="string")"))),
              "c: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".");
    // With no names and no data bytes yet, the parameter is neither discrete nor data, and the
    // build has to refuse it.
    mGenerator.mState.mNames.clear();
    EXPECT_EQ((ErrorOf<TextBoxControlled, TextBox>(Box(R"(param="Mode" data-type="dec")"))),
              "c: TextBox parameter must be data or discrete.");

    // A data parameter of four bytes: a number of its bytes in machine order, or its bytes as text.
    mGenerator.mState.mData = {1, 2, 3, 4};
    auto data = Build<TextBoxControlled, TextBox>(Box(R"(param="Mode" data-type="hex" editable="true")"));
    // The lowest byte comes first on a little-endian machine, so 1, 2, 3, 4 reads as 0x04030201,
    // shown without its leading zero.
    EXPECT_EQ(data->GetText(), "0x4030201");
    data->SetTextBoxText("0x10");
    EXPECT_EQ(mGenerator.mState.mData, (std::vector<uint8_t>{0x10, 0, 0, 0}));
    mGenerator.mState.mData = std::vector<uint8_t>(8, 0);
    // Without a data-type the bytes are text. Shorter text is filled up with zeros to the
    // parameter's size; longer text is cut at eight bytes, leaving no terminating zero.
    auto text = Build<TextBoxControlled, TextBox>(Box(R"(param="Mode" editable="true")"));
    text->SetTextBoxText("abc");
    EXPECT_EQ(mGenerator.mState.mData, (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    text->SetTextBoxText("abcdefghij");
    EXPECT_EQ(mGenerator.mState.mData, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
}

// ---- pictures ---------------------------------------------------------------------------------

TEST_F(TextControls, PicturesOfTheComboboxAndTheTextBoxInTheirStates)
{
    // 0.4 * 4 = 1.6 selects entry 1, so the picture shows "Sawtooth".
    mGenerator.mState.mNames = {"Sine", "Sawtooth", "Square", "Noise"};
    mGenerator.mState.mValue = 0.4f;
    const char* look = R"(bg-color="ff2a2e36" text-color="ffd8dee9" rounded-corners="a" rounded-corners-size="4"
        border="1" border-thickness="1" border-color="ff4c566a")";
    auto combobox = Build<Combobox>(Combo(std::string(look) + R"( display-drop-down="1" custom-dropdown-icon="v"
        drop-down-font="Inter-Regular.ttf" drop-down-size="12" dropdown-icon-offset-x="6" drop-down-color="ff88c0d0"
        text-x="8")"));
    auto empty = Build<TextBox>(Box(std::string(look) + R"( editable="true" empty-text="Name" text-x="4")"));
    auto filled = Build<TextBox>(Box(std::string(look) + R"( editable="true" text-x="4")"));
    filled->SetTextBoxText("Warm Pad");
    auto shortened = Build<TextBox>(Box(std::string(look) + R"( editable="true" text-ellipsize="1" text-x="4")"));
    shortened->SetTextBoxText("A very long preset name indeed");
    // Shortening affects only what is displayed; GetFullText still returns the whole name.
    EXPECT_TRUE(shortened->IsShortened());
    EXPECT_EQ(shortened->GetFullText(), "A very long preset name indeed");
    // Leaves out editable, yet text set from code is still accepted.
    auto disabled = Build<TextBox>(Box(std::string(look) + R"( text-x="4")"));
    disabled->SetTextBoxText("Locked");
    std::vector<SmartComponent*> rows = {combobox.get(), empty.get(), filled.get(), shortened.get(), disabled.get()};
    // Each row is 32 px: 24 for the element and a gap of 8. Five rows and the extra 8 make 168,
    // which leaves the same gap below the last one. The order of rows is the order in the stored
    // picture.
    const juce::Image picture = RenderPainted(140, int(rows.size()) * 32 + 8, [&](juce::Graphics& g) {
        for (size_t row = 0; row < rows.size(); ++row)
        {
            // setOrigin is relative to the current origin, so without restoring the state after
            // each row the offsets would add up.
            const juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(10, 8 + int(row) * 32);
            g.drawImageAt(RenderComponent(*rows[row]), 0, 0);
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "text-controls"));
}

} // namespace
