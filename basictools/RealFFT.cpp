#include "basictools/RealFFT.h"

#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <map>
#include <mutex>
#include <utility>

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

// The plans of every record, by length and direction, each with the count of records using it.
struct SharedPlan
{
    fftwf_plan mPlan = nullptr;
    int mUsers = 0;
};

std::map<std::pair<size_t, bool>, SharedPlan>& Plans()
{
    static std::map<std::pair<size_t, bool>, SharedPlan> plans;
    return plans;
}

// The shared plan of that length and direction, made on first use; null when FFTW fails. Under
// the planner lock. Unaligned plans run on any caller buffers through the new-array execute
// functions.
fftwf_plan AcquirePlan(size_t inSize, bool inInverse)
{
    SharedPlan& shared = Plans()[{inSize, inInverse}];
    if (shared.mPlan == nullptr)
    {
        float* samples = fftwf_alloc_real(inSize);
        float* spectrum = fftwf_alloc_real(inSize + 2);
        if (samples != nullptr && spectrum != nullptr)
        {
            const unsigned flags = FFTW_ESTIMATE | FFTW_UNALIGNED;
            const int n = static_cast<int>(inSize);
            auto* complex = reinterpret_cast<fftwf_complex*>(spectrum);
            shared.mPlan = inInverse ? fftwf_plan_dft_c2r_1d(n, complex, samples, flags)
                                     : fftwf_plan_dft_r2c_1d(n, samples, complex, flags);
        }
        fftwf_free(samples);
        fftwf_free(spectrum);
        if (shared.mPlan == nullptr)
            return nullptr;
    }
    ++shared.mUsers;
    return shared.mPlan;
}

void ReleasePlan(size_t inSize, bool inInverse)
{
    const auto found = Plans().find({inSize, inInverse});
    if (found == Plans().end() || --found->second.mUsers > 0)
        return;
    fftwf_destroy_plan(found->second.mPlan);
    Plans().erase(found);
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
        ReleasePlan(mSize, false);
    if (mInversePlan != nullptr)
        ReleasePlan(mSize, true);
    if (mWork != nullptr)
        fftwf_free(mWork);
    mForwardPlan = nullptr;
    mInversePlan = nullptr;
    mWork = nullptr;
    mSize = 0;
    mOrder = 0;
}

void RealFFT::Init(Transforms inTransforms)
{
    Release();
    if (length < 1)
        return;
    const int order = static_cast<int>(std::log2(static_cast<double>(length)));
    const size_t size = size_t{1} << order;
    if (size < 2)
        return;

    std::lock_guard<std::mutex> lock(PlannerMutex());
    const bool inverse = inTransforms == Transforms::ForwardAndInverse;
    // The inverse transform works on a copy of its input.
    float* work = inverse ? fftwf_alloc_real(size + 2) : nullptr;
    if (inverse && work == nullptr)
        return;
    fftwf_plan forward = AcquirePlan(size, false);
    fftwf_plan backward = inverse && forward != nullptr ? AcquirePlan(size, true) : nullptr;
    if (forward == nullptr || (inverse && backward == nullptr))
    {
        if (forward != nullptr)
            ReleasePlan(size, false);
        fftwf_free(work);
        return;
    }
    mForwardPlan = forward;
    mInversePlan = backward;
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
