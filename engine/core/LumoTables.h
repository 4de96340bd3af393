#pragma once
// Constant tables the engine hands to its synth: the tempo-sync divisions and the default
// equal-tempered tuning. Built once per engine; the synth keeps pointers to them.

#include <array>
#include <string>

namespace Corvane::Processor {

// Tempo-sync divisions, in cycles per quarter note. A dotted entry is 0.75 times its plain
// entry, a triplet 1.5 times.
struct SyncRateTable
{
    static constexpr int kCount = 15;
    SyncRateTable();
    std::array<float, kCount> mFactors;
    std::array<std::string, kCount> mLabels;
};

struct TuningTable
{
    static constexpr int kNotes = 128;
    static constexpr double kReferenceFrequency = 8.175798915643707; // note 0; 440 Hz at note 69
    TuningTable();
    std::array<double, kNotes> mCents;
    std::array<float, kNotes> mFrequencies;
    double mReferenceFrequency;
    double mCentOffset;
    std::string mName;
    // The synth's view: 256 leading entries, then the frequency of note n at index n + 256.
    std::array<float, 256 + kNotes> mSynthFrequencies;
};

} // namespace Corvane::Processor
