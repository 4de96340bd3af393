/*
 * Turns rendered stereo audio into numbers for the sound checks: loudness, level over time, note
 * starts, pitch, offset, clicks, spectrum and the distance between two sounds, and draws a
 * spectrogram as a PNG. The functions keep no state between calls and take their times in frames
 * at kMeasureRate. Larger measures are built on smaller ones: Steps uses NoteStarts and
 * Brightness, NoteStarts uses LevelsOverTime, and the spectral ones share Spectra. Levels are in
 * dB with a floor, so silence gives a very low number and not minus infinity, except where a
 * function returns infinity or NaN to say that it had nothing to measure.
 */
#include "tests/factorybank/SoundMeasures.h"

#include "basictools/RealFFT.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <memory>

namespace Corvane::Test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order filter whose coefficients are already divided by a0. It remembers the last two
// inputs and outputs, so each channel needs its own instance, fed in sample order.
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double Step(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighted signal: a high shelf of +4 dB above about 1.5 kHz, then a high-pass near 38 Hz
// (the two biquads of loudness meters at 48 kHz).
std::vector<double> KWeighted(const std::vector<float>& samples)
{
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> weighted(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        weighted[i] = highPass.Step(shelf.Step(samples[i]));
    return weighted;
}

// Takes a power, not an amplitude. The floor of 1e-20 makes silence -200 dB and keeps the
// logarithm finite.
double ToDb(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

// Magnitude spectra of windowed frames through one transform set-up.
class Spectra
{
public:
    // The transform writes size / 2 + 1 complex bins as pairs of floats, hence size + 2 outputs:
    // 2048 samples give 1025 bins in 2050 floats.
    explicit Spectra(size_t size) : mFft(size), mWindow(size), mIn(size), mOut(size + 2)
    {
        mFft.Init();
        for (size_t i = 0; i < size; ++i)
            mWindow[i] = float(0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(size)));
    }
    // Power of each bin of the frame starting at `from` of the sum of the given channels.
    std::vector<double> Power(const Stereo& audio, size_t from)
    {
        const size_t n = mWindow.size();
        for (size_t i = 0; i < n; ++i)
        {
            // Frames past the end read as silence, so a start near the end is allowed. The
            // channels are added before the transform, so sound in opposite phase in the two
            // cancels.
            const size_t k = from + i;
            const float x = k < audio.Frames() ? audio.left[k] + audio.right[k] : 0.0f;
            mIn[i] = x * mWindow[i];
        }
        mFft.ForwardToCCS(mIn.data(), mOut.data());
        std::vector<double> power(n / 2 + 1);
        // Real and imaginary parts lie side by side. The power is not scaled by the transform size
        // or the window, so it serves for comparing bins and frames of one size, not as an
        // absolute level.
        for (size_t b = 0; b <= n / 2; ++b)
            power[b] = double(mOut[2 * b]) * mOut[2 * b] + double(mOut[2 * b + 1]) * mOut[2 * b + 1];
        return power;
    }
    size_t Size() const { return mWindow.size(); }

private:
    RealFFT mFft;
    std::vector<float> mWindow, mIn, mOut;
};

} // namespace

namespace {

// Mean squares of both channels K-weighted, summed over blocks of 400 ms every 100 ms.
std::vector<double> LoudnessBlocks(const Stereo& audio)
{
    const std::vector<double> left = KWeighted(audio.left), right = KWeighted(audio.right);
    // At 48 kHz a block is 19200 frames and the hop 4800, so neighbouring blocks share three
    // quarters of their sound.
    const size_t block = size_t(0.4 * kMeasureRate), hop = block / 4;
    std::vector<double> powers;
    // Only whole blocks count: audio shorter than 400 ms gives none, and a rest at the end is left
    // out.
    for (size_t start = 0; start + block <= audio.Frames(); start += hop)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + block; ++i)
            sum += left[i] * left[i] + right[i] * right[i];
        powers.push_back(sum / double(block));
    }
    return powers;
}

} // namespace

double Loudness(const Stereo& audio)
{
    const std::vector<double> powers = LoudnessBlocks(audio);
    // Averages the blocks louder than the gate. The averaging is done on powers and turned into dB
    // afterwards, as a mean of dB values would weigh quiet blocks too much.
    auto gated = [&](double gate) {
        double sum = 0.0;
        size_t count = 0;
        for (double power : powers)
            if (-0.691 + ToDb(power) > gate)
            {
                sum += power;
                ++count;
            }
        return count > 0 ? -0.691 + ToDb(sum / double(count)) : -200.0;
    };
    // The inner pass drops near silence, the outer one whatever lies more than 10 dB under that
    // first result. Blocks at -20 and -45 average to about -23, the gate becomes -33, the quiet
    // block falls out and the result is -20.
    return gated(gated(-70.0) - 10.0);
}

