// Per-instrument guideline rules of the pack validation. Values are read by name; a name
// the preset lacks reads as 0 and is added with 0 (unless a rule says it looks it up).

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PellinMatrix.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetStrings.h"
#include "jucecorvanelib/src/Preset/PresetValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::string N(int n) { return std::to_string(n); }

std::string InstrumentTag(const PresetData& preset)
{
    return "[" + GetInstrumentBaseName(ToInstrumentId(preset.mId.mInstrument)) + "] ";
}

// Writes to the log only. The calling rule adds the report entry and sets the modified flag
// itself.
void RepairLog(const char* tag, const PresetData& preset)
{
    PresetLog("common", 3, tag, preset.mId.mName, " (modified)");
}

void ModWheelNote(PresetValidationReport& warnings, PresetData& p)
{
    // The lookup adds the name when it is missing, which is why the preset cannot be const here.
    const float wheel = p.mValues["VST3_CtrlModWheel"];
    if (wheel != 0.0f)
        AddGuidelineNote(warnings, p, "Mod Wheel activated " + FixedSixDecimals(wheel));
}

// Effects of instrument 14's five slots: on/off value name and selector value.
struct ZefrinEffect
{
    const char* onOff;
    float selector;
};
// The selectors are multiples of 0.25, which a float holds exactly, so they can be compared with
// ==.
const ZefrinEffect kZefrinEffects[] = {{"Flanger On/Off", 0.0f}, {"Phaser On/Off", 0.25f}, {"Chorus On/Off", 0.5f},
                                       {"Delay On/Off", 0.75f},   {"Overdrive On/Off", 1.0f}};

// The result points into kZefrinEffects, so two results are the same effect exactly when the
// pointers are equal. CheckZefrinEffectOrder relies on this. A selector outside the table gives
// nullptr.
const ZefrinEffect* ZefrinEffectFor(float selector)
{
    for (const auto& effect : kZefrinEffects)
        if (effect.selector == selector)
            return &effect;
    return nullptr;
}

// Not a plain test: a slot whose selector matches no effect counts as inactive and also adds an
// entry with code 41 to the warnings.
bool IsZefrinEffectSlotActive(PresetValidationReport& warnings, PresetData& p, int n)
{
    const ZefrinEffect* effect = ZefrinEffectFor(p.mValues["FX " + N(n)]);
    if (effect == nullptr)
    {
        AddValidationEntry(warnings, 41, "[Zefrin] " + p.mId.mName, p);
        return false;
    }
    return p.mValues[effect->onOff] > 0.0f;
}

// Lists the effects in slot order. An effect selected in two slots is listed twice, which the size
// test in CheckZefrinEffectOrder uses to detect it.
std::vector<const ZefrinEffect*> CollectActiveZefrinEffects(PresetData& p)
{
    std::vector<const ZefrinEffect*> active;
    for (int n = 1; n <= 5; ++n)
    {
        const ZefrinEffect* effect = ZefrinEffectFor(p.mValues["FX " + N(n)]);
        if (effect != nullptr && p.mValues[effect->onOff] != 0.0f)
            active.push_back(effect);
    }
    return active;
}

bool IsGridonEnvelopeSource(float source)
{
    for (int e = 11; e <= 15; ++e)
        if (source == static_cast<float>(e) / 27.0f)
            return true;
    return false;
}

bool IsGridonLfoSource(float source)
{
    for (int e = 16; e <= 20; ++e)
        if (source == static_cast<float>(e) / 27.0f)
            return true;
    return false;
}

bool IsFullMulti(const PresetDataId& id)
{
    // Both parts must be set. CheckMultiMacrosAndEffects uses the answer to choose between macro
    // keys with and without the "_Slot1_" prefix.
    return id.mMode == eMode_Multi && (id.mInstrument == 60 || id.mInstrument == 1) && id.mInstrumentPart1 != 0 &&
           id.mInstrumentPart2 != 0;
}
} // namespace

// Adds the closing dot itself, so the text is passed without one. Notes and failures share code 17
// and log level 3; what separates them is the wording and the report the rule passes, warnings for
// notes and errors for failures.
void AddGuidelineNote(PresetValidationReport& report, const PresetData& preset, const std::string& text)
{
    const std::string message = InstrumentTag(preset) + preset.mId.mName + " - " + text + ".";
    PresetLog("common", 3, message);
    AddValidationEntry(report, 17, message, preset);
}

