/*
 * Defines the texts once, so that the components which compare or write them share one spelling.
 * They are objects constructed at run time, from top to bottom within this file. The language
 * fixes no such order between source files, so a static initialiser elsewhere cannot count on
 * finding them built.
 */
#include "jucecorvanelib/src/PresetManager/PresetConstants.h"

// These texts are what XML files, preset files and other components see: never rename them.
namespace Corvane::JuceCorvaneLib::PresetConstants
{

// The header's extern declarations give these objects external linkage; without that include, a
// const at namespace scope would be private to this file.
const std::string kFactory = "Factory";
const std::string kUser = "User";
// Begins with the text of kFactory, so only a comparison of the whole text tells the two apart.
const std::string kFactoryEdit = "FactoryEdit";
const std::string kShared = "Shared";
const std::string kTags = "Tags";
const std::string kPlaylists = "Playlists";
const std::string kTmp = "tmp";
// Holds its own copies of the texts in kFactory and kUser, so the three definitions must agree.
const std::vector<std::string> kOrigins = {"Factory", "User"};
const std::string kModifiedMark = "*";

const std::string kSampleDuration = "SampleDuration";
// Equal in text to kTags, but used as a metadata key rather than a folder word.
const std::string kTagsKey = "Tags";
const std::string kPlaylistPreset = "PlaylistPreset";
const std::string kOriginalPackName = "OriginalPackName";
const std::string kOriginalPresetName = "OriginalPresetName";
const std::string kOriginalFactory = "OriginalFactory";
const std::string kInstrumentPart1 = "InstrumentPart1";
const std::string kInstrumentPart2 = "InstrumentPart2";
const std::string kInstrumentPart1VariationIdx = "InstrumentPart1VariationIdx";
const std::string kInstrumentPart2VariationIdx = "InstrumentPart2VariationIdx";
const std::string kInstVersionPart1 = "InstVersionPart1";
const std::string kInstVersionPart2 = "InstVersionPart2";
const std::string kQvoVersionFirst = "QvoVersionFirst";
const std::string kQvoVersionLast = "QvoVersionLast";
const std::string kArtist = "Artist";
const std::string kType = "Type";
const std::string kSubtype = "Subtype";
const std::string kCharacteristics = "Characteristics";
const std::string kHardwareVersion = "HardwareVersion";
const std::string kIsInitPreset = "IsInitPreset";
// The three separators differ, so they stay distinct when they meet in one text.
const std::string kListSeparator = ";";
const std::string kItemSeparator = ",";
const std::string kFieldSeparator = "|";

const std::string kAllPacks = "All Packs";
const std::string kAllPresets = "All Presets";
const std::string kFilter = "Filter";

const std::string kPresetLoaderElement = "presetloader";
const std::string kModeAttribute = "mode";
const std::string kDisplayPresetNameAttribute = "display-preset-name";
const std::string kDisplayMultiChildAttribute = "display-multi-child";
const std::string kOpenPopupSignal = "PresetLoader_OpenPopup";
const std::string kCurrentPresetNameHoveredSignal = "CurrentPresetNameHovered";
// The number carries the mode: iteration runs alphabetically, "all", "multi", "single". A const
// map has no operator[], so an unknown word has to be handled through find or the exception of at.
const std::map<std::string, int> kLoaderModes = {{"single", 0}, {"multi", 1}, {"all", 2}};

const std::string kNbChildAttribute = "nb-child";
const std::string kSingleTypeAttribute = "single-type";
const std::string kResetPresetNameAttribute = "reset-preset-name";
const std::string kChildrenStateChangedSignal = "Children_State_Changed";
const std::string kCurrentGroupChangedPresetNameSignal = "CurrentGroupChanged_PresetName";
const std::string kCurrentGroupChangedIdSignal = "CurrentGroupChanged_Id";
const std::string kSingleWasResetSignal = "SingleWasReset";
// Letter case varies among the slot names and string comparison respects it: "PresetChanged" would
// not match.
const std::string kPresetChangedSlot = "presetchanged";
const std::string kPresetModifiedSlot = "presetmodified";
const std::string kEditPreviousGroupSlot = "EditPreviousGroup";
const std::string kEditNextGroupSlot = "EditNextGroup";
const std::string kSetSingleNameSlot = "SetSingleName";

} // namespace Corvane::JuceCorvaneLib::PresetConstants
