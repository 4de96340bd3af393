// The multi-point envelope editor over fake parameters: points and handles placed from the values,
// pixels and values both ways (plain, snapped, durations), points added, moved and removed with
// the parameters they write as one edit, bend handles, the auxiliary parameters, its errors, its
// states and a picture.
#include "MultiPointFixture.h"

#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <cmath>


// 400 x 116 with 16 px points: y pixels run from 8 (level 1) to 108 (level 0).
TEST_F(MultiPointEditor, PointsAndHandlesSitWhereTheValuesSay)
{
    auto editor = Build("", Params(4));
    ASSERT_EQ(editor->GetActiveCount(), 3);   // step 2 of 4: three points
    EXPECT_EQ(editor->GetPoint(0).GetCentre(), juce::Point<int>(0, 108));
    EXPECT_EQ(editor->GetPoint(1).GetCentre(), juce::Point<int>(100, 8));
    // The last point is held at the right edge whatever its x says.
    EXPECT_EQ(editor->GetPoint(2).GetCentre(), juce::Point<int>(400, 58));
    EXPECT_EQ(editor->GetHandleCount(), 2u);
    // A straight segment's handle sits centred on the middle of the line.
    EXPECT_EQ(editor->GetHandle(0).getBounds(), juce::Rectangle<int>(50 - 3, (108 + 8 - 9) / 2, 6, 9));
    EXPECT_EQ(editor->GetHandle(0).mBend, 0.0f);

    // A bent curve (value 0.25: tension -5) puts the handle on the curve at the middle.
    mBank.HostSets(*editor, kCurve, 0.25f);
    EXPECT_FLOAT_EQ(editor->GetHandle(0).mBend, -5.0f);
    const double middle = EnvelopeCurves::SegmentCurveY(0, 108, 100, 8, -5.0, 50);
    EXPECT_EQ(editor->GetHandle(0).getY(), int(middle - 9 / 2));
    EXPECT_LT(middle, 58.0);   // a negative tension rises early: the middle is already high
    // The path runs through the curve pixel by pixel.
    const juce::Path& path = editor->GetCurvePath();
    EXPECT_TRUE(path.contains(50.0f, float(middle) + 1.0f));
    EXPECT_FALSE(path.contains(50.0f, float(middle) - 1.0f));

    // Pixels and values both ways.
    EXPECT_FLOAT_EQ(editor->YPixelToValue(8), 1.0f);
    EXPECT_FLOAT_EQ(editor->YPixelToValue(58), 0.5f);
    EXPECT_FLOAT_EQ(editor->XPixelToValue(100, 0), 0.25f);
}

