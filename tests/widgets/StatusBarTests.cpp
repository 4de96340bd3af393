// Status bars and the code box: progress texts and the indeterminate sweep as tables, the bars
// driven by their slot, by a value they follow and by parameters (hide timer, close on hide, the
// refused parameters), the code box's colouring, and pictures of both.
#include "jucecorvanelib/src/widgets/CodeBox.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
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

// A progress parameter (id 1) and a status-text data parameter (id 2).
struct Param : IParameterController
{
    // Takes the value and the text by reference: they belong to the Generator, which has to
    // outlive its controllers. A test changes them there and each controller sees it at its next
    // read.
    Param(uint32_t inId, IViewControlled* inListener, float& ioValue, std::string& ioText)
        : mId(inId), mListener(inListener), mValue(ioValue), mText(ioText)
    {
    }
    uint32_t GetParamId() const override { return mId; }
    // Only the progress parameter has a value; the others read 0.
    float GetValue() const override { return mId == 1 ? mValue : 0.0f; }
    bool IsDiscrete() const override { return false; }
    int32_t GetDiscreteValueCount() const override { return 0; }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return "p"; }
    std::string GetDisplayName() const override { return "p"; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetValueNames() const override { return mNames; }
    // A size above 0 marks a parameter as data. Only id 2 has one, so id 1 passes as a float, and
    // id 3 is refused where the status text is expected.
    uint32_t GetDataSize() const override { return mId == 2 ? 16 : 0; }
    DataBlock GetData() const override
    {
        // Built from the text's own characters and its current length, without the closing null:
        // "Saving" gives 6 bytes, not the 16 of GetDataSize.
        return {reinterpret_cast<const uint8_t*>(mText.c_str()), uint32_t(mText.size())};
    }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock&, bool) override {}
    // Writes and gestures are dropped, so what a bar shows can only have come from the Generator's
    // two fields.
    void SetValue(bool, float) override {}
    void BeginGesture() override {}
    void EndGesture() override {}

    uint32_t mId;
    IViewControlled* mListener;
    float& mValue;
    std::string& mText;
    std::vector<std::string> mNames;
};

// Makes a controller for whatever id it is asked for, all of them over the same value and text.
// Changing a field notifies nobody; a test has to call ParameterValueChanged on the bar
// afterwards.
struct Generator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<Param>(inId, inListener, mValue, mText);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    float mValue = 0.0f;
    std::string mText;
};

