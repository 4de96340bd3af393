#!/usr/bin/env python3
"""Writes the product's parameter XML ("Lumo V.xml") from the engine's own parameter list.

Input: the output of lumo_dump_engine_params (index, kind, starting normalised value and name per
line, then the engine's declaration of the index: stepped, mapped with its curve and range, or
plain 0..1), so every bound name is the engine's; a name given twice (a copied row, a second reading,
a name listed twice in one list of the order file) is refused. Each engine parameter gets a plug-in parameter of
the same name: host-visible and automatable when users play with it, internal when it is edited by
a dedicated editor or only carries engine feedback to the interface. The host-visible ones take
their steps, curve and range from the engine's declaration (a plain 0..1 value shows in percent of
its travel), with the texts, units and names written here. Defaults are the engine's starting
values, except for the init patch below, which makes the first note audible (the engine itself
starts silent), and the effects' settings, which make each effect type audible when chosen.

Host and internal parameter ids are positions in their lists, so the lists keep the released order
of param_order.txt beside this script: new parameters go at the end (and are appended to that
file when OUTPUT is written), a removed parameter keeps its place as a placeholder, and the
loader's own parameters keep theirs at the list's <reserved/> element. Host parameters that are
never automated are also hidden, so that automatable ones may follow them.

  generate_lumo_params.py DUMP OUTPUT          write OUTPUT (and the new entries of the order file)
  generate_lumo_params.py DUMP OUTPUT --check  exit 1 when OUTPUT or the order file is not what
                                               would be written
"""

import argparse
import math
import os
import re
from fractions import Fraction
import sys
from xml.sax.saxutils import quoteattr

# Names the loader adds itself (bound to the engine by the loader); never declared here.
LOADER_NAMES = {"GUI Visible", "PolyMaxAllowedCPU", "MPE_GlobalBrightness"}
LOADER_PREFIXES = ("MPE_PitchBend_", "MPE_Aftertouch_", "MPE_Brightness_")
# The processor adapter's own entries, not parameters of the synth.
ADAPTER_NAMES = {"ToolTipUpdate", "ToolTipText"}
# Host MIDI controllers: declared for the host's MIDI mapping, never automated.
HOST_CONTROLLERS = ["VST3_PitchBend", "VST3_CtrlModWheel", "VST3_CtrlSustainOnOff", "VST3_CtrlAllNotesOff",
                    "VST3_AfterTouch", "VST3_CtrlExpression"]

OFF_ON = ["Off", "On"]
SYNC_RATES = ["8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32"]
ARP_RATES = ["1/2", "1/4", "1/8", "1/16", "1/32", "1/64"]
# The engine takes the second synced type as the triplet (x 2/3) and the third as the dotted (x 1.5).
RATE_TYPES = ["Free", "Sync", "Sync Triplet", "Sync Dotted"]
SYNC_TYPES = ["Straight", "Triplet", "Dotted"]
FX_TYPES = ["None", "Reverb", "Delay", "Chorus", "Phaser", "Flanger", "Filter", "Overdrive", "Compressor",
            "Bit Crusher"]
NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
# The envelopes' modes in the engine's numbering: rates and levels over up to eight stages, ADSR
# with a delay stage, a multi-point envelope run by a function generator.
EG_MODES = ["Eight Stage", "ADSR", "Multi-Point"]
# The clocked generators' modes: one cycle, a cycle restarted by each note, running with the song.
GENERATOR_MODES = ["One Shot", "Retrigger", "Free Run"]
LFO_WAVEFORMS = ["Sine", "Triangle", "Saw Down", "Saw Up", "Square", "Random"]
MONO_POLY = ["Mono", "Poly"]
# A line's wave pair in the engine's waveform order; the last step is the slot's own custom waveform.
WAVEFORMS = ["Saw", "Square", "Pulse", "Double Sine", "Saw Pulse", "Resonance 1", "Resonance 2", "Resonance 3"]
# The vibrato's shapes and the arpeggiator's orders in the engine's numbering.
VIBRATO_SHAPES = ["Sine", "Square", "Triangle", "Saw Down", "Saw Up", "Random", "Smooth Random"]
ARP_ORDERS = ["As Played", "Reversed", "Up", "Down", "Up/Down", "Up/Down Ends x2", "Random"]
# The arpeggiator's pitch scales in the engine's order, then the user scale.
ARP_SCALES = ["Chromatic", "Major", "Natural Minor", "Harmonic Minor", "Melodic Minor", "Contrasting Minor",
              "Lydian", "Mixolydian", "Dorian", "Phrygian", "Locrian", "Major Pentatonic", "Minor Pentatonic",
              "Blues", "Fifth", "Acid Trap Style", "Pentacidic", "All About The Bass", "Fifth Cruiser",
              "Diminished", "Desert", "Oriental", "Asian Penta", "Japanese Thriller", "BlueAcid", "Swinggity",
              "Custom"]
# What line 2 does to line 1: nothing, ring modulation, noise modulation.
MOD_MODES = ["Off", "Ring", "Noise"]
# The lines that play: line 1, line 2, both, or line 1 with line 2 playing line 1's waveforms.
LINE_MODES = ["Line 1", "Line 2", "Lines 1 + 2", "Line 1 + Copy"]
# The noise colours in the engine's order; the last blends them by the noise's colour.
NOISE_TYPES = ["Blue", "White", "Pink", "Brown", "Pink + Brown", "Blend"]
# What a new step does with the notes still sounding: ends them, ties a repeated one, or lets
# them overlap.
ARP_NOTE_OVERLAPS = ["Cut", "Tie", "Overlap"]
# The combinators' operations in the engine's order.
COMBINATOR_OPERATIONS = ["Add", "Subtract", "Multiply", "Divide", "Crossfade"]
# The matrix source the sample-and-hold samples for each of its choices, as the engine wires them.
SAMPLE_HOLD_SOURCE_COLUMNS = [26, 27, 25, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22]
# What the engine's tables make of each step of some settings, from the dump's "reading" lines:
# name -> (unit, one value or label per step).
READINGS = {}


def reading_text(unit, value):
    if unit == "note":
        return re.sub(r"(\d)([DT])$", r"\1 \2", value)  # "1/8D" reads "1/8 D", as the LFOs' rates
    v = float(value)
    if v == 0:
        return "0 " + unit
    if unit == "ms":
        if v >= 1000:
            return "%.2f s" % (v / 1000)
        return ("%.1f ms" if v < 100 else "%.0f ms") % v
    if unit == "Hz":
        return ("%.3f Hz" if v < 1 else "%.2f Hz" if v < 10 else "%.1f Hz") % v
    return ("%.3f %s" if v < 1 else "%.2f %s") % (v, unit)


def reading_texts(name):
    if name not in READINGS:
        raise SystemExit("the dump has no reading for %s: rebuild lumo_dump_engine_params" % name)
    unit, values = READINGS[name]
    return [reading_text(unit, v) for v in values]


# Lists used by many parameters are declared once at the root and referenced by name.
SHARED_LISTS = {
    tuple(OFF_ON): "OffOn",
    tuple(SYNC_RATES): "SyncRates",
    tuple(RATE_TYPES): "RateTypes",
    tuple(FX_TYPES): "EffectTypes",
    tuple(NOTE_NAMES): "NoteNames",
    tuple(EG_MODES): "EnvelopeModes",
    tuple(MONO_POLY): "MonoPoly",
    tuple(SYNC_TYPES): "SyncTypes",
    tuple(GENERATOR_MODES): "GeneratorModes",
    tuple(LFO_WAVEFORMS): "LfoWaveforms",
}


class Param:
    def __init__(self, name, display, group, parent):
        self.name = name
        self.display = display
        self.group = group
        self.parent = parent
        self.attrs = {}
        self.items = None          # list of texts
        self.range = None          # (first, last) of a generated run of numbered items
        self.host = True           # in the "vst" list
        self.automatable = True
        self.hidden = False        # kept at its host id, neither listed nor automated by hosts
        self.readout = False       # hidden, and what the engine shows: neither saved nor marking modified
        self.unsaved = False       # engine feedback: neither in state nor in presets
        self.datasize = None
        self.scale = 1             # shown value per engine value (100: a 0..1 value in percent)

    def continuous(self, mapping, low, high, unit="", precision=None):
        self.attrs["mapping"] = mapping
        self.attrs["mapping-min"] = fmt(low)
        self.attrs["mapping-max"] = fmt(high)
        if unit:
            self.attrs["unit"] = unit
        if precision is not None:
            self.attrs["mapping-precision"] = str(precision)
        return self

    def percent(self):
        return self.continuous("linear", 0, 100, "%", 0)

    def discrete(self, items):
        self.items = list(items)
        return self

    def stepped(self, count, first=0, unit=""):
        self.range = (first, first + count - 1)
        if unit:
            self.attrs["unit"] = unit
        return self


def fmt(value):
    if float(value).is_integer():
        return str(int(value))
    return repr(float(value))


ENVELOPES = ["Line 1 Pitch EG", "Line 2 Pitch EG", "Line 1 DCW EG", "Line 2 DCW EG", "Line 1 Amp EG",
             "Line 2 Amp EG", "Line 1 Mod EG", "Line 2 Mod EG"]
# The modulation matrix's sources and destinations as the engine wires them.
MOD_SOURCES = ENVELOPES + ["Macro 1", "Macro 2", "Macro 3", "Macro 4", "Velocity", "Mod Wheel", "Pitch Bend",
                           "Aftertouch", "Expression", "LFO 1", "LFO 2", "S&H", "Combinator 1", "Combinator 2",
                           "Combinator 3", "Key", "Brightness", "Noise", "Line 1 Out", "Line 2 Out"]
