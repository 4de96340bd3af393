// The oscilloscope and the spectrum as the builder creates them, over a stream written as the
// engine's side writes it, on the private X server: they read the stream only while they show
// (the writer writes nothing otherwise), the scope shows one period of the played note from a
// rising crossing, the spectrum the note's level at its frequency, and both refuse bad elements.

#include "jucecorvanelib/src/widgets/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/FrequencyDisplay.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using Corvane::VodizivUdo::FeedbackStream;
using namespace std::chrono_literals;

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr float kRate = 48000.0f;

class ScopeElements : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

    ScopeElements()
    {
        mStream.SetSampleRate(kRate);
        const void* address = &mStream;
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &address, sizeof(address));
        mParams[0] = {"Stream", {}, 0, 0.0f, bytes};
        mParams[1] = {"Notes", {}, 0, 0.0f, std::string(4 * sizeof(float), '\0')};
        mParams[2] = {"Plain", {}, 0, 0.5f, {}};
    }
    bool BuildOne(const std::string& inElement)
    {
        if (!Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElement + "</components></gui>"))
            return false;
        mView->addToDesktop(0);
        mView->setVisible(true);
        return true;
    }
    // Writes what a sine of the frequency and amplitude gives since the last call, as the audio
    // thread does while the host plays; the condition's answer.
    bool PlayUntil(double inFrequency, double inAmplitude, const std::function<bool()>& inCondition)
    {
        const auto start = std::chrono::steady_clock::now();
        return UiSession::RunUntil(
            [&] {
                const double due = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * kRate;
                std::vector<float> block;
                for (; double(mWritten) < due; ++mWritten)
                    block.push_back(float(inAmplitude * std::sin(2.0 * kPi * inFrequency * double(mWritten) / kRate)));
                mStream.Write(block.data(), block.size());
                return inCondition();
            },
            10s);
    }

    FeedbackStream mStream;
    uint64_t mWritten = 0;
};

} // namespace

TEST_F(ScopeElements, TheScopeShowsOnePeriodOfTheNoteWhileItShows)
{
    ASSERT_TRUE(BuildOne(R"(<opengl_oscilloscope title="Scope" x="0" y="0" w="200" h="100" zoom="1.5">
        <multiple_params param="Stream"/><multiple_params param="Notes"/></opengl_oscilloscope>)"))
        << Error();
    auto& scope = dynamic_cast<OpenGLOscilloscope&>(*Find("Scope"));
    EXPECT_EQ(scope.GetZoom(), 1.5f);
    EXPECT_EQ(scope.GetFrequencies().size(), 4u);
    // The init timer finds the stream; from then on the scope reads it.
    ASSERT_TRUE(UiSession::RunUntil([&] { return scope.IsRefreshing() && mStream.HasReaders(); }, 5s));
    EXPECT_EQ(scope.GetTrace().GetSampleRate(), kRate);
    EXPECT_NEAR(scope.GetTrace().GetPeriod(), 0.02f, 1e-6f);

    // A note of 480 Hz: its period of 100 samples across the 200 columns, from a rising crossing.
    const float notes[4] = {480.0f, 0.0f, 0.0f, 960.0f};
    scope.GetParameterController(1)->SetData({reinterpret_cast<const uint8_t*>(notes), sizeof(notes)}, true);
    const auto onePeriod = [&] {
        const std::vector<float> display = scope.GetDisplay();
        if (display.size() != 200)
            return false;
        for (size_t i = 0; i < display.size(); ++i)
            if (std::fabs(display[i] - 0.5f * float(std::sin(2.0 * kPi * double(i) / 200.0))) > 0.01f)
                return false;
        return true;
    };
    ASSERT_TRUE(PlayUntil(480.0, 0.5, onePeriod)) << "period " << scope.GetTrace().GetPeriod();
    EXPECT_NEAR(scope.GetTrace().GetPeriod(), 1.0f / 480.0f, 1e-6f);
    // Nothing arriving (a host running no blocks), it ticks slower; samples bring its pace back.
    ASSERT_TRUE(UiSession::RunUntil([&] { return scope.getTimerInterval() == StreamPollPace::kRestingPeriodMs; }, 5s));
    ASSERT_TRUE(PlayUntil(480.0, 0.5, [&] { return scope.getTimerInterval() == Oscilloscope::kRefreshPeriodMs; }));

    // Hidden, it stops reading and refreshing (no wake-ups while nobody sees it), and the stream
    // stops taking samples.
    mView->setVisible(false);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !scope.IsReading() && !scope.IsRefreshing(); }, 5s));
    EXPECT_FALSE(mStream.HasReaders());
    const float sample = 0.25f;
    EXPECT_EQ(mStream.Write(&sample, 1), 0u);
    mView->setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return mStream.HasReaders() && scope.IsRefreshing(); }, 5s));
    // Gone, it reads no more.
    mView.reset();
    EXPECT_FALSE(mStream.HasReaders());
}

