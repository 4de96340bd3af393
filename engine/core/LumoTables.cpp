/*
 * Fills both tables at construction; a sync factor and its label share an index, so the two lists
 * must stay in step.
 */
#include "engine/core/LumoTables.h"

#include <cmath>

namespace Corvane::Processor {

SyncRateTable::SyncRateTable()
    : mFactors{16.0f, 8.0f, 4.0f, 3.0f, 6.0f, 2.0f, 1.5f, 3.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f},
      mLabels{"1/64", "1/32", "1/16", "1/16D", "1/16T", "1/8", "1/8D", "1/8T",
              "1/4",  "1/4D", "1/2",  "1/1",   "2/1",   "4/1", "8/1"}
{
}

TuningTable::TuningTable()
    : mReferenceFrequency(kReferenceFrequency), mCentOffset(0.0), mName("Standard 12-TET Tuning Table")
{
    mSynthFrequencies.fill(0.0f);
    for (int n = 0; n < kNotes; ++n)
    {
        mCents[n] = 100.0 * n;
        // 1200 cents double the frequency: note 12 gets 8.1758 * 2^(1200/1200), about 16.35 Hz.
        mFrequencies[n] = static_cast<float>(mReferenceFrequency * std::pow(2.0, (mCents[n] + mCentOffset) / 1200.0));
        mSynthFrequencies[256 + n] = mFrequencies[n];
    }
}

} // namespace Corvane::Processor
