#pragma once

// Forward and inverse FFT of real single-precision signals of one length.
//
// Packed complex output (CCS): length/2 + 1 complex values as interleaved floats
// re0, im0, re1, im1, ..., re(length/2), im(length/2) -- length + 2 floats, im0 and
// im(length/2) being 0. The forward transform is unscaled; the inverse divides by the length.
//
// A record belongs to one thread (its owner's); Init may allocate, the transforms do not.
// Records of one length share their plans (FFTW runs one plan on many buffers and threads at
// once), so only the first record of a length pays for the planning.

#include <cstddef>
#include <cstdint>

namespace Corvane
{

class RealFFT
{
public:
    RealFFT() = default;
    explicit RealFFT(uint64_t transformLength) : length(transformLength) {}
    ~RealFFT();
    RealFFT(const RealFFT&) = delete;
    RealFFT& operator=(const RealFFT&) = delete;

    enum class Transforms
    {
        ForwardAndInverse,
        ForwardOnly,   // InverseFromCCS returns false
    };

    // Prepares transforms of 2^floor(log2(length)) samples (1000 gives 512); again on the
    // same record replaces the set-up. Never throws.
    void Init(Transforms inTransforms = Transforms::ForwardAndInverse);

    // Size of one transform (0 before a successful Init).
    size_t GetSize() const { return mSize; }
    int GetOrder() const { return mOrder; }

    // source: GetSize() samples; destination: GetSize() + 2 floats. False before Init.
    bool ForwardToCCS(const float* source, float* destination) const;
    // source: GetSize() + 2 floats in CCS form; destination: GetSize() samples. False before Init
    // and after an Init of the forward transform only.
    bool InverseFromCCS(const float* source, float* destination) const;

    uint64_t length = 0;   // set by the owner before Init; a power of two

private:
    void Release();

    void* mForwardPlan = nullptr;
    void* mInversePlan = nullptr;
    float* mWork = nullptr;   // GetSize() + 2 floats
    size_t mSize = 0;
    int mOrder = 0;
};

} // namespace Corvane