void AddGuidelineFailure(PresetValidationReport& report, const PresetData& preset, const std::string& text)
{
    const std::string message = InstrumentTag(preset) + preset.mId.mName + " (failed). " + text + ".";
    PresetLog("common", 3, message);
    AddValidationEntry(report, 17, message, preset);
}

void CheckZefrinEffectOrder(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 14)
        return;
    // Taken before any slot is rewritten, because it gives the new order and is compared with the
    // slots again at the end.
    const auto active = CollectActiveZefrinEffects(p);
    bool all = true;
    for (int n = 1; n <= 5 && all; ++n)
        all = IsZefrinEffectSlotActive(warnings, p, n);
    if (all)
    {
        AddGuidelineNote(warnings, p, "All slots active. Knob 5 will not be accessible on Orvisk");
        return;
    }
    // With slot 5 inactive there is nothing to move out of it, and the preset keeps its order.
    if (!IsZefrinEffectSlotActive(warnings, p, 5))
        return;
    AddGuidelineNote(warnings, p, "FX 5 active will not be accessible on Orvisk - please reorder your fx");
    // Active effects come first in their present order, then the others in table order. With only
    // Chorus and Overdrive on, in slots 3 and 5, the selectors become 0.5, 1, 0, 0.25, 0.75, and
    // slot 5 now holds Delay, which is off.
    std::vector<float> order;
    for (const auto* effect : active)
        order.push_back(effect->selector);
    for (const auto& effect : kZefrinEffects)
        if (std::find(active.begin(), active.end(), &effect) == active.end())
            order.push_back(effect.selector);
    // The size differs from 5 exactly when an effect is active in more than one slot. Flanger in
    // slots 1 and 5 with all else off gives two active entries and four missing ones, six in all;
    // the preset is then left unchanged.
    if (order.size() != 5)
    {
        AddValidationEntry(errors, 42, "[Zefrin] " + p.mId.mName, p);
        return;
    }
    for (int n = 1; n <= 5; ++n)
        p.mValues["FX " + N(n)] = order[static_cast<std::size_t>(n - 1)];
    modified = 1;
    // The on/off values belong to the effects and not to the slots, so moving selectors must leave
    // the same active effects in the same order. The list is read again from the written values to
    // confirm it.
    if (CollectActiveZefrinEffects(p) != active)
        AddGuidelineFailure(errors, p, "Conversion failed");
}

void CheckEnsembleVolumes(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 12)
        return;
    auto& v = p.mValues;
    const bool bassActive = v["Contrabass"] > 0.0f || v["Cello"] > 0.0f;
    // The instruments are switched off together with the volume change. Raising the volume alone
    // would bring in a section that was stored at volume 0.
    if (v["Bass Volume"] == 0.0f && bassActive)
    {
        AddGuidelineNote(warnings, p,
                         "Some Bass instrument active but Bass Volume is 0 => disable Contrabass and Cello and set Bass "
                         "Volume to 0.5 for Qvo integration");
        v["Bass Volume"] = 0.5f;
        v["Contrabass"] = 0.0f;
        v["Cello"] = 0.0f;
        modified = 1;
    }
    bool upperActive = false;
    for (const char* name : {"Violin", "Viola", "Trumpet", "Humana", "Horn"})
        if (v[name] > 0.0f)
        {
            upperActive = true;
            break;
        }
    // Judged independently of the bass half, so one preset can get both notes and both repairs.
    if (v["Upper Volume"] == 0.0f && upperActive)
    {
        AddGuidelineNote(warnings, p,
                         "Some Upper instrument active but Upper Volume is 0 => disable Violin, Viola, Trumpet, Horn and "
                         "Humana and set Upper Volume to 0.5 for Qvo integration");
        v["Upper Volume"] = 0.5f;
        for (const char* name : {"Violin", "Viola", "Trumpet", "Horn", "Humana"})
            v[name] = 0.0f;
        modified = 1;
    }
}

