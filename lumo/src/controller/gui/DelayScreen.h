#pragma once
// The delay screen (element "delayscreen"): the echoes of a feedback delay over the first two
// seconds after a note, drawn as an effect screen: a spike at each multiple of the delay time,
// the first at full height and each next one lowered by the feedback, as far as one still shows.
// Horizontal drags move the delay time (with tempo sync on, the synced note value), vertical ones
// the feedback. Its "param" list, in order: the delay time (its plain value in milliseconds), the
// feedback (its normalised value is the share each echo keeps), the fine time (plain, in
// milliseconds, added to the delay time), the tempo-sync switch (on above 0.5) and the synced
// note value (one of the nine values from 1/32 to 8/1 of a whole note). With sync on, the notes
// are drawn at 120 beats a minute: a whole note spans the screen. As the compressor's screen, the
// toolkit also paints the echoes on the screen's background.
// Threads: as IFXScreen.

#include "lumo/src/controller/gui/IFXScreen.h"
#include "lumo/src/controller/gui/ProductElements.h"

namespace Corvane::JuceCorvaneLib::Lumo
{

class DelayScreen : public IFXScreen
{
public:
    // The time the screen spans, in milliseconds (a whole note at 120 beats a minute).
    static constexpr float kSpanMs = 2000.0f;

    // CException "[delayscreen] <title> takes 5 parameters" with fewer.
    static DelayScreen* Create(const Corvane::Lumo::ProductElementContext& inContext);

    DelayScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                const std::vector<uint32_t>& inParamIds);

    // The echo line in an inner area of that size, from x = inLeft along the baseline y =
    // inBottom (y up): for echo n (from 1) at n x the delay time a spike 3 pixels wide of height
    // feedback^(n - 1) x the inner height; echoes past the right edge or lower than half a pixel
    // are left out.
    static std::vector<juce::Point<float>> Echoes(float inDelayMs, float inFeedback, float inLeft, float inBottom,
                                                  float inInnerWidth, float inInnerHeight);

    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    // The delay time drawn, in milliseconds, and the feedback.
    float GetDelayMs() const { return mDelayMs; }
    float GetFeedback() const { return mFeedback; }
    bool IsSynced() const { return mSynced; }

protected:
    void ComputeMargins(float inWidth, float inHeight) override;
    void RebuildGeometry() override;
    void DrawFill() override;
    int32_t GetHorizontalDragParamId() override;
    int32_t GetVerticalDragParamId() override { return int32_t(GetParamIdFromIdx(1)); }

private:
    float mDelayMs = 320.0f;
    float mFeedback = 0.0f;
    bool mSynced = false;
};

} // namespace Corvane::JuceCorvaneLib::Lumo