double LoudestMoment(const Stereo& audio)
{
    const std::vector<double> powers = LoudnessBlocks(audio);
    // No gate here: the loudest 400 ms decide, however quiet the rest is. Audio too short for a
    // block gives -200.
    return powers.empty() ? -200.0 : -0.691 + ToDb(*std::max_element(powers.begin(), powers.end()));
}

double PeakDb(const Stereo& audio)
{
    float peak = 0.0f;
    for (const auto* channel : {&audio.left, &audio.right})
        for (float x : *channel)
            peak = std::max(peak, std::fabs(x));
    // Full scale is 0 dB. The floor of 1e-10 is an amplitude, so silence comes out at -200 dB, as
    // in ToDb.
    return 20.0 * std::log10(std::max(double(peak), 1e-10));
}

double Correlation(const Stereo& audio)
{
    double lr = 0.0, ll = 0.0, rr = 0.0, l = 0.0, r = 0.0;
    const double n = double(audio.Frames());
    for (size_t i = 0; i < audio.Frames(); ++i)
    {
        l += audio.left[i];
        r += audio.right[i];
    }
    // The means are taken out first, so a constant offset in both channels does not pass for
    // likeness.
    l /= n;
    r /= n;
    for (size_t i = 0; i < audio.Frames(); ++i)
    {
        const double a = audio.left[i] - l, b = audio.right[i] - r;
        lr += a * b;
        ll += a * a;
        rr += b * b;
    }
    // 1 is the same shape in both channels at whatever level, -1 one channel inverted. Empty audio
    // or a channel that does not move returns 1, which reads as mono.
    return ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 1.0;
}

double DifferenceDb(const Stereo& reference, const Stereo& other)
{
    double difference = 0.0, level = 0.0;
    // Only the frames both have are compared; a longer tail on either side does not count.
    const size_t n = std::min(reference.Frames(), other.Frames());
    for (size_t i = 0; i < n; ++i)
    {
        const double dl = reference.left[i] - other.left[i], dr = reference.right[i] - other.right[i];
        difference += dl * dl + dr * dr;
        level += double(reference.left[i]) * reference.left[i] + double(reference.right[i]) * reference.right[i];
    }
    // The error relative to the reference's level: a copy at half the amplitude gives about -6 dB,
    // an unrelated sound of equal level about +3 dB.
    return ToDb(difference) - ToDb(level);
}

std::vector<double> LevelsOverTime(const Stereo& audio, size_t window, size_t from, size_t to)
{
    std::vector<double> levels;
    to = std::min(to, audio.Frames());
    // Windows lie end to end from `from`, so entry i starts at from + i * window. A rest shorter
    // than a window is left out.
    for (size_t start = from; start + window <= to; start += window)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(audio.left[i]) * audio.left[i] + double(audio.right[i]) * audio.right[i];
        // The two channels' powers are added, not averaged, so equal channels read 3 dB above one
        // of them alone.
        levels.push_back(ToDb(sum / double(window)));
    }
    return levels;
}

std::vector<size_t> NoteStarts(const Stereo& audio, size_t from, size_t to)
{
    const size_t window = size_t(kMeasureRate / 100);
    const auto levels = LevelsOverTime(audio, window, from, to);
    std::vector<size_t> starts;
    // Two states with 6 dB between them, so that ripple is not counted as notes: armed waits for a
    // rise over the lowest level, disarmed for a fall under the highest. With levels -60, -58, -50
    // the third window is a start, and the next needs a fall to -56 or lower first.
    bool armed = true;
    double low = 1e9, high = -1e9;
    for (size_t i = 0; i < levels.size(); ++i)
    {
        // The first window sets `low` itself, so a sound already going at `from` is no start until
        // it rises by 6 dB.
        low = std::min(low, levels[i]);
        high = std::max(high, levels[i]);
        if (armed && levels[i] >= low + 6.0)
        {
            starts.push_back(from + i * window);
            armed = false;
            // The peak is measured anew from this note, or a louder one before it would re-arm at
            // once.
            high = levels[i];
        }
        else if (!armed && levels[i] <= high - 6.0)
        {
            armed = true;
            low = levels[i];
        }
    }
    return starts;
}

int CountNoteStarts(const Stereo& audio, size_t from, size_t to)
{
    return int(NoteStarts(audio, from, to).size());
}