MOD_DESTINATIONS = ([e + " Rate" for e in ENVELOPES] +
                    ["Volume", "Fine Tune", "Unison Detune", "Vibrato Depth", "Vibrato Rate", "Line 1 DCW",
                     "Line 2 DCW", "Line 1 Level", "Line 2 Level", "Line 1 Pan", "Line 2 Pan", "Line 1 Pitch",
                     "Line 2 Pitch", "Detune Octave", "Detune Semi", "Detune Fine", "Ring Amount", "LFO 1 Rate",
                     "LFO 1 Amount", "LFO 2 Rate", "LFO 2 Amount", "S&H Rate", "Noise Level", "Noise Mod",
                     "Arp Rate"] +
                    ["FX %d Mod A" % k for k in range(1, 5)] + ["FX %d Mod B" % k for k in range(1, 5)] +
                    ["Combinator %d Amount" % k for k in range(1, 4)] +
                    ["Arp Gate", "Line 1 Pitch EG Depth", "Line 2 Pitch EG Depth", "Line 1 DCW EG Depth",
                     "Line 2 DCW EG Depth", "Line 1 Mod EG Depth", "Line 2 Mod EG Depth", "S&H Input"] +
                    ["Combinator %d %s" % (k, what) for k in range(1, 4) for what in ("Source", "Mod")])
assert len(MOD_SOURCES) == 28 and len(MOD_DESTINATIONS) == 58

# Whole words of engine names and how a musician reads them, applied after splitting at "_".
WORDS = {"RateUnSynced": "Rate", "RateSynced": "Sync Rate", "AllRateSynced": "Sync Rate And Type",
         "RateSyncedType": "Sync Type", "MidiSync": "Tempo Sync", "KbTracking": "Key Track",
         "KbTrackingAmount": "Key Track Amount", "KbTrackingFreq": "Key Track Centre", "Dry": "", "DryWet": "Mix",
         "Wet": "Mix", "DelayTimeMs": "Time", "DelayFineMs": "Fine Time", "DelayTimeSynced": "Sync Time",
         "LPBandWith": "Low Pass", "HPBandWith": "High Pass", "LPFfc": "Low Pass", "HPFfc": "High Pass",
         "LPFreq": "Low Pass", "HPFreq": "High Pass", "LPFOn": "Low Pass On", "HPFOn": "High Pass On",
         "ModuleType": "Type", "DepthFlanger": "Sweep Depth", "MinDelay": "Min Delay", "Bitdepth": "Bit Depth",
         "InGainCompensated": "Input Trim", "TS808": "Overdrive", "NPoles": "Poles", "Dattorro": "Reverb", "MultiModeFilter": "Filter",
         "SampleAndHold": "S&H", "NoiseGenerator": "Noise", "ArpSeq": "Arp", "MasterTuneCents": "Master Tune",
         "UnisonDetuneAmount": "Unison Detune", "SnHStereoMode": "S&H Stereo Mode", "LFOWaveform": "LFO Shape", "E": "",
         # The reverb's diffusers, the modulation of its tank and the smoothing of its time changes.
         "Id1": "Input Diffusion 1", "Id2": "Input Diffusion 2", "Dd1": "Decay Diffusion 1", "Dd2": "Decay Diffusion 2",
         "MKFosc": "Mod Rate", "MDFosc": "Mod Detune", "SmoothTimeDelay": "Time Smoothing",
         # The compressor's level detector and look-ahead, whose unit is ms.
         "LevelMeasureAtMs": "Level Attack", "LevelMeasureReMs": "Level Release", "LookaheadTimeMs": "Lookahead"}


def split_words(part):
    part = re.sub(r"(?<=[A-Z])(?=[A-Z][a-z])", " ", part)
    part = re.sub(r"(?<=[a-z])(?=[A-Z0-9])", " ", part)
    part = re.sub(r"(?<=[0-9])(?=[A-Z][a-z])", " ", part)
    return part


NAMES = {"VST3_PitchBend": "Pitch Bend", "VST3_CtrlModWheel": "Mod Wheel", "VST3_CtrlSustainOnOff": "Sustain",
         "VST3_CtrlAllNotesOff": "All Notes Off", "VST3_AfterTouch": "Aftertouch", "VST3_CtrlExpression": "Expression",
         "LumoDAC_Bypass": "Output Stage Bypass", "ArpSeq_ArpSeqMode": "Arp On", "ArpSeq_ArpMode": "Arp Order",
         "ArpSeq_ArpModeInternal": "Arp Pattern", "ArpSeq_PlayMode": "Arp Note Overlap",
         "ArpSeq_PlaybackMode": "Arp Step Direction",
         # The panel's own names for its main knobs, so that the host, the MIDI list and the macro and
         # modulation lists call each knob as the panel does.
         "Portamento": "Glide", "Osc1_DCWBase": "Line 1 DCW", "Osc2_DCWBase": "Line 2 DCW",
         "Osc1_AMPEGLevel": "Line 1 Level", "Osc2_AMPEGLevel": "Line 2 Level"}


def humanize(name):
    """Display name from an engine name: Osc1_AMPEGADSRAttack -> Line 1 Amp EG Attack; matrix routes
    as "Mod: LFO 1 > Line 1 Pitch"."""
    if name in NAMES:
        return NAMES[name]
    route = re.match(r"^Modulations_(Audio|Control)Dst(\d+)_(Audio|Control)Src(\d+)_(Amount|Activated)$", name)
    if route:
        d = int(route.group(2)) - 1 + (8 if route.group(1) == "Control" else 0)
        s = int(route.group(4)) - 1 + (8 if route.group(3) == "Control" else 0)
        text = "Mod: %s > %s" % (MOD_SOURCES[s], MOD_DESTINATIONS[d])
        return text + (" On" if route.group(5) == "Activated" else "")
    words = []
    parts = name.split("_")
    for k, part in enumerate(parts):
        # A module named twice in a row ("MultiModeFilter_MultiModeFilter_Freq") is read once, and the
        # flanger's inner chorus is the flanger.
        if k > 0 and (parts[k - 1], part) == ("Flanger", "Chorus"):
            continue
        if k > 0 and parts[k - 1] == part:
            words.append("Core")
            continue
        if (parts[k - 1] if k > 0 else "", part) == ("Phaser", "Gain"):
            part = "Wet"
        if part in WORDS:
            words.append(WORDS[part])
            continue
        for pattern, repl in ((r"^Osc(\d)$", r"Line \1"), (r"^FX(\d)$", r"FX \1"), (r"^LFO(\d)$", r"LFO \1"),
                              (r"^Combinate(\d)$", r"Combinator \1"), (r"^PhaseDistortionLine(\d)$", r"PD Line \1"),
                              (r"^Macro(\d)$", r"Macro \1")):
            part = re.sub(pattern, repl, part)
        for token, text in (("AMPEG", "Amp EG "), ("DCWEG", "DCW EG "), ("MODEG", "Mod EG "), ("PitchEG", "Pitch EG "),
                            ("ADSR", ""), ("MSEG", "MSEG ")):
            part = part.replace(token, text)
        part = re.sub(r"(DCW|AMP|MOD)(?=[A-Z][a-z])", r"\1 ", part)
        words.append(split_words(part).strip())
    # A module whose parameter starts with the module's own word ("NoiseGenerator_NoiseLevel") is
    # read with the word once.
    text = re.sub(r"\b(\S+)( \1\b)+", r"\1", " ".join(w for w in words if w))
    return re.sub(r"\s+", " ", text)


# Short names for hosts that show 8 characters (VST2's parameter names, VST3's short titles): each
# word of the display name in its usual abbreviation, numbers kept, run together.
SHORT_LIMIT = 8
SHORT_WORDS = {
    "Line": "L", "FX": "F", "LFO": "Lfo", "Macro": "M", "Combinator": "Cmb", "Mod": "Mod", "Amp": "Amp", "EG": "",
    "AMP": "Amp", "MOD": "Mod", "DCW": "Dcw", "MSEG": "Ms", "Pitch": "Pit", "Attack": "Atk", "Decay": "Dec",
    "Sustain": "Sus", "Release": "Rel", "Delay": "Dly", "Time": "Tm", "Times": "Tm", "Rate": "Rt", "Level": "Lv",
    "Depth": "Dp", "Reverb": "Rev", "Chorus": "Cho", "Phaser": "Pha", "Flanger": "Flg", "Filter": "Flt",
    "Overdrive": "Od", "Compressor": "Cmp", "Bit": "B", "Crusher": "Cr", "Feedback": "Fb", "FB": "Fb", "Mix": "Mix",
    "Freq": "Fq", "Frequency": "Fq", "Stereo": "St", "Sync": "Sy", "Type": "Ty", "Mode": "Md", "Amount": "Amt",
    "Velocity": "Vel", "Key": "K", "Track": "Tr", "Stage": "S", "Volume": "Vol", "Master": "Mst", "Tune": "Tun",
    "Detune": "Dtn", "Unison": "Uni", "Voices": "Vc", "Noise": "Nz", "Arp": "Arp", "Gate": "Gt", "Length": "Ln",
    "Swing": "Swg", "Low": "L", "High": "H", "Pass": "P", "Width": "Wd", "Predelay": "Pdl", "Size": "Sz",
    "Damping": "Dmp", "Threshold": "Thr", "Ratio": "Rto", "Output": "Out", "Input": "In", "Gain": "G",
    "Drive": "Drv", "Tone": "Tn", "Bypass": "Byp", "Shape": "Shp", "Wave": "Wv", "Waveform": "Wv", "Peak": "Pk",
    "Octave": "Oct", "Semi": "Smi", "Fine": "Fn", "Pan": "Pan", "Base": "Bs", "Bend": "Bnd", "Range": "Rng",
    "Vibrato": "Vib", "Portamento": "Port", "Aftertouch": "AT", "Expression": "Exp", "Wheel": "Wh",
    "Brightness": "Brt", "S&H": "SH", "Ring": "Rng", "Random": "Rnd", "Randomize": "Rnd", "Step": "St",
    "Sequence": "Seq", "Slide": "Sld", "Scale": "Scl", "Transpose": "Trn", "Weight": "W", "Source": "Src",
    "Operation": "Op", "Bipolar": "Bi", "Remap": "Rm", "Sweep": "Sw", "Poles": "Pl", "Unipolar": "Uni",
    "Smooth": "Sm", "Fade": "Fd", "Phase": "Ph", "Tempo": "Tp", "Trim": "Tr", "Makeup": "Mk", "Knee": "Kn",
    "Limit": "Lim", "Jitter": "Jit", "Aliasing": "Al", "Downsample": "Ds", "Freeze": "Frz", "Polarity": "Pol",
    "Routing": "Rtg", "Bus": "Bs", "Module": "Mdl", "Crossfade": "Xf", "Copy": "Cp", "Hold": "Hld", "Chord": "Chd",
    "Clock": "Clk", "Divider": "Dv", "Count": "N", "Rise": "Rs", "Fall": "Fl", "Spread": "Spr",
    "On": "", "Enable": "", "Enabled": "", "Conf": "", "Core": "", "Unused": "Unused",
}
# Words left out unless two names would read the same without them.
SHORT_KEPT = {"On": "On", "Enable": "En", "Enabled": "En", "Conf": "Cf", "Core": "Co"}


