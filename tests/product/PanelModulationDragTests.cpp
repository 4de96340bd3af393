// Modulation made by hand on the product's panel, with the X server's pointer: LFO 1's caption
// dragged onto Line 1's DCW knob makes the route LFO 1 > Line 1 DCW (one edit of the host, one
// step of the history) and the note it plays brightens and darkens at the LFO's rate; the knob's
// cell pops up the route's amount; LFO 1's Routes switch shows the route on the knob's ring,
// where a drag changes its amount; LFO 1's caption pops up the destinations it modulates; the
// matrix page shows the route; undo takes it away.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/DestinationEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/TooltipComponent.h"
#include "jucecorvanelib/src/widgets/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "basictools/xml_tools.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <functional>
#include <map>
#include <regex>
#include <set>

using Corvane::Host::MidiMessage;
using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;

namespace
{
constexpr int32_t kPanelModulationDragTestsBlock = 256;
constexpr double kPanelModulationDragTestsRate = 48000.0;
const size_t kWindow = size_t(std::lround(4.0 * kPanelModulationDragTestsRate / 220.0));
const std::string kRoute = "Modulations_ControlDst6_ControlSrc10_Amount";   // LFO 1 > Line 1 DCW

class PanelModulationDrag : public ProductTest::PanelInProcess
{
protected:
    Steinberg::Vst::IEditController* Controller() { return mProduct.mPlugin->GetController(); }
    double Value(const std::string& inParam) { return Controller()->getParamNormalized(Id(inParam)); }
    void SetPlain(const std::string& inParam, double inPlain)
    {
        const double value = Controller()->plainParamToNormalized(Id(inParam), inPlain);
        ASSERT_EQ(Controller()->setParamNormalized(Id(inParam), value), Steinberg::kResultOk);
        std::vector<float> left(kPanelModulationDragTestsBlock), right(kPanelModulationDragTestsBlock);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(mProduct.mPlugin->Process({}, {{Id(inParam), 0, value}}, outputs, kPanelModulationDragTestsBlock));
    }
    void MoveTo(juce::Point<int> inScreen)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
    juce::Point<int> Centre(const std::string& inTitle) { return Find(inTitle)->getScreenBounds().getCentre(); }

