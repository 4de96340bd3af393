/*
 * Brings a preset's type, subtype and characteristics from older records to the current
 * vocabulary. The tables map older types, tags and instrument numbers to current names, and
 * MigratePresetCategories applies them in a fixed order in which later steps read what earlier
 * ones wrote. The allowed maps, one set for instruments and one for effects, define the current
 * vocabulary; migration uses them to sort tags, and FilterCharacteristics and FixTypeFromSubtype
 * use them to tidy a record. The maps are built once and then read, while the functions change the
 * given id in place.
 */
#include "jucecorvanelib/src/Preset/PresetCategories.h"

#include "jucecorvanelib/src/Preset/PresetStrings.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using StringMap = std::map<std::string, std::string>;

// Kept apart from the effect list because the two differ in spelling and content: "Dub/Reggae"
// here is "Dub / Reggae" there, "Latin" is found just here and "Neo-Classical" just there.
const std::vector<std::string> kInstrumentGenres = {
    "60s", "70s", "80s", "90s", "Ambient", "Bass Music", "Berlin", "Breakbeat", "Chiptune", "Cinematic",
    "Classical", "Disco", "Detroit", "Downtempo", "Drum & Bass", "Dub/Reggae", "Dubstep", "Electro",
    "Experimental", "Footwork", "Funk", "Fusion", "Future Bass", "Game Audio", "Grime", "Hard Techno",
    "Heavy Metal", "Hip Hop/Trap", "House", "IDM", "Industrial", "Indie Dance", "Jazz/Blues", "Jungle", "Latin",
    "Lofi", "Minimal", "Modern", "Pop", "Psytrance", "Reggaeton", "Rock", "Soundtrack", "Soul/R&B", "Synthwave",
    "Techno", "Trance", "Trip Hop", "Tropical House", "UK Garage", "World"};

const std::vector<std::string> kEffectGenres = {
    "60s", "70s", "80s", "90s", "Ambient", "Bass Music", "Berlin", "Breakbeat", "Chiptune", "Cinematic",
    "Classical", "Detroit", "Disco", "Downtempo", "Drum & Bass", "Dub / Reggae", "Dubstep", "Electro",
    "Experimental", "Footwork", "Funk", "Fusion", "Future Bass", "Game Audio", "Grime", "Hard Techno",
    "Heavy Metal", "Hip Hop / Trap", "House", "IDM", "Indie Dance", "Industrial", "Jazz / Blues", "Jungle", "Lofi",
    "Minimal", "Modern", "Neo-Classical", "Pop", "Psytrance", "Reggaeton", "Rock", "Soul / R&B", "Soundtrack",
    "Synthwave", "Techno", "Trance", "Trip Hop", "Tropical House", "UK Garage", "World"};

// Outer key: the older type; inner key: an older tag; value: the subtype it implies.
// SubtypeFromTags reads the outer map with at(), so a type that DeriveTypeAndSubtype passes to it
// must have an entry here.
const std::map<std::string, StringMap> kSubtypeByTag = {
    {"Bass",
     {{"Aggressive", "Hard Bass"}, {"Dark", "Sub Bass"}, {"Digital", "Digital Bass"}, {"Hard", "Hard Bass"},
      {"Quiet", "Sub Bass"}, {"Short", "Plucked Bass"}}},
    {"Lead",
     {{"Aggressive", "Hard Lead"}, {"Ambient", "Soft Lead"}, {"Dark", "Soft Lead"}, {"Ensemble", "Poly Lead"},
      {"Funky", "Solo Lead"}, {"Hard", "Hard Lead"}, {"Quiet", "Soft Lead"}, {"Short", "Plucked Lead"},
      {"Simple", "Solo Lead"}, {"Soft", "Soft Lead"}}},
    {"Pad",
     {{"Acid", "Bright Pad"}, {"Aggressive", "Bright Pad"}, {"Ambient", "Ambient Pad"}, {"Bizarre", "Evolving Pad"},
      {"Bright", "Bright Pad"}, {"Complex", "Evolving Pad"}, {"Dark", "Ambient Pad"}, {"Digital", "Bright Pad"},
      {"Hard", "Bright Pad"}, {"Long", "Ambient Pad"}, {"Quiet", "Ambient Pad"}, {"Simple", "Ambient Pad"},
      {"Soft", "Ambient Pad"}, {"Soundtrack", "Evolving Pad"}}},
    {"SFX", {{"Ambient", "Ambient SFX"}, {"Noise", "Noise"}, {"Soundtrack", "Soundtrack"}}},
    {"Strings", {{"Ensemble", "String Ensemble"}, {"Long", "Bowed Strings"}, {"Short", "Plucked Strings"}}},
};