def short_word(word, keep=False):
    if word.isdigit():
        return word
    if keep and word in SHORT_KEPT:
        return SHORT_KEPT[word]
    if word in SHORT_WORDS:
        return SHORT_WORDS[word]
    # Any other word: its first letter and its next consonants, three letters at most.
    rest = re.sub(r"[aeiouAEIOU&]", "", word[1:])
    return word[0].upper() + rest[:2]


def short_name(display, keep=False):
    """At most SHORT_LIMIT characters: "FX 1 Delay Time" -> "F1DlyTm"; a modulation route keeps its
    source and destination apart: "Mod: LFO 1 > Line 1 Pitch" -> "Lfo1>L1P"."""
    route = re.match(r"^Mod: (.*) > (.*?)( On)?$", display)
    groups = [route.group(1), route.group(2)] if route else [display]
    parts = [[w for w in (short_word(x, keep) for x in g.split()) if w] for g in groups]
    budget = SHORT_LIMIT - (len(parts) - 1)
    # The longest word loses a letter until all fit; numbers stay whole.
    while sum(len(w) for part in parts for w in part) > budget:
        longest = max(((i, k) for i, part in enumerate(parts) for k, w in enumerate(part)
                       if not w.isdigit() and len(w) > 1),
                      key=lambda ik: len(parts[ik[0]][ik[1]]), default=None)
        if longest is None:
            break
        i, k = longest
        parts[i][k] = parts[i][k][:-1]
    return ">".join("".join(part) for part in parts)[:SHORT_LIMIT]


def short_names(displays):
    """Short names of the display names in order, told apart where they would read the same: first
    with the words usually left out, then by a number in place of the last letters."""
    shorts = [short_name(d) for d in displays]
    for attempt in range(2):
        seen = {}
        for k, text in enumerate(shorts):
            seen.setdefault(text, []).append(k)
        for text, ks in seen.items():
            for n, k in enumerate(ks[1:] if attempt else ks, start=2):
                if len(ks) < 2:
                    break
                shorts[k] = short_name(displays[k], True) if attempt == 0 else (text[:SHORT_LIMIT - len(str(n))] + str(n))
    return shorts


SECTIONS = (
    (r"^FX\d?_", "Effects"),
    (r"^ArpSeq_", "Arpeggiator"),
    (r"^(Modulations|LFO\d|SampleAndHold|Combinate\d)_|^Macro\d$|^Vibrato", "Modulation"),
    (r"^Osc\d_(PitchEG|DCWEG|AMPEG(?!Level)|MODEG|MSEG)", "Envelopes"),
    (r"^(Osc\d|PhaseDistortionLine\d|NoiseGenerator)_|^(LineMode|ModMode|ModAmount|Line2Detune)", "Lines"),
)


def group_of(name):
    """The panel section a parameter belongs to: the host shows one unit per section."""
    for pattern, section in SECTIONS:
        if re.search(pattern, name):
            return section
    return "Master"


# --- Engine parameters the engine core describes itself ---------------------------------------

def describe_own(p, name):
    line = re.match(r"^Osc(\d)_(.*)$", name)
    if line:
        return describe_line(p, line.group(2))
    table = {
        "MasterVolume": lambda: p.continuous("Exp(-2)", -80, 24, "dB", 1),
        "MasterTuneCents": lambda: p.stepped(201, -100, "cents"),
        # Its second step plays one note at a time, legato (a held note glides on, its envelopes run on).
        "PolyMode": lambda: p.discrete(["Poly", "Legato"]),
        "ModMode": lambda: p.discrete(MOD_MODES),
        "ModAmount": lambda: p.percent(),
        "Portamento": lambda: p.discrete(reading_texts("Portamento")),
        "BendRange": lambda: p.stepped(12, 1, "st"),
        "OctaveShift": lambda: p.stepped(5, -2, "oct"),
        "PolyVoices": lambda: p.discrete(["1", "2", "3", "4", "5", "6", "7", "8", "16", "32"]),
        "UnisonVoices": lambda: p.stepped(8, 1),
        # Per cent of the unison's widest spread, in pitch and in pan alike.
        "UnisonDetuneAmount": lambda: p.stepped(101, 0, "%"),
        "LineMode": lambda: p.discrete(LINE_MODES),
        "Line2DetuneOctave": lambda: p.stepped(7, -3, "oct"),
        "Line2DetuneSemi": lambda: p.stepped(23, -11, "st"),
        "Line2DetuneFine": lambda: p.stepped(121, -60, "cents"),
        "VibratoWave": lambda: p.discrete(VIBRATO_SHAPES),
        "VibratoRateMode": lambda: p.discrete(["Free", "Sync"]),
        "VibratoRate": lambda: p.discrete(reading_texts("VibratoRate")),
        "VibratoSyncRate": lambda: p.discrete(reading_texts("VibratoSyncRate")),
        "VibratoDelay": lambda: p.discrete(reading_texts("VibratoDelay")),
        "VibratoDepth": lambda: p.discrete(reading_texts("VibratoDepth")),
        "SampleAndHold_Source": lambda: p.discrete([MOD_SOURCES[c] for c in SAMPLE_HOLD_SOURCE_COLUMNS]),
        "SampleAndHold_KeyRetrig": lambda: p.discrete(OFF_ON),
        "NoiseGenerator_NoiseLevel": lambda: p.continuous("X(3)", 0, 100, "%", 0),
        "ArpSeq_GateLength": lambda: p.percent(),
        # The engine plays each of its six entries as one of the orders, "Reversed" left out.
        "ArpSeq_ArpModeInternal": lambda: p.discrete([o for o in ARP_ORDERS if o != "Reversed"]),
        "MTS_Retuning_Mode": lambda: p.discrete(OFF_ON),
        "MPE_Enabled": lambda: p.discrete(OFF_ON),
        "MPE_PitchRange": lambda: p.continuous("linear", 2, 96, "st", 0),
        "MPE_SlideMode": lambda: p.percent(),
        "LumoDAC_Bypass": lambda: p.discrete(OFF_ON),
    }
    if name in table:
        table[name]()
        return True
    if re.match(r"^FX\d_ModParamDisplay$", name):
        # The engine writes the modulated frequency of a filter slot into it for display: what a
        # host would automate is overwritten at every block.
        p.percent()
        p.readout = True
        return True
    if re.match(r"^Macro\d$", name):
        p.continuous("linear", -100, 100, "%", 0)
        # Beside its matrix routes, each macro drives up to MACRO_SLOTS parameters directly.
        p.attrs.update({"mappable": "1", "mapping_param": name + "_Mapped1", "nb_mapping": str(MACRO_SLOTS)})
        return True
    if re.match(r"^(LFO\d|SampleAndHold)_KeyRetrig$", name) or re.match(r"^LFO\d_MonoPoly$", name):
        p.discrete(OFF_ON if "KeyRetrig" in name else MONO_POLY)
        return True
    if re.match(r"^Combinate\d_(Source|Mod)$", name):
        # A choice k above none routes the matrix's source k - 1 into the combinator.
        p.discrete(["None"] + MOD_SOURCES[:25])
        return True
    if re.match(r"^(FX\d_(Delay|Phaser|Flanger)|LFO\d|SampleAndHold)_RateType$", name):
        p.discrete(RATE_TYPES)
        return True
    return False


def describe_line(p, suffix):
    eg = r"(Pitch|DCW|AMP|MOD)EG"
    if suffix in ("WaveA", "WaveB"):
        p.discrete(WAVEFORMS + ["Custom " + suffix[-1]])
    elif suffix == "Pan":
        p.continuous("linear", -100, 100, "%", 0)
    elif suffix in ("DCWBase", "AMPEGLevel"):
        p.percent()
    elif re.match(r"^(PitchEG|DCWEG|MODEG)Depth$", suffix):
        p.stepped(201, -100, "%")
    elif re.match(r"^(PitchEG|DCWEG|AMPEG)Velocity$", suffix):
        p.stepped(16)
    elif re.match(r"^(DCWEG|AMPEG)KeyFollow$", suffix):
        p.stepped(10)
    elif re.match("^" + eg + "RateMult$", suffix):
        p.continuous("linear", 0.1, 10, "x", 2)
    elif re.match("^" + eg + "Mode$", suffix):
        p.discrete(EG_MODES)
    elif re.match("^" + eg + "ADSR(Delay|Attack|Decay|Release)$", suffix):
        p.continuous("X(3)", 0, 30, "s", 3)
    elif re.match("^" + eg + "ADSR(Peak|Sustain)$", suffix):
        p.percent()
    elif re.match("^" + eg + "EndStage$", suffix):
        p.stepped(7, 1)
    elif re.match("^" + eg + "SustainStage$", suffix):
        p.discrete(["None"] + [str(k) for k in range(1, 8)])
    elif re.match(r"^MSEG(Pitch|DCW|AMP|MOD)Stage\d_(Level|Rate)$", suffix):
        p.stepped(100)
    elif re.match(r"^Function\d_SyncMode$", suffix):
        # On, the engine plays the multi-point envelope's synchronised copy, which no control edits
        # (only an imported patch fills it): a host or a macro switching it would silence the line.
        # Presets and states keep it as saved; hosts and macros do not reach it.
        p.discrete(OFF_ON)
        p.hidden = True
    elif suffix == "Function4_MonoPoly":
        p.discrete(MONO_POLY)
    elif re.match("^" + eg + "FeedbackCurrentPhase$", suffix):
        # The envelope's stage as the engine reports it: 1 idle, then stage + 2.
        p.stepped(10, 1)
        feedback(p)
    elif re.match("^" + eg + "FeedbackPhasePosition$", suffix):
        p.percent()
        feedback(p)
    else:
        return False
    return True