    // The brightness of a held A3 over every four of its periods (18 ms) for 2 s (after 0.3 s):
    // the level of its first difference over its own level, which a wider phase distortion raises.
    std::vector<double> Brightness()
    {
        mProduct.Play(750, kPanelModulationDragTestsBlock);   // the tails of what played before
        std::vector<float> out;
        for (int block = 0; block < int(2.3 * kPanelModulationDragTestsRate / kPanelModulationDragTestsBlock); ++block)
        {
            std::vector<MidiMessage> midi;
            if (block == 0)
                midi.push_back({0, {0x90, 57, 100}});
            const std::vector<float> played = mProduct.Play(1, kPanelModulationDragTestsBlock, midi);
            out.insert(out.end(), played.begin(), played.end());
        }
        mProduct.Play(1, kPanelModulationDragTestsBlock, {{0, {0x80, 57, 0}}});
        std::vector<double> brightness;
        const size_t window = kWindow;
        for (size_t start = size_t(0.3 * kPanelModulationDragTestsRate); start + window <= out.size(); start += window)
        {
            std::vector<float> difference(window - 1);
            for (size_t i = 0; i + 1 < window; ++i)
                difference[i] = out[start + i + 1] - out[start + i];
            const double level = Corvane::Test::Rms(out.data() + start, window);
            brightness.push_back(level > 1e-6 ? Corvane::Test::Rms(difference) / level : 0.0);
        }
        return brightness;
    }
    static double Swing(const std::vector<double>& inCurve)
    {
        const auto [low, high] = std::minmax_element(inCurve.begin(), inCurve.end());
        const double mean = std::accumulate(inCurve.begin(), inCurve.end(), 0.0) / double(inCurve.size());
        return (*high - *low) / mean;
    }
    // How often the curve swings around its mean: crossings / 2 per second.
    static double Rate(const std::vector<double>& inCurve)
    {
        const double mean = std::accumulate(inCurve.begin(), inCurve.end(), 0.0) / double(inCurve.size());
        int crossings = 0;
        for (size_t i = 1; i < inCurve.size(); ++i)
            crossings += (inCurve[i - 1] - mean < 0.0) != (inCurve[i] - mean < 0.0) ? 1 : 0;
        return crossings / 2.0 / (double(inCurve.size()) * double(kWindow) / kPanelModulationDragTestsRate);
    }
    // A source's caption pressed, held until its drag starts, carried to the knob and dropped once
    // the route's amount shows the tentative modulation.
    void DragOnto(const std::string& inSource, const std::string& inKnob, const std::string& inRoute,
                  const std::function<void()>& inWhileOver = {})
    {
        auto& source = dynamic_cast<Corvane::JuceCorvaneLib::ModulationDragSource&>(*Find(inSource));
        const juce::Point<int> from = Centre(inSource);
        MoveTo(from);
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        MoveTo(from + juce::Point<int>(6, 0));
        ASSERT_TRUE(UiSession::RunUntil([&] { return source.IsDragging(); }, 20s));
        const juce::Point<int> to = Centre(inKnob);
        for (int step = 1; step <= 6; ++step)
            MoveTo(from + (to - from) * step / 6);
        ASSERT_TRUE(UiSession::RunUntil([&] { return std::abs(Value(inRoute) - 0.625) < 1e-6; }, 20s)) << inRoute;
        if (inWhileOver)
            inWhileOver();
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !source.IsDragging(); }, 20s));
    }
    // The pointer resting on the source's caption pops up its one destination with the route's
    // amount, inside the panel and over every section; then it leaves and the pop-up closes.
    void ExpectDestinationShown(const std::string& inSource, const std::string& inDestination, const std::string& inRoute,
                                const std::string& inPicture)
    {
        MoveTo(Centre(inSource));
        auto* destinations = dynamic_cast<Corvane::JuceCorvaneLib::DestinationEditorBase*>(Find("Mod Destination Editor"));
        ASSERT_NE(destinations, nullptr);
        ASSERT_TRUE(UiSession::RunUntil([&] { return destinations->isVisible(); }, 20s));
        ASSERT_EQ(destinations->GetShownEntries().size(), 1u);
        EXPECT_EQ(destinations->GetShownEntries()[0].mName, inDestination);
        EXPECT_EQ(destinations->GetRows()[0].mAmount->GetParamIdFromIdx(0), Id(inRoute));
        EXPECT_FALSE(destinations->GetRows()[1].mContainer->isVisible());
        EXPECT_TRUE(mRoot.getScreenBounds().contains(destinations->getScreenBounds()));
        ExpectOnTop(*destinations);
        EXPECT_TRUE(Corvane::Test::MatchesPicture(
            SettledPicture(Find(inSource)->getScreenBounds().getUnion(destinations->getScreenBounds()).expanded(8)),
            "product", inPicture, {24, 0.03}));
        MoveTo(Centre("Modulation Title"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !destinations->isVisible(); }, 20s));
    }
    // What lies next to a destination: what shows in its section (the nearest holder that paints
    // a background) within a quarter of its smaller side, its own cell and what holds it left
    // out: controls, and texts; by name, on the screen.
    static std::vector<std::pair<std::string, juce::Rectangle<int>>> NextTo(juce::Component& inOwner)
    {
        namespace JCL = Corvane::JuceCorvaneLib;
        juce::Component* section = inOwner.getParentComponent();
        for (juce::Component* c = inOwner.getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* smart = dynamic_cast<JCL::DeclarativeUI::SmartComponent*>(c);
                smart != nullptr && smart->GetDrawable().mBackground.GetColour().getAlpha() > 0)
            {
                section = c;
                break;
            }
        const juce::Rectangle<int> own = inOwner.getScreenBounds();
        const juce::Rectangle<int> near = own.expanded(std::max(8, std::min(own.getWidth(), own.getHeight()) / 4));
        std::vector<std::pair<std::string, juce::Rectangle<int>>> found;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (!inComponent.isShowing() || &inComponent == &inOwner || inOwner.isParentOf(&inComponent) ||
                dynamic_cast<JCL::IModulationEditor*>(&inComponent) != nullptr)
                return;
            auto* smart = dynamic_cast<JCL::DeclarativeUI::SmartComponent*>(&inComponent);
            const bool control = dynamic_cast<JCL::DeclarativeUI::IViewControlled*>(&inComponent) != nullptr ||
                                 dynamic_cast<JCL::ButtonBase*>(&inComponent) != nullptr;
            const bool text = smart != nullptr && !smart->GetText().empty();
            if ((control || text) && !inComponent.isParentOf(&inOwner))
            {
                if (near.intersects(inComponent.getScreenBounds()))
                    found.emplace_back(inComponent.getName().toStdString(), inComponent.getScreenBounds());
                return;
            }
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(*section);
        return found;
    }
    static void ExpectClearOf(juce::Component& inOwner, juce::Rectangle<int> inArea, const std::string& inWhat)
    {
        for (const auto& [neighbour, area] : NextTo(inOwner))
            EXPECT_FALSE(area.intersects(inArea)) << inWhat << " " << inArea.toString() << " covers " << neighbour;
    }
    // What the pointer meets at the pop-up's corners and centre is the pop-up: no section lies over it.
    static void ExpectOnTop(juce::Component& inPopup)
    {
        const juce::Rectangle<int> area = inPopup.getScreenBounds().reduced(4);
        for (const juce::Point<int> at : {area.getTopLeft(), area.getTopRight(), area.getCentre(), area.getBottomLeft(),
                                          area.getBottomRight()})
        {
            juce::Component* met = juce::Desktop::getInstance().findComponentAt(at);
            EXPECT_TRUE(met == &inPopup || inPopup.isParentOf(met)) << (met != nullptr ? met->getName() : "nothing");
        }
    }
};

} // namespace