void CheckPellinFilterModulation(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    // Templates are exempt from this rule.
    if (p.mId.mInstrument != 3 || p.mId.mType == "Template")
        return;
    auto& v = p.mValues;
    const PellinMatrixState state = ScanPellinMatrix(v);
    if (!state.lfoOnCutoff)
    {
        // The note is added whether or not a repair follows. Line number 0 stands for no free
        // line; then the note is all that happens, with no failure and no change to the preset.
        std::string note = "LFO must be connected on CUTOFF on modulation matrix";
        if (state.lastFreeLine != 0)
            note += " (Slot " + N(state.lastFreeLine) + " Available)";
        AddGuidelineNote(warnings, p, note);
        if (state.lastFreeLine != 0)
        {
            RoutePellinLfoToCutoff(v, state.lastFreeLine);
            RepairLog("[Pellin] ", p);
            modified = 1;
        }
    }
    // Only reported: the matrix is not switched on, even when a line has just been routed above.
    if (v["TRAPPE_MODUL"] == 0.0f)
        AddGuidelineNote(warnings, p, "Modulation Matrix OFF");
    ModWheelNote(warnings, p);
}

void CheckTessavarLfoRouting(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 8 || p.mId.mType == "Template")
        return;
    auto& v = p.mValues;
    // One existing route is enough, so each of these tests leaves the rule early. An oscillator
    // with a source set still does not count as routed when its mix is exactly 0.5.
    if (v["VCF Modulation Source"] != 0.0f)
        return;
    if (v["VCO1 Modulation Source"] != 0.0f && v["VCO1 Mix"] != 0.5f)
        return;
    if (v["VCO2 Modulation Source"] != 0.0f && v["VCO2 Mix"] != 0.5f)
        return;
    for (int i = 1; i <= 8; ++i)
    {
        const float source = v["Modulation " + N(i) + " Source"];
        // 0.875 and 1 are the two source values taken as an LFO. Both are exact in a float.
        if (source == 0.875f || source == 1.0f)
            return;
    }
    AddGuidelineNote(warnings, p, "LFO not connected on modulation matrix / filter / vco1 / vco2");
    // A preset that comes in already marked as modified gets the note but no repair. Under
    // ApplyPresetPlayerRules the mark can only come from the caller, since the rules run before
    // this one act on other instruments.
    if (modified != 0)
        return;
    for (int i = 1; i <= 8; ++i)
    {
        const std::string line = "Modulation " + N(i);
        // The first line whose source is 0 counts as free; lines in use are never overwritten.
        if (v[line + " Source"] != 0.0f)
            continue;
        // This is one of the values the scan above accepts, so a second run finds the route and
        // changes nothing.
        v[line + " Source"] = 0.875f;
        v[line + " Amount"] = 0.5f;
        v[line + " Destination"] = 0.30769232f;
        RepairLog("[Tessavar] ", p);
        modified = 1;
        return;
    }
    // Reached only when all eight lines have a source and none of them is an LFO. The preset is
    // not changed.
    AddGuidelineFailure(errors, p, "LFO not connected - no empty slot");
}

void CheckOracinLfoRouting(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 6 || p.mId.mType == "Template")
        return;
    auto& v = p.mValues;
    if (v["SYNTH_MODE"] != 0.0f && v["MATRIX_LINE_1"] == 0.0f)
    {
        AddGuidelineNote(warnings, p, "LFO not connected");
        v["MATRIX_LINE_1"] = 64.0f;
        v["MATRIX_AMOUNT1"] = 0.0f;
        RepairLog("[Oracin] ", p);
        modified = 1;
    }
    ModWheelNote(warnings, p);
}