def feedback(p):
    """Engine-to-interface values: internal, never saved, never marking a preset modified."""
    p.host = False
    p.unsaved = True


# --- Module parameters ------------------------------------------------------------------------

GENERATOR_BASE = {
    "Mode": lambda p: p.discrete(GENERATOR_MODES),
    "MidiSync": lambda p: p.discrete(OFF_ON),
    "RateSyncedType": lambda p: p.discrete(SYNC_TYPES),
    "PhaseInit": lambda p: p.continuous("linear", 0, 360, "deg", 0),
    "KbTracking": lambda p: p.discrete(OFF_ON),
    "KbTrackingAmount": lambda p: p.percent(),
    "KbTrackingFreq": lambda p: p.continuous("linear", 1, 40000, "Hz", 0),
    "GateIn": lambda p: p.discrete(OFF_ON),
    "ControlRate": lambda p: p.discrete(OFF_ON),
    "SppHardFollow": lambda p: p.discrete(OFF_ON),
    "Swing": lambda p: p.continuous("linear", 50, 75, "%", 0),
}


def all_rates(rates):
    """The engine's all-types list of a rate list: each value dotted (x 1.5), straight and triplet
    (x 2/3), longest first."""
    entries = []
    for text in rates:
        whole = float(Fraction(text))  # whole notes
        entries += [(whole * 1.5, text + " D"), (whole, text), (whole * 2 / 3, text + " T")]
    return [text for _, text in sorted(entries, key=lambda e: -e[0])]


def describe_generator(p, module, param):
    # "AllRateSynced" is the host's one list of every synced rate and type. The engine plays
    # "RateSynced" and "RateSyncedType": the product's controller writes both from each change of
    # it (LumoController's linked values).
    if param == "RateSynced":
        p.discrete(ARP_RATES if module == "ArpSeq" else SYNC_RATES)
        return True
    if param == "AllRateSynced":
        p.discrete(all_rates(ARP_RATES if module == "ArpSeq" else SYNC_RATES))
        return True
    if param == "RateUnSynced":
        high = {"ArpSeq": 50, "SampleAndHold": 40}.get(module, 200)
        low = 0.1 if module == "ArpSeq" else 0.01
        p.continuous("X(5)", low, high, "Hz", 2)
        return True
    if param in GENERATOR_BASE:
        GENERATOR_BASE[param](p)
        return True
    return False


LFO_PARAMS = {
    "Waveform": lambda p: p.discrete(LFO_WAVEFORMS),
    "Amp": lambda p: p.percent(),
    "Smooth": lambda p: p.percent(),
    "SmoothRateLinked": lambda p: p.discrete(OFF_ON),
    "Fade": lambda p: p.continuous("X(4)", 0, 20, "s", 2),
    "Stereo": lambda p: p.discrete(OFF_ON),
    "StereoSpread": lambda p: p.continuous("linear", 0, 360, "deg", 0),
    "SnHStereoMode": lambda p: p.discrete(OFF_ON),
    "Unipolar": lambda p: p.discrete(OFF_ON),
    "RetrigCount": lambda p: p.stepped(9, 1),
}

SAMPLE_HOLD_PARAMS = {
    "RiseTime": lambda p: p.continuous("X(3)", 0, 0.3, "s", 3),
    "LinkTimes": lambda p: p.discrete(OFF_ON),
    "UseClock": lambda p: p.discrete(OFF_ON),
    "UseWhiteNoise": lambda p: p.discrete(OFF_ON),
    "GateOut": lambda p: p.percent(),
    "ConfSmoothMode": lambda p: p.discrete(OFF_ON),
}

ARP_OWN = {
    "ArpSeqMode": lambda p: p.discrete(OFF_ON),   # the product declares it 0 off, 1 arpeggiator on
    "ArpMode": lambda p: p.discrete(ARP_ORDERS),
    "PlayMode": lambda p: p.discrete(ARP_NOTE_OVERLAPS),
    "PlaybackMode": lambda p: p.discrete(["Forward", "Backward", "Ping-Pong", "Random"]),
    "AllowDuplicatedNotes": lambda p: p.discrete(OFF_ON),
    "Hold": lambda p: p.discrete(OFF_ON),
    "PitchScale": lambda p: p.discrete(ARP_SCALES),
    "PitchScaleTranspose": lambda p: p.percent(),
    "UserScale": lambda p: p.stepped(4096),
    "VelocityAmount": lambda p: p.percent(),
    "PolyRhythm": lambda p: p.discrete(OFF_ON),
    "Realign": lambda p: p.discrete(["Off", "1/2", "1", "2", "4", "8"]),
    "Randomize": lambda p: p.discrete(OFF_ON),
    "Apply": lambda p: p.discrete(OFF_ON),
    "RandomizeRate": lambda p: p.discrete(["Off", "1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8"]),
    # A step's random deviation: spread evenly about none, or peaked at the step's own value.
    "RandomizeMode": lambda p: p.discrete(["Symmetric", "Triangular"]),
    "Pitch1": lambda p: p.discrete(NOTE_NAMES),
    "PitchGen1": lambda p: p.discrete(NOTE_NAMES),
    # The engine moves a step's notes by trunc(2 x the value) octaves: shown as that offset, the
    # same travel, so stored values stay.
    "Octave1": lambda p: p.continuous("linear", -2, 2, "oct", 1),
    "Velocity1": lambda p: p.stepped(127, 1),
    "TrigProba1": lambda p: p.percent(),
    "GateLength1": lambda p: p.continuous("linear", 6, 100, "%", 0),
    "OctaveRepeat": lambda p: p.stepped(4, 1),
    "Spread": lambda p: p.continuous("linear", 0, 60, "%", 0),
    "SequenceLoading": lambda p: p.discrete(OFF_ON),
    # Switches the engine reads as off below one half, and buttons it acts on at each change.
    "OnOff1": lambda p: p.discrete(OFF_ON),
    "ColumnLocked1": lambda p: p.discrete(OFF_ON),
    "Chord1": lambda p: p.discrete(OFF_ON),
    "ScaleLock": lambda p: p.discrete(OFF_ON),
    "ClearPitch": lambda p: p.discrete(OFF_ON),
    "ClearRandomize": lambda p: p.discrete(OFF_ON),
    "RepeatCycles": lambda p: p.stepped(7),
}
ARP_FEEDBACK = re.compile(r"^(GateClockOut|GateStartOut|RealignFeedback|CurrentStep\d?|CurrentStepIsOn)$")


def describe_module(p, name):
    parts = name.split("_")
    module, param = parts[0], "_".join(parts[1:])
    if name == "NoiseGenerator_NoiseType":
        p.discrete(NOISE_TYPES)
        return
    if name.startswith("Modulations_"):
        if name.endswith("_Amount"):
            p.continuous("linear", -100, 100, "%", 0)
        else:
            p.discrete(OFF_ON)
            p.host = False
        return
    if re.match(r"^(LFO\d|SampleAndHold|ArpSeq)$", module):
        if param in ("CurrentPhaseFeedback", "CurrentValueLFeedback") or (module == "ArpSeq" and ARP_FEEDBACK.match(param)):
            p.percent()
            feedback(p)
            return
        if describe_generator(p, module, param):
            return
        table = {"ArpSeq": ARP_OWN, "SampleAndHold": SAMPLE_HOLD_PARAMS}.get(module, LFO_PARAMS)
        if param in table:
            table[param](p)
            return
        if module == "ArpSeq" and re.match(r"^(SeqLength|ClockDivider)\d$", param):
            p.stepped(16 if param.startswith("Clock") else 1, 1)
            return
        if module == "ArpSeq" and re.match(r"^Generate\d$", param):
            p.discrete(OFF_ON)
            return
        if module == "ArpSeq" and re.match(r"^(UserScaleWeight)\d+$", param):
            p.stepped(6, 1)
            return
        if module == "ArpSeq" and re.match(r"^.*Dev1$", param):
            p.continuous("linear", -100, 100, "%", 0)
            return
        p.percent()
        return
    if re.match(r"^Osc\d$", module) and re.match(r"^(Sync)?Function\d_", param):
        # The voices' function generators are drawn in the function editors.
        inner = param.split("_", 1)[1]
        if not describe_generator(p, "Function", inner):
            p.percent()
        p.host = False
        if inner in ("FeedbackNextPoint", "FeedbackPositionInSegment"):
            # Where the function plays, as the engine reports it to the editors; 0 (no point)
            # until a voice plays, as the engine reports it then.
            feedback(p)
            p.attrs["defaultvalnorm"] = "0"
        return
    if re.match(r"^Combinate\d$", module):
        if param == "Operation":
            p.discrete(COMBINATOR_OPERATIONS)
        elif param == "BipolarRemap":
            p.discrete(OFF_ON)
        elif param == "Amount":
            p.percent()
        else:
            # The combinator's shaping function: drawn in its editor.
            p.percent()
            p.host = False
        return
    if module.startswith("PhaseDistortionLine"):
        # Phase-distortion shapes are drawn in the phase-distortion editor.
        p.percent()
        p.host = False
        return
    if re.match(r"^FX\d$", module) or module == "FX":
        describe_effect(p, param)
        return
    p.percent()


