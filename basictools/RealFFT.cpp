#include "basictools/RealFFT.h"

#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <mutex>

namespace Corvane
{

namespace
{

// FFTW's planner is not thread-safe; plans are made and destroyed under this lock.
std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

RealFFT::~RealFFT()
{
    Release();
}

void RealFFT::Release()
{
    std::lock_guard<std::mutex> lock(PlannerMutex());
    if (mForwardPlan != nullptr)
        fftwf_destroy_plan(static_cast<fftwf_plan>(mForwardPlan));
    if (mInversePlan != nullptr)
        fftwf_destroy_plan(static_cast<fftwf_plan>(mInversePlan));
    if (mWork != nullptr)
        fftwf_free(mWork);
    mForwardPlan = nullptr;
    mInversePlan = nullptr;
    mWork = nullptr;
    mSize = 0;
    mOrder = 0;
}

void RealFFT::Init()
{
    Release();
    if (length < 1)
        return;
    const int order = static_cast<int>(std::log2(static_cast<double>(length)));
    const size_t size = size_t{1} << order;
    if (size < 2)
        return;

    std::lock_guard<std::mutex> lock(PlannerMutex());
    float* work = fftwf_alloc_real(size + 2);
    float* samples = fftwf_alloc_real(size);
    if (work == nullptr || samples == nullptr)
    {
        fftwf_free(work);
        fftwf_free(samples);
        return;
    }
    // Unaligned plans run on any caller buffers through the new-array execute functions.
    const unsigned flags = FFTW_ESTIMATE | FFTW_UNALIGNED;
    const int n = static_cast<int>(size);
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(n, samples, reinterpret_cast<fftwf_complex*>(work), flags);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(n, reinterpret_cast<fftwf_complex*>(work), samples, flags);
    fftwf_free(samples);
    if (forward == nullptr || inverse == nullptr)
    {
        if (forward != nullptr)
            fftwf_destroy_plan(forward);
        if (inverse != nullptr)
            fftwf_destroy_plan(inverse);
        fftwf_free(work);
        return;
    }
    mForwardPlan = forward;
    mInversePlan = inverse;
    mWork = work;
    mSize = size;
    mOrder = order;
}

bool RealFFT::ForwardToCCS(const float* source, float* destination) const
{
    if (mForwardPlan == nullptr)
        return false;
    // The r2c transform leaves its input untouched.
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(mForwardPlan), const_cast<float*>(source),
                          reinterpret_cast<fftwf_complex*>(destination));
    return true;
}

bool RealFFT::InverseFromCCS(const float* source, float* destination) const
{
    if (mInversePlan == nullptr)
        return false;
    // The c2r transform overwrites its input: work on a copy.
    std::memcpy(mWork, source, (mSize + 2) * sizeof(float));
    fftwf_execute_dft_c2r(static_cast<fftwf_plan>(mInversePlan), reinterpret_cast<fftwf_complex*>(mWork),
                          destination);
    const float scale = 1.0f / static_cast<float>(mSize);
    for (size_t i = 0; i < mSize; ++i)
        destination[i] *= scale;
    return true;
}

} // namespace Corvane
