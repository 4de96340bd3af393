#pragma once

// The preset browser's filter state and the queries built from it: the filtered preset list
// (search text, library page, the eight filter categories, instrument variation, sort order),
// the smaller list queries of menus, dialogs and the remote console, and the search
// suggestions. The preset-browser controller owns one PresetFilters, implements its host
// interface and forwards its filterPresetList here.
//
// Message thread only (the list queries: the calling thread, on that thread's connection). Every
// value from outside (search text, names, tag, prefixes) reaches SQL as a bound value; keys and
// ids are written as integers.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/FilterCharacteristicsController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterDesignersController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterVariationsController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"
#include "jucecorvanelib/src/PresetBrowser/PacksController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

using LibraryFilter = int32_t;
namespace Library
{
constexpr LibraryFilter All = 0;
constexpr LibraryFilter Liked = 1;
constexpr LibraryFilter Tag = 2;
constexpr LibraryFilter User = 3;
} // namespace Library

// Codes 1 name, 2 type then subtype, 3 sound designer, 4 instrument, 5 pack, 6 featured order.
using SortColumn = PresetSortKey;

namespace SearchFilters
{
enum FiltersCategories : int64_t
{
    Variations = 0,
    Types = 1,
    Subtypes = 2,
    Characteristics = 3,
    Packs = 4,
    PurchasablePacks = 5,
    PurchasablePacksPresets = 6,
    SoundDesigners = 7,
    Artists = 8,
};
struct CategoryTable
{
    const char* table;
    const char* column;   // empty: not used for suggestions
};
CategoryTable GetCategoryTable(FiltersCategories category);
} // namespace SearchFilters

// One row of the preset list.
struct PresetRow
{
    PresetDataId id;
    int32_t keyId = 0;
    std::string filePath;
    bool isAllowed = true;         // false: no loadable file
    bool isFeatured = false;
    bool isOrviskFactory = false;

    bool operator==(const PresetRow& other) const { return filePath == other.filePath; }
};
using PresetListEntry = PresetRow;

struct InstrumentQueryParts
{
    std::string prefix;      // a WITH clause or empty
    std::string condition;   // never empty
};

struct PresetFilterState
{
    std::string searchText;
    LibraryFilter libraryFilter = Library::All;
    bool likedFirst = false;
    bool featuredOrder = false;
    SortColumn primarySort = SortKey::Name;
    bool primaryDescending = false;
    SortColumn secondarySort = SortKey::SoundDesigner;
    bool secondaryDescending = false;
    std::vector<std::string> instrumentKeys;   // decimal instrument ids of the browser
    int32_t variationKey = 0;
    bool hasVariation = false;
    bool randomOrder = false;
    InstrumentId instrumentId = kOwnInstrumentId;
    bool category9 = false;                    // the product is an effect
};

// Outputs of BuildFilterConditions.
struct FilterConditions
{
    SqlText packs, types, characteristics, instrument, variations, artists, designers, search;
    SqlText extraJoins;
    std::string queryPrefix;
};

// Where ReadPresetListRow puts the rows it reads (the filters' own list, or a refill's).
struct PresetListSink
{
    std::vector<PresetRow>& rows;
    std::vector<std::string>& notAllowedPaths;   // the file paths of the rows without a loadable file
};

// The statements of one preset query, built from the filter state as it is: the list, the
// instruments its filters leave available, and the list's WHERE clause (and GROUP BY).
struct PresetListStatements
{
    SqlText list, instruments, where;
};

struct PresetFileMatch
{
    std::string filePath;
    int32_t instrumentKey = 0;
};

using CharacteristicsByType = std::map<std::string, std::vector<std::string>>;

class PresetFilters
{
public:
    static constexpr size_t kResultCapacity = 10000;

    explicit PresetFilters(IPresetFilterHost& host);
    PresetFilters(const PresetFilters&) = delete;
    PresetFilters& operator=(const PresetFilters&) = delete;

    // Gives every controller its category settings and loads their descriptions; the host's
    // database must be open.
    void ConfigureControllers();

    // Filtered preset list (the controller's filterPresetList).
    void FilterPresetList(bool runQuery, bool reselect);
    void BuildFilterConditions(const std::string& searchText, SqlText& where, FilterConditions& conditions,
                               bool panelUpdateMode);
    bool HasActiveFilters() const;
    bool HasActiveFiltersBesideTypes() const;