# What the effects' switches and steps select, as the engine reads them.
EFFECT_CHOICES = {
    "Chorus_LFOShape": ["Sine", "Triangle"],
    "Chorus_FBPolarity": ["Positive", "Negative"],
    "Chorus_StereoMode": ["Mono", "Stereo"],
    "Chorus_RateSynced": SYNC_RATES,
    "Chorus_RateSyncedType": SYNC_TYPES,
    "Delay_StereoMode": ["Stereo", "Ping-Pong"],
    "Delay_RateSyncedType": SYNC_TYPES,
    "Delay_DelayTimeSynced": list(reversed(SYNC_RATES)),
    "Phaser_LFOWaveform": LFO_WAVEFORMS,
    "MultiModeFilter_Mode": ["Low Pass", "High Pass", "Band Pass", "Comb Feedback", "Comb Feedforward"],
    # The filter's core runs one of the eleven modes of its family and slope.
    "MultiModeFilter_MultiModeFilter_Mode": ["%s %d dB" % (f, s) for f in ("Low Pass", "High Pass", "Band Pass")
                                             for s in (12, 24, 36)] + ["Comb Feedback", "Comb Feedforward"],
    "Compressor_StereoMode": ["Unlinked", "Linked"],
    "BitCrusher_Mode": ["Slide", "Hold"],
    "BitCrusher_JitterMode": ["Drift", "Per Cycle"],
}
# The flanger is a chorus with its own sweep: its chorus switches select the same.
EFFECT_CHOICES.update({"Flanger_" + k: v for k, v in list(EFFECT_CHOICES.items()) if k.startswith("Chorus_")})
# Mixes the engine takes as 0..1 through a curve: shown in percent, as the other effects' mixes.
EFFECT_MIXES = re.compile(r"^(Dattorro_Wet|Delay_Wet|Chorus_DryWet|Flanger_Chorus_DryWet|Phaser_Gain)$")
# Fractions the engine takes up to its maximum: feedbacks, the reverb's decay, damping and
# mid-side mix, the delay's widths, the phaser's sweep depth, the crusher's aliasing. Shown in
# percent too.
EFFECT_FRACTIONS = re.compile(r"^(Delay_Feedback|Chorus_Feedback|Flanger_Chorus_Feedback|Phaser_Feedback|"
                              r"Dattorro_(Decay|Damping|MSMix)|Delay_StereoWidth(PP)?|Phaser_LFOAmount|"
                              r"BitCrusher_Aliasing)$")


def describe_effect(p, param):
    lfo = re.match(r"^Phaser_LFO_(.*)$", param)
    if lfo and lfo.group(1) in ("CurrentPhaseFeedback", "CurrentValueLFeedback"):
        p.percent()
        feedback(p)
        return
    if lfo and (describe_generator(p, "FX", lfo.group(1)) or lfo.group(1) in LFO_PARAMS):
        if lfo.group(1) in LFO_PARAMS:
            LFO_PARAMS[lfo.group(1)](p)
        return
    if param == "ModuleType":
        p.discrete(FX_TYPES)
    elif param in EFFECT_CHOICES:
        p.discrete(EFFECT_CHOICES[param])
    elif param in ("Bypass", "CopyOnBypass", "CrossfadeOnBypass", "FadeOnModuleChange"):
        p.discrete(OFF_ON)
    elif param == "Routing":
        p.discrete(["Serial", "Parallel"])
    elif param in ("BusA_OutGain", "BusB_OutGain"):
        p.continuous("Exp(-2)", -80, 24, "dB", 1)
    elif param == "Dummy" or param.endswith("ClippingLED") or param.endswith("OutGainReduction"):
        p.percent()
        feedback(p)
    elif param == "ModParamDisplay":
        p.percent()
        feedback(p)
    elif param == "Dry_Wet":
        # The engine copies it into the mix of every type, over the type's own mix: the product
        # mixes each type with its own mix parameter, so it is neither shown nor sent.
        p.percent()
        p.host = False
        p.attrs["transmittedtoprocessor"] = "0"
    else:
        p.percent()


# --- The engine's declarations ---------------------------------------------------------------

class Declaration:
    """The engine's own declaration of one index (the dump's columns after the name)."""

    def __init__(self, fields):
        self.kind = fields[0]
        self.count = int(fields[1])
        self.first = tidy(float(fields[2]))
        self.step = tidy(float(fields[3]))
        self.mapping_type = int(fields[4])
        self.low = tidy(float(fields[5]))
        self.high = tidy(float(fields[6]))
        self.order = tidy(float(fields[7]))
        self.center = tidy(float(fields[8]))
        self.reversed = fields[9] == "1"

    def values(self):
        return [tidy(self.first + k * self.step) for k in range(self.count)]


def tidy(value):
    """Six significant digits: the engine's floats as a person wrote them (0.100000001 -> 0.1)."""
    return float("%.6g" % value)


MAPPING_NAMES = {1: "linear", 2: "X", 3: "InvX", 4: "Exp", 5: "BipolarExp", 6: "BipolarX",
                 7: "BipolarVariableCenterInvPow", 12: "Harmonic", 13: "reverse", 14: "PiecewiseLinear",
                 15: "Inverse", 16: "StToFreq"}
FIXED_MAPPING_NAMES = {8: "PotA", 9: "EnveloppeTime", 10: "MixerTime", 11: "VuMeter"}

# Units of mapped engine values that no description names, by the parameter's name.
UNIT_RULES = [
    (r"Phaser_Gain$", ""),  # the phaser's mix
    (r"InGainCompensated$", "dB"),  # the input trims
    (r"JitterRate$", "Hz"),
    (r"(Predelay|Fade|RiseTime|Time)$", "s"),
    (r"(Ms|DelayTimeMs|DelayFineMs|Chorus_Delay|Chorus_Depth|MinDelay|DepthFlanger|Compressor_Attack|"
     r"Compressor_Release)$", "ms"),
    (r"(Freq|fc|Frequency|BandWith|RateUnSynced|LPFfc|HPFfc)$", "Hz"),
    (r"(Gain|Threshold|Makeup|GRLimit|KneeWidth)$", "dB"),
    (r"(Stereo|PhaseInit|StereoSpread)$", "deg"),
    (r"Ratio$", ":1"),
    (r"Bitdepth$", "bits"),
    (r"(Downsample|Dattorro_E_Size)$", "x"),
]
# Plain engine values (0..1 as they are) that the engine takes in a unit of their own.
PLAIN_UNITS = [
    (r"Phaser_LFO_Fade$", "s"),               # the phaser LFO's fade-in time
    (r"Dattorro_E_Excursion$", "ms"),         # the reverb tank's modulation depth
    (r"Dattorro_E_MKFosc$", "Hz"),            # the reverb tank's modulation rate
    (r"Dattorro_SmoothTimeDelay$", "s"),      # the glide of the reverb's predelay and size
    (r"SampleAndHold_FallTime$", "s"),        # the sample-and-hold's glide down
]
# Units of stepped engine values shown as numbers.
STEPPED_UNITS = [(r"Slope$", "dB/oct")]


def mapping_text(d):
    if d.mapping_type in FIXED_MAPPING_NAMES:
        return FIXED_MAPPING_NAMES[d.mapping_type]
    name = MAPPING_NAMES.get(d.mapping_type)
    if name is None:
        raise SystemExit("mapping type %d has no name in the parameter XML" % d.mapping_type)
    if name in ("linear", "reverse"):
        return name
    if d.center != 0.5:
        return "%s(%s,%s)" % (name, fmt(d.order), fmt(d.center))
    return "%s(%s)" % (name, fmt(d.order))


def precision_of(low, high):
    span = abs(high - low)
    decimals = 3 if span <= 1 else 2 if span <= 10 else 1 if span <= 100 else 0
    # A range that starts at a fraction shows it: 0.1 ms of a 0.01..1000 ms range does not read 0.
    if 0 < abs(low) < 1:
        decimals = max(decimals, min(3, -int(math.floor(math.log10(abs(low)) + 1e-9))))
    return decimals


def unit_by_name(name, rules):
    for pattern, unit in rules:
        if re.search(pattern, name):
            return unit
    return ""


def number_text(value):
    return fmt(value)


MISSING_TEXTS = []


def follow_declaration(p, d):
    """Makes the host's range of p the engine's: the same steps, curve and range, so the value a
    host shows is the value the engine plays. Texts and units of the description stay where they
    fit the engine's declaration."""
    if d.kind == "stepped":
        if p.range is not None and p.range[1] - p.range[0] + 1 == d.count:
            # The description's numbering stays (waveforms 1 to 9 over the engine's 0 to 8).
            return
        described = p.items if p.items is not None else None
        if p.range is not None:
            MISSING_TEXTS.append("%s: %d numbers for %d engine steps" % (p.name, p.range[1] - p.range[0] + 1, d.count))
        if "mapping" in p.attrs:
            # Described as a slider: its unit was the slider's.
            p.attrs.pop("unit", None)
        for key in ("mapping", "mapping-min", "mapping-max", "mapping-precision"):
            p.attrs.pop(key, None)
        p.range = None
        if described is not None and len(described) == d.count:
            p.items = described
        elif d.count == 2 and d.first == 0 and d.step == 1:
            p.items = list(OFF_ON)
        else:
            if described is not None:
                MISSING_TEXTS.append("%s: %d texts for %d engine steps" % (p.name, len(described), d.count))
            values = d.values()
            if all(float(v).is_integer() for v in values) and d.step == 1:
                p.range = (int(values[0]), int(values[-1]))
                p.items = None
            else:
                p.items = [number_text(v) for v in values]
            unit = unit_by_name(p.name, STEPPED_UNITS)
            if unit:
                p.attrs["unit"] = unit
        return
    if d.kind == "mapped":
        if p.items is not None or p.range is not None:
            MISSING_TEXTS.append("%s: described as a list, the engine maps a range" % p.name)
        p.items = None
        p.range = None
        same = (p.attrs.get("mapping") == mapping_text(d) and p.attrs.get("mapping-min") == fmt(d.low)
                and p.attrs.get("mapping-max") == fmt(d.high))
        described_percent = p.attrs.get("unit") == "%"
        # A description that shows the engine's linear range times a factor, with its own unit
        # (a step's octave, -1..1 in the engine, reads as the -2..2 octaves it plays): the same
        # curve over the same travel, so stored values stay.
        factor = None
        if (not same and not described_percent and d.mapping_type == 1 and p.attrs.get("mapping") == mapping_text(d)
                and d.low != 0 and p.attrs.get("unit")):
            k = float(p.attrs.get("mapping-min", 0)) / d.low
            if k > 1 and float(p.attrs.get("mapping-max", 0)) == k * d.high:
                factor = (k, p.attrs["unit"], p.attrs.get("mapping-precision"))
        unit = p.attrs.get("unit", "") if same else unit_by_name(p.name, UNIT_RULES)
        precision = p.attrs.get("mapping-precision") if same else str(precision_of(d.low, d.high))
        for key in ("mapping", "mapping-min", "mapping-max", "mapping-precision", "unit"):
            p.attrs.pop(key, None)
        effect = re.sub(r"^FX\d_", "", p.name)
        if (EFFECT_MIXES.match(effect) and (d.low, d.high) == (0, 1)) or (
                EFFECT_FRACTIONS.match(effect) and d.low == 0 and 0 < d.high <= 1):
            p.scale = 100
            p.continuous(mapping_text(d), 0, 100 * d.high, "%", 1)
        elif factor is not None:
            p.scale = factor[0]
            p.continuous(mapping_text(d), factor[0] * d.low, factor[0] * d.high, factor[1], factor[2])
        elif described_percent and -1 <= d.low < d.high <= 1 and d.mapping_type == 1:
            # A fraction the description shows in percent (a route's amount, -1..1, reads
            # -100..100 %): the same curve over the same travel, so stored values stay.
            p.scale = 100
            p.continuous(mapping_text(d), 100 * d.low, 100 * d.high, "%", 1)
        else:
            p.continuous(mapping_text(d), d.low, d.high, unit, precision)
        if d.reversed:
            p.attrs["mapping-flipped"] = "1"
        return
    if d.kind == "plain":
        # 0..1 as it is: a two-state list, or the value in percent of its travel.
        if p.items is not None and len(p.items) == 2:
            return
        if re.search(r"(On|Enable|Freeze|Bypass|Stereo[A-Z]*)$", p.name) and p.items is None:
            for key in ("mapping", "mapping-min", "mapping-max", "mapping-precision", "unit"):
                p.attrs.pop(key, None)
            p.range = None
            p.items = list(OFF_ON)
            return
        if p.items is not None or p.range is not None:
            MISSING_TEXTS.append("%s: described as a list, the engine takes 0..1" % p.name)
        p.items = None
        p.range = None
        unit = unit_by_name(p.name, PLAIN_UNITS)
        if unit:
            # The same travel, read in the unit the engine takes it in.
            for key in ("mapping", "mapping-min", "mapping-max", "mapping-precision", "unit"):
                p.attrs.pop(key, None)
            p.continuous("linear", 0, 1, unit, 3)
            return
        if p.attrs.get("mapping") != "linear" or p.attrs.get("mapping-min") != "0" or p.attrs.get("mapping-max") != "100":
            for key in ("mapping", "mapping-min", "mapping-max", "mapping-precision", "unit"):
                p.attrs.pop(key, None)
            p.percent()


