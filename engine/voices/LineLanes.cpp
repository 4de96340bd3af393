#include "engine/voices/LineLanes.h"

#include <algorithm>

#include "engine/framework/SimdClones.h"
#include "engine/voices/CurveTable.h"
#include "engine/voices/LineLanesKernel.h"
#include "engine/voices/PhaseDistortionWaveforms.h"

namespace Corvane::Lumo {

namespace {

using LaneKernel::Block;

// Decided when the library loads, so the audio thread never meets a guarded initialisation.
const bool kAvx2 = CpuHasAvx2();

// A lane's walk besides what the kernel holds: the shapes and slot, and the last wrap (set for
// the group's lanes only, so a block's array is not cleared first).
struct Walk
{
    const LineLane* lane;
    float amount1;
    float amount2;
    int current;
    int lastWrap;
    float lastWrapShape2;
};

int KindOf(const PhaseDistortionLine& line, int slot)
{
    const uint32_t number = slot == 0 ? line.waveformNumber1 : line.waveformNumber2;
    return number >= uint32_t(kUnmappedSawtooth) ? int(kSawtooth) : int(number);
}

uint32_t FloatBits(float x)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The transfer of waveform kind at shape into lane l: what the slot kept from its last one while
// the kind and shape are the same (BendParameters depends on nothing else).
void SetBend(LaneKernel::Bend& bend, int l, int kind, LineOscillatorState::LaneBend& kept, float shape)
{
    if (kept.kind != kind || kept.shapeBits != FloatBits(shape)) {
        BendParameters(kind, shape, kept.p);
        kept.kind = kind;
        kept.shapeBits = FloatBits(shape);
    }
    bend.kind[l] = kind;
    for (int i = 0; i < 3; ++i)
        bend.p[i][l] = kept.p[i];
}

// The transfer of the slot a lane's state plays, at its shape.
void SetPlayingBend(LaneKernel::Bend& bend, int l, const PhaseDistortionLine& line, LineOscillatorState& s)
{
    SetBend(bend, l, KindOf(line, s.current), s.laneBends[s.current], s.current == 0 ? s.amount1 : s.amount2);
}

// What PhaseWalk::Wrap does, for lane l at sample j: the sample plays the slot chosen after the
// wrap at that slot's shape before it, the later samples at its new shape.
void WrapLane(void* owner, Block& b, int l, int j)
{
    Walk& w = static_cast<Walk*>(owner)[l];
    const LineLane& lane = *w.lane;
    const PhaseDistortionLine& line = *lane.line;
    LineOscillatorState& s = *lane.state;
    const float k = lane.k[j];
    const float x = lane.x[j];
    const float shape1 = w.amount1;
    const float shape2 = w.amount2;
    // The shapes of the wrap before, while their inputs are the same.
    LineOscillatorState::LaneShapes& mapped = s.laneShapes;
    if (mapped.keyBits != FloatBits(k) || mapped.dcwBits != FloatBits(x) || mapped.followBits != FloatBits(lane.b) ||
        mapped.number1 != line.waveformNumber1 || mapped.dual != line.dual ||
        (line.dual && mapped.number2 != line.waveformNumber2)) {
        const float y = x - dcwKeyFollowCurve.Lookup(k) * lane.b;
        mapped.keyBits = FloatBits(k);
        mapped.dcwBits = FloatBits(x);
        mapped.followBits = FloatBits(lane.b);
        mapped.number1 = line.waveformNumber1;
        mapped.number2 = line.waveformNumber2;
        mapped.dual = line.dual;
        mapped.amount1 = MapShapeAmount(int(line.waveformNumber1), y, k);
        if (line.dual)
            mapped.amount2 = MapShapeAmount(int(line.waveformNumber2), y, k);
    }
    w.amount1 = mapped.amount1;
    if (line.dual) {
        w.current = w.current == 0 ? 1 : 0;
        w.amount2 = mapped.amount2;
    } else {
        w.current = 0;
    }
    b.phase[l] -= 1.0f;
    const int kind = KindOf(line, w.current);
    LineOscillatorState::LaneBend& kept = s.laneBends[w.current];
    SetBend(b.now, l, kind, kept, w.current == 0 ? shape1 : shape2);
    SetBend(b.next, l, kind, kept, w.current == 0 ? w.amount1 : w.amount2);
    w.lastWrap = j;
    w.lastWrapShape2 = shape2;
}

void UpdateLane(void* owner, Block& b, int l, int j)
{
    const LineLane& lane = *static_cast<Walk*>(owner)[l].lane;
    lane.line->UpdateIncrement(*lane.state, lane.k[j], false);
    b.increment[l] = lane.state->increment;
}

// Lanes [0, n) of one register set, all reading one table.
void RenderGroup(const LineLane* lanes, int n, int frames, bool wide)
{
    Block b;
    Walk walks[LaneKernel::kMaxLanes];
    b.lanes = n;
    b.frames = frames;
    b.table = lanes[0].line->pairTable.data();
    b.scale = lanes[0].line->tableScale;
    b.mask = lanes[0].line->tableMask;
    b.owner = walks;
    b.wrap = WrapLane;
    b.update = UpdateLane;
    for (int l = 0; l < LaneKernel::kMaxLanes; ++l) {
        if (l >= n) { // silent lanes: a sawtooth at rest
            b.phase[l] = b.increment[l] = b.dcInput[l] = b.dcOutput[l] = 0.0f;
            b.now.kind[l] = b.next.kind[l] = kSawtooth;
            const float p[3] = {0.5f, 0.0f, 0.5f};
            for (int i = 0; i < 3; ++i)
                b.now.p[i][l] = b.next.p[i][l] = p[i];
            continue;
        }
        const LineLane& lane = lanes[l];
        PhaseDistortionLine& line = *lane.line;
        LineOscillatorState& s = *lane.state;
        walks[l] = {&lane, s.amount1, s.amount2, s.current, -1, 0.0f};
        b.phase[l] = s.phase;
        b.increment[l] = s.increment;
        b.dcInput[l] = s.dcInput;
        b.dcOutput[l] = s.dcOutput;
        b.out[l] = lane.out;
        SetPlayingBend(b.now, l, line, s);
        b.kinds |= 1u << KindOf(line, 0);
        if (line.dual)
            b.kinds |= 1u << KindOf(line, 1);
        // The lines render one after another: each takes the shared counter where the one before
        // left it, and recomputes its increment where the counter comes round to 0.
        // A held pitch (every key there the one the increment came from) needs none of them.
        const uint32_t counter = line.callCounter;
        const int first = int((16 - counter) & 15);
        bool holds = true;
        for (int j = first; j < frames && holds; j += lane.oneKey ? frames : 16)
            holds = line.IncrementHolds(s, lane.k[j], false);
        if (!holds)
            b.updateAt[first] |= uint8_t(1u << l);
        line.callCounter = (counter + uint32_t(frames)) & 15;
    }
    if (wide)
        LaneKernel::RunAvx2(b);
    else
        LaneKernel::RunSse2(b);
    for (int l = 0; l < n; ++l) {
        const Walk& w = walks[l];
        const PhaseDistortionLine& line = *lanes[l].line;
        LineOscillatorState& s = *lanes[l].state;
        s.phase = b.phase[l];
        s.amount1 = w.amount1;
        s.amount2 = w.amount2;
        s.current = w.current;
        s.dcInput = b.dcInput[l];
        s.dcOutput = b.dcOutput[l];
        if (line.dual && frames > 0) { // what the walk leaves for a later stale read (PhaseWalk::Store)
            s.pendingWave2 = line.waveform2;
            s.pendingPhase2 = b.lastPhase[l];
            s.pendingShape2 = w.lastWrap == frames - 1 ? w.lastWrapShape2 : w.amount2;
        }
    }
}

} // namespace

bool LineLanes::Fits(const PhaseDistortionLine& line, const LineOscillatorState& state)
{
    return !line.UsesPerSamplePath(state) && line.waveformBend1 && (!line.dual || line.waveformBend2);
}

void LineLanes::Render(const LineLane* lanes, int n, int frames)
{
    if (frames <= 0)
        return;
    for (int start = 0; start < n;) {
        // Eight lanes where the processor has AVX2 and more than four lines are left.
        const bool wide = kAvx2 && n - start > 4;
        const int width = wide ? 8 : 4;
        int m = 1;
        while (m < width && start + m < n && lanes[start + m].line->table == lanes[start].line->table &&
               lanes[start + m].line->tableSize == lanes[start].line->tableSize)
            ++m;
        RenderGroup(lanes + start, m, frames, wide);
        start += m;
    }
}

} // namespace Corvane::Lumo