std::vector<Step> Steps(const Stereo& audio, size_t from, size_t to)
{
    const size_t window = size_t(kMeasureRate / 100);
    const auto starts = NoteStarts(audio, from, to);
    std::vector<Step> steps;
    // A step runs from one start to the next, so the last start only ends the step before it: five
    // starts give four steps.
    for (size_t n = 0; n + 1 < starts.size(); ++n)
    {
        const auto levels = LevelsOverTime(audio, window, starts[n], starts[n + 1]);
        if (levels.empty())
            continue;
        Step step;
        step.start = starts[n];
        step.peakDb = *std::max_element(levels.begin(), levels.end());
        // Searches from the loudest window on, so a slow attack is not taken for the end. If no
        // window falls 12 dB under the peak, the step counts as held until the next start.
        auto held = std::find_if(std::max_element(levels.begin(), levels.end()), levels.end(),
                                 [&](double l) { return l < step.peakDb - 12.0; });
        // Counted from the step's start, not from its peak: a fall first seen in window 15 gives
        // 0.15 s.
        step.seconds = double(held - levels.begin()) * double(window) / kMeasureRate;
        // Brightness needs 2048 frames, about 43 ms; a shorter step gets 0.
        step.brightness = Brightness(audio, starts[n], starts[n + 1]);
        steps.push_back(step);
    }
    return steps;
}

// Takes the lowest spectral peak within `withinDb` of the strongest and not the strongest itself,
// as a partial can be louder than the fundamental. Returns 0 when no peak qualifies.
double Fundamental(const std::vector<float>& samples, size_t from, double withinDb)
{
    constexpr size_t kSize = 32768;
    Spectra spectra(kSize);
    Stereo mono{samples, std::vector<float>(samples.size(), 0.0f)};
    const std::vector<double> power = spectra.Power(mono, from);
    // Bin 0 is skipped so that a constant offset does not raise the threshold.
    const double strongest = *std::max_element(power.begin() + 1, power.end());
    const double binHz = kMeasureRate / double(kSize);
    // A peak is the largest bin within 8 bins (12 Hz) either side: the skirts of a fading tone
    // ripple.
    constexpr size_t kReach = 8;
    // A bin is about 1.46 Hz wide, so the search starts at bin 17. That start also keeps b -
    // kReach above zero, and the loop's bound keeps b + kReach inside the spectrum.
    for (size_t b = size_t(25.0 / binHz); b + kReach < power.size(); ++b)
    {
        if (power[b] < strongest * std::pow(10.0, -0.1 * withinDb) ||
            *std::max_element(power.begin() + long(b - kReach), power.begin() + long(b + kReach + 1)) > power[b])
            continue;
        // Parabola through the log magnitudes of the peak and its neighbours.
        const double a = std::log(power[b - 1] + 1e-30), m = std::log(power[b]), c = std::log(power[b + 1] + 1e-30);
        const double denominator = a - 2.0 * m + c;
        // The offset is a fraction of a bin. Logs of 0, 2 and 1 give 0.5 * (0 - 1) / (0 - 4 + 1) =
        // 0.17 bins upwards, about 0.24 Hz; a flat top gives 0.
        const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        return (double(b) + offset) * binHz;
    }
    return 0.0;
}

// Finds the period by comparing a stretch with itself at later lags, which works even when the
// fundamental is weak in the spectrum. Returns 0 when the samples are too few, the stretch is
// silent or no lag forms a peak.
double PeriodHz(const std::vector<float>& samples, size_t from, size_t frames, double lowestHz, double highestHz)
{
    // High pitches are short lags: a range of 100 to 1000 Hz searches lags 48 to 481. The minimum
    // of 2 keeps lag - 1 at 1 or above.
    const size_t shortest = std::max<size_t>(2, size_t(kMeasureRate / highestHz));
    const size_t longest = size_t(kMeasureRate / lowestHz) + 1;
    if (from + frames + longest + 1 > samples.size())
        return 0.0;
    // Running sums of the squares, so that the energy of each lagged stretch costs nothing.
    std::vector<double> squares(frames + longest + 2, 0.0);
    for (size_t i = 0; i + 1 < squares.size(); ++i)
        squares[i + 1] = squares[i] + double(samples[from + i]) * samples[from + i];
    // The energy of `frames` samples from `start`, as the difference of two running sums. `start`
    // must not lie before `from`.
    const auto energy = [&](size_t start) { return squares[start - from + frames] - squares[start - from]; };
    const double first = energy(from);
    if (first < 1e-12)
        return 0.0;
    std::vector<double> r(longest + 2, 0.0);
    // One lag more on either side, since the peak test and the parabola below read both
    // neighbours.
    for (size_t lag = shortest - 1; lag <= longest + 1; ++lag)
    {
        double sum = 0.0;
        for (size_t i = from; i < from + frames; ++i)
            sum += double(samples[i]) * samples[i + lag];
        // Divided by both stretches' energies, so a fading tone still scores near 1 at its period.
        r[lag] = sum / std::sqrt(first * energy(from + lag) + 1e-30);
    }
    const double best = *std::max_element(r.begin() + long(shortest), r.begin() + long(longest + 1));
    for (size_t lag = shortest; lag <= longest; ++lag)
    {
        // The first peak within 0.05 of the best wins, as multiples of the period match about as
        // well. With 0.97 at lag 100 and 0.99 at lag 200, lag 100 is taken: 480 Hz and not 240.
        if (r[lag] < best - 0.05 || r[lag] < r[lag - 1] || r[lag] < r[lag + 1])
            continue;
        const double denominator = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
        const double offset = denominator != 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / denominator : 0.0;
        return kMeasureRate / (double(lag) + offset);
    }
    return 0.0;
}