// No new name is itself a key, so one lookup is enough and a second run changes nothing.
// DeriveTypeAndSubtype also consults the keys, to leave a type alone that is about to be renamed.
const StringMap kTypeRenames = {{"Brass", "Brass & Winds"}, {"Guitar", "Keys"},          {"Percussion", "Drums"},
                                {"Percussive", "Drums"},    {"SFX", "Sound Effects"},   {"Synth Lead", "Lead"}};

// The outer keys are current type names: the lookup comes after kTypeRenames, when "Brass" has
// already become "Brass & Winds".
const std::map<std::string, StringMap> kFactorySubtypeRenames = {
    {"Piano",
     {{"Grand Piano", "Acoustic Grand"}, {"Upright Piano", "Acoustic Upright"}, {"Cinematic Piano", "Hybrid"},
      {"Creative Piano", "Hybrid"}}},
    {"Brass & Winds",
     {{"Orchestral Brass", "Brass Acoustic"}, {"Creative Brass", "Brass Hybrid"}, {"Wind Ensemble", "Winds Hybrid"},
      {"Woodwind", "Winds Acoustic"}, {"Synth Brass", "Brass Synth"}}},
};

// An empty value means that the tag is dropped: "Overdrive" becomes "Distorted", while "Kick"
// disappears. Applied to factory presets alone.
const StringMap kTagRenames = {
    {"Soundscapes", "Soundscape"}, {"Sequence", "Sequence/Loop"}, {"Overdrive", "Distorted"}, {"Pop/Rock", "Pop"},
    {"Hip Hop / Trap", "Hip Hop/Trap"}, {"Aggressive", ""}, {"Arpeggio", ""}, {"Kick", ""}, {"Synth Choir", ""},
    {"Woodwind", ""}, {"Initial", ""}, {"Long", ""}, {"Phase", ""}, {"Quiet", ""}};

// The pointers refer to string literals, which live as long as the program, so the tables own no
// text.
struct TypeAndSubtype
{
    const char* type;
    const char* subtype;
};

// Instruments whose older presets get a fixed classification (step a of the migration).
const std::map<int32_t, TypeAndSubtype> kInstrumentClassification = {
    {9, {"Electric Piano", "Classic EP"}},  {17, {"Electric Piano", "Classic EP"}},
    {11, {"Organ", "Combo Organ"}},         {14, {"Organ", "Combo Organ"}},
    {18, {"Organ", "Tonewheel Organ"}},     {38, {"Organ", "Tonewheel Organ"}},
    {23, {"Electric Piano", "Clavinet"}},
};

// Asked just for effects that kInstrumentClassification does not list. An effect missing here as
// well gets no type or subtype from a table.
const std::map<int32_t, TypeAndSubtype> kEffectClassification = {
    {24, {"Filter", "Sequenced Filter"}}, {31, {"Filter", "Sequenced Filter"}}, {32, {"Filter", "Sequenced Filter"}},
    {29, {"EQ", "Classic EQ"}},           {30, {"EQ", "Classic EQ"}},           {33, {"EQ", "Classic EQ"}},
    {40, {"Dynamics", "Compressor"}},     {41, {"Dynamics", "Compressor"}},     {42, {"Dynamics", "Compressor"}},
    {43, {"Reverb", "Room"}},             {44, {"Delay", "Tape Delay"}},        {45, {"Delay", "Digital Delay"}},
    {46, {"Delay", "Analog Delay"}},      {47, {"Reverb", "Spring"}},           {49, {"Reverb", "Plate"}},
    {54, {"Modulation", "Chorus"}},       {61, {"Modulation", "Chorus"}},       {55, {"Modulation", "Flanger"}},
    {56, {"Modulation", "Phaser"}},
};