# --- Init patch -------------------------------------------------------------------------------

# Plain (mapped) values or item texts that make the first note audible and centred.
INIT_MAPPED = {
    "MasterVolume": -6,
    "Osc1_Pan": 0, "Osc2_Pan": 0,
    "Osc1_AMPEGLevel": 80, "Osc2_AMPEGLevel": 70,
    "Osc1_DCWBase": 35, "Osc2_DCWBase": 20,
    "Osc1_AMPEGADSRPeak": 100, "Osc2_AMPEGADSRPeak": 100,
    "Osc1_AMPEGADSRAttack": 0.005, "Osc2_AMPEGADSRAttack": 0.005,
    "Osc1_AMPEGADSRDecay": 0.6, "Osc2_AMPEGADSRDecay": 0.6,
    "Osc1_AMPEGADSRSustain": 70, "Osc2_AMPEGADSRSustain": 70,
    "Osc1_AMPEGADSRRelease": 0.35, "Osc2_AMPEGADSRRelease": 0.35,
    "Macro1": 0, "Macro2": 0, "Macro3": 0, "Macro4": 0,
    "MPE_PitchRange": 48,
    "FX_BusA_OutGain": 0, "FX_BusB_OutGain": 0,
    # The arpeggiator plays as soon as it is switched on: six steps a second, each half a step long
    # (the engine starts at 0.1 Hz with no gate, one short note and then silence).
    "ArpSeq_RateUnSynced": 6, "ArpSeq_GateLength": 50,
    # A route dragged from an LFO is heard at once: the LFOs swing four times a second (the engine
    # starts them at 0.01 Hz, a swing that takes minutes).
    "LFO1_RateUnSynced": 4, "LFO2_RateUnSynced": 4,
}
for _line in ("Osc1", "Osc2"):
    for _eg in ("Pitch", "DCW", "AMP", "MOD"):
        INIT_MAPPED["%s_%sEGRateMult" % (_line, _eg)] = 1
INIT_ITEMS = {
    "MasterTuneCents": "0", "OctaveShift": "0", "BendRange": "2", "PolyVoices": "8",
    "Line2DetuneOctave": "0", "Line2DetuneSemi": "0", "Line2DetuneFine": "0",
    "Osc1_PitchEGDepth": "0", "Osc2_PitchEGDepth": "0", "Osc1_DCWEGDepth": "0", "Osc2_DCWEGDepth": "0",
    "Osc1_MODEGDepth": "0", "Osc2_MODEGDepth": "0",
}
# The line envelopes start in their ADSR mode (item 1 of the mode list), the mode the ADSR values
# above belong to: in the eight-stage mode with its zero stage levels the first note is silent.
for _line in ("Osc1", "Osc2"):
    for _eg in ("Pitch", "DCW", "AMP", "MOD"):
        INIT_ITEMS["%s_%sEGMode" % (_line, _eg)] = EG_MODES[1]
INIT_NORMALIZED = {"VST3_PitchBend": 0.5}

# Each effect type at what a user hears as "the effect on": its mix and its main settings, in the
# engine's units (percent for plain values), the same in every slot.
EFFECT_DEFAULTS = {
    "Dattorro_Wet": 0.35, "Dattorro_Decay": 0.6, "Dattorro_E_Size": 1.0, "Dattorro_Predelay": 0.02,
    "Dattorro_LPBandWith": 7000, "Dattorro_HPBandWith": 100,
    # The delay's right line runs a tenth longer than its left: the repeats spread out of a mono input.
    "Delay_Wet": 0.3, "Delay_DelayTimeMs": 320, "Delay_Feedback": 0.35, "Delay_HPFreq": 150, "Delay_LPFreq": 6000,
    "Delay_StereoWidth": 0.1,
    "Chorus_DryWet": 0.5, "Chorus_Delay": 7, "Chorus_Depth": 3, "Chorus_Freq": 0.8,
    "Phaser_Gain": 0.5, "Phaser_Freq": 700, "Phaser_Feedback": 0.5, "Phaser_LFOAmount": 0.8, "Phaser_Stereo": 90,
    "Phaser_LFO_RateUnSynced": 0.4,
    "Flanger_Chorus_DryWet": 0.5, "Flanger_MinDelay": 1.0, "Flanger_DepthFlanger": 3, "Flanger_Chorus_Feedback": 0.6,
    "Flanger_Chorus_Freq": 0.25,
    "MultiModeFilter_Wet": 100, "MultiModeFilter_Freq": 900, "MultiModeFilter_Q": 2,
    "TS808_DryWet": 80, "TS808_Drive": 50, "TS808_Tone": 50, "TS808_Level": 20,
    "Compressor_Wet": 100, "Compressor_Threshold": -24, "Compressor_Ratio": 4, "Compressor_Attack": 10,
    "Compressor_Release": 150, "Compressor_OutputGain": 0,
    "BitCrusher_Wet": 100, "BitCrusher_Bitdepth": 6, "BitCrusher_Downsample": 6,
}
# The chorus and the flanger sweep their sides apart; the compressor gives back the level it takes.
EFFECT_ITEMS = {"Phaser_NPoles": "6", "Chorus_StereoMode": "Stereo", "Flanger_Chorus_StereoMode": "Stereo",
                "Compressor_Makeup": "On"}
for _slot in range(1, 5):
    for _suffix, _value in EFFECT_DEFAULTS.items():
        INIT_MAPPED["FX%d_%s" % (_slot, _suffix)] = _value
    for _suffix, _text in EFFECT_ITEMS.items():
        INIT_ITEMS["FX%d_%s" % (_slot, _suffix)] = _text



def build(params_in):
    params = []
    for index, kind, start, name, declaration in params_in:
        if not name or name in ADAPTER_NAMES or name in LOADER_NAMES or name.startswith(LOADER_PREFIXES):
            continue
        p = Param(name, humanize(name), group_of(name), "")
        if kind == "data":
            p.datasize = None
            p.host = False
            p.unsaved = True
        elif name in HOST_CONTROLLERS:
            p.automatable = False
            p.attrs["defaultvalnorm"] = fmt(INIT_NORMALIZED.get(name, start))
        elif name in ("Panic", "PresetLoading", "MTS_HasMaster"):
            p.discrete(OFF_ON)
            p.host = False
            p.unsaved = name != "PresetLoading"
        elif index < 375:
            if not describe_own(p, name):
                p.percent()
        else:
            describe_module(p, name)
        if declaration is not None and ((p.host and p.automatable and not p.unsaved) or name.endswith("AllRateSynced")):
            follow_declaration(p, declaration)
        # The engine's own configuration ("Conf..." settings) and settings with a single choice are
        # nothing a musician plays: hidden where they are, so that no host id moves.
        if p.host and p.automatable and not p.unsaved and (
                re.search(r"_Conf[A-Z]", name) or (p.items is not None and len(p.items) == 1)
                or (p.range is not None and p.range[0] == p.range[1])):
            p.hidden = True
        params.append((index, kind, start, p))
    shown = {}
    for _, _, _, p in params:
        if p.host and p.automatable and not p.unsaved and not p.hidden and shown.setdefault(p.display, p.name) != p.name:
            raise SystemExit("%s and %s both read %r" % (shown[p.display], p.name, p.display))
    return params


