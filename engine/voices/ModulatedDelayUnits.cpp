/*
 * Sets up two modulated delay units: their table oscillators, biquad filters, delay lines and
 * crossfade tables. The constructors choose frequencies and filter shapes and leave the delay
 * lines alone; SetUnitSampleRate then sizes or frees the lines and refits everything that depends
 * on the rate. It also clears filter and delay history, so a rate change starts from silence.
 */
#include "engine/voices/ModulatedDelayUnits.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Lumo {

void WTOscBase::SetTable(const float* t, uint32_t n)
{
    // The table is not copied, so it must outlive the oscillator. The mask wraps an index
    // correctly only if n is a power of two.
    table = t;
    size = n;
    mask = n - 1;
    sizeAsFloat = float(n);
}

void WTOscBase::SetFrequency(float f)
{
    frequency = f;
    // The increment is in cycles per sample, so it has to be recomputed whenever the rate changes,
    // as SetSampleRate does.
    increment = f * samplePeriod;
}

void WTOscBase::SetSampleRate(float rate)
{
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    samplePeriod = 1.0f / rate;
    SetFrequency(frequency);
}

void DesignBiquad(BiquadSection& s, float rate)
{
    // Frequency, q and type must be set beforehand, and q must not be 0. At a quarter of the rate
    // with q 1, alpha is 0.5 and n is 2/3; the low-pass then gets b0 and b2 of 1/3 and b1 of 2/3,
    // which passes a constant signal at gain 1.
    const float w = 6.2831855f * s.frequency / rate;
    const double c = std::cos(w);
    const double sn = std::sin(w);
    const double alpha = sn / (2.0 * s.q);
    const double n = 1.0 / (1.0 + alpha);
    // The low two bits select the shape, the default being a notch. Types from 4 up also copy the
    // coefficients for a second stage.
    switch (s.type & 3) {
    case BiquadSection::kLowPass:
        s.b0 = s.b2 = (1.0 - c) / 2.0 * n;
        s.b1 = (1.0 - c) * n;
        break;
    case BiquadSection::kHighPass:
        s.b0 = s.b2 = (1.0 + c) / 2.0 * n;
        s.b1 = -(1.0 + c) * n;
        break;
    case BiquadSection::kBandPass:
        s.b0 = (sn / 2.0) * n;
        s.b1 = 0.0;
        s.b2 = -(sn / 2.0) * n;
        break;
    default:
        s.b0 = s.b2 = n;
        s.b1 = -2.0 * c * n;
        break;
    }
    s.a1 = -2.0 * c * n;
    s.a2 = (1.0 - alpha) * n;
    s.sampleRate = rate;
    if (s.type >= 4) {
        const double coefficients[5] = {s.b0, s.b1, s.b2, s.a1, s.a2};
        std::copy(std::begin(coefficients), std::end(coefficients), s.second);
    }
}

uint32_t DelayLine::SizeForRate(float rate)
{
    if (rate < 1.0f)
        return 2;
    const uint64_t whole = uint64_t(rate);
    uint64_t n = 1;
    // Finds the smallest power of two above the rate, enough for one second: 44100 gives 65536,
    // and 65536 itself gives 131072.
    while (n <= whole)
        n <<= 1;
    return uint32_t(n);
}

void FillCrossfadeTable(float* t)
{
    for (int i = 0; i < 256; ++i) {
        // Rises as a square root and mirrors it, so the squares of two entries 256 apart add up to
        // 255/256, nearly constant power. The caller provides 513 floats.
        t[i] = std::sqrt(float(i) / 256.0f);
        t[511 - i] = t[i];
    }
    t[512] = 0.0f;
}

namespace {

void ResizeLine(DelayLine& line, float rate, bool allocate)
{
    if (!allocate) {
        line.buffer.reset();
        line.size = 0;
        line.mask = 0;
        line.sizeAsFloat = 0.0f;
        line.writePosition = 0;
        return;
    }
    const uint32_t size = DelayLine::SizeForRate(rate);
    // 44100 and 48000 both need 65536 samples, so that change reuses the buffer. It is zeroed
    // either way, since new float[] leaves it uninitialised.
    if (size != line.size) {
        line.buffer.reset(new float[size]);
        line.size = size;
    }
    line.mask = size - 1;
    line.sizeAsFloat = float(size);
    std::fill(line.buffer.get(), line.buffer.get() + size, 0.0f);
    line.writePosition = 0;
}

void ClearSection(BiquadSection& s)
{
    std::fill(std::begin(s.state), std::end(s.state), 0.0);
    std::fill(std::begin(s.secondState), std::end(s.secondState), 0.0);
}

} // namespace

ModulatedDelayUnitA::ModulatedDelayUnitA(const float* table, uint32_t size)
{
    const float rates[2] = {0.56f, 7.14f};
    for (int i = 0; i < 2; ++i) {
        oscillators[i].SetTable(table, size);
        // These oscillators are tuned to advance once per eight samples, hence the divided rate,
        // which SetUnitSampleRate must match.
        oscillators[i].SetSampleRate(44100.0f / 8.0f);
        oscillators[i].SetFrequency(rates[i]);
    }
    filter.type = BiquadSection::kLowPass;
    filter.frequency = 7000.0f;
    filter.q = 1.0f;
    DesignBiquad(filter, 44100.0f);
    FillCrossfadeTable(crossfade);
}

ModulatedDelayUnitB::ModulatedDelayUnitB(const float* table, uint32_t size)
{
    oscillator.SetTable(table, size);
    oscillator.SetFrequency(1.0f);
    filters[0].type = BiquadSection::kLowPass;
    filters[0].frequency = 10000.0f;
    for (int i = 1; i < 3; ++i) {
        filters[i].type = BiquadSection::kHighPass;
        filters[i].frequency = 4000.0f;
    }
    for (auto& f : filters) {
        f.q = 1.0f;
        DesignBiquad(f, 44100.0f);
    }
    FillCrossfadeTable(crossfade);
}

void SetUnitSampleRate(ModulatedDelayUnitA& unit, float rate, bool allocateLines)
{
    DesignBiquad(unit.filter, rate);
    for (auto& line : unit.lines)
        ResizeLine(line, rate, allocateLines);
    unit.sampleRate = rate;
    unit.samplesPerMs = rate * 0.001f;
    for (auto& osc : unit.oscillators)
        osc.SetSampleRate(rate / 8.0f);
    ClearSection(unit.filter);
    unit.counter = 0;
}

void SetUnitSampleRate(ModulatedDelayUnitB& unit, float rate, bool allocateLines)
{
    for (auto& f : unit.filters)
        DesignBiquad(f, rate);
    for (auto& line : unit.lines)
        ResizeLine(line, rate, allocateLines);
    unit.sampleRate = rate;
    unit.samplesPerMs = rate * 0.001f;
    // Unlike the other unit's pair, this oscillator runs at the full rate.
    unit.oscillator.SetSampleRate(rate);
    for (auto& f : unit.filters)
        ClearSection(f);
}

} // namespace Corvane::Lumo