std::vector<double> PitchTrackCents(const std::vector<float>& samples, size_t from, size_t to, double hz)
{
    // The tone shifted down by `hz`, so that its fundamental lies near 0 Hz, then averaged over one
    // of its periods twice: the partials, shifted to multiples of `hz`, and the mirror image fall
    // in the average's nulls; a vibrato's few Hz and the fundamental's swing pass.
    to = std::min(to, samples.size());
    // One period of the expected pitch in whole samples, the length of the averages below: 440 Hz
    // gives 109.
    const size_t period = std::max<size_t>(1, size_t(std::lround(kMeasureRate / hz)));
    const size_t stretch = size_t(0.02 * kMeasureRate), hop = size_t(0.01 * kMeasureRate);
    // Two averages shorten the signal by nearly two periods, and the phase steps need one sample
    // before the first stretch.
    if (to < from + 2 * period + stretch + 1)
        return {};
    const double step = 2.0 * kPi * hz / kMeasureRate;
    std::vector<std::complex<double>> shifted(to - from);
    for (size_t i = 0; i < shifted.size(); ++i)
        shifted[i] = double(samples[from + i]) * std::polar(1.0, -step * double(i));
    // A running average over one period: the newest sample is added and the one a period back
    // taken off. Output starts once a full period is in, so the result is period - 1 samples
    // shorter.
    auto average = [&](const std::vector<std::complex<double>>& in) {
        std::vector<std::complex<double>> out(in.size() >= period ? in.size() - period + 1 : 0);
        std::complex<double> sum = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            sum += in[i];
            if (i >= period)
                sum -= in[i - period];
            if (i + 1 >= period)
                out[i + 1 - period] = sum / double(period);
        }
        return out;
    };
    const std::vector<std::complex<double>> fundamental = average(average(shifted));
    double strongest = 0.0;
    for (const auto& z : fundamental)
        strongest = std::max(strongest, std::abs(z));
    // Each stretch's mean frequency: the phase the fundamental turns through, sample by sample (a
    // stretch whose fundamental is 20 dB under the strongest, a fading tone near its end, is left
    // out).
    std::vector<double> cents;
    for (size_t at = 1; at + stretch <= fundamental.size(); at += hop)
    {
        // Pushed before the tests below, so a stretch that is left out stays in the list as NaN
        // and entry i still stands for i * 10 ms.
        cents.push_back(std::numeric_limits<double>::quiet_NaN());
        double turned = 0.0, level = 0.0;
        for (size_t i = at; i < at + stretch; ++i)
        {
            // The angle between neighbouring samples lies within half a turn, so summing these
            // small steps needs no phase unwrapping.
            turned += std::arg(fundamental[i] * std::conj(fundamental[i - 1]));
            level += std::abs(fundamental[i]);
        }
        if (level / double(stretch) < std::max(1e-7, 0.1 * strongest))
            continue;
        // The turning is the distance from `hz`: 0.628 rad over 960 samples is 5 Hz, so a track
        // around 440 reads 445.
        const double frequency = hz + turned / double(stretch) * kMeasureRate / (2.0 * kPi);
        // Cents above 1 Hz, so that only differences between entries have a musical meaning: 440
        // to 445 Hz is about 19.6.
        if (frequency > 0.0)
            cents.back() = 1200.0 * std::log2(frequency);
    }
    return cents;
}

