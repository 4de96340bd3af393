/*
 * Turns a JSON catalogue into pack records and download sources, and decides which preview URLs
 * may be played. Small typed readers fetch each field and fall back to an empty or zero value when
 * it is missing or of the wrong type, so one bad field does not stop the reading. Each record is
 * hashed as a whole, and the sync compares that hash with the stored one to find changed packs.
 * Packs and sources are tied together by product id.
 */
#include "jucecorvanelib/src/SoundStore/CatalogueFeed.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/UserPresets/JsonFile.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::string TextOf(const nlohmann::json& record, const char* key)
{
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int32_t NumberOf(const nlohmann::json& record, const char* key)
{
    // Only JSON integers count: 12 is read as 12, while "12" and 12.5 give 0. For a product id
    // that 0 makes the record be skipped.
    const auto found = record.find(key);
    return found != record.end() && found->is_number_integer() ? found->get<int32_t>() : 0;
}

std::vector<std::string> TextsOf(const nlohmann::json& record, const char* key)
{
    std::vector<std::string> texts;
    const auto found = record.find(key);
    if (found != record.end() && found->is_array())
        for (const nlohmann::json& item : *found)
            if (item.is_string())
                texts.push_back(item.get<std::string>());
    return texts;
}

// FNV-1a over the record's text: stable from one run to the next.
int64_t ContentHash(const std::string& text)
{
    // These constants decide the hashes kept in the database; changing them makes stored packs
    // look changed at the next sync.
    uint64_t hash = 1469598103934665603ull;
    // The unsigned char keeps bytes above 127 from being sign-extended before the XOR. The product
    // wraps modulo 2^64, which is defined for unsigned integers.
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return static_cast<int64_t>(hash);
}
} // namespace

CatalogueFeed ReadCatalogueFeed(const std::string& path)
{
    const nlohmann::json document = ReadJsonDocument(path);
    const fs::path folder = fs::path(path).parent_path();
    CatalogueFeed feed;
    // find() also returns end() when the document is not an object. The feed is then empty, and an
    // empty list given to SyncPurchasablePacks deletes the stored packs of its instrument.
    const auto packs = document.find("packs");
    if (packs == document.end() || !packs->is_array())
        return feed;
    for (const nlohmann::json& record : *packs)
    {
        if (!record.is_object())
            continue;
        PackInfo pack;
        pack.productId = NumberOf(record, "product_id");
        pack.name = TextOf(record, "name");
        if (pack.productId < 1 || pack.name.empty())
        {
            CLOG("soundstore", 3, "Catalogue record without product id or name skipped");
            continue;
        }
        pack.presetCount = NumberOf(record, "preset_count");
        pack.iconsFolder = TextOf(record, "icons_folder");
        pack.baseline = TextOf(record, "baseline");
        pack.soundDesigner = TextOf(record, "sound_designer");
        pack.description = TextOf(record, "description");
        pack.previewPresets = TextsOf(record, "preview_presets");
        pack.presets = TextsOf(record, "presets");
        if (const auto instruments = record.find("instruments"); instruments != record.end() && instruments->is_array())
            for (const nlohmann::json& instrument : *instruments)
                if (instrument.is_object())
                    pack.instruments.push_back({NumberOf(instrument, "id"), TextOf(instrument, "name")});
        if (const auto genres = record.find("genres"); genres != record.end() && genres->is_object())
            for (const auto& [genre, subgenres] : genres->items())
            {
                // The entry is made even when the value is not an array, so a genre without
                // sub-genres stays as an empty set, which the sync logs and passes over.
                auto& set = pack.subGenres[genre];
                if (subgenres.is_array())
                    for (const nlohmann::json& sub : subgenres)
                        if (sub.is_string())
                            set.insert(sub.get<std::string>());
            }
        if (const auto songs = record.find("demo_songs"); songs != record.end() && songs->is_array())
            for (const nlohmann::json& song : *songs)
                if (song.is_object())
                    pack.demoSongs.push_back({TextOf(song, "title"), TextOf(song, "file"), TextOf(song, "description"),
                                              TextOf(song, "url")});
        const std::string issued = TextOf(record, "issued_on");
        // A missing date is accepted silently; only a text that cannot be parsed is logged. In
        // both cases the pack keeps its initial issueDate.
        if (const auto date = ParseIssueDate(issued))
            pack.issueDate = *date;
        else if (!issued.empty())
            CLOG_ERROR("soundstore", "Catalogue record ", pack.productId, ": issued_on \"", issued,
                       "\" is not a date (YYYY-MM-DD expected); the pack has no issue date");
        // dump() writes object keys in sorted order without extra spaces, so reordering or
        // reformatting a record leaves the hash alone. The hash covers the whole record, including
        // its archive and digest.
        pack.contentHash = ContentHash(record.dump());
        pack.hashComputed = true;
        std::string archive = TextOf(record, "archive");
        if (!archive.empty() && archive.find("://") == std::string::npos)
            archive = "file://" + fs::absolute(folder / archive).string();
        // For a repeated product id the later source replaces the earlier one, while the packs
        // list keeps both records.
        feed.sources[pack.productId] = {archive, TextOf(record, "sha256")};
        feed.packs.push_back(std::move(pack));
    }
    return feed;
}

bool IsAllowedPreviewUrl(const std::string& url, const std::string& dataFolder)
{
    if (url.rfind("https://", 0) == 0)
        return url.size() > 8;
    const std::string path = LocalPathOfFileUrl(url);
    if (path.empty() || dataFolder.empty())
        return false;
    // With an error_code a missing file gives false instead of an exception.
    boost::system::error_code error;
    return fs::is_regular_file(path, error) && IsInsideFolder(dataFolder, path);
}

} // namespace Corvane::JuceCorvaneLib