// Builds elements from XML text over the fake parameters. The parsed documents and their texts
// stay with the fixture, while the elements are locals of a test and so are gone before the nodes
// and the generator they were built on.
class StatusBarWidgets : public UiTest
{
protected:
    StatusBarWidgets()
    {
        UseBuiltContent();
        mShared.mParamControllerGenerator = &mGenerator;
        // Turns the names used in the XML into ids, with -1 for an unknown one. Other exists for
        // the refusal tests: it resolves to 3, which has no data.
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName == "Progress" ? 1 : inName == "Status" ? 2 : inName == "Other" ? 3 : -1;
        };
    }

    // Takes an element through its whole loading: create, set the bounds, read the attributes, set
    // the bounds again, finish. An exception on the way reaches the caller, which is how the
    // refused elements are tested.
    template <class Element>
    std::unique_ptr<Element> Build(SmartComponent* (*inCreate)(const rapidxml::xml_node<char>*, const std::string&, SShared&),
                                   const std::string& inXml, juce::Rectangle<int> inBounds = {0, 0, 120, 20})
    {
        // The placement every element of a view has.
        std::string xml = inXml;
        // Puts the placement right behind the tag name, found as the first blank, slash or closing
        // bracket after the opening one. In <progressbar/> that is position 12, just before the
        // slash.
        xml.insert(xml.find_first_of(" />", 1), " x=\"0\" y=\"0\" w=\"" + std::to_string(inBounds.getWidth()) +
                                                     "\" h=\"" + std::to_string(inBounds.getHeight()) + "\"");
        // rapidxml parses in place and its nodes point into this buffer, so the text has to live
        // as long as the document. Each string has its own allocation, since a short one holds its
        // characters inside itself and would take them along when the vector grows.
        mTexts.push_back(std::make_unique<std::string>(xml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        const auto* node = mDocuments.back()->first_node();
        std::unique_ptr<SmartComponent> made(inCreate(node, "bar", mShared));
        auto* element = dynamic_cast<Element*>(made.get());
        EXPECT_NE(element, nullptr);
        // Ownership passes from the base pointer to the one returned at the end; without the
        // release both would delete the element.
        made.release();
        element->setBounds(inBounds);
        element->InitFromXML(node, mShared);
        // Set once more, so that the requested bounds hold whatever InitFromXML made of the
        // placement attributes.
        element->setBounds(inBounds);
        element->UpdateAfterChildrenLoading();
        return std::unique_ptr<Element>(element);
    }

    static void SetProgress(SmartComponent& ioBar, double inValue)
    {
        // The cast needs the exact function type the slot was stored with; a near match, such as
        // one taking a float, would throw.
        boost::any_cast<std::function<void(double)>>(ioBar.FindSlot("SetProgress")->value)(inValue);
    }

    SShared mShared;
    Generator mGenerator;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

TEST(StatusBarTexts, PercentagesPrefixesAndTheIndeterminateSweep)
{
    struct Case
    {
        double mValue;
        const char* mText;
        bool mConcatenate;
        const char* mShown;
    };
    // Halves round up: 33.5 becomes 34 and 0.5 becomes 1. The text is put in front only when
    // concatenation is on. A negative value is indeterminate, so the prefix stands without a
    // percentage, and one above 1 shows nothing.
    const std::vector<Case> cases = {
        {0.5, "", false, "50%"},       {0.335, "", false, "34%"},   {0.005, "", false, "1%"},
        {0.5, "Saving", true, "Saving: 50%"}, {0.5, "Saving", false, "50%"}, {-1.0, "Saving", true, "Saving: "},
        {1.5, "", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IStatusBar::ProgressText(c.mValue, c.mText, c.mConcatenate), c.mShown) << c.mValue;
    EXPECT_EQ(ProgressBar::FilledSpan(0.5, 200.0f, 0), juce::Range<float>(0.0f, 100.0f));
    // A value above 1 is neither a share nor indeterminate, and fills nothing.
    EXPECT_EQ(ProgressBar::FilledSpan(2.0, 100.0f, 0), juce::Range<float>(0.0f, 0.0f));
    // 1000 ms into the two-second sweep: t = 0.7, the segment from 30 % to 70 %.
    const juce::Range<float> middle = ProgressBar::FilledSpan(-1.0, 100.0f, 3000);
    // 3000 ms is one whole sweep of 2000 and half of the next. The segment is 40 % wide and ends
    // at t, so it starts at 0.7 - 0.4 = 0.3.
    EXPECT_NEAR(middle.getStart(), 30.0f, 1e-3);
    EXPECT_NEAR(middle.getEnd(), 70.0f, 1e-3);
    // Near its end the segment is cut at the right edge.
    EXPECT_FLOAT_EQ(ProgressBar::FilledSpan(-1.0, 100.0f, 1999).getEnd(), 100.0f);
}

TEST_F(StatusBarWidgets, SlotsValuesAndParametersDriveTheBars)
{
    auto progress = Build<ProgressBar>(&Corvane::JuceCorvaneLib::StatusBars::CreateProgressBar, "<progressbar/>");
    progress->setVisible(true);
    SetProgress(*progress, 0.5);
    EXPECT_EQ(progress->GetText(), "50%");
    EXPECT_TRUE(progress->IsInProgress());
    // A value the bar follows is read by the poll timer.
    double followed = 0.2;
    // The bar gets the address of the local, so the variable has to stay alive for as long as the
    // bar follows it.
    progress->ShowProgress(&followed, true, "");
    followed = 0.7;
    // The poll timer needs a running message loop, which RunUntil provides until the text changes
    // or two seconds are over.
    ASSERT_TRUE(UiSession::RunUntil([&] { return progress->GetText() == "70%"; }, std::chrono::milliseconds(2000)));
    // Ends the following while the variable still exists: it was declared after the bar and is
    // destroyed before it.
    progress->HideProgress();
    EXPECT_FALSE(progress->IsInProgress());

    // The toolkit's bar: one child however often it is updated.
    auto plain = Build<StatusBar>(&Corvane::JuceCorvaneLib::StatusBars::CreateStatusBar, "<statusbar/>");
    plain->setVisible(true);
    for (const double value : {0.1, 0.2, 0.3})
        SetProgress(*plain, value);
    // Three updates reuse the same child instead of adding one each.
    EXPECT_EQ(plain->getNumChildComponents(), 1);
    EXPECT_TRUE(plain->isVisible());

    // Bound to a progress and a status parameter: the text without percentage, then the
    // percentage with the text before it; at 1 the hide timer ends the display and closes it.
    auto bound = Build<StatusBarControlled<ProgressBar>>(
        &Corvane::JuceCorvaneLib::StatusBars::CreateProgressBar,
        R"(<progressbar time-to-hide="100" close-on-hide="1" concatenate-percent-and-status="1">
             <multiple_params param="Progress"/><multiple_params param="Status"/></progressbar>)");
    bound->setVisible(true);
    mGenerator.mText = "Saving";
    // Id 2 is the status text. No progress has been reported so far, so the text stands alone,
    // without a colon.
    bound->ParameterValueChanged(2);
    EXPECT_EQ(bound->GetText(), "Saving");
    mGenerator.mValue = 0.5f;
    bound->ParameterValueChanged(1);
    EXPECT_EQ(bound->GetText(), "Saving: 50%");
    // A progress of 1 starts the hide timer of 100 ms. The bar turns invisible because of
    // close-on-hide, well within the two seconds allowed.
    mGenerator.mValue = 1.0f;
    bound->ParameterValueChanged(1);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !bound->isVisible(); }, std::chrono::milliseconds(2000)));
    EXPECT_FALSE(bound->IsInProgress());

    // Returns the message of the exception, or a fixed text when the element is accepted. That
    // text contains none of the fragments searched for below, so an accepted element fails its
    // check.
    const auto error = [&](const std::string& inXml) {
        try
        {
            Build<SmartComponent>(&Corvane::JuceCorvaneLib::StatusBars::CreateCircularStatusBar, inXml);
        }
        catch (const CException& e)
        {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_NE(error(R"(<circularstatusbar thickness="2"/>)").find("radius"), std::string::npos);
    // Radius and thickness are given from here on, so that the missing radius doesn't hide the
    // error about the parameters. Status is data and is refused as the progress; in the next
    // element Other has no data and is refused as the status.
    EXPECT_NE(error(R"(<circularstatusbar radius="8" thickness="2"><multiple_params param="Status"/></circularstatusbar>)")
                  .find("StatusBar first param should be a float (Progress)"),
              std::string::npos);
    EXPECT_NE(error(R"(<circularstatusbar radius="8" thickness="2"><multiple_params param="Progress"/><multiple_params param="Other"/></circularstatusbar>)")
                  .find("StatusBar first param should be data (Status)"),
              std::string::npos);
}

TEST(CodeBoxColours, MarkupQuotedStringsAndTheRest)
{
    using Pieces = std::vector<std::pair<std::string, juce::uint32>>;
    const juce::uint32 grey = CodeBox::kMarkupColour;
    const juce::uint32 orange = CodeBox::kStringColour;
    const juce::uint32 blue = CodeBox::kTextColour;
    // Each markup character is a piece of its own, even the slash and the bracket next to each
    // other, while other text runs on over blanks, as in "a b". A string keeps its quotes.
    EXPECT_EQ(CodeBox::ColourPieces(R"(<a b="c"/>)"),
              (Pieces{{"<", grey}, {"a b", blue}, {"=", grey}, {"\"c\"", orange}, {"/", grey}, {">", grey}}));
    EXPECT_EQ(CodeBox::ColourPieces("plain text"), (Pieces{{"plain text", blue}}));
    // A quote that is never closed colours everything up to the end as a string.
    EXPECT_EQ(CodeBox::ColourPieces(R"(x="open)"), (Pieces{{"x", blue}, {"=", grey}, {"\"open", orange}}));
}

