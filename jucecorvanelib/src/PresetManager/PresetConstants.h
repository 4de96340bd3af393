#pragma once

// Texts shared by the preset components: origin and folder words, the modified mark, the keys
// of a preset identity's extra metadata, the pop-up menu texts and the XML names of the two
// preset loader widgets. Built during static initialisation and constant afterwards; any
// thread reads them without a lock.

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::PresetConstants
{

// Origin and folder words.
extern const std::string kFactory;
extern const std::string kUser;
extern const std::string kFactoryEdit;
extern const std::string kShared;
extern const std::string kTags;
extern const std::string kPlaylists;
extern const std::string kTmp;
extern const std::vector<std::string> kOrigins;   // "Factory", "User"
extern const std::string kModifiedMark;

// Keys of a preset identity's extra metadata, in their defining order.
extern const std::string kSampleDuration;
extern const std::string kTagsKey;
extern const std::string kPlaylistPreset;
extern const std::string kOriginalPackName;
extern const std::string kOriginalPresetName;
extern const std::string kOriginalFactory;
extern const std::string kInstrumentPart1;
extern const std::string kInstrumentPart2;
extern const std::string kInstrumentPart1VariationIdx;
extern const std::string kInstrumentPart2VariationIdx;
extern const std::string kInstVersionPart1;
extern const std::string kInstVersionPart2;
extern const std::string kQvoVersionFirst;
extern const std::string kQvoVersionLast;
extern const std::string kArtist;
extern const std::string kType;
extern const std::string kSubtype;
extern const std::string kCharacteristics;
extern const std::string kHardwareVersion;
extern const std::string kIsInitPreset;
extern const std::string kListSeparator;      // ";"
extern const std::string kItemSeparator;      // ","
extern const std::string kFieldSeparator;     // "|"

// Pop-up menu texts.
extern const std::string kAllPacks;
extern const std::string kAllPresets;
extern const std::string kFilter;

// The "presetloader" element.
extern const std::string kPresetLoaderElement;
extern const std::string kModeAttribute;
extern const std::string kDisplayPresetNameAttribute;
extern const std::string kDisplayMultiChildAttribute;
extern const std::string kOpenPopupSignal;
extern const std::string kCurrentPresetNameHoveredSignal;
// "single" -> 0, "multi" -> 1, "all" -> 2.
extern const std::map<std::string, int> kLoaderModes;

// The multi-part preset loader element.
extern const std::string kNbChildAttribute;
extern const std::string kSingleTypeAttribute;
extern const std::string kResetPresetNameAttribute;
extern const std::string kChildrenStateChangedSignal;
extern const std::string kCurrentGroupChangedPresetNameSignal;
extern const std::string kCurrentGroupChangedIdSignal;
extern const std::string kSingleWasResetSignal;
extern const std::string kPresetChangedSlot;
extern const std::string kPresetModifiedSlot;
extern const std::string kEditPreviousGroupSlot;
extern const std::string kEditNextGroupSlot;
extern const std::string kSetSingleNameSlot;

} // namespace Corvane::JuceCorvaneLib::PresetConstants