TEST_F(PanelModulationDrag, LfoOneDraggedOntoTheDcwKnobModulatesItsBrightnessUntilUndone)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    // Init's LFO 1 as it starts: a sine at a rate heard at once; Line 1 alone.
    UiSession::RunFor(200ms);
    const std::vector<double> before = Brightness();
    EXPECT_LT(Swing(before), 0.05);
    ASSERT_DOUBLE_EQ(Value(kRoute), 0.5);

    UiSession::RunUntil([&] { return std::chrono::steady_clock::now() >= historyOpens; }, 10s);
    auto* host = mProduct.mPlugin->GetHostContext();
    host->TakeEdits();
    auto& undo = mProduct.mController->GetUndoSystem();
    const int steps = undo.GetTransactionCount();
    // While LFO 1 is held over the knob its amount pops up clear of what lies next to the knob.
    DragOnto("LFO 1 Source", "Line 1 DCW", kRoute, [&] {
        juce::Component* popup = Find("Mod Source Editor");
        ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
        UiSession::RunFor(100ms);
        ExpectClearOf(*Find("Line 1 DCW Cell"), popup->getScreenBounds(), "the pop-up");
        EXPECT_FALSE(Corvane::Test::SavePicture(Corvane::Test::CaptureScreen(Find("Line 1")->getScreenBounds().getUnion(
                                                    popup->getScreenBounds())),
                                                "product", "pop-up-while-dragged-onto-line-1-dcw")
                         .empty());
    });
    UiSession::RunFor(200ms);
    ProductTest::ExpectOneGesture(host->TakeEdits(), Id(kRoute), 0.625, 1);
    EXPECT_EQ(undo.GetTransactionCount(), steps + 1);
    EXPECT_DOUBLE_EQ(Value(kRoute), 0.625);
    EXPECT_NEAR(Value("Osc1_DCWBase"), Controller()->plainParamToNormalized(Id("Osc1_DCWBase"), 35.0), 1e-6);

    // The engine hears it: the note's brightness swings at LFO 1's rate.
    const std::vector<double> after = Brightness();
    EXPECT_GT(Swing(after), 0.15);
    EXPECT_NEAR(Rate(after), 4.0, 0.6);

    // Resting on the knob: its cell pops up the route's amount knob in LFO 1's colour.
    MoveTo(Centre("Line 1 DCW") + juce::Point<int>(1, 1));
    auto* editor = Find("Mod Source Editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isVisible(); }, 20s));
    auto* amount = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(
        Find("Mod Source Editor Amount 1"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetParamIdFromIdx(0), Id(kRoute));
    EXPECT_FALSE(Find("Mod Source Editor Amount 2")->isVisible());
    UiSession::RunFor(100ms);
    const juce::Rectangle<int> popupArea = Find("Line 1 DCW Cell")->getScreenBounds().getUnion(editor->getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(popupArea.expanded(8)), "product",
                                              "modulation-source-editor", {24, 0.03}));

    // Resting on LFO 1's caption: its pop-up lists the destination it modulates, with its amount.
    ExpectDestinationShown("LFO 1 Source", "Line 1 DCW", kRoute, "modulation-destination-editor");

    // LFO 1's Routes switch: the DCW knob's ring shows the route; a drag on it changes the amount.
    MoveTo(Centre("LFO 1 Routes"));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    auto* display = dynamic_cast<Corvane::JuceCorvaneLib::WithModulationDisplay*>(Find("Line 1 DCW"));
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return display->mAssignMode; }, 20s));
    UiSession::RunFor(200ms);
    host->TakeEdits();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        Corvane::Test::CaptureScreen(Find("Line 1 DCW Cell")->getScreenBounds().expanded(8)), "product",
        "modulation-knob-with-route", {24, 0.03}));
    // The ring (the centre turns the knob's own value) is pressed at its top and dragged up.
    const juce::Point<int> ring = Centre("Line 1 DCW") - juce::Point<int>(0, Find("Line 1 DCW")->getHeight() * 2 / 5);
    Drag(ring, ring + juce::Point<int>(0, -12));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(kRoute) > 0.63; }, 20s));
    UiSession::RunFor(200ms);
    const double dragged = Value(kRoute);
    ProductTest::ExpectOneGesture(host->TakeEdits(), Id(kRoute), dragged, 0, 1e-4);
    EXPECT_NEAR(Value("Osc1_DCWBase"), Controller()->plainParamToNormalized(Id("Osc1_DCWBase"), 35.0), 1e-6);
    EXPECT_EQ(undo.GetTransactionCount(), steps + 2);
    MoveTo(Centre("LFO 1 Routes"));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !display->mAssignMode; }, 20s));

    // The matrix page shows the route in LFO 1's column of the LFO sources, on Line 1 DCW's row.
    Click("Modulation Matrix Tab");
    Click("Matrix LFO Tab");
    auto* cell = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find("Matrix Cell 1 Line 1 DCW"));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return cell->GetParamIdFromIdx(cell->GetCurrentParamIdx()) == Id(kRoute); }, 20s));
    EXPECT_NEAR(cell->GetParameterController(int32_t(Id(kRoute)))->GetValue(), dragged, 1e-6);

    // Undone twice: the amount's drag, then the route.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(Value(kRoute), 0.625, 1e-6);
    ASSERT_TRUE(undo.Undo());
    EXPECT_DOUBLE_EQ(Value(kRoute), 0.5);
    const std::vector<double> undone = Brightness();
    EXPECT_LT(Swing(undone), 0.05);
    Click("Modulation LFOs Tab");
}