PitchSwing Swing(std::vector<double> cents)
{
    // NaN has to go before the sort, which needs values that can be ordered.
    cents.erase(std::remove_if(cents.begin(), cents.end(), [](double c) { return std::isnan(c); }), cents.end());
    if (cents.size() < 10)
        return {};
    std::sort(cents.begin(), cents.end());
    // The value at the nearest rank. Of 21 sorted values 0.05 and 0.95 pick the second and the
    // second last, so a single stray reading at either end does not set the depth.
    const auto at = [&](double fraction) { return cents[size_t(fraction * double(cents.size() - 1) + 0.5)]; };
    return {0.5 * (at(0.95) - at(0.05)), at(0.5)};
}

PitchSwing PitchSwingCents(const std::vector<float>& samples, size_t from, size_t to, double hz)
{
    return Swing(PitchTrackCents(samples, from, to, hz));
}

double VibratoCents(const std::vector<float>& samples, size_t from, size_t to, double hz)
{
    return PitchSwingCents(samples, from, to, hz).depth;
}

// The worst constant offset of either channel, relative to that channel's own level in the same
// second. Minus infinity when no window can be judged, as for audio shorter than a second.
double DcDb(const Stereo& audio, size_t from, size_t to)
{
    const size_t window = size_t(kMeasureRate), hop = window / 2;
    std::vector<double> hann(window);
    // The window fades both ends, so a period cut off at the edge leaves hardly any mean that
    // could pass for an offset.
    for (size_t i = 0; i < window; ++i)
        hann[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * (double(i) + 0.5) / double(window));
    struct Window
    {
        double meanSquare, dcDb;
    };
    std::vector<Window> windows;
    to = std::min(to, audio.Frames());
    for (size_t at = from; at + window <= to; at += hop)
        for (const auto* channel : {&audio.left, &audio.right})
        {
            double weights = 0.0, sum = 0.0, squares = 0.0;
            for (size_t i = 0; i < window; ++i)
            {
                const double x = (*channel)[at + i];
                weights += hann[i];
                sum += hann[i] * x;
                squares += hann[i] * x * x;
            }
            const double meanSquare = squares / weights, mean = sum / weights;
            // A mean of 0.01 under an effective level of 0.1 gives -20 dB. Silent windows are
            // skipped, as their ratio means nothing.
            if (meanSquare > 1e-20)
                windows.push_back({meanSquare, 10.0 * std::log10(mean * mean / meanSquare + 1e-30)});
        }
    double loudest = 0.0;
    for (const auto& w : windows)
        loudest = std::max(loudest, w.meanSquare);
    double worst = -std::numeric_limits<double>::infinity();
    // Windows more than 40 dB under the loudest are ignored: in a faded tail even a tiny offset
    // would look large.
    for (const auto& w : windows)
        if (w.meanSquare >= loudest * 1e-4)
            worst = std::max(worst, w.dcDb);
    return worst;
}

double StrikeDcDb(const Stereo& audio, size_t from, size_t to)
{
    to = std::min(to, audio.Frames());
    // From the strike's first sound: 50 ms shifted by a look-ahead's few cut a low note's
    // periods elsewhere.
    while (from < to && audio.left[from] == 0.0f && audio.right[from] == 0.0f)
        ++from;
    // Also covers a range that is silent throughout, where the search above has reached its end.
    if (to < from + kStrikeFrames)
        return -std::numeric_limits<double>::infinity();
    double left = 0.0, right = 0.0;
    for (size_t i = from; i < from + kStrikeFrames; ++i)
    {
        left += audio.left[i];
        right += audio.right[i];
    }
    // The level is the loudest stretch of the whole range, while the mean comes from the first
    // stretch alone.
    const auto levels = LevelsOverTime(audio, kStrikeFrames, from, to);
    // LevelsOverTime gives both channels' power summed: the mean square of one is half of it.
    const double level = *std::max_element(levels.begin(), levels.end()) - 10.0 * std::log10(2.0);
    // The worse channel decides. The signed sums let the swings above and below zero cancel,
    // leaving the offset.
    const double mean = std::max(std::fabs(left), std::fabs(right)) / double(kStrikeFrames);
    // Full silence reads -200 less the 3 dB taken off above, so it falls under this bound.
    return level < -200.0 ? -std::numeric_limits<double>::infinity() : ToDb(mean * mean) - level;
}