    // List queries of menus, dialogs and the remote console (the calling thread's connection).
    std::vector<std::string> GetBankNames(int32_t factorySelector);
    bool BankExists(const std::string& bank);
    std::vector<std::string> GetInstrumentBankNames(int32_t factorySelector, int32_t mode, InstrumentId instrument);
    std::vector<std::string> GetPresetTypes(int32_t mode, const std::string& bank, int32_t factorySelector, InstrumentId instrument);
    CharacteristicsByType GetCharacteristicsByType();
    void GetAllCharacteristicNames(std::vector<std::string>& names);
    std::vector<PresetDataId> GetPresets(int32_t mode, InstrumentId instrument);
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int32_t mode, const std::string& bank, int32_t factorySelector,
                                                        const std::string& type, InstrumentId instrument,
                                                        const std::string& subtype,
                                                        const std::vector<std::string>& characteristics,
                                                        bool useInstrumentKeys);
    // Query of a search-dialog category; empty for a table and column that are not a category's.
    SqlText GetCategorySuggestions(const std::string& pattern, const std::string& table, const std::string& column);
    void FindPresetFiles(std::vector<PresetFileMatch>& matches, const std::string& name, const std::string& bank,
                         int32_t instrumentKey);
    void SuggestPresetNames(std::vector<std::string>& names, const std::string& prefix, const std::string& bank,
                            int32_t instrumentKey);
    void SuggestBankNames(std::vector<std::string>& names, const std::string& prefix, const std::string& presetName,
                          int32_t instrumentKey);
    void SuggestInstrumentNames(std::vector<std::string>& names, const std::string& prefix, const std::string& presetName,
                                const std::string& bank);

    void SeedRandom(uint32_t seed) { mRandom.seed(seed); }

    PresetFilterState mState;
    PacksController mPacks;
    PacksController mSoundBanks;
    FilterTypesController mTypes;
    FilterSubtypesController mSubtypes;
    FilterCharacteristicsController mCharacteristics;
    FilterVariationsController mVariations;
    SmartFilledController mArtists;
    FilterDesignersController mDesigners;

    // Result of the last preset query.
    std::vector<PresetRow> mPresetList;
    std::vector<std::string> mNotAllowedPaths;
    int32_t mPendingIndex = -1;
    SqlText mLastCondition;   // WHERE clause (and GROUP BY) of the last preset query
    std::set<InstrumentTriple> mAvailableInstruments;
    // After mPresetList was changed other than by its query: the next query runs whatever the
    // database.
    void ForgetListQuery();
    // The statements the next preset query runs.
    PresetListStatements BuildListStatements();
    // The list read last is that statement's over a database of this stamp.
    bool HoldsListOf(const SqlText& list, const Database::ChangeStamp& stamp) const
    {
        return mListStamp.Holds(list, stamp, mPresetList.size());
    }
    // The rows another connection read for the statement over a database of this stamp (the
    // message thread's, still its stamp now) become the list (the one before becomes the earlier
    // list), and the next query of that statement keeps them.
    void KeepList(const SqlText& list, const Database::ChangeStamp& stamp, std::vector<PresetRow> rows,
                  std::vector<std::string> notAllowedPaths);
    KeptRows& GetKeptInstruments() { return mKeptInstruments; }
    // The search suggestions' rows (the search dialog's statements).
    KeptRows& GetKeptSuggestions() { return mKeptSuggestions; }

private:
    // Whether the list of the last query, or of the one before it (a filter turned off again, a
    // search cleared), holds for this statement now; that one is then mPresetList.
    bool KeepListOf(const SqlText& query, const Database::ChangeStamp& stamp);
    StatementStamp mListStamp;   // the statement and database of mPresetList
    struct EarlierList
    {
        StatementStamp stamp;
        std::vector<PresetRow> rows;
        std::vector<std::string> notAllowedPaths;
    } mEarlierList;
    KeptRows mKeptInstruments;
    KeptRows mKeptSuggestions;
    bool KnownInstrumentKey(int32_t key) const;
    std::string InstrumentKeyList(const char* separator) const;
    SqlText KeyPart(int32_t instrumentKey) const;
    void RunPresetQuery();

    IPresetFilterHost& mHost;
    bool mQueryBusy = false;
    std::mt19937 mRandom;
};

// Instrument restriction for a list of decimal instrument keys (non-decimal keys are left out).
InstrumentQueryParts GetInstrumentCondition(const std::vector<std::string>& keys, bool useReplacementMap);
// LIKE pattern of a search text, bound as a value with ESCAPE '\': lower-cased, "%", "_" and "\"
// matching only themselves.
std::string MakeSqlLikePattern(const std::string& text);
// Search column of the preset select; empty for an empty search text.
SqlText BuildSearchFoundColumn(const std::string& searchText);
// Head of the preset list query up to its FROM: PresetListSelect, the search column (its values
// bound), PresetListFrom. The caller appends joins, conditions and the ORDER BY clause.
SqlText BuildPresetListSelect(const std::string& searchText);

// Row readers: preset list rows (26 to 29 columns; user data PresetListSink) and preset
// identities (the 18 columns of kSelectPresetInfo; user data std::vector<PresetDataId>).
int ReadPresetListRow(void* filters, int count, char** values, char** names);
int ReadPresetIdRow(void* list, int count, char** values, char** names);
void FillPresetIdFromRow(PresetDataId& id, char** values);

// Position of the preset (same name and pack) in the list: the remembered index when it still
// matches, else the first match; -1 when none.
int FindPresetIndex(const std::vector<PresetRow>& list, const PresetDataId& id, int rememberedIndex);

} // namespace Corvane::JuceCorvaneLib