// The matrix's column headers are the sources: each drags its own source (its index is the one
// whose routes the parameters number), and every knob a route reaches takes it.
TEST_F(PanelModulationDrag, EverySourceOfTheMatrixPagesDragsItsOwnRoutes)
{
    // "Mod: <source> > Line 1 DCW" of the parameter file, by source.
    std::map<std::string, std::string> toDcw;
    const std::string params = xml_tools::ReadFileToString(std::string(LUMO_SOURCE_DIR) + "/data/resources/Lumo V.xml");
    const std::regex route("name=\"(\\w+)\" display_name=\"Mod: (.+?) &gt; Line 1 DCW\"");
    for (auto it = std::sregex_iterator(params.begin(), params.end(), route); it != std::sregex_iterator(); ++it)
        toDcw[std::regex_replace((*it)[2].str(), std::regex("&amp;"), "&")] = (*it)[1].str();
    ASSERT_EQ(toDcw.size(), 28u);
    auto* editor = dynamic_cast<Corvane::JuceCorvaneLib::SourceEditorWithMatrix*>(Find("Mod Source Editor"));
    ASSERT_NE(editor, nullptr);
    std::set<int> indices;
    const std::regex header("Matrix (Play|LFO|Macro|Voice|Comb|EG 1|EG 2) (.+) Caption");
    std::function<void(juce::Component&)> visit = [&](juce::Component& inComponent) {
        for (juce::Component* child : inComponent.getChildren())
        {
            auto* source = dynamic_cast<Corvane::JuceCorvaneLib::ModulationDragSource*>(child);
            std::smatch match;
            const std::string title = source != nullptr ? source->GetTitle() : std::string();
            if (source != nullptr && std::regex_match(title, match, header))
            {
                SCOPED_TRACE(title);
                indices.insert(source->GetSourceIndex());
                ASSERT_EQ(toDcw.count(match[2].str()), 1u);
                EXPECT_EQ(editor->GetPairId(0, source->GetSourceIndex(), 13), int32_t(Id(toDcw[match[2].str()])));
            }
            visit(*child);
        }
    };
    visit(mRoot);
    EXPECT_EQ(indices.size(), 28u);

    // An envelope, a macro, the player's controllers, the voice's key and LFO 2 onto knobs of the
    // lines, the master, the arpeggiator and the modulation section: each drop one gesture and one
    // undo step, which takes it back.
    struct Case
    {
        const char* mTab;
        const char* mSource;
        const char* mKnob;
        const char* mRoute;
        const char* mPicture = nullptr;   // of the knob's pop-up
    };
    const Case cases[] = {
        {"Matrix EG 1 Tab", "Matrix EG 1 Line 1 Amp EG Caption", "Line 1 Pan", "Modulations_ControlDst10_AudioSrc5_Amount"},
        {"Matrix EG 2 Tab", "Matrix EG 2 Line 2 DCW EG Caption", "Master Tune", "Modulations_ControlDst2_AudioSrc4_Amount",
         "modulation-master-tune-source-editor"},
        {"Matrix Macro Tab", "Matrix Macro Macro 1 Caption", "Line 2 Level", "Modulations_ControlDst9_ControlSrc1_Amount"},
        {"Matrix Play Tab", "Matrix Play Mod Wheel Caption", "Arp Gate", "Modulations_ControlDst37_ControlSrc6_Amount"},
        {"Matrix Play Tab", "Matrix Play Velocity Caption", "Line 2 Fine", "Modulations_ControlDst16_ControlSrc5_Amount"},
        {"Matrix Play Tab", "Matrix Play Aftertouch Caption", "Unison Detune", "Modulations_ControlDst3_ControlSrc8_Amount"},
        {"Matrix Voice Tab", "Matrix Voice Key Caption", "Arp Rate", "Modulations_ControlDst25_ControlSrc16_Amount"},
        {"Matrix Comb Tab", "Matrix Comb Expression Caption", "Master Volume", "Modulations_ControlDst1_ControlSrc9_Amount"},
        {nullptr, "LFO 2 Source", "Mod Amount", "Modulations_ControlDst17_ControlSrc11_Amount"},
    };
    UiSession::RunUntil([&] { return std::chrono::steady_clock::now() >= ProductTest::UndoHistoryOpens(); }, 10s);
    auto* host = mProduct.mPlugin->GetHostContext();
    auto& undo = mProduct.mController->GetUndoSystem();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mSource);
        Click(c.mTab != nullptr ? "Modulation Matrix Tab" : "Modulation LFOs Tab");
        if (c.mTab != nullptr)
            Click(c.mTab);
        ASSERT_TRUE(UiSession::RunUntil([&] { return Find(c.mSource)->isShowing(); }, 20s));
        ASSERT_DOUBLE_EQ(Value(c.mRoute), 0.5);
        UiSession::RunFor(200ms);
        host->TakeEdits();
        const int step = undo.GetCurrentTransactionNumber();
        DragOnto(c.mSource, c.mKnob, c.mRoute);
        UiSession::RunFor(200ms);
        // The knobs the drag crossed on its way had their tentative routes taken back.
        std::map<uint32_t, std::vector<Corvane::Host::HostContext::Edit>> edits;
        for (const auto& edit : host->TakeEdits())
            edits[edit.id].push_back(edit);
        ProductTest::ExpectOneGesture(edits[Id(c.mRoute)], Id(c.mRoute), 0.625, 1);
        edits.erase(Id(c.mRoute));
        for (const auto& [id, crossed] : edits)
            ProductTest::ExpectOneGesture(crossed, id, 0.5);
        EXPECT_EQ(undo.GetCurrentTransactionNumber(), step + 1);
        // Resting on the knob: its pop-up shows the route over every section.
        MoveTo(Centre(c.mKnob) + juce::Point<int>(1, 1));
        ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isVisible(); }, 20s));
        ExpectOnTop(*editor);
        if (c.mPicture != nullptr)
            EXPECT_TRUE(Corvane::Test::MatchesPicture(
                SettledPicture(Find(c.mKnob)->getScreenBounds().getUnion(editor->getScreenBounds()).expanded(8)),
                "product", c.mPicture, {24, 0.03}));
        MoveTo(Centre("Modulation Title"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !editor->isVisible(); }, 20s));
        ASSERT_TRUE(undo.Undo());
        EXPECT_DOUBLE_EQ(Value(c.mRoute), 0.5);
    }

    // An envelope's Routes switch: the pan knob's ring shows that envelope's route, made again.
    Click("Modulation Matrix Tab");
    Click("Matrix EG 1 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("Matrix EG 1 Line 1 Amp EG Caption")->isShowing(); }, 20s));
    DragOnto("Matrix EG 1 Line 1 Amp EG Caption", "Line 1 Pan", cases[0].mRoute);
    Click("Matrix EG 1 Line 1 Amp EG Routes");
    auto* pan = dynamic_cast<Corvane::JuceCorvaneLib::WithModulationDisplay*>(Find("Line 1 Pan"));
    auto* panBinding = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find("Line 1 Pan"));
    ASSERT_TRUE(pan != nullptr && panBinding != nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return pan->mAssignMode; }, 20s));
    EXPECT_EQ(panBinding->GetParamIdFromIdx(pan->mModAmountIndex), Id(cases[0].mRoute));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        SettledPicture(Find("Modulation Matrix")->getScreenBounds().withHeight(60).expanded(4)), "product",
        "modulation-matrix-sources", {24, 0.03}));
    Click("Matrix EG 1 Line 1 Amp EG Routes");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !pan->mAssignMode; }, 20s));

    // Resting on the envelope's header: its pop-up lists the pan.
    ExpectDestinationShown("Matrix EG 1 Line 1 Amp EG Caption", "Line 1 Pan", cases[0].mRoute,
                           "modulation-matrix-source-destinations");
    ASSERT_TRUE(undo.Undo());
    Click("Modulation LFOs Tab");
}