// For each 100 ms, how far the played sound lies above what a plain gain on the low-passed
// bypassed sound cannot explain. Both renders must line up sample by sample, as a shift would
// count as error.
std::vector<double> StageMarginsDb(const Stereo& played, const Stereo& bypassed, size_t from, size_t to)
{
    // The stage's low-pass at the measuring rate, as the engine sets it up.
    const double w = 2.0 * kPi * 15000.0 / kMeasureRate, alpha = std::sin(w) * std::sqrt(0.5), d = 1.0 / (1.0 + alpha);
    const double b1 = (1.0 - std::cos(w)) * d;
    const std::vector<float>* channels[2][2] = {{&played.left, &bypassed.left}, {&played.right, &bypassed.right}};
    std::vector<double> filtered[2];
    for (size_t c = 0; c < 2; ++c)
    {
        // A new filter for each channel, run from the first frame and not from `from`, so that its
        // state has settled when measuring starts there. Only the bypassed side is filtered.
        Biquad lowPass{0.5 * b1, b1, 0.5 * b1, -2.0 * std::cos(w) * d, (1.0 - alpha) * d};
        for (float x : *channels[c][1])
            filtered[c].push_back(lowPass.Step(x));
    }
    const size_t window = size_t(kMeasureRate / 10);
    to = std::min({to, played.Frames(), bypassed.Frames()});
    std::vector<double> margins;
    for (size_t start = from; start + window <= to; start += window)
    {
        double sound = 0.0, error = 0.0;
        for (size_t c = 0; c < 2; ++c)
        {
            const std::vector<float>& a = *channels[c][0];
            const std::vector<double>& b = filtered[c];
            double ab = 0.0, bb = 0.0, aa = 0.0;
            for (size_t i = start; i < start + window; ++i)
            {
                ab += a[i] * b[i];
                bb += b[i] * b[i];
                aa += double(a[i]) * a[i];
            }
            // The least squares' error of a against g b.
            const double g = bb > 0.0 ? ab / bb : 0.0;
            sound += aa;
            // With the best gain the energy left over is aa - g * ab; rounding can push it just
            // under zero, hence the max. The gain is fitted per channel, so a change of balance is
            // no error. An error of 1 % of the sound's power gives 20 dB.
            error += std::max(0.0, aa - g * ab);
        }
        // A silent window keeps its place as NaN, so the index still tells the time.
        margins.push_back(sound > 0.0 ? ToDb(sound) - ToDb(error) : std::numeric_limits<double>::quiet_NaN());
    }
    return margins;
}

double StageMarginDb(const Stereo& played, const Stereo& bypassed, size_t from, size_t to)
{
    const std::vector<double> margins = StageMarginsDb(played, bypassed, from, to);
    // Same window and start as in StageMarginsDb, so entry i of both lists is the same 100 ms.
    const std::vector<double> levels = LevelsOverTime(played, size_t(kMeasureRate / 10), from, to);
    const double loudest = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    double least = std::numeric_limits<double>::infinity();
    // This list can be the shorter one when the bypassed render ends first, so both sizes bound
    // the loop. Windows too far under the loudest are not judged; if none is left the result is
    // infinity.
    for (size_t i = 0; i < margins.size() && i < levels.size(); ++i)
        if (levels[i] >= loudest - kHeardWithin && !std::isnan(margins[i]))
            least = std::min(least, margins[i]);
    return least;
}

double ChannelBalanceDb(const Stereo& audio)
{
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i < audio.Frames(); ++i)
    {
        left += double(audio.left[i]) * audio.left[i];
        right += double(audio.right[i]) * audio.right[i];
    }
    // Positive when the right channel is louder; twice the amplitude on the right gives about +6
    // dB.
    return ToDb(right) - ToDb(left);
}

double OnsetBurstDb(const Stereo& audio)
{
    const size_t ms = size_t(kMeasureRate / 1000);
    // Five windows of 2 ms, short enough for a burst to stand out, against one window of 40 ms
    // that starts at 20 ms. Audio shorter than 60 ms gives 0.
    const auto start = LevelsOverTime(audio, 2 * ms, 0, 10 * ms);
    const auto after = LevelsOverTime(audio, 40 * ms, 20 * ms, 60 * ms);
    if (start.empty() || after.empty())
        return 0.0;
    return *std::max_element(start.begin(), start.end()) - after.front();
}