void CheckValdornSustainAndChorus(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 4)
        return;
    auto& v = p.mValues;
    if (v["SUSTAIN_TIME"] != 0.0f && v["PEDALE_SUSTAIN_ON"] == 0.0f)
        AddGuidelineNote(warnings, p, "Sustain Time defined but Pedal not activated");
    // Excludes the case above, which needs a time other than 0. The repair sets the pedal as well
    // as the time; with the time alone, the next run could report a sustain time without a pedal.
    if (v["SUSTAIN_TIME"] == 0.0f)
    {
        AddGuidelineNote(warnings, p, "Sustain Time = 0, No Sustain Effect");
        RepairLog("[Valdorn] ", p);
        v["SUSTAIN_TIME"] = 1.0f;
        v["PEDALE_SUSTAIN_ON"] = 1.0f;
        modified = 1;
    }
    // Only noted, and only when all three values are 0; the chorus settings stay as they are.
    if (v["ON_CHORUS"] == 0.0f && v["TYPE_CHORUS"] == 0.0f && v["DEPTH_CHORUS"] == 0.0f)
        AddGuidelineNote(warnings, p,
                         "Chorus Off / Tremolo Off / Depth = 0. Set the depth to a value > 0 to improve efficiency into Orvisk");
    ModWheelNote(warnings, p);
}

void CheckGridonEnvelopes(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 13)
        return;
    auto& v = p.mValues;
    // Returns a reference, so the same helper reads a slot's source and later assigns it. Reading
    // a slot the preset lacks adds it with 0, which then counts as a free slot.
    auto src = [&v](int n) -> float& { return v["Voice1_ModSlot" + N(n) + "_src"]; };
    auto dest = [&v](int n) -> float& { return v["Voice1_ModSlot" + N(n) + "_dest"]; };
    // Destinations are stored as a number divided by 47 and sources as a number divided by 27.
    const float cutoff = 7.0f / 47.0f;
    const float resonance = 8.0f / 47.0f;
    const float vca2 = 10.0f / 47.0f;

    bool filterHasEnvelope = false;
    for (int n = 1; n <= 40; ++n)
    {
        const float d = dest(n);
        const float s = src(n);
        // An envelope on either the cutoff or the resonance satisfies the rule.
        if ((d == cutoff || d == resonance) && IsGridonEnvelopeSource(s))
            filterHasEnvelope = true;
    }
    if (!filterHasEnvelope)
    {
        AddGuidelineNote(warnings, p, "No Envelope assigned to filter");
        // Slots and envelopes are numbered from 1, so 0 means none was found. It also keeps the
        // loops running until the first match.
        int freeLine = 0;
        for (int n = 1; n <= 40 && freeLine == 0; ++n)
            if (src(n) == 0.0f)
                freeLine = n;
        int freeEnv = 0;
        // An envelope is free when no modulation slot and none of the seven inputs listed below
        // uses it as a source. Envelope 1 has the value 11/27 and envelope 5 has 15/27.
        for (int e = 1; e <= 5 && freeEnv == 0; ++e)
        {
            const float value = static_cast<float>(10 + e) / 27.0f;
            bool used = false;
            for (int n = 1; n <= 40 && !used; ++n)
                used = src(n) == value;
            std::vector<std::string> inputs = {"Voice1_Lag_In", "Voice1_Track1_Input", "Voice1_Track2_Input"};
            for (int k = 1; k <= 4; ++k)
                inputs.push_back("Voice1_LFO" + N(k) + "_Input");
            for (std::size_t i = 0; i < inputs.size() && !used; ++i)
                used = v[inputs[i]] == value;
            if (!used)
                freeEnv = e;
        }
        // The repair needs both a free slot and a free envelope; if either is missing the values
        // stay as they are and the failure goes to the errors.
        if (freeLine == 0 || freeEnv == 0)
            AddGuidelineFailure(errors, p, "No Env mapped on Filter Freq/Res - no Env available");
        else
        {
            PresetLog("common", 3, "[Gridon] ", p.mId.mName, " (failed). Assign unused Env ", freeEnv,
                      " to Filter Freq on modulation slot ", freeLine);
            // With envelope 2 free, the source becomes 12/27, the value the search compared it
            // with.
            src(freeLine) = static_cast<float>(10 + freeEnv) / 27.0f;
            dest(freeLine) = cutoff;
            v["Voice1_ModSlot" + N(freeLine) + "_amount"] = 0.5f;
            // Every stage of the envelope is written, because an unused one may hold any settings.
            // The result starts at once and decays to 0 at full amplitude.
            const std::string env = "Voice1_Env" + N(freeEnv);
            v[env + "_Delay"] = 0.0f;
            v[env + "_Attack"] = 0.0f;
            v[env + "_Decay"] = 26.0f / 63.0f;
            v[env + "_Sustain"] = 0.0f;
            v[env + "_Release"] = 0.0f;
            v[env + "_Amp"] = 1.0f;
            modified = 1;
        }
    }
    bool vcaHasEnvelope = false;
    bool cutoffHasLfo = false;
    for (int n = 1; n <= 40; ++n)
    {
        const float d = dest(n);
        const float s = src(n);
        // The tolerance absorbs rounding in the stored value. Neighbouring destinations are 1/47,
        // about 0.021, apart, so 0.00001 cannot match the wrong one.
        if (std::fabs(d - vca2) < 0.00001f && IsGridonEnvelopeSource(s))
            vcaHasEnvelope = true;
        if (IsGridonLfoSource(s) && std::fabs(d - cutoff) < 0.00001f)
            cutoffHasLfo = true;
    }
    // Neither of these two findings is repaired: a missing VCA2 envelope is a failure in the
    // errors, a missing LFO a note in the warnings.
    if (!vcaHasEnvelope)
        AddGuidelineFailure(errors, p, "No Env mapped on VCA2");
    if (!cutoffHasLfo)
        AddGuidelineNote(warnings, p, "No LFO as input of CUTOFF on modulation");
}

