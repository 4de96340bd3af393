/*
 * Turns the browser's filter state into SQL, runs it and keeps the rows read. FilterPresetList
 * guards against re-entry, RunPresetQuery asks BuildListStatements for a list statement and an
 * instruments statement, and BuildFilterConditions supplies the conditions both share. Row readers
 * then turn text columns into PresetRow, PresetDataId or InstrumentTriple values by position, so
 * their column numbers must match the selects. The last two lists are held with a stamp of their
 * statement and database, which lets an unchanged query skip the database. ConfigureControllers
 * has to run first, with the database open, because the conditions come from the filter
 * controllers.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

#include <chrono>
#include <cstdlib>
#include <iterator>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kDatabaseCategory = "database";
// A row with this instrument key matches only if its mode is 1 as well; GetInstrumentCondition
// therefore keeps it apart from the plain keys.
constexpr int64_t kMultiInstrumentKey = 26;

std::string Text(char** values, int column)
{
    return values[column] != nullptr ? values[column] : "";
}

// NULL and text that does not start with a number both give 0, so a caller that must tell NULL
// from 0 has to test the column itself.
int Integer(char** values, int column)
{
    return values[column] != nullptr ? std::atoi(values[column]) : 0;
}

bool IsOne(char** values, int column)
{
    return values[column] != nullptr && std::string(values[column]) == "1";
}

uint32_t Unsigned(char** values, int column)
{
    return values[column] != nullptr ? static_cast<uint32_t>(std::strtoul(values[column], nullptr, 10)) : 0;
}

// Accepts more than three columns because the statement appends the search column when there is a
// search text. The set folds repeated triples into one.
int ReadInstrumentTriple(void* out, int count, char** values, char**)
{
    if (count >= 3)
        static_cast<std::set<InstrumentTriple>*>(out)->emplace(Unsigned(values, 0), Unsigned(values, 1), Unsigned(values, 2));
    return 0;
}

// Clears the busy flag however the query ends, so an exception never leaves later calls ignored.
class BusyScope
{
public:
    // Sets the flag without looking at its former value, so scopes must not nest: the inner one
    // would clear the flag while the outer still runs. FilterPresetList tests the flag first.
    explicit BusyScope(bool& busy) : mBusy(busy) { mBusy = true; }
    ~BusyScope() { mBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& mBusy;
};

// Library page, liked first and featured order replaced for one store listing and put back.
class StoreModeScope
{
public:
    // With storeMode false neither the constructor nor the destructor touches the state.
    StoreModeScope(PresetFilterState& state, bool storeMode) : mState(state), mActive(storeMode)
    {
        if (!mActive)
            return;
        mLibrary = state.libraryFilter;
        mLikedFirst = state.likedFirst;
        mFeatured = state.featuredOrder;
        state.libraryFilter = Library::All;
        state.likedFirst = false;
        state.featuredOrder = false;
    }
    // Puts back the saved values on an exception too, and overwrites anything written to these
    // three fields while the scope was alive.
    ~StoreModeScope()
    {
        if (!mActive)
            return;
        mState.libraryFilter = mLibrary;
        mState.likedFirst = mLikedFirst;
        mState.featuredOrder = mFeatured;
    }
    StoreModeScope(const StoreModeScope&) = delete;
    StoreModeScope& operator=(const StoreModeScope&) = delete;

private:
    PresetFilterState& mState;
    bool mActive;
    LibraryFilter mLibrary = Library::All;
    bool mLikedFirst = false;
    bool mFeatured = false;
};
} // namespace

// The enum value is the index into the table, so the entries must stay in the order of
// FiltersCategories: Packs is 4 and gives {"Packs", "pack"}. A negative value becomes a huge index
// and, like one past the end, gives two empty strings.
SearchFilters::CategoryTable SearchFilters::GetCategoryTable(FiltersCategories category)
{
    static const CategoryTable kTables[] = {
        {"Variations", ""},      {"Types_V2", "type_v2"},        {"Subtypes_V2", "subtype_v2"},
        {"Characteristics", "characteristic_key"}, {"Packs", "pack"}, {"Purchasable_Packs", ""},
        {"Purchasable_Packs_Presets", ""},          {"Sound_Designers", "sound_designer"}, {"Artists", "artist"},
    };
    const auto index = static_cast<size_t>(category);
    return index < std::size(kTables) ? kTables[index] : CategoryTable{"", ""};
}

PresetFilters::PresetFilters(IPresetFilterHost& host) : mHost(host)
{
    // Room for the usual growth, not a limit: a longer result still goes in, at the cost of a
    // reallocation.
    mPresetList.reserve(kResultCapacity);
    std::random_device device("/dev/urandom");
    // Random orders differ from run to run unless SeedRandom replaces this seed.
    mRandom.seed(device());
}

void PresetFilters::ConfigureControllers()
{
    struct Setting
    {
        SmartFilledController* controller;
        SmartFilledInfo info;
    };
    // The lines below change entries by position (0 and 1 packs, 4 characteristics, 7 designers),
    // so inserting or moving an entry means changing those indexes too.
    Setting settings[] = {
        {&mPacks, {"Packs", "pack", "Banks", "p"}},
        {&mSoundBanks, {"Packs", "pack", "Banks", "p"}},
        {&mTypes, {"Types_V2", "type_v2", "Types", "t"}},
        {&mSubtypes, {"Subtypes_V2", "subtype_v2", "Subtypes", "st"}},
        {&mCharacteristics, {"Characteristics", "", "Styles", "c"}},
        {&mVariations, {"Variations", "instrument_variation_key_id", "Instruments", "v"}},
        {&mArtists, {"Artists", "artist", "Artists", "a"}},
        {&mDesigners, {"Sound_Designers", "sound_designer", "Sound Designers", "sd"}},
    };
    settings[0].info.sorted = false;
    settings[1].info.sorted = false;
    settings[4].info.alwaysMultiple = true;
    settings[7].info.sorted = false;
    mSubtypes.mShowEmptyNames = false;
    mVariations.mUseDisplayName = true;
    // The instruments filter serves only a product that comes in variations.
    mVariations.mEnabled = GetInstrumentVariationTable().count(mState.instrumentId) != 0;
    // Hands over each finished info, so the changes to sorted and alwaysMultiple have to be made
    // before this loop.
    for (Setting& setting : settings)
        setting.controller->SetDescriptionInfo(setting.info, &mHost);
}

// Sorts the integer keys into plain ones and the multi key, then writes a simple comparison for
// one key or WITH tables for several. Keys 3, 7 and 26, none replaced, give the tables insts_any
// (3),(7) and insts_multi (26), and two IN tests joined by OR.
InstrumentQueryParts GetInstrumentCondition(const std::vector<std::string>& keys, bool useReplacementMap)
{
    const auto& replacements = GetInstrumentReplacementMap();
    std::vector<int64_t> plain;
    std::vector<int64_t> multi;
    size_t listed = 0;
    for (const std::string& key : keys)
    {
        const SqlValue value = KeyValue(key);
        if (!std::holds_alternative<int64_t>(value))
            continue;
        const int64_t k = std::get<int64_t>(value);
        // Counted before replaced keys are dropped, so two listed keys of which one is dropped
        // still take the IN form below, with a single value.
        ++listed;
        // A negative key is not looked up, since it would change its value in the cast to
        // InstrumentId.
        if (useReplacementMap && k >= 0 && replacements.count(static_cast<InstrumentId>(k)) != 0)
            continue;
        (k == kMultiInstrumentKey ? multi : plain).push_back(k);
    }
    InstrumentQueryParts parts{std::string(), "(0=0)"};
    // Key 5 gives "(pi.instrument_key=5)" and 26 gives "(pi.mode=1 AND pi.instrument_key=26)". If
    // the one key was dropped as replaced, the condition stays "(0=0)", which restricts nothing.
    if (listed == 1)
    {
        if (!multi.empty())
            parts.condition = "(pi.mode=1 AND pi.instrument_key=" + std::to_string(multi.front()) + ")";
        else if (!plain.empty())
            parts.condition = "(pi.instrument_key=" + std::to_string(plain.front()) + ")";
        return parts;
    }
    if (plain.empty() && multi.empty())
        return parts;
    // Yields the inside of a VALUES list without its outer parentheses, which the callers add: 3
    // and 7 become "3),(7", then "(3),(7)".
    auto join = [](const std::vector<int64_t>& list) {
        std::string text;
        for (const int64_t k : list)
            text += (text.empty() ? "" : "),(") + std::to_string(k);
        return text;
    };
    parts.condition = "((";
    if (!plain.empty())
    {
        parts.prefix = "WITH insts_any AS (VALUES (" + join(plain) + ")) ";
        parts.condition += " (pi.instrument_key IN insts_any) ";
    }
    if (!multi.empty())
    {
        parts.prefix += parts.prefix.empty() ? "WITH " : ", ";
        parts.prefix += "insts_multi AS (VALUES (" + join(multi) + ")) ";
        // The condition starts as the two characters "((", so a greater length means the plain
        // test was written and an OR must separate the two.
        if (parts.condition.size() > 2)
            parts.condition += "OR";
        parts.condition += " (pi.mode=1 AND pi.instrument_key IN insts_multi) ";
    }
    parts.condition += "))";
    return parts;
}

std::string MakeSqlLikePattern(const std::string& text)
{
    return MakeSearchPattern(text);
}

// The text and its bound values travel together in one SqlText, so the "?" marks and their values
// stay matched when the column is put into a larger statement.
SqlText BuildSearchFoundColumn(const std::string& searchText)
{
    SqlText column;
    column.sql = BuildSearchClause(searchText, column.params);
    return column;
}

SqlText BuildPresetListSelect(const std::string& searchText)
{
    return SqlText(PresetListSelect) + BuildSearchFoundColumn(searchText) + SqlText(PresetListFrom);
}

// Only the base, library and variation conditions, and what the host appends, go into where. The
// category conditions are left in conditions, for the caller to choose from. Panel update mode
// builds no category conditions and ignores the library page.
void PresetFilters::BuildFilterConditions(const std::string& searchText, SqlText& where, FilterConditions& conditions,
                                          bool panelUpdateMode)
{
    conditions.search.clear();
    // Only types is emptied here; the other category conditions keep whatever the caller's object
    // already held.
    if (panelUpdateMode)
        conditions.types.clear();
    else
    {
        // Characteristics are joined with AND, the other categories with OR. Each controller also
        // gets extraJoins, to add the joins its own condition depends on.
        mCharacteristics.BuildSelectionCondition(" AND ", conditions.characteristics, conditions.extraJoins);
        mPacks.BuildSelectionCondition(" OR ", conditions.packs, conditions.extraJoins);
        mTypes.BuildSelectionCondition(" OR ", conditions.types, conditions.extraJoins);
        mVariations.BuildSelectionCondition(" OR ", conditions.variations, conditions.extraJoins);
        mArtists.BuildSelectionCondition(" OR ", conditions.artists, conditions.extraJoins);
        mDesigners.BuildSelectionCondition(" OR ", conditions.designers, conditions.extraJoins);
    }
    const InstrumentQueryParts instruments = GetInstrumentCondition(mState.instrumentKeys, true);
    conditions.queryPrefix = instruments.prefix;
    conditions.instrument = instruments.condition;
    conditions.extraJoins += kJoinAllowed;
    // Names the result column that BuildSearchFoundColumn adds, so a statement using this
    // condition must have that column in its select.
    if (!searchText.empty())
        conditions.search = " search_found ";

    AppendSqlCondition(where, mHost.GetBaseCondition());
    if (!panelUpdateMode)
    {
        switch (mState.libraryFilter)
        {
        case Library::Liked:
            AppendSqlCondition(where, " (pi.favorite = 1) ");
            break;
        case Library::Tag:
            AppendSqlCondition(where, SqlText(" (tags.name = ?) ", {mHost.GetCurrentTagName()}));
            break;
        case Library::User:
            AppendSqlCondition(where, " (p.factory = 0) ");
            break;
        default:
            break;
        }
    }
    // A separate flag decides, not the key's value, so variation key 0 can be filtered for as
    // well.
    if (mState.hasVariation)
        AppendSqlCondition(where, "pi.instrument_variation_key_id = " + std::to_string(mState.variationKey));
    // The Tag condition above names tags.name, so this join must be added under exactly the same
    // test, or the statement would not compile.
    if (!panelUpdateMode && mState.libraryFilter == Library::Tag)
        conditions.extraJoins += kJoinTags;
    mHost.AppendQueryCondition(where, conditions.instrument, conditions.variations);
}

// With runQuery false the rows stay as they are and only the view is refreshed. A call made while
// another is running returns without doing either.
void PresetFilters::FilterPresetList(bool runQuery, bool reselect)
{
    if (mQueryBusy)
        return;
    BusyScope busy(mQueryBusy);
    // Has to be read before the query replaces the rows that the selection refers to.
    const bool hadMultipleSelection = mHost.HasMultipleSelectedRows();
    {
        // The inner block ends before the view is refreshed, so the host sees the user's own
        // library page and order again by then.
        StoreModeScope storeMode(mState, mHost.IsStoreMode());
        if (runQuery)
            RunPresetQuery();
    }
    if (mHost.HasBrowserView())
        mHost.RefreshResultList(reselect, hadMultipleSelection);
}

PresetListStatements PresetFilters::BuildListStatements()
{
    SqlText firstWhere;
    FilterConditions conditions;
    BuildFilterConditions(mState.searchText, firstWhere, conditions, false);

    PresetListStatements statements;
    SqlText& where = statements.where;
    where = firstWhere;
    for (const SqlText* condition : {&conditions.packs, &conditions.types, &conditions.characteristics, &conditions.instrument,
                                     &conditions.variations, &conditions.artists, &conditions.designers, &conditions.search})
        AppendSqlCondition(where, *condition);
    // A preset that matches several characteristics comes back once for each, and grouping folds
    // these rows. With three selected, a preset with only two matching rows is dropped. The text
    // belongs to where, so it must come after the last condition and before ORDER BY.
    if (mCharacteristics.mBound && mCharacteristics.GetSelectedCount() != 0)
        where += " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = " + std::to_string(mCharacteristics.GetSelectedCount()) + " ";

    const std::string order = BuildOrderByClause(mState.likedFirst, mState.featuredOrder, mState.primarySort,
                                                 mState.primaryDescending, mState.secondarySort, mState.secondaryDescending,
                                                 !mState.searchText.empty());
    const std::string instrumentId = std::to_string(mState.instrumentId);
    SqlText& query = statements.list;
    // The parts are joined in the order SQL requires. Values of "?" marks are bound by position,
    // so the search column's values come before those of the joins and the WHERE clause.
    query = SqlText(conditions.queryPrefix) + BuildPresetListSelect(mState.searchText);
    query += kPresetJoins + instrumentId;
    query += conditions.extraJoins;
    query += where;
    query += order;

    // Starts again from the conditions before the categories were added. The loop leaves out the
    // instrument, artist and designer conditions, and there is no GROUP BY; repeated triples
    // vanish in the set that receives them.
    SqlText availableWhere = firstWhere;
    for (const SqlText* condition :
         {&conditions.packs, &conditions.types, &conditions.characteristics, &conditions.variations, &conditions.search})
        AppendSqlCondition(availableWhere, *condition);
    SqlText& triples = statements.instruments;
    triples = SqlText(conditions.queryPrefix + kSelectInstrumentTriples) + BuildSearchFoundColumn(mState.searchText);
    triples += kFromPresets + kPresetJoins + instrumentId;
    triples += conditions.extraJoins;
    triples += availableWhere;
    return statements;
}

void PresetFilters::RunPresetQuery()
{
    const auto start = std::chrono::steady_clock::now();
    const PresetListStatements statements = BuildListStatements();
    const SqlText& query = statements.list;
    CLOG_DEBUG(kDatabaseCategory, "[Filter Query] ", query.sql);

    // An index into the former list means nothing once the rows change.
    mPendingIndex = -1;
    // Over an unchanged database the same statement reads the same rows (a random order is
    // drawn anew each time).
    const Database::ChangeStamp stamp = StatementStamp::Take(mHost.GetDatabase());
    // A random order skips KeepListOf altogether, so it also leaves the earlier list where it is.
    const bool kept = !mState.randomOrder && KeepListOf(query, stamp);
    if (!kept)
    {
        // After a failed KeepListOf the two lists have changed places, so this clears the older
        // one, and the list shown last survives in mEarlierList.
        mPresetList.clear();
        mNotAllowedPaths.clear();
        PresetListSink sink{mPresetList, mNotAllowedPaths};
        // Zero means success. After a failure the rows read so far stay, but the stamp is
        // forgotten, so the next query reads them again.
        if (Execute(mHost.GetDatabase(), query, &ReadPresetListRow, &sink) == 0)
            mListStamp.Remember(query, stamp, mPresetList.size());
        else
            mListStamp.Forget();
    }

    if (!kept && mState.randomOrder && mPresetList.size() >= 2)
    {
        const size_t count = mPresetList.size();
        // Fisher-Yates shuffle: each place takes a row drawn from itself and those after it. With
        // three rows, place 0 draws from three and place 1 from two; the last row has no choice
        // left.
        for (size_t i = 0; i + 1 < count; ++i)
        {
            std::uniform_int_distribution<size_t> draw(0, count - 1 - i);
            const size_t k = draw(mRandom);
            if (k != 0)
                std::swap(mPresetList[i], mPresetList[i + k]);
        }
    }

    mLastCondition = statements.where;
    mHost.UpdateSmartFilledMatchingNames();

    // The row reader only inserts, so without this the triples of the previous query would remain.
    mAvailableInstruments.clear();
    mKeptInstruments.Execute(mHost.GetDatabase(), statements.instruments, &ReadInstrumentTriple, &mAvailableInstruments);
    mHost.ReservedHook2(mAvailableInstruments);

    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    CLOG_INFO("timing", "Time to filterPresetList : ", elapsed.count(), " ms");
}

void PresetFilters::KeepList(const SqlText& list, const Database::ChangeStamp& stamp, std::vector<PresetRow> rows,
                             std::vector<std::string> notAllowedPaths)
{
    // Without a read stamp the rows could not be matched to a database state, so they are dropped
    // and both lists stay unchanged.
    if (!stamp.IsRead())
        return;
    // Stamp, rows and refused paths describe one list and must move together. The former earlier
    // list ends up in the members and is overwritten next.
    std::swap(mListStamp, mEarlierList.stamp);
    std::swap(mPresetList, mEarlierList.rows);
    std::swap(mNotAllowedPaths, mEarlierList.notAllowedPaths);
    mPresetList = std::move(rows);
    mNotAllowedPaths = std::move(notAllowedPaths);
    // Comes after the move because the size remembered must be that of the new rows.
    mListStamp.Remember(list, stamp, mPresetList.size());
}

// Going from statement A to B and back to A runs only two list queries: the second A finds its
// rows in mEarlierList and swaps them in. On false the swap stands, and the caller must refill
// mPresetList.
bool PresetFilters::KeepListOf(const SqlText& query, const Database::ChangeStamp& stamp)
{
    if (mListStamp.Holds(query, stamp, mPresetList.size()))
        return true;
    // The last list becomes the earlier one, whichever is read now.
    std::swap(mListStamp, mEarlierList.stamp);
    std::swap(mPresetList, mEarlierList.rows);
    std::swap(mNotAllowedPaths, mEarlierList.notAllowedPaths);
    return mListStamp.Holds(query, stamp, mPresetList.size());
}

void PresetFilters::ForgetListQuery()
{
    mListStamp.Forget();
    // The earlier list has to go too, or a later query could swap it back in and skip the
    // database.
    mEarlierList = EarlierList();
}

// Counts selections and the search text only; the library page and the instrument keys do not make
// a filter active here.
bool PresetFilters::HasActiveFiltersBesideTypes() const
{
    const size_t selected = mSubtypes.mSelection.size() + mPacks.mSelection.size() + mCharacteristics.mSelection.size() +
                            mVariations.mSelection.size() + mDesigners.mSelection.size() + mArtists.mSelection.size();
    return selected != 0 || !mState.searchText.empty();
}

bool PresetFilters::HasActiveFilters() const
{
    // A single selected type does not count as an active filter, two or more do.
    return mTypes.mSelection.size() >= 2 || HasActiveFiltersBesideTypes();
}

int ReadPresetListRow(void* sink, int count, char** values, char**)
{
    // Rows of an unexpected width are skipped without an error, so a change to the select's
    // columns must be matched here or the list comes out empty.
    if (sink == nullptr || count < 26 || count > 29)
        return 0;
    auto* owner = static_cast<PresetListSink*>(sink);
    PresetRow& row = owner->rows.emplace_back();
    PresetDataId& id = row.id;
    id.mName = Text(values, 1);
    id.mType = Text(values, 2);
    id.mBank = Text(values, 3);
    row.keyId = Integer(values, 4);
    row.filePath = Text(values, 5);
    id.mSoundDesigner = Text(values, 6);
    id.mSubtype = Text(values, 8);
    id.mInstrument = Integer(values, 11);
    id.mIsFavorite = IsOne(values, 12);
    id.mIsFactory = IsOne(values, 13);
    id.mMode = Integer(values, 14);
    // Tests only for NULL: any value in this column, even "0", makes the preset featured.
    row.isFeatured = values[15] != nullptr;
    // NULL counts as allowed; otherwise only "1" does.
    row.isAllowed = values[16] == nullptr || std::string(values[16]) == "1";
    id.mVariationIndex = Integer(values, 17);
    id.mInstrumentPart1 = Integer(values, 18);
    id.mInstrumentPart2 = Integer(values, 19);
    id.mPart1VariationIndex = Integer(values, 20);
    id.mPart2VariationIndex = Integer(values, 21);
    id.mInstrumentVersion = Text(values, 22);
    id.mInstVersionPart1 = Text(values, 23);
    id.mInstVersionPart2 = Text(values, 24);
    row.isOrviskFactory = IsOne(values, 25);
    // A shipped preset's row holds its place: the running bundle's file is the one loaded.
    if (id.mIsFactory)
        row.filePath = FindShippedPresetFile(row.filePath);
    id.mArtist = count > 26 ? Text(values, 26) : std::string();
    // Runs after a factory row's path has been replaced, so the path noted here is the same as the
    // one in the row.
    if (!row.isAllowed)
        owner->notAllowedPaths.push_back(row.filePath);
    return 0;
}

// The columns are numbered differently from those of ReadPresetListRow: 2 is the instrument here
// and the type there. It checks no count, so the caller must make sure of 18 columns.
void FillPresetIdFromRow(PresetDataId& id, char** values)
{
    id.mName = Text(values, 1);
    id.mInstrument = Integer(values, 2);
    id.mInstrumentVersion = Text(values, 3);
    id.mSoundDesigner = Text(values, 4);
    id.mType = Text(values, 5);
    id.mBank = Text(values, 6);
    id.mIsFavorite = IsOne(values, 7);
    id.mIsFactory = IsOne(values, 8);
    id.mComment = Text(values, 9);
    id.mMode = Integer(values, 10);
    // Read with strtoull because Integer would not hold a number beyond the range of int.
    id.mStoredNumber = values[11] != nullptr ? std::strtoull(values[11], nullptr, 10) : 0;
    id.mVariationIndex = Integer(values, 12);
    id.mPlaylistPreset = Integer(values, 13);
    id.mSubtype = Text(values, 14);
    id.mArtist = Text(values, 15);
    id.mInstrumentPart1 = Integer(values, 16);
    id.mInstrumentPart2 = Integer(values, 17);
}

int ReadPresetIdRow(void* list, int count, char** values, char**)
{
    if (list == nullptr || count < 18)
        return 0;
    FillPresetIdFromRow(static_cast<std::vector<PresetDataId>*>(list)->emplace_back(), values);
    return 0;
}

int FindPresetIndex(const std::vector<PresetRow>& list, const PresetDataId& id, int rememberedIndex)
{
    auto matches = [&](const PresetRow& row) { return row.id.mName == id.mName && row.id.mBank == id.mBank; };
    // Checking the remembered place first keeps duplicates apart: if rows 2 and 5 share name and
    // pack and 5 is remembered, the result is 5, not 2. A negative or outdated index falls through
    // to the search.
    if (rememberedIndex >= 0 && static_cast<size_t>(rememberedIndex) < list.size() &&
        matches(list[static_cast<size_t>(rememberedIndex)]))
        return rememberedIndex;
    for (size_t i = 0; i < list.size(); ++i)
        if (matches(list[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace Corvane::JuceCorvaneLib