// Compares the sharpest millisecond around the release with those just before it. Positive means
// that letting go made a sharper bend in the waveform than the held sound has; 0 also stands for
// too little audio to tell.
double ReleaseClickDb(const Stereo& audio, size_t releaseFrame)
{
    const size_t ms = size_t(kMeasureRate / 1000);
    const size_t end = std::min(audio.Frames(), releaseFrame + 20 * ms);
    // The reference reaches back 101 ms before the release, and the unsigned subtractions below
    // rely on that much being there.
    if (releaseFrame < 101 * ms || end < releaseFrame + ms)
        return 0.0;
    // Running sums of the second difference's power of both channels: sum[i] covers frames < i.
    std::vector<double> sum(end + 1, 0.0);
    for (size_t i = 0; i < end; ++i)
    {
        double power = 0.0;
        if (i >= 2)
            for (const auto* channel : {&audio.left, &audio.right})
            {
                // Zero on a straight line, so smooth low tones nearly vanish while a jump stays:
                // 0, 0, 0.1, 0.1 gives 0.1 and then -0.1.
                const double d = double((*channel)[i]) - 2.0 * (*channel)[i - 1] + (*channel)[i - 2];
                power += d * d;
            }
        sum[i + 1] = sum[i] + power;
    }
    // The loudest 1 ms starting in [from, to), in steps of a quarter millisecond.
    auto loudest = [&](size_t from, size_t to) {
        double most = 0.0;
        // Each millisecond costs one subtraction of the running sums, so the fine steps of 12
        // frames are cheap.
        for (size_t start = from; start < to && start + ms <= end; start += ms / 4)
            most = std::max(most, sum[start + ms] - sum[start]);
        return ToDb(most / double(ms));
    };
    const size_t before = releaseFrame - ms;
    // Starts at frame 2, the first with two samples before it.
    const double held = loudest(2, before - ms);
    // The last 100 ms set the reference, but not lower than 40 dB under the sharpest moment held;
    // otherwise a sound that has faded out would turn a faint release into a large figure.
    const double reference = std::max(loudest(before - 100 * ms, before - ms), held - 40.0);
    // Starts 1 ms ahead of the release, so a window that straddles it is included.
    return loudest(before, end - ms + 1) - reference;
}