TEST_F(PanelModulationDrag, ARouteRowCutToItsWidthNamesItsDestinationWholeOnTheBar)
{
    // LFO 1 reaches Line 1's pitch envelope rate, the longest name of its pop-up's rows.
    auto* destinations = dynamic_cast<Corvane::JuceCorvaneLib::DestinationEditorWithMatrix*>(Find("Mod Destination Editor"));
    ASSERT_NE(destinations, nullptr);
    constexpr uint32_t kLfo1 = 17;   // the matrix's sources in the pop-ups' order
    const int32_t route = destinations->GetAmountParamId(kLfo1, 0);
    ASSERT_NE(route, -1);
    ASSERT_EQ(Controller()->setParamNormalized(uint32_t(route), 0.75), Steinberg::kResultOk);
    UiSession::RunFor(100ms);
    MoveTo(Centre("LFO 1 Source"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return destinations->isVisible(); }, 20s));
    ASSERT_EQ(destinations->GetShownEntries().size(), 1u);
    const std::string name = destinations->GetShownEntries()[0].mName;
    EXPECT_EQ(name, "Line 1 Pitch EG Rate");
    auto* text = destinations->GetRows()[0].mText;
    ASSERT_GT(text->GetDrawable().GetTextDrawable().GetFont().getStringWidthFloat(name), float(text->getWidth()))
        << "the row shows its name whole";

    // Along the pop-up onto the row's text: the bar names the destination whole.
    auto* bar = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*>(
        Find(Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName));
    ASSERT_NE(bar, nullptr);
    const juce::Point<int> row = text->getScreenBounds().getCentre();
    MoveTo({Centre("LFO 1 Source").x, row.y});
    MoveTo(row);
    EXPECT_TRUE(UiSession::RunUntil([&] { return bar->GetText() == name; }, 20s)) << bar->GetText();
    EXPECT_TRUE(destinations->isVisible());
    EXPECT_EQ(text->GetTooltipText(), name);
}