def default_attributes(p, start):
    if p.name in INIT_NORMALIZED or "defaultvalnorm" in p.attrs:
        return
    if p.items is not None or p.range is not None:
        texts = p.items if p.items is not None else [str(v) for v in range(p.range[0], p.range[1] + 1)]
        n = len(texts)
        index = min(n - 1, max(0, int(round(start * (n - 1)))))
        if p.name in INIT_ITEMS:
            index = texts.index(INIT_ITEMS[p.name])
        p.attrs["default_item"] = str(index)
        return
    if p.name in INIT_MAPPED:
        value = INIT_MAPPED[p.name] * p.scale
        low, high = sorted((float(p.attrs.get("mapping-min", 0)), float(p.attrs.get("mapping-max", 1))))
        if not low <= value <= high:
            raise SystemExit("default %s of %s is outside %s..%s" % (fmt(value), p.name, fmt(low), fmt(high)))
        p.attrs["defaultvalmapped"] = fmt(value)
        return
    p.attrs["defaultvalnorm"] = fmt(round(start, 6))


DATA_SIZES = {"Display": 512, "Feedback": 8}
# The direct mappings of the four macros: per macro MACRO_SLOTS mapping slots, each with the
# target it drives (4 bytes: the target's id, -1 for none), its amount (-100..100 %), its curve
# (CURVE_POINTS points and the count of segments in use), its range and its two displays. The
# mapping manager finds them by their roles; presets and the host's state keep them.
MACRO_SLOTS = 4
CURVE_POINTS = 3


def macro_mapping_params():
    elements = []

    def role(name, display, attrs, children=""):
        text = "<param name=%s display_name=%s group_name=\"Modulation\" transmittedtoprocessor=\"0\"%s" % (
            quoteattr(name), quoteattr(display), "".join(" %s=%s" % (k, quoteattr(v)) for k, v in attrs.items()))
        elements.append((name, text + (">" + children + "</param>" if children else "/>")))

    for n in range(1, 5):
        macro = "Macro%d" % n
        for k in range(1, MACRO_SLOTS + 1):
            owner = {"mappable_param": macro, "mapping_index": str(k - 1)}
            percent = {"mapping": "linear", "mapping-min": "0", "mapping-max": "100", "unit": "%",
                       "mapping-precision": "0"}
            label = "Macro %d Slot %d" % (n, k)
            role("%s_Mapped%d" % (macro, k), label + " Target",
                 {"datasize": "4", "is_mapping_param": "1", "mappable_param": macro})
            role("%s_Amount%d" % (macro, k), label + " Amount",
                 dict(owner, is_mapping_amount_param="1", mapping="linear", **{"mapping-min": "-100",
                      "mapping-max": "100", "unit": "%", "mapping-precision": "0", "defaultvalnorm": "1"}))
            # The point count is the count of the first curve parameter's items; its value says how
            # many segments are in use (1 of CURVE_POINTS - 1 at first: a straight line).
            role("%s_Curve%d_Points" % (macro, k), label + " Curve Points",
                 dict(owner, is_mapping_amount_env_param="1", default_item="1"),
                 "".join("<item text=\"%d\"/>" % (i + 1) for i in range(CURVE_POINTS)))
            for axis in ("X", "Y"):
                for i in range(1, CURVE_POINTS + 1):
                    role("%s_Curve%d_%s%d" % (macro, k, axis, i), "%s Curve %s%d" % (label, axis, i),
                         dict(owner, is_mapping_amount_env_param="1", defaultvalnorm="0" if i == 1 else "1",
                              **percent))
            for kind, text, attr, default in (("Min", "Minimum", "is_mapping_minvalue_param", "0"),
                                              ("Max", "Maximum", "is_mapping_maxvalue_param", "1"),
                                              ("Base", "Base", "is_mapping_basevalue_param", "0"),
                                              ("Value", "Value", "is_mapping_totalvalue_param", "0")):
                role("%s_%s%d" % (macro, kind, k), label + " " + text,
                     dict(owner, defaultvalnorm=default, **{attr: "1"}, **percent))
    return elements


# The macros' names (text, up to MACRO_NAME_SIZE bytes; empty: the macro's own name shows), which
# presets and the host's state keep; then the editor's state of the macro page: assign mode (the
# next parameter touched becomes a destination of the edited macro), the edited macro, and which
# parameter a macro drives (a parameter id and a flag, for the widgets' assign-mode tint), kept
# nowhere and no step of the history.
MACRO_NAME_SIZE = 32


def macro_editing_params():
    unsaved = ' transmittedtoprocessor="0" savedinstate="0" savedinpreset="0" notsetmodified="1" historyignorefromUI="1"'
    elements = [("Macro%d_Name" % n, '<param name="Macro%d_Name" display_name="Macro %d Name" group_name="Modulation" '
                 'transmittedtoprocessor="0" datasize="%d" is_macro_name_param="1"/>' % (n, n, MACRO_NAME_SIZE))
                for n in range(1, 5)]
    elements.append(("MapAssignModeOn", '<param name="MapAssignModeOn" display_name="Macro Assign Mode" '
                     'group_name="Modulation"%s default_item="0"><item_list name="OffOn"/></param>' % unsaved))
    elements.append(("Macro Edited", '<param name="Macro Edited" display_name="Macro Edited" group_name="Modulation"%s '
                     'default_item="0">%s</param>' % (unsaved, "".join('<item text="Macro %d"/>' % n for n in range(1, 5)))))
    elements.append(("MacroAssignedParamIdChanged", '<param name="MacroAssignedParamIdChanged" '
                     'display_name="Macro Assigned Parameter" group_name="Modulation" datasize="8"%s/>' % unsaved))
    # The id of the destination the macro page works on (-1: none), for the widgets to mark it.
    elements.append(("CurrentMapAssignTargetParamId", '<param name="CurrentMapAssignTargetParamId" '
                     'display_name="Macro Edited Destination" group_name="Modulation" defaultvalnorm="-1"%s/>'
                     % unsaved))
    return elements
# Switches that keep what a musician set when a preset loads: the master volume, the arpeggiator.
LOCKS = [("MasterVolumeLock", "Master Volume Lock", "Master"), ("ArpLock", "Arp Lock", "Arpeggiator")]
# The editor's sizes, one per resolution of the GUI file in its order: kept in the settings file,
# never in a state or a preset.
GUI_SIZES = ["100%", "150%", "200%"]
# The panel's matrix shows one modulation source's routes on every knob ("None", then the
# sources in the matrix's order, MOD_SOURCES): a state of the panel, kept neither in presets nor
# in the host's state.


def all_rate_defaults(params):
    """Each host-visible "AllRateSynced" starts on the entry its module's "RateSynced" and "RateSyncedType"
    start on, so that the list shows what plays."""
    by_name = {p.name: (start, p) for _, kind, start, p in params if kind != "data"}

    def start_text(name):
        start, p = by_name[name]
        if p.name in INIT_ITEMS:
            return INIT_ITEMS[p.name]
        return p.items[min(len(p.items) - 1, max(0, int(round(start * (len(p.items) - 1)))))]

    for name, (_, p) in list(by_name.items()):
        if name.endswith("AllRateSynced") and p.host:
            stem = name[:-len("AllRateSynced")]
            suffix = {"Straight": "", "Triplet": " T", "Dotted": " D"}[start_text(stem + "RateSyncedType")]
            INIT_ITEMS[name] = start_text(stem + "RateSynced") + suffix