// The spectrum's centre of gravity in Hz, weighted by power: equal power at 500 and 1500 Hz gives
// 1000. Returns 0 for silence or for less than one transform's length.
double Brightness(const Stereo& audio, size_t from, size_t to)
{
    constexpr size_t kSize = 2048;
    Spectra spectra(kSize);
    const double binHz = kMeasureRate / double(kSize);
    std::vector<double> sum(kSize / 2 + 1, 0.0);
    // Frames overlap by half, so what the window fades at one frame's edge is in the middle of the
    // next.
    for (size_t start = from; start + kSize <= std::min(to, audio.Frames()); start += kSize / 2)
    {
        const auto power = spectra.Power(audio, start);
        for (size_t b = 0; b < sum.size(); ++b)
            sum[b] += power[b];
    }
    double weighted = 0.0, total = 0.0;
    // Starts at bin 1, as 40 / 23.4 rounds down, which keeps a constant offset's bin 0 out of the
    // centre.
    for (size_t b = size_t(40.0 / binHz); b < sum.size(); ++b)
    {
        weighted += double(b) * binHz * sum[b];
        total += sum[b];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

std::vector<std::vector<double>> BandSpectrogram(const Stereo& audio, double floor)
{
    constexpr size_t kSize = 2048;
    const size_t hop = size_t(kMeasureRate / 50);
    Spectra spectra(kSize);
    const double binHz = kMeasureRate / double(kSize);
    std::vector<double> edges;
    // Four bands to the octave: the edges run 40, 47.6, 56.6, 67.3 and so on.
    for (double f = 40.0; f < 20000.0; f *= std::pow(2.0, 0.25))
        edges.push_back(f);
    std::vector<std::vector<double>> frames;
    double loudest = -400.0;
    for (size_t start = 0; start + kSize <= audio.Frames(); start += hop)
    {
        const std::vector<double> power = spectra.Power(audio, start);
        std::vector<double> bands;
        for (size_t e = 0; e + 1 < edges.size(); ++e)
        {
            double sum = 0.0;
            // The end bin is included, so that a low band narrower than a bin still holds one.
            // Neighbours can share a bin: 40 to 47.6 Hz takes bins 1 and 2, and the next band bin
            // 2 again.
            for (size_t b = size_t(edges[e] / binHz); b < size_t(edges[e + 1] / binHz) + 1 && b < power.size(); ++b)
                sum += power[b];
            bands.push_back(ToDb(sum));
            loudest = std::max(loudest, bands.back());
        }
        frames.push_back(std::move(bands));
    }
    // Needs the loudest band of the whole sound, so it runs after all frames. Values end between
    // -floor and 0, which takes the overall level out of later comparisons.
    for (auto& bands : frames)
        for (double& value : bands)
            value = std::max(value, loudest - floor) - loudest;
    return frames;
}

// The root mean square difference in dB over bands and frames. Both sides should come from
// BandSpectrogram with the same floor, as the floor is read back from their lowest value.
double SpectralDistance(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    auto silent = [](const std::vector<std::vector<double>>& frames, size_t f, double floor) {
        // A frame past the end counts as silent, so sounds of different lengths can be compared.
        return f >= frames.size() || *std::max_element(frames[f].begin(), frames[f].end()) <= floor;
    };
    const size_t frames = std::max(a.size(), b.size());
    double floor = 0.0;
    for (const auto* spectrogram : {&a, &b})
        for (const auto& bands : *spectrogram)
            floor = std::min(floor, *std::min_element(bands.begin(), bands.end()));
    double sum = 0.0;
    size_t count = 0;
    for (size_t f = 0; f < frames; ++f)
    {
        // Frames where both are silent say nothing of how they differ.
        if (silent(a, f, floor) && silent(b, f, floor))
            continue;
        const size_t bands = f < a.size() ? a[f].size() : b[f].size();
        for (size_t k = 0; k < bands; ++k)
        {
            // Where one sound has ended the other is measured against the floor, so a longer tail
            // adds to the distance.
            const double x = f < a.size() ? a[f][k] : floor;
            const double y = f < b.size() ? b[f][k] : floor;
            sum += (x - y) * (x - y);
            ++count;
        }
    }
    // One band 10 dB apart and one equal give the root of 100 / 2, about 7.1. Two silent sounds
    // give 0.
    return count > 0 ? std::sqrt(sum / double(count)) : 0.0;
}

bool WriteSpectrogramPng(const Stereo& audio, const std::string& path)
{
    constexpr size_t kSize = 2048;
    constexpr int kHeight = 320;
    constexpr double kRange = 72.0;
    const size_t hop = size_t(kMeasureRate / 200); // 5 ms per column
    Spectra spectra(kSize);
    const double binHz = kMeasureRate / double(kSize);
    std::vector<std::vector<double>> columns;
    double loudest = -400.0;
    // Runs until half a transform is left, further than the other spectra here; Power fills the
    // missing part with silence.
    for (size_t start = 0; start + kSize / 2 <= audio.Frames(); start += hop)
    {
        const std::vector<double> power = spectra.Power(audio, start);
        std::vector<double> column(kHeight);
        for (int row = 0; row < kHeight; ++row)
        {
            // Row 0 is the top; each row covers its own slice of the log-frequency axis.
            const double low = 30.0 * std::pow(20000.0 / 30.0, double(kHeight - 1 - row) / kHeight);
            // Each row is about 2 % higher in pitch than the one below, and the top row ends at 20
            // kHz.
            const double high = 30.0 * std::pow(20000.0 / 30.0, double(kHeight - row) / kHeight);
            double peak = 0.0;
            // Both end bins are included, as low rows are much narrower than a bin and would
            // otherwise be empty. The strongest bin is taken and not the sum, so high rows do not
            // look louder for covering more bins.
            for (size_t b = size_t(low / binHz); b <= size_t(high / binHz) && b < power.size(); ++b)
                peak = std::max(peak, power[b]);
            column[size_t(row)] = ToDb(peak);
            loudest = std::max(loudest, column[size_t(row)]);
        }
        columns.push_back(std::move(column));
    }
    const int width = int(columns.size());
    // Tested before the file is opened, so audio too short for a column leaves no empty file
    // behind.
    if (width == 0)
        return false;

    // The pointer closes the file on each return below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 3);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Black through blue, red and yellow to white.
            const double v = std::clamp((columns[size_t(x)][size_t(y)] - loudest + kRange) / kRange, 0.0, 1.0);
            // The brightness v spans the top 72 dB: 36 dB under the loudest is 0.5 and gives half
            // red with full blue, the loudest is 1 and gives white, anything 72 dB down or lower
            // is black.
            const double r = std::clamp(3.0 * v - 1.0, 0.0, 1.0);
            const double g = std::clamp(3.0 * v - 2.0, 0.0, 1.0);
            const double b = std::clamp(v < 0.5 ? 2.0 * v : 3.0 - 4.0 * v, 0.0, 1.0) + std::clamp(3.0 * v - 2.0, 0.0, 1.0);
            row[size_t(x) * 3 + 0] = png_byte(255.0 * r);
            row[size_t(x) * 3 + 1] = png_byte(255.0 * g);
            row[size_t(x) * 3 + 2] = png_byte(255.0 * std::min(b, 1.0));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace Corvane::Test
