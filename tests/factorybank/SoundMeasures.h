#pragma once
// What a listener judges a preset by, measured on a stereo render at 48 kHz: loudness, peak, the
// width of the image, the level over time, the pitch of a held tone and a spectrogram; and the
// spectrogram as a picture to look at.

#include <string>
#include <vector>

namespace Corvane::Test {

constexpr double kMeasureRate = 48000.0;

struct Stereo
{
    std::vector<float> left, right;
    size_t Frames() const { return left.size(); }
};

// Integrated loudness in dB, as loudness meters measure it: both channels K-weighted (a high
// shelf of +4 dB above about 1.5 kHz and a high-pass near 38 Hz), mean squares summed over blocks
// of 400 ms every 100 ms, blocks under -70 dB and then those 10 dB under the mean of the rest left
// out, -0.691 dB added: a full-scale 1 kHz sine in both channels reads about +3 dB.
double Loudness(const Stereo& audio);

// The loudest 400 ms of the same blocks (momentary loudness), dB: how loud a strike is, which the
// silence after it takes out of the integrated figure.
double LoudestMoment(const Stereo& audio);

// Largest absolute sample of both channels, in dBFS.
double PeakDb(const Stereo& audio);

// Pearson correlation of the two channels (1: mono, 0: unrelated, -1: opposed).
double Correlation(const Stereo& audio);

// Level in dB of the difference of two renders relative to the first (both channels).
double DifferenceDb(const Stereo& reference, const Stereo& other);

// Level in dB of consecutive windows of both channels.
std::vector<double> LevelsOverTime(const Stereo& audio, size_t window, size_t from, size_t to);

// Notes that start within the frames [from, to): rises of the 10 ms level by 6 dB or more after
// it fell by as much since the previous start. NoteStarts gives the frame of each start (the
// 10 ms window it rises in).
int CountNoteStarts(const Stereo& audio, size_t from, size_t to);
std::vector<size_t> NoteStarts(const Stereo& audio, size_t from, size_t to);

// The notes a sequence plays within the frames [from, to), found as CountNoteStarts finds them:
// each from its start to the next one's, with its loudest 10 ms (dB), how long it stays within
// 12 dB of that (seconds) and its spectral centroid (Hz).
struct Step
{
    size_t start = 0;
    double peakDb = 0.0;
    double seconds = 0.0;
    double brightness = 0.0;
};
std::vector<Step> Steps(const Stereo& audio, size_t from, size_t to);

// Fundamental of a held tone in the frames [from, from + 32768) of one channel: the lowest
// spectral peak (the largest bin within 12 Hz) within `withinDb` of the strongest, refined
// between bins; 0 when there is none.
double Fundamental(const std::vector<float>& samples, size_t from, double withinDb = 30.0);

// Frequency of a tone at the short stretch [from, from + frames) of one channel, between
// `lowestHz` and `highestHz`: the stretch against itself a period later, the shortest period whose
// normalised correlation comes within 0.05 of the best one's (the period, not a multiple of it),
// refined between lags; 0 when the stretch is silent or the render too short.
double PeriodHz(const std::vector<float>& samples, size_t from, size_t frames, double lowestHz, double highestHz);

// The pitch of a tone's fundamental, the partial near `hz` (the note's own frequency), in cents
// over 1 Hz, on 20 ms stretches every 10 ms of the frames [from, to) of one channel: NaN for a
// stretch whose fundamental is 20 dB under the strongest or silent. A low note's upper partials or
// a high note's neighbour periods do not pass for its pitch.
std::vector<double> PitchTrackCents(const std::vector<float>& samples, size_t from, size_t to, double hz);
// Depth of the vibrato of a held tone in the frames [from, to) of one channel, in cents: half the
// distance between the 5th and the 95th percentile of its PitchTrackCents (a sine vibrato of +-d
// cents reads about d); 0 with fewer than ten stretches that sound.
double VibratoCents(const std::vector<float>& samples, size_t from, size_t to, double hz);
// The same pitch track's swing (half of it, as VibratoCents) and its centre, the median pitch in
// cents over 1 Hz (both 0 when too few stretches sound); Swing of any track of cents (a
// difference of two).
struct PitchSwing
{
    double depth = 0.0, centre = 0.0;
};
PitchSwing Swing(std::vector<double> cents);
PitchSwing PitchSwingCents(const std::vector<float>& samples, size_t from, size_t to, double hz);

// The offset a sound carries while it plays, against its own level, dB: over Hann-weighted
// windows of a second every half second of the frames [from, to), of each channel, the weighted
// mean against the weighted root mean square, the worst of the windows within 40 dB of the
// loudest (a tone that swings evenly around zero reads under -60 dB, white noise about -45 dB;
// -inf when all are silent).
double DcDb(const Stereo& audio, size_t from, size_t to);

// The frames of a strike whose offset StrikeDcDb measures (50 ms).
constexpr size_t kStrikeFrames = 2400;

// The offset at a strike, against the sound's level, dB: the mean of each channel over the
// kStrikeFrames from the first that sounds at or after `from` (a limiter's look-ahead holds the
// strike back a few ms), the worse channel, against the root mean square of both channels over
// the loudest kStrikeFrames of [from, to) (-inf when silent). The engine's lines start each note
// with their offset blocker cleared, so a waveform whose mean is not zero starts with that mean
// and lets it go over a few ms.
double StrikeDcDb(const Stereo& audio, size_t from, size_t to);

// How far the output stage's error lies under the sound, dB, on windows of 100 ms from `from`
// (as many whole windows as both renders hold up to `to`): `played` as the stage made it and
// `bypassed` the same render with the stage bypassed, which passes its input untouched; the
// stage's own 15 kHz low-pass (second order, Butterworth) is put on the bypassed render, and each
// window of it matched in gain to the played one (the stage's curve bends a louder window's level
// a little), so that what differs is what the stage's grid and curve added. A window where
// neither sounds reads NaN.
std::vector<double> StageMarginsDb(const Stereo& played, const Stereo& bypassed, size_t from, size_t to);
// The margin where the sound is heard: the least of StageMarginsDb's windows within
// kHeardWithin dB of the loudest window's level (a fading tail's last windows left out).
constexpr double kHeardWithin = 30.0;
double StageMarginDb(const Stereo& played, const Stereo& bypassed, size_t from, size_t to);

// Level of the right channel against the left's over the whole render, dB.
double ChannelBalanceDb(const Stereo& audio);

// A click or burst at the start: the loudest 2 ms of the first 10 ms against the level of the
// 20..60 ms that follow, dB (a tone that starts as it goes on reads about 0).
double OnsetBurstDb(const Stereo& audio);

// A click at the release: the loudest 1 ms of the signal's second difference (its highest
// partials, where a step shows) from 1 ms before `releaseFrame` to 20 ms after it, against the
// loudest 1 ms of the 100 ms before, dB (a tone that fades out smoothly reads about 0 or less).
// Where the tone had already faded 40 dB under its loudest, that level is the reference.
double ReleaseClickDb(const Stereo& audio, size_t releaseFrame);

// Spectral centroid in Hz of both channels' sum over the frames [from, to): how bright the
// sound is, whatever its level.
double Brightness(const Stereo& audio, size_t from, size_t to);

// Spectrogram in dB, frame by frame: bands of a quarter octave from 40 Hz up, every 20 ms, of
// both channels, each value at least `floor` dB under the render's loudest value.
std::vector<std::vector<double>> BandSpectrogram(const Stereo& audio, double floor = 60.0);

// Root mean square of the dB differences of two band spectrograms over the frames where either
// sounds (frames the shorter has not count as its floor).
double SpectralDistance(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b);

// Writes a spectrogram picture (time left to right, log frequency 30 Hz..20 kHz bottom to top,
// brightness the level over 72 dB under the loudest) of both channels' sum. False when it cannot
// be written.
bool WriteSpectrogramPng(const Stereo& audio, const std::string& path);

} // namespace Corvane::Test