void CheckIvorenEqualizer(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p, uint8_t& modified)
{
    if (p.mId.mInstrument != 28)
        return;
    auto& v = p.mValues;
    for (const char* shelf : {"Low", "High"})
    {
        const std::string base = std::string("Equalizer ") + shelf + " Shelf ";
        // A shelf that is off is switched on and its gain overwritten with 0.5; an active shelf
        // keeps its gain.
        if (v[base + "Active"] == 0.0f)
        {
            AddGuidelineNote(warnings, p, "Equalizer " + std::string(shelf) + " Shelf Not Active");
            v[base + "Active"] = 1.0f;
            v[base + "Gain"] = 0.5f;
            modified = 1;
        }
    }
    for (int b = 1; b <= 3; ++b)
    {
        const std::string band = "Equalizer Band " + N(b);
        // A band is left alone only when it is active and its gain is not 0.5. An active band with
        // gain 0.7 keeps its Q, while one with gain 0.5 and Q 0.3 is noted and set to 0.1.
        if (v[band + " Gain"] != 0.5f && v[band + " Active"] != 0.0f)
            continue;
        if (v[band + " Q"] != 0.1f)
        {
            AddGuidelineNote(warnings, p, "Bad Equalizer Band " + N(b) + " Q default value -> set to 0.1f");
            v[band + " Q"] = 0.1f;
            modified = 1;
        }
    }
    // The flag is shared with the caller, so this line is also written when the preset came in
    // already modified.
    if (modified != 0)
        PresetLog("common", 3, "[Ivoren] ", p.mId.mName, " (modified).");
}

void CheckJovanModWheel(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p)
{
    if (p.mId.mInstrument == 7 && p.mId.mType != "Template")
        ModWheelNote(warnings, p);
}

void CheckEnvelopeAmounts(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p)
{
    if (p.mId.mInstrument != 5)
        return;
    // A single amount other than 0 is enough to drop the note.
    bool allZero = true;
    for (const char* name : {"AMOUNT_FM3_OSC1", "AMOUNT_FM3_OSC2", "AMOUNT_FM3_OSC3", "AMOUNT_FM2_FILTER", "AMOUNT_AM_EXP_VCA"})
        if (p.mValues[name] != 0.0f)
        {
            allZero = false;
            break;
        }
    if (allZero)
        AddGuidelineNote(warnings, p, "Amount ADSR empty");
    ModWheelNote(warnings, p);
}

void CheckMarlixaVoices(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p)
{
    // The slot arithmetic below assumes ten children, so a preset with another number is not
    // judged.
    if (p.mId.mInstrument != 26 || p.mChildren.size() != 10)
        return;
    int lastEmpty = -1;
    int count = 0;
    for (int i = 0; i < 10; ++i)
    {
        if (p.mChildren[static_cast<std::size_t>(i)].mName == "Empty")
        {
            lastEmpty = i;
            continue;
        }
        ++count;
        // Indexes count from 0, so 0 to 3 are the first four slots. With slot 2 empty and slot 4
        // filled, the line is logged at i = 4. It goes to the log only, and leaving the loop ends
        // the count, which is at most 4 by then.
        if (i > 3 && lastEmpty >= 0 && lastEmpty <= 3)
        {
            PresetLog("common", 3, "[Marlixa] ", p.mId.mName,
                      " (failed). There is an empty slot on the 4 first slot, but more than 4 slot defined.");
            break;
        }
    }
    if (count > 8)
        AddGuidelineNote(warnings, p, "More than 8 Voices defined, cannot access all voices level in Orvisk (8 faders available)");
}

