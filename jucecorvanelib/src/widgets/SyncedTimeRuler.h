#pragma once
// Synced time rulers ("syncedtimeruler"): the time ruler's zoomable, self-scrolling axis counted in
// steps of a musical grid of R steps a bar (4, 6, 8, 12, 16, 24 or 32). Bars, beats and
// subdivisions are grid lines over the whole component, labelled bar.beat.subdivision in the top
// half of the band; how much detail shows follows the zoomed width. One element gives three kinds:
// a fixed resolution ("resolution"); bound to a list of parameters ("multiple_params"), whose
// first switches between the grid and the free axis; bound to one stepped parameter ("param")
// that picks the resolution (32, 24, 16, 12, 8, 6, 4), "length" then counting 32nd steps.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class SyncedTimeRuler : public TimeRuler
{
public:
    // CException for a missing "ruler_height" or "length", or an unbound ruler without
    // "resolution".
    static SyncedTimeRuler* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    SyncedTimeRuler(const std::string& inName, int32_t inRulerHeight, float inDefaultZoom, int32_t inResolution);

    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    // 0 bar, 1 beat, 2 eighth, 3 and 4 finer steps.
    static int32_t StepLevel(int32_t inStep, int32_t inResolution);
    // "bar.beat.subdivision", 1-based; empty for the steps that carry no label.
    static std::string FormatBarBeatLabel(int32_t inStep, int32_t inResolution);
    // The levels labelled and drawn for a width.
    void ComputeLevels(int inWidth);

    int32_t GetResolution() const { return mResolution; }
    const std::array<bool, 5>& GetLabelLevels() const { return mLabelLevels; }
    const std::array<bool, 5>& GetGridLevels() const { return mGridLevels; }

protected:
    void PaintGrid(juce::Graphics& g);

    int32_t mResolution;
    int32_t mLength = 0;
    std::array<bool, 5> mLabelLevels{};
    std::array<bool, 5> mGridLevels{};
};

// The grid while its first parameter is on a step other than the first, the free axis otherwise.
class SyncableTimeRuler : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    SyncableTimeRuler(const std::string& inName, int32_t inRulerHeight, float inDefaultZoom, int32_t inResolution,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds);
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    bool IsSynced() const { return mSynced; }

private:
    std::vector<uint32_t> mParamIds;
    bool mSynced = false;
};

// The resolution chosen by one stepped parameter.
class SyncedTimeRulerControlled : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    SyncedTimeRulerControlled(const std::string& inName, int32_t inRulerHeight, float inDefaultZoom,
                              DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    void ParameterValueChanged(int32_t inParamId) override;
};

} // namespace Corvane::JuceCorvaneLib