TEST_F(MultiPointEditor, PixelsBecomeValuesPlainSnappedOrAsDurations)
{
    struct Case
    {
        const char* attributes;
        bool snap;
        int pixel;
        int previous;
        float value;
    };
    // Durations: each segment spans at most 400 / 3 px from the previous point's centre.
    const Case cases[] = {
        {"", false, 100, 0, 0.25f},
        {"", false, 399, 1, 399.0f / 400.0f},
        {"", true, 52, 0, 0.125f},                     // 1.04 cells: within 0.2 of a line
        {"", true, 70, 0, 1.4f / 8.0f},                // 1.4 cells: left as it is
        {R"(magnetism="0.5")", true, 70, 0, 0.125f},
        {R"(x-relative="1" using-rates="1")", false, 100, 0, 0.75f},
        {R"(x-relative="1" using-rates="1")", false, 500, 0, 1.0f},
        {R"(x-relative="1" using-rates="1" inverted-rates="1")", false, 100, 0, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto editor = Build(std::string(R"(grid-size="8" )") + c.attributes, Params(4, {{"X0", "Snap To Grid"}}));
        editor->mSnapEnabled = c.snap;
        EXPECT_NEAR(editor->XPixelToValue(c.pixel, c.previous), c.value, 1e-6);
    }
    // In duration mode a point sits its duration after the previous one.
    mBank.mValues[kX + 1] = 0.3f;
    mBank.mValues[kX + 2] = 0.6f;
    auto durations = Build(R"(x-relative="1" using-rates="1" constrained-last-point="0")", Params(4));
    EXPECT_EQ(durations->GetPoint(1).GetCentre().x, int(400.0f / 3.0f * 0.3f));
    EXPECT_EQ(durations->GetPoint(2).GetCentre().x, int(400.0f / 3.0f * 0.3f) + int(400.0f / 3.0f * 0.6f));
}

TEST_F(MultiPointEditor, DraggingAPointWritesItsParametersInOneEdit)
{
    auto editor = Build("", Params(4));
    // Point 1 from (100, 8) by (+50, +50): x 0.375, y 0.5.
    Drag(editor->GetPoint(1), {50, 50});
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 1], 0.375f);
    EXPECT_FLOAT_EQ(mBank.mValues[kY + 1], 0.5f);
    EXPECT_EQ(editor->GetPoint(1).GetCentre(), juce::Point<int>(150, 58));
    EXPECT_EQ(mBank.mJournal.front(), "begin 11");
    EXPECT_EQ(mBank.mJournal.back(), "end 21");
    EXPECT_EQ(std::count(mBank.mJournal.begin(), mBank.mJournal.end(), "begin 11"), 1);
    // A point stops at its neighbours; the first stays on the left edge.
    Drag(editor->GetPoint(1), {-400, 0});
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 1], 0.0f);
    Drag(editor->GetPoint(0), {100, -50});
    EXPECT_EQ(editor->GetPoint(0).GetCentre().x, 0);
    EXPECT_FLOAT_EQ(mBank.mValues[kY], 0.5f);

    // Shift pushes every following point by as much, none beyond 1 (unconstrained last point).
    mBank.mValues[kX + 1] = 0.25f;
    auto free = Build(R"(constrained-last-point="0")", Params(4));
    EXPECT_EQ(free->GetPoint(2).GetCentre().x, 200);
    Drag(free->GetPoint(1), {300, 0}, juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 1], 1.0f);
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 2], 1.0f);

    // Without level every y is 0.5 and vertical drags change nothing.
    auto flat = Build(R"(without-level="1" has-tension="0")", Params(4, {}, false));
    Drag(flat->GetPoint(1), {0, 40});
    EXPECT_EQ(flat->GetPoint(1).GetCentre().y, 58);
}