std::string SubtypeFromTags(const std::string& olderType, const std::vector<std::string>& tags)
{
    // at() throws std::out_of_range for a type without an entry. The order of the preset's tags
    // decides, not that of the table: a Bass with "Warm", "Quiet", "Hard" gets "Sub Bass", because
    // "Warm" has no entry and "Quiet" comes before "Hard". Without a match the subtype stays
    // empty.
    const auto& map = kSubtypeByTag.at(olderType);
    for (const auto& tag : tags)
    {
        const auto found = map.find(tag);
        if (found != map.end())
            return found->second;
    }
    return {};
}

// Step 2: type and subtype derived from the instrument or the older fields.
void DeriveTypeAndSubtype(PresetDataId& id, bool effect)
{
    // The branches exclude each other and the first that fits wins: a listed instrument, then the
    // two pianos, then effects, and last the older type with its tags. Instrument 9 thus becomes
    // "Electric Piano" with "Classic EP" whatever its tags say.
    const auto fixed = kInstrumentClassification.find(id.mInstrument);
    if (fixed != kInstrumentClassification.end())
    {
        id.mType = fixed->second.type;
        id.mSubtype = fixed->second.subtype;
    }
    else if (id.mInstrument == 16 || id.mInstrument == 28)
    {
        id.mType = "Piano";
        const auto& names = GetVariationNameTable();
        const auto list = names.find(static_cast<InstrumentId>(id.mInstrument));
        // An index of -1 stands for no variation and leaves the subtype empty. Any other index
        // outside the list makes at() throw; during an import that is caught for the one member.
        // Index 1 gives "Piano Upright" and so "Acoustic Upright", while index 2, "Piano Bright",
        // sets no subtype.
        if (list != names.end() && id.mVariationIndex != -1)
        {
            const std::string& variation = list->second.at(static_cast<std::size_t>(id.mVariationIndex));
            if (variation == "Piano Upright")
                id.mSubtype = "Acoustic Upright";
            else if (variation == "Piano Grand")
                id.mSubtype = "Acoustic Grand";
        }
    }
    else if (effect)
    {
        const auto found = kEffectClassification.find(id.mInstrument);
        if (found != kEffectClassification.end())
        {
            id.mType = found->second.type;
            id.mSubtype = found->second.subtype;
        }
    }
    else if (!id.mTextList.empty())
    {
        // The decision rests on the older type text, not on mType. Bass, Lead, Pad and Strings are
        // still current type names, so just the subtype is set for them.
        const std::string& older = id.mTypeText;
        if (older == "Bass" || older == "Lead" || older == "Pad" || older == "Strings")
            id.mSubtype = SubtypeFromTags(older, id.mTextList);
        else if (older == "SFX")
        {
            // The type gets its current name, but the tag table is still asked under the older key
            // "SFX".
            id.mType = "Sound Effects";
            id.mSubtype = SubtypeFromTags("SFX", id.mTextList);
        }
        else if (older == "Brass")
        {
            id.mType = "Brass & Winds";
            // For a factory preset kFactorySubtypeRenames turns this older subtype into "Brass
            // Synth" later in the migration.
            id.mSubtype = "Synth Brass";
        }
        else if (older == "Keys")
            id.mSubtype = ListContains(id.mTextList, "Funky") ? "Plucked Keys" : "Classic Synth Keys";
        else if (older == "Organ")
            id.mSubtype = "Synth Organ";
        else if (older == "Sequence")
        {
            // The name outranks the tags: "MyArp 2" becomes "Arpeggio" even with the tag "Noise".
            // With neither hint the subtype stays empty.
            if (ToLowerAscii(id.mName).find("arp") != std::string::npos)
                id.mSubtype = "Arpeggio";
            else if (ListContains(id.mTextList, "Noise"))
                id.mSubtype = "Noise Sequence";
        }
    }

    // Handles a stored type that is really a subtype. With mType "Clavinet" and the older text
    // "Keys", "Clavinet" is neither an allowed type nor a name to be renamed, so it moves down to
    // the subtype, replacing one derived above, and mRuntimeCategory becomes the type. A type just
    // copied from mTypeText equals it and is not touched.
    if (id.mType != id.mTypeText)
    {
        const auto& types = GetAllowedTypeMap(effect);
        if (types.count(id.mType) == 0 && kTypeRenames.count(id.mType) == 0)
        {
            id.mSubtype = id.mType;
            id.mType = id.mRuntimeCategory;
        }
    }
}
} // namespace