void CheckDefaultMacroNames(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p)
{
    if (p.mId.mInstrument != 25)
        return;
    // The texts are compared exactly, and either one is enough for the single note.
    if (GetDataText(p, "Macro 3 Name") == "Carr Env RM" || GetDataText(p, "Macro 4 Name") == "Mods Env RM")
        AddGuidelineNote(warnings, p,
                         "Default Macro. Probably no real effect => please make sure the macros are well connected and "
                         "update the name to what the macro do");
}

void CheckMultiMacrosAndEffects(PresetValidationReport&, PresetValidationReport& warnings, PresetData& p)
{
    if (p.mId.mInstrument != 60)
        return;
    const std::string prefix = IsFullMulti(p.mId) ? "" : "_Slot1_";
    for (int m = 1; m <= 4; ++m)
    {
        const std::string name = GetDataText(p, "__Macro" + N(m) + "_Name");
        // A macro without a name is not expected to have a target.
        if (name.empty())
            continue;
        bool assigned = false;
        for (int t = 1; t <= 4 && !assigned; ++t)
        {
            // Looked up with find, so the preset gains no data values. A missing key, an
            // unreadable reference and the reference -1 all count as unassigned; the first real
            // reference ends the search.
            const auto found = p.mDataValues.find(prefix + "Macro" + N(m) + "_Mapped" + N(t));
            int32_t reference = -1;
            assigned = found != p.mDataValues.end() && ReadParamReference(found->second, reference) && reference != -1;
        }
        if (!assigned)
            AddGuidelineNote(warnings, p, "Macro " + N(m) + " has a defined name but no assigned paramaters");
    }
    for (const char* key : {"FX1_OnOff", "FX2_OnOff", "MasterDelay_OnOff", "MasterReverb_OnOff"})
    {
        // A switch the preset lacks is passed over. Reading it with [] would give 0 and report it
        // as OFF.
        const auto found = p.mValues.find(key);
        if (found != p.mValues.end() && found->second == 0.0f)
            AddGuidelineNote(warnings, p, ": " + std::string(key) + " is OFF");
    }
}

namespace
{
// Key patterns of the guideline, matched by plain string search: a regular expression matcher
// recurses per character and overflows the stack on a long key from a hostile file.
bool StartsWith(std::string_view inKey, std::string_view inPrefix)
{
    return inKey.substr(0, inPrefix.size()) == inPrefix;
}

// inPrefix, anything, inSuffix: the whole key.
bool Encloses(std::string_view inKey, std::string_view inPrefix, std::string_view inSuffix)
{
    // The length test comes first so that prefix and suffix cannot share characters and the
    // subtraction below cannot wrap. "Modulations_SideChain" has 21 characters against 12 + 10, so
    // it is refused for want of a second underscore.
    return inKey.size() >= inPrefix.size() + inSuffix.size() && StartsWith(inKey, inPrefix) &&
           inKey.substr(inKey.size() - inSuffix.size()) == inSuffix;
}

// "Modulations_" anything "_Macro <1-4>_Amount" anything: the macro's number, 0 when the key is
// not of that form.
int MacroAmountNumber(std::string_view inKey)
{
    static constexpr std::string_view kPrefix = "Modulations_";
    static constexpr std::string_view kMacro = "_Macro ";
    static constexpr std::string_view kAmount = "_Amount";
    if (!StartsWith(inKey, kPrefix))
        return 0;
    // Starts behind the prefix, so the prefix's own underscore cannot serve as the one in "_Macro
    // ". A match without a digit and "_Amount" does not end the search: later ones are tried too.
    // "Modulations_Cutoff_Macro 3_Amount" gives 3.
    for (size_t at = inKey.find(kMacro, kPrefix.size()); at != std::string_view::npos;
         at = inKey.find(kMacro, at + 1))
    {
        const size_t digit = at + kMacro.size();
        if (digit < inKey.size() && inKey[digit] >= '1' && inKey[digit] <= '4' &&
            inKey.substr(digit + 1, kAmount.size()) == kAmount)
            return inKey[digit] - '0';
    }
    return 0;
}
} // namespace

