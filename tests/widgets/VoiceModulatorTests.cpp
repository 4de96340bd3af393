// The voice modulator on the private X server (it acts only while showing): children lit by their
// own parameters or by one selecting parameter, for 300 ms after the last change that concerns
// them, with their own colour given back.
#include "MultiPointFixture.h"

#include "jucecorvanelib/src/widgets/VoiceModulator.h"

namespace {

class VoiceModulatorTest : public DisplayTest
{
protected:
    VoiceModulatorTest()
    {
        mShared.mParamControllerGenerator = &mBank;
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName.rfind("V", 0) == 0 ? 10 + std::atoi(inName.c_str() + 1) : -1;
        };
    }

    // A modulator of the element with children named "c0" ... of foreground grey, on the desktop.
    std::unique_ptr<VoiceModulator> Build(const std::string& inElement, int inChildren)
    {
        mTexts.push_back(std::make_unique<std::string>(inElement));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        std::unique_ptr<VoiceModulator> modulator(
            VoiceModulator::Create(mDocuments.back()->first_node(), "voices", mShared));
        modulator->setBounds(0, 0, 20 * inChildren, 20);
        for (int i = 0; i < inChildren; ++i)
        {
            auto* child = new SmartComponent("c" + std::to_string(i));
            modulator->addAndMakeVisible(child);
            child->setBounds(20 * i, 0, 20, 20);
            child->GetDrawable().mForeground.SetColour(juce::Colour(0xff808080u));
            modulator->AddNamedChild(child);
        }
        modulator->UpdateAfterChildrenLoading();
        modulator->addToDesktop(0);
        modulator->setVisible(true);
        return modulator;
    }
    static juce::Colour Foreground(VoiceModulator& inModulator, int inChild)
    {
        return inModulator.GetNamedChildren()[size_t(inChild)].child->GetDrawable().mForeground.GetColour();
    }

    Bank mBank;
    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

const juce::Colour kActive(0xffffb300u);

} // namespace

TEST_F(VoiceModulatorTest, EachChildLitByItsOwnParameter)
{
    auto modulator = Build(R"(<voicemodulator active-color="ffffb300"><multiple_params param="V0"/>
        <multiple_params param="V1"/><multiple_params param="V2"/><multiple_params param="V3"/></voicemodulator>)",
                           4);
    ASSERT_TRUE(modulator->isShowing());
    mBank.HostSets(*modulator, 12, 1.0f);
    EXPECT_TRUE(modulator->IsLit(2));
    EXPECT_EQ(Foreground(*modulator, 2), kActive);
    // Going back below 1 keeps the last lit child lit (for another period).
    mBank.HostSets(*modulator, 12, 0.5f);
    EXPECT_TRUE(modulator->IsLit(2));
    // A lit child that is not the last lit one goes dark at once.
    mBank.HostSets(*modulator, 11, 1.0f);
    mBank.HostSets(*modulator, 13, 1.0f);
    mBank.HostSets(*modulator, 11, 0.2f);
    EXPECT_FALSE(modulator->IsLit(1));
    EXPECT_EQ(Foreground(*modulator, 1), juce::Colour(0xff808080u));
    // The period ends: every lit child gives its colour back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (modulator->IsLit(2) && std::chrono::steady_clock::now() < deadline)
        UiSession::RunFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(modulator->IsLit(2));
    EXPECT_FALSE(modulator->IsLit(3));
    EXPECT_EQ(Foreground(*modulator, 2), juce::Colour(0xff808080u));

    // Hidden, it does nothing.
    modulator->setVisible(false);
    mBank.HostSets(*modulator, 10, 0.0f);
    mBank.HostSets(*modulator, 10, 1.0f);
    EXPECT_FALSE(modulator->IsLit(0));
}

TEST_F(VoiceModulatorTest, OneParameterSelectsTheLitChild)
{
    auto modulator = Build(R"(<voicemodulator active-color="ffffb300" param="V0"/>)", 5);
    for (const auto& [value, child] : {std::pair(0.5f, 2), std::pair(0.6f, 2), std::pair(0.65f, 3)})
    {
        mBank.HostSets(*modulator, 10, value);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(modulator->IsLit(size_t(i)), i == child) << value << " " << i;
    }
    EXPECT_EQ(Foreground(*modulator, 2), juce::Colour(0xff808080u));
    modulator->timerCallback();
    EXPECT_FALSE(modulator->IsLit(3));
}
