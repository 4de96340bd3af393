/*
 * Holds the SQL that creates a new preset database: one list of table statements and one of index
 * statements, both handed out by const reference for a caller to execute in list order. The tables
 * have to come first, since an index can only be made on a table that exists. The Preset_Id text
 * is put together separately because some defaults come from the header's constants:
 * kDefaultVariationKey gives DEFAULT 1 for the three variation columns, and kDefaultFeaturedIndex
 * gives DEFAULT 10000 for featured_idx. Changing either constant therefore changes the stored
 * schema text too.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The engine keeps each CREATE text in its schema table, so every character here is part of the
// file format (backticks, doubled spaces, tabs, trailing spaces).
const std::string kCreatePresetId = std::string("CREATE TABLE IF NOT EXISTS `Preset_Id` ( `key_id` INTEGER, `name`\tTEXT NOT NULL, `type`\tINTEGER NOT NULL DEFAULT 0, `type_v2`\tINTEGER NOT NULL DEFAULT 0, `subtype_v2` INTEGER NOT NULL DEFAULT 0, `instrument_key` INTEGER NOT NULL, `sound_designer` INTEGER NOT NULL, `rating` REAL NOT NULL DEFAULT 0.0, `pack`\tINTEGER NOT NULL, `comment` TEXT NOT NULL DEFAULT '', `file_path` TEXT UNIQUE NOT NULL, `time_last_save` TEXT NOT NULL, `time_last_open` TEXT NOT NULL DEFAULT 0, `favorite`\tINTEGER DEFAULT 0, `instrument_variation_key_id`\tINTEGER DEFAULT ")
    + std::to_string(kDefaultVariationKey) + ", `featured_idx` INTEGER DEFAULT "
    + std::to_string(kDefaultFeaturedIndex) + ", `mode`\tINTEGER DEFAULT 0, `instrument_key_part1` INTEGER DEFAULT 0, `instrument_key_part2` INTEGER DEFAULT 0, `instrument_variation_part1_key_id`\tINTEGER DEFAULT "
    + std::to_string(kDefaultVariationKey) + ", `instrument_variation_part2_key_id`\tINTEGER DEFAULT "
    + std::to_string(kDefaultVariationKey) + ", `instrument_version` TEXT NOT NULL DEFAULT '', `instrument_version_part1` TEXT NOT NULL DEFAULT '', `instrument_version_part2` TEXT NOT NULL DEFAULT '', `hide_in_browser` INTEGER DEFAULT 0, `instrument_renamed` INTEGER DEFAULT 0, `orvisk_factory` INTEGER DEFAULT 0, `sample_duration` INTEGER DEFAULT 0, `artist` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`instrument_key`) REFERENCES Instruments ( key_id ), FOREIGN KEY(`pack`) REFERENCES Packs (key_id), FOREIGN KEY(`type_v2`) REFERENCES Types_V2 (key_id), FOREIGN KEY(`subtype_v2`) REFERENCES Subtypes_V2 (key_id), FOREIGN KEY(`sound_designer`) REFERENCES Sound_Designers (key_id), FOREIGN KEY(`artist`) REFERENCES Artists (key_id)); ";
} // namespace

// Returns the tables in an order that puts a parent before the tables whose foreign keys name it:
// Types_V2 comes before Subtypes_V2, and both before Preset_Id. Keep to that when adding an entry.
// The one exception is Playlist_Presets, which refers to Playlist_Songs although the entry after
// it creates that table. SQLite accepts this because it looks up a foreign key's parent when rows
// are changed, not when the child table is created. Both tables must exist before rows go into
// Playlist_Presets with foreign keys enabled.
const std::vector<SchemaTable>& GetSchemaTables()
{
    // Each text needs a call that runs several statements: the Booleans entry creates its table
    // and then inserts 0 and 1. Some entries, such as Genres, Demo_Songs and Preset_Tags, have no
    // IF NOT EXISTS and fail when the table is already there, so the whole list cannot simply be
    // run twice on one database. The constraints matter to lookups as well. Packs is unique by
    // name and factory together, so one name may belong to two packs. Playlist_Presets has
    // preset_key as its primary key, so a Preset_Id row appears there at most once.
    static const std::vector<SchemaTable> tables = {
        {"Status", "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL, `value` TEXT NOT NULL, `timestamp` TEXT NOT NULL, PRIMARY KEY(name)); "},
        {"Booleans", "CREATE TABLE IF NOT EXISTS `Booleans` (`value` INTEGER NOT NULL, PRIMARY KEY(value)); INSERT OR IGNORE INTO Booleans VALUES (0),(1);"},
        {"Characteristics_Types", "CREATE TABLE IF NOT EXISTS `Characteristics_Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id));"},
        {"Characteristics", "CREATE TABLE IF NOT EXISTS `Characteristics` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, `type_key` INTEGER, FOREIGN KEY(`type_key`) REFERENCES Characteristics_Types(key_id), PRIMARY KEY(key_id));"},
        {"Instruments", "CREATE TABLE IF NOT EXISTS `Instruments` (`key_id` INTEGER, `name` TEXT NOT NULL, `display_name` TEXT NOT NULL DEFAULT '', `version` TEXT NOT NULL, `category_id` INTEGER, PRIMARY KEY(key_id));"},
        {"Types", "CREATE TABLE IF NOT EXISTS `Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
        {"Types_V2", "CREATE TABLE IF NOT EXISTS `Types_V2` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
        {"Subtypes_V2", "CREATE TABLE IF NOT EXISTS `Subtypes_V2` (`key_id` INTEGER NOT NULL, `name`  TEXT NOT NULL DEFAULT '', `type_key` INTEGER NOT NULL, PRIMARY KEY(key_id), FOREIGN KEY(`type_key`) REFERENCES Types_V2(key_id), CONSTRAINT uc_Subtypes UNIQUE (name, type_key)); "},
        {"Packs", "CREATE TABLE IF NOT EXISTS `Packs` ( `key_id` INTEGER, `name` TEXT NOT NULL, `factory` INTEGER DEFAULT 0, PRIMARY KEY(key_id),CONSTRAINT uc_Pack UNIQUE (name, factory));"},
        {"Sound_Designers", "CREATE TABLE IF NOT EXISTS `Sound_Designers` ( `key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
        {"Artists", "CREATE TABLE IF NOT EXISTS `Artists` ( `key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
        {"Preset_Id", kCreatePresetId},
        {"Preset_Characteristics", "CREATE TABLE IF NOT EXISTS `Preset_Characteristics` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER, `characteristic_key` INTEGER, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`characteristic_key`) REFERENCES Characteristics(key_id), CONSTRAINT uc_Preset_Char UNIQUE (preset_key,characteristic_key)); "},
        {"Variations", "CREATE TABLE IF NOT EXISTS `Variations` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `display_name` TEXT NOT NULL DEFAULT '', `variation_idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`instrument_id`) REFERENCES Instruments(key_id), CONSTRAINT uc_Variation UNIQUE (variation_idx,name,instrument_id)); "},
        {"Playlists", "CREATE TABLE IF NOT EXISTS `Playlists` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, `factory` INTEGER DEFAULT 0, `notes` TEXT NOT NULL DEFAULT '',  PRIMARY KEY(key_id));"},
        {"Preset_Playlists", "CREATE TABLE IF NOT EXISTS `Preset_Playlists` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER DEFAULT -1, `playlist_key` INTEGER, `idx` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`playlist_key`) REFERENCES Playlists(key_id) ); "},
        {"Preset_ProductIds", "CREATE TABLE IF NOT EXISTS `Preset_ProductIds` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Preset_ProductId UNIQUE (preset_key,product_id)); "},
        {"Purchasable_Packs", "CREATE TABLE `Purchasable_Packs` (`product_id`    INTEGER NOT NULL,`instrument_id` INTEGER DEFAULT 0,`name`  TEXT NOT NULL,`buy_url`  TEXT NOT NULL DEFAULT '',`baseline`  TEXT NOT NULL,`description`  TEXT NOT NULL,`issued_on` TEXT NOT NULL DEFAULT 'not-a-date-time',`price` TEXT,`is_free` INTEGER DEFAULT 0,`preset_count` INTEGER DEFAULT 0,`icons_folder` TEXT NOT NULL DEFAULT '',`parents` TEXT NOT NULL DEFAULT '',`title_color` TEXT NOT NULL DEFAULT '',`bg_color` TEXT NOT NULL DEFAULT '',`base_price` TEXT DEFAULT '',`is_currently_free` INTEGER DEFAULT 0,`offer_label` TEXT NOT NULL DEFAULT '',`discount` TEXT NOT NULL DEFAULT '',`owned` INTEGER NOT NULL DEFAULT 0,`in_cart` INTEGER NOT NULL DEFAULT 0,`is_new` INTEGER NOT NULL DEFAULT 1,`sound_designer` TEXT NOT NULL DEFAULT '',`hash` INTEGER NOT NULL DEFAULT 0,PRIMARY KEY(`product_id`,`instrument_id`), FOREIGN KEY(`instrument_id`) REFERENCES Instruments(key_id) ); "},
        {"Purchasable_Packs_Preview", "CREATE TABLE `Purchasable_Packs_Preview` (`key_id` INTEGER NOT NULL, `product_id`    INTEGER NOT NULL,`instrument_id` INTEGER DEFAULT 0,`name`  TEXT NOT NULL,PRIMARY KEY(`key_id`), FOREIGN KEY(`product_id`,`instrument_id`) REFERENCES Purchasable_Packs(product_id,instrument_id), CONSTRAINT uc_Pack_Preview UNIQUE (product_id,instrument_id,name)); "},
        {"Purchasable_Packs_Presets", "CREATE TABLE 'Purchasable_Packs_Presets' (`key_id` INTEGER NOT NULL, `product_id` INTEGER NOT NULL, `name` TEXT NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`product_id`) REFERENCES Purchasable_Packs(product_id), CONSTRAINT uc_Pack_Presets UNIQUE (product_id,name)); "},
        {"Genres", "CREATE TABLE `Genres` (`key_id` INTEGER NOT NULL, `name`  TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`)); "},
        {"SubGenres", "CREATE TABLE `SubGenres` (`key_id` INTEGER NOT NULL, `genre_id` INTEGER NOT NULL, `name`  TEXT UNIQUE NOT NULL, PRIMARY KEY(`key_id`), FOREIGN KEY(`genre_id`) REFERENCES Genres(key_id)); "},
        {"Purchasable_Packs_SubGenres", "CREATE TABLE 'Purchasable_Packs_SubGenres' (`product_id` INTEGER NOT NULL, `subgenre_id` INTEGER NOT NULL, PRIMARY KEY(`product_id`, `subgenre_id`), FOREIGN KEY(`product_id`) REFERENCES Purchasable_Packs(product_id), FOREIGN KEY(`subgenre_id`) REFERENCES SubGenres(key_id) ); "},
        {"Demo_Songs", "CREATE TABLE 'Demo_Songs' (`key_id` INTEGER NOT NULL, `title` TEXT NOT NULL, `file` TEXT NOT NULL DEFAULT '', `description` TEXT NOT NULL DEFAULT '', `url` TEXT UNIQUE NOT NULL DEFAULT '', PRIMARY KEY(`key_id`)); "},
        {"Purchasable_Packs_DemoSongs", "CREATE TABLE 'Purchasable_Packs_DemoSongs' (`product_id` INTEGER NOT NULL, `song_id` INTEGER NOT NULL, PRIMARY KEY(`product_id`, `song_id`), FOREIGN KEY(`product_id`) REFERENCES Purchasable_Packs(product_id), FOREIGN KEY(`song_id`) REFERENCES Demo_Songs(key_id) ); "},
        {"Preset_Metadata", "CREATE TABLE IF NOT EXISTS `Preset_Metadata`(`key_id` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, `name`  TEXT NOT NULL,`value`  TEXT NOT NULL,PRIMARY KEY(`key_id`), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Metadata UNIQUE (preset_key,name)); "},
        {"Tags", "CREATE TABLE IF NOT EXISTS `Tags` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id))"},
        {"Preset_Tags", "CREATE TABLE `Preset_Tags` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER, `tag_key` INTEGER, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`tag_key`) REFERENCES Tags(key_id), CONSTRAINT uc_Preset_tags UNIQUE (preset_key,tag_key))"},
        {"Tags_V2", "CREATE TABLE IF NOT EXISTS `Tags_V2` (`key_id` INTEGER NOT NULL, `idx` INTEGER NOT NULL DEFAULT 0,`name` TEXT UNIQUE NOT NULL DEFAULT '', `display_name` TEXT UNIQUE NOT NULL DEFAULT '', `show_in_menu` INTEGER NOT NULL DEFAULT 1, `color` TEXT NOT NULL DEFAULT 'FFFFFF', PRIMARY KEY(key_id))"},
        {"Preset_Tags_V2", "CREATE TABLE IF NOT EXISTS `Preset_Tags_V2` (`preset_key` INTEGER NOT NULL, `tag_key` INTEGER NOT NULL, `date_added` TEXT NOT NULL, PRIMARY KEY(preset_key, tag_key), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), FOREIGN KEY(`tag_key`) REFERENCES Tags_V2(key_id))"},
        {"Playlists_V2", "CREATE TABLE IF NOT EXISTS `Playlists_V2` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `instrument_key` INTEGER NOT NULL, `idx` INTEGER DEFAULT 0,`last_change` TEXT NOT NULL, PRIMARY KEY(key_id),UNIQUE(`name`, `instrument_key`), FOREIGN KEY(instrument_key) REFERENCES Instruments(key_id))"},
        {"Playlist_Presets", "CREATE TABLE IF NOT EXISTS `Playlist_Presets` ( `preset_key` INTEGER NOT NULL, `playlist_key` INTEGER NOT NULL, `song_key` INTEGER NOT NULL, `idx` INTEGER DEFAULT 0, `uuid` TEXT NOT NULL, PRIMARY KEY(`preset_key`), FOREIGN KEY(`preset_key`) REFERENCES `Preset_Id`(`key_id`), FOREIGN KEY(`playlist_key`) REFERENCES `Playlists_V2`(`key_id`), FOREIGN KEY(`song_key`) REFERENCES `Playlist_Songs`(`key_id`))"},
        {"Songs", "CREATE TABLE IF NOT EXISTS `Playlist_Songs` (`key_id` INTEGER, `playlist_key` INTEGER NOT NULL, `name` TEXT NOT NULL, `idx` INTEGER DEFAULT 0, PRIMARY KEY(`key_id`), UNIQUE(`playlist_key`, `name`), FOREIGN KEY(`playlist_key`) REFERENCES Playlists_V2(`key_id`))"},
        {"Featured", "CREATE TABLE IF NOT EXISTS `Featured` (`key_id` INTEGER NOT NULL, `featured_idx` INTEGER NOT NULL, `instrument_key` INTEGER NOT NULL, `preset_key` INTEGER NOT NULL, PRIMARY KEY(key_id), FOREIGN KEY(`instrument_key`) REFERENCES Instruments(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), CONSTRAINT uc_Featured UNIQUE(preset_key, instrument_key, featured_idx)); "},
        {"Descriptions", "CREATE TABLE IF NOT EXISTS `Descriptions` (`key_id` INTEGER NOT NULL, `table_display_name` TEXT NOT NULL, `name` TEXT NOT NULL, `description` TEXT, PRIMARY KEY(key_id), CONSTRAINT uc_Descriptions UNIQUE(table_display_name, name) ); "},
        {"Preset_Recommendation_Coords", "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Coords` ( `key_id` INTEGER, `note_value` INTEGER NOT NULL, `coordinates` BLOB NOT NULL, `file_path` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id) ); "},
        {"Preset_Recommendation_Names", "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Names` ( `key_id` INTEGER, `file_path` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); "},
    };
    // The list is a function-local static, so it is built on the first call, and C++ makes other
    // threads that arrive meanwhile wait until it is complete. The reference stays valid until
    // static objects are destroyed at exit, so callers can keep it instead of copying the texts.
    // The first call has to come after this file's own constants are initialised, because the
    // Preset_Id entry copies kCreatePresetId, which is put together at run time. A static
    // initialiser in another source file has no guaranteed order relative to it.
    return tables;
}

// Returns the indexes, to be created after the tables from GetSchemaTables, because CREATE INDEX
// fails when its table is absent. They are plain indexes, not UNIQUE ones, so they affect how fast
// rows are found but not which rows may be stored; the uniqueness rules are in the table
// statements. Preset_Id gets a separate index for each of its three instrument key columns, since
// an index on instrument_key does not help a search on instrument_key_part1 or
// instrument_key_part2.
const std::vector<std::string>& GetSchemaIndexes()
{
    // None of these has IF NOT EXISTS, so a second run on the same database ends in an error; they
    // belong to the one time when the tables are new. SQLite keeps index and table names in one
    // namespace per database, so a new entry needs a name that neither list uses. Column order
    // counts in presetkey_productid: it serves a search by preset_key alone or by both columns,
    // while product_id alone is not its leading column. The texts carry no closing semicolon, so
    // joining them into one script would need separators.
    static const std::vector<std::string> indexes = {
        "CREATE INDEX presetkey_productid ON Preset_ProductIds(preset_key, product_id)",
        "CREATE INDEX pid_instkey ON Preset_Id(instrument_key)",
        "CREATE INDEX pack_name ON Packs(name)",
        "CREATE INDEX charac_name ON Characteristics(name)",
        "CREATE INDEX pid_instkey1 ON Preset_Id(instrument_key_part1)",
        "CREATE INDEX pid_instkey2 ON Preset_Id(instrument_key_part2)",
        "CREATE INDEX charac_type_name ON Characteristics_Types(name)",
    };
    // This has the same lifetime as the table list: built on the first call, then shared and
    // read-only. Its entries are plain literals that depend on no other constant, so it has no
    // initialisation order to respect. An index added here reaches a database only when a caller
    // executes its statement, so a file created earlier does not gain it just because the list
    // grew.
    return indexes;
}

} // namespace Corvane::JuceCorvaneLib