void CheckVeluntGuideline(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p)
{
    if (p.mId.mInstrument != 22 || p.mId.mName == "Default")
        return;
    struct Bucket
    {
        // The number of sources, the index of the mod wheel among them and the index of the first
        // of four consecutive macros.
        int sources, wheel, firstMacro;
    };
    static const Bucket buckets[] = {{26, 18, 12}, {27, 18, 12}, {29, 20, 14}, {31, 22, 16}};

    int highlights = 0;
    for (const auto& entry : p.mDataValues)
        if (StartsWith(entry.first, "Highlight_"))
            ++highlights;

    const std::string& version = p.mId.mInstrumentVersion;
    int wheel = 0;
    int macroUse[5] = {0, 0, 0, 0, 0};
    bool noVersion = false;
    bool fx1 = false;
    bool fx2 = false;
    // Walks the values the preset really has and adds none; an insertion through [] in here could
    // disturb the iteration.
    for (const auto& [key, x] : p.mValues)
    {
        static constexpr std::string_view kModulations = "Modulations_";
        // The key alone counts as a wheel assignment, whatever its value.
        if (StartsWith(key, kModulations) && key.find("_MW_Amount", kModulations.size()) != std::string::npos)
            ++wheel;
        if (Encloses(key, kModulations, "_SideChain") || Encloses(key, "Combinate", "_Source") ||
            Encloses(key, "Combinate", "_Mod") || key == "VCA_Source")
        {
            // Without a version no source table can be chosen. The flag is reported after the
            // loop, so many such keys still give one failure.
            if (version.empty())
                noVersion = true;
            else
            {
                int index = 0;
                // Counts the thresholds the version reaches, compared as text. "3.0.0" reaches the
                // first two, giving index 2 and the table of 29 sources. The index runs from 0 to
                // 3, matching the four buckets.
                for (const char* threshold : {"1.2", "2.81.1", "3.1.2"})
                    if (!(version < std::string(threshold)))
                        ++index;
                const Bucket& bucket = buckets[index];
                // Written so that -inf and NaN select source 0 instead of converting.
                const double scaled = std::trunc(static_cast<double>(x) * bucket.sources);
                // With 29 sources, 0.7 scales to 20.3 and selects 20, the wheel; 0.5 scales to
                // 14.5 and selects 14, macro 1. A value of 1 would give 29 and is held at 28.
                const int s = scaled >= 0.0 ? static_cast<int>(std::min<double>(bucket.sources - 1, scaled)) : 0;
                if (s == bucket.wheel)
                    ++wheel;
                if (s >= bucket.firstMacro && s <= bucket.firstMacro + 3)
                    ++macroUse[s - bucket.firstMacro + 1];
            }
        }
        ++macroUse[MacroAmountNumber(key)];   // entry 0 counts the other keys
        if (key == "FX1_ModuleType" && x > 0.0f)
            fx1 = true;
        if (key == "FX2_ModuleType" && x > 0.0f)
            fx2 = true;
    }
    if (noVersion)
    {
        PresetLog("Preset Guideline", 4, "No Velunt version in the preset");
        AddGuidelineFailure(errors, p, "ERROR : No Velunt version in the preset");
    }
    // Highlights are counted by key in the data values, not in the parameter values scanned above.
    if (highlights < 2 || highlights > 8)
        AddGuidelineNote(warnings, p, ": Invalid number (2-8) of highlighted parameters. Current: " + N(highlights));
    if (wheel == 0)
        AddGuidelineNote(warnings, p, ": Modwheel is not assigned");
    for (int m = 1; m <= 4; ++m)
        if (macroUse[m] == 0)
            AddGuidelineNote(warnings, p, ": Macro" + N(m) + " is not assigned");
    // Both effects must have a type above 0; a missing type key leaves its flag false and counts
    // as not configured.
    if (!fx1 || !fx2)
        AddGuidelineNote(warnings, p, ": Invalid FX configuration");
}