def render(params, order):
    all_rate_defaults(params)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by vodizivudo/src/Params/tools/generate_lumo_params.py from the engine's parameter list;"
             " edit the generator, not this file. -->",
             '<rootnode version="1.0.0" instrument_version_generated="1.9.4">',
             '\t<processor instance="Lumo" libname="LumoProcessor" libpath="." is_main="true"/>']
    for items, name in SHARED_LISTS.items():
        lines.append("\t<item_list name=%s>%s</item_list>"
                     % (quoteattr(name), "".join("<item text=%s/>" % quoteattr(t) for t in items)))
    vst_auto, vst_fixed, internal = [], [], []
    shown = [p for _, kind, _, p in params if kind != "data" and p.host and not p.unsaved]
    shorts = dict(zip((p.name for p in shown), short_names([p.display for p in shown])))
    for index, kind, start, p in params:
        if kind == "data":
            size = next((v for k, v in DATA_SIZES.items() if p.name.endswith(k)), 8)
            element = ('<param name=%s display_name=%s group_name=%s datasize="%d" savedinstate="0" savedinpreset="0" '
                       'notsetmodified="1"/>' % (quoteattr(p.name), quoteattr(p.display), quoteattr(p.group), size))
            internal.append((p.name, element))
            continue
        default_attributes(p, start)
        attrs = dict(p.attrs)
        if p.unsaved:
            attrs["savedinstate"] = "0"
            attrs["savedinpreset"] = "0"
            attrs["notsetmodified"] = "1"
            if p.host:
                attrs["automatable"] = "0"
        if p.readout:
            attrs.update({"savedinstate": "0", "savedinpreset": "0", "notsetmodified": "1"})
        if p.host and not p.automatable:
            attrs["automatable"] = "0"
        if p.host and (p.hidden or p.readout or attrs.get("automatable") == "0"):
            attrs["hidden"] = "1"
        head = "<param name=%s display_name=%s group_name=%s" % (quoteattr(p.name), quoteattr(p.display),
                                                                 quoteattr(p.group))
        if p.name in shorts:
            head += " short_display_name=%s" % quoteattr(shorts[p.name])
        body = "".join(" %s=%s" % (k, quoteattr(v)) for k, v in attrs.items())
        if p.range is not None:
            element = head + body + '><item from="%d" to="%d"/></param>' % p.range
        elif p.items is not None:
            shared = SHARED_LISTS.get(tuple(p.items))
            if shared is not None:
                children = "<item_list name=%s/>" % quoteattr(shared)
            else:
                children = "".join("<item text=%s/>" % quoteattr(t) for t in p.items)
            element = head + body + ">" + children + "</param>"
        else:
            element = head + body + "/>"
        if not p.host:
            internal.append((p.name, element))
        elif p.automatable and not p.unsaved:
            vst_auto.append((p.name, element))
        else:
            vst_fixed.append((p.name, element))
    # The on-screen keyboard's notes, one per MIDI note (KeyboardNote1 is note 0): velocity / 127
    # while a key holds it, told to the host as an edit and played by the engine, which shows every
    # note it plays on them. Never automated, kept nowhere and never a step of the edit history.
    for n in range(1, 129):
        vst_fixed.append(("KeyboardNote%d" % n,
                          '<param name="KeyboardNote%d" display_name="Keyboard Note %d" group_name="Master" '
                          'automatable="0" hidden="1" transmittedtoprocessor="0" savedinstate="0" savedinpreset="0" '
                          'notsetmodified="1" historyignorefromUI="1" historyignorefromprocessor="1" '
                          'defaultvalnorm="0"/>' % (n, n - 1)))
    vst = vst_auto + [("VST3_CtrlAllSoundsOff",
                       '<param name="VST3_CtrlAllSoundsOff" display_name="All Sounds Off" group_name="Master" '
                       'short_display_name="SndsOff" automatable="0" hidden="1" '
                       'transmittedtoprocessor="0"/>')] + vst_fixed
    lines.append("\t<vst>")
    lines += ["\t\t" + e for e in in_frozen_order(vst, order["vst"], True)]
    lines.append("\t</vst>")
    # The lock switches of the parameter rules ("Lumo V_actions.xml"): the host's state keeps them,
    # a preset neither saves nor brings them.
    for name, display, group in LOCKS:
        internal.append((name, '<param name=%s display_name=%s group_name=%s transmittedtoprocessor="0" '
                               'savedinpreset="0" notsetmodified="1" default_item="0"><item_list name="OffOn"/></param>'
                         % (quoteattr(name), quoteattr(display), quoteattr(group))))
    internal.append(("GUI Size", '<param name="GUI Size" display_name="GUI Size" group_name="Master" '
                                 'transmittedtoprocessor="0" savedinpreffile="1" default_item="0">%s</param>'
                     % "".join("<item text=%s/>" % quoteattr(t) for t in GUI_SIZES)))
    internal.append(("CurrentModSrc", '<param name="CurrentModSrc" display_name="Modulation Source" '
                                      'group_name="Modulation" transmittedtoprocessor="0" savedinstate="0" '
                                      'savedinpreset="0" notsetmodified="1" default_item="0">%s</param>'
                     % "".join("<item text=%s/>" % quoteattr(t) for t in ["None"] + MOD_SOURCES)))
    internal += macro_mapping_params()
    internal += macro_editing_params()
    # Which of the panel's two compared versions (A/B) is shown: the editor's own, kept nowhere.
    internal.append(("ABView", '<param name="ABView" display_name="A/B" group_name="Master" '
                               'transmittedtoprocessor="0" savedinstate="0" savedinpreset="0" notsetmodified="1" '
                               'default_item="0"><item text="A"/><item text="B"/></param>'))
    # The engine's output as audio (its stream 0) for the editor's scope and spectrum: the stream's
    # address in the process, kept nowhere.
    internal.append(("Master_OutputStream", '<param name="Master_OutputStream" display_name="Output Stream" '
                                            'group_name="Master" datasize="8" stream="0" transmittedtoprocessor="0" '
                                            'savedinstate="0" savedinpreset="0" notsetmodified="1"/>'))
    # What goes into each effect slot holding the bit crusher and what comes out, as audio (the
    # engine's streams 1 + 2k and 2 + 2k of slot k) for the crusher's screen: kept nowhere.
    for slot in (1, 2, 3, 4):
        for stream, kind in enumerate(("Input", "Output")):
            internal.append(("FX%d_BitCrusher_%sStream" % (slot, kind),
                             '<param name="FX%d_BitCrusher_%sStream" display_name="FX %d Bit Crusher %s Stream" '
                             'group_name="Effects" datasize="8" stream="%d" transmittedtoprocessor="0" '
                             'savedinstate="0" savedinpreset="0" notsetmodified="1"/>'
                             % (slot, kind, slot, kind, 2 * slot - 1 + stream)))
    # The LFO the modulation section's LFO view shows (its block selector's choice): the editor's
    # own, kept nowhere and no step of the edit history.
    internal.append(("LFOView", '<param name="LFOView" display_name="LFO Shown" group_name="Modulation" '
                                'automatable="0" transmittedtoprocessor="0" savedinstate="0" savedinpreset="0" '
                                'notsetmodified="1" historyignorefromUI="1" default_item="0">'
                                '<item text="LFO 1"/><item text="LFO 2"/></param>'))
    # The envelope each line's envelope editor shows (its envelope panel manager's and its copy's
    # choice; "None" shows no envelope's mode): the editor's own, kept nowhere and no step of the
    # edit history.
    for line in (1, 2):
        internal.append(("Line%dEnvelopeView" % line,
                         '<param name="Line%dEnvelopeView" display_name="Line %d Envelope Shown" group_name="Envelopes" '
                         'automatable="0" transmittedtoprocessor="0" savedinstate="0" savedinpreset="0" '
                         'notsetmodified="1" historyignorefromUI="1" default_item="1">'
                         '<item text="None"/><item text="Amp"/><item text="DCW"/><item text="Pitch"/></param>'
                         % (line, line)))
    lines.append("\t<internal>")
    lines += ["\t\t" + e for e in in_frozen_order(internal, order["internal"], False)]
    lines.append("\t</internal>")
    lines.append("</rootnode>")
    return "\n".join(lines) + "\n"

# --- Frozen id order ---------------------------------------------------------------------------

ORDER_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "param_order.txt")
ORDER_SECTIONS = ("vst", "internal")


def read_order(path):
    """The released order of each list: {"vst": [...], "internal": [...]}, "-Name" for a removed one."""
    order = {section: [] for section in ORDER_SECTIONS}
    listed = {section: set() for section in ORDER_SECTIONS}
    section = None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                if section not in order:
                    raise SystemExit("%s: unknown list [%s]" % (path, section))
                continue
            if section is None:
                raise SystemExit("%s: %r before the first list" % (path, line))
            # A name listed twice would take two ids, and only the first would keep its parameter (a
            # removed one, "-Name", may come back under its name).
            if not line.startswith("-"):
                if line in listed[section]:
                    raise SystemExit("%s: %s is listed twice in [%s]: each released name keeps one id"
                                     % (path, line, section))
                listed[section].add(line)
            order[section].append(line)
    return order


def placeholder(name, host):
    """Keeps a removed parameter's id: sent nowhere, saved nowhere; in the host list hidden, so no
    host offers it and automatable parameters may follow it (the loader's rule passes over hidden
    ones)."""
    return ("<param name=%s display_name=\"Unused\" group_name=\"Master\" transmittedtoprocessor=\"0\" "
            "savedinstate=\"0\" savedinpreset=\"0\" notsetmodified=\"1\"%s/>"
            % (quoteattr("Removed_" + name), ' hidden="1"' if host else ""))


# Where the loader's own parameters (the reserved host parameters, the automatic internal ones)
# take their ids in a list: the released ones after the parameters released with them, so new
# parameters come after them and move none.
LOADER_PLACE = "<reserved>"


def in_frozen_order(elements, released, host):
    """Elements ((name, text) pairs) at their released positions, new ones after them in the order
    given, the loader's place (<reserved/>) where `released` has it; released names no longer
    generated become placeholders and are marked removed in `released`, new names are appended to
    it (after the loader's place, which goes after the released names when `released` lacks it).
    No element moves an id: the host list's rule that no automatable parameter follows one that is
    not is kept by hiding those that are never automated (render), as the placeholders are."""
    by_name = dict(elements)
    if LOADER_PLACE not in released:
        released.append(LOADER_PLACE)
    ordered = []
    for k, name in enumerate(released):
        if name == LOADER_PLACE:
            ordered.append("<reserved/>")
        elif name.startswith("-"):
            ordered.append(placeholder(name[1:], host))
        elif name in by_name:
            ordered.append(by_name.pop(name))
        else:
            released[k] = "-" + name
            ordered.append(placeholder(name, host))
    for name, text in elements:
        if name in by_name:
            released.append(name)
            ordered.append(text)
    return ordered


def write_order(path, order):
    with open(path, encoding="utf-8") as current:
        header = [line for line in current.read().splitlines() if line.startswith("#")]
    with open(path, "w", encoding="utf-8") as out:
        out.write("".join(line + "\n" for line in header))
        for section in ORDER_SECTIONS:
            out.write("[%s]\n" % section)
            out.write("".join(name + "\n" for name in order[section]))


def read_dump(path):
    """The dump's rows; a name given twice (a copied row) is refused: a parameter and a plug-in
    parameter are one per name, and the later row would silently rewrite the earlier one's range,
    names and default."""
    params = []
    rows = {}
    with open(path, encoding="utf-8") as dump:
        for number, line in enumerate(dump, start=1):
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "reading":
                name = fields[1]
                if name in READINGS:
                    raise SystemExit("%s:%d: a second reading of %s: each setting has one" % (path, number, name))
                READINGS[name] = (fields[2], fields[3:])
                continue
            if len(fields) not in (4, 14):
                continue
            name = fields[3]
            if name and name in rows:
                raise SystemExit("%s:%d: the engine declares %s a second time (index %s, first at index %s on line "
                                 "%d): each engine parameter has one name of its own" %
                                 (path, number, name, fields[0], rows[name][0], rows[name][1]))
            rows[name] = (fields[0], number)
            declaration = Declaration(fields[4:]) if len(fields) == 14 and fields[4] != "-" else None
            params.append((int(fields[0]), fields[1], float(fields[2]), name, declaration))
    return params


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dump")
    parser.add_argument("output")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--order", default=ORDER_FILE, help="the released id order (default: %(default)s)")
    args = parser.parse_args()
    order = read_order(args.order)
    released = {section: list(names) for section, names in order.items()}
    text = render(build(read_dump(args.dump)), order)
    for note in MISSING_TEXTS:
        print("note: " + note, file=sys.stderr)
    if args.check:
        with open(args.output, encoding="utf-8") as current:
            if current.read() != text:
                print("%s is out of date: run %s" % (args.output, " ".join(sys.argv[:3])), file=sys.stderr)
                return 1
        if order != released:
            print("%s lacks new or removed parameters: run %s" % (args.order, " ".join(sys.argv[:3])),
                  file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(text)
    if order != released:
        write_order(args.order, order)
    return 0


if __name__ == "__main__":
    sys.exit(main())