// Every place of the panel a modulation can be dropped on (each one of the panel's drop
// destinations): with a route from LFO 1 reaching it, the pointer resting on it pops up
// the route's amount beside it, and neither the pop-up nor the value bubble beside the control
// covers anything of its section next to it (a control, a caption, a title within a quarter
// of the control's smaller side), nor each other; the pointer goes from the control into the pop-up and
// the pop-up stays.
TEST_F(PanelModulationDrag, NoPopUpNorBubbleCoversTheControlsNextToItsDestination)
{
    namespace JCL = Corvane::JuceCorvaneLib;
    auto* editor = dynamic_cast<JCL::SourceEditorWithMatrix*>(Find("Mod Source Editor"));
    ASSERT_NE(editor, nullptr);
    constexpr uint32_t kLfo1 = 17;   // the matrix's sources in the pop-ups' order
    const auto destinations = [&] {
        std::vector<JCL::ModulationDragDestComponent*> found;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (!inComponent.isShowing())
                return;
            if (auto* dest = dynamic_cast<JCL::ModulationDragDestComponent*>(&inComponent);
                dest != nullptr && dest->GetSourceEditor() == editor)
                found.push_back(dest);
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(mRoot);
        return found;
    };
    std::set<juce::Component*> seen;
    for (JCL::ModulationDragDestComponent* dest : destinations())
    {
        const std::string name = dest->getName().toStdString();
        if (!seen.insert(dest).second)
            continue;
        SCOPED_TRACE(name);
        const int32_t route = editor->GetPairId(0, kLfo1, dest->GetDestinationIndex());
        if (route < 0)
            continue;   // LFO 1 does not reach it (LFO 1's own rate)
        ASSERT_EQ(Controller()->setParamNormalized(uint32_t(route), 0.75), Steinberg::kResultOk);
        UiSession::RunFor(100ms);
        const juce::Point<int> on = dest->getScreenBounds().getCentre() + juce::Point<int>(1, 1);
        MoveTo(on);
        const JCL::SourceEditorBase& base = *editor;
        ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isVisible() && base.GetEntries().size() == 1; }, 20s));
        UiSession::RunFor(100ms);
        const juce::Rectangle<int> popup = editor->getScreenBounds();
        JCL::TooltipComponent* bubble = nullptr;
        std::function<void(juce::Component&)> findBubble = [&](juce::Component& inComponent) {
            if (auto* b = dynamic_cast<JCL::TooltipComponent*>(&inComponent);
                b != nullptr && b->isShowing() && b->mTarget != nullptr && dest->isParentOf(b->mTarget))
                bubble = b;
            for (juce::Component* child : inComponent.getChildren())
                findBubble(*child);
        };
        findBubble(mRoot);
        ExpectClearOf(*dest, popup, "the pop-up");
        if (bubble != nullptr)
        {
            ExpectClearOf(*dest, bubble->getScreenBounds(), "the bubble");
            EXPECT_FALSE(bubble->getScreenBounds().intersects(popup)) << "the bubble covers the pop-up";
        }
        ExpectOnTop(*editor);
        // Pictures of a few, kept under the build folder to look at.
        if (name == "Line 1 DCW Cell" || name == "Arp Rate Cell" || name == "Master Volume Cell" || name == "LFO Rate Cell")
        {
            juce::Rectangle<int> shown = dest->getScreenBounds().getUnion(popup);
            if (bubble != nullptr)
                shown = shown.getUnion(bubble->getScreenBounds());
            EXPECT_FALSE(Corvane::Test::SavePicture(
                             Corvane::Test::CaptureScreen(shown.expanded(40).getIntersection(mRoot.getScreenBounds())),
                             "product", "pop-up-" + name)
                             .empty());
        }
        // The pointer goes on from the control into the pop-up's amount knob: the pop-up stays.
        juce::Component* amount = Find("Mod Source Editor Amount 1");
        const juce::Point<int> into = amount->getScreenBounds().getCentre();
        for (int step = 1; step <= 4; ++step)
            MoveTo(on + (into - on) * step / 4);
        UiSession::RunFor(200ms);
        EXPECT_TRUE(editor->isVisible()) << "the pop-up closed on the way into it";
        ASSERT_EQ(Controller()->setParamNormalized(uint32_t(route), 0.5), Steinberg::kResultOk);
        MoveTo(Centre("Modulation Title"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !editor->isVisible(); }, 20s));
    }
    // Every destination of the panel was tried: the lines' knobs, the LFO's, the vibrato's, the
    // arpeggiator's and the master's.
    EXPECT_GE(seen.size(), 20u);
    std::function<void(juce::Component&)> all = [&](juce::Component& inComponent) {
        if (auto* dest = dynamic_cast<JCL::ModulationDragDestComponent*>(&inComponent); dest != nullptr)
            EXPECT_EQ(seen.count(dest), 1u) << dest->getName() << " was not shown";
        for (juce::Component* child : inComponent.getChildren())
            all(*child);
    };
    all(mRoot);
}