void CheckPolySynthGuideline(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p)
{
    if (p.mId.mInstrument != 51 || p.mId.mName == "Default")
        return;
    auto& v = p.mValues;
    bool wheel = false;
    for (int i = 5; i <= 10 && !wheel; ++i)
        wheel = v["ModMatrixAmount_Src8_Dest" + N(i)] != 0.5f && v["ModMatrixDest" + N(i)] != 0.0f;
    if (!wheel)
        AddGuidelineFailure(errors, p, ": Modwheel is not assigned");
    for (int f = 1; f <= 2; ++f)
    {
        if (v["FX" + N(f) + "_ModuleType"] == 0.0f)
            AddGuidelineFailure(errors, p, ": No FX is selected on slot " + N(f));
        // The value 0 is the one reported as bypassed, and a name the preset lacks reads as 0 too.
        if (v["FX" + N(f) + "_Bypass"] == 0.0f)
            AddGuidelineFailure(errors, p, ": FX " + N(f) + " is bypassed");
    }
    const float unisonNb = v["UnisonNb"];
    const float polyphony = v["Polyphony"];
    const float unisonOn = v["UnisonOn"];
    // Turns a value from 0 to 1 into a step from 0 to count - 1. With 8 steps, 0.5 gives 4, and 1
    // gives 8, held at 7. Negative values and NaN end up at 0.
    auto steps = [](float value, float count) {
        const float scaled = std::trunc(value * count);
        return scaled >= 0.0f ? static_cast<int>(std::min(scaled, count - 1.0f)) : 0;
    };
    const int u = steps(unisonNb, 8.0f);
    const int poly = steps(polyphony, 10.0f);
    // The unison step is at most 7, so neither note below could apply from here on.
    if (poly > 7)
        return;
    // Steps count from 0 and the message shows them plus 1. Unison 0.5 and polyphony 0.25 give
    // steps 4 and 2, shown as 5 and 3, with 15 as the suggested polyphony.
    if (poly < u)
        AddGuidelineNote(warnings, p,
                         "Uni = " + N(u + 1) + " and poly = " + N(poly + 1) + ". You should consider changing the poly to " +
                             N((poly + 1) * (u + 1)));
    if (poly + 1 == 4 && u + 1 == 4 && unisonOn <= 0.5f)
        AddGuidelineNote(warnings, p, "Poly and unison are equal to 4. Maybe switch to 8/8 configuration");
}

// Each rule returns at once unless the preset is of its own instrument, and no two rules share an
// instrument, so their order does not affect the result. The rules may rewrite values in the
// preset. They set the flag to 1 and never clear it, so the caller must initialise it.
void ApplyPresetPlayerRules(PresetValidationReport& errorReport, PresetValidationReport& warningReport,
                            PresetData& preset, uint8_t& modifiedFlag)
{
    CheckZefrinEffectOrder(errorReport, warningReport, preset, modifiedFlag);
    CheckEnsembleVolumes(errorReport, warningReport, preset, modifiedFlag);
    CheckPellinFilterModulation(errorReport, warningReport, preset, modifiedFlag);
    CheckJovanModWheel(errorReport, warningReport, preset);
    CheckTessavarLfoRouting(errorReport, warningReport, preset, modifiedFlag);
    CheckOracinLfoRouting(errorReport, warningReport, preset, modifiedFlag);
    CheckValdornSustainAndChorus(errorReport, warningReport, preset, modifiedFlag);
    CheckEnvelopeAmounts(errorReport, warningReport, preset);
    CheckGridonEnvelopes(errorReport, warningReport, preset, modifiedFlag);
    CheckMarlixaVoices(errorReport, warningReport, preset);
    CheckDefaultMacroNames(errorReport, warningReport, preset);
    CheckIvorenEqualizer(errorReport, warningReport, preset, modifiedFlag);
    CheckMultiMacrosAndEffects(errorReport, warningReport, preset);
    CheckVeluntGuideline(errorReport, warningReport, preset);
    CheckPolySynthGuideline(errorReport, warningReport, preset);
}

} // namespace Corvane::JuceCorvaneLib