// The type names are the keys and their subtypes the values. Both maps are built at the first call
// and live until the program ends, so callers may keep the reference. "Template" and "Custom" have
// empty lists, so FixTypeFromSubtype cannot select them.
const AllowedTypeMap& GetAllowedTypeMap(bool effect)
{
    static const AllowedTypeMap instruments = {
        {"Bass", {"Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"}},
        {"Brass & Winds",
         {"Brass Acoustic", "Brass Hybrid", "Brass Synth", "Winds Acoustic", "Winds Hybrid", "Winds Synth"}},
        {"Keys",
         {"Classic Synth Keys", "Lofi Keys", "Evolving Keys", "Percussive Keys", "Plucked Keys", "Bells", "Mallets"}},
        {"Lead",
         {"Solo Lead", "Poly Lead", "Big Lead", "Hard Lead", "Soft Lead", "Percussive Lead", "Plucked Lead",
          "Dirty Lead", "Synced Lead"}},
        {"Pad", {"Choir", "Atmosphere", "Classic Synth Pad", "Evolving Pad", "Bright Pad", "Strings Pad"}},
        {"Drums",
         {"Clap", "Cowbell", "Cymbal", "High Hat", "Kick", "Drum Kit", "Snare", "Tom", "Percussion", "Creative Drums",
          "Drum Loop"}},
        {"Sound Effects",
         {"Ambient SFX", "Nature Sounds", "Soundtrack", "Noise", "Creative SFX", "Machines", "Hit", "Sweeps", "Drone"}},
        {"Sequence", {"Arpeggio", "Rhythmic Sequence", "Noise Sequence", "Melodic Sequence"}},
        {"Strings", {"Bowed Strings", "Plucked Strings", "String Ensemble", "Guitar"}},
        {"Piano", {"Acoustic Grand", "Acoustic Upright", "Hybrid", "Percussive"}},
        {"Electric Piano", {"Clavinet", "Classic EP", "Creative EP", "Digital Piano"}},
        {"Organ", {"Combo Organ", "Synth Organ", "Tonewheel Organ", "Pipe Organ"}},
        {"Vocal", {"Real Choir", "Synth Choir", "Vocoder"}},
        {"Template", {}},
        {"Custom", {}},
    };
    static const AllowedTypeMap effects = {
        {"EQ",
         {"Classic EQ", "Dynamic EQ", "Graphical EQ", "Loudness Curve", "M/S EQ", "Resonant EQ", "Telephone FX", "Tilt",
          "Vocal Presence"}},
        {"Filter",
         {"Bandpass", "Comb Filter", "Envelope Filter", "Formant", "High pass", "Low pass", "Modulated Filter",
          "Multimode Filter", "Notch Filter", "Sequenced Filter", "Static Filter", "Wah FX"}},
        {"Dynamics",
         {"Clipper", "Compressor", "De-Esser", "Ducker", "Expander", "Gate", "Glue Comp", "Limiter", "Multiband Comp",
          "Levelling", "Transient Shaper", "Wobble"}},
        {"Reverb",
         {"Ambience Reverb", "Chamber", "Church Reverb", "Early Reflections", "FX Reverb", "Gated Reverb", "Hall",
          "IR Reverb", "Non Linear", "Plate", "Reverse Reverb", "Room", "Spring", "Studio Reverb"}},
        {"Delay",
         {"Analog Delay", "Creative Delay", "Digital Delay", "Doubler", "Looper", "M/S Delay", "Modulated Delay",
          "Multi-tap Delay", "Ping-Pong Delay", "Slap Delay", "Tape Delay"}},
        {"Modulation",
         {"Chorus", "Flanger", "Rotator", "Panner", "Phaser", "Ring Mod", "Sequenced Modulation", "Tremolo", "Vibrato",
          "Frequency Shifter"}},
        {"Distortion",
         {"Bass Amp", "Bitcrusher", "Cabinet & Speaker", "Feedback", "Fuzz", "Guitar Amp", "Multiband Distortion",
          "Overdrive", "Preamp", "Saturation", "Tube Distortion", "Waveshaper"}},
        {"Pitch",
         {"Arpeggiator", "Pitch Shifter", "Doubler", "Granular", "Harmonizer", "MicroShift", "Pitch Correction",
          "Octaver", "Unison/Spread", "Vocoder", "Tape Stop"}},
        {"Utilities",
         {"Audio Repair", "Dithering", "Gain", "Metering", "Noise Reduction", "Signal Generator", "Tuner", "Modulator",
          "Phase Correction"}},
        {"FX Chain", {"Bus Processing", "Channel Strip", "Mastering", "Mixing", "Multi FX"}},
        {"Other",
         {"Enhancer", "Exciter", "Imaging", "Mechanical", "Phase Shifter", "Spectral FX", "Sub Bass", "Surround", "Tape",
          "Template", "Time Stretch", "Vinyl"}},
        {"Rhythmic", {"Gated Rhythm", "Stutter", "Beat Repeat", "Groove & Swing", "Sequenced"}},
        {"Transition", {"Sweeps", "Risers"}},
        {"Texture", {"Crackles", "Ambiance", "Slow Movement", "Reverse"}},
        {"Stereo", {"Enhancer", "Modulated Stereo"}},
        {"Experimental", {"Glitches", "Sci-Fi"}},
        {"Template", {}},
        {"Custom", {}},
    };
    return effect ? effects : instruments;
}