// Four routes reach Line 1's DCW knob: resting on the knob pops up an amount knob per route, each
// the panel's small knob size with its source's name under it, none over another, the pop-up clear
// of the lines' envelope tabs; a drag on a knob changes its route's amount, one gesture of the host.
TEST_F(PanelModulationDrag, ThePopUpsAmountKnobsAreLabelledWithTheirSourcesClearOfTheEnvelopeTabs)
{
    auto* editor = dynamic_cast<Corvane::JuceCorvaneLib::SourceEditorWithMatrix*>(Find("Mod Source Editor"));
    ASSERT_NE(editor, nullptr);
    constexpr uint32_t kLine1Dcw = 13;   // the matrix's destinations in the pop-ups' order
    const struct
    {
        uint32_t mSource;
        const char* mName;
    } routes[] = {{12, "Velocity"}, {13, "Mod Wheel"}, {17, "LFO 1"}, {4, "Line 1 Amp EG"}};
    std::map<std::string, uint32_t> ids;
    for (const auto& route : routes)
    {
        const int32_t id = editor->GetPairId(0, route.mSource, kLine1Dcw);
        ASSERT_GE(id, 0) << route.mName;
        ids[route.mName] = uint32_t(id);
        ASSERT_EQ(Controller()->setParamNormalized(uint32_t(id), 0.75), Steinberg::kResultOk);
    }
    UiSession::RunFor(100ms);
    MoveTo(Centre("Line 1 DCW") + juce::Point<int>(1, 1));
    const Corvane::JuceCorvaneLib::SourceEditorBase& base = *editor;
    ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isVisible() && base.GetEntries().size() == 4; }, 20s));
    UiSession::RunFor(100ms);

    // Read from the built components: the knobs, their labels (shown without hovering them) and
    // the tabs, on the screen.
    std::vector<juce::Rectangle<int>> parts;
    std::set<std::string> names;
    for (size_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        juce::Component& knob = *editor->GetAmountKnobs()[k];
        auto& label = *editor->GetLabels()[k];
        ASSERT_TRUE(knob.isShowing());
        ASSERT_TRUE(label.isShowing());
        EXPECT_GE(knob.getWidth(), 40);
        EXPECT_GE(knob.getHeight(), 40);
        EXPECT_GE(label.getScreenY(), knob.getScreenBounds().getBottom()) << "the label lies under its knob";
        EXPECT_LE(std::abs(label.getScreenBounds().getCentreX() - knob.getScreenBounds().getCentreX()), 1);
        ASSERT_EQ(ids.count(label.GetText()), 1u) << label.GetText();
        const auto* binding = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(&knob);
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->GetParamIdFromIdx(0), ids[label.GetText()]) << "the label names the knob's route";
        names.insert(label.GetText());
        parts.push_back(knob.getScreenBounds());
        parts.push_back(label.getScreenBounds());
    }
    EXPECT_EQ(names.size(), 4u);
    for (size_t a = 0; a < parts.size(); ++a)
        for (size_t b = a + 1; b < parts.size(); ++b)
            EXPECT_FALSE(parts[a].intersects(parts[b])) << parts[a].toString() << " meets " << parts[b].toString();
    for (const char* tab : {"Line 1 Env Amp", "Line 1 Env DCW", "Line 1 Env Pitch", "Line 1 Env Copy"})
        EXPECT_FALSE(editor->getScreenBounds().intersects(Find(tab)->getScreenBounds())) << tab;
    EXPECT_TRUE(mRoot.getScreenBounds().contains(editor->getScreenBounds()));
    ExpectOnTop(*editor);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(
        SettledPicture(Find("Line 1 DCW Cell")->getScreenBounds().getUnion(editor->getScreenBounds()).expanded(8).getIntersection(
            mRoot.getScreenBounds())),
        "product", "modulation-source-editor-four-routes", {24, 0.03}));

    // Along the pop-up to the LFO 1 knob, dragged up: its route's amount rises, nothing else moves.
    juce::Component* lfo = nullptr;
    for (size_t k = 0; k < 4; ++k)
        if (editor->GetLabels()[k]->GetText() == "LFO 1")
            lfo = editor->GetAmountKnobs()[k];
    ASSERT_NE(lfo, nullptr);
    auto* host = mProduct.mPlugin->GetHostContext();
    UiSession::RunUntil([&] { return std::chrono::steady_clock::now() >= ProductTest::UndoHistoryOpens(); }, 10s);
    host->TakeEdits();
    const juce::Point<int> knob = lfo->getScreenBounds().getCentre();
    MoveTo({Centre("Line 1 DCW").x, knob.y});
    Drag(knob, knob + juce::Point<int>(0, -40));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Controller()->getParamNormalized(ids["LFO 1"]) > 0.76; }, 20s))
        << Controller()->getParamNormalized(ids["LFO 1"]);
    UiSession::RunFor(200ms);
    const double dragged = Controller()->getParamNormalized(ids["LFO 1"]);
    ProductTest::ExpectOneGesture(host->TakeEdits(), ids["LFO 1"], dragged, 0, 1e-4);
    for (const char* other : {"Velocity", "Mod Wheel", "Line 1 Amp EG"})
        EXPECT_DOUBLE_EQ(Controller()->getParamNormalized(ids[other]), 0.75) << other;
}
