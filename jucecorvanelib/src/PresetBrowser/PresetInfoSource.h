#pragma once

// The information panel's record of one preset, or of what several selected presets share, read
// from the preset database; the described presets' characteristics read and written. Message
// thread (the calling thread's connection).

#include "jucecorvanelib/src/PresetBrowser/PresetInfoRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Database;
class IPresetManager;
class PresetBrowserController;

// The field numbers of PresetInfoRecord::mixed.
enum PresetInfoField : uint32_t
{
    kInfoName = 0,
    kInfoTypeKey = 1,
    kInfoType = 2,
    kInfoSubtypeKey = 3,
    kInfoSubtype = 4,
    kInfoPackKey = 5,
    kInfoBank = 6,
    kInfoDesigner = 7,
    kInfoArtist = 8,
    kInfoInstrument = 9,
    kInfoFavourite = 10,
    kInfoFilePath = 11,
    kInfoComment = 12,
};

using CharacteristicNames = std::map<std::string, std::vector<std::string>>;                     // type -> names
using CharacteristicChoices = std::map<std::string, std::vector<std::pair<std::string, bool>>>;   // type -> (name, kept)

// One described preset's value of a field: the first fills it, an equal one leaves it, a
// different one empties it and marks it mixed for good.
void MergeInfoField(PresetInfoRecord& record, uint32_t field, const std::string& text);

// Clears what the database fills (the mixed marks of the fields too) and fills the record from
// the rows of those keys: with one, that preset's values; with several, the values they share.
void LoadPresetInfo(PresetInfoRecord& record, const std::vector<int32_t>& keys, Database& database);

class PresetInfoSource
{
public:
    PresetInfoSource(PresetBrowserController& controller, IPresetManager* manager);

    // The presets of those result rows (rows outside the list are left out); nothing changes
    // without rows or without a result list.
    void LoadSelection(const std::vector<int32_t>& rows);
    // Copies the record in and adds the key of the preset it names (by its file, else by bank,
    // instrument, name, factory bank and hidden mark) when one is found. Always true.
    bool SetInfo(const PresetInfoRecord& record);
    // Adds to out, by type in name order, the characteristics of the described presets; with an
    // index of the key list, of that preset only.
    void GetCommonCharacteristics(CharacteristicNames& out, int index) const;
    // One preset takes edited as its characteristics. Of several, each gains the names chosen with
    // their kept mark and loses those chosen without it; types not chosen stay as each had them.
    // Names the database lacks are added first. Always true.
    bool SaveCharacteristics(const CharacteristicNames& edited, const CharacteristicChoices& choices);

    PresetInfoRecord& GetInfo() { return mInfo; }
    const PresetInfoRecord& GetInfo() const { return mInfo; }

private:
    PresetBrowserController* mController;
    IPresetManager* mManager;
    PresetInfoRecord mInfo;
};

} // namespace Corvane::JuceCorvaneLib