TEST_F(ScopeElements, TheSpectrumShowsTheNoteAtItsFrequency)
{
    ASSERT_TRUE(BuildOne(R"(<spectrum title="Spectrum" x="0" y="0" w="300" h="150" param="Stream"
        min-frequency="20" max-frequency="20000" spectrum-color="FF30C0FF" time-avg-ms="20"/>)"))
        << Error();
    auto& spectrum = dynamic_cast<Spectrum&>(*Find("Spectrum"));
    ASSERT_EQ(spectrum.GetSpectrumCount(), 1u);
    ASSERT_TRUE(UiSession::RunUntil([&] { return spectrum.IsReading(0); }, 5s));
    EXPECT_EQ(spectrum.GetPointCount(), 300u);
    EXPECT_EQ(spectrum.GetAnalysis(0).GetSampleRate(), kRate);
    EXPECT_EQ(spectrum.GetColour(0), juce::Colour(0xFF30C0FF));
    // Bold lines at 100 Hz, 1 kHz and 10 kHz with their labels.
    ASSERT_EQ(spectrum.GetBoldLines().size(), 3u);
    EXPECT_EQ(spectrum.GetBoldLines()[1].mLabel, "1kHz");

    // A tone on an FFT bin (1000 x 48000 / 16384 Hz) at half scale: -6.02 dB in its column, the
    // loudest of all.
    const double frequency = 1000.0 * kRate / 16384.0;
    const auto& edges = spectrum.GetAnalysis(0).GetBandEdges();
    size_t column = 0;
    while (column + 1 < edges.size() && !(edges[column] <= frequency && frequency < edges[column + 1]))
        ++column;
    const auto shown = [&] {
        const std::vector<float> levels = spectrum.GetShownLevels(0);
        return levels.size() == 300 && std::fabs(levels[column] + 6.0206f) < 0.05f &&
               std::max_element(levels.begin(), levels.end()) - levels.begin() == std::ptrdiff_t(column);
    };
    ASSERT_TRUE(PlayUntil(frequency, 0.5, shown)) << spectrum.GetShownLevels(0)[column];
    ASSERT_TRUE(UiSession::RunUntil([&] { return spectrum.getTimerInterval() == StreamPollPace::kRestingPeriodMs; }, 5s));
    ASSERT_TRUE(PlayUntil(frequency, 0.5, [&] { return spectrum.getTimerInterval() == spectrum.GetPullPeriod(); }));

    // Hidden, it stops its timer and its reading; shown again it goes on.
    mView->setVisible(false);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !spectrum.isTimerRunning() && !mStream.HasReaders(); }, 5s));
    mView->setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return spectrum.isTimerRunning() && mStream.HasReaders(); }, 5s));
    // Its window taken off the desktop without a word (a closed editor), it stops at its next look;
    // back on the desktop it goes on.
    mView->removeFromDesktop();
    ASSERT_TRUE(UiSession::RunUntil([&] { return !spectrum.isTimerRunning(); }, 5s));
    mView->addToDesktop(0);
    ASSERT_TRUE(UiSession::RunUntil([&] { return spectrum.isTimerRunning() && mStream.HasReaders(); }, 5s));
    mView.reset();
    EXPECT_FALSE(mStream.HasReaders());
}

TEST_F(ScopeElements, BadElementsAreRefused)
{
    struct Case
    {
        std::string mElement;
        std::string mError;
    };
    const Case cases[] = {
        {R"(<oscilloscope title="S" x="0" y="0" w="10" h="10"><multiple_params param="Stream"/><multiple_params param="Plain"/></oscilloscope>)",
         "[Oscilloscope] Paremeter used for frequencies data is not a data."},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Plain"/>)", "Spectrum : Plain param must be a stream data."},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Stream" window-size-samples="12000"/>)",
         "F: Parameter window-size-samples must be a power of two."},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Stream" frequency-axis="octave"/>)",
         "F: Parameter frequency-axis has unknown value: octave. Can only be log or lin"},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Stream" overlap-factor="2" hop-size-ms="5"/>)",
         "F: hop-size and overlap-factor are exclusive."},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Stream" display-mode="bars"/>)",
         "F: Parameter display-mode has unknown value: bars"},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Stream" db-lines-interval="0"/>)",
         "F: Parameter db-lines-interval must be above 0."},
        {R"(<spectrum title="F" x="0" y="0" w="10" h="10" param="Stream" alpha-mapping-order="0"/>)",
         "F: Exponential mapping can't have 0 order (not defined)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mElement);
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + c.mElement + "</components></gui>"));
        EXPECT_EQ(Error(), c.mError);
    }
}
