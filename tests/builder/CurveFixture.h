#pragma once
// The curve editors built from XML over fake parameters (tests/widgets/FakeParameterBank.h): a
// view of 400 x 300 on the private X server, whose mouse input goes through the window's peer.
// Parameters are named by the test; data parameters hold float blocks.

#include "tests/builder/BuilderTestSupport.h"
#include "tests/widgets/FakeParameterBank.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Corvane::Test
{

class CurveBuilder : public TestBuilder
{
public:
    CurveBuilder(JuceCorvaneLib::DeclarativeUI::SmartComponent* inView, FakeParameterBank& ioBank,
                 const std::map<std::string, int32_t>& inIds, int32_t inSlot = 0)
        : TestBuilder(inView, inSlot), mBank(ioBank), mIds(inIds)
    {
    }
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController>
    CreateParameterController(uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                              JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override
    {
        return mBank.CreateParameterController(inParamId, inComponent, inListener);
    }
    int32_t GetParamIdxFromName(const std::string&, const std::string& inName, bool&) override
    {
        const auto found = mIds.find(inName);
        return found == mIds.end() ? -1 : found->second;
    }

private:
    FakeParameterBank& mBank;
    const std::map<std::string, int32_t>& mIds;
};

class CurveTest : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    // A float parameter (discrete with inSteps values) of that name; its id.
    uint32_t Param(const std::string& inName, float inValue, int32_t inSteps = 0)
    {
        const auto id = uint32_t(mIds.size() + 1);
        mIds[inName] = int32_t(id);
        mBank.mValues[id] = inValue;
        if (inSteps > 0)
            mBank.mSteps[id] = inSteps;
        return id;
    }
    uint32_t DataParam(const std::string& inName, const std::vector<float>& inValues)
    {
        const uint32_t id = Param(inName, 0.0f);
        SetData(id, inValues);
        return id;
    }
    void SetData(uint32_t inId, const std::vector<float>& inValues)
    {
        std::string bytes(inValues.size() * sizeof(float), '\0');
        std::memcpy(bytes.data(), inValues.data(), bytes.size());
        mBank.mData[inId] = bytes;
    }
    std::vector<float> Data(uint32_t inId) const
    {
        const std::string& bytes = mBank.mData.at(inId);
        std::vector<float> values(bytes.size() / sizeof(float));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }
    // Builds the components into a fresh view shown on the desktop (for the slot's instrument).
    bool BuildCurves(const std::string& inComponents, const std::string& inStyles = {}, int32_t inSlot = 0,
                     const std::string& inInstrument = {})
    {
        mBuilder.reset();
        mView = std::make_unique<JuceCorvaneLib::DeclarativeUI::SmartComponent>("View Component");
        mView->setSize(520, 340);
        mBuilder = std::make_unique<CurveBuilder>(mView.get(), mBank, mIds, inSlot);
        if (!mBuilder->BuildUI(Write("gui.xml", "<gui><predefined-styles>" + inStyles +
                                                    "</predefined-styles><components x=\"0\" y=\"0\" w=\"PW\" "
                                                    "h=\"PH\">" +
                                                    inComponents + "</components></gui>"),
                               inInstrument))
            return false;
        mView->setTopLeftPosition(60, 60);
        mView->addToDesktop(0);
        mView->setVisible(true);
        return UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; });
    }
    template <class T>
    T& Get(const std::string& inName)
    {
        return dynamic_cast<T&>(*Find(inName));
    }
    // Positions in the view of a point of the component.
    juce::Point<float> At(const std::string& inName, juce::Point<int> inLocal)
    {
        return mView->getLocalPoint(Find(inName), inLocal).toFloat();
    }
    std::vector<std::string> TakeJournal() { return std::exchange(mBank.mJournal, {}); }
    // Two left clicks 60 ms apart at the view's point, through the window's peer.
    void DoubleClick(juce::Point<float> inAt)
    {
        auto* peer = mView->getPeer();
        const auto left = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        const auto time = juce::Time::getMillisecondCounter();
        for (juce::uint32 click = 0; click < 2; ++click)
        {
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inAt, left, 1.0f, 0.0f, time + click * 60);
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inAt, {}, 1.0f, 0.0f,
                                   time + click * 60 + 30);
        }
        UiSession::RunFor(std::chrono::milliseconds(5));
    }
    // A drag with the right button from the view's point down by inDown pixels in that many steps.
    void RightDrag(juce::Point<float> inFrom, float inDown, int inSteps)
    {
        auto* peer = mView->getPeer();
        const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
        const auto time = juce::Time::getMillisecondCounter();
        for (int step = 0; step <= inSteps; ++step)
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                   inFrom + juce::Point<float>(0.0f, inDown * float(step) / float(inSteps)), right, 1.0f,
                                   0.0f, time + juce::uint32(20 * step));
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inFrom + juce::Point<float>(0.0f, inDown),
                               {}, 1.0f, 0.0f, time + juce::uint32(20 * inSteps + 20));
        UiSession::RunFor(std::chrono::milliseconds(5));
    }
    // Counts of each kind of journal entry ("begin 3" -> "begin").
    static std::map<std::string, int> Kinds(const std::vector<std::string>& inJournal)
    {
        std::map<std::string, int> kinds;
        for (const auto& entry : inJournal)
            ++kinds[entry.substr(0, entry.find(' '))];
        return kinds;
    }

    FakeParameterBank mBank;
    std::map<std::string, int32_t> mIds;
};

} // namespace Corvane::Test