// Both maps use the same three kinds as keys. MigratePresetCategories files unknown tags under
// "Characteristics", so renaming that key here would separate them from the allowed list that
// FilterCharacteristics checks.
const AllowedCharacteristicMap& GetAllowedCharacteristicMap(bool effect)
{
    static const AllowedCharacteristicMap instruments = {
        {"Characteristics",
         {"Acoustic", "Additive", " Ad Libs", "Amp", "Analog", "Arpeggiated", "Chord", "Delay", "Digital", "Distorted",
          "Dry", "Ensemble", "Evolving", "Filtered", "FM", "Gated", "Glide", "Glitch", "Granular", "Hoover", "Hybrid",
          "Layered", "Leslie", "Long", "Multi/Split", "Natural", "Noise", "Phrases", "Processed", "Random", "Reese",
          "Reverb", "Reversed", "Rise", "Sample-based", "Sequence/Loop", "Short", "Slow Attack", "Solo", "Stab",
          "Synced", "Synth", "Transient", "Tribute", "Vibrato", "Wah"}},
        {"Styles",
         {"Acid", "Airy", "Atmospheric", "Bizarre", "Bright", "Classic", "Clean", "Complex", "Dark", "Deep", "Dirty",
          "Funky", "Hard", "Harsh", "Huge", "Mellow", "Melodic", "Punchy", "Sad", "Sharp", "Simple", "Soft",
          "Soundscape", "Thin", "Warm"}},
        {"Genres", kInstrumentGenres},
    };
    static const AllowedCharacteristicMap effects = {
        {"Characteristics",
         {"Acoustic", "Bass", "Digital", "Distorted", "Drums", "Envelope Follower", "Evolving", "Feedback", "Filtered",
          "Gated", "Guitar", "Keys", "LFO", "Long Release", "Mechanical", "Mono", "Noise", "Orchestral", "Parallel",
          "Piano", "Plucks", "Random", "Resonant", "Reverse", "Rhythmic", "Rotating", "Sequenced", "Short Tail",
          "Side Chain", "Solid State", "Sound Effects", "Synth", "Tempo-Synced", "Threshold", "Transformer",
          "Transient", "Triggered", "Tube", "Vocals"}},
        {"Styles",
         {"Airy", "Atmospheric", "Bizarre", "Bright", "Chaotic", "Dark", "Dusty", "Fast", "Glitchy", "Harsh", "Hissy",
          "Hypnotic", "Loud", "Lush", "Mellow", "Metallic", "Piercing", "Pulsating", "Sci-Fi", "Shimmer", "Slammed",
          "Slow", "Subtle", "Thick", "Thin", "Warm", "Wide"}},
        {"Genres", kEffectGenres},
    };
    return effect ? effects : instruments;
}