TEST_F(StatusBarWidgets, PicturesOfTheBarsAndTheCodeBox)
{
    const char* look = R"(bg-color="ff2a2e36" fg-color="ff4f9d69" text-color="ffffffff" rounded-corners="a"
        rounded-corners-size="6")";
    auto half = Build<ProgressBar>(&Corvane::JuceCorvaneLib::StatusBars::CreateProgressBar,
                                   std::string("<progressbar ") + look + "/>", {0, 0, 160, 20});
    SetProgress(*half, 0.5);
    auto circle = Build<CircularStatusBar>(&Corvane::JuceCorvaneLib::StatusBars::CreateCircularStatusBar,
                                           std::string("<circularstatusbar radius=\"14\" thickness=\"4\" ") + look + "/>",
                                           {0, 0, 40, 40});
    SetProgress(*circle, 0.3);
    // Loaded by hand in the same steps as Build: CodeBox::Create returns a CodeBox pointer, and a
    // function returning that doesn't convert to the factory type Build takes.
    mTexts.push_back(std::make_unique<std::string>(R"(<codebox x="0" y="0" w="160" h="22" bg-color="ff1e1e1e" text-x="4"/>)"));
    mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
    mDocuments.back()->parse<0>(mTexts.back()->data());
    std::unique_ptr<CodeBox> code(CodeBox::Create(mDocuments.back()->first_node(), "code", mShared));
    code->setBounds(0, 0, 160, 22);
    code->InitFromXML(mDocuments.back()->first_node(), mShared);
    code->setBounds(0, 0, 160, 22);
    code->UpdateAfterChildrenLoading();
    code->SetColouredText(R"(<osc wave="saw"/>)");
    // The colours don't touch the text: it comes back as it was set.
    EXPECT_EQ(code->GetText(), R"(<osc wave="saw"/>)");
    // The three are stacked without overlap: the bar from 8 to 28, the circle from 34 to 74 and
    // the code box from 80 to 102.
    const juce::Image picture = RenderPainted(180, 110, [&](juce::Graphics& g) {
        g.drawImageAt(RenderComponent(*half), 10, 8);
        g.drawImageAt(RenderComponent(*circle), 10, 34);
        g.drawImageAt(RenderComponent(*code), 10, 80);
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "status-bars-and-code-box"));
}

} // namespace