TEST_F(MultiPointEditor, PointsAreAddedAndRemovedAsOneEditEach)
{
    auto editor = Build("", Params(4));
    mBank.mValues[kCurve] = 0.3f;
    mBank.HostSets(*editor, kCurve, 0.3f);
    // A press between points 0 and 1 inserts point 1; the old point 1 becomes 2.
    const juce::Point<float> press{40.0f, 58.0f};
    const auto left = juce::ModifierKeys::leftButtonModifier;
    editor->mouseDown(Event(press, press, left));
    editor->mouseUp(Event(press, press, left));
    ASSERT_EQ(editor->GetActiveCount(), 4);
    EXPECT_FLOAT_EQ(mBank.mValues[kCount], 1.0f);
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 1], 0.1f);
    EXPECT_FLOAT_EQ(mBank.mValues[kY + 1], 0.5f);
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 2], 0.25f);
    EXPECT_FLOAT_EQ(mBank.mValues[kY + 2], 1.0f);
    // The left segment keeps the curve it split, the right one is straight.
    EXPECT_FLOAT_EQ(mBank.mValues[kCurve], 0.3f);
    EXPECT_FLOAT_EQ(mBank.mValues[kCurve + 1], 0.5f);
    EXPECT_EQ(editor->GetEditedPoint(), 1);
    for (uint32_t id : {kCount, kX + 1, kY + 1, kCurve, kCurve + 1})
        EXPECT_EQ(std::count(mBank.mJournal.begin(), mBank.mJournal.end(), "begin " + std::to_string(id)), 1) << id;
    EXPECT_EQ(std::count_if(mBank.mJournal.begin(), mBank.mJournal.end(),
                            [](const std::string& e) { return e.rfind("end", 0) == 0; }),
              std::count_if(mBank.mJournal.begin(), mBank.mJournal.end(),
                            [](const std::string& e) { return e.rfind("begin", 0) == 0; }));
    // At the maximum a press adds nothing.
    mBank.mJournal.clear();
    editor->mouseDown(Event(press, press, left));
    editor->mouseUp(Event(press, press, left));
    EXPECT_EQ(editor->GetActiveCount(), 4);
    EXPECT_TRUE(mBank.mJournal.empty());

    // A right click on a point removes it at the release; never the first nor the held last one.
    Drag(editor->GetPoint(2), {0, 0}, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(editor->GetActiveCount(), 3);
    EXPECT_FLOAT_EQ(mBank.mValues[kX + 2], 1.0f);   // the last point moved down
    EXPECT_FLOAT_EQ(mBank.mValues[kCount], 2.0f / 3.0f);
    Drag(editor->GetPoint(0), {0, 0}, juce::ModifierKeys::rightButtonModifier);
    Drag(editor->GetPoint(2), {0, 0}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(editor->GetActiveCount(), 3);
    // Never below the minimum.
    Drag(editor->GetPoint(1), {0, 0}, juce::ModifierKeys::rightButtonModifier);
    Drag(editor->GetPoint(1), {0, 0}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(editor->GetActiveCount(), 2);
}

TEST_F(MultiPointEditor, BendHandlesBendTheirSegmentAsOneEdit)
{
    auto editor = Build("", Params(4));
    auto& handle = editor->GetHandle(0);
    const int straightTop = handle.getY();
    // 50 px up on a rising segment: e^-1 - 1 of tension, written as its curve value.
    const juce::Point<float> at = handle.getLocalBounds().getCentre().toFloat();
    handle.mouseDown(Event(at, at));
    handle.mouseDrag(Event(at, at + juce::Point<float>(0, -50)));
    handle.mouseUp(Event(at, at + juce::Point<float>(0, -50)));
    EXPECT_NEAR(mBank.mValues[kCurve], EnvelopeCurves::CurveFromTension(float(std::exp(-1.0) - 1.0), 10.0f), 1e-6);
    EXPECT_EQ(mBank.mJournal.front(), "begin 30");
    EXPECT_EQ(mBank.mJournal.back(), "end 30");
    EXPECT_LT(handle.getY(), straightTop);   // the middle rose
    // Ctrl: the same drag bends ten times less.
    const float before = handle.mBend;
    handle.mouseDown(Event(at, at));
    handle.mouseDrag(Event(at, at + juce::Point<float>(0, -50), juce::ModifierKeys::ctrlModifier));
    handle.mouseUp(Event(at, at));
    ASSERT_LT(before, 0.0f);
    EXPECT_NEAR(handle.mBend, -((1.0f - before) * std::exp(0.1f) - 1.0f), 1e-5);
    // A double click straightens it.
    handle.mouseDoubleClick(Event(at, at));
    EXPECT_FLOAT_EQ(mBank.mValues[kCurve], 0.5f);
    EXPECT_EQ(handle.getY(), straightTop);
}

TEST_F(MultiPointEditor, AuxiliaryParametersFollowTheirRules)
{
    const std::vector<std::pair<std::string, std::string>> extra = {{"Link", "LinkFirstAndLast"}, {"Zoom", "Scale"}};
    mIds["Link"] = 50;
    mIds["Zoom"] = 51;
    mBank.mValues[51] = 1.0f;
    auto editor = Build("", Params(4, extra));
    // Linking copies the first level to the last; a new first level follows at the other end.
    mBank.HostSets(*editor, 50, 1.0f);
    EXPECT_FLOAT_EQ(mBank.mValues[kY + 2], 0.0f);
    mBank.HostSets(*editor, kY, 0.75f);
    EXPECT_FLOAT_EQ(mBank.mValues[kY + 2], 0.75f);
    EXPECT_EQ(editor->GetPoint(2).GetCentre().y, editor->GetPoint(0).GetCentre().y);

    // The count shrinks by two: the last point stays, the two before it go.
    mBank.mValues[kCount] = 1.0f;
    editor->ParameterValueChanged(int32_t(kCount));
    ASSERT_EQ(editor->GetActiveCount(), 4);
    mBank.HostSets(*editor, kCount, 1.0f / 3.0f);
    EXPECT_EQ(editor->GetActiveCount(), 2);
    EXPECT_EQ(editor->GetPoint(1).GetCentre().x, 400);

    // A zoom of -1 turns a non-bipolar curve upside down.
    mBank.HostSets(*editor, 51, 0.0f);
    EXPECT_DOUBLE_EQ(editor->ZoomedY(8.0), 116.0 - 8.0);

    // The grid slot and the states.
    boost::any_cast<std::function<void(double, double)>>(editor->FindSlot("SetGridSize")->value)(0.5, 0.0);
    EXPECT_EQ(editor->mGridSize, 64);
    boost::any_cast<std::function<void(double, double)>>(editor->FindSlot("SetGridSize")->value)(0.9, 0.0);
    EXPECT_EQ(editor->mGridSize, 32);
    boost::any_cast<std::function<void(int, int)>>(editor->FindSlot("Status")->value)(0, 0);
    EXPECT_EQ(editor->GetStatus(), 0);
    EXPECT_FALSE(editor->GetPoint(0).isVisible());
    EXPECT_FALSE(editor->mDrawAlpha);
    boost::any_cast<std::function<void(int, int)>>(editor->FindSlot("Status")->value)(0, 3);
    EXPECT_EQ(editor->mSegmentColour, juce::Colour(0xff4fc3f7u));
    EXPECT_FLOAT_EQ(editor->mFillAlpha, 0.1f);
    EXPECT_TRUE(editor->GetPoint(0).isVisible());
}

TEST_F(MultiPointEditor, ErrorsOfTheElement)
{
    EXPECT_EQ(ErrorOf(R"(max-points="1")", Params(1)), "BasicMultiPointEnvelopEditor needs at least 2 points");
    EXPECT_EQ(ErrorOf(R"(max-points="1" without-level="1")", Params(1, {}, false)),
              "BasicMultiPointEnvelopEditor needs at least 2 points");
    EXPECT_EQ(ErrorOf("", Params(4, {{"X0", "Snap To Grid"}})), "Attribute (grid-size) required not defined");
    mTexts.push_back(std::make_unique<std::string>(R"(<multisegment max-points="4"/>)"));
    rapidxml::xml_document<char> document;
    document.parse<0>(mTexts.back()->data());
    try
    {
        delete BasicMultiPointEnvelopEditor::Create(document.first_node(), "mseg", mShared);
        ADD_FAILURE() << "created without a segment colour";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Attribute (segment-color) required not defined"), std::string::npos);
    }
}

TEST_F(MultiPointEditor, PictureOfTheEditor)
{
    mBank.mValues[kCount] = 1.0f;
    mBank.mValues[kY + 3] = 0.1f;
    mBank.mValues[kCurve] = 0.3f;
    mBank.mValues[kCurve + 1] = 0.75f;
    mIds["Phase"] = 60;
    mIds["Position"] = 61;
    mBank.mSteps[60] = 4;
    mBank.mValues[60] = 0.6f;
    mBank.mValues[61] = 0.5f;
    auto editor = Build(R"(x="0" y="0" w="240" h="90" bg-color="ff1e2127" border-color="ffffffff" grid-size="8"
                           pt-color="ffffffff")",
                        Params(4, {{"Phase", "Feedback Current Phase"}, {"Position", "Current Phase Position"},
                                   {"X0", "Snap To Grid"}}),
                        240, 90, true);
    editor->ParameterValueChanged(60);
    editor->ParameterValueChanged(61);
    editor->setVisible(true);
    editor->SelectPoint(1, false);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*editor), "widgets", "multipoint_envelope"));
}