bool IsEffectPresetId(const PresetDataId& id)
{
    // A negative number names no instrument and counts as not an effect; the test comes first, so
    // it is not cast or looked up.
    return id.mInstrument >= 0 && IsEffectInstrument(static_cast<InstrumentId>(id.mInstrument));
}

const std::map<InstrumentId, std::vector<std::string>>& GetVariationNameTable()
{
    static const std::map<InstrumentId, std::vector<std::string>> table = [] {
        std::map<InstrumentId, std::vector<std::string>> t;
        for (const auto& [id, entry] : GetInstrumentVariationTable())
            t[id] = entry.second;
        // These lists replace whatever the shared table holds for the two pianos.
        // DeriveTypeAndSubtype compares the texts literally and uses mVariationIndex as the
        // position, so neither wording nor order may change on its own.
        t[16] = {"Piano Grand", "Piano Upright", "Piano Bright"};
        t[28] = {"Piano Grand", "Piano Upright", "Piano Bright"};
        return t;
    }();
    return table;
}

// The order of the steps matters: the subtype is derived from the older tags before the factory
// step drops some of them, types are renamed before the factory subtypes are looked up by type,
// and tags are sorted into kinds once they have their final names.
void MigratePresetCategories(PresetDataId& id)
{
    const bool effect = IsEffectPresetId(id);
    if (id.mType.empty())
        id.mType = id.mTypeText;
    // A subtype already present is taken as it is, so newer records skip the derivation. Presets
    // named "Default" skip it too.
    if (id.mSubtype.empty() && id.mName != "Default")
        DeriveTypeAndSubtype(id, effect);

    // Comes after the derivation, which lets the older names in this table through. "Percussive",
    // for example, becomes "Drums" here.
    const auto renamed = kTypeRenames.find(id.mType);
    if (renamed != kTypeRenames.end())
        id.mType = renamed->second;

    // User presets keep their own subtypes and tags; the renames in this block are meant for
    // factory content.
    if (id.mIsFactory)
    {
        const auto byType = kFactorySubtypeRenames.find(id.mType);
        if (byType != kFactorySubtypeRenames.end())
        {
            const auto mapped = byType->second.find(id.mSubtype);
            if (mapped != byType->second.end())
            {
                // Brass and wind names depend on the instrument as well. "Woodwind" maps to "Winds
                // Acoustic", which is kept for the instruments in this set and for numbers above
                // 85. For instrument 5 it becomes "Winds Synth", since the mapped name does not
                // contain "Brass". Piano subtypes take the mapped name whatever the instrument.
                static const std::set<int32_t> acousticBrass = {22, 26, 35, 53, 69, 71, 77, 78, 82, 84};
                if (id.mType != "Brass & Winds" || acousticBrass.count(id.mInstrument) != 0 || id.mInstrument > 85)
                    id.mSubtype = mapped->second;
                else
                    id.mSubtype = mapped->second.find("Brass") != std::string::npos ? "Brass Synth" : "Winds Synth";
            }
        }
        // The set removes duplicates that renaming creates and leaves the tags sorted:
        // "Overdrive", "Kick", "Distorted" end as the single tag "Distorted". Dropped tags such as
        // "Long" and "Quiet" are ones SubtypeFromTags reads, so this must not run before the
        // subtype is derived.
        std::set<std::string> tags;
        for (const auto& tag : id.mTextList)
        {
            const auto tagRename = kTagRenames.find(tag);
            if (tagRename == kTagRenames.end())
                tags.insert(tag);
            else if (!tagRename->second.empty())
                tags.insert(tagRename->second);
        }
        id.mTextList.assign(tags.begin(), tags.end());
        // "Ambient Pad" is a result of the tag table but not an allowed subtype. A factory Pad
        // tagged "Dark" and "Soundtrack" arrives here as "Ambient Pad" and leaves as "Atmosphere";
        // without "Soundtrack" it becomes "Classic Synth Pad".
        if (id.mSubtype == "Ambient Pad")
        {
            id.mSubtype = "Classic Synth Pad";
            if (ListContains(id.mTextList, "Soundtrack"))
                id.mSubtype = "Atmosphere";
        }
    }

    // Characteristics already stored are left as they are, so tags are not added to them a second
    // time.
    if (id.mCharacteristics.empty())
    {
        const auto& allowed = GetAllowedCharacteristicMap(effect);
        for (const auto& tag : id.mTextList)
        {
            // The default holds for a tag that no allowed list contains, so it is kept instead of
            // lost. For an instrument "Warm" goes to "Styles", "House" to "Genres" and an unknown
            // word to "Characteristics".
            std::string kind = "Characteristics";
            for (const auto& [candidate, values] : allowed)
                if (ListContains(values, tag))
                {
                    kind = candidate;
                    break;
                }
            id.mCharacteristics[kind].push_back(tag);
        }
    }

    // Effects are left out because "Long Release" is an allowed value for them, whereas the
    // instrument list has "Long" instead.
    if (id.mIsFactory && !effect)
    {
        const auto characteristics = id.mCharacteristics.find("Characteristics");
        if (characteristics != id.mCharacteristics.end())
        {
            auto& list = characteristics->second;
            const auto vintage = std::find(list.begin(), list.end(), "Vintage Factory");
            if (vintage != list.end())
                list.erase(vintage);
            // Searched again after the erase, which invalidates iterators at and behind the
            // removed element.
            const auto longRelease = std::find(list.begin(), list.end(), "Long Release");
            if (longRelease != list.end())
                *longRelease = "Long";
        }
    }
}

bool FilterCharacteristics(PresetDataId& id)
{
    // Values not in the allowed list for their kind are removed and the rest keep their order. A
    // kind the map does not know is left whole, and a known kind stays as a key even when its list
    // becomes empty.
    const auto& allowed = GetAllowedCharacteristicMap(IsEffectPresetId(id));
    for (auto& [kind, values] : id.mCharacteristics)
    {
        const auto list = allowed.find(kind);
        if (list == allowed.end())
            continue;
        std::vector<std::string> kept;
        for (const auto& value : values)
            if (ListContains(list->second, value))
                kept.push_back(value);
        values = std::move(kept);
    }
    // The result does not depend on whether a value was removed.
    return true;
}

bool FixTypeFromSubtype(PresetDataId& id)
{
    // Looks for a type other than the present one that lists the subtype, and takes the first in
    // the map's order. An instrument preset with type "Keys" and subtype "Clavinet" becomes
    // "Electric Piano" and the result is true. When no other type lists the subtype, the id is
    // unchanged and the result is false.
    for (const auto& [type, subtypes] : GetAllowedTypeMap(IsEffectPresetId(id)))
    {
        if (type != id.mType && ListContains(subtypes, id.mSubtype))
        {
            id.mType = type;
            return true;
        }
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
